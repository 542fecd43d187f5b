// A selection, a move and its undo draw the picture again only where they change it, over the picture kept; what
// the view then shows is what a whole redraw shows, also where an entity under a selected one, or one drawn after
// it, crosses it.
#include "core/CQUOR.h"
#include "core/api/DrawMgrApi.h"
#include "core/api/ViewApi.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayList.h"
#include "displaylist/util/ThreadCpuTime.h"
#include "platform/geometry/PntCld.h"
#include "platform/geometry/ProjSys.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/GInput.h"
#include "support/Drafting.h"
#include "support/KeptLists.h"
#include "support/ModelEntities.h"
#include "support/PictureCompare.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <functional>
#include <numbers>
#include <string>
#include <utility>

namespace {

// A thread clock past the redraw budget at every reading: a draw stops at each of its time checks.
displaylist::TThreadTimes SlicingClock()
{
    static std::uint64_t now = 0;
    now += 10'000u * (displaylist::CDrawSlice::kBudgetMs + 1);
    return {now, 0};
}

class PartRedraw : public qor::test::Drafting
{
protected:
    // A pixel far from every entity, where no part drawn again reaches.
    static constexpr QPoint kFar{1, 1};
    static constexpr QRgb kStamp = 0xFF12AB34;

    void SetUp() override
    {
        Drafting::SetUp();
        // The second line crosses the first, drawn before it, and the circle, drawn after it.
        Type("_line⏎10,8⏎30,22⏎⏎_line⏎10,22⏎30,8⏎⏎_circle⏎20,15⏎3⏎_line⏎34,2⏎38,4⏎⏎");
        qor::test::ViewPicture(View());
    }

    // A pixel put into the picture kept, where the next step does not reach: a whole redraw would wipe it.
    void Stamp() { View().Surface().Back().setPixel(kFar, kStamp); }

    // The second line alone, each time at another point of it, so that no two picks make a double click; the
    // pixels it draws again lie far above the lines at y 3.
    void PickTheSecondLine()
    {
        const double x = 11.0 + 0.25 * (m_picks++ % 20);
        Click({x, 22.0 - 0.7 * (x - 10.0), 0});
        ASSERT_EQ(Selection().size(), 1u);
    }

    // How many pixels of the foot of the box about the second line two pictures differ in: all of them lie in the
    // part that its pick draws again, and away from the cursor at its picks.
    int ChangedBelowTheSecondLine(const QImage& a, const QImage& b) const
    {
        int changed = 0;
        for (QPoint p = Pixel({10, 12, 0}); p.y() <= Pixel({0, 8, 0}).y(); p.ry()++)
            for (p.rx() = Pixel({10, 0, 0}).x(); p.x() <= Pixel({30, 0, 0}).x(); p.rx()++)
                changed += a.pixel(p) != b.pixel(p) ? 1 : 0;
        return changed;
    }

    // Dashes with an "H" between them, standing 6 x scale high on the path, every 10 x scale along it.
    static qor::CLtypeComplexDashSeq LetteredDashes(qor::CData& data, double scale)
    {
        qor::CLtypeComplexDashSeq seq;
        seq.AddDashDouble(4 * scale);
        seq.AddDashText(qor::TEXT_3D(qor::CTextContext("H", 6.0 * scale), data.GetDataTables().GetStyleStandard(), {}));
        seq.AddDashDouble(-6 * scale);
        return seq;
    }

    krt::Ref<qor::CLtype> AddLtype(const char* name, const qor::CLtypeComplexDashSeq& seq)
    {
        const krt::Ref<qor::CLtype> ltype = qor::CLtype::Create(name, {}, seq);
        Doc().GetData()->GetDataTables().GetLtypeTable().Add(ltype.get());
        return ltype;
    }

    // A change that cannot be bounded by regions: whole or in part, it shows what a whole redraw shows.
    void ExpectShownAsWhole(const char* step)
    {
        SCOPED_TRACE(step);
        View().UpdateWindow();
        const QImage shown = View().Surface().Front().copy();
        EXPECT_TRUE(qor::test::SamePixels(shown, qor::test::ViewPicture(View())));
    }

    // Picks the entity along y 3 and erases it: a whole redraw shows what is left.
    void EraseAlongTheBottom()
    {
        Type("_erase⏎");
        Click({20, 3, 0});
        Enter();
        ExpectShownAsWhole("the entity along the bottom erased");
        ASSERT_EQ(Entities().size(), 4u) << History();
    }

