// The two roads to a picture agree: a view draws its display lists, an off-screen picture visits the model
// directly, and both show every entity in its own colour, where it lies.
#include "core/CQUOR.h"
#include "core/CQuorIniFile.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "core/api/DrawMgrApi.h"
#include "core/api/ViewApi.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/util/ThreadCpuTime.h"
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
#include "platform/window/Messages.h"
#include "support/ModelEntities.h"
#include "support/PictureCompare.h"
#include "support/QtApplication.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/print/OffscreenImages.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using krt::geom::PNT_3D;

// A thread clock that runs 150 ms at every reading: a draw stops at its second time check.
std::uint64_t g_now = 0;
displaylist::TThreadTimes SteppingClock()
{
    g_now += 1500000;
    return {g_now, 0};
}
// A thread clock that runs 250 ms at every reading: a draw stops at each of its time checks.
displaylist::TThreadTimes RunningClock()
{
    g_now += 2500000;
    return {g_now, 0};
}
// A thread clock that stands still: no draw runs out of time, however slow the build.
displaylist::TThreadTimes StillClock()
{
    return {g_now, 0};
}
// Installs a thread clock for its scope.
class CClockScope
{
public:
    explicit CClockScope(displaylist::ThreadTimesClock clock) : m_old(displaylist::SetThreadTimesClock(clock)) {}
    ~CClockScope() { displaylist::SetThreadTimesClock(m_old); }
    CClockScope(const CClockScope&) = delete;
    CClockScope& operator=(const CClockScope&) = delete;

private:
    displaylist::ThreadTimesClock m_old;
};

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
    void DoRedrawSlaveView(CQUORView*) override { ++slaveRedraws; }
    // What the probed view shows under the first line's middle when the host is told the paint nears its end.
    void OnPaintPreEnd(CQUORView* view, CQuorViewDrawMgr& drawer) override
    {
        IEventNotify::OnPaintPreEnd(view, drawer);
        if (view != nullptr && view == probe)
            preEndPixel = view->Surface().Front().pixel(30, 50);
    }

    std::optional<krt::geom::RECT_2D> paper;
    int slaveRedraws = 0;
    CQUORView* probe = nullptr;
    QRgb preEndPixel = 0;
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

