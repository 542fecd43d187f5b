// Mouse dispatch of the operation base: moves and left clicks become cursor moves and points, the middle button
// pans or opens the one-shot snap menu, the wheel zooms about the cursor; and the marks that follow the cursor.
#include "core/CQUOR.h"
#include "core/CQuorViewNotifier.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "operations/base/IOperation.h"
#include "operations/base/PointInput.h"
#include "operations/menus/PopupMenus.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEnt.h"
#include "platform/window/GWnd.h"
#include "platform/window/MessageBox.h"
#include "platform/window/TickCount.h"
#include "prompt/dyninput/CDynInput.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"
#include "view/strategy/CQUORViewSetter.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <QtWidgets/QMenu>

#include <array>
#include <cstdlib>

namespace {

// A middle-button drag of more pixels than this (x plus y), or a press held longer, pans (mode 3).
constexpr int kPanDistance = 5;
constexpr std::uint32_t kPanDelayMs = 300;
// The two factors are not reciprocals; their product is about 0.863.
constexpr double kWheelIn = 1.37;
constexpr double kWheelOut = 0.63;

// The one-shot snap menu: each item with the mask it sets; the settings item sets none.
struct TSnapItem
{
    std::uint32_t id;
    std::uint32_t mask;
};
// Kept out of the table below, so the loop that enables items by mask leaves it alone.
constexpr std::uint32_t kSnapSettingsItem = 40072;
constexpr std::array kSnapItems = {
    TSnapItem{40061, 0x1},
    TSnapItem{40062, 0x2},
    TSnapItem{40063, 0x4},
    TSnapItem{40064, 0x10},
    TSnapItem{40065, 0x20},
    TSnapItem{40066, 0x40},
    TSnapItem{40067, 0x80},
    TSnapItem{40068, 0x200},
    TSnapItem{40069, 0x100},
    TSnapItem{40070, 0x400},
    TSnapItem{40071, snapmask::kFreeDrawing},
};

} // namespace

// Places the pixel at the current elevation of the UCS. The world point is written only when true
// is returned; the UCS result is not needed here.
bool IOperation::MouseToWorld(TViewPixel point, krt::geom::PNT_3D& world) const
{
    IQUORViewStrategy* strategy = m_view ? m_view->GetViewStrategy() : nullptr;
    if (!strategy)
        return false;
    krt::geom::PNT_3D ucs;
    strategy->ScreenToUcsPoint(point.x, point.y, GetCurElavation(), ucs, world);
    return true;
}

// While the middle button is down, moves belong to the press: they pan or are dropped, and the
// operation's cursor stays put.
void IOperation::OnMouseMove(std::uint32_t flags, TViewPixel point)
{
    (void)flags;
    if (m_mButtonDown) {
        if (!m_panning) {
            const int moved = std::abs(point.x - m_mOrigin.x) + std::abs(point.y - m_mOrigin.y);
            // A move of 3 and 2 pixels sums to 5 and is still a click; 3 and 3 makes 6 and pans.
            // The time limit is examined only when a move arrives, so a long press without
            // movement still counts as a click.
            if (moved > kPanDistance || krt::GetTickCount() - m_mButtonTick > kPanDelayMs) {
                m_panning = true;
                HoldDynamicInput();
                if (m_view)
                    m_view->setCursor(Qt::ClosedHandCursor);
            }
        }
        double sx = 0.0;
        double sy = 0.0;
        // Pixels become view units, and y has the opposite sign because pixel rows grow downwards.
        // At a scale of 2, dragging 10 pixels to the right pans by -5 in x.
        if (m_panning && m_view && m_viewport) {
            m_viewport->GetScaleFactors(sx, sy);
            if (sx > 0.0 && sy > 0.0)
                PanView(*m_view, (m_mOrigin.x - point.x) / sx, (point.y - m_mOrigin.y) / sy);
            // Moving the origin along makes each pan a step from the last position. Until panning
            // starts it stays at the press, so the first step covers the whole distance so far.
            m_mOrigin = point;
        }
        return;
    }
    krt::geom::PNT_3D world;
    if (!(m_flags & DrivenByDigitizer) && !m_suspended && MouseToWorld(point, world))
        MoveCursor(world, AdjustAll);
}