    // The step was drawn in part: the stamp is still shown, and every other pixel is that of a whole redraw.
    void ExpectDrawnInPartAsWhole(const char* step)
    {
        SCOPED_TRACE(step);
        View().UpdateWindow();
        QImage shown = View().Surface().Front().copy();
        EXPECT_EQ(shown.pixel(kFar), kStamp);
        const QImage whole = qor::test::ViewPicture(View());
        shown.setPixel(kFar, whole.pixel(kFar));
        EXPECT_TRUE(qor::test::SamePixels(shown, whole));
    }

private:
    int m_picks = 0;
};

TEST_F(PartRedraw, SelectingMovingUndoingAndDeselectingShowWhatAWholeRedrawShows)
{
    Stamp();
    Click({12, 20.6, 0}); // the second line alone
    ASSERT_EQ(Selection().size(), 1u);
    ExpectDrawnInPartAsWhole("a pick highlights the line between the two it crosses");

    Stamp();
    Type("_move⏎0,0⏎3,4⏎");
    ExpectDrawnInPartAsWhole("the move");

    Stamp();
    ASSERT_TRUE(Undo());
    ExpectDrawnInPartAsWhole("the undo of the move");

    Stamp();
    Click({15, 10, 0});
    Click({25, 20, 0}); // a window round the circle alone
    ASSERT_EQ(Selection().size(), 1u);
    ExpectDrawnInPartAsWhole("a window selection");

    Stamp();
    Esc();
    ASSERT_TRUE(Selection().empty());
    ExpectDrawnInPartAsWhole("the deselection");
}

// A wide pen reaches beyond its entity's region: a line just above the second one, outside the pixels its
// selection draws again but within the reach of its pen, is drawn into them as a whole redraw draws it.
TEST_F(PartRedraw, WidePensNextToThePartAreDrawnIntoIt)
{
    Type("_line⏎8,23.3⏎32,23.3⏎⏎");
    for (qor::CEnt* ent : Entities())
        ent->SetLineWidth(qor::lw211);
    qor::test::Regenerated(View());
    Stamp();
    Click({12, 20.6, 0});
    ASSERT_EQ(Selection().size(), 1u);
    ExpectDrawnInPartAsWhole("a pick among wide lines");
}

// The texts of a complex linetype stand off its path, beyond the region it is culled by: a line or a polyline far
// below the part a pick draws again, whose texts reach up into it, is drawn into it as a whole redraw draws it;
// picked and moved itself, it leaves its texts neither unchanged nor behind.
TEST_F(PartRedraw, TheTextsOfAComplexLinetypeReachingIntoThePartAreDrawnIntoIt)
{
    qor::CData& data = *Doc().GetData();
    qor::CLtypeComplexDashSeq seq;
    seq.AddDashDouble(4);
    seq.AddDashText(qor::TEXT_3D(qor::CTextContext("H", 6.0), data.GetDataTables().GetStyleStandard(), {}));
    seq.AddDashDouble(-6);
    const krt::Ref<qor::CLtype> lettered = qor::CLtype::Create("TRATTI_H", {}, seq);
    data.GetDataTables().GetLtypeTable().Add(lettered.get());
    // Each pick elsewhere on the second line, so that the second is not taken for a double click.
    const std::pair<const char*, krt::geom::PNT_3D> cases[] = {{"_line⏎5,3⏎35,3⏎⏎", {12, 20.6, 0}},
                                                               {"_pline⏎5,3⏎35,3⏎⏎", {14, 19.2, 0}}};
    for (const auto& [drawn, pick] : cases) {
        SCOPED_TRACE(drawn);
        Type(drawn);
        qor::CEnt* path = Entities().back();
        path->SetLtype(lettered.get());
        const QImage whole = qor::test::Regenerated(View()).second;
        // The texts stand at x 8, 18 and 28, 6 high above the path: the last one reaches up beside the second line.
        int ink = 0;
        for (QPoint p = Pixel({27, 9, 0}); p.y() <= Pixel({0, 8, 0}).y(); p.ry()++)
            for (p.rx() = Pixel({27, 0, 0}).x(); p.x() <= Pixel({33, 0, 0}).x(); p.rx()++)
                ink += whole.pixel(p) != whole.pixel(kFar) ? 1 : 0;
        ASSERT_GT(ink, 0) << "a text reaches into the part";

        Stamp();
        Click(pick);
        ASSERT_EQ(Selection().size(), 1u);
        ExpectDrawnInPartAsWhole("a pick above the texts");
        Esc();
        // A change of the path itself cannot be bounded by its region: whole or in part, it shows what a whole
        // redraw shows, with no text left behind where it stood.
        const auto expectShownAsWhole = [&](const char* step) {
            SCOPED_TRACE(step);
            View().UpdateWindow();
            const QImage shown = View().Surface().Front().copy();
            EXPECT_TRUE(qor::test::SamePixels(shown, qor::test::ViewPicture(View())));
        };
        Click({pick.x + 9, 3, 0});
        ASSERT_EQ(Selection().size(), 1u);
        expectShownAsWhole("a pick of the path");
        Type("_move⏎0,0⏎0,1⏎");
        expectShownAsWhole("a move of the path");
        Esc();
        ASSERT_TRUE(Undo());
    }
}

// A path of such a linetype in a block stands its texts off the region of the insert, which is that of the path:
// an insert far below the part a pick draws again, whose texts reach up into it, is drawn into it as a whole
// redraw draws it, whether it is scaled or turned, its block nested in another, or its path takes its linetype
// from the insert, by block (through a nested insert too) or by layer on layer 0. Erased, it leaves none of its
// texts behind.
TEST_F(PartRedraw, TheTextsOfAPathInAnInsertReachingIntoThePartAreDrawnIntoIt)
{
    qor::CData& data = *Doc().GetData();
    qor::CDrawing& drawing = *data.GetDrawingManager().GetActiveDrawing(0);
    const QImage bare = qor::test::ViewPicture(View());
    const krt::Ref<qor::CLtype> lettered = AddLtype("TRATTI_H", LetteredDashes(data, 1));
    // Half as large, along a path inserted twice as large: the same texts in the same places.
    const krt::Ref<qor::CLtype> half = AddLtype("TRATTI_H_MEZZI", LetteredDashes(data, 0.5));
    qor::CLayer* letteredLayer = qor::AddNewLayer(data, "LETTERE");
    letteredLayer->SetLtype(lettered.get());
    qor::CLtype* byLayer = data.GetLtypeByLayer();
    // Each insert puts its path from 5,3 to 35,3, with its texts above it.
    const struct
    {
        const char* insert;
        krt::geom::PNT_3D end; // the path's, from the block's base point
        qor::CLtype* path;
        qor::CLtype* own; // the insert's linetype and layer
        qor::CLayer* layer;
        double scale;
        double rotation;
        bool nested;
    } cases[] = {
        {"an insert", {30, 0, 0}, lettered.get(), byLayer, data.GetLayer0(), 1, 0, false},
        {"a scaled insert", {15, 0, 0}, half.get(), byLayer, data.GetLayer0(), 2, 0, false},
        {"a turned insert", {0, -30, 0}, lettered.get(), byLayer, data.GetLayer0(), 1, std::numbers::pi / 2, false},
        {"an insert of a block nested in another", {30, 0, 0}, lettered.get(), byLayer, data.GetLayer0(), 1, 0, true},
        {"a path by block", {30, 0, 0}, data.GetLtypeByBlock(), lettered.get(), data.GetLayer0(), 1, 0, false},
        {"a path by block, nested", {30, 0, 0}, data.GetLtypeByBlock(), lettered.get(), data.GetLayer0(), 1, 0, true},
        {"a path by layer on layer 0", {30, 0, 0}, byLayer, byLayer, letteredLayer, 1, 0, false},
    };
    int blocks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.insert);
        const auto newBlock = [&] {
            const krt::Ref<qor::CBlock> block = qor::CBlock::Create(("Lettere" + std::to_string(++blocks)).c_str());
            qor::GetMainBlockTable(data)->Add(block.get());
            return block.get();
        };
        qor::CBlock* block = newBlock();
        const krt::Ref<qor::CEntLine> path = qor::test::MakeEnt<qor::CEntLine>(data);
        path->SetLtype(c.path);
        path->SetLine({0, 0, 0}, c.end);
        block->GetEntTable().Add(path.get());
        if (c.nested) {
            qor::CBlock* outer = newBlock();
            // By block, the inner insert hands the outer one's linetype on.
            const krt::Ref<qor::CEntInsert> inner = qor::test::MakeEnt<qor::CEntInsert>(data);
            inner->SetLtype(data.GetLtypeByBlock());
            inner->SetInsert(block, {});
            outer->GetEntTable().Add(inner.get());
            block = outer;
        }
        auto* insert = qor::test::AddNewEnt<qor::CEntInsert>(data, drawing);
        insert->SetLayer(c.layer);
        insert->SetLtype(c.own);
        qor::TInsertPlacement placement;
        placement.insertPnt = {5, 3, 0};
        placement.scaleX = placement.scaleY = placement.scaleZ = c.scale;
        placement.rotation = c.rotation;
        insert->SetInsert(block, placement);
        const QImage whole = qor::test::Regenerated(View()).second;
        ASSERT_GT(ChangedBelowTheSecondLine(bare, whole), 0) << "a text reaches into the part";

