/*
 * Checks how a prompt's keywords get their capitals, how typed text is matched against those
 * capitals, and how the prompt line is composed. Entry 0 of every action list is the prompt's own
 * text and the keywords follow it. Matching depends on the capitals, so lists are capitalised, or
 * written with capitals, before a lookup.
 */
#include "prompt/protocol/CPrompt.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Keywords get the ids 10, 11 and so on in their order, so in the list chiudi, annulla the id 11
// means annulla.
std::vector<TAction> Actions(std::initializer_list<const char*> keywords)
{
    std::vector<TAction> actions{{1, "Specificare punto successivo"}};
    long id = 10;
    for (const char* keyword : keywords)
        actions.push_back({id++, keyword});
    return actions;
}

std::vector<std::string> Texts(const std::vector<TAction>& actions)
{
    std::vector<std::string> texts;
    for (std::size_t i = 1; i < actions.size(); ++i)
        texts.push_back(actions[i].text.str());
    return texts;
}

// An earlier keyword keeps the shorter run and the later one grows: arco takes A, so annulla needs
// AN; lunghezza takes L, so larghezza needs LA. A digit has no capital, which leaves 3p as it is.
TEST(Keywords, CapitalisedPrefixIsTheShortestAbbreviation)
{
    struct Case
    {
        std::vector<TAction> actions;
        std::vector<std::string> expected;
    };
    Case cases[] = {
        {Actions({"arco", "chiudi", "mezza-larghezza", "lunghezza", "annulla", "larghezza"}),
         {"Arco", "Chiudi", "Mezza-larghezza", "Lunghezza", "ANnulla", "LArghezza"}},
        {Actions({"chiudi", "annulla"}), {"Chiudi", "Annulla"}},
        {Actions({"3p", "2p"}), {"3p", "2p"}},
        // A later member shorter than the distinguishing length is capitalised whole.
        {Actions({"punto", "pu"}), {"Punto", "PU"}},
        {Actions({"àncora", "àpice"}), {"àncora", "àPice"}},
    };
    for (Case& c : cases) {
        CPrompt::CapitalizeKeywords(c.actions);
        EXPECT_EQ(Texts(c.actions), c.expected);
        // Capitalising must pass over entry 0, which is no keyword.
        EXPECT_EQ(c.actions[0].text, "Specificare punto successivo");
    }
}

TEST(Keywords, TypedTextSelectsAKeyword)
{
    std::vector<TAction> actions = Actions({"arco", "annulla", "chiudi", "3p"});
    CPrompt::CapitalizeKeywords(actions);
    const struct
    {
        const char* typed;
        int index;
    } cases[] = {
        {"a", 1},   {"A", 1}, {"ar", 1}, {"arco", 1}, {"an", 2},          {"ANNULLA", 2}, {"c", 3},
        {"chi", 3}, {"3", 4}, {"x", -1}, {"", -1},    {"arcobaleno", -1}, {"anz", -1},    {"ca", -1},
    };
    // The result is a position in the list, not an id. The text must be a beginning of the
    // keyword: "an" rules out Arco and gives 2, while "arcobaleno" runs past Arco and gives -1.
    for (const auto& c : cases)
        EXPECT_EQ(CPrompt::FindKeyword(actions, c.typed), c.index) << c.typed;

    // Two keywords whose capital runs the text covers make the answer ambiguous.
    const std::vector<TAction> same{{1, "Prompt"}, {2, "CHiudi"}, {3, "CHiudi tutto"}};
    EXPECT_EQ(CPrompt::FindKeyword(same, "ch"), -2);
    // The space counts as typed text: it runs past CHiudi, so only CHiudi tutto at position 2 is
    // left.
    EXPECT_EQ(CPrompt::FindKeyword(same, "chiudi "), 2);
}

// The "o" before the bracket appears when a point or a number is accepted besides the keywords. A
// default written inside a keyword moves behind the bracket, and a closing bracket in its text is
// dropped. The default option is an id: 11 shows the capital of Annulla, 99 belongs to no action
// and leaves <> empty, -1 shows nothing.
TEST(Keywords, PromptLine)
{
    const struct
    {
        std::vector<TAction> actions;
        TShortRange counts;
        std::int32_t defaultOption;
        const char* line;
    } cases[] = {
        {Actions({"chiudi", "annulla"}), answer::kPoint, -1, "Specificare punto successivo o [Chiudi/Annulla]: "},
        {Actions({"chiudi", "annulla"}), answer::kKeywords, -1, "Specificare punto successivo [Chiudi/Annulla]: "},
        {Actions({}), answer::kPoint, -1, "Specificare punto successivo: "},
        {Actions({"raggio <1.000000>"}), answer::kNumber, -1, "Specificare punto successivo o [Raggio] <1.000000>: "},
        {Actions({"sì]"}), answer::kKeywords, -1, "Specificare punto successivo [Sì]: "},
        {Actions({"chiudi", "annulla"}), answer::kPoint, 11, "Specificare punto successivo o [Chiudi/Annulla] <A>: "},
        {Actions({"chiudi", "annulla"}), answer::kPoint, 99, "Specificare punto successivo o [Chiudi/Annulla] <>: "},
    };
    // Taken by value, because composing the line changes the actions and the table is const.
    for (auto c : cases) {
        EXPECT_EQ(CPrompt::ComposePromptLine(c.actions, c.counts, c.defaultOption), c.line);
        // The state's actions take the capitalised texts, so that matching sees them too.
        if (c.actions.size() > 1) {
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c.actions[1].text.str()[0])));
        }
    }
}

} // namespace
