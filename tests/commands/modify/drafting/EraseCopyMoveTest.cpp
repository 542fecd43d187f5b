// Erase, copy and move through the command line and the view: the selection, the base point, the preview of
// the displaced selection, refusals, and what undo gives back.
#include "ModifyDrafting.h"

#include "core/api/DocumentApi.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "platform/model/entities/CEntLine.h"

namespace {

using krt::geom::PNT_3D;
using qor::test::IsLine;
using testing::ElementsAre;
using testing::IsEmpty;

// Adds the drawing order to the fixture, so that a test can compare it with the order of the
// entity table: undo has to restore both.
class EraseCopyMove : public qor::test::ModifyDrafting
{
protected:
    // The entities in the order the view draws them.
    std::vector<qor::CEnt*> Drawn() const
    {
        // Walks each display list from its first entry to its last. The const is cast away only so
        // that the result compares with vectors of plain entity pointers.
        std::vector<qor::CEnt*> ents;
        for (const TDisplayListPair& pair : View().GetDisplayListManager()->GetLists())
            for (const CDisplayEnt* ent = pair.list->First(); ent; ent = ent->Next())
                ents.push_back(const_cast<qor::CEnt*>(ent->GetEnt()));
        return ents;
    }
};

TEST_F(EraseCopyMove, UndoOfAnErasePutsTheEntitiesBackInTheirPlaces)
{
    std::vector<qor::CEnt*> lines;
    for (int i = 0; i < 5; ++i)
        lines.push_back(AddLine({2, 2.0 + 3 * i, 0}, {12, 2.0 + 3 * i, 0}));
    View().UpdateWindow();
    // The later comparisons mean something only if the drawing order equals the order of creation
    // to begin with, hence the assertion.
    ASSERT_EQ(Drawn(), lines);
    // Selected out of drawing order, the last one among them.
    Preselect({lines[2], lines[1], lines[4]});
    Type("_erase⏎");
    EXPECT_THAT(Entities(), ElementsAre(lines[0], lines[3]));
    // The second round checks an undo that follows a redo, which has to find the same places as
    // the first one.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Undo());
        View().UpdateWindow();
        EXPECT_EQ(Entities(), lines);
        EXPECT_EQ(Drawn(), lines);
        ASSERT_TRUE(Redo());
        View().UpdateWindow();
        EXPECT_THAT(Entities(), ElementsAre(lines[0], lines[3]));
    }
}

TEST_F(EraseCopyMove, CopyMakesOneSetPerClickUntilEnterAndUndoTakesThemBackOneAtATime)
{
    AddLine({1, 1, 0}, {3, 3, 0});
    Type("_copy⏎");
    EXPECT_EQ(Line(), "Selezionare oggetti: ");
    Click({2, 2, 0});
    Enter();
    EXPECT_EQ(Line(), "Specificare punto base: ");
    Click({1, 1, 0});
    EXPECT_EQ(Line(), "Specificare punto di copia: ");
    // The selection follows the cursor, displaced from the base point.
    EXPECT_FALSE(Shows({11.5, 11.5, 0}));
    // With the base at (1, 1) the cursor displaces the line by (9, 9), so its point (2.5, 2.5)
    // appears at (11.5, 11.5).
    MoveTo({10, 10, 0});
    EXPECT_TRUE(Shows({11.5, 11.5, 0}));
    Click({10, 10, 0});
    Click({20, 1, 0});
    // Every copy is measured from the base point, not from the copy before: (5, 20) displaces the
    // source by (4, 19), to (5, 20) and (7, 22).
    Type("5,20⏎");
    EXPECT_EQ(Line(), "Specificare punto di copia: ");
    Enter();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{1, 1, 0}, PNT_3D{3, 3, 0}), IsLine(PNT_3D{10, 10, 0}, PNT_3D{12, 12, 0}),
                            IsLine(PNT_3D{20, 1, 0}, PNT_3D{22, 3, 0}), IsLine(PNT_3D{5, 20, 0}, PNT_3D{7, 22, 0})));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Entities().size(), 3u);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Entities().size(), 2u);
}

TEST_F(EraseCopyMove, RefusedCopiesAddNothingAndLeaveNoUndoStep)
{
    AddLine({1, 1, 0}, {3, 1, 0});
    const std::size_t steps = Transactions().GetNoUndo();
    Sink().RefuseCreate();
    Type("_copy⏎");
    Click({2, 1, 0});
    // The first Enter closes the selection, 0,0 is the base point, 4,4 asks for one copy, and the
    // last Enter ends the command.
    Type("⏎0,0⏎4,4⏎⏎");
    EXPECT_EQ(Entities().size(), 1u);
    EXPECT_EQ(Transactions().GetNoUndo(), steps);
}

TEST_F(EraseCopyMove, MovePickedInsideTheCommandEndsAfterOneDisplacement)
{
    qor::CEntLine* moved = AddLine({1, 1, 0}, {3, 3, 0});
    qor::CEntLine* refused = AddLine({1, 5, 0}, {3, 5, 0});
    // Only this line refuses the change; the other one in the same selection must still move.
    Sink().RefuseModify(refused);
    Type("_move⏎");
    Click({2, 2, 0});
    Click({2, 5, 0});
    Enter();
    EXPECT_EQ(Line(), "Specificare punto base: ");
    Type("1,1⏎");
    EXPECT_EQ(Line(), "Specificare punto di spostamento: ");
    EXPECT_FALSE(Shows({7.5, 10.5, 0}));
    // The displacement from the base is (5, 8), which takes the point (2.5, 2.5) of the first line
    // to (7.5, 10.5).
    MoveTo({6, 9, 0});
    EXPECT_TRUE(Shows({7.5, 10.5, 0}));
    // The relative input counts from the base point: (1, 1) plus (5, 8) is (6, 9), where the
    // cursor already rests. Unlike copy, move ends after this one point.
    Type("@5,8⏎");
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_THAT(moved, IsLine(PNT_3D{6, 9, 0}, PNT_3D{8, 11, 0}));
    EXPECT_THAT(refused, IsLine(PNT_3D{1, 5, 0}, PNT_3D{3, 5, 0}));
    // The picks made inside the command do not stay selected after it ends.
    EXPECT_THAT(GetSelectedEntCollection(Doc()).Snapshot(), IsEmpty());
    ASSERT_TRUE(Undo());
    EXPECT_THAT(moved, IsLine(PNT_3D{1, 1, 0}, PNT_3D{3, 3, 0}));
}

} // namespace
