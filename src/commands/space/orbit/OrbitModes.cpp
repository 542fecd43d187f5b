/*
 * Implements the modes that turn mouse and key input into view changes. A left press takes the
 * mouse capture and starts a drag, moves act while it runs, and the release or Abandon ends it.
 * The arcball modes keep the view system from the start of a drag and work out each move afresh
 * from it, while pan and zoom apply the difference since the previous move. Navigate answers keys
 * with single steps along or about the view's own axes.
 */
#include "commands/space/orbit/OrbitModes.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/ViewApi.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/WndVpt.h"
#include "platform/window/GDC.h"
#include "platform/window/GDrawTools.h"
#include "platform/window/InputRouter.h"
#include "platform/window/Messages.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/strategy/CQUORViewSetter.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <cmath>

using krt::geom::CLeftRefSys;
using krt::geom::PNT_3D;
using State = COperation3DOrbit::State;

namespace {

// The arcball's colour: red 0, green 128, blue 0.
constexpr std::uint32_t kArcballColour = 0x008000;

// Tests the button as well as the flag: if the release never reached the view, the next move comes
// without LButton and does not act.
bool LeftDragging(bool dragging, std::uint32_t flags) noexcept
{
    return dragging && (flags & krt::mk::LButton) != 0;
}

int ScreenHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

} // namespace

// --- the base modes

void COperation3DOrbit::IOperationState::SetState(State state)
{
    // The mode keeps its own state even with no view bound; the operation hears of it only while
    // there is one.
    m_state = state;
    if (m_view)
        m_owner.SetModeState(static_cast<short>(state));
}

void COperation3DOrbit::IOperation3DOribtState::OnLButtonDown(std::uint32_t flags, TViewPixel point)
{
    (void)flags, (void)point;
    // With the capture, moves and the release still reach the view when the pointer has left it.
    if (m_view)
        m_view->SetCapture();
    m_dragging = true;
}

void COperation3DOrbit::IOperation3DOribtState::OnLButtonUp(std::uint32_t flags, TViewPixel point)
{
    (void)flags, (void)point;
    Abandon();
}

void COperation3DOrbit::IOperation3DOribtState::Abandon()
{
    // exchange clears the flag and tells whether a drag was running, so a repeated call does
    // nothing and does not release a capture this mode did not take.
    if (std::exchange(m_dragging, false))
        krt::GWnd::ReleaseCapture();
}

// --- the arcball modes

CArcballState::CArcballState(COperation3DOrbit& owner, bool throughDrawMgr)
    : IOperation3DOribtState(owner, State::Orbit), m_throughDrawMgr(throughDrawMgr)
{}

TArcball CArcballState::Arcball() const
{
    // Worked out from the present client size at each call, so a resized view needs no extra step.
    // Without a view the radius is 0.
    return m_view ? ArcballOf(m_view->width(), m_view->height()) : TArcball{};
}

void CArcballState::Enter(CQUORView* view)
{
    IOperation3DOribtState::Enter(view);
    // Must be cleared before Draw, which returns at once while it is set.
    m_drawingSuppressed = false;
    Draw(view);
}

void CArcballState::Leave(CQUORView* view)
{
    // Set before the redraw, since painting comes back through Draw, which would otherwise put the
    // arcball on the view again.
    m_drawingSuppressed = true;
    if (view)
        view->RedrawView();
}

