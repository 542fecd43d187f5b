/*
 * Tests the line and point commands by feeding them picks and comparing three things: the entities
 * in the drawing, the number of undo steps and the number of points the command still holds. The
 * host sink can refuse new entities, which exercises the paths where nothing is drawn. Entities()
 * walks the table anew at each call, so it is called again after every step that may change the
 * drawing. Expected lists are ordered, so they also check the order in which entities were added.
 */
#include "CreateFixture.h"
#include "commands/create/COperationLine.h"
#include "commands/create/COperationPoint.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/IEntVisitor.h"
#include "platform/model/tables/CBlock.h"
#include "support/RecordingSink.h"

#include <gmock/gmock.h>

namespace {

using krt::geom::PNT_3D;
using testing::ElementsAre;
using testing::IsEmpty;

// The cast gives null for an entity of another type, which makes the match fail instead of
// crashing; positions agree within 1e-9.
MATCHER_P(IsPoint, p, "")
{
    const auto* point = dynamic_cast<const qor::CEntPnt*>(arg);
    return point && point->GetPnt().dist(p) < 1e-9;
}

TEST_F(CreateCommands, LineChainIsOneUndoStepPerSegmentAndClosesOnItsFirstPoint)
{
    const auto line = krt::MakeRef<COperationLine>(quor.get());
    Pick(*line, {0, 0, 0});
    Pick(*line, {10, 0, 0});
    Pick(*line, {10, 5, 2});
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{10, 0, 0}), IsLine(PNT_3D{10, 0, 0}, PNT_3D{10, 5, 2})));
    EXPECT_EQ(transactions.GetNoUndo(), 2u);
    // The end of the last segment has become the start of the next, so one point is held although
    // three were picked.
    EXPECT_EQ(line->GetNoPntSelected(), 1u);

    // Closing draws from (10, 5, 2) back to (0, 0, 0). The chain therefore has to remember its
    // first point separately from the single point it still counts as selected.
    line->DoAction(static_cast<long>(COperationLine::Action::Close));
    EXPECT_TRUE(line->IsFinished());
    EXPECT_EQ(Entities().size(), 3u);
    EXPECT_THAT(Entities().back(), IsLine(PNT_3D{10, 5, 2}, PNT_3D{0, 0, 0}));

    // Three segments, the closing one included, need three undos; the first of them removes just
    // the closing line.
    EXPECT_TRUE(transactions.Undo());
    EXPECT_EQ(Entities().size(), 2u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_TRUE(transactions.Undo());
    EXPECT_THAT(Entities(), IsEmpty());
}

TEST_F(CreateCommands, TakingBackASegmentTakesBackItsUndoRecord)
{
    const auto line = krt::MakeRef<COperationLine>(quor.get());
    Pick(*line, {0, 0, 0});
    Pick(*line, {10, 0, 0});
    Pick(*line, {10, 10, 0});
    // Takes back the segment to (10, 10, 0) inside the command, as opposed to transactions.Undo().
    // Its undo step must go too, which leaves one.
    line->DoAction(static_cast<long>(COperationLine::Action::Undo));
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{10, 0, 0})));
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    // The chain goes on from the end of the first segment.
    Pick(*line, {20, 0, 0});
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{10, 0, 0}), IsLine(PNT_3D{10, 0, 0}, PNT_3D{20, 0, 0})));
    // Undo and redo move only lines that the chain still holds.
    EXPECT_TRUE(transactions.Undo());
    EXPECT_TRUE(transactions.Undo());
    // Two lines remain, so a third undo must find nothing. A leftover step of the segment taken
    // back would make this succeed.
    EXPECT_FALSE(transactions.Undo());
    EXPECT_THAT(Entities(), IsEmpty());
    EXPECT_TRUE(transactions.Redo());
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{10, 0, 0})));
}

TEST_F(CreateCommands, TakingBackStepsBackToTheChainsStart)
{
    const auto line = krt::MakeRef<COperationLine>(quor.get());
    Pick(*line, {1, 1, 0});
    Pick(*line, {5, 1, 0});
    // The only segment goes, but its start point (1, 1, 0) stays selected, so the chain could
    // continue from there.
    line->DoAction(static_cast<long>(COperationLine::Action::Undo));
    EXPECT_THAT(Entities(), IsEmpty());
    EXPECT_EQ(line->GetNoPntSelected(), 1u);
    EXPECT_EQ(line->GetPntSelected(0).dist({1, 1, 0}), 0.0);
    // With no segment left, this drops the start point itself and the count falls from 1 to 0.
    line->DoAction(static_cast<long>(COperationLine::Action::Undo));
    EXPECT_EQ(line->GetNoPntSelected(), 0u);
    // Nothing left to take back: only the state steps back.
    line->DoAction(static_cast<long>(COperationLine::Action::Undo));
    EXPECT_EQ(line->GetNoPntSelected(), 0u);
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
    // A new chain starts at the next point.
    Pick(*line, {2, 2, 0});
    Pick(*line, {3, 3, 0});
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{2, 2, 0}, PNT_3D{3, 3, 0})));
}

TEST_F(CreateCommands, TakingBackInsideAHostStepRecordsTheRemoval)
{
    const auto line = krt::MakeRef<COperationLine>(quor.get());
    {
        // While this step is open, the segments and the removal all belong to it. It closes at the
        // end of the block, which is why the checks stand outside.
        krt::CUndoTransaction step(transactions);
        Pick(*line, {0, 0, 0});
        Pick(*line, {4, 0, 0});
        Pick(*line, {4, 4, 0});
        line->DoAction(static_cast<long>(COperationLine::Action::Undo));
    }
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{4, 0, 0})));
    // One undo empties the drawing because the whole block is a single step. The redo must bring
    // back one line, not two, which shows that the removal was recorded along with the creations.
    EXPECT_TRUE(transactions.Undo());
    EXPECT_THAT(Entities(), IsEmpty());
    EXPECT_TRUE(transactions.Redo());
    EXPECT_EQ(Entities().size(), 1u);
}

