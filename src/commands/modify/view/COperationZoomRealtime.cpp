/*
 * Pans or zooms the active view step by step while the left button is held, with the wheel and a
 * right-button menu as further ways to change it. The button press stores where the drag began,
 * each move applies only the change since the previous one, and the release ends the drag. Attach
 * saves the starting view and switches off the view's own recording; FileRun, reached from both
 * Finish and OperationReplaced, files that start view if the view changed and switches recording
 * on again. Each Attach that turns recording off therefore relies on one of those two endings.
 */
#include "commands/modify/view/COperationZoomRealtime.h"

#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "operations/menus/PopupMenus.h"
#include "platform/geometry/WndVpt.h"
#include "platform/window/GWnd.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Messages.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <utility>

namespace {

constexpr double kUpward = 3.0;
constexpr double kDownward = 0.75;
constexpr double kMinScale = 0.25;
constexpr double kMaxScale = 4.0;
constexpr double kWheelIn = 1.37;
constexpr double kWheelOut = 0.63;

// The items of the command's menu.
constexpr std::uint32_t kExtentsItem = 40031, kZoomItem = 40032, kPanItem = 40033, kPreviousItem = 40034;
constexpr std::uint32_t kExitItem = 40035;

} // namespace

TZoomDragFactors ZoomDragFactors(int y0, int screenHeight) noexcept
{
    // A start on the top row, or on a monitor below the screen's height, would divide by zero or less.
    return {kUpward / std::max(y0, 1), kDownward / std::max(screenHeight - y0, 1)};
}

// Gives 1 at the start row, more above it and less below it. With y0 = 600 on a screen 1000 high
// the factors are 0.005 and 0.001875, so row 500 gives 1.5 and row 800 gives 0.625. The top row
// reaches 4 and the bottom 0.25, the same values as the limits.
double ZoomDragScale(const TZoomDragFactors& factors, int y0, int y) noexcept
{
    const double factor = y < y0 ? factors.upward : factors.downward;
    return std::clamp(1.0 - (y - y0) * factor, kMinScale, kMaxScale);
}

COperationZoomRealtime::COperationZoomRealtime(CQUOR* quor, long number)
    : IOperation(quor, number, 0, static_cast<short>(number == kPanNumber ? State::Pan : State::Zoom),
                 static_cast<short>(number == kPanNumber ? State::Pan : State::Zoom), 0),
      m_menu(LoadPopupMenu(popupmenu::kPanZoom))
{
    SetValueLong(static_cast<int>(ValueId::Ortho), 0);
}

COperationZoomRealtime::~COperationZoomRealtime() = default;

void COperationZoomRealtime::DisplayFirstMsgOnDlgPrompt()
{
    CPromptInterface::GetInstance().ShowText(qor::LoadStr(qor::Str::ZoomRealtimeHelp), true);
}

void COperationZoomRealtime::OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message)
{
    (void)hitTest, (void)message;
    // While the menu is up the cursor stays the arrow that OnRButtonDown has set.
    if (!wnd || IsStatusMenuVisible())
        return;
    wnd->setCursor(m_physicalState == static_cast<short>(State::Zoom) ? Qt::SizeVerCursor : Qt::OpenHandCursor);
}

void COperationZoomRealtime::OnLButtonDown(std::uint32_t flags, TViewPixel point)
{
    (void)flags;
    CQUORView* view = GetActiveView();
    if (!view)
        return;
    // With the mouse captured, moves and the button release still arrive when the pointer leaves
    // the view during a drag.
    view->SetCapture();
    m_last = point;
    m_dragging = true;
    if (m_physicalState != static_cast<short>(State::Zoom))
        return;
    m_previousFactor = 1.0;
    m_dragStart = point;
    // The zoom is measured in screen rows, not view rows, because its factors depend on the room
    // left above and below the start on the whole screen.
    const QPoint screen = view->clientToScreen(QPoint(point.x, point.y));
    m_dragStartScreenX = screen.x();
    m_dragStartScreenY = screen.y();
    const QScreen* display = QGuiApplication::primaryScreen();
    const int height = display ? display->geometry().height() : 0;
    m_factors = ZoomDragFactors(m_dragStartScreenY, height);
}