void CArcballState::Draw(CQUORView* view)
{
    // A paint of another view is passed over, as the arcball's size follows m_view.
    if (!view || view != m_view || m_drawingSuppressed)
        return;
    const TArcball ball = Arcball();
    const int R = static_cast<int>(ball.radius);
    const int r = static_cast<int>(ball.handle);
    // The ball, then the handles right, left, bottom and top: boxes as left, top, right and bottom edges.
    const int circles[5][3] = {
        {ball.cx, ball.cy, R},     {ball.cx - R, ball.cy, r}, {ball.cx + R, ball.cy, r},
        {ball.cx, ball.cy - R, r}, {ball.cx, ball.cy + R, r},
    };
    // Orbit mode draws through the view's draw manager; roll mode, or a view without a draw
    // manager, uses the GDC below.
    if (CQuorViewDrawMgr* drawMgr = view->GetViewDrawMgr(); m_throughDrawMgr && drawMgr) {
        drawMgr->DoBeginDraw(false, true, true);
        drawMgr->DoSetColor(kArcballColour, 0, false, false);
        const bool recording = drawMgr->DoEnableDisplayList(true);
        // DrawCircle gets unsigned edges, so a negative one is raised to 0 first; cast as it is,
        // -5 would become 4294967291.
        for (const auto& [x, y, radius] : circles)
            drawMgr->DrawCircle(static_cast<std::uint32_t>(std::max(0, x - radius)),
                                static_cast<std::uint32_t>(std::max(0, y - radius)),
                                static_cast<std::uint32_t>(std::max(0, x + radius - 1)),
                                static_cast<std::uint32_t>(std::max(0, y + radius - 1)), false);
        drawMgr->DoEnableDisplayList(recording);
        drawMgr->DoEndDraw(true);
        return;
    }
    krt::GDC dc(*view);
    dc.SelectPen(krt::GPen(krt::GColor::FromRef(kArcballColour), 1));
    dc.SelectBrush(krt::GBrush::None());
    // QRect counts both corner points as inside, hence the -1: centre 400 and radius 233 give 167
    // to 632, which is 466 pixels or twice the radius.
    for (const auto& [x, y, radius] : circles)
        dc.Ellipse(QRect(QPoint(x - radius, y - radius), QPoint(x + radius - 1, y + radius - 1)));
}

void CArcballState::SetZoneCursor(OrbitZone zone)
{
    if (!m_view)
        return;
    switch (zone) {
    case OrbitZone::TopBottom:
        m_view->setCursor(Qt::SizeVerCursor);
        break;
    case OrbitZone::LeftRight:
        m_view->setCursor(Qt::SizeHorCursor);
        break;
    case OrbitZone::Inside:
        m_view->setCursor(Qt::SizeAllCursor);
        break;
    case OrbitZone::Outside:
        m_view->setCursor(Qt::CrossCursor);
        break;
    }
}

void CArcballState::OnSetCursor()
{
    if (!m_view || m_owner.IsStatusMenuVisible())
        return;
    const QPoint client = m_view->mapFromGlobal(QCursor::pos());
    // The zone depends on m_state too, so during a handle drag the cursor keeps that handle's
    // shape wherever the pointer is.
    SetZoneCursor(GetOrbitZone(Arcball(), m_state, client.x(), client.y()));
}

// Fixes what later moves are measured from: the view system, the centre of the turn in the world,
// and the origin's offset from it. The origin is (0, 0, 0) in view coordinates, so the offset is
// the negated sight point: (2, 1, 50) gives (-2, -1, -50). The zone is found before SetState,
// because the state changes how GetOrbitZone judges a point.
void CArcballState::BeginDrag(TViewPixel point)
{
    if (!m_view)
        return;
    const TArcball ball = Arcball();
    const OrbitZone zone = GetOrbitZone(ball, m_state, point.x, point.y);
    m_start = GetViewSys(*m_view);
    const PNT_3D sight =
        SightPoint(GetProjSys(*m_view), GetViewWndVpt(*m_view).GetWindowRect().center(), TurnDepth(m_start));
    m_centre = m_start.ToWorld(sight);
    m_offset = PNT_3D{-sight.x, -sight.y, -sight.z};
    m_drag = BeginOrbitDrag(ball, zone, point.x, point.y);
    SetState(m_drag.state);
}

void CArcballState::OnLButtonDown(std::uint32_t flags, TViewPixel point)
{
    IOperation3DOribtState::OnLButtonDown(flags, point);
    BeginDrag(point);
}

void CArcballState::OnMouseMove(std::uint32_t flags, TViewPixel point)
{
    if (!m_view || !LeftDragging(m_dragging, flags))
        return;
    const TArcball ball = Arcball();
    const OrbitZone zone = GetOrbitZone(ball, m_state, point.x, point.y);
    // A handle drag keeps its zone, so it is TurnXY and Roll that change into each other here. The
    // crossing move itself turns nothing: its point becomes the new start, so the view does not
    // jump.
    if (DragStateOf(zone) != m_drag.state) {
        // Across the arcball's circle: the drag starts again from the view reached so far.
        SetZoneCursor(zone);
        BeginDrag(point);
        return;
    }
    // Starting from m_start each time keeps rounding from adding up over many moves, and bringing
    // the pointer back to the start point brings the start view back.
    CLeftRefSys turned = m_start;
    TurnByDrag(turned, ball, m_drag, point.x, point.y);
    PlaceAbout(turned, m_centre, m_offset);
    SetViewSys(*m_view, turned);
}