TEST_F(CreateCommands, RefusedEntityAsksForThePointAgain)
{
    const auto line = krt::MakeRef<COperationLine>(quor.get());
    Pick(*line, {0, 0, 0});
    host.RefuseCreate();
    Pick(*line, {10, 0, 0});
    EXPECT_THAT(Entities(), IsEmpty());
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
    // The host was asked about the segment even though it refused it, so the sink holds one entry
    // while the drawing stays empty.
    EXPECT_EQ(host.created.size(), 1u);
    // The start point survives the refusal; the next pick again supplies the end, giving a line
    // from (0, 0, 0) to (0, 7, 0).
    EXPECT_EQ(line->GetNoPntSelected(), 1u);
    host.RefuseCreate(false);
    Pick(*line, {0, 7, 0});
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{0, 7, 0})));
}

TEST_F(CreateCommands, RefusalCountsAsDoneWhenAsked)
{
    const auto point = krt::MakeRef<COperationPoint>(quor.get());
    // With this value set to 1, a refused entity no longer makes the command ask for the point
    // again.
    point->SetValueLong(static_cast<int>(ValueId::Command), 1);
    host.RefuseCreate();
    Pick(*point, {3, 4, 0});
    EXPECT_THAT(Entities(), IsEmpty());
    EXPECT_EQ(point->GetNoPntSelected(), 0u); // went on as if placed
    PNT_3D last;
    // The last drawn position is available although the drawing is empty, as it would be after a
    // real placement.
    EXPECT_TRUE(quor->GetLastDraw(last));
}

TEST_F(CreateCommands, RefusedSegmentThatCountsAsDoneIsNothingToTakeBack)
{
    const auto line = krt::MakeRef<COperationLine>(quor.get());
    // The same setting as for the point command: the chain moves on past a refused segment.
    line->SetValueLong(static_cast<int>(ValueId::Command), 1);
    Pick(*line, {0, 0, 0});
    Pick(*line, {5, 0, 0});
    host.RefuseCreate();
    Pick(*line, {5, 5, 0});
    // Two segments were completed but one was drawn. Counting the refused one would leave the line
    // to (5, 0, 0) in the drawing.
    line->DoAction(static_cast<long>(COperationLine::Action::Undo));
    // The refused segment was never drawn: taking back removes the one that was.
    EXPECT_THAT(Entities(), IsEmpty());
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

TEST_F(CreateCommands, PointsAreOneUndoStepEachAndRecordingCanBeOff)
{
    const auto point = krt::MakeRef<COperationPoint>(quor.get());
    Pick(*point, {1, 2, 3});
    Pick(*point, {4, 5, 6});
    EXPECT_THAT(Entities(), ElementsAre(IsPoint(PNT_3D{1, 2, 3}), IsPoint(PNT_3D{4, 5, 6})));
    EXPECT_EQ(transactions.GetNoUndo(), 2u);
    // The point command starts over after each placement, so it holds no point and the next pick
    // is again its first.
    EXPECT_EQ(point->GetNoPntSelected(), 0u);

    // Turns off undo recording for this command alone: the third point is drawn, but the number of
    // steps stays at 2.
    point->SetValueLong(static_cast<int>(ValueId::RecordUndo), 0);
    Pick(*point, {7, 8, 9});
    EXPECT_EQ(Entities().size(), 3u);
    EXPECT_EQ(transactions.GetNoUndo(), 2u);
}

TEST_F(CreateCommands, TargetBlockReceivesTheEntities)
{
    const krt::Ref<qor::CBlock> block = qor::CBlock::Create("B", {}, 0, quor->GetData());
    const auto point = krt::MakeRef<COperationPoint>(quor.get());
    point->SetValueLong(static_cast<int>(ValueId::TargetBlock), reinterpret_cast<long>(block.get()));
    Pick(*point, {1, 1, 0});
    // The active drawing stays empty because the point goes to the block's own entity table,
    // checked next.
    EXPECT_THAT(Entities(), IsEmpty());
    EXPECT_EQ(block->GetEntTable().GetNoEnts(), 1u);
}

TEST_F(CreateCommands, PointSetBelowTheCountOnlyReplacesIt)
{
    const auto line = krt::MakeRef<COperationLine>(quor.get());
    Pick(*line, {0, 0, 0});
    // Index 0 is below the count of 1, so this moves the chain's start from (0, 0, 0) to (2, 2, 0)
    // without adding a point or drawing a line.
    line->SetValuePoint(0, {2, 2, 0});
    EXPECT_EQ(line->GetNoPntSelected(), 1u);
    EXPECT_THAT(Entities(), IsEmpty());
    // A point beyond the next is not counted.
    line->SetValuePoint(2, {9, 9, 0});
    EXPECT_EQ(line->GetNoPntSelected(), 1u);
    Pick(*line, {5, 2, 0});
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{2, 2, 0}, PNT_3D{5, 2, 0})));
}

TEST_F(CreateCommands, ZeroLengthSegmentIsStillALine)
{
    const auto line = krt::MakeRef<COperationLine>(quor.get());
    Pick(*line, {3, 3, 0});
    // The same point twice is accepted as a segment with equal ends; the command does not filter
    // it out.
    Pick(*line, {3, 3, 0});
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{3, 3, 0}, PNT_3D{3, 3, 0})));
}

} // namespace
