// The two roads to a picture agree: a view draws its display lists, an off-screen picture visits the model
// directly, and both show every entity in its own colour, where it lies.
#include "core/CQUOR.h"
#include "core/CQuorIniFile.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "core/api/DrawMgrApi.h"
#include "core/api/ViewApi.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "platform/image/CDibImage.h"
#include "platform/image/CQUORImage.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/ISingleton.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/model/tables/TableFunctions.h"
#include "support/ModelEntities.h"
#include "support/QtApplication.h"
#include "view/CQUORView.h"
#include "view/print/OffscreenImages.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using krt::geom::PNT_3D;

// A sink that lays a paper panel under the picture, as a host does before printing.
class PanelSink final : public IEventNotify
{
public:
    void OnPaintBegin(CQUORView* view, CQuorViewDrawMgr& drawer) override
    {
        IEventNotify::OnPaintBegin(view, drawer);
        if (view && paper)
            DoDrawPlotPanel(*view, {paper->xmin, paper->ymin}, paper->xmax - paper->xmin, paper->ymax - paper->ymin);
    }
    std::optional<krt::geom::RECT_2D> paper;
};

// A top view of 101 x 101 pixels whose window is (0,0)-(100,100), so that world (x, y) is pixel (x, 100 - y),
// and the off-screen picture of the same window.
class Pictures : public testing::Test
{
protected:
    struct TRoad
    {
        const char* name;
        QImage (Pictures::*picture)();
    };

    void SetUp() override
    {
        krt::ISingleton::DestroyAll();
        std::filesystem::remove_all(CQuorIniFile().GetPath());
        quor.reset(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
        qor::CDrawingManager& drawings = quor->GetData()->GetDrawingManager();
        drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
        drawing = drawings.AddDrawing(0, "Strato 1", true, false, false, true);
        view = CreateNewView(*quor, nullptr, nullptr, true, nullptr, nullptr, 0, true, false);
        view->resize(101, 101);
        SetViewWindowRect(*view, kWindow);
        SetViewUcsOn(*view, false);
        quor->SetActiveView(view, true);
        view->UpdateWindow();
    }
    void TearDown() override
    {
        delete view;
        transactions.FreeUndoList();
        quor.reset();
        krt::ISingleton::DestroyAll();
    }

    qor::CData& Data() const { return *quor->GetData(); }
    template <class T>
    T* Add()
    {
        return qor::test::AddNewEnt<T>(Data(), *drawing);
    }
    qor::CEntLine* AddLine(qor::CLayer* layer, std::int16_t colour, PNT_3D from, PNT_3D to)
    {
        auto* line = Add<qor::CEntLine>();
        line->SetLayer(layer);
        line->SetColor(colour);
        line->SetLine(from, to);
        return line;
    }

    QImage ViewPicture()
    {
        view->RegenView();
        view->UpdateWindow();
        return view->Surface().Front().copy();
    }
    QImage OffscreenPicture()
    {
        QImage out;
        EXPECT_TRUE(CreateViewDib(*quor, krt::geom::CProjSys(), kWindow, 101, 101, out));
        return out;
    }
    QRgb Palette(int index) const { return GetClrNo(*quor, index).ToRgb(); }
    // The pixels of a colour in the world rectangle (x0, y0)-(x1, y1).
    static int Count(const QImage& image, QRgb colour, double x0, double y0, double x1, double y1)
    {
        int n = 0;
        for (int y = static_cast<int>(100 - y1); y <= static_cast<int>(100 - y0); ++y)
            for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x)
                n += image.pixel(x, y) == colour ? 1 : 0;
        return n;
    }

    const krt::geom::RECT_2D kWindow{0.0, 0.0, 100.0, 100.0};
    static constexpr TRoad kRoads[] = {{"view", &Pictures::ViewPicture}, {"off-screen", &Pictures::OffscreenPicture}};

    krt::CChangeTransactionManager transactions;
    PanelSink sink;
    std::unique_ptr<CQUOR> quor;
    qor::CDrawing* drawing = nullptr;
    CQUORView* view = nullptr;
};