TEST_F(Pictures, TextsSmallerThanAPixelShowAsTheModelDrawsThem)
{
    // Upright and turned, inside one pixel and across pixel edges: the view's lists draw them without their
    // font, and the picture is the one drawn from the model.
    for (int i = 0; i < 40; ++i) {
        auto* text = Add<qor::CEntText>();
        text->SetColor(static_cast<std::int16_t>(1 + i % 6));
        const double height = 0.1 + 0.02 * (i % 5), turn = i % 2 == 0 ? 0.0 : 0.3 * i;
        text->SetText(qor::TEXT_3D(qor::CTextContext("12.5", height, 0.0, 1.0, turn), qor::GetStyleStandard(Data()),
                                   {5.0 + 2.3 * i, 10.0 + 1.7 * i + 0.1 * (i % 3), 0}));
    }
    const QImage offscreen = OffscreenPicture();
    const QImage shown = ViewPicture();
    EXPECT_GT(Count(shown, Palette(1), 0, 0, 100, 100), 0);
    EXPECT_TRUE(qor::test::SamePixels(shown, offscreen));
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

// A document without views still gives its picture, and a manager that was never bound is released cleanly.
TEST_F(Pictures, PicturesNeedNoView)
{
    delete view;
    view = nullptr;
    ASSERT_EQ(quor->GetNoViews(), 0u);
    AddLine(Data().GetLayer0(), 3, {10, 50, 0}, {90, 50, 0});
    EXPECT_GT(Count(OffscreenPicture(), Palette(3), 10, 50, 90, 50), 70);
    CreateViewDrawMgr(true).reset();
}

// A long draw runs out of time inside the second drawing, presents what it drew and goes on at the next paint
// from there: the first drawing is not drawn again, and the picture ends as one drawn at once.
TEST_F(Pictures, ASlicedDrawGoesOnAtTheNextPaintWhereItStopped)
{
    // A list checks the time every 10000 entities: the first drawing's check passes, the second's fails, with 2000
    // of its 12000 one-pixel lines still to draw.
    view->resize(201, 101);
    SetViewWindowRect(*view, {0.0, 0.0, 200.0, 100.0});
    for (int i = 0; i < 10000; ++i)
        AddLine(Data().GetLayer0(), 1, {10, 20, 0}, {190, 20, 0});
    drawing = Data().GetDrawingManager().AddDrawing(0, "Strato 2", true, false, false, true);
    for (int row = 0; row < 60; ++row)
        for (int column = 0; column < 200; ++column)
            AddLine(Data().GetLayer0(), 3, {column + 0.0, 40.0 + row, 0}, {column + 0.2, 40.0 + row, 0});
    std::optional<CClockScope> clock(std::in_place, &StillClock);
    const QImage whole = ViewPicture();
    const int all = Count(whole, Palette(3), 0, 40, 200, 100);
    ASSERT_GT(all, 11000);
    CQuorViewDrawMgr& drawMgr = *view->GetViewDrawMgr();

    clock.emplace(&SteppingClock);
    view->RedrawView();
    view->UpdateWindow();
    const QImage first = view->Surface().Front().copy();
    EXPECT_TRUE(drawMgr.IsDrawInterrupted());
    EXPECT_EQ(first.pixel(50, 80), Palette(1));
    const int shown = Count(first, Palette(3), 0, 40, 200, 100);
    EXPECT_GT(shown, 0) << "what was drawn in time is shown";
    EXPECT_LT(shown, all);

    view->UpdateWindow(); // the paint the interrupted one asked for
    EXPECT_FALSE(drawMgr.IsDrawInterrupted());
    EXPECT_TRUE(qor::test::SamePixels(view->Surface().Front(), whole));
}

// A draw cut into slices ends on the picture a whole draw gives, pixel for pixel, wherever entities of other
// colours overlap: in the resumed drawing, under an image it holds, and below the coordinate-system icon.
TEST_F(Pictures, ASlicedDrawEndsOnTheWholePicture)
{
    SetViewUcsOn(*view, true);
    QImage red(40, 40, QImage::Format_RGB888);
    red.fill(qRgb(255, 0, 0));
    const krt::Ref<pix::CDibImage> dib = pix::CDibImage::Create(red);
    ASSERT_TRUE(dib);
    dib->SetGeoReference(pix::CImageGeoReference::Upright(1.0, {10.5, 89.5})); // covers (10,50)-(50,90)
    const krt::Ref<CQUORImage> image = CQUORImage::Create(dib.get(), false);
    ASSERT_TRUE(image);
    Data().AddImage(*drawing, image.get());
    // Rows of lines of two colours, one row in two, that start further right as they go: the last one drawn over
    // a pixel gives its colour, so any entity drawn out of the whole draw's order, or again after another, shows.
    for (int i = 0; i < 36000; ++i) {
        const double y = 2.0 + 2 * (i % 45);
        const double from = (i / 45) % 80;
        AddLine(Data().GetLayer0(), (i / 7) % 2 == 0 ? 1 : 5, {from, y, 0}, {98.0, y, 0});
    }
    drawing = Data().GetDrawingManager().AddDrawing(0, "Strato 2", true, false, false, true);
    for (int i = 0; i < 12000; ++i)
        AddLine(Data().GetLayer0(), (i / 32) % 2 == 0 ? 3 : 4, {1.0 + 3 * (i % 32), 5.0, 0},
                {1.0 + 3 * (i % 32), 95.0, 0});
    std::optional<CClockScope> clock(std::in_place, &StillClock);
    const QImage whole = ViewPicture();
    CQuorViewDrawMgr& drawMgr = *view->GetViewDrawMgr();
    ASSERT_FALSE(drawMgr.IsDrawInterrupted());
    ASSERT_GT(Count(whole, qRgb(255, 0, 0), 10, 50, 50, 90), 0) << "the image shows between the lines";

    clock.emplace(&RunningClock);
    view->RedrawView();
    int paints = 0;
    do {
        view->UpdateWindow();
        ++paints;
    } while (drawMgr.IsDrawInterrupted() && paints < 100);
    EXPECT_GT(paints, 3) << "the draw was cut into slices";
    EXPECT_FALSE(drawMgr.IsDrawInterrupted());
    const QImage sliced = view->Surface().Front().copy();
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differing += whole.pixel(x, y) != sliced.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

// In a shaded view the depth buffer, not the order of drawing, decides what shows where entities cross: a draw
// cut into slices goes on with the depths its first slice left, so that what lies behind stays hidden behind
// what was drawn before the cut.
TEST_F(Pictures, ASlicedShadedDrawHidesWhatLiesBehindWhatItDrewBeforeTheCut)
{
    SetViewShadeMode(*view, static_cast<std::uint16_t>(ShadeMode::Flat));
    // Near rows in the first drawing, whose time check passes; far columns across them in the second, whose
    // check fails with 2000 of its 12000 still to draw.
    for (int i = 0; i < 10000; ++i)
        AddLine(Data().GetLayer0(), 1, {0, 20.0 + 2 * (i % 30), 10}, {100, 20.0 + 2 * (i % 30), 10});
    drawing = Data().GetDrawingManager().AddDrawing(0, "Strato 2", true, false, false, true);
    for (int i = 0; i < 12000; ++i)
        AddLine(Data().GetLayer0(), 3, {i % 100 + 0.0, 0, -10}, {i % 100 + 0.0, 100, -10});
    std::optional<CClockScope> clock(std::in_place, &StillClock);
    const QImage whole = ViewPicture();
    CQuorViewDrawMgr& drawMgr = *view->GetViewDrawMgr();
    ASSERT_FALSE(drawMgr.IsDrawInterrupted());
    ASSERT_EQ(whole.pixel(50, 50), Palette(1)) << "a near row over the far columns";
    ASSERT_EQ(whole.pixel(50, 90), Palette(3)) << "a far column alone";

    clock.emplace(&SteppingClock);
    view->RedrawView();
    view->UpdateWindow();
    ASSERT_TRUE(drawMgr.IsDrawInterrupted());
    view->UpdateWindow();
    EXPECT_FALSE(drawMgr.IsDrawInterrupted());
    EXPECT_EQ(Count(view->Surface().Front(), Palette(3), 0, 20, 100, 78), Count(whole, Palette(3), 0, 20, 100, 78));
    EXPECT_TRUE(qor::test::SamePixels(view->Surface().Front(), whole));
}

// A draw that waits to resume holds the order of its list's display entities. Lists built again meanwhile (the
// lists invalidated behind the view's back, as a regeneration of another view sharing them does) free those
// entities: the waiting draw starts over from its first drawing, on the new lists, and ends on the whole picture.
TEST_F(Pictures, ASlicedDrawStartsOverWhenItsListsAreBuiltAgain)
{
    // The first drawing's check passes, the second's fails with 10000 of its 20000 lines still to draw.
    for (int i = 0; i < 10000; ++i)
        AddLine(Data().GetLayer0(), 1, {0, 20.0 + i % 20, 0}, {100, 20.0 + i % 20, 0});
    drawing = Data().GetDrawingManager().AddDrawing(0, "Strato 2", true, false, false, true);
    for (int i = 0; i < 20000; ++i)
        AddLine(Data().GetLayer0(), i < 10000 ? 3 : 4, {i % 100 + 0.0, 0, 0}, {i % 100 + 0.0, 15.0 + i % 50, 0});
    std::optional<CClockScope> clock(std::in_place, &StillClock);
    const QImage whole = ViewPicture();
    CQuorViewDrawMgr& drawMgr = *view->GetViewDrawMgr();

    clock.emplace(&SteppingClock);
    view->RedrawView();
    view->UpdateWindow();
    ASSERT_TRUE(drawMgr.IsDrawInterrupted());
    view->GetDisplayListManager()->Invalidate();
    view->UpdateWindow();
    EXPECT_TRUE(drawMgr.IsDrawInterrupted()) << "the draw started over and stopped again in the second drawing";
    view->UpdateWindow();
    EXPECT_FALSE(drawMgr.IsDrawInterrupted());
    EXPECT_TRUE(qor::test::SamePixels(view->Surface().Front(), whole));
}

// Entities drawn at once over the picture: in their colour, inverted where that is the background's (white
// 255 on white), and not at all on a frozen layer that the lists do not show.
TEST_F(Pictures, EntitiesDrawnAtOnceShowAgainstTheBackground)
{
    SetClrGrphWndBkGrnd(*quor, krt::GColor(255, 255, 255));
    ASSERT_EQ(Palette(255), qRgb(255, 255, 255));
    ViewPicture();
    qor::CLayer* frozen = qor::AddNewLayer(Data(), "GELO");
    frozen->SetFrozen(true);
    const auto line = [&](qor::CLayer* layer, std::int16_t colour, double y) {
        krt::Ref<qor::CEntLine> ent = qor::test::MakeEnt<qor::CEntLine>(Data());
        ent->SetLayer(layer);
        ent->SetColor(colour);
        ent->SetLine({10, y, 0}, {90, y, 0});
        return ent;
    };
    const auto white = line(Data().GetLayer0(), 255, 20);
    const auto red = line(Data().GetLayer0(), 1, 40);
    const auto hidden = line(frozen, 1, 60);
    const auto blue = line(Data().GetLayer0(), 5, 80);

    // The simple form draws into the picture's buffer, the other over the picture.
    CQuorViewDrawMgr& drawMgr = *GetViewDrawMgr(*view);
    DoBeginDraw(drawMgr, false, true, false);
    for (const qor::CEnt* ent : {white.get(), red.get(), hidden.get()})
        DoDrawEntSimple(drawMgr, *ent);
    drawMgr.DoEndDraw(false);
    DoBeginDraw(drawMgr, false, true, true);
    DoDrawEnt(drawMgr, *blue);
    DoEndDraw(drawMgr);
    const QImage picture = view->Surface().Front().copy();
    EXPECT_EQ(picture.pixel(50, 80), qRgb(0, 0, 0));
    EXPECT_EQ(picture.pixel(50, 60), Palette(1));
    EXPECT_EQ(picture.pixel(50, 40), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(50, 20), Palette(5));
}

// Slave views draw from their master's lists, each in its own window; a master's redraw asks the host once to
// redraw its slaves, however many there are.
TEST_F(Pictures, SlaveViewsShowTheMastersListsInTheirOwnWindows)
{
    AddLine(Data().GetLayer0(), 1, {10, 50, 0}, {90, 50, 0});
    AddLine(Data().GetLayer0(), 3, {50, 10, 0}, {50, 90, 0});
    const QImage master = ViewPicture();
    std::unique_ptr<CQUORView> slaves[2];
    const krt::geom::RECT_2D windows[2] = {kWindow, {40, 40, 60, 60}};
    for (int i = 0; i < 2; ++i) {
        slaves[i].reset(CreateNewView(*quor, GetDLMgr(*view), view, true, nullptr, nullptr, 0, true, false));
        slaves[i]->resize(101, 101);
        SetViewWindowRect(*slaves[i], windows[i]);
        SetViewUcsOn(*slaves[i], false);
        slaves[i]->UpdateWindow();
    }
    EXPECT_EQ(GetDLMgr(*slaves[0]), GetDLMgr(*view));
    EXPECT_TRUE(qor::test::SamePixels(slaves[0]->Surface().Front(), master));
    // Zoomed in five times about (50, 50): the lines cross the middle, the ends lie outside.
    const QImage zoomed = slaves[1]->Surface().Front().copy();
    EXPECT_EQ(zoomed.pixel(5, 50), Palette(1));
    EXPECT_EQ(zoomed.pixel(95, 50), Palette(1));
    EXPECT_EQ(zoomed.pixel(50, 5), Palette(3));
    EXPECT_EQ(zoomed.pixel(20, 20), zoomed.pixel(0, 0));

    sink.slaveRedraws = 0;
    view->RedrawView();
    view->UpdateWindow();
    EXPECT_EQ(sink.slaveRedraws, 1);
    EXPECT_TRUE(qor::test::SamePixels(view->Surface().Front(), master));
    for (auto& slave : slaves)
        slave->UpdateWindow();
    EXPECT_TRUE(qor::test::SamePixels(slaves[0]->Surface().Front(), master));
    EXPECT_TRUE(qor::test::SamePixels(slaves[1]->Surface().Front(), zoomed));

    // The master's shade mode carries its slaves along, on the same lists.
    SetViewShadeMode(*view, 3);
    view->UpdateWindow();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GetViewShadeMode(*slaves[i]), 3);
        EXPECT_EQ(GetDLMgr(*slaves[i]), GetDLMgr(*view));
        slaves[i]->UpdateWindow();
    }
    EXPECT_TRUE(qor::test::SamePixels(slaves[0]->Surface().Front(), master));
    EXPECT_TRUE(qor::test::SamePixels(slaves[1]->Surface().Front(), zoomed));
}