        Stamp();
        PickTheSecondLine();
        ExpectDrawnInPartAsWhole("a pick above the texts");
        Esc();
        EraseAlongTheBottom();
    }
}

// Whether a path sets texts beside it follows its linetype however that changes: the linetype's definition edited,
// another linetype given to the path (at the top level or in a block), to its layer or to the insert it takes its
// own from (by block, or by layer on layer 0), or the path or the insert put on another layer. Each change, made and
// taken back, shows what a whole redraw shows, with no text left where none is drawn now, and a pick after it draws its
// part as a whole redraw does.
TEST_F(PartRedraw, TheTextsOfAPathFollowEachChangeOfItsLinetype)
{
    qor::CData& data = *Doc().GetData();
    qor::CDrawing& drawing = *data.GetDrawingManager().GetActiveDrawing(0);
    const QImage bare = qor::test::ViewPicture(View());
    const qor::CLtypeComplexDashSeq letteredDashes = LetteredDashes(data, 1);
    qor::CLtypeComplexDashSeq plainDashes;
    plainDashes.AddDashDouble(4);
    plainDashes.AddDashDouble(-6);
    const krt::Ref<qor::CLtype> lettered = AddLtype("TRATTI_H", letteredDashes);
    const krt::Ref<qor::CLtype> dashed = AddLtype("TRATTI", plainDashes);
    qor::CLayer* letteredLayer = qor::AddNewLayer(data, "LETTERE");
    letteredLayer->SetLtype(lettered.get());
    qor::CLayer* other = qor::AddNewLayer(data, "ALTRO");
    qor::CLayer* layer0 = data.GetLayer0();
    qor::CLtype* continuous = data.GetLtypeContinuous();
    qor::CLtype* byLayer = data.GetLtypeByLayer();
    // Each case sets the path (and the insert holding it) up without texts, then gives it texts and takes them back:
    // each step is given the path and the entity shown for it, the path itself or its insert.
    using Step = std::function<void(qor::CEnt&, qor::CEnt&)>;
    const struct
    {
        const char* change;
        bool inBlock;
        Step setUp, give, takeBack;
    } cases[] = {
        {"the linetype's definition edited", false, [&](qor::CEnt& path, qor::CEnt&) { path.SetLtype(dashed.get()); },
         [&](qor::CEnt&, qor::CEnt&) { dashed->SetDashSeq(letteredDashes); },
         [&](qor::CEnt&, qor::CEnt&) { dashed->SetDashSeq(plainDashes); }},
        {"another linetype given to the path", false, [](qor::CEnt&, qor::CEnt&) {},
         [&](qor::CEnt& path, qor::CEnt&) { path.SetLtype(lettered.get()); },
         [&](qor::CEnt& path, qor::CEnt&) { path.SetLtype(byLayer); }},
        {"another linetype given to the path's layer", false,
         [&](qor::CEnt& path, qor::CEnt&) { path.SetLayer(other); },
         [&](qor::CEnt&, qor::CEnt&) { other->SetLtype(lettered.get()); },
         [&](qor::CEnt&, qor::CEnt&) { other->SetLtype(continuous); }},
        {"the path put on another layer", false, [](qor::CEnt&, qor::CEnt&) {},
         [&](qor::CEnt& path, qor::CEnt&) { path.SetLayer(letteredLayer); },
         [&](qor::CEnt& path, qor::CEnt&) { path.SetLayer(layer0); }},
        {"by block, another linetype given to the insert", true,
         [&](qor::CEnt& path, qor::CEnt&) { path.SetLtype(data.GetLtypeByBlock()); },
         [&](qor::CEnt&, qor::CEnt& insert) { insert.SetLtype(lettered.get()); },
         [&](qor::CEnt&, qor::CEnt& insert) { insert.SetLtype(byLayer); }},
        {"by block, another linetype given to the insert's layer", true,
         [&](qor::CEnt& path, qor::CEnt& insert) {
             path.SetLtype(data.GetLtypeByBlock());
             insert.SetLayer(other);
         },
         [&](qor::CEnt&, qor::CEnt&) { other->SetLtype(lettered.get()); },
         [&](qor::CEnt&, qor::CEnt&) { other->SetLtype(continuous); }},
        {"by layer on layer 0, the insert put on another layer", true, [](qor::CEnt&, qor::CEnt&) {},
         [&](qor::CEnt&, qor::CEnt& insert) { insert.SetLayer(letteredLayer); },
         [&](qor::CEnt&, qor::CEnt& insert) { insert.SetLayer(layer0); }},
        {"the block's definition edited: another linetype given to its path", true, [](qor::CEnt&, qor::CEnt&) {},
         [&](qor::CEnt& path, qor::CEnt&) { path.SetLtype(lettered.get()); },
         [&](qor::CEnt& path, qor::CEnt&) { path.SetLtype(byLayer); }},
    };
    int blocks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const krt::Ref<qor::CEntLine> path = qor::test::MakeEnt<qor::CEntLine>(data);
        qor::CEnt* shown = path.get();
        if (c.inBlock) {
            const krt::Ref<qor::CBlock> block = qor::CBlock::Create(("Tratto" + std::to_string(++blocks)).c_str());
            qor::GetMainBlockTable(data)->Add(block.get());
            path->SetLine({0, 0, 0}, {30, 0, 0});
            block->GetEntTable().Add(path.get());
            auto* insert = qor::test::AddNewEnt<qor::CEntInsert>(data, drawing);
            qor::TInsertPlacement placement;
            placement.insertPnt = {5, 3, 0};
            insert->SetInsert(block.get(), placement);
            shown = insert;
        } else {
            path->SetLine({5, 3, 0}, {35, 3, 0});
            drawing.GetEntTable().Add(path.get());
        }
        c.setUp(*path, *shown);
        const QImage plain = qor::test::Regenerated(View()).second;
        ASSERT_EQ(ChangedBelowTheSecondLine(bare, plain), 0) << "no text before the change";
        for (const bool giving : {true, false}) {
            SCOPED_TRACE(giving ? "the texts given" : "the texts taken back");
            {
                const krt::CEventBracket change(Doc().GetQuorSourceEvent());
                (giving ? c.give : c.takeBack)(*path, *shown);
            }
            ExpectShownAsWhole("the change");
            const QImage now = qor::test::ViewPicture(View());
            if (giving)
                ASSERT_GT(ChangedBelowTheSecondLine(plain, now), 0) << "a text reaches into the part";
            else
                ASSERT_EQ(ChangedBelowTheSecondLine(plain, now), 0) << "every text taken back";
            Stamp();
            PickTheSecondLine();
            ExpectDrawnInPartAsWhole("a pick above the path");
            Esc();
        }
        EraseAlongTheBottom();
    }
}