void CArcballState::OnLButtonUp(std::uint32_t flags, TViewPixel point)
{
    // A release after the drag was abandoned leaves the state alone.
    if (!m_dragging)
        return;
    IOperation3DOribtState::OnLButtonUp(flags, point);
    SetState(State::Orbit);
}

COperation3DOrbit::COperationOrbitState::COperationOrbitState(COperation3DOrbit& owner) : CArcballState(owner, true) {}

void COperation3DOrbit::COperationOrbitState::Enter(CQUORView* view)
{
    CArcballState::Enter(view);
    if (!view)
        return;
    krt::geom::RECT_3D volume = GetDataVolume(view->GetQUOR());
    // A drawing without a valid volume gets a box from -1 to 1 on each axis, which puts the pivot
    // at (0, 0, 0).
    if (!volume.validRegion())
        volume = krt::geom::RECT_3D({-1.0, -1.0, -1.0}, {1.0, 1.0, 1.0});
    m_pivot = volume.center();
    CQUORViewSetter setter(view, false);
    setter.ResyncWndVpt();
}

COperation3DOrbit::COperationRollState::COperationRollState(COperation3DOrbit& owner) : CArcballState(owner, false) {}

// --- pan, zoom and distance

COperation3DOrbit::COperationPanState::COperationPanState(COperation3DOrbit& owner)
    : IOperation3DOribtState(owner, State::Pan)
{}

void COperation3DOrbit::COperationPanState::OnSetCursor()
{
    if (m_view)
        m_view->setCursor(Qt::OpenHandCursor);
}

void COperation3DOrbit::COperationPanState::OnLButtonDown(std::uint32_t flags, TViewPixel point)
{
    // Without this the first move would pan by the distance from the last point of an earlier
    // drag.
    m_last = point;
    IOperation3DOribtState::OnLButtonDown(flags, point);
}

void COperation3DOrbit::COperationPanState::OnMouseMove(std::uint32_t flags, TViewPixel point)
{
    if (!m_view || !LeftDragging(m_dragging, flags))
        return;
    double sx = 0.0;
    double sy = 0.0;
    GetViewWndVpt(*m_view).GetScaleFactors(sx, sy);
    // Written as a negation so that a NaN factor is refused along with zero and negative ones,
    // before the divisions below.
    if (!(sx > 0.0 && sy > 0.0))
        return;
    // The view moves against the pointer so that the picture follows it: at a factor of 2, 10
    // pixels to the right give dx = -5. Client y grows downwards, hence the swapped order for dy.
    const double dx = (m_last.x - point.x) / sx;
    const double dy = (point.y - m_last.y) / sy;
    m_last = point;
    if (dx == 0.0 && dy == 0.0)
        return;
    CLeftRefSys sys = GetViewSys(*m_view);
    sys.Pan(dx, dy);
    SetViewSys(*m_view, sys);
}

void CRowDragState::OnSetCursor()
{
    if (m_view)
        m_view->setCursor(Qt::SizeVerCursor);
}

void CRowDragState::OnLButtonDown(std::uint32_t flags, TViewPixel point)
{
    if (!m_view)
        return;
    // The row is taken in screen coordinates, to match the screen height that ZoomDragFactors
    // gets.
    m_startY = m_view->clientToScreen(QPoint(point.x, point.y)).y();
    m_previous = 1.0;
    m_factors = ZoomDragFactors(m_startY, ScreenHeight());
    IOperation3DOribtState::OnLButtonDown(flags, point);
}

COperation3DOrbit::COperationZoomState::COperationZoomState(COperation3DOrbit& owner)
    : CRowDragState(owner, State::Zoom)
{}

void COperation3DOrbit::COperationZoomState::OnMouseMove(std::uint32_t flags, TViewPixel point)
{
    if (!m_view || !LeftDragging(m_dragging, flags))
        return;
    const int y = m_view->clientToScreen(QPoint(point.x, point.y)).y();
    const double scale = ZoomDragScale(m_factors, m_startY, y);
    // scale counts from the start of the drag, but the view already has the earlier part, so only
    // the change is passed on: after 1.2, a scale of 1.5 gives 1.25. m_previous starts at 1, so
    // the first move applies its scale whole.
    ZoomCenterView(*m_view, scale / m_previous);
    m_previous = scale;
}

