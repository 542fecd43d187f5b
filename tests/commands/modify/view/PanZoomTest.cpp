// The view commands through the command line and a real view: two-point pan and zoom, the real-time command, the
// middle button and the wheel, alone and over a running command.
#include "commands/modify/view/COperationZoomRealtime.h"
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "core/api/ViewApi.h"
#include "operations/base/IOperation.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/window/GInput.h"
#include "platform/window/ModalSeam.h"
#include "platform/window/TickCount.h"
#include "support/Drafting.h"
#include "view/CQUORView.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QMenu>

#include <gmock/gmock.h>

#include <optional>
#include <string>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

class PanZoom : public qor::test::Drafting
{
protected:
    // Returns a reference to the view's own rectangle, so a test that needs the window as it was
    // before a change takes a copy, as Centre and Width do with their results.
    const krt::geom::RECT_2D& Window() const { return View().GetWndVpt()->GetWindowRect(); }
    PNT_2D Centre() const { return {(Window().xmin + Window().xmax) / 2, (Window().ymin + Window().ymax) / 2}; }
    double Width() const { return Window().xmax - Window().xmin; }
};

TEST_F(PanZoom, PanMovesWhatLayUnderTheFirstPointUnderTheSecond)
{
    const PNT_2D centre = Centre();
    Type("_pan⏎");
    EXPECT_EQ(Line(), "Specificare punto base o spostamento: ");
    Click({10, 10, 0});
    EXPECT_EQ(Line(), "Specificare secondo punto: ");
    Click({15, 12, 0});
    // The content goes from (10,10) to (15,12), that is by (+5,+2), so the window and its centre
    // go the other way, by (-5,-2).
    EXPECT_NEAR(Centre().x, centre.x - 5, 1e-9);
    EXPECT_NEAR(Centre().y, centre.y - 2, 1e-9);
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(View().GetNoMementos(), 1u);
}

TEST_F(PanZoom, ZoomToTheWindowOfTwoTypedCorners)
{
    Type("_zoom⏎");
    EXPECT_EQ(Line(), "Specificare primo angolo della finestra: ");
    Type("2,2⏎");
    EXPECT_EQ(Line(), "Specificare angolo opposto della finestra: ");
    Type("12,9.5⏎");
    // The corners (2,2) and (12,9.5) span 10 by 7.5, centred on (7,5.75). That is already the 4:3
    // shape of a 40 by 30 view, so the width comes out as exactly 10.
    EXPECT_NEAR(Centre().x, 7, 1e-9);
    EXPECT_NEAR(Centre().y, 5.75, 1e-9);
    EXPECT_NEAR(Width(), 10, 1e-9); // the region is widened to the view's proportions, never narrowed
    EXPECT_EQ(View().GetNoMementos(), 1u);

    // The same window again changes nothing and files no previous view; the command still ends.
    const krt::geom::RECT_2D window = Window();
    Type("_zoom⏎");
    Click({window.xmin, window.ymin, 0});
    Click({window.xmax, window.ymax, 0});
    EXPECT_EQ(View().GetNoMementos(), 1u);
    EXPECT_TRUE(Doc().isCurOpDefault());
}

TEST_F(PanZoom, NoSnapAndNoOrthoOnTheirPoints)
{
    Type("_line⏎10.3,10.3⏎⏎");
    Doc().SetOSnapper(true, 0x1 | 0x400);
    SetOrtho(Doc(), true);
    const PNT_2D centre = Centre();
    Type("_pan⏎");
    Click({10, 10, 0});
    Click({13, 14, 0});
    // The second point lies off both axes from the first, so ortho would flatten one of the two
    // offsets. Both arriving whole, 3 and 4, shows that neither ortho nor a snap touched the
    // points.
    EXPECT_NEAR(Centre().x, centre.x - 3, 1e-9);
    EXPECT_NEAR(Centre().y, centre.y - 4, 1e-9);
}

TEST_F(PanZoom, TransparentPanReturnsToTheRunningCommand)
{
    Type("_line⏎1,1⏎");
    Doc().execute(18); // from the toolbar: a typed command name would be an answer to the line's prompt
    EXPECT_EQ(Line(), "Specificare punto base o spostamento: ");
    Type("0,0⏎1,0⏎");
    EXPECT_EQ(Line(), "Specificare punto successivo o [Annulla]: ");
    Type("5,5⏎⏎");
    // The points 0,0 and 1,0 were taken by the pan. Had either reached the line command there
    // would be more than one line, or one with other ends.
    ASSERT_EQ(Entities().size(), 1u);
    const auto* line = dynamic_cast<const qor::CEntLine*>(Entities()[0]);
    EXPECT_EQ(line->GetStartPnt(), (PNT_3D{1, 1, 0}));
    EXPECT_EQ(line->GetEndPnt(), (PNT_3D{5, 5, 0}));
}