void COperationZoomRealtime::OnMouseMove(std::uint32_t flags, TViewPixel point)
{
    CQUORView* view = GetActiveView();
    if (!m_dragging || !(flags & krt::mk::LButton) || !view)
        return;
    if (m_physicalState == static_cast<short>(State::Pan)) {
        double sx = 0.0;
        double sy = 0.0;
        if (const krt::geom::CWndVpt* viewport = GetViewport())
            viewport->GetScaleFactors(sx, sy);
        // Pixels are divided by the scale to get view units: at 2 pixels per unit, a move of 10
        // pixels to the right pans by -5. The y difference is reversed because pixel rows grow
        // downwards. Without a viewport both scales stay 0 and the step is skipped.
        if (sx > 0.0 && sy > 0.0)
            PanView(*view, (m_last.x - point.x) / sx, (point.y - m_last.y) / sy);
        m_last = point;
        return;
    }
    const QPoint screen = view->clientToScreen(QPoint(point.x, point.y));
    const double scale = ZoomDragScale(m_factors, m_dragStartScreenY, screen.y());
    // The scale counts from the start of the drag, but the view already holds the earlier steps,
    // so only the ratio is applied: going from 1.5 to 1.8 zooms by 1.2. The lower limit of 0.25
    // keeps the divisor from being zero.
    ZoomCenterView(*view, scale / m_previousFactor);
    m_previousFactor = scale;
}

void COperationZoomRealtime::OnLButtonUp(std::uint32_t flags, TViewPixel point)
{
    (void)flags, (void)point;
    // A release that ends no drag of this command must not release the capture.
    if (!std::exchange(m_dragging, false))
        return;
    krt::GWnd::ReleaseCapture();
}

void COperationZoomRealtime::OnMouseWheel(std::uint32_t flags, short delta, TViewPixel screenPoint)
{
    (void)flags, (void)screenPoint;
    if (CQUORView* view = GetActiveView())
        ZoomCenterView(*view, delta > 0 ? kWheelIn : kWheelOut);
}

void COperationZoomRealtime::OnRButtonDown(std::uint32_t flags, TViewPixel point)
{
    (void)flags;
    CQUORView* view = GetActiveView();
    if (!view)
        return;
    // Holds a reference through the menu and the choice, since Finish may drop the last other one
    // while this method is still running.
    const krt::Ref<IOperation> alive(this);
    const bool zoom = m_physicalState == static_cast<short>(State::Zoom);
    if (QAction* action = FindMenuItem(*m_menu, kZoomItem)) {
        action->setCheckable(true);
        action->setChecked(zoom);
    }
    if (QAction* action = FindMenuItem(*m_menu, kPanItem)) {
        action->setCheckable(true);
        action->setChecked(!zoom);
    }
    SetMenuVisible(true);
    view->setCursor(Qt::ArrowCursor);
    const auto chosen =
        static_cast<std::uint32_t>(krt::TrackPopupMenu(*m_menu, view->clientToScreen(QPoint(point.x, point.y))));
    SetMenuVisible(false);
    switch (chosen) {
    case kExitItem:
        Finish();
        break;
    case kZoomItem:
        SetNumber(kZoomNumber);
        SetState(static_cast<short>(State::Zoom));
        break;
    case kPanItem:
        SetNumber(kPanNumber);
        SetState(static_cast<short>(State::Pan));
        break;
    case kPreviousItem:
        // Returns to the view this run started from, not to the last step. The memento is kept, so
        // the item can be chosen again.
        if (m_startMemento)
            view->SetMemento(*m_startMemento);
        break;
    case kExtentsItem:
        ZoomExtents(*view);
        break;
    default:
        break;
    }
}

void COperationZoomRealtime::Attach(CQUORView* view)
{
    CQUORView* bound = GetActiveView();
    // Detaching with a null view also ends the run. Finish comes before the base class changes the
    // binding, so FileRun still reaches the view that was bound.
    if (bound && view != bound) {
        Finish();
        return;
    }
    IOperation::Attach(view);
    if (view && !m_startMemento) {
        m_startMemento = view->CreateMemento();
        // The drag steps record nothing by themselves: the end files the run's one entry.
        view->StoreMemento(false);
    }
}

void COperationZoomRealtime::NotifyViewDestroy(CQUORView* view)
{
    // FileRun checks this flag so that it does not call into a view that is being destroyed.
    if (view && view == GetActiveView())
        m_viewDestroyed = true;
}

void COperationZoomRealtime::FileRun()
{
    // The memento is taken out of the member first, so one start view is not filed twice if the
    // run is ended by more than one path.
    const krt::Ref<krt::IMemento> start = std::move(m_startMemento);
    CQUORView* view = GetActiveView();
    if (m_viewDestroyed || !view)
        return;
    if (start && view->HasChanged(*start))
        view->PushMemento(start.get());
    view->StoreMemento(true);
}

void COperationZoomRealtime::OperationReplaced()
{
    FileRun();
    IOperation::OperationReplaced();
}

void COperationZoomRealtime::Finish()
{
    // The command can end in the middle of a drag, and the capture must not outlive it.
    if (std::exchange(m_dragging, false))
        krt::GWnd::ReleaseCapture();
    FileRun();
    IOperation::Finish();
}
