/*
 * Composes the prompt line with its bracketed keywords and finds the keyword that a typed text
 * selects. The two halves meet in the action texts: ComposePromptLine has CapitalizeKeywords raise
 * letters in the caller's own list, and FindKeyword later reads those capitals back through
 * CapitalRun as the shortest accepted abbreviation. Entry 0, the prompt, takes no part in
 * matching, so the loops over keywords start at 1.
 */
#include "prompt/protocol/CPrompt.h"

#include <algorithm>

// Keyword options: the capitalised prefix tells the shortest abbreviation that selects a keyword. Letters are the
// ASCII letters; every other byte, those of accented letters included, is no letter, so lengths may be taken in
// bytes: a run of non-letters never ends inside a character.

namespace {

char Upper(char c) noexcept
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The bytes of the first character of a UTF-8 text.
std::string_view FirstCharacter(std::string_view text) noexcept
{
    std::size_t n = text.empty() ? 0 : 1;
    // UTF-8 continuation bytes have the form 10xxxxxx, so "à" counts as one character of 2 bytes.
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        ++n;
    return text.substr(0, n);
}

bool SameFirstCharacter(std::string_view a, std::string_view b) noexcept
{
    const std::string_view x = FirstCharacter(a);
    const std::string_view y = FirstCharacter(b);
    // The sizes are compared first because std::equal reads as many bytes of y as x has.
    return x.size() == y.size() &&
           std::equal(x.begin(), x.end(), y.begin(), [](char p, char q) { return Upper(p) == Upper(q); });
}

std::size_t CommonPrefixLength(std::string_view a, std::string_view b) noexcept
{
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && Upper(a[n]) == Upper(b[n]))
        ++n;
    return n;
}

void UpperPrefix(krt::String& text, std::size_t bytes)
{
    std::string& s = text.Bytes();
    for (std::size_t i = 0; i < std::min(bytes, s.size()); ++i)
        s[i] = Upper(s[i]);
}

} // namespace

// Counts the bytes before the first letter a-z, digits and blanks included: "3p" gives 1,
// "ANnulla" gives 2.
std::size_t CPrompt::CapitalRun(std::string_view keyword) noexcept
{
    std::size_t n = 0;
    while (n < keyword.size() && !(keyword[n] >= 'a' && keyword[n] <= 'z'))
        ++n;
    return n;
}

// The result may be shorter than the typed text; a typed text longer than the keyword gives 0.
std::size_t CPrompt::MatchPrefixLength(std::string_view typed, std::string_view keyword) noexcept
{
    if (typed.empty() || keyword.empty() || typed.size() > keyword.size())
        return 0;
    return CommonPrefixLength(typed, keyword);
}

// Against "ANnulla", "a" shares 1 byte, less than the run of 2, and gives 0. "anx" gives 2
// although its last letter differs, so FindKeyword still compares the result with the typed
// length.
std::size_t CPrompt::MatchKeyword(std::string_view typed, std::string_view keyword) noexcept
{
    const std::size_t m = MatchPrefixLength(typed, keyword);
    return m < CapitalRun(keyword) ? 0 : m;
}

// Among keywords with the same initial the first keeps the one-character abbreviation and the
// later ones need more. "Linea" and "Lunghezza" share 1 byte, so k is 2 and the second becomes
// "LUnghezza": "l" selects the first, "lu" the second.
void CPrompt::CapitalizeKeywords(std::vector<TAction>& actions)
{
    if (actions.size() < 2)
        return;
    std::vector<bool> done(actions.size(), false);
    for (std::size_t i = 1; i < actions.size(); ++i) {
        if (done[i])
            continue;
        std::vector<std::size_t> group{i};
        for (std::size_t j = i + 1; j < actions.size(); ++j)
            if (!done[j] && !actions[j].text.IsEmpty() && SameFirstCharacter(actions[i].text, actions[j].text))
                group.push_back(j);
        if (group.size() == 1) {
            UpperPrefix(actions[i].text, FirstCharacter(actions[i].text).size());
        } else {
            // One more than the longest prefix any two members share, at least 2.
            std::size_t common = 0;
            for (std::size_t a = 0; a < group.size(); ++a)
                for (std::size_t b = a + 1; b < group.size(); ++b)
                    common = std::max(common, CommonPrefixLength(actions[group[a]].text, actions[group[b]].text));
            const std::size_t k = std::max<std::size_t>(common + 1, 2);
            UpperPrefix(actions[group.front()].text, FirstCharacter(actions[group.front()].text).size());
            for (std::size_t g = 1; g < group.size(); ++g)
                UpperPrefix(actions[group[g]].text, k);
        }
        for (const std::size_t member : group)
            done[member] = true;
    }
}

int CPrompt::FindKeyword(const std::vector<TAction>& actions, std::string_view typed)
{
    int index = -1;
    bool ambiguous = false;
    std::size_t best = 0;
    for (std::size_t i = 1; i < actions.size(); ++i) {
        const std::size_t m = MatchKeyword(typed, actions[i].text);
        // best is either 0 or the whole typed length, so an equal non-zero match is a second full
        // match.
        if (m != 0 && m == best) {
            ambiguous = true;
        } else if (m == typed.size() && m > best) {
            best = m;
            index = static_cast<int>(i);
            ambiguous = false;
        }
    }
    return ambiguous ? -2 : index;
}

// With counts 0/0, the keywords "Fine" and "Annulla" and the first as default, the prompt "Punto"
// becomes "Punto [Fine/Annulla] <F>: ".
krt::String CPrompt::ComposePromptLine(std::vector<TAction>& actions, const TShortRange& counts,
                                       std::int32_t defaultOption)
{
    if (actions.empty())
        return {};
    krt::String line = actions.front().text;
    if (actions.size() > 1) {
        line += counts.min == 0 && counts.max == 0 ? " [" : " o [";
        CapitalizeKeywords(actions);
        // The bracket closes before the blank that precedes a shown default (" <value>"), else at the end.
        krt::String& last = actions.back().text;
        // The bracket is stored in the action's text, so a list composed a second time must not
        // get another.
        if (last.Find("]") == std::string::npos) {
            const std::size_t lt = last.view().rfind('<');
            if (lt == std::string::npos || lt == 0)
                last += "]";
            else
                last = krt::String(last.view().substr(0, lt - 1)) + "]" + last.view().substr(lt - 1);
        }
        for (std::size_t i = 1; i < actions.size(); ++i) {
            if (i > 1)
                line += "/";
            line += actions[i].text.view();
        }
    }
    if (defaultOption != -1) {
        line += " <";
        for (std::size_t i = 1; i < actions.size(); ++i)
            if (actions[i].id == defaultOption) {
                // Relies on CapitalizeKeywords having run above, since the capital run is what
                // gets shown.
                line += actions[i].text.view().substr(0, CapitalRun(actions[i].text));
                break;
            }
        line += ">";
    }
    line += ": ";
    return line;
}
