/*
 * Draws a 3D polyline whose points are squared and levelled in UCS coordinates while the cursor
 * moves, with the base class adding each vertex. AdjustCurrentPosition corrects the cursor and
 * keeps the vertical step for the skeleton, and AddSegment works that step out again and inserts
 * it before the new vertex. The first segment fixes m_reference, which later squaring measures
 * against. Closing, by the Close action or by Enter, may complete a parallelogram, square the last
 * vertex or return to the first height, and is rolled back when the notification refuses it.
 */
#include "commands/create/COperationPSQR3D.h"

#include "commands/create/SquareSnap.h"
#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/model/entities/CEntModifiers.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "prompt/protocol/CPromptInterface.h"

#include <cmath>

namespace {

using A = COperationPolyline3D::Action;

constexpr std::uint32_t kBackspace = 8;

} // namespace

COperationPSQR3D::COperationPSQR3D(CQUOR* quor, std::int64_t param) : COperationPolyline3D(quor, kNumber, param) {}

// The corner keeps the x and y of the start and takes the z of the target, so the height changes
// first and the run is level: from (0,0,0) to (5,0,3) the step is (0,0,3).
std::optional<krt::geom::PNT_3D> COperationPSQR3D::StepTo(const krt::geom::PNT_3D& from,
                                                          const krt::geom::PNT_3D& to) const
{
    const CQUOR& quor = GetQUOR();
    if (quor.IsPSQR2D() || !quor.IsPSQRFlatRoof())
        return std::nullopt;
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(quor);
    const krt::geom::PNT_3D p = ucs.ToRefSys(from);
    const krt::geom::PNT_3D c = ucs.ToRefSys(to);
    // A purely vertical move needs no corner, since it would coincide with the target.
    if (std::abs(c.z - p.z) < quor.GetPSQRTolZ() || (p.x == c.x && p.y == c.y))
        return std::nullopt;
    return ucs.ToWorld({p.x, p.y, c.z});
}

bool COperationPSQR3D::AdjustCurrentPosition(krt::geom::PNT_3D& current) const
{
    // Cleared before the early return, so that the skeleton does not draw a step left from an
    // earlier cursor position.
    m_stepShown = false;
    if (m_logicalState != 0 || GetNoPntSelected() == 0)
        return false;
    const CQUOR& quor = GetQUOR();
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(quor);
    const krt::geom::PNT_3D p = ucs.ToRefSys(GetPntSelected(0));
    krt::geom::PNT_3D c = ucs.ToRefSys(current);
    // Squaring waits for a polyline because m_reference is only set once the first segment exists.
    if (GetPolyline() && quor.IsSquareActive())
        if (const auto snapped = SquareSnap(c.xy(), p.xy(), m_reference, quor.GetSquareRange()))
            c = {snapped->x, snapped->y, c.z};
    // With the height levelled here, the StepTo call below finds no difference and so no step.
    if (quor.IsPSQR2D() || std::abs(c.z - p.z) < quor.GetPSQRTolZ())
        c.z = p.z;
    current = ucs.ToWorld(c);
    if (const auto step = StepTo(GetPntSelected(0), current)) {
        m_step = *step;
        m_stepShown = true;
    }
    return true;
}

bool COperationPSQR3D::AddSegment()
{
    // The step is found from the two points themselves, so that typed points get it as clicked ones do.
    const std::optional<krt::geom::PNT_3D> step =
        m_logicalState == 0 ? StepTo(GetPntSelected(0), GetPntSelected(1)) : std::nullopt;
    // Read before the base call, after which a polyline exists and the first segment could not be
    // told from later ones.
    const bool first = GetPolyline() == nullptr;
    const krt::geom::PNT_3D start = GetPntSelected(0);
    if (!COperationPolyline3D::AddSegment())
        return false;
    qor::CEntPolyline3D& polyline = *GetPolyline();
    // The target is already the last vertex, so index count - 1 puts the corner just before it:
    // start, end becomes start, step, end.
    if (step)
        qor::CEntPolyline3DModifier(polyline).InsertCtrlPnt(polyline.GetNoCtrlPnts() - 1, *step);
    if (first) {
        const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(GetQUOR());
        const krt::geom::PNT_3D a = ucs.ToRefSys(start);
        const krt::geom::PNT_3D b = ucs.ToRefSys(polyline.GetCtrlPntPos(polyline.GetNoCtrlPnts() - 1));
        m_reference = {b.x - a.x, b.y - a.y};
    }
    return true;
}

