// A real view: a block's entities take what their insert hands down, its lists following each change of the
// layers and of the drawing through the document's events alone (nothing here asks for a rebuild), and wide
// polylines fill their band.
#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"
#include "support/Drafting.h"
#include "support/ModelEntities.h"
#include "view/CQUORView.h"
#include "view/fonts/CFontVect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <QtGui/QImage>

namespace {

using krt::geom::PNT_3D;

class ListsInView : public qor::test::Drafting
{
protected:
    QImage Picture()
    {
        View().RedrawView();
        View().UpdateWindow();
        return View().Surface().Front().copy();
    }
    QRgb Palette(int index) const { return GetClrNo(Doc(), index).ToRgb(); }
};

// Layer L has colour 5, M colour 4. The block holds four lines: a on layer 0 by block, b on layer 0 by layer,
// c on M by layer, d on M in colour 1; it is inserted on L in colour 3.
TEST_F(ListsInView, BlockColoursFollowTheInsertTheForcedDrawingAndTheLayers)
{
    qor::CData& data = *Doc().GetData();
    qor::CLayer* l = qor::AddNewLayer(data, "L");
    l->SetColor(5);
    qor::CLayer* m = qor::AddNewLayer(data, "M");
    m->SetColor(4);
    krt::Ref<qor::CBlock> block = qor::CBlock::Create("B");
    qor::GetMainBlockTable(data)->Add(block.get());
    const std::pair<qor::CLayer*, std::int16_t> lines[] = {{data.GetLayer0(), qor::color::ByBlock},
                                                           {data.GetLayer0(), qor::color::ByLayer},
                                                           {m, qor::color::ByLayer},
                                                           {m, 1}};
    for (int i = 0; i < 4; ++i) {
        krt::Ref<qor::CEntLine> line = qor::test::MakeEnt<qor::CEntLine>(data);
        line->SetLayer(lines[i].first);
        line->SetColor(lines[i].second);
        line->SetLine({0, 5.0 * i, 0}, {20, 5.0 * i, 0});
        block->GetEntTable().Add(line.get());
    }
    krt::Ref<qor::CEntInsert> insert = qor::test::MakeEnt<qor::CEntInsert>(data);
    qor::TInsertPlacement placement;
    placement.insertPnt = {10, 5, 0};
    insert->SetInsert(block.get(), placement);
    insert->SetLayer(l);
    insert->SetColor(3);
    Table().Add(insert.get());
    // Line i lies at y = 5 + 5 i from x = 10 to 30.
    const auto shown = [&](const QImage& picture) {
        std::vector<QRgb> colours;
        for (int i = 0; i < 4; ++i)
            colours.push_back(picture.pixel(Pixel({20, 5.0 + 5 * i, 0})));
        return colours;
    };
    const QRgb background = Picture().pixel(Pixel({20, 2, 0}));

    EXPECT_EQ(shown(Picture()), (std::vector<QRgb>{Palette(3), Palette(5), Palette(4), Palette(1)}));
    const auto pickC = [&] {
        return PickEntity(View(), {20, 15}, 0.5, 0.5, nullptr, qor::selUnlockedLayersOnly, true);
    };
    EXPECT_EQ(pickC(), insert.get());

    qor::CDrawing* drawing = data.GetDrawingManager().GetActiveDrawing(0);
    drawing->SetColor(6);
    drawing->SetUseColor(true);
    EXPECT_EQ(shown(Picture()), (std::vector<QRgb>(4, Palette(6))));

    drawing->SetUseColor(false);
    l->SetOff(true);
    EXPECT_EQ(shown(Picture()), (std::vector<QRgb>{background, background, Palette(4), Palette(1)}));
    EXPECT_EQ(pickC(), nullptr);
}

// A polyline with a width is a filled band in a wireframe view, 2D and 3D alike, bends included.
TEST_F(ListsInView, WidePolylinesAreFilledBands)
{
    qor::CData& data = *Doc().GetData();
    krt::Ref<qor::CEntPolyline2D> flat = qor::test::MakeEnt<qor::CEntPolyline2D>(data);
    flat->SetCtrlPnts(
        {qor::CVertex2D::Create({5, 15}), qor::CVertex2D::Create({20, 15}), qor::CVertex2D::Create({20, 25})});
    flat->SetConstantWidth(2);
    Table().Add(flat.get());
    krt::Ref<qor::CEntPolyline3D> raised = qor::test::MakeEnt<qor::CEntPolyline3D>(data);
    raised->SetCtrlPnts({{PNT_3D{5, 5, 3}}, {PNT_3D{25, 5, 3}}, {PNT_3D{25, 10, 3}}});
    raised->DoSetWidth(2);
    Table().Add(raised.get());
    const QImage picture = Picture();
    const QRgb white = Palette(7);
    for (const double y : {4.5, 5.0, 5.5}) {
        EXPECT_EQ(picture.pixel(Pixel({12, y, 0})), white) << "3D, y " << y;
        EXPECT_EQ(picture.pixel(Pixel({12, y + 10, 0})), white) << "2D, y " << y + 10;
    }
    EXPECT_EQ(picture.pixel(Pixel({20, 20, 0})), white) << "after the bend";
    EXPECT_EQ(picture.pixel(Pixel({25.25, 4.6, 0})), white) << "the outer corner of the 3D bend";
    EXPECT_NE(picture.pixel(Pixel({12, 7, 0})), white);
}

// A large drawing is measured in ranges on several threads, its plain kinds and stroke texts apart from the rest:
// the extents still take every entity, those at the ends of the ranges and those measured on this thread alike.
TEST_F(ListsInView, TheExtentsOfALargeDrawingTakeEveryEntity)
{
    qor::CData& data = *Doc().GetData();
    constexpr int kCount = 70'000;
    constexpr double kNorth = 5'000'000.0;
    auto line = [&](double x, double y) {
        krt::Ref<qor::CEntLine> e = qor::test::MakeEnt<qor::CEntLine>(data);
        e->SetLine({x, y, 0}, {x + 0.5, y + 0.5, 0});
        Table().Add(e.get());
    };
    const qor::CEntText* northText = nullptr;
    for (int i = 0; i < kCount; ++i) {
        switch (i) {
        case 0: { // the first entity: the west
            krt::Ref<qor::CEntPnt> p = qor::test::MakeEnt<qor::CEntPnt>(data);
            p->SetPnt({-30, kNorth + 5, 0});
            Table().Add(p.get());
            break;
        }
        case 16'383: // the last of a range and the first of the next: north and east
            line(10, kNorth + 80);
            break;
        case 16'384:
            line(120, kNorth + 10);
            break;
        case 30'000: { // a text in a stroke font, measured apart: the north
            krt::Ref<qor::CEntText> text = qor::test::MakeEnt<qor::CEntText>(data);
            text->SetText(qor::TEXT_3D(qor::CTextContext("Quota 12,5", 3.0), data.GetDataTables().GetStyleStandard(),
                                       {60, kNorth + 90, 0}));
            Table().Add(text.get());
            northText = text.get();
            break;
        }
        case 40'000: { // measured here, not apart: the south
            krt::Ref<qor::CEntPolyline2D> wide = qor::test::MakeEnt<qor::CEntPolyline2D>(data);
            wide->SetCtrlPnts({qor::CVertex2D::Create({20, kNorth - 40}), qor::CVertex2D::Create({30, kNorth - 40})});
            wide->SetConstantWidth(2);
            Table().Add(wide.get());
            break;
        }
        case kCount - 1: { // the last entity: further east still
            krt::Ref<qor::CEntCircle> c = qor::test::MakeEnt<qor::CEntCircle>(data);
            c->SetCircle({140, kNorth, 0}, 5);
            Table().Add(c.get());
            break;
        }
        default:
            line(i % 100, kNorth + (i / 100) % 50);
        }
    }
    ASSERT_TRUE(dynamic_cast<const view::CFontVect*>(northText->GetText().GetStyle()->GetFont()));
    double x[4], y[4];
    northText->GetText().GetExtremes(x, y);
    const double top = *std::max_element(std::begin(y), std::end(y));
    ASSERT_GT(top, kNorth + 90.5);
    const krt::geom::RECT_2D extents = View().GetExtentBdry();
    EXPECT_DOUBLE_EQ(extents.xmin, -30.0);
    EXPECT_DOUBLE_EQ(extents.xmax, 145.0);
    EXPECT_DOUBLE_EQ(extents.ymin, kNorth - 41.0);
    EXPECT_DOUBLE_EQ(extents.ymax, top);
}

} // namespace