// A cloud's points drawn with a wide pen are spots: those just outside the pixels a pick draws again, whose spots
// cross into them, are drawn there as a whole redraw draws them. The points stand above the second line at one
// pixel more each, so that some spot straddles the edge of the part whatever its reach.
TEST_F(PartRedraw, WideCloudPointsNextToThePartAreDrawnIntoIt)
{
    qor::CData& data = *Doc().GetData();
    const krt::Ref<qor::CEntPntCld> cloud = qor::test::MakeEnt<qor::CEntPntCld>(data);
    const double pixel = View().GetWndVpt()->GetPixelSize();
    const krt::Ref<krt::CPntCld> points = krt::MakeRef<krt::CPntCld>(krt::geom::PNT_3D(11, 22, 0));
    for (int k = 0; k < 24; ++k)
        points->AddPnt({11.0 + 0.75 * k, 22.0 + k * pixel, 0}, 0x00FF80);
    points->ComputeTree();
    cloud->SetPntCld(points);
    cloud->SetLineWidth(qor::lw211);
    Table().Add(cloud.get(), true);
    qor::test::Regenerated(View());
    Stamp();
    Click({12, 20.6, 0});
    ASSERT_EQ(Selection().size(), 1u);
    ExpectDrawnInPartAsWhole("a pick beside wide cloud points");
}

// A wide 3D polyline covers a band about its centre line: made and taken back, all of the band is drawn again,
// not only the pixels along its vertices.
TEST_F(PartRedraw, AWide3DPolylineIsDrawnAgainOverItsWholeBand)
{
    Stamp();
    Type("_3dpoly⏎4,26⏎L⏎4⏎36,26⏎⏎");
    ASSERT_EQ(Entities().size(), 5u);
    ExpectDrawnInPartAsWhole("the wide polyline made");

    Stamp();
    ASSERT_TRUE(Undo());
    ExpectDrawnInPartAsWhole("the wide polyline taken back");
}