void IOperation::OnLButtonDown(std::uint32_t flags, TViewPixel point)
{
    (void)flags;
    // Text waiting on the prompt is submitted first; when it cannot be, the click is no point.
    if (!CPromptInterface::GetInstance().SubmitTypedInput(false))
        return;
    krt::geom::PNT_3D world;
    if (!(m_flags & DrivenByDigitizer) && !m_suspended && MouseToWorld(point, world))
        InsertAdjustedPoint(world, AdjustAll, nullptr, true);
}

void IOperation::OnMButtonDown(std::uint32_t flags, TViewPixel point)
{
    (void)flags;
    if (!m_view || IsStatusMenuVisible())
        return;
    // The mode decides whether a press pans at once, opens the menu at once, or waits for
    // OnMouseMove and OnMButtonUp to tell the two apart.
    switch (CSystemVars::GetInstance().GetMBtnMode()) {
    case mbtnRealTimePan:
        StartMButtonPress(point, true);
        break;
    case mbtnSnapMenu:
        ShowTempOSnapperMenu(point);
        break;
    case mbtnPanOrSnapMenu:
        StartMButtonPress(point, false);
        break;
    default:
        break;
    }
}

// A press that never turned into a pan was a click and opens the snap menu. The button state and
// the capture are given up first, so moves that arrive while the menu runs are not taken for a
// drag.
void IOperation::OnMButtonUp(std::uint32_t flags, TViewPixel point)
{
    (void)flags;
    if (!m_mButtonDown)
        return;
    m_mButtonDown = false;
    krt::GWnd::ReleaseCapture();
    if (!m_panning) {
        ShowTempOSnapperMenu(point);
        return;
    }
    m_panning = false;
    RestoreDynamicInput();
}

void IOperation::OnMouseWheel(std::uint32_t flags, short delta, TViewPixel screenPoint)
{
    (void)flags;
    if (!m_view)
        return;
    // The wheel position comes in screen coordinates, while the zoom centre is needed in those of
    // the view.
    const QPoint client = m_view->screenToClient(QPoint(screenPoint.x, screenPoint.y));
    {
        // The inner block destroys the setter before listeners are notified below.
        CQUORViewSetter setter(m_view, true);
        setter.ZoomWindow(client.x(), client.y(), delta > 0 ? kWheelIn : kWheelOut);
    }
    GetEventNotify().OnMouseMove(m_current.x, m_current.y, m_current.z);
}

// With pan set the press pans from the first move; without it the press stays undecided until it
// passes the limits in OnMouseMove.
void IOperation::StartMButtonPress(TViewPixel point, bool pan)
{
    cancel();
    m_panning = pan;
    if (pan)
        HoldDynamicInput();
    else
        RestoreDynamicInput(); // a pan before switched it off: this press does not pan
    if (pan && m_view)
        m_view->setCursor(Qt::ClosedHandCursor);
    m_mOrigin = point;
    m_mButtonTick = krt::GetTickCount();
    m_mButtonDown = true;
    if (m_view)
        m_view->SetCapture();
}

void IOperation::EndMButtonPan()
{
    // Read before the flags are cleared, so the capture is released only if a press or pan was
    // under way.
    const bool captured = m_mButtonDown || m_panning;
    m_panning = false;
    m_mButtonDown = false;
    if (captured)
        krt::GWnd::ReleaseCapture();
    RestoreDynamicInput();
}

// The held flag is set only if the setting was on, so RestoreDynamicInput never switches on what
// the user had off. A repeated call finds the setting off and changes nothing.
void IOperation::HoldDynamicInput()
{
    CSystemVars& settings = CSystemVars::GetInstance();
    if (!settings.HasDynamicInput())
        return;
    m_dynInputHeld = true;
    settings.SetDynamicInput(false);
}

