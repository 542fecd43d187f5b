// A view keeps its display lists across redraws and edits: each change reaches them entity by entity, and after
// a sequence of drawing, moving, erasing, undoing and redoing they hold, and the view shows, what lists built
// anew from the model hold and show.
#include "core/CQUOR.h"
#include "core/api/ViewApi.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntCollection.h"
#include "support/Drafting.h"
#include "support/KeptLists.h"
#include "support/ModelEntities.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <vector>

namespace {

using krt::geom::PNT_3D;

class ListsFollowEdits : public qor::test::Drafting
{
protected:
    using TRow = qor::test::TDisplayRow;

    CDisplayListManager& Lists() const { return *View().GetDisplayListManager(); }
    std::vector<TRow> Rows() const { return qor::test::DisplayRows(View()); }
    QImage Picture() { return qor::test::ViewPicture(View()); }
    std::pair<std::vector<TRow>, QImage> Regenerated() { return qor::test::Regenerated(View()); }
    const CDisplayEnt* DisplayOf(const qor::CEnt* ent) const { return Lists().FindDisplayEnt(ent); }
};

TEST_F(ListsFollowEdits, RedrawsKeepTheListsAndEditsChangeOnlyTheirEntities)
{
    Type("_line⏎2,2⏎12,2⏎⏎_line⏎2,5⏎12,9⏎⏎_circle⏎20,15⏎4⏎");
    const std::vector<qor::CEnt*> ents = Entities();
    ASSERT_EQ(ents.size(), 3u);
    Picture();
    const CDisplayEnt* first = DisplayOf(ents[0]);
    const CDisplayEnt* circle = DisplayOf(ents[2]);
    ASSERT_NE(first, nullptr);

    // Redraws and wheel steps draw the same display entities.
    Picture();
    Wheel({20, 15, 0}, 1);
    Wheel({20, 15, 0}, -1);
    View().UpdateWindow();
    EXPECT_EQ(DisplayOf(ents[0]), first);
    EXPECT_TRUE(Lists().IsValid());

    // A new line comes in alone; the others stay as they were built.
    Type("_line⏎30,2⏎36,8⏎⏎");
    View().UpdateWindow();
    EXPECT_EQ(DisplayOf(ents[0]), first);
    EXPECT_EQ(DisplayOf(ents[2]), circle);
    EXPECT_NE(DisplayOf(Entities().back()), nullptr);
    EXPECT_EQ(Lists().GetNoDisplayEnts(), 4u);
}

// A regeneration during a drag leaves the lists to be built again at the next paint. The dragged selection goes
// on from the cells it copied out of them, rather than from the model, which rounds them otherwise at map-sized
// coordinates: the preview does not jump by a pixel and back around a regeneration.
TEST_F(ListsFollowEdits, ADraggedSelectionKeepsItsCopyWhileTheListsWaitToBeBuilt)
{
    Type("_line⏎2,2⏎12,2⏎⏎_line⏎2,5⏎12,9⏎⏎");
    Picture();
    qor::CEntCollection dragged;
    for (qor::CEnt* ent : Entities())
        dragged.Add(ent);
    CQuorViewDrawMgr& drawMgr = *View().GetViewDrawMgr();
    const PNT_3D base{2, 2, 0};
    const PNT_3D target{7.3, 4.6, 0};
    const std::vector<qor::CEnt*>* fromModel = drawMgr.DrawDisplacedFromLists(dragged, base, target, 0xFFFFFF);
    ASSERT_NE(fromModel, nullptr);
    EXPECT_TRUE(fromModel->empty()) << "lines are replayed from their cells";

    Lists().Invalidate();
    EXPECT_EQ(drawMgr.DrawDisplacedFromLists(dragged, base, target, 0xFFFFFF), fromModel);
    EXPECT_FALSE(Lists().IsValid()) << "the copy is drawn without building the lists";
    // A selection of other entities is not copied from lists out of date.
    qor::CEntCollection one;
    one.Add(Entities().front());
    EXPECT_EQ(drawMgr.DrawDisplacedFromLists(one, base, target, 0xFFFFFF), nullptr);
}

TEST_F(ListsFollowEdits, AfterEditsAndUndoTheListsAreThoseOfARegeneration)
{
    Type("_line⏎2,2⏎12,2⏎⏎_line⏎2,5⏎12,9⏎⏎_circle⏎20,15⏎4⏎_line⏎30,2⏎36,8⏎⏎");
    ASSERT_EQ(Entities().size(), 4u);
    Picture();

    // The second line and the circle picked and moved, the move undone and done again, the first line erased
    // and the erasure undone, then a new line drawn and undone.
    Click({7, 7, 0});
    Click({24, 15, 0});
    Type("_move⏎0,0⏎3,4⏎");
    View().UpdateWindow();
    ASSERT_TRUE(Undo());
    View().UpdateWindow();
    ASSERT_TRUE(Redo());
    View().UpdateWindow();
    Click({5, 2, 0});
    Type("_erase⏎");
    View().UpdateWindow();
    ASSERT_EQ(Entities().size(), 3u);
    ASSERT_TRUE(Undo());
    View().UpdateWindow();
    Type("_line⏎1,25⏎9,28⏎⏎");
    View().UpdateWindow();
    ASSERT_TRUE(Undo());
    ASSERT_EQ(Entities().size(), 4u);

    const std::vector<TRow> kept = Rows();
    const QImage shown = Picture();
    EXPECT_TRUE(Lists().IsValid());
    const auto [rows, picture] = Regenerated();
    EXPECT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept, rows);
    EXPECT_EQ(shown, picture);
}