TEST_F(Pictures, TextsShowInTheirLayersColour)
{
    qor::CLayer* quote = qor::AddNewLayer(Data(), "QUOTE");
    quote->SetColor(3);
    auto* text = Add<qor::CEntText>();
    text->SetLayer(quote);
    text->SetText(qor::TEXT_3D(qor::CTextContext("HHHH", 10.0), qor::GetStyleStandard(Data()), {20, 40, 0}));
    for (const TRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        const QImage picture = (this->*road.picture)();
        EXPECT_GT(Count(picture, Palette(3), 20, 40, 70, 50), 20);
        EXPECT_EQ(Count(picture, Palette(3), 0, 0, 100, 38), 0);
    }
    // Drawing a text from its model entity builds nothing into the lists.
    CDisplayListManager& lists = *view->GetDisplayListManager();
    const std::uint32_t count = lists.GetNoDisplayEnts();
    for (int i = 0; i < 2; ++i) {
        view->RedrawView();
        view->UpdateWindow();
    }
    EXPECT_EQ(lists.GetNoDisplayEnts(), count);
}

// Layer L has colour 5, M colour 4; the block's four lines are on layer 0 by block, layer 0 by layer, M by
// layer and M in colour 1; the insert is on L in colour 3.
TEST_F(Pictures, BlockEntitiesInheritFromTheirInsert)
{
    qor::CLayer* l = qor::AddNewLayer(Data(), "L");
    l->SetColor(5);
    qor::CLayer* m = qor::AddNewLayer(Data(), "M");
    m->SetColor(4);
    krt::Ref<qor::CBlock> block = qor::CBlock::Create("B");
    qor::GetMainBlockTable(Data())->Add(block.get());
    const std::pair<qor::CLayer*, std::int16_t> lines[] = {{Data().GetLayer0(), qor::color::ByBlock},
                                                           {Data().GetLayer0(), qor::color::ByLayer},
                                                           {m, qor::color::ByLayer},
                                                           {m, 1}};
    for (int i = 0; i < 4; ++i) {
        krt::Ref<qor::CEntLine> line = qor::test::MakeEnt<qor::CEntLine>(Data());
        line->SetLayer(lines[i].first);
        line->SetColor(lines[i].second);
        line->SetLine({0, 10.0 * i, 0}, {40, 10.0 * i, 0});
        block->GetEntTable().Add(line.get());
    }
    auto* insert = Add<qor::CEntInsert>();
    qor::TInsertPlacement placement;
    placement.insertPnt = {20, 20, 0};
    insert->SetInsert(block.get(), placement);
    insert->SetLayer(l);
    insert->SetColor(3);

    const int expected[] = {3, 5, 4, 1};
    for (const TRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        const QImage picture = (this->*road.picture)();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(picture.pixel(40, 80 - 10 * i), Palette(expected[i])) << "line " << i;
    }
}

// An attribute is kept in its block's coordinates: it stands under the insert's placement, in every cell.
TEST_F(Pictures, AttributesStandWhereTheirInsertPlacesThem)
{
    krt::Ref<qor::CBlock> block = qor::CBlock::Create("B");
    qor::GetMainBlockTable(Data())->Add(block.get());
    krt::Ref<qor::CEntLine> line = qor::test::MakeEnt<qor::CEntLine>(Data());
    line->SetLine({0, -5, 0}, {0, -10, 0});
    block->GetEntTable().Add(line.get());
    auto* insert = Add<qor::CEntInsert>();
    qor::TInsertPlacement placement;
    placement.insertPnt = {50, 50, 0};
    placement.rows = 2;
    placement.rowSpacing = -30.0;
    insert->SetInsert(block.get(), placement);
    krt::Ref<qor::CEntAttrib> attrib = qor::test::MakeEnt<qor::CEntAttrib>(Data());
    attrib->SetColor(2);
    attrib->SetText(qor::TEXT_3D(qor::CTextContext("HHHH", 10.0), qor::GetStyleStandard(Data()), {0, 0, 0}));
    insert->AddAttrib(attrib.get());
    for (const TRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        const QImage picture = (this->*road.picture)();
        EXPECT_GT(Count(picture, Palette(2), 50, 50, 100, 60), 20);
        EXPECT_EQ(Count(picture, Palette(2), 0, 0, 48, 100), 0);
        EXPECT_GT(Count(picture, Palette(2), 50, 20, 100, 30), 20) << "in the second row too, as the block";
        EXPECT_EQ(Count(picture, Palette(2), 50, 32, 100, 48), 0);
    }
}