// A wide 3D polyline's band reaches half its width beyond its centre line: its selection, its deselection and the
// undo of its drawing clear and draw again the whole band.
TEST_F(PartRedraw, AWide3DPolylineIsDrawnAgainAcrossItsWholeBand)
{
    Type("_3dpoly⏎2,4⏎8,4⏎⏎");
    auto* polyline = dynamic_cast<qor::CEntPolyline3D*>(Entities().back());
    ASSERT_NE(polyline, nullptr);
    polyline->DoSetWidth(5);
    const QImage whole = qor::test::Regenerated(View()).second;
    ASSERT_NE(whole.pixel(Pixel({5, 6, 0})), whole.pixel(kFar)) << "the band is drawn beyond the centre line";

    Stamp();
    Click({5, 4, 0});
    ASSERT_EQ(Selection().size(), 1u);
    ExpectDrawnInPartAsWhole("a pick of the wide polyline");

    Stamp();
    Esc();
    ExpectDrawnInPartAsWhole("its deselection");

    Stamp();
    ASSERT_TRUE(Undo());
    ASSERT_EQ(Entities().size(), 4u);
    ExpectDrawnInPartAsWhole("the undo of its drawing");
}

// A short line lies on the band of a wide 3D polyline, far from its centre line: the part its undo draws again
// holds the band, which is drawn into it as a whole draw draws it.
TEST_F(PartRedraw, AWideBandCrossingThePartIsDrawnIntoIt)
{
    Type("_3dpoly⏎2,4⏎8,4⏎⏎");
    auto* polyline = dynamic_cast<qor::CEntPolyline3D*>(Entities().back());
    ASSERT_NE(polyline, nullptr);
    polyline->DoSetWidth(10);
    Type("_line⏎4,8.5⏎6,8.5⏎⏎");
    qor::test::Regenerated(View());
    Stamp();
    ASSERT_TRUE(Undo());
    ExpectDrawnInPartAsWhole("the undo of the line");
}

// A list of 32 entities or more is drawn in interleaved passes, where an entity may be drawn before one ahead of it
// in display order: the part drawn again for the second line's selection must stack it and a red line along it
// (with the second line's dashes) as the whole draw does.
TEST_F(PartRedraw, APartStacksOverlapsAsTheWholeDrawsInterleavedPassesDo)
{
    Type("_line⏎14,19.2⏎28,9.4⏎⏎");
    Entities().back()->SetColor(1);
    for (int i = 0; i < 36; ++i)
        Type("_line⏎" + std::to_string(1 + i) + ",29⏎" + std::to_string(1 + i) + ".5,29⏎⏎");
    qor::test::Regenerated(View());
    Stamp();
    Click({12, 20.6, 0});
    ASSERT_EQ(Selection().size(), 1u);
    ExpectDrawnInPartAsWhole("a pick of a line under another drawn after it");
}

// A fixed insert keeps its size in pixels about its insertion point, and its region is kept so: where that box of
// pixels, taken as world units, lies outside what is drawn, the insert is drawn all the same, by a whole draw and
// by a part drawn again over it.
TEST_F(PartRedraw, AFixedInsertIsDrawnWhereItStands)
{
    qor::CData& data = *Doc().GetData();
    krt::Ref<qor::CBlock> block = qor::CBlock::Create("Simbolo");
    qor::GetMainBlockTable(data)->Add(block.get());
    krt::Ref<qor::CEntLine> stroke = data.GetObjectFactory()->Create<qor::CEntLine>();
    stroke->SetLayer(data.GetLayer0());
    stroke->SetLtype(data.GetLtypeByLayer());
    stroke->SetColor(1);
    stroke->SetLine({-8, -8, 0}, {-2, -2, 0}); // pixels below and left of the insertion point
    block->GetEntTable().Add(stroke.get());
    auto* fixed = qor::test::AddNewEnt<qor::CEntFixedInsert>(data, *data.GetDrawingManager().GetActiveDrawing(0));
    qor::TInsertPlacement placement;
    placement.insertPnt = {27.5, 18.5, 0};
    fixed->SetInsert(block.get(), placement);
    const QImage whole = qor::test::Regenerated(View()).second;
    EXPECT_EQ(whole.pixel(Pixel({27.0, 18.0, 0})), qRgb(255, 0, 0)) << "the whole draw";

    Stamp();
    Click({12, 20.6, 0}); // the second line, whose part holds the insert
    ASSERT_EQ(Selection().size(), 1u);
    ExpectDrawnInPartAsWhole("a pick of a line under a fixed insert");
}

// Two entities stack the same way whatever else the view shows: once the first line, before the second one in
// display order, has left the view, and once it is back, the part drawn again for a pick of the second line stacks
// it and the red one along it as a whole draw does.
TEST_F(PartRedraw, APartStacksAsTheWholeDrawOnceAnEntityLeftTheViewOrCameBack)
{
    Type("_line⏎14,19.2⏎28,9.4⏎⏎");
    Entities().back()->SetColor(1);
    for (int i = 0; i < 36; ++i)
        Type("_line⏎" + std::to_string(1 + i) + ",29⏎" + std::to_string(1 + i) + ".5,29⏎⏎");
    qor::test::Regenerated(View());
    Click({12, 20.6, 0});
    ASSERT_EQ(Selection().size(), 1u);
    Esc();
    Click({12, 9.4, 0}); // the first line alone

    Stamp();
    Type("_move⏎0,0⏎500,0⏎");
    ExpectDrawnInPartAsWhole("the first line moved out of the view");
    Stamp();
    Click({12, 20.6, 0});
    ASSERT_EQ(Selection().size(), 1u);
    ExpectDrawnInPartAsWhole("a pick of the second line once the first left the view");
    Esc();

    Stamp();
    ASSERT_TRUE(Undo());
    ExpectDrawnInPartAsWhole("the first line back in the view");
    Stamp();
    Click({13, 19.9, 0}); // elsewhere than the last pick, which a click there would make a double click
    ASSERT_EQ(Selection().size(), 1u);
    ExpectDrawnInPartAsWhole("a pick of the second line once the first came back");
}