// A master view closed before its slave leaves the slave on its own: it keeps the lists and its picture, and
// its keys and zooms no longer reach for the view that is gone.
TEST_F(Pictures, ASlaveOutlivesItsMaster)
{
    AddLine(Data().GetLayer0(), 1, {10, 50, 0}, {90, 50, 0});
    std::unique_ptr<CQUORView> master(CreateNewView(*quor, nullptr, nullptr, true, nullptr, nullptr, 0, true, false));
    master->resize(101, 101);
    SetViewWindowRect(*master, kWindow);
    SetViewUcsOn(*master, false);
    master->UpdateWindow();
    std::unique_ptr<CQUORView> slave(
        CreateNewView(*quor, GetDLMgr(*master), master.get(), true, nullptr, nullptr, 0, true, false));
    slave->resize(101, 101);
    SetViewWindowRect(*slave, kWindow);
    SetViewUcsOn(*slave, false);
    slave->UpdateWindow();
    ASSERT_EQ(GetMasterView(*slave), master.get());
    const QImage before = slave->Surface().Front().copy();

    master.reset();
    EXPECT_EQ(GetMasterView(*slave), nullptr);
    slave->sendMessage(krt::wm::KeyDown, 'A', 0);
    slave->sendMessage(krt::wm::KeyUp, 'A', 0);
    slave->RedrawView();
    slave->UpdateWindow();
    EXPECT_TRUE(qor::test::SamePixels(slave->Surface().Front(), before));
    SetViewWindowRect(*slave, {40, 40, 60, 60});
    slave->UpdateWindow();
    EXPECT_EQ(slave->Surface().Front().pixel(5, 50), Palette(1));
}

