// The 3D orbit command through a real 3D view: the arcball's zones and turns, the right-button menu, the
// projection switches and the keyboard walk.
#include "commands/space/orbit/COperation3DOrbit.h"
#include "commands/space/orbit/OrbitGeometry.h"
#include "core/CQUOR.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "operations/base/IOperation.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/Rect.h"
#include "platform/window/GInput.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "view/CQUORView.h"

#include <QtWidgets/QMenu>

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using krt::geom::CLeftRefSys;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;
using State = COperation3DOrbit::State;
using testing::ElementsAre;

constexpr double kTol = 1e-6;

// The angle between two unit vectors, in degrees.
double Degrees(const VECTOR_3D& a, const VECTOR_3D& b)
{
    return std::acos(std::clamp(a.Dot(b), -1.0, 1.0)) * 180.0 / std::numbers::pi;
}

// The view is given the client area the arcball is measured on.
class Orbit : public qor::test::Drafting
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        View().window()->resize(900, 450 + 120);
        View().setGeometry(0, 0, 900, 450);
    }
    CLeftRefSys Sys() const { return GetViewSys(View()); }
    short OperationState() const { return Doc().GetActiveOperation()->GetNoState(); }
    void Press(QPoint at)
    {
        krt::GInput::Move(View(), at);
        krt::GInput::Press(View(), at);
    }
    void DragTo(QPoint from, QPoint to, int steps = 4)
    {
        for (int i = 1; i <= steps; ++i)
            krt::GInput::Move(View(), from + (to - from) * i / steps);
    }
    void Release(QPoint at) { krt::GInput::Release(View(), at); }
    // Opens the menu and chooses the item; the checked items' texts are kept.
    void Choose(std::uint32_t item)
    {
        krt::ModalSeam::Scope menu([&](krt::ModalRequest& request) {
            if (request.kind != krt::ModalRequest::Kind::PopupMenu)
                return 0;
            checked.clear();
            Collect(*static_cast<QMenu*>(request.widget));
            return static_cast<int>(item);
        });
        RightClick({20, 15, 0});
    }
    void Collect(const QMenu& menu)
    {
        for (const QAction* action : menu.actions()) {
            if (action->menu())
                Collect(*action->menu());
            else if (action->isChecked())
                checked.push_back(action->text().toStdString());
        }
    }

    std::vector<std::string> checked;
};

TEST_F(Orbit, TopHandleTurnsAboutTheViewXAxisAndRestoreGoesBackToTheStart)
{
    const CLeftRefSys start = Sys();
    Type("_3dorbit⏎");
    EXPECT_EQ(OperationState(), static_cast<short>(State::Orbit));
    Press({450, 50});
    EXPECT_EQ(OperationState(), static_cast<short>(State::TurnX));
    DragTo({450, 50}, {520, 120});
    Release({520, 120});
    EXPECT_EQ(OperationState(), static_cast<short>(State::Orbit));
    const CLeftRefSys turned = Sys();
    EXPECT_NEAR(turned.GetXAxis().Dot(start.GetXAxis()), 1.0, kTol); // x of the drag is ignored
    EXPECT_NEAR(start.GetZAxis().Dot(turned.GetZAxis()), 0.809017, kTol);

    Choose(COperation3DOrbit::RestoreView);
    Esc();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(Sys(), start);
    EXPECT_EQ(View().GetNoMementos(), 0u);
}

TEST_F(Orbit, ARunThatChangedTheViewFilesOnePreviousView)
{
    Type("_3dorbit⏎");
    Press({450, 225});
    DragTo({450, 225}, {500, 200});
    DragTo({500, 200}, {400, 260});
    Release({400, 260});
    Enter();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(View().GetNoMementos(), 1u);
}