// In a list drawn in interleaved passes, two entities that overlap stack by their own passes: an entity erased
// before both in display order, far from them, leaves them as a whole draw stacks them, so that the part drawn
// again for it is all that changes.
TEST_F(PartRedraw, AnEntityErasedElsewhereLeavesOverlapsStackedAsAWholeDrawStacksThem)
{
    for (int i = 0; i < 36; ++i)
        Type("_line⏎" + std::to_string(1 + i) + ",29⏎" + std::to_string(1 + i) + ".5,29⏎⏎");
    Type("_line⏎14,3⏎28,3⏎⏎");
    Entities().back()->SetColor(1);
    Type("_line⏎14,3⏎28,3⏎⏎");
    qor::test::Regenerated(View());
    Stamp();
    Click({20.25, 29, 0});
    ASSERT_EQ(Selection().size(), 1u);
    Type("_erase⏎");
    ExpectDrawnInPartAsWhole("a line erased far from two that overlap");
    Stamp();
    ASSERT_TRUE(Undo());
    ExpectDrawnInPartAsWhole("the erasure undone");
}

// A list that grows long enough to be drawn in interleaved passes stacks its entities otherwise everywhere: the
// line that makes it so, far from two that overlap the other way round in passes, draws the whole picture again.
TEST_F(PartRedraw, AListGrownLongEnoughForPassesIsDrawnWhole)
{
    Type("_line⏎14,3⏎28,3⏎⏎");
    qor::CEnt* red = Entities().back();
    red->SetColor(1);
    // A white line along it, after it in the list, of a handle (as a drawing read from a file may give it) that an
    // interleaved draw draws in an earlier pass.
    qor::CData& data = *Doc().GetData();
    krt::Ref<qor::CEntLine> white = qor::test::MakeEnt<qor::CEntLine>(data);
    white->SetLine({14, 3, 0}, {28, 3, 0});
    white->SetHandle(CDisplayEnt::kInterleavedPasses * 1000 + 1);
    ASSERT_LT(CDisplayEnt::PassOfHandle(white->GetHandle()), CDisplayEnt::PassOfHandle(red->GetHandle()));
    data.GetDrawingManager().GetActiveDrawing(0)->GetEntTable().Add(white.get());
    // Short lines far from both, up to one short of a list drawn in passes.
    while (Entities().size() + 1 < CDisplayList::kInterleavedFrom)
        Type("_line⏎" + std::to_string(1 + Entities().size() % 30) + ",29⏎" +
             std::to_string(1 + Entities().size() % 30) + ".5,29⏎⏎");
    const QImage listOrder = qor::test::Regenerated(View()).second;
    EXPECT_NE(listOrder.pixel(Pixel({21, 3, 0})), qRgb(255, 0, 0)) << "the white line on top, later in the list";

    Type("_line⏎34,28⏎36,28⏎⏎");
    ASSERT_EQ(Entities().size(), CDisplayList::kInterleavedFrom);
    View().UpdateWindow();
    const QImage shown = View().Surface().Front().copy();
    const QImage whole = qor::test::ViewPicture(View());
    EXPECT_EQ(whole.pixel(Pixel({21, 3, 0})), qRgb(255, 0, 0)) << "the red line on top, drawn in a later pass";
    EXPECT_TRUE(qor::test::SamePixels(shown, whole));
}

// The dragged selection, taken off by painting over the picture kept, leaves nothing behind: after a few moves
// the view shows what one move straight there shows, and once the command ends, what a whole redraw shows.
TEST_F(PartRedraw, ADraggedSelectionLeavesNothingBehind)
{
    const auto dragged = [&](std::initializer_list<krt::geom::PNT_3D> moves) {
        Click({12, 20.6, 0});
        Type("_move⏎");
        Click({20, 15, 0});
        for (const krt::geom::PNT_3D& to : moves) {
            MoveTo(to);
            View().UpdateWindow();
        }
        QImage shown = View().Surface().Front().copy();
        Esc();
        Esc();
        View().UpdateWindow();
        const QImage left = View().Surface().Front().copy(); // before the whole redraw below paints over it
        EXPECT_TRUE(qor::test::SamePixels(left, qor::test::ViewPicture(View())));
        return shown;
    };
    const QImage straight = dragged({{27, 11, 0}});
    const QImage stepped = dragged({{21, 17, 0}, {24, 12, 0}, {27, 11, 0}});
    EXPECT_EQ(stepped, straight);
    EXPECT_NE(stepped, qor::test::ViewPicture(View())); // the preview did show
}

// The preview of the selection dragged from its base point is drawn by the paint, not as the point is given: a
// second point typed before that paint takes it off unseen. What the paint then shows is the preview, and once the
// command ends, what a whole redraw shows.
TEST_F(PartRedraw, ThePreviewOfADraggedSelectionWaitsForThePaint)
{
    Click({12, 20.6, 0});
    ASSERT_EQ(Selection().size(), 1u);
    Type("_move⏎");
    const QPoint base = Pixel({20, 15, 0});
    MoveToPixel(base);
    const QImage before = View().Surface().Front().copy();
    krt::GInput::Click(View(), base, Qt::LeftButton); // no paint after it
    EXPECT_EQ(View().Surface().Front(), before);
    View().UpdateWindow();
    EXPECT_NE(View().Surface().Front(), before);
    Esc();
    Esc();
    View().UpdateWindow();
    EXPECT_TRUE(qor::test::SamePixels(View().Surface().Front().copy(), qor::test::ViewPicture(View())));
}

