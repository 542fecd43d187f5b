#include "core/CSystemVars.h"
#include "core/ControllerFixture.h"
#include "core/api/DocumentSettings.h"
#include "operations/base/IOperation.h"

#include <gtest/gtest.h>

namespace {

// An operation that shows what the framework computed for it.
class Probe final : public IOperation
{
public:
    Probe(CQUOR* quor, short state) : IOperation(quor, 900, 0, state, state, 0) {}
    std::uint32_t TraceColour() const noexcept { return GetTraceColour(); }
    using IOperation::InsertInActionsVector;
    using IOperation::SetActionWithDouble;
    using IOperation::SetActionWithPnt3d;
};

using TraceColour = Document;

TEST_F(TraceColour, CrossHairWhileSelectingElseTheCurrentColourNeverBlack)
{
    const krt::GColor crossHair(10, 20, 30);
    SetClrCrossHair(*quor, crossHair);
    const CSystemVars& vars = CSystemVars::GetInstance();
    struct Case
    {
        short state;
        short colour;
        std::uint32_t expected;
    };
    for (const Case c : {Case{1, 3, crossHair.Ref()}, Case{2, 3, crossHair.Ref()}, Case{0, 3, vars.GetClrNo(3).Ref()},
                         Case{10, 0, vars.GetClrNo(7).Ref()}, Case{10, 256, vars.GetClrNo(7).Ref()}}) {
        SetCurColor(*quor, c.colour);
        const auto probe = krt::MakeRef<Probe>(quor.get(), c.state);
        probe->Attach(nullptr);
        EXPECT_EQ(probe->TraceColour(), c.expected) << "state " << c.state << ", colour " << c.colour;
    }
    SetClrCrossHair(*quor, krt::GColor(0, 0, 0));
    const auto selecting = krt::MakeRef<Probe>(quor.get(), 1);
    selecting->Attach(nullptr);
    EXPECT_EQ(selecting->TraceColour(), 0xFFFFFFu);
}

TEST(PromptGlue, KeywordsCarryTheirDefaultsAfterTheEntriesAlreadyThere)
{
    std::vector<TAction> actions;
    Probe::InsertInActionsVector(actions, {});
    EXPECT_TRUE(actions.empty());
    const std::pair<long, qor::Str> pairs[] = {{3, qor::Str::SpecifyNextPoint}, {4, qor::Str::KwClose}};
    Probe::InsertInActionsVector(actions, pairs);
    Probe::SetActionWithDouble(actions, 7, qor::Str::KwUndo, 1.5);
    Probe::SetActionWithPnt3d(actions, 8, qor::Str::KwClose, {1, -2, 0.25}, false);
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].id, 3);
    EXPECT_EQ(actions[0].text, qor::LoadStr(qor::Str::SpecifyNextPoint));
    EXPECT_EQ(actions[2].text, krt::String("annulla <1.500000>"));
    EXPECT_EQ(actions[3].id, 8);
    EXPECT_EQ(actions[3].text, krt::String("chiudi <1.000000 -2.000000 0.250000>"));
}

} // namespace
