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

} // namespace