// A point cloud and a triangulated surface, which the drawer visiting them hands to the view to draw, go over the
// picture shown with the rest of a dragged preview, never into the picture kept: painting over that picture takes
// them off.
TEST_F(PartRedraw, ADraggedCloudOrSurfaceLeavesNothingBehind)
{
    qor::CData& data = *Doc().GetData();
    const krt::Ref<qor::CEntPntCld> cloud = qor::test::MakeEnt<qor::CEntPntCld>(data);
    const krt::Ref<krt::CPntCld> points = krt::MakeRef<krt::CPntCld>(krt::geom::PNT_3D(3, 25, 0));
    for (const krt::geom::PNT_3D& p : {krt::geom::PNT_3D(3, 25, 0), {4, 27, 0}, {6, 26, 0}})
        points->AddPnt(p, 0xFFFFFF);
    points->ComputeTree();
    cloud->SetPntCld(points);
    const krt::Ref<qor::CEntTris> surface = qor::test::MakeEnt<qor::CEntTris>(data);
    qor::CTris triangles;
    for (const krt::geom::PNT_3D& p : {krt::geom::PNT_3D(2, 23, 0), {7, 23, 0}, {7, 28, 0}})
        triangles.AddVertex(p);
    triangles.AddTriangle(0, 1, 2);
    surface->SetTris(triangles);
    for (qor::CEnt* ent : {static_cast<qor::CEnt*>(cloud.get()), static_cast<qor::CEnt*>(surface.get())}) {
        SCOPED_TRACE(ent == cloud.get() ? "the point cloud" : "the surface");
        Table().Add(ent, true);
        for (int moves = 1; moves <= 2; ++moves) {
            SCOPED_TRACE(moves);
            Click({1, 21, 0});
            Click({8.5, 29, 0});
            ASSERT_EQ(Selection().size(), 1u);
            Type("_copy⏎");
            Click({4, 25, 0});
            for (int i = 1; i <= moves; ++i) {
                MoveTo({4.0 + 5 * i, 25.0 - 0.5 * i, 0});
                View().UpdateWindow();
            }
            Esc();
            Esc();
            View().UpdateWindow();
            const QImage left = View().Surface().Front().copy();
            EXPECT_TRUE(qor::test::SamePixels(left, qor::test::ViewPicture(View())));
        }
        Table().Remove(ent);
    }
}