COperation3DOrbit::COperationDistanceState::COperationDistanceState(COperation3DOrbit& owner)
    : CRowDragState(owner, State::Distance)
{}

// --- navigate

COperation3DOrbit::COperationNavigateState::COperationNavigateState(COperation3DOrbit& owner)
    : IOperation3DOribtState(owner, State::Navigate)
{}

namespace {

TNavigateSteps CurrentSteps()
{
    const Qt::KeyboardModifiers modifiers = krt::InputRouter::Instance().Modifiers();
    return NavigateSteps(modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier));
}

// The focus distance of a perspective changed by delta; one of 0.01 or less becomes 0.1.
void ChangeFocus(CQUORView& view, double delta)
{
    if (!IsViewPerspective(view))
        return;
    // From a focus of 5, a step of -10 gives -5, which becomes 0.1; a step of +10 from there gives
    // 10.1. The distance handed to SetPerspective thus stays above 0.01.
    double focus = GetFocusDistance(view) + delta;
    if (focus <= 0.01)
        focus = 0.1;
    CQUORViewSetter setter(&view, true);
    setter.SetPerspective(focus, GetFrontClipPlane(view), GetBackClipPlane(view));
}

} // namespace

void COperation3DOrbit::COperationNavigateState::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    (void)repeat, (void)flags;
    if (!m_view)
        return;
    const TNavigateSteps steps = CurrentSteps();
    CLeftRefSys sys = GetViewSys(*m_view);
    const PNT_3D origin = sys.GetOrigin();
    // The origin moves along the view's own axes, not the world's, so a step has the same
    // direction on the screen however the view is turned. Other characters return before the view
    // is written.
    switch (ch) {
    case '+':
        sys.SetOrigin(origin + steps.distance * sys.GetYAxis());
        break;
    case '-':
        sys.SetOrigin(origin - steps.distance * sys.GetYAxis());
        break;
    case '.':
        sys.SetOrigin(origin + steps.distance * sys.GetXAxis());
        break;
    case ',':
        sys.SetOrigin(origin - steps.distance * sys.GetXAxis());
        break;
    case 'q':
    case 'Q':
        ChangeFocus(*m_view, steps.distance);
        break;
    case 'a':
    case 'A':
        ChangeFocus(*m_view, -steps.distance);
        break;
    default:
        return;
    }
    SetViewSys(*m_view, sys);
}

void COperation3DOrbit::COperationNavigateState::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    (void)repeat, (void)flags;
    if (!m_view)
        return;
    const TNavigateSteps steps = CurrentSteps();
    CLeftRefSys sys = GetViewSys(*m_view);
    // Turns are about the point at the front plane's distance in front of the view, in the middle of the window.
    const PNT_3D sight =
        SightPoint(GetProjSys(*m_view), GetViewWndVpt(*m_view).GetWindowRect().center(), GetFrontClipPlane(*m_view));
    // Taken before any turn, as the same sight point would land elsewhere in the turned system.
    PNT_3D centre = sys.ToWorld(sight);
    switch (key) {
    case krt::vk::Prior:
        sys.RotateRefX(steps.angle);
        break;
    case krt::vk::Next:
        sys.RotateRefX(-steps.angle);
        break;
    case krt::vk::Left:
        sys.RotateRefY(steps.angle);
        break;
    case krt::vk::Right:
        sys.RotateRefY(-steps.angle);
        break;
    // Moving the centre carries the origin along, because PlaceAbout keeps the offset between
    // them: with plain steps, Up goes 10 units along the view Z axis.
    case krt::vk::Up:
        centre = centre + steps.distance * sys.GetZAxis();
        break;
    case krt::vk::Down:
        centre = centre - steps.distance * sys.GetZAxis();
        break;
    default:
        return;
    }
    // For a turn this sets the origin anew from the fixed centre, so the centre keeps its place in
    // the middle of the picture.
    PlaceAbout(sys, centre, {-sight.x, -sight.y, -sight.z});
    SetViewSys(*m_view, sys);
}