void IOperation::RestoreDynamicInput()
{
    // Reading and clearing the flag in one step makes extra calls harmless: only the first one
    // after a hold restores the setting.
    if (!std::exchange(m_dynInputHeld, false))
        return;
    CSystemVars::GetInstance().SetDynamicInput(true);
}

void IOperation::ShowTempOSnapperMenu(TViewPixel point)
{
    cancel();
    if (!m_view)
        return;
    const std::unique_ptr<QMenu> menu = LoadPopupMenu(popupmenu::kSnap);
    // An item is greyed out while selecting, or when the command's filter leaves nothing of its
    // mask. Items absent from the loaded menu are skipped.
    for (const TSnapItem& item : kSnapItems)
        if (QAction* action = FindMenuItem(*menu, item.id))
            action->setEnabled(!IsStatusSelecting() && AcceptTemporayOSnapper(item.mask) != 0);
    // OnMButtonDown ignores presses while this status is set, so a second menu cannot open over
    // this one.
    SetMenuVisible(true);
    m_view->setCursor(Qt::ArrowCursor);
    // The operation may end while the menu runs (its view closed): it stays alive until the end of the handler.
    const krt::Ref<IOperation> alive(this);
    const int chosen = krt::TrackPopupMenu(*menu, m_view->clientToScreen(QPoint(point.x, point.y)));
    SetMenuVisible(false);
    if (chosen == 0)
        return;
    if (static_cast<std::uint32_t>(chosen) == kSnapSettingsItem) {
        m_quor->ShowOSnapperSettings();
        return;
    }
    // Only an id from the table sets a one-shot snap; another id leaves the mode unchanged.
    for (const TSnapItem& item : kSnapItems)
        if (item.id == static_cast<std::uint32_t>(chosen))
            m_quor->SetTemporayOSnapper(item.mask);
}

void IOperation::DrawOperationMarks(IMark* snapMarker)
{
    if (IsFinished())
        return;
    if (Option(ValueId::DrawCursorMark)) {
        std::uint32_t type = GetCursorType();
        std::uint32_t mask = 0;
        krt::Ref<ISnapper> snapper;
        bool temporary = false;
        // Only the plain drawing cursor gets the snap variant; selecting cursors keep their type
        // even when a snapper applies.
        if (type == static_cast<std::uint32_t>(CursorType::Drawing) && IsSnapperApplicable(mask, snapper, temporary))
            type = static_cast<std::uint32_t>(CursorType::DrawingSnap);
        if (Option(ValueId::CursorMarkInEveryView))
            m_quor->GetViewNotifier().ShowMouseCursor(this, type, m_cursor);
        else if (m_view)
            m_view->DrawMouseCursor(this, type, m_cursor);
    }
    if (snapMarker && CSystemVars::GetInstance().GetShowOSnapMarker())
        m_quor->GetViewNotifier().ShowSnapMark(snapMarker);
    // A preview starts from a picked point, so nothing is drawn before the first one.
    if (m_pickedCount > 0 && Option(ValueId::DrawPreview))
        OnDrawOperationSkeleton();
}

void IOperation::OnDrawOperationSkeleton()
{
    SetColorTrace();
    const krt::Ref<COperationSkeletonMark> mark = COperationSkeletonMark::Create(m_traceColour);
    // The command's overload fills the mark first, then dynamic input adds its items to the same
    // mark. It is shown only if either of them added something.
    OnDrawOperationSkeleton(mark.get());
    if (CSystemVars::GetInstance().HasDynamicInput())
        if (CDynInput* dynInput = CDynInput::GetInstance())
            dynInput->AddSkeletonItems(*mark);
    if (mark->HasElements())
        m_quor->GetViewNotifier().ShowSkeleton(mark.get());
}