void COperationPSQR3D::DoAction(long id)
{
    // An accepted Close goes through CloseOutline; a refused one is left to the base.
    if (id == static_cast<long>(A::Close) && AcceptAction(id)) {
        SetCurrentAction(id);
        CloseOutline();
        Prompt();
        return;
    }
    COperationPolyline3D::DoAction(id);
}

void COperationPSQR3D::CloseOutline()
{
    cancel();
    qor::CEntPolyline3D* polyline = GetPolyline();
    if (!polyline)
        return;
    const CQUOR& quor = GetQUOR();
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(quor);
    // The count and last position before any change; the rollback below relies on both.
    const std::uint32_t n = polyline->GetNoCtrlPnts();
    const krt::geom::PNT_3D lastWorld = polyline->GetCtrlPntPos(n - 1);
    const krt::geom::PNT_3D f = ucs.ToRefSys(polyline->GetCtrlPntPos(0));
    krt::geom::PNT_3D q = ucs.ToRefSys(lastWorld);
    bool appended = false;
    bool stepped = false;
    {
        qor::CEntPolyline3DModifier modifier(*polyline);
        // Three vertices are completed to a parallelogram by v2 - (v1 - v0): (0,0), (4,0), (4,3)
        // gives (0,3).
        if (n == 3) {
            const krt::geom::PNT_3D v1 = ucs.ToRefSys(polyline->GetCtrlPntPos(1));
            q = {q.x - (v1.x - f.x), q.y - (v1.y - f.y), q.z - (v1.z - f.z)};
            modifier.InsertCtrlPnt(3, ucs.ToWorld(q));
            appended = true;
        } else if (quor.IsSquareActive()) {
            const double range = quor.GetSquareRange();
            // The last vertex is squared against the first one, then that result against the
            // vertex before it; when the second snap finds nothing, the first result stands.
            if (const auto onFirst = SquareSnap(q.xy(), f.xy(), m_reference, range)) {
                const krt::geom::PNT_2D before = ucs.ToRefSys(polyline->GetCtrlPntPos(n - 2)).xy();
                const krt::geom::PNT_2D square = SquareSnap(*onFirst, before, m_reference, range).value_or(*onFirst);
                q = {square.x, square.y, q.z};
                modifier.MoveCtrlPnt(n - 1, ucs.ToWorld(q));
            }
        }
        // Compares the position as changed above. A last vertex at (0,3,2) with the first at
        // height 0 gets (0,3,0) after it, so the closing side runs level.
        if (!quor.IsPSQR2D() && quor.IsPSQRFlatRoof() && std::abs(f.z - q.z) >= quor.GetPSQRTolZ()) {
            modifier.InsertCtrlPnt(polyline->GetNoCtrlPnts(), ucs.ToWorld({q.x, q.y, f.z}));
            stepped = true;
        }
        modifier.Close(true);
    }
    if (!GetEventNotify().entityModify(*this, *polyline)) {
        qor::CEntPolyline3DModifier modifier(*polyline);
        modifier.Close(false);
        // The step vertex is last, so it goes before index 3 is removed or the old last vertex is
        // put back.
        if (stepped)
            modifier.RemoveCtrlPnt(polyline->GetNoCtrlPnts() - 1);
        if (appended)
            modifier.RemoveCtrlPnt(3);
        else
            modifier.MoveCtrlPnt(n - 1, lastWorld);
        rejectPoint();
        return;
    }
    purgePoints(0);
    Finish();
}

void COperationPSQR3D::OnEnter()
{
    if (IsPromptExecuted() && !CPromptInterface::GetInstance().SubmitTypedInput(true))
        return; // the pending text was the answer
    cancel();
    // Enter closes the outline whenever Close is accepted; otherwise the last vertex is taken back
    // and the command ends.
    if (AcceptAction(static_cast<long>(A::Close))) {
        CloseOutline();
        return;
    }
    TakeBackLastVertex();
    Finish();
}

void COperationPSQR3D::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    if (ch == kBackspace && !CPromptInterface::GetInstance().IsPromptVisible()) {
        DoAction(static_cast<long>(A::Undo));
        return;
    }
    COperationPolyline3D::OnChar(ch, repeat, flags);
}

void COperationPSQR3D::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    if (GetNoPntSelected() == 0)
        return;
    if (m_stepShown && m_logicalState == 0) {
        mark->AddConstructionLine(GetPntSelected(0), m_step);
        mark->AddConstructionLine(m_step, GetCurrentPoint());
    } else {
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
    }
}