TEST(OrbitGeometry, ArcballAndZonesOfAnEightHundredBySixHundredView)
{
    const TArcball ball = ArcballOf(800, 600);
    EXPECT_EQ(ball.radius, 233u);
    EXPECT_EQ(ball.cx, 400);
    EXPECT_EQ(ball.cy, 300);
    struct Case
    {
        State state;
        int x, y;
        OrbitZone zone;
    };
    const Case cases[] = {
        {State::Orbit, 633, 305, OrbitZone::LeftRight},
        {State::Orbit, 167, 300, OrbitZone::LeftRight},
        {State::Orbit, 400, 67, OrbitZone::TopBottom},
        {State::Orbit, 400, 533, OrbitZone::TopBottom},
        {State::Orbit, 400, 300, OrbitZone::Inside},
        {State::Orbit, 10, 10, OrbitZone::Outside},
        // A handle drag keeps its zone wherever the cursor goes; a free drag only tells inside from outside.
        {State::TurnY, 10, 10, OrbitZone::LeftRight},
        {State::TurnX, 400, 300, OrbitZone::TopBottom},
        {State::TurnXY, 633, 300, OrbitZone::Inside},
        {State::TurnXY, 400, 66, OrbitZone::Outside},
        {State::Orient, 633, 300, OrbitZone::Inside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetOrbitZone(ball, c.state, c.x, c.y), c.zone) << c.x << "," << c.y;
    EXPECT_EQ(ArcballOf(0, 0).radius, 0u);
    EXPECT_DOUBLE_EQ(BeginOrbitDrag(ArcballOf(0, 0), OrbitZone::Inside, 0, 0).anglePerPixel, std::numbers::pi / 4);
}

TEST(OrbitGeometry, OneRadiusOfDragIsAQuarterTurn)
{
    const TArcball ball = ArcballOf(800, 600);
    struct Case
    {
        OrbitZone zone;
        int x0, y0, x, y;
        VECTOR_3D x1, y1; // the axes after the turn, from the world frame
    };
    const Case cases[] = {
        // Left by one radius on a side handle: +90 degrees about Y.
        {OrbitZone::LeftRight, 633, 305, 400, 305, {0, 0, -1}, {0, 1, 0}},
        // Up by one radius from the centre: +90 degrees about X.
        {OrbitZone::Inside, 400, 300, 400, 67, {1, 0, 0}, {0, 0, 1}},
        // A quarter turn round the centre, clockwise on the screen: minus its change of angle.
        {OrbitZone::Outside, 700, 300, 400, 600, {0, -1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        krt::geom::CRightRefSys sys;
        const TOrbitDrag drag = BeginOrbitDrag(ball, c.zone, c.x0, c.y0);
        TurnByDrag(sys, ball, drag, c.x, c.y);
        EXPECT_NEAR(Degrees(sys.GetXAxis(), c.x1), 0.0, 1e-6) << static_cast<int>(c.zone);
        EXPECT_NEAR(Degrees(sys.GetYAxis(), c.y1), 0.0, 1e-6) << static_cast<int>(c.zone);
    }
}

TEST_F(Orbit, DragAcrossTheCircleStartsARollFromTheViewReached)
{
    View().setGeometry(0, 0, 800, 600);
    View().window()->resize(800, 720);
    Type("_3dorbit⏎");
    Press({400, 300});
    DragTo({400, 300}, {400, 67});
    EXPECT_EQ(OperationState(), static_cast<short>(State::TurnXY));
    const CLeftRefSys reached = Sys();
    krt::GInput::Move(View(), {400, 66});
    EXPECT_EQ(OperationState(), static_cast<short>(State::Roll));
    EXPECT_EQ(Sys(), reached); // the restart moves nothing
    Release({400, 66});
    Esc();
}

TEST_F(Orbit, MenuShowsTheModeAndTheViewAndZoomThenOrbitComesBack)
{
    Type("_3dorbit⏎");
    Choose(COperation3DOrbit::NavigateItem);
    EXPECT_EQ(OperationState(), static_cast<short>(State::Navigate));
    Choose(0);
    EXPECT_THAT(checked, ElementsAre("Navigazione", "Parallela", "Wireframe"));

    Choose(COperation3DOrbit::ZoomItem);
    EXPECT_EQ(OperationState(), static_cast<short>(State::Zoom));
    Choose(COperation3DOrbit::OrbitItem);
    EXPECT_EQ(OperationState(), static_cast<short>(State::Orbit));
    Choose(COperation3DOrbit::Exit);
    EXPECT_TRUE(Doc().isCurOpDefault());
}

TEST_F(Orbit, PerspectiveBringsTheNearestCornerOfTheDrawingIntoTheViewPlane)
{
    Type("_line⏎0,0,0⏎10,5,3⏎⏎");
    SetPresetView(View(), 7); // south-west isometric
    Type("_3dorbit⏎");
    Choose(COperation3DOrbit::Perspective);
    ASSERT_TRUE(IsViewPerspective(View()));
    const CLeftRefSys sys = Sys();
    PNT_3D corners[8];
    krt::geom::RECT_3D({0, 0, 0}, {10, 5, 3}).corners(corners);
    double nearest = 1e300;
    for (const PNT_3D& corner : corners)
        nearest = std::min(nearest, sys.ToRefSys(corner).z);
    EXPECT_NEAR(nearest, 0.0, 1e-9);

    // "Prospettica" again changes nothing; "Parallela" goes back.
    Choose(COperation3DOrbit::Perspective);
    EXPECT_EQ(Sys(), sys);
    Choose(COperation3DOrbit::Parallel);
    EXPECT_FALSE(IsViewPerspective(View()));
    Esc();
}

TEST_F(Orbit, NavigateWalksWithTheKeys)
{
    Type("_3dorbit⏎");
    Choose(COperation3DOrbit::NavigateItem);
    const CLeftRefSys start = Sys();
    krt::GInput::KeyDown(krt::vk::Control);
    krt::GInput::Key(krt::vk::Up, Qt::ControlModifier);
    krt::GInput::KeyUp(krt::vk::Control);
    const VECTOR_3D moved = Sys().GetOrigin() - start.GetOrigin();
    EXPECT_NEAR(moved.Dot(start.GetZAxis()), 100.0, kTol);
    EXPECT_NEAR(moved.Norm(), 100.0, kTol);

    const CLeftRefSys beforeTurn = Sys();
    krt::GInput::KeyDown(krt::vk::Shift);
    krt::GInput::Key(krt::vk::Prior, Qt::ShiftModifier);
    krt::GInput::KeyUp(krt::vk::Shift);
    EXPECT_NEAR(Degrees(Sys().GetZAxis(), beforeTurn.GetZAxis()), 1.8, 1e-9);

    const CLeftRefSys beforeHome = Sys();
    krt::GInput::Key(krt::vk::Home);
    krt::GInput::Key(krt::vk::End);
    EXPECT_EQ(Sys(), beforeHome);

    Type(".");
    EXPECT_NEAR((Sys().GetOrigin() - beforeHome.GetOrigin()).Dot(beforeHome.GetXAxis()), 10.0, kTol);
}

TEST_F(Orbit, FocusDistanceNeverComesDownToAHundredth)
{
    Type("_3dorbit⏎");
    Choose(COperation3DOrbit::Perspective);
    Choose(COperation3DOrbit::NavigateItem);
    for (int i = 0; i < 5; ++i) {
        Type("a");
        EXPECT_GT(GetFocusDistance(View()), 0.01);
    }
    EXPECT_DOUBLE_EQ(GetFocusDistance(View()), 0.1);
    Type("q");
    EXPECT_DOUBLE_EQ(GetFocusDistance(View()), 10.1);
    Esc();
}

TEST_F(Orbit, TheWheelDoesNothingWhileTheCommandRuns)
{
    Type("_3dorbit⏎");
    const krt::geom::RECT_2D window = GetViewWndVpt(View()).GetWindowRect();
    const CLeftRefSys sys = Sys();
    Wheel({20, 15, 0}, 2);
    EXPECT_EQ(GetViewWndVpt(View()).GetWindowRect().width(), window.width());
    EXPECT_EQ(Sys(), sys);
    Esc();
}

// A survey at map coordinates, seen from the world origin: the view's window lies millions of units from the
// view origin. Turns are rigid about a point on the line of sight through the middle of the window.
class OrbitAtMapCoordinates : public Orbit
{
protected:
    static constexpr PNT_3D kCorners[] = {{500000, 5000000, 0}, {500100, 5000000, 0}, {500100, 5000050, 20}};
    static constexpr PNT_3D kPivot{500050, 5000025, 10}; // the centre of the drawing's volume

    void SetUp() override
    {
        Orbit::SetUp();
        Type("_line⏎500000,5000000,0⏎500100,5000000,0⏎500100,5000050,20⏎⏎");
        ZoomExtents(View());
    }
    // Where the view shows a world point, in pixels; far away when it cannot show it.
    QPointF PixelOf(const PNT_3D& world) const
    {
        const krt::geom::CWndVpt& viewport = GetViewWndVpt(View());
        krt::geom::PNT_2D p{1e12, 1e12};
        GetProjSys(View()).ProjectToPlane(world, p);
        return {viewport.GetViewX(p.x), viewport.GetViewY(p.y)};
    }
    QPointF Middle() const
    {
        const krt::geom::CWndVpt& viewport = GetViewWndVpt(View());
        const krt::geom::PNT_2D c = viewport.GetWindowRect().center();
        return {viewport.GetViewX(c.x), viewport.GetViewY(c.y)};
    }
    // The world point the view shows in the middle of the picture at a depth of the view.
    PNT_3D MiddleAt(double depth) const
    {
        const krt::geom::PNT_2D c = GetViewWndVpt(View()).GetWindowRect().center();
        return Sys().ToWorld({c.x, c.y, depth});
    }
    static double Distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }
    void Turn(QPoint from, QPoint to)
    {
        Press(from);
        DragTo(from, to);
        Release(to);
    }
};

TEST_F(OrbitAtMapCoordinates, ParallelTurnsKeepTheDrawingRoundTheMiddleOfThePicture)
{
    double scale = 0.0;
    double unused = 0.0;
    GetViewWndVpt(View()).GetScaleFactors(scale, unused);
    ASSERT_NEAR(Distance(PixelOf(kPivot), Middle()), 0.0, 0.5);
    Type("_3dorbit⏎");
    struct Drag
    {
        const char* what;
        QPoint from, to;
    };
    const Drag drags[] = {
        {"top handle", {450, 50}, {520, 120}},
        {"side handle", {625, 225}, {560, 225}},
        {"inside", {450, 225}, {500, 180}},
        {"outside", {850, 225}, {800, 400}},
    };
    for (const Drag& d : drags) {
        Turn(d.from, d.to);
        // The pivot stays in the middle, and no corner comes farther from it than it is in space.
        EXPECT_NEAR(Distance(PixelOf(kPivot), Middle()), 0.0, 0.5) << d.what;
        for (const PNT_3D& corner : kCorners)
            EXPECT_LE(Distance(PixelOf(corner), Middle()), corner.dist(kPivot) * scale + 0.5) << d.what;
    }

    // "Orienta" turns about the point of the view plane in the middle; the walk's turns about the one at the
    // front plane's distance.
    Choose(COperation3DOrbit::OrientItem);
    const PNT_3D plane = MiddleAt(0.0);
    Turn({450, 225}, {500, 180});
    Turn({850, 225}, {800, 400});
    EXPECT_NEAR(Distance(PixelOf(plane), Middle()), 0.0, 0.5);
    EXPECT_NEAR(Sys().ToRefSys(plane).z, 0.0, 1e-6);

    Choose(COperation3DOrbit::NavigateItem);
    const double front = GetFrontClipPlane(View());
    const PNT_3D ahead = MiddleAt(front);
    krt::GInput::Key(krt::vk::Prior);
    krt::GInput::Key(krt::vk::Left);
    EXPECT_NEAR(Distance(PixelOf(ahead), Middle()), 0.0, 0.5);
    EXPECT_NEAR(Sys().ToRefSys(ahead).z, front, 1e-6);
    Esc();
}

TEST_F(OrbitAtMapCoordinates, PerspectiveShowsWhatWasInTheMiddleAndTurnsAboutIt)
{
    Type("_3dorbit⏎");
    Choose(COperation3DOrbit::Perspective);
    ASSERT_TRUE(IsViewPerspective(View()));
    EXPECT_NEAR(Distance(PixelOf(kPivot), Middle()), 0.0, 0.5);
    Choose(COperation3DOrbit::OrbitItem);
    Turn({450, 50}, {520, 120});
    Turn({450, 225}, {500, 180});
    EXPECT_NEAR(Distance(PixelOf(kPivot), Middle()), 0.0, 0.5);
    Esc();
}

} // namespace
