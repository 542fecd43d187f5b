// What the command line answers to a line that does not fit the prompt, by the kind of answer the prompt asks.
#include "core/CQUOR.h"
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

TEST_F(AnswerMessages, EnterAtASelectionPromptNeedsASelection)
{
    Type("_line⏎0,0⏎10,0⏎⏎");
    ASSERT_EQ(Entities().size(), 1u);
    Type("_erase⏎⏎");
    EXPECT_THAT(History(), EndsWith("\n*Selezione non valida*: È richiesta la selezione di un oggetto."));
    EXPECT_FALSE(Doc().isCurOpDefault());
    EXPECT_EQ(Entities().size(), 1u);
    // Something typed is no selection either.
    Type("3⏎");
    EXPECT_THAT(History(), EndsWith(": 3\n*Selezione non valida*: È richiesta la selezione di un oggetto."));
    Click({5, 0, 0});
    Type("⏎");
    EXPECT_TRUE(Entities().empty());
}

} // namespace