// A move of more than a hundredth of a large drawing is followed by the lists; the preview taken off at its second
// point leaves a paint over the picture kept waiting, and the move is still drawn in part, as a whole redraw
// would draw it: a few thousand points, and tens of thousands, which are measured, built and copied on several
// threads.
TEST_F(PartRedraw, ALargeMoveAfterItsPreviewIsDrawnInPart)
{
    qor::CData& data = *Doc().GetData();
    for (int i = 0; i < 100000; ++i) {
        const krt::Ref<qor::CEntPnt> point = qor::test::MakeEnt<qor::CEntPnt>(data);
        point->SetPnt({1.0 + (i % 500) * 0.07, 2.0 + (i / 500) * 0.02, 0});
        Table().Add(point.get(), true);
    }
    qor::test::Regenerated(View());
    const struct
    {
        krt::geom::PNT_3D corner;
        std::size_t atLeast;
    } windows[] = {
        {{4.95, 6.5, 0}, 1'000},   // a window round 8,000 points
        {{14.95, 6.5, 0}, 36'000}, // round 37,000
    };
    for (const auto& [corner, atLeast] : windows) {
        Click({2.05, 0.5, 0});
        Click(corner);
        ASSERT_GT(Selection().size(), atLeast);
        View().UpdateWindow();

        Stamp();
        Type("_move⏎0,0⏎0.3,0.2⏎");
        ExpectDrawnInPartAsWhole("the move");
        Stamp();
        ASSERT_TRUE(Undo());
        ExpectDrawnInPartAsWhole("its undo");
    }
}

// What the host draws on the back picture stays there until a whole draw: the next change is drawn whole.
TEST_F(PartRedraw, AfterTheHostDrewOnThePictureAChangeIsDrawnWhole)
{
    CQuorViewDrawMgr& drawer = *View().GetViewDrawMgr();
    DoBeginDraw(drawer, false, false, false);
    DoDrawLine(drawer, 2, 2, 5, 2);
    DoEndDraw(drawer);
    Stamp();
    Click({12, 20.6, 0});
    View().UpdateWindow();
    EXPECT_NE(View().Surface().Front().pixel(kFar), kStamp);
}

// The same when the host drew while a sliced draw waited to resume: the draw goes on over what the host drew, and
// the picture it ends on is not the model's alone.
TEST_F(PartRedraw, AfterTheHostDrewBetweenTheSlicesOfADrawAChangeIsDrawnWhole)
{
    qor::CData& data = *Doc().GetData();
    for (std::uint32_t i = 0; i < 2 * displaylist::CDrawSlice::kEntitiesPerCheck; ++i) {
        const krt::Ref<qor::CEntPnt> point = qor::test::MakeEnt<qor::CEntPnt>(data);
        point->SetPnt({35, 27, 0});
        Table().Add(point.get(), true);
    }
    qor::test::ViewPicture(View());
    CQuorViewDrawMgr& drawer = *View().GetViewDrawMgr();
    const displaylist::ThreadTimesClock previous = displaylist::SetThreadTimesClock(&SlicingClock);
    View().RedrawView();
    View().UpdateWindow();
    const bool cut = drawer.IsDrawInterrupted();
    DoBeginDraw(drawer, false, false, false);
    DoDrawLine(drawer, 2, 2, 5, 2);
    DoEndDraw(drawer);
    for (int paints = 0; drawer.IsDrawInterrupted() && paints < 100; ++paints)
        View().UpdateWindow();
    displaylist::SetThreadTimesClock(previous);
    ASSERT_TRUE(cut);
    ASSERT_FALSE(drawer.IsDrawInterrupted());
    Stamp();
    Click({12, 20.6, 0});
    View().UpdateWindow();
    EXPECT_NE(View().Surface().Front().pixel(kFar), kStamp);
}

// An insert seen from below in its entity system stands without a list of its own and is drawn from the model, its
// region measured from its entities. In an isometric view its circle is an ellipse whose top and bottom lie beyond
// the circle's points furthest along the world axes: its erasure and the undo of it draw again all of the ellipse.
TEST_F(PartRedraw, AnInsertDrawnFromTheModelIsDrawnAgainWholeInAnIsometricView)
{
    qor::CData& data = *Doc().GetData();
    krt::Ref<qor::CBlock> block = qor::CBlock::Create("Anello");
    qor::GetMainBlockTable(data)->Add(block.get());
    krt::Ref<qor::CEntCircle> ring = data.GetObjectFactory()->Create<qor::CEntCircle>();
    ring->SetLayer(data.GetLayer0());
    ring->SetLtype(data.GetLtypeByLayer());
    ring->SetCircle({0, 0, 0}, 6);
    block->GetEntTable().Add(ring.get());
    auto* insert = qor::test::AddNewEnt<qor::CEntInsert>(data, *data.GetDrawingManager().GetActiveDrawing(0));
    qor::TInsertPlacement placement;
    placement.insertPnt = {-20, 15, 0}; // the entity system turns x over: the ring stands about world (20, 15)
    insert->SetInsert(block.get(), placement);
    insert->SetExtrusion({0, 0, -1});
    Type("_3dseiso⏎");
    qor::test::Regenerated(View());
    krt::geom::PNT_2D onRing;
    ASSERT_TRUE(GetProjSys(View()).ProjectToPlane({26, 15, 0}, onRing));

    Stamp();
    Type("_erase⏎");
    Click({onRing.x, onRing.y, 0});
    Enter();
    ASSERT_EQ(Entities().size(), 4u) << History();
    ExpectDrawnInPartAsWhole("the insert erased");

    Stamp();
    ASSERT_TRUE(Undo());
    ExpectDrawnInPartAsWhole("the erasure taken back");
}

// Wide pens draw through a painter kept for each pass, and a draw cut short goes on in the pass it began: a draw
// cut at each of its time checks, of wide lines among thin ones and a filled band, ends on the picture a draw made
// at once gives; then a move and its undo, drawn in part over them, show what a whole redraw shows, and a wide
// line from the part to the stamp is drawn again within the part only.
TEST_F(PartRedraw, WideLinesDrawnInSlicesOrInPartShowWhatAWholeRedrawShows)
{
    Type("_pline⏎2,26⏎l⏎1⏎2⏎8,26⏎a⏎12,29⏎⏎");
    Type("_line⏎0.1,29.9⏎20,15⏎⏎"); // from the stamp's pixel to where the second line crosses the circle's centre
    qor::CData& data = *Doc().GetData();
    constexpr qor::enumLineWidth kWidths[] = {qor::lw000, qor::lw050, qor::lw211};
    for (std::uint32_t i = 0; i < 2 * displaylist::CDrawSlice::kEntitiesPerCheck; ++i) {
        const krt::Ref<qor::CEntLine> line = qor::test::MakeEnt<qor::CEntLine>(data);
        const double x = 33 + (i % 40) * 0.15, y = 24 + (i / 40 % 40) * 0.12;
        line->SetLine({x, y, 0}, {x + 0.4 * (i % 3), y + 0.3 * (i % 5 == 0), 0});
        line->SetLineWidth(kWidths[i % 3]);
        Table().Add(line.get(), true);
    }
    for (qor::CEnt* ent : Entities())
        if (dynamic_cast<qor::CEntLine*>(ent) != nullptr && ent->GetLineWidth() == qor::lwByLayer)
            ent->SetLineWidth(qor::lw100);
    const QImage atOnce = qor::test::Regenerated(View()).second;

    CQuorViewDrawMgr& drawer = *View().GetViewDrawMgr();
    const displaylist::ThreadTimesClock previous = displaylist::SetThreadTimesClock(&SlicingClock);
    View().RedrawView();
    View().UpdateWindow();
    const bool cut = drawer.IsDrawInterrupted();
    for (int paints = 0; drawer.IsDrawInterrupted() && paints < 100; ++paints)
        View().UpdateWindow();
    displaylist::SetThreadTimesClock(previous);
    ASSERT_TRUE(cut);
    EXPECT_EQ(View().Surface().Front(), atOnce);

    Stamp();
    Click({28, 9.4, 0}); // the second line alone
    ASSERT_EQ(Selection().size(), 1u);
    ExpectDrawnInPartAsWhole("the pick of a wide line");
    Stamp();
    Type("_move⏎0,0⏎3,4⏎");
    ExpectDrawnInPartAsWhole("its move");
    Stamp();
    ASSERT_TRUE(Undo());
    ExpectDrawnInPartAsWhole("its undo");
}

// A change that reaches over most of the view is drawn whole: nothing kept of the picture before it remains.
TEST_F(PartRedraw, AChangeOverMostOfTheViewIsDrawnWhole)
{
    Type("_line⏎0,0⏎40,30⏎⏎");
    qor::test::ViewPicture(View());
    Stamp();
    Click({4, 3, 0}); // the long line alone
    ASSERT_EQ(Selection().size(), 1u);
    View().UpdateWindow();
    const QImage shown = View().Surface().Front().copy();
    EXPECT_NE(shown.pixel(kFar), kStamp);
    EXPECT_TRUE(qor::test::SamePixels(shown, qor::test::ViewPicture(View())));
}

} // namespace