TEST_F(PanZoom, RealTimeRunFilesOnePreviousViewAndTheMenuSwitchesMode)
{
    const double width = Width();
    Type("_zoomrt⏎");
    Wheel({20, 15, 0}, 1);
    Wheel({20, 15, 0}, 1);
    // Each wheel step magnifies by 1.37, so two steps give 1.37 * 1.37 = 1.8769.
    EXPECT_NEAR(width / Width(), 1.37 * 1.37, 1e-9);
    // Nothing is filed while the run is going on; the previous view is recorded once, when the run
    // ends.
    EXPECT_EQ(View().GetNoMementos(), 0u);

    // The menu: pan mode, then a left drag pans by what the cursor moved.
    {
        // The scope replaces the popup menu with a fixed choice, and its block ends right after
        // the right click so that later popups are not answered by it.
        krt::ModalSeam::Scope pan(
            [](krt::ModalRequest& request) { return request.kind == krt::ModalRequest::Kind::PopupMenu ? 40033 : 0; });
        RightClick({20, 15, 0});
    }
    EXPECT_EQ(Doc().GetActiveOperation()->GetNoOperation(), 20);
    const PNT_2D centre = Centre();
    Drag({20, 15, 0}, {22, 15, 0});
    // At 10 pixels a unit, magnified 1.8769 times, a unit is about 18.8 pixels. The cursor lands
    // on whole pixels, so the drag may be off by half of one, about 0.027 units.
    EXPECT_NEAR(Centre().x, centre.x - (22 - 20), 0.5 / (10 * 1.37 * 1.37)); // whole pixels
    Esc();
    EXPECT_TRUE(Doc().isCurOpDefault());
    // Two wheel steps and a drag together count as one previous view.
    EXPECT_EQ(View().GetNoMementos(), 1u);
    // The view records its own changes again.
    ZoomCenterView(View(), 2.0);
    EXPECT_EQ(View().GetNoMementos(), 2u);
}

TEST_F(PanZoom, RealTimeZoomDragMagnifiesByTheRowsMovedFromItsStart)
{
    Type("_zoomrt⏎");
    const double width = Width();
    // The start row is taken in screen coordinates because the factors are worked out against the
    // height of the whole screen, not of the view.
    const int y0 = View().clientToScreen(Pixel({20, 15, 0})).y();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    const TZoomDragFactors factors = ZoomDragFactors(y0, screen->geometry().height());
    // Up by 10 units (100 pixels) in a few moves: the total is the scale of the last row, not a product of steps.
    Drag({20, 15, 0}, {20, 25, 0});
    // Rows grow downwards, so the upward drag ends at y0 - 100, and the expected scale comes from
    // that last row alone.
    EXPECT_NEAR(width / Width(), ZoomDragScale(factors, y0, y0 - 100), 1e-9);
    Esc();
    EXPECT_EQ(View().GetNoMementos(), 1u);
}

TEST_F(PanZoom, RealTimeRunBackToItsStartFilesNothing)
{
    Type("_panrt⏎");
    Drag({20, 15, 0}, {25, 10, 0});
    {
        krt::ModalSeam::Scope previous(
            [](krt::ModalRequest& request) { return request.kind == krt::ModalRequest::Kind::PopupMenu ? 40034 : 0; });
        RightClick({20, 15, 0});
    }
    EXPECT_NEAR(Centre().x, 20, 1e-9);
    Enter();
    EXPECT_TRUE(Doc().isCurOpDefault());
    // The menu choice put the view back where the run began, so at its end there is no change to
    // record.
    EXPECT_EQ(View().GetNoMementos(), 0u);
}