// The paper in the background colour with its outline, the rest of the window in the panel colour: every pixel
// row and column of the bands is filled, the last ones too.
TEST_F(Pictures, ThePaperPanelCoversTheWindowAroundThePaper)
{
    sink.paper = krt::geom::RECT_2D{20, 30, 80, 70};
    const QImage picture = ViewPicture();
    const QRgb panel = qRgb(0x96, 0xB6, 0xE4);
    const QRgb background = picture.pixel(50, 50);
    EXPECT_NE(background, panel);
    int outside = 0, wrong = 0;
    for (int y = 0; y < 101; ++y)
        for (int x = 0; x < 101; ++x) {
            const bool around = x < 19 || x > 81 || y < 29 || y > 71; // beyond the outline and the shadow
            if (!around || (x > 81 && x < 92 && y > 39) || (y > 71 && y < 82 && x > 29))
                continue;
            ++outside;
            wrong += picture.pixel(x, y) == panel ? 0 : 1;
        }
    EXPECT_GT(outside, 5000);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(picture.pixel(19, 50), qRgb(0, 0, 0)); // the outline
}

// An image lies below the drawing, placed by its geo-reference, on both roads.
TEST_F(Pictures, ImagesShowWhereTheirGeoReferencePlacesThem)
{
    QImage red(20, 20, QImage::Format_RGB888);
    red.fill(qRgb(255, 0, 0));
    const krt::Ref<pix::CDibImage> dib = pix::CDibImage::Create(red);
    ASSERT_TRUE(dib);
    dib->SetGeoReference(pix::CImageGeoReference::Upright(1.0, {30.5, 69.5})); // covers (30,50)-(50,70)
    const krt::Ref<CQUORImage> image = CQUORImage::Create(dib.get(), false);
    ASSERT_TRUE(image);
    Data().AddImage(*drawing, image.get());
    AddLine(Data().GetLayer0(), 3, {20, 60, 0}, {60, 60, 0});
    for (const TRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        const QImage picture = (this->*road.picture)();
        EXPECT_GT(Count(picture, qRgb(255, 0, 0), 32, 52, 48, 58), 100);
        EXPECT_GT(Count(picture, Palette(3), 32, 60, 48, 60), 10); // the drawing over the image
        EXPECT_EQ(Count(picture, qRgb(255, 0, 0), 0, 0, 28, 100), 0);
    }
}

// A dashed line is redrawn from its model entity at every paint: dashes and gaps on both roads, and nothing
// added to the lists.
TEST_F(Pictures, DashedLinesShowTheirDashes)
{
    qor::CLtypeComplexDashSeq dashes;
    dashes.AddDashDouble(10);
    dashes.AddDashDouble(-10);
    krt::Ref<qor::CLtype> dashed = qor::CLtype::Create("Tratteggio", {}, dashes);
    qor::GetMainLtypeTable(Data())->Add(dashed.get());
    qor::CEntLine* line = AddLine(Data().GetLayer0(), 1, {10, 50, 0}, {90, 50, 0});
    line->SetLtype(dashed.get());
    for (const TRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        const int lit = Count((this->*road.picture)(), Palette(1), 10, 50, 90, 50);
        EXPECT_GT(lit, 30);
        EXPECT_LT(lit, 60);
    }
    CDisplayListManager& lists = *view->GetDisplayListManager();
    const std::uint32_t count = lists.GetNoDisplayEnts();
    view->RedrawView();
    view->UpdateWindow();
    EXPECT_EQ(lists.GetNoDisplayEnts(), count);
}

// A hatch's or a dimension's block is anonymous: its list belongs to its one insert, and is drawn all the same.
// Solids are filled on both roads, a triangle too.
TEST_F(Pictures, AnonymousBlocksAndFilledSolidsAreDrawn)
{
    krt::Ref<qor::CBlock> block = qor::CBlock::Create("*U1");
    qor::GetMainBlockTable(Data())->Add(block.get());
    krt::Ref<qor::CEntSolid> square = qor::test::MakeEnt<qor::CEntSolid>(Data());
    square->SetColor(1);
    square->SetSolid({{{0, 0}, {20, 0}, {20, 20}, {0, 20}}}, 0.0);
    block->GetEntTable().Add(square.get());
    auto* insert = Add<qor::CEntInsert>();
    qor::TInsertPlacement placement;
    placement.insertPnt = {10, 10, 0};
    insert->SetInsert(block.get(), placement);
    auto* triangle = Add<qor::CEntSolid>();
    triangle->SetColor(2);
    triangle->SetSolid({{{60, 60}, {90, 60}, {60, 90}, {60, 90}}}, 0.0);

    for (const TRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        const QImage picture = (this->*road.picture)();
        // Inside, away from every edge: (15, 20) and (20, 15) lie on either side of each diagonal.
        EXPECT_EQ(picture.pixel(15, 80), Palette(1));
        EXPECT_EQ(picture.pixel(20, 85), Palette(1));
        EXPECT_EQ(picture.pixel(70, 30), Palette(2));
        EXPECT_NE(picture.pixel(85, 15), Palette(2));
    }
}

} // namespace
