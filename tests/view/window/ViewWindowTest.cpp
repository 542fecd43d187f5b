#include "core/CQUOR.h"
#include "core/CQuorIniFile.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/EntityCreation.h"
#include "core/api/ViewApi.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "operations/base/IOperation.h"
#include "platform/geometry/WndVpt.h"
#include "platform/image/CDibImage.h"
#include "platform/image/CQUORImage.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/ISingleton.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/window/GInput.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "support/QtApplication.h"
#include "view/CQUORView.h"
#include "view/marks/Marks.h"
#include "view/strategy/CQUORViewSetter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace wm = krt::wm;
namespace vk = krt::vk;

// The number of pixels in which two pictures differ.
int Diff(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// A sink that logs what the view offers it and can refuse button presses.
class RecordingSink : public IEventNotify
{
public:
    bool OnLButtonDown(CQUORView*, IOperation*, std::uint32_t, TViewPixel) override
    {
        log.push_back("sink down");
        return acceptPresses;
    }
    bool OnMouseMove(CQUORView*, IOperation*, std::uint32_t, TViewPixel) override
    {
        log.push_back("sink move");
        return true;
    }
    void OnPaintBegin(CQUORView*, CQuorViewDrawMgr&) override { ++paintBegins; }
    double GetDetailsZoomFactor() override { return 4.0; }

    std::vector<std::string> log;
    bool acceptPresses = true;
    int paintBegins = 0;
};

// An operation that logs the input it gets.
class RecordingOperation final : public IOperation
{
public:
    RecordingOperation(CQUOR* quor, std::vector<std::string>& log) : IOperation(quor, 1000, 0, 0, 0, 0), m_log(log) {}
    void OnLButtonDown(std::uint32_t, TViewPixel) override { m_log.push_back("op down"); }
    void OnMouseMove(std::uint32_t, TViewPixel point) override
    {
        m_log.push_back("op move " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    void OnKeyDown(std::uint32_t key, std::uint32_t, std::uint32_t) override
    {
        m_log.push_back("op key down " + std::to_string(key));
    }
    void OnKeyUp(std::uint32_t key, std::uint32_t, std::uint32_t) override
    {
        m_log.push_back("op key up " + std::to_string(key));
    }
    void SetCtrlPressed(bool pressed) override { m_log.push_back(pressed ? "ctrl on" : "ctrl off"); }

private:
    std::vector<std::string>& m_log;
};

// The fixture: an active GDI-only top view of 101 x 101 pixels whose window is (0,0)-(100,100), so that
// world (x, y) is pixel (x, 100 - y).
class ViewWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        krt::ISingleton::DestroyAll();
        std::filesystem::remove_all(CQuorIniFile().GetPath());
        quor.reset(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
        qor::CDrawingManager& drawings = quor->GetData()->GetDrawingManager();
        drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
        drawings.AddDrawing(0, "Strato 1", true, false, false, true);
        view = CreateNewView(*quor, nullptr, nullptr, true, nullptr, nullptr, 0, true, false);
        view->resize(101, 101);
        SetViewWindowRect(*view, krt::geom::RECT_2D(0.0, 0.0, 100.0, 100.0));
        SetViewUcsOn(*view, false);
        quor->SetActiveView(view, true);
        view->ClearMementoStack();
        view->UpdateWindow();
    }
    void TearDown() override
    {
        delete view;
        transactions.FreeUndoList();
        quor.reset();
        krt::ISingleton::DestroyAll();
    }

    double WindowWidth() const
    {
        const krt::geom::RECT_2D& window = view->GetWndVpt()->GetWindowRect();
        return window.xmax - window.xmin;
    }
    QImage Pixels() const { return view->Surface().Front().copy(); }
    // Lines in the palette colours given, added in one document change.
    void AddLines(std::initializer_list<std::pair<krt::geom::LINE_3D, std::int16_t>> lines)
    {
        krt::CEventBracket change(*quor->GetQuorSourceEvent());
        qor::CEntTable& table = quor->GetData()->GetDrawingManager().GetDrawingAtPos(0)->GetEntTable();
        for (const auto& [geometry, colour] : lines) {
            const krt::Ref<qor::CEntLine> line = CreateEntLine(*quor, geometry);
            line->SetColor(colour);
            table.Add(line.get());
        }
    }
    static std::intptr_t At(int x, int y) { return static_cast<std::intptr_t>((y & 0xFFFF) << 16 | (x & 0xFFFF)); }

    krt::CChangeTransactionManager transactions;
    RecordingSink sink;
    std::unique_ptr<CQUOR> quor;
    CQUORView* view = nullptr;
};

TEST_F(ViewWindow, PreviousViewsKeepTheLastTen)
{
    const double width = WindowWidth();
    for (int i = 0; i < 12; ++i)
        ZoomInView(*view);
    EXPECT_NEAR(WindowWidth(), width / 4096, width * 1e-12);
    EXPECT_EQ(view->GetNoMementos(), 10u);
    for (int i = 0; i < 10; ++i)
        view->PopMemento();
    EXPECT_NEAR(WindowWidth(), width / 4, width * 1e-12);
    EXPECT_EQ(view->GetNoMementos(), 0u);
}

TEST_F(ViewWindow, NestedAndUnchangedChangesPushOnceOrNothing)
{
    {
        CQUORViewSetter outer(view, true);
        CQUORViewSetter inner(view, true);
        inner.ZoomWindow(2.0);
        outer.ZoomWindow(2.0);
    }
    EXPECT_EQ(view->GetNoMementos(), 1u);
    SetViewWindowRect(*view, view->GetWndVpt()->GetWindowRect());
    EXPECT_EQ(view->GetNoMementos(), 1u);
    {
        CQUORViewSetter unsaved(view, false);
        unsaved.ZoomWindow(2.0);
    }
    EXPECT_EQ(view->GetNoMementos(), 1u);
    view->PopMemento();
    EXPECT_EQ(view->GetNoMementos(), 0u);

    // With the storing off no change pushes; pushing by hand still does.
    view->StoreMemento(false);
    ZoomInView(*view);
    EXPECT_EQ(view->GetNoMementos(), 0u);
    view->PushMemento();
    EXPECT_EQ(view->GetNoMementos(), 1u);
    view->StoreMemento(true);
}

TEST_F(ViewWindow, PreviousViewRestoresTheShadeModeOnThePicture)
{
    SetViewShadeMode(*view, 3);
    ASSERT_EQ(GetViewShadeMode(*view), 3);
    ASSERT_EQ(view->GetNoMementos(), 1u);
    view->PopMemento();
    EXPECT_EQ(GetViewShadeMode(*view), 0);
    EXPECT_FALSE(view->GetDisplayListManager()->IsShadeModeChanged(0)); // the picture follows
    // The restored mode is the one applied: going flat again is a change.
    SetViewShadeMode(*view, 3);
    EXPECT_EQ(view->GetNoMementos(), 1u);
}

TEST_F(ViewWindow, RefusedPressReachesNoOperationAndTheFirstClickOnlyFocuses)
{
    const krt::Ref<RecordingOperation> op = krt::MakeRef<RecordingOperation>(quor.get(), sink.log);
    view->SetOperation(op.get());
    sink.acceptPresses = false;
    view->sendMessage(wm::LButtonDown, 0, At(20, 30));
    EXPECT_EQ(sink.log, (std::vector<std::string>{"sink down"}));

    // A view that is not active: the click comes back as a move and takes the focus.
    sink.log.clear();
    sink.acceptPresses = true;
    quor->SetActiveView(view, false);
    view->SetOperation(op.get());
    view->sendMessage(wm::LButtonDown, 0, At(20, 30));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.log, (std::vector<std::string>{"sink move", "op move 20,30"}));
}

TEST_F(ViewWindow, IdenticalMouseMovesAreDropped)
{
    const krt::Ref<RecordingOperation> op = krt::MakeRef<RecordingOperation>(quor.get(), sink.log);
    view->SetOperation(op.get());
    view->sendMessage(wm::MouseMove, 0, At(5, 6));
    view->sendMessage(wm::MouseMove, 0, At(5, 6));
    view->sendMessage(wm::MouseMove, 0, At(7, 6));
    EXPECT_EQ(sink.log, (std::vector<std::string>{"sink move", "op move 5,6", "sink move", "op move 7,6"}));
}

TEST_F(ViewWindow, OnlyTheReleaseOfControlSaysControlIsUp)
{
    const krt::Ref<RecordingOperation> op = krt::MakeRef<RecordingOperation>(quor.get(), sink.log);
    view->SetOperation(op.get());
    view->DispatchKey(wm::KeyDown, vk::Control, 1, 0);
    view->DispatchKey(wm::KeyDown, vk::KeyA, 1, 0);
    view->DispatchKey(wm::KeyUp, vk::KeyA, 1, 0);
    EXPECT_EQ(sink.log, (std::vector<std::string>{"ctrl on", "op key down 65", "op key up 65"}));
    view->DispatchKey(wm::KeyUp, vk::Control, 1, 0);
    EXPECT_EQ(sink.log.back(), "ctrl off");
}

// Shift in a view that another view has as master drives that detail view: about where Shift went down, the
// cursor moves four times slower, until Shift comes up. The detail view hands its keys to its master.
TEST_F(ViewWindow, ShiftDrivesTheDetailViewUntilItComesUp)
{
    const auto slope = [&] {
        krt::geom::PNT_2D a, b;
        view->TransformMouseCoord(10, 10, a);
        view->TransformMouseCoord(30, 50, b);
        return krt::geom::PNT_2D{(b.x - a.x) / 20, (b.y - a.y) / 40};
    };
    // No view has this one as master: Shift changes nothing.
    view->DispatchKey(wm::KeyDown, vk::Shift, 1, 0);
    EXPECT_EQ(view->GetSlaveView(), nullptr);
    EXPECT_TRUE(view->IsCursorShowed());
    EXPECT_EQ(slope().x, 1.0);
    view->DispatchKey(wm::KeyUp, vk::Shift, 1, 0);

    CQUORView* detail = CreateNewView(*quor, nullptr, view, true, nullptr, nullptr, 0, true, false);
    detail->resize(51, 51);
    view->DispatchKey(wm::KeyDown, vk::Shift, 1, 0);
    EXPECT_EQ(view->GetSlaveView(), detail);
    EXPECT_FALSE(view->IsCursorShowed());
    EXPECT_DOUBLE_EQ(slope().x, 0.25);
    EXPECT_DOUBLE_EQ(slope().y, 0.25);
    detail->DispatchKey(wm::KeyUp, vk::Shift, 1, 0);
    EXPECT_EQ(view->GetSlaveView(), nullptr);
    EXPECT_TRUE(view->IsCursorShowed());
    EXPECT_EQ(slope().x, 1.0);
    delete detail;
}

// A view on display lists that the host made keeps their local origin while the wheel zooms (the wheel setting
// off); where the lists can no longer follow, either way, the notch is taken back and the window stays as it was.
TEST_F(ViewWindow, WheelZoomStopsWhereTheDisplayListsCannotFollow)
{
    CSystemVars::GetInstance().SetEnableMouseWheel(false);
    const krt::Ref<CDisplayListManager> lists = krt::Ref<CDisplayListManager>::Adopt(CreateDLMgr(*quor, false, 1.0, 0));
    CQUORView* shared = CreateNewView(*quor, lists.get(), nullptr, true, nullptr, nullptr, 0, true, false);
    shared->resize(101, 101);
    SetViewWindowRect(*shared, krt::geom::RECT_2D(0.0, 0.0, 100.0, 100.0));
    quor->SetActiveView(shared, true);
    const auto width = [&] {
        const krt::geom::RECT_2D& window = shared->GetWndVpt()->GetWindowRect();
        return window.xmax - window.xmin;
    };
    for (const int delta : {120, -120}) {
        SCOPED_TRACE(delta);
        int notches = 0;
        double before = 0.0;
        do {
            before = width();
            krt::GInput::Wheel(*shared, {50, 50}, delta);
            QCoreApplication::processEvents();
        } while (width() != before && ++notches < 80);
        EXPECT_GT(notches, 2);
        EXPECT_LT(notches, 80) << "the wheel never reached a limit";
        krt::GInput::Wheel(*shared, {50, 50}, delta);
        EXPECT_NEAR(width(), before, before * 1e-9);
        SetViewWindowRect(*shared, krt::geom::RECT_2D(0.0, 0.0, 100.0, 100.0));
    }
    delete shared;
}

// An invertible mark under both kinds of cursor (the inverted cross-hair of format 1, the disc of format 3
// that restores what it covered), moved, then everything taken off: the picture is exactly as it was, and no
// paint was needed.
TEST_F(ViewWindow, MarksAndCursorLeaveThePictureExactlyAsItWas)
{
    // Entities under the mark and the cursor, so that what they cover is not only background.
    AddLines({{{{40, 50, 0}, {60, 50, 0}}, 1}, {{{50, 40, 0}, {50, 60, 0}}, 3}, {{{42, 42, 0}, {58, 58, 0}}, 5}});
    view->UpdateWindow();
    ASSERT_EQ(Pixels().pixel(45, 50), qRgb(255, 0, 0));
    for (const std::uint32_t format : {1u, 3u}) {
        SCOPED_TRACE(format);
        CMouseCursorInfo info = GetMouseCursorInfo();
        info.SetFormat(format);
        CSystemVars::GetInstance().SetMouseCursorInfo(info);
        view->UpdateWindow(); // the new cursor settings repaint the view once
        const QImage before = Pixels();
        const int paintBegins = sink.paintBegins;

        const auto cross = krt::MakeRef<CCrossMark>(krt::geom::PNT_3D{50, 50, 0}, 10, 30.0, 120.0, 0xFFFFFFu);
        view->AddMark(cross.get(), MarkFlag::Invertible);
        const QImage shown = Pixels();
        const QRgb white = qRgb(255, 255, 255);
        // Lines (41,45)-(59,55) and (55,41)-(45,59).
        EXPECT_EQ(shown.pixel(41, 45), white);
        EXPECT_EQ(shown.pixel(55, 41), white);
        EXPECT_EQ(shown.pixel(58, 54), white);
        view->DrawMouseCursor(CursorKind::Creation, {48, 52, 0});
        view->DrawMouseCursor(CursorKind::Creation, {53, 47, 0});
        view->RemoveMark(cross.get());
        view->ClearMouseCursor();
        EXPECT_EQ(Diff(before, Pixels()), 0);
        EXPECT_EQ(sink.paintBegins, paintBegins);
    }
}

// A plain mark goes under the cursor and the invertible marks: they come off, the mark is drawn, and they go back
// on top, the cursor saving what now lies under it. A plain mark leaves only through a repaint.
TEST_F(ViewWindow, PlainMarkGoesUnderTheCursorAndTheInvertibleMarks)
{
    CMouseCursorInfo info = GetMouseCursorInfo();
    info.SetFormat(3); // a disc with arms of 20 pixels, restored from the pixels it covered
    CSystemVars::GetInstance().SetMouseCursorInfo(info);
    view->UpdateWindow();
    const QImage before = Pixels();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb red = qRgb(255, 0, 0);

    view->DrawMouseCursor(CursorKind::Creation, {50, 50, 0});
    const auto cross = krt::MakeRef<CCrossMark>(krt::geom::PNT_3D{50, 70, 0}, 10, 0.0, 90.0, 0xFFFFFFu);
    view->AddMark(cross.get(), MarkFlag::Invertible);
    const auto line = krt::MakeRef<CLineMark>(krt::geom::PNT_3D{10, 50, 0}, krt::geom::PNT_3D{90, 50, 0}, 0,
                                              krt::GColor(255, 0, 0).Ref());
    view->AddMark(line.get(), 0);
    const QImage shown = Pixels();
    EXPECT_EQ(shown.pixel(20, 50), red);
    EXPECT_EQ(shown.pixel(35, 50), white); // the cursor's left arm, over the line
    EXPECT_EQ(shown.pixel(50, 25), white); // the cross at pixel (50, 30)
    view->ClearMouseCursor();
    EXPECT_EQ(Pixels().pixel(35, 50), red); // what the cursor saved is the line
    view->RemoveMark(cross.get());
    EXPECT_EQ(Pixels().pixel(50, 25), before.pixel(50, 25));
    view->RemoveMark(line.get());
    view->UpdateWindow();
    EXPECT_EQ(Diff(before, Pixels()), 0);
}

// The cursor's shapes divide and multiply their sizes by the axis ratio.
TEST_F(ViewWindow, CursorAxisRatioIsAtLeastOneAndFinite)
{
    for (const auto& [given, kept] : {std::pair{2.5, 2.5},
                                      {1.0, 1.0},
                                      {0.5, 1.0},
                                      {-3.0, 1.0},
                                      {std::numeric_limits<double>::quiet_NaN(), 1.0},
                                      {std::numeric_limits<double>::infinity(), 1.0}}) {
        view->SetMouseCursorAxisRatio(2.0);
        view->SetMouseCursorAxisRatio(given);
        EXPECT_EQ(view->GetMouseCursorAxisRatio(), kept) << given;
    }
}

// The kind of cursor the operation asks for picks the shape within the format of the settings; the pick box wins
// over every format, and a format without a shape or the kind "none" draws nothing.
TEST_F(ViewWindow, CursorShapeFollowsKindAndFormat)
{
    const QRgb white = qRgb(255, 255, 255);
    struct Case
    {
        std::uint32_t format;
        std::uint32_t type;
        std::vector<QPoint> lit, dark;
    } cases[] = {
        // The box of half side 4 alone, its corners once each.
        {4, CursorKind::PickBox, {{54, 50}, {50, 46}, {54, 46}, {46, 54}, {46, 46}, {54, 54}}, {{50, 50}, {57, 57}}},
        {1, CursorKind::PickBox, {{54, 50}, {46, 46}}, {{60, 50}}},
        // Arms of 20 pixels; where they cross, exclusive-or takes the pixel off again.
        {1, CursorKind::Creation, {{69, 50}, {30, 50}, {50, 30}}, {{70, 50}, {50, 50}, {54, 46}}},
        // Arms cut by the box: they end on its sides without taking a pixel off them.
        {1, CursorKind::Snapping, {{60, 50}, {54, 50}, {46, 50}, {50, 46}, {50, 54}, {54, 46}}, {{52, 50}}},
        {7, CursorKind::Creation, {}, {}},
        {1, CursorKind::None, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << " type " << std::hex << c.type);
        CMouseCursorInfo info = GetMouseCursorInfo();
        info.SetFormat(c.format);
        CSystemVars::GetInstance().SetMouseCursorInfo(info);
        view->UpdateWindow();
        const QImage before = Pixels();
        view->DrawMouseCursor(c.type, {50, 50, 0});
        const QImage shown = Pixels();
        for (const QPoint& p : c.lit)
            EXPECT_EQ(shown.pixel(p), white) << p.x() << "," << p.y();
        for (const QPoint& p : c.dark)
            EXPECT_NE(shown.pixel(p), white) << p.x() << "," << p.y();
        if (c.lit.empty()) {
            EXPECT_EQ(Diff(before, shown), 0);
        }
        view->ClearMouseCursor();
        EXPECT_EQ(Diff(before, Pixels()), 0);
    }
}

// Where the controller allows only inverted cursors, a disc cursor is drawn by exclusive-or too: over a red line
// its white arm shows cyan, where the save-under way would show white.
TEST_F(ViewWindow, InversionOnlyDrawsTheDiscCursorByExclusiveOr)
{
    AddLines({{{{10, 50, 0}, {90, 50, 0}}, 1}});
    CMouseCursorInfo info = GetMouseCursorInfo();
    info.SetFormat(3);
    CSystemVars::GetInstance().SetMouseCursorInfo(info);
    view->UpdateWindow();
    const QImage before = Pixels();
    for (const bool inversionOnly : {false, true}) {
        SCOPED_TRACE(inversionOnly);
        quor->EnableNotXORredMouseCursor(!inversionOnly);
        view->DrawMouseCursor(CursorKind::Creation, {50, 50, 0});
        EXPECT_EQ(Pixels().pixel(35, 50), inversionOnly ? qRgb(0, 255, 255) : qRgb(255, 255, 255));
        view->ClearMouseCursor();
        EXPECT_EQ(Diff(before, Pixels()), 0);
    }
}

// The images a view shows: drawing by drawing, each from its last image to its first, those that are on, up to
// the data's maximum; an overlay image stands in for all of them.
TEST_F(ViewWindow, VisibleImagesComeDrawingByDrawingLastFirst)
{
    qor::CData& data = *quor->GetData();
    qor::CDrawing& first = *data.GetDrawingManager().GetDrawingAtPos(0);
    qor::CDrawing& second = *data.GetDrawingManager().AddDrawing(0, "Strato 2", true, false, false, false);
    QImage pixels(4, 4, QImage::Format_RGB888);
    pixels.fill(Qt::red);
    const auto image = [&] { return CQUORImage::Create(pix::CDibImage::Create(pixels).get(), false); };
    const krt::Ref<CQUORImage> a = image(), b = image(), c = image(), off = image(), overlay = image();
    off->SetOn(false);
    data.AddImage(first, a.get());
    data.AddImage(first, b.get());
    data.AddImage(second, off.get());
    data.AddImage(second, c.get());
    std::vector<CQUORImage*> shown{overlay.get()};
    view->GetVisibleImages(shown);
    EXPECT_EQ(shown, (std::vector<CQUORImage*>{b.get(), a.get(), c.get()}));
    data.SetNoMaxVisibImages(2);
    view->GetVisibleImages(shown);
    EXPECT_EQ(shown, (std::vector<CQUORImage*>{b.get(), a.get()}));

    view->SetOverlayImage(overlay.get());
    shown = {a.get()};
    view->GetVisibleImages(shown);
    EXPECT_EQ(shown, (std::vector<CQUORImage*>{a.get(), overlay.get()})); // appended
    overlay->SetOn(false);
    shown.clear();
    view->GetVisibleImages(shown);
    EXPECT_TRUE(shown.empty());
    view->SetOverlayImage(nullptr);
}

// A wide polyline segment shows its band's outline; with ends that share x and y there is no direction to widen
// along, and the segment is its axis alone.
TEST_F(ViewWindow, PolylineSegmentMarkOutlinesItsBand)
{
    const QRgb white = qRgb(255, 255, 255);
    const QImage before = Pixels();
    struct Case
    {
        krt::geom::PNT_3D a, b;
        QPoint drawn, clear;
    } cases[] = {
        {{20, 50, 0}, {80, 50, 0}, {50, 48}, {50, 50}},  // outline 2 above and below the axis
        {{50, 50, 0}, {50, 50, 10}, {50, 50}, {50, 48}}, // vertical in plan: the axis, one pixel here
    };
    for (const Case& c : cases) {
        const auto mark = krt::MakeRef<CPolylineSegmentMark>(c.a, c.b, 2.0, 0xFFFFFFu);
        view->AddMark(mark.get(), MarkFlag::Invertible);
        const QImage shown = Pixels();
        EXPECT_EQ(shown.pixel(c.drawn), white) << c.drawn.x() << "," << c.drawn.y();
        EXPECT_NE(shown.pixel(c.clear), white) << c.clear.x() << "," << c.clear.y();
        view->RemoveMark(mark.get());
        EXPECT_EQ(Diff(before, Pixels()), 0);
    }
}

// The settings may ask for the warning that the last OpenGL test failed: the next paint shows it once.
TEST_F(ViewWindow, PaintShowsTheOpenGLWarningOnce)
{
    std::vector<std::pair<std::string, std::string>> boxes;
    krt::ModalSeam::Scope answer([&](krt::ModalRequest& request) {
        if (request.kind == krt::ModalRequest::Kind::MessageBox)
            boxes.emplace_back(request.text.c_str(), request.caption.c_str());
        return krt::id::Ok;
    });
    CSystemVars::GetInstance().SetShowOpenGLMessage(true);
    for (int paint = 0; paint < 2; ++paint) {
        RedrawView(*view);
        view->UpdateWindow();
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first,
              "Il test dell'OpenGL è fallito l'ultima volta sul PC in uso.\nE' stata ripristinata la "
              "precedente modalità di visualizzazione.\nPer abilitare l'OpenGL eseguire il comando "
              "\"Formato|Generali...\" e nella scheda \"Prestazioni\" selezionare  \"Utilizza OpenGL\".");
    EXPECT_EQ(boxes[0].second, "Avvertimento");
    EXPECT_FALSE(CSystemVars::GetInstance().ShowOpenGLMessage());
}

TEST_F(ViewWindow, ZeroSizedViewNeitherPaintsNorPushes)
{
    view->resize(0, 0);
    ZoomInView(*view);
    EXPECT_EQ(view->GetNoMementos(), 0u);
    view->resize(101, 101);
    ZoomInView(*view);
    EXPECT_EQ(view->GetNoMementos(), 1u);
}

} // namespace