// A view drawn straight into its window, without a back picture, shows what a buffered one shows; the host's
// hook before the end of the paint comes before the picture there, after it in a buffered view.
TEST_F(Pictures, DirectDrawingShowsTheBufferedPicture)
{
    AddLine(Data().GetLayer0(), 1, {10, 50, 0}, {90, 50, 0});
    AddLine(Data().GetLayer0(), 3, {50, 10, 0}, {50, 90, 0});
    sink.probe = view;
    const QImage buffered = ViewPicture();
    EXPECT_EQ(sink.preEndPixel, Palette(1)) << "buffered: the picture is there already";
    std::unique_ptr<CQUORView> direct(CreateNewView(*quor, nullptr, nullptr, true, nullptr, nullptr, 0, true, true));
    direct->resize(101, 101);
    SetViewWindowRect(*direct, kWindow);
    SetViewUcsOn(*direct, false);
    sink.probe = direct.get();
    direct->RegenView();
    direct->UpdateWindow();
    EXPECT_TRUE(qor::test::SamePixels(direct->Surface().Front(), buffered));
    EXPECT_NE(sink.preEndPixel, Palette(1)) << "direct: the picture follows";
}

// A quad on the background takes the colour it is given, whatever pen the pass had.
TEST_F(Pictures, ABackgroundQuadTakesItsOwnColour)
{
    ViewPicture();
    CQuorViewDrawMgr& drawMgr = *GetViewDrawMgr(*view);
    DoBeginDraw(drawMgr, false, true, true);
    DoSetColor(drawMgr, GetClrNo(*quor, 5).Ref());
    DoDrawQuadBkgrd(drawMgr, GetClrNo(*quor, 1).Ref(), 20, 20, 40, 40);
    DoEndDraw(drawMgr);
    const QImage picture = view->Surface().Front().copy();
    EXPECT_EQ(Count(picture, Palette(1), 22, 22, 38, 38), 17 * 17);
    EXPECT_EQ(Count(picture, Palette(5), 0, 0, 100, 100), 0);
}

