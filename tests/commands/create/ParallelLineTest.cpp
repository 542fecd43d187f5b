#include "CreateFixture.h"
#include "commands/create/COperationLineParallele.h"
#include "commands/create/ParallelGeometry.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using krt::geom::PNT_3D;
using testing::ElementsAre;
using testing::IsEmpty;
using Op = COperationLineParallele;

class ParallelLine : public CreateCommands
{
protected:
    void SetUp() override
    {
        CreateCommands::SetUp();
        op = krt::MakeRef<Op>(quor.get());
    }
    void TearDown() override
    {
        op = nullptr;
        CreateCommands::TearDown();
    }
    krt::Ref<Op> op;
};

TEST_F(ParallelLine, ReferenceThenTurnGivesMitredChainInOneUndoStep)
{
    // Reference (0,0)-(10,0) with its parallel through (5,-5): distance 5 on the right.
    Pick(*op, {0, 0, 0});
    Pick(*op, {10, 0, 0});
    Pick(*op, {5, -5, 0});
    EXPECT_EQ(op->GetPhysicalState(), Op::Chains);
    Pick(*op, {16, 8, 0});
    op->OnEnter();
    EXPECT_TRUE(op->IsFinished());
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{10, 0, 0}), IsLine(PNT_3D{0, -5, 0}, PNT_3D{12.5, -5, 0}),
                            IsLine(PNT_3D{10, 0, 0}, PNT_3D{16, 8, 0}), IsLine(PNT_3D{12.5, -5, 0}, PNT_3D{20, 5, 0})));
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_THAT(Entities(), IsEmpty());
}

TEST_F(ParallelLine, RefusesDegenerateReferencesAndKeepsAskingForTheSamePoint)
{
    Pick(*op, {1, 1, 0});
    Pick(*op, {1, 1, 0});
    EXPECT_EQ(op->GetNoPntSelected(), 1u);
    Pick(*op, {4, 1, 0});
    Pick(*op, {9, 1, 0}); // on the reference line
    EXPECT_EQ(op->GetNoPntSelected(), 2u);
    EXPECT_EQ(op->GetPhysicalState(), Op::Reference);
    // On the left: the parallel goes there.
    Pick(*op, {0, 3, 0});
    Pick(*op, {4, 9, 0});
    op->OnEnter();
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{1, 1, 0}, PNT_3D{4, 1, 0}), IsLine(PNT_3D{1, 3, 0}, PNT_3D{2, 3, 0}),
                            IsLine(PNT_3D{4, 1, 0}, PNT_3D{4, 9, 0}), IsLine(PNT_3D{2, 3, 0}, PNT_3D{2, 9, 0})));
}

TEST_F(ParallelLine, EveryEndFilesTheLinesDrawnAsOneStep)
{
    // Esc (Finish): the pending pair is dropped, the committed ones are one undo step.
    Pick(*op, {0, 0, 0});
    Pick(*op, {10, 0, 0});
    Pick(*op, {0, 2, 0});
    Pick(*op, {10, 10, 0});
    ASSERT_EQ(Entities().size(), 2u);
    op->Finish();
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    // The record no longer listens: a line drawn afterwards is not part of the step.
    auto later = krt::MakeRef<Op>(quor.get());
    Pick(*later, {50, 0, 0});
    Pick(*later, {60, 0, 0});
    Pick(*later, {50, 1, 0});
    // Another command takes over: the pending pair is committed first.
    later->OperationReplaced();
    EXPECT_EQ(Entities().size(), 4u);
    EXPECT_EQ(transactions.GetNoUndo(), 2u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_EQ(Entities().size(), 2u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_THAT(Entities(), IsEmpty());
}

// A host that refuses the lines starting at one point.
class RefusingStart : public qor::test::RecordingSink
{
public:
    bool entityCreate(IOperation& op, qor::CEnt& ent) override
    {
        const auto* line = dynamic_cast<const qor::CEntLine*>(&ent);
        return RecordingSink::entityCreate(op, ent) && !(line && refused && line->GetStartPnt() == *refused);
    }
    std::optional<PNT_3D> refused;
};

TEST_F(ParallelLine, ARefusedLineIsNeverDrawnTwice)
{
    RefusingStart refusing;
    quor->SetEventNotify(&refusing);
    Pick(*op, {0, 0, 0});
    Pick(*op, {10, 0, 0});
    Pick(*op, {5, -5, 0});
    // The picked line refused: nothing of the pair is drawn, the click is dropped.
    refusing.refused = PNT_3D{0, 0, 0};
    Pick(*op, {16, 8, 0});
    EXPECT_THAT(Entities(), IsEmpty());
    EXPECT_EQ(op->GetNoPntSelected(), 2u);
    // Its parallel refused: the picked line is drawn and the chains go on without it.
    refusing.refused = PNT_3D{0, -5, 0};
    Pick(*op, {16, 8, 0});
    refusing.refused.reset();
    op->OnEnter();
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{10, 0, 0}), IsLine(PNT_3D{10, 0, 0}, PNT_3D{16, 8, 0}),
                            IsLine(PNT_3D{12.5, -5, 0}, PNT_3D{20, 5, 0})));
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    quor->SetEventNotify(&host);
}

TEST_F(ParallelLine, AChainThatDoublesBackOnItselfHasNoCorner)
{
    Pick(*op, {0, 0, 0});
    Pick(*op, {10, 0, 0});
    Pick(*op, {5, 1, 0});
    Pick(*op, {20, 0, 0}); // straight on: the corner is the pending end
    EXPECT_EQ(Entities().size(), 2u);
    EXPECT_EQ(op->GetNoPntSelected(), 2u);
    Pick(*op, {5, 0, 0}); // back along the same line: parallel to the pending segment
    EXPECT_EQ(Entities().size(), 2u);
    EXPECT_EQ(op->GetNoPntSelected(), 2u);
}

TEST(ParallelGeometry, OffsetIsToTheRightAtMapCoordinates)
{
    const double e = 512345.678, n = 5012345.678;
    const krt::geom::LINE_3D right = ParallelSegment({e, n, 3}, {e, n + 10, 4}, 2.5);
    EXPECT_EQ(right.p1, (PNT_3D{e + 2.5, n, 3}));
    EXPECT_EQ(right.p2, (PNT_3D{e + 2.5, n + 10, 4}));
    const krt::geom::LINE_3D left = ParallelSegment({e, n, 0}, {e + 10, n, 0}, -1);
    EXPECT_EQ(left.p1, (PNT_3D{e, n + 1, 0}));
    // A right-angle turn meets where the two offset lines cross.
    const auto corner = MitreCorner(ParallelSegment({e, n, 0}, {e + 10, n, 0}, 1),
                                    ParallelSegment({e + 10, n, 0}, {e + 10, n + 10, 0}, 1));
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->x - e, 11, 1e-9);
    EXPECT_NEAR(corner->y - n, -1, 1e-9);
}

} // namespace