TEST_F(PanZoom, ExtentsOfAFlatDrawingOrOfOnePointShowItCentred)
{
    // Map coordinates: one horizontal line, then one vertical line, then a single point in a new drawing each.
    struct Case
    {
        const char* keys;
        PNT_3D first, last;
        double pixelSize; // 0: the scale the view had
    };
    // The horizontal line is 40 long and the vertical one 30, the size of the window set below, so
    // both fit at its 0.1 units a pixel. A single point has no size to derive a scale from and
    // keeps the one in force.
    const Case cases[] = {
        {"_line⏎1000,5000000⏎1040,5000000⏎⏎", {1000, 5'000'000, 0}, {1040, 5'000'000, 0}, 0.1},
        {"_line⏎1000,5000000⏎1000,5000030⏎⏎", {1000, 5'000'000, 0}, {1000, 5'000'030, 0}, 0.1},
        {"_point⏎1000,5000000⏎⎋", {1000, 5'000'000, 0}, {1000, 5'000'000, 0}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case starts from the same window; otherwise the point case would inherit whatever
        // scale and place the line before it had left.
        SetViewWindowRect(View(), krt::geom::RECT_2D(0, 0, 40, 30));
        const double before = View().GetWndVpt()->GetPixelSize();
        Type(c.keys);
        Type("_zoomex⏎");
        ASSERT_TRUE(View().GetWndVpt()->IsScaled());
        EXPECT_NEAR(View().GetWndVpt()->GetPixelSize(), c.pixelSize > 0 ? c.pixelSize : before, 1e-9);
        const PNT_2D mid{(c.first.x + c.last.x) / 2, (c.first.y + c.last.y) / 2};
        EXPECT_NEAR(Centre().x, mid.x, 1e-6);
        EXPECT_NEAR(Centre().y, mid.y, 1e-6);
        for (const PNT_3D& end : {c.first, c.last}) {
            const QPoint pixel = Pixel(end);
            EXPECT_TRUE(pixel.x() >= 0 && pixel.x() < kViewWidth && pixel.y() >= 0 && pixel.y() < kViewHeight)
                << pixel.x() << "," << pixel.y();
        }
        // The point case has identical ends, which must share a pixel, so only the lines are
        // checked for distinct ends.
        if (c.first.x != c.last.x || c.first.y != c.last.y) {
            EXPECT_NE(Pixel(c.first), Pixel(c.last)) << "the ends fall on one pixel";
        }
        EXPECT_TRUE(Undo());
        // An entity left over would enter the extents of the next case, so the loop stops here
        // instead of going on with wrong expectations.
        ASSERT_TRUE(Entities().empty());
    }
}

TEST_F(PanZoom, WheelZoomsAboutTheCursor)
{
    Type("_line⏎");
    Wheel({10, 10, 0}, 1);
    const QPoint pixel = Pixel({10, 10, 0});
    EXPECT_EQ(pixel, QPoint(100, 200)); // the point under the cursor stays there
    EXPECT_NEAR(40.0 / Width(), 1.37, 1e-9);
    Wheel({10, 10, 0}, -1);
    // A step back multiplies by 0.63, which is not the inverse of 1.37: one step in and one out
    // leave 0.8631 of the first magnification, not 1.
    EXPECT_NEAR(40.0 / Width(), 1.37 * 0.63, 1e-9);
}

// The middle button: a press that moves pans, one that does not opens the one-shot snap menu.
class MiddleButton : public PanZoom
{
protected:
    void Press(const PNT_3D& at)
    {
        MoveTo(at);
        krt::GInput::Press(View(), Pixel(at), Qt::MiddleButton);
    }
    void Release(const PNT_3D& at) { krt::GInput::Release(View(), Pixel(at), Qt::MiddleButton); }
    void SetUp() override
    {
        PanZoom::SetUp();
        // The handler reads answer when a menu opens, not when it is installed, so a test can
        // change the choice between two presses. It also notes the first entry of each popup, to
        // tell which menu it was, and its greyed entries.
        seam.emplace([this](krt::ModalRequest& request) {
            if (request.kind != krt::ModalRequest::Kind::PopupMenu)
                return 0;
            auto* menu = static_cast<QMenu*>(request.widget);
            menus.push_back(menu->actions().front()->text().toStdString());
            for (const QAction* action : menu->actions())
                if (!action->isSeparator() && !action->isEnabled())
                    greyed.push_back(action->text().toStdString());
            return answer;
        });
    }
    void TearDown() override
    {
        // The handler holds this fixture's pointer and writes to its members, so it is removed
        // before the base class tears down.
        seam.reset();
        PanZoom::TearDown();
    }

    std::vector<std::string> menus;
    std::vector<std::string> greyed;
    int answer = 0;
    std::optional<krt::ModalSeam::Scope> seam;
};

TEST_F(MiddleButton, PressAndReleaseOpensTheSnapMenuAndItsChoiceSnapsTheNextPoint)
{
    Type("_line⏎");
    Press({5, 5, 0});
    Release({5, 5, 0});
    ASSERT_EQ(menus, std::vector<std::string>{"Punto &finale"});
    // Tangent and perpendicular wait for a first point.
    EXPECT_THAT(greyed, testing::IsSupersetOf({"&Tangente", "&Perpendicolare"}));

    Type("0,5⏎");
    Type("20,5⏎⏎");
    answer = 40070; // nearest
    Type("_line⏎");
    Press({6, 6, 0});
    Release({6, 6, 0});
    // The first line runs along y = 5 and the click is at 5.1, so a start point at exactly 5
    // proves that the nearest snap chosen in the menu was applied.
    Click({5.2, 5.1, 0});
    Type("5,9⏎⏎");
    ASSERT_EQ(Entities().size(), 2u);
    const auto* line = dynamic_cast<const qor::CEntLine*>(Entities()[1]);
    EXPECT_NEAR(line->GetStartPnt().y, 5.0, 1e-9);
}

TEST_F(MiddleButton, DragPansAndTheEndOfTheCommandGivesTheDynamicInputBack)
{
    Type("_line⏎");
    CSystemVars::GetInstance().SetDynamicInput(true);
    const PNT_2D centre = Centre();
    Press({10, 10, 0});
    // Three pixels are within the tolerance of 5, so the button is still undecided: no menu and no
    // pan yet.
    krt::GInput::Move(View(), Pixel({10, 10, 0}) + QPoint(3, 0));
    EXPECT_TRUE(menus.empty());
    krt::GInput::Move(View(), Pixel({10, 10, 0}) + QPoint(40, 0)); // beyond 5 pixels: the pan starts
    // The pan counts from the press, including the first 3 pixels: 40 pixels at 0.1 units each
    // move the centre by 4.
    EXPECT_NEAR(Centre().x, centre.x - 4, 1e-9);
    EXPECT_FALSE(CSystemVars::GetInstance().HasDynamicInput());
    // The middle button is never released here, so ending the command must itself drop the mouse
    // capture and turn dynamic input back on.
    Esc(); // the command ends during the pan
    EXPECT_TRUE(CSystemVars::GetInstance().HasDynamicInput());
    EXPECT_EQ(krt::GWnd::GetCapture(), nullptr);
    EXPECT_TRUE(menus.empty());
}

TEST_F(MiddleButton, RightClickEndsAnImmediatePanButNotTheCommand)
{
    CSystemVars& settings = CSystemVars::GetInstance();
    // Only the middle button's preference changes; the two right button settings are passed back
    // as they were.
    settings.SetBtnPrefs(settings.IsRBtnDefNoSelShowMenu(), settings.IsRBtnDefSelShowMenu(), mbtnRealTimePan);
    Type("_line⏎1,1⏎");
    const PNT_2D centre = Centre();
    Press({10, 10, 0});
    krt::GInput::Move(View(), Pixel({10, 10, 0}) + QPoint(20, 0));
    EXPECT_NEAR(Centre().x, centre.x - 2, 1e-9);
    // The right click is used up by the pan: the line command neither ends nor loses its first
    // point, and its prompt is back.
    RightClick({12, 12, 0});
    EXPECT_EQ(krt::GWnd::GetCapture(), nullptr);
    EXPECT_EQ(Line(), "Specificare punto successivo o [Annulla]: ");
    // No longer panning: the next move only moves the cursor.
    const PNT_2D after = Centre();
    MoveTo({5, 5, 0});
    EXPECT_EQ(Centre().x, after.x);
    EXPECT_TRUE(menus.empty());
}

TEST_F(MiddleButton, PressHeldLongerThanTheDelayPansAtTheNextMove)
{
    std::uint32_t now = 1000;
    // The tick count comes from now, so the test moves time on by itself without waiting.
    const krt::TickSource clock([&] { return now; });
    Type("_line⏎");
    const PNT_2D centre = Centre();
    Press({10, 10, 0});
    now += 400;
    // One pixel is too short to count as a drag, so it is the 400 ticks since the press that start
    // the pan. The centre moves by that pixel, 0.1 units, and the release opens no menu.
    krt::GInput::Move(View(), Pixel({10, 10, 0}) + QPoint(1, 0));
    Release({10, 10, 0});
    EXPECT_TRUE(menus.empty());
    EXPECT_NEAR(Centre().x, centre.x - 0.1, 1e-9);
}

} // namespace
