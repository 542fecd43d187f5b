#include "prompt/protocol/TypedInput.h"
#include "core/IAngleConverter.h"
#include "prompt/protocol/PromptTypes.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace {

struct Case
{
    const char* text;
    ParseResult result;
    double x = 0, y = 0, z = 0;
    bool relative = false;
};

const CDegreeConverter kDegrees; // east, counter-clockwise

TParsedInput Parse(std::string_view text, const std::vector<TAction>& actions = {}, bool hasDefault = false)
{
    return ParseTypedInput(text, actions, hasDefault, kDegrees);
}

TEST(TypedInput, GrammarOfNumbersAndPoints)
{
    using R = ParseResult;
    const Case cases[] = {
        {"10", R::One, 10},
        {"10,20", R::Two, 10, 20},
        {"10,20,5", R::Three, 10, 20, 5},
        {"1,5", R::Two, 1, 5}, // a comma never stands for a decimal mark
        {"1.5", R::One, 1.5},
        {".5", R::One, 0.5},
        {"-3,-.5", R::Rejected},
        {"-3,-0.5", R::Two, -3, -0.5},
        {"@10,0", R::Two, 10, 0, 0, true},
        {"@1,2,3", R::Three, 1, 2, 3, true},
        {"#4,5", R::Two, 4, 5},
        {"*4,5", R::Two, 4, 5},
        {"2500000.123,5000000.456", R::Two, 2500000.123, 5000000.456},
        {"1,2,3,4", R::TooMany},
        {"", R::Empty},
        {"#", R::Empty},
        {"*", R::Empty},
        // Refused forms: each gives -2 and nothing else.
        {"@10", R::Rejected},
        {"@", R::Rejected},
        {"5.", R::Rejected},
        {"-.5", R::Rejected},
        {"7.", R::Rejected},
        {"4,+2", R::Rejected},
        {"1,,2", R::Rejected},
        {",1", R::Rejected},
        {"1,", R::Rejected},
        {"1 2", R::Rejected},
        {"1@2", R::Rejected},
        {"1#2", R::Rejected},
        {"x", R::Rejected},
        // No exponent form: its "e" is a letter, as a keyword's would be.
        {"1e7", R::Rejected},
        {"1E7", R::Rejected},
        // A sign that does not start a number and a second decimal point are no longer read as 1 and 1.2.
        {"1-2", R::Rejected},
        {"1.2.3", R::Rejected},
        {"3,1.2.3", R::Rejected},
        {"-", R::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TParsedInput in = Parse(c.text);
        EXPECT_EQ(in.result, c.result);
        if (c.result == R::One || c.result == R::Two || c.result == R::Three) {
            EXPECT_DOUBLE_EQ(in.components[0], c.x);
            EXPECT_DOUBLE_EQ(in.components[1], c.y);
            EXPECT_DOUBLE_EQ(in.components[2], c.z);
        }
        EXPECT_EQ(in.relative, c.relative);
    }
}

TEST(TypedInput, PolarForms)
{
    const TParsedInput up = Parse("10<90");
    EXPECT_EQ(up.result, ParseResult::Two);
    EXPECT_NEAR(up.components[0], 0, 1e-12);
    EXPECT_NEAR(up.components[1], 10, 1e-12);
    const TParsedInput raised = Parse("@10<90,3");
    EXPECT_EQ(raised.result, ParseResult::Three);
    EXPECT_TRUE(raised.relative);
    EXPECT_NEAR(raised.components[1], 10, 1e-12);
    EXPECT_DOUBLE_EQ(raised.components[2], 3);
    for (const char* refused : {"<90", "10<", "10,5<90", "10<90<5", "@10<", "10<-"})
        EXPECT_EQ(Parse(refused).result, ParseResult::Rejected) << refused;

    // The angle is in the document's units: 100 grads clockwise from north points east.
    const CGradsConverter grads(std::numbers::pi / 2, true);
    const TParsedInput east = ParseTypedInput("10<100", {}, false, grads);
    EXPECT_NEAR(east.components[0], 10, 1e-9);
    EXPECT_NEAR(east.components[1], 0, 1e-9);
}

TEST(TypedInput, NumbersHaveNoLengthLimit)
{
    // The floating fields have no text limit: a long number is read whole.
    const std::string digits = "1" + std::string(300, '0') + ",2";
    const TParsedInput in = Parse(digits);
    ASSERT_EQ(in.result, ParseResult::Two);
    EXPECT_DOUBLE_EQ(in.components[0], 1e300);
    const std::string decimals = "0." + std::string(700, '3');
    EXPECT_NEAR(Parse(decimals).components[0], 1.0 / 3.0, 1e-15);
    // A number beyond the largest double is refused, never read as 0 or infinity.
    EXPECT_EQ(Parse("1" + std::string(400, '0')).result, ParseResult::Rejected);
}

TEST(TypedInput, KeywordsComeFirst)
{
    const std::vector<TAction> actions{{1, "Specificare punto"}, {2, "3p"}, {3, "ANnulla"}, {4, "Arco"}};
    const TParsedInput three = Parse("3", actions);
    EXPECT_EQ(three.result, ParseResult::Keyword); // a keyword "3p" is selected by 3
    EXPECT_EQ(three.option, 1);
    EXPECT_EQ(Parse("an", actions).option, 2);
    EXPECT_EQ(Parse("3,4", actions).result, ParseResult::Two);
    EXPECT_EQ(Parse("", actions, true).result, ParseResult::EmptyWithDefault);
    EXPECT_EQ(Parse("#", actions, true).result, ParseResult::EmptyWithDefault);
    const std::vector<TAction> twins{{1, "Punto"}, {2, "CHiudi"}, {3, "CHiudi tutto"}};
    EXPECT_EQ(Parse("ch", twins).result, ParseResult::Ambiguous);
}

} // namespace