// A preview draws an entity in a colour of its own, by exclusive-or: on any background it shows that colour,
// and a second draw takes it away.
TEST_F(Pictures, AnEntityDrawnInAColourShowsItOnAnyBackground)
{
    krt::Ref<qor::CEntLine> line = qor::test::MakeEnt<qor::CEntLine>(Data());
    line->SetLine({10, 50, 0}, {90, 50, 0});
    for (const krt::GColor background : {krt::GColor(0, 0, 0), krt::GColor(255, 255, 255), krt::GColor(40, 60, 200)}) {
        SCOPED_TRACE(background.Ref());
        SetClrGrphWndBkGrnd(*quor, background);
        const QImage before = ViewPicture();
        CQuorViewDrawMgr& drawMgr = *GetViewDrawMgr(*view);
        const auto draw = [&] {
            DoBeginDraw(drawMgr, true, true, true);
            drawMgr.DrawEntWithColor(line.get(), GetClrNo(*quor, 1).Ref(), nullptr);
            DoEndDraw(drawMgr);
        };
        draw();
        EXPECT_EQ(view->Surface().Front().pixel(50, 50), Palette(1));
        draw();
        EXPECT_TRUE(qor::test::SamePixels(view->Surface().Front(), before));
    }
}

// A mark's own pass opened inside another immediate pass (as in a mouse move) gives the outer pass back its
// mode at its end: what the outer pass draws after it is drawn plainly, and a second draw does not take it away.
TEST_F(Pictures, AnImmediatePassInsideAnotherGivesItsModeBack)
{
    krt::Ref<qor::CEntLine> line = qor::test::MakeEnt<qor::CEntLine>(Data());
    line->SetLine({10, 50, 0}, {90, 50, 0});
    SetClrGrphWndBkGrnd(*quor, krt::GColor(0, 0, 0));
    ViewPicture();
    CQuorViewDrawMgr& drawMgr = *GetViewDrawMgr(*view);
    DoBeginDraw(drawMgr, false, true, true);
    DoBeginDraw(drawMgr, true, true, true);
    DoEndDraw(drawMgr);
    for (int i = 0; i < 2; ++i)
        drawMgr.DrawEntWithColor(line.get(), GetClrNo(*quor, 1).Ref(), nullptr);
    DoEndDraw(drawMgr);
    EXPECT_EQ(view->Surface().Front().pixel(50, 50), Palette(1));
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
    // A hidden drawing gives neither its image nor its entities, on either road.
    drawing->SetVisible(false);
    for (const TRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        const QImage picture = (this->*road.picture)();
        EXPECT_EQ(Count(picture, qRgb(255, 0, 0), 0, 0, 100, 100), 0);
        EXPECT_EQ(Count(picture, Palette(3), 0, 0, 100, 100), 0);
    }
    drawing->SetVisible(true);
    // Hidden graphics leave the image to be seen on its own.
    view->SetGraphVisible(false, true);
    const QImage imageOnly = ViewPicture();
    EXPECT_GT(Count(imageOnly, qRgb(255, 0, 0), 32, 52, 48, 60), 150);
    EXPECT_EQ(Count(imageOnly, Palette(3), 0, 0, 100, 100), 0);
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