// A rebuild after a wheel step tessellates at the new zoom; a circle added afterwards must be tessellated at that
// zoom too, not at the one of the lists' first build.
TEST_F(ListsFollowEdits, AnEntityAddedAfterARebuildAtAnotherZoomIsTheOneARegenerationGives)
{
    Picture();
    Wheel({20, 15, 0}, -1);
    View().UpdateWindow();
    Regenerated();
    Type("_circle⏎20,15⏎8⏎");
    const QImage shown = Picture();
    EXPECT_EQ(shown, Regenerated().second);
}

// A face smaller than a pixel keeps a display entity in flat shading (a dot, as in a wireframe), so switching
// to flat and back loses it from none of the lists.
TEST_F(ListsFollowEdits, ATinyFaceSurvivesFlatShadingAndBack)
{
    qor::test::AddNewEnt<qor::CEnt3DFace>(*Doc().GetData(), *Doc().GetData()->GetDrawingManager().GetActiveDrawing(0))
        ->Set3DFace({PNT_3D(20, 15, 1), PNT_3D(20.01, 15, 2), PNT_3D(20.01, 15.01, 3), PNT_3D(20, 15.01, 4)}, 0x5);
    Type("_circle⏎20,15⏎4⏎");
    SetViewWindowRect(View(), krt::geom::RECT_2D(-40000, -30000, 40000, 30000));
    for (const std::uint16_t shade : {3, 0}) {
        SetViewShadeMode(View(), shade);
        Picture();
        const std::vector<TRow> kept = Rows();
        EXPECT_EQ(kept.size(), 2u) << "shade mode " << shade;
        EXPECT_EQ(kept, Regenerated().first) << "shade mode " << shade;
    }
}

// An entity that drew nothing for a while (scaled far past the lists' window) takes its table place again
// when it comes back, as in lists built anew.
TEST_F(ListsFollowEdits, AnEntityComingBackIntoViewTakesItsPlaceInTheOrder)
{
    Type("_line⏎2,2⏎12,2⏎⏎_line⏎2,5⏎12,9⏎⏎_circle⏎20,15⏎4⏎");
    Picture();
    Click({7, 7, 0});
    Type("_scale⏎0,0⏎10000000⏎");
    Picture();
    ASSERT_TRUE(Undo());
    Picture();
    const std::vector<TRow> kept = Rows();
    EXPECT_EQ(kept, Regenerated().first);
}

} // namespace
