// What the command line answers to a line that does not fit the prompt, by the kind of answer the prompt asks.
#include "core/CQUOR.h"
#include "prompt/protocol/CPromptState.h"
#include "support/Drafting.h"

#include <gmock/gmock.h>

namespace {

using testing::EndsWith;

using AnswerMessages = qor::test::Drafting;

TEST_F(AnswerMessages, PlanPointPromptAsksForA2DPoint)
{
    Type("_pline⏎5⏎");
    EXPECT_THAT(History(), EndsWith(": 5\nÈ richiesto un punto 2D o la parola chiave di un'opzione."));
    EXPECT_FALSE(Doc().isCurOpDefault());
}

TEST_F(AnswerMessages, ASelectionPromptTakesNoTypedTextAndABareEnterIsTheCommands)
{
    Type("_line⏎0,0⏎10,0⏎⏎");
    ASSERT_EQ(Entities().size(), 1u);
    Type("_erase⏎3⏎");
    EXPECT_THAT(History(), EndsWith(": 3\n*Selezione non valida*: È richiesta la selezione di un oggetto."));
    EXPECT_FALSE(Doc().isCurOpDefault());
    // Enter with nothing selected ends the command without change; with a selection it erases it.
    Type("⏎");
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(Entities().size(), 1u);
    Type("_erase⏎");
    Click({5, 0, 0});
    Type("⏎");
    EXPECT_TRUE(Entities().empty());
}

// A default point offered by one command's prompt is no default of the next command's, which would take it for an
// empty answer instead of the last drawn point.
TEST_F(AnswerMessages, ADefaultPointLastsForTheCommandThatOfferedIt)
{
    const krt::CPolyValue& offered = Doc().GetDlgPromptState().pointValue;
    Type("_ucs3⏎"); // its first prompt offers the origin
    ASSERT_EQ(offered.GetType(), krt::CPolyValue::DoubleArray);
    EXPECT_EQ(offered.GetNoArrayElements(), 3u);
    Type("⎋_line⏎");
    EXPECT_NE(offered.GetType(), krt::CPolyValue::DoubleArray);
    Type("⎋");
}

} // namespace
