// Point input of the operation base: a raw position becomes the cursor point and the current point (grid, grip
// attraction, object snap, magnet, ortho, the command's own step), and a click tries to add it to the picked
// points.
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "core/api/ViewApi.h"
#include "operations/base/IOperation.h"
#include "operations/base/PointInput.h"
#include "operations/grips/CGripHandler.h"
#include "operations/grips/CGripMark.h"
#include "operations/grips/IGrip.h"
#include "platform/geometry/WndVpt.h"
#include "prompt/dyninput/CDynInput.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/grid/CGrid.h"
#include "view/projector/IProjector.h"

#include <cmath>
#include <limits>

namespace {

// A directional grip's marker reaches this many grip sizes from the grip (its tip at 6 sizes).
constexpr double kDirMarkerReach = 7.0;

// Sum of the offsets along x and y, cheaper than a root and good enough to rank candidates:
// offsets of 3 and 4 give 7.
double L1(const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

} // namespace

// Takes the point by reference so that the dynamic input can change it. MoveCursor passes false
// for click and InsertAdjustedPoint passes true, which picks the tracking call. With the setting
// off or without an instance the point stays as it came.
void ApplyDynamicInputLocks(krt::geom::PNT_3D& point, bool click)
{
    if (!CSystemVars::GetInstance().HasDynamicInput())
        return;
    CDynInput* dynInput = CDynInput::GetInstance();
    if (dynInput && click)
        dynInput->TrackClick(point);
    else if (dynInput)
        dynInput->TrackPoint(point);
}

// A one-shot mode replaces the global snapper completely, even when its own snapper is null, as in
// free drawing. Without one, the global snapper is handed out even while object snap is off; only
// the mask of 0 tells the caller so.
void IOperation::GetActiveSnapperInfo(std::uint32_t& mask, krt::Ref<ISnapper>& snapper, bool& temporary) const
{
    temporary = m_temporaryMask != kNoTemporarySnap;
    if (temporary) {
        mask = m_temporaryMask;
        snapper = m_temporarySnapper;
        return;
    }
    snapper = krt::Ref<ISnapper>(m_quor->GetOSnapper());
    mask = m_quor->IsOSnapperOn() ? m_quor->GetOSnapperMask() : 0u;
}

// The temporary flag is filled in before a missing snapper ends the test, so it is valid on a
// false return too. A one-shot mask skips the command's filters, whereas the global mask passes
// both of them and counts as not applicable once nothing is left of it.
bool IOperation::IsSnapperApplicable(std::uint32_t& mask, krt::Ref<ISnapper>& snapper, bool& temporary) const
{
    GetActiveSnapperInfo(mask, snapper, temporary);
    if (!snapper)
        return false;
    if (temporary)
        return true;
    mask = AcceptTemporayOSnapper(AcceptGlobalOSnapper(mask));
    return mask != 0;
}

// Looks for the grip whose box or marker holds the cursor and is nearest to it in the view plane.
// Both outputs are written only on success, so a caller's values survive a false return.
bool IOperation::AttractToGrip(const krt::geom::PNT_3D& cursor, krt::geom::PNT_3D& attracted, int& gripIndex) const
{
    if (!m_view || !m_projector || !m_viewport || m_view->GetNoGrips() == 0)
        return false;
    krt::geom::PNT_2D p;
    double sx = 0.0;
    double sy = 0.0;
    m_viewport->GetScaleFactors(sx, sy);
    if (!(sx > 0.0) || !(sy > 0.0) || !m_projector->To2D(cursor, p))
        return false;
    const CGripHandler& handler = m_quor->GetGripHandler();
    const auto size = CSystemVars::GetInstance().GetGripsDim();
    // The grip size is in pixels and the search runs in view units, hence the division: a size of
    // 5 at a scale of 2 gives a half box of 2.5 units.
    const double hx = size / sx;
    const double hy = size / sy;
    const krt::geom::CProjSys& projection = GetProjSys(*m_view);

    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    krt::geom::PNT_2D bestMarker;
    // Only the grips near the cursor are looked at: a point grip within its box, a directional one whose marker
    // may reach the cursor.
    const krt::geom::RECT_2D near(p.x - kDirMarkerReach * hx, p.y - kDirMarkerReach * hy, p.x + kDirMarkerReach * hx,
                                  p.y + kDirMarkerReach * hy);
    // The rectangle is only a coarse filter, reaching 17.5 units each way for a half box of 2.5;
    // the exact test for each grip type follows in the loop.
    for (const std::uint32_t i : m_view->GetGripLocator().Within(near)) {
        const IGrip* grip = handler.GetGrip(i);
        const krt::geom::PNT_2D& g = m_view->GetGripPos(i);
        if (!grip || !std::isfinite(g.x))
            continue;
        // Infinity means not hit: a grip that fails its test below, or has another type, can never
        // become the best one.
        double distance = std::numeric_limits<double>::infinity();
        krt::geom::PNT_2D marker = g;
        // The comparison is strict, so a cursor exactly on the edge of the box misses the grip.
        if (grip->GetType() == static_cast<std::uint32_t>(IGrip::Type::Point)) {
            if (std::abs(p.x - g.x) < hx && std::abs(p.y - g.y) < hy)
                distance = L1(p, g);
        } else if (grip->GetType() == static_cast<std::uint32_t>(IGrip::Type::Directional)) {
            const double angle = WorldAngleToViewAngle(grip->GetDirAngle(), projection);
            double c = 0.0;
            double s = 0.0;
            // The test also yields c and s, which place the marker. Distance is then measured to
            // the marker instead of the grip, because the marker is what the user aims at.
            if (IsInDirGripMarker(p, *m_viewport, g, angle, size, c, s)) {
                marker = GetDirGripMarkerPos(g, *m_viewport, size, c, s);
                distance = L1(p, marker);
            }
        }
        // Strictly nearer wins; among equals the lower index stays.
        if (distance < bestDistance || (distance == bestDistance && best >= 0 && static_cast<int>(i) < best)) {
            best = static_cast<int>(i);
            bestDistance = distance;
            bestMarker = marker;
        }
    }
    if (best < 0)
        return false;
    const IGrip& winner = *handler.GetGrip(static_cast<std::uint32_t>(best));
    winner.GetPos(attracted);
    if (winner.GetType() == static_cast<std::uint32_t>(IGrip::Type::Directional)) {
        // The cursor sits on the marker as the view shows it, at the grip's depth.
        const krt::geom::CLeftRefSys viewSys = GetViewSys(*m_view);
        krt::geom::PNT_3D local = viewSys.ToRefSys(attracted);
        local.x = bestMarker.x;
        local.y = bestMarker.y;
        attracted = viewSys.ToWorld(local);
    }
    gripIndex = best;
    return true;
}

// Runs the steps in a fixed order, each on the result of the one before. The cursor is where the
// pointer is shown and current is the point a click would add; they are equal up to the object
// snap, and while selecting they stay equal because the later steps are skipped.
void IOperation::AdjustPosition(const krt::geom::PNT_3D& position, IOperationAdjustment adjustment,
                                krt::geom::PNT_3D& cursor, krt::geom::PNT_3D& current, CCursorParam& param) const
{
    const bool selecting = IsStatusSelecting();
    // Copied before anything else because position may be the very object cursor refers to, as
    // when MoveCursor is given m_cursor. It is not read again after this.
    cursor = position;
    // Rounding is done in UCS coordinates, so the grid follows the current UCS rather than the
    // world axes.
    if ((adjustment & AdjustGrid) && !selecting && m_view) {
        const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(*m_quor);
        krt::geom::PNT_3D local = ucs.ToRefSys(cursor);
        SnapCoord(GetViewGrid(*m_view), local);
        cursor = ucs.ToWorld(local);
    }
    if (adjustment & AdjustGrip) {
        krt::geom::PNT_3D attracted;
        if (AttractToGrip(cursor, attracted, param.gripIndex))
            cursor = attracted;
    }
    current = cursor;
    if (selecting)
        return;

    if (adjustment & AdjustOSnap)
        SnapCurrent(cursor, current, param);

    // Ortho needs a base, so it starts with the second point and measures from the last picked
    // one. It works on current alone, leaving the cursor under the pointer, and applies to a
    // snapped point as well.
    if ((adjustment & AdjustOrtho) && m_pickedCount > 0 && Option(ValueId::Ortho) && IsOrtho(*m_quor) && m_view) {
        const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(*m_quor);
        const krt::geom::PNT_3D base = ucs.ToRefSys(m_picked[m_pickedCount - 1]);
        krt::geom::PNT_3D local = ucs.ToRefSys(current);
        OrthoTransform(GetViewGrid(*m_view), base, local);
        current = ucs.ToWorld(local);
    }
    if (adjustment & AdjustOwn)
        AdjustCurrentPosition(current);
}

void IOperation::SnapCurrent(krt::geom::PNT_3D& cursor, krt::geom::PNT_3D& current, CCursorParam& param) const
{
    std::uint32_t mask = 0;
    krt::Ref<ISnapper> snapper;
    // Recorded before any early return, since InsertAdjustedPoint decides from applicable and
    // temporary how to treat a click that found nothing.
    param.applicable = IsSnapperApplicable(mask, snapper, param.temporary);
    krt::geom::PNT_2D p;
    if (!param.applicable || !m_view || !m_projector || !m_viewport || !m_projector->To2D(current, p))
        return;
    double sx = 0.0;
    double sy = 0.0;
    m_viewport->GetScaleFactors(sx, sy);
    if (!(sx > 0.0) || !(sy > 0.0))
        return;
    const double aperture = m_snapAperture;
    // With nothing picked the first slot is passed to avoid an index of -1; the count of 0 goes
    // along with it.
    const krt::geom::PNT_3D& last = m_pickedCount > 0 ? m_picked[m_pickedCount - 1] : m_picked[0];
    const CSystemVars& settings = CSystemVars::GetInstance();
    // The aperture is in pixels and is converted for each axis: 10 pixels at a scale of 4 search
    // 2.5 units around the point.
    if (snapper->Snap(*m_view, p, aperture / sx, aperture / sy, last, m_pickedCount, param.result)) {
        param.snapped = true;
        current = param.result.point;
        if (m_quor->IsPlanimetricOSnapper()) {
            // A planimetric snap keeps the plan position at the operation's height in the current UCS.
            const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(*m_quor);
            krt::geom::PNT_3D local = ucs.ToRefSys(current);
            local.z = GetCurElavation();
            current = ucs.ToWorld(local);
        }
        krt::geom::PNT_2D q;
        // The point is projected again because the snapper, or the change of height above, may
        // have moved it in the view. The cursor jumps only if the point is within the aperture on
        // both axes: with an aperture of 10 and a scale of 2, an offset of 4 units is 8 pixels and
        // pulls, 6 units is 12 and does not.
        if (settings.GetEnableOSnapMagnet() && m_projector->To2D(current, q) &&
            std::abs((q.x - p.x) * sx) <= aperture && std::abs((q.y - p.y) * sy) <= aperture)
            cursor = current;
    }
    if (param.snapped && settings.GetShowOSnapTooltip())
        m_view->ShowToolTip(snapper->GetSnapPointString());
    else
        m_view->HideToolTip();
}

bool IOperation::AdjustOwnPoints(const krt::geom::PNT_3D& position, std::uint32_t adjustment, CCursorParam& param)
{
    cancel();
    if (!m_projector)
        return false;
    AdjustPosition(position, static_cast<IOperationAdjustment>(adjustment), m_cursor, m_current, param);
    return true;
}

// The caller may pass a param to learn what the move hit; otherwise a local one serves. Dynamic
// input is consulted only for the master view and alters m_current, never m_cursor.
void IOperation::MoveCursor(const krt::geom::PNT_3D& position, std::uint32_t adjustment, CCursorParam* param)
{
    CCursorParam local;
    CCursorParam& cursor = param ? *param : local;
    if (!AdjustOwnPoints(position, adjustment, cursor))
        return;
    if (m_view && IsMasterView(*m_view))
        ApplyDynamicInputLocks(m_current, false);
    GetEventNotify().OnMouseMove(m_current.x, m_current.y, m_current.z);
    const CQuorViewDrawMgr* drawer = m_view ? m_view->GetViewDrawMgr() : nullptr;
    if (drawer && !drawer->IsDrawInterrupted())
        DrawOperationMarks(cursor.snapped ? cursor.result.mark.get() : nullptr);
}

void IOperation::RedrawMarks()
{
    // This is a full move from the stored cursor: m_current is adjusted anew and listeners are
    // notified, not just the marks redrawn.
    MoveCursor(m_cursor, AdjustAll);
}

// Leaves out the dynamic input's locked values, which OnLButtonDown asks for by calling
// InsertAdjustedPoint itself.
void IOperation::InsertPoint(const krt::geom::PNT_3D& position, std::uint32_t adjustment, CCursorParam* param)
{
    InsertAdjustedPoint(position, adjustment, param, false);
}

void IOperation::InsertAdjustedPoint(const krt::geom::PNT_3D& position, std::uint32_t adjustment, CCursorParam* param,
                                     bool dynamicInputLocks)
{
    // While cycling through entities a click only steps to the next one and adds no point.
    if (ImCycling()) {
        SelectNextEntInCycle();
        return;
    }
    CCursorParam local;
    CCursorParam& cursor = param ? *param : local;
    if (!AdjustOwnPoints(position, adjustment, cursor))
        return;
    // The locked values of the dynamic input come last, after grid, snap and ortho, as for a mouse move.
    if (dynamicInputLocks)
        ApplyDynamicInputLocks(m_current, true);
    // Stored ahead of the checks below, so a refused click updates it too.
    m_lastGrip = cursor.gripIndex;

    // A refusal replays the click as a move. The mask drops grid and grip, which m_cursor has
    // already been through, and keeps the rest: 0xFFFF becomes 0xFF00, which still holds 0x100,
    // 0x200 and 0x400.
    const auto refuse = [&] { MoveCursor(m_cursor, adjustment & 0xFF00u, param); };
    if (!cursor.applicable) {
        // A one-shot mode without a snapper (free drawing, a dialog point) is used up by this point.
        if (m_temporaryMask == snapmask::kFreeDrawing ||
            (m_temporaryMask != kNoTemporarySnap && (m_temporaryMask & snapmask::kCoordDialog)))
            m_temporaryMask = kNoTemporarySnap;
    } else {
        // A hit uses up the one-shot snapper, and so does a miss if the command drops it after a
        // click; KeepTemporarySnapper overrules both. This comes before the refusals, so a point
        // turned down further on has used it up as well.
        if (cursor.temporary && !Option(ValueId::KeepTemporarySnapper) &&
            (cursor.snapped || Option(ValueId::DropSnapperAfterClick))) {
            m_temporarySnapper.reset();
            m_temporaryMask = kNoTemporarySnap;
        }
        if (!cursor.snapped && !CSystemVars::GetInstance().GetAcceptOSnapNone())
            return refuse();
    }
    // The array holds four points; a fifth is refused, even while no command purges. A point that snap, ortho or
    // a locked value carried beyond the numbers is no point.
    if (m_pickedCount >= kMaxPickedPoints || !std::isfinite(m_current.x) || !std::isfinite(m_current.y) ||
        !std::isfinite(m_current.z))
        return refuse();
    // Listeners can veto the point here, while the picked points are still unchanged.
    if (!GetEventNotify().OnAcceptPoint(*this, m_current.x, m_current.y, m_current.z))
        return refuse();

    // The slot is filled at the old count before CountNewPoint runs; the progress call then
    // receives the count as it stands afterwards.
    m_picked[m_pickedCount] = m_current;
    CountNewPoint();
    // Only an accepted point goes into the polyline it snapped on.
    if (cursor.snapped)
        InsertSnappedVertex(*this, cursor.result, m_current);
    if (GetEventNotify().operationProgress(*this, m_pickedCount))
        doLButtonDown(static_cast<IOperationAdjustment>(adjustment));
    DrawOperationMarks(nullptr);
}
