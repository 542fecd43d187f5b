/*
 * Grows one 2D polyline that is already in its table while it is being drawn. The first click is
 * only held; the second creates the polyline and sets the reference direction, and later clicks
 * append vertices. Point 0 always returns to the last vertex, so a second held point means a new
 * click. Snapping and closing work in the polyline's own system, where the reference is kept.
 * Listeners may refuse a new vertex or the closing, and the change is then taken back.
 */
#include "commands/create/COperationPSQR.h"

#include "commands/create/SquareSnap.h"
#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEntModifiers.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntTable.h"
#include "prompt/protocol/CPromptInterface.h"

namespace {

using A = COperationPSQR::Action;

constexpr std::uint32_t kBackspace = 8;
constexpr std::uint16_t kLtGenFlag = 32;

} // namespace

COperationPSQR::COperationPSQR(CQUOR* quor, std::int64_t param)
    : COperationGrowingPolyline(quor, kNumber, param, static_cast<long>(Action::StartPoint))
{}

bool COperationPSQR::AcceptAction(long id) const
{
    // Closing needs at least three vertices. OnEnter uses this same test to choose between closing
    // and just ending.
    if (id == static_cast<long>(A::Close))
        return (m_polyline ? m_polyline->GetNoCtrlPnts() : GetNoPntSelected()) > 2;
    return id == action::kStart || id == 102 || (id >= 2 && id <= 4);
}

void COperationPSQR::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    if (id != action::kStart && (id < 1 || id > 4)) {
        COperationGrowingPolyline::SetDlgPromptNextState(state);
        return;
    }
    // Set with each of these prompts, because DoAction takes its limits from here when the point
    // is read.
    m_counts = answer::kPoint;
    // The question depends on what is held, not on which action was last, so it also fits after an
    // undo: with no polyline and no point, the start is asked for again.
    if (!m_polyline && GetNoPntSelected() == 0) {
        Ask(A::StartPoint, qor::Str::SpecifyStartPoint, {}, m_counts);
        return;
    }
    if (m_polyline && m_polyline->GetNoCtrlPnts() >= 3)
        Ask(A::NextPoint, qor::Str::SpecifyNextPoint, {{A::Undo, qor::Str::KwUndo}, {A::Close, qor::Str::KwClose}},
            m_counts);
    else
        Ask(A::NextPoint, qor::Str::SpecifyNextPoint, {{A::Undo, qor::Str::KwUndo}}, m_counts);
}

void COperationPSQR::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    switch (static_cast<A>(id)) {
    case A::Close:
        CloseOutline();
        return;
    case A::StartPoint:
    case A::NextPoint:
        // A point that cannot be read ends the command.
        if (!GetPntByDlgPrompt(static_cast<std::uint32_t>(m_counts.min), static_cast<std::uint32_t>(m_counts.max)))
            Finish();
        return;
    case A::Undo:
        Undo();
        return;
    case A::Start:
        COperationGrowingPolyline::DoAction(id);
        return;
    }
}

bool COperationPSQR::AdjustCurrentPosition(krt::geom::PNT_3D& current) const
{
    // The first segment is free, since it is the one that sets the reference direction.
    if (!m_polyline || !GetQUOR().IsSquareActive())
        return false;
    const qor::CEntPolyline2DWorldConverter converter(*m_polyline);
    // The snap compares with vertices and a reference kept in the polyline's system, so the cursor
    // is converted there and back. With the reference along x and the last vertex at (10,0), a
    // cursor at (10.2,7) that is in range goes to (10,7). Without a snap the cursor is left
    // unchanged.
    const krt::geom::PNT_3D local = converter.GetModelPos(current);
    const std::optional<krt::geom::PNT_2D> snapped =
        SquareSnap(local.xy(), m_polyline->GetCtrlPntPos(m_polyline->GetNoCtrlPnts() - 1), m_reference,
                   GetQUOR().GetSquareRange());
    if (!snapped)
        return false;
    current = converter.GetWorldPos(*snapped);
    return true;
}

void COperationPSQR::doLButtonDown(IOperationAdjustment adjustment)
{
    if (GetNoPntSelected() >= 2) {
        if (IsClickOnLastPoint(adjustment)) {
            // The click itself must go first. Undo drops a pending second point if there is one,
            // and would then leave the last vertex in place.
            rejectPoint();
            Undo();
            return;
        }
        if (!AddVertex())
            return;
    }
    Prompt();
}

bool COperationPSQR::AddVertex()
{
    CQUOR& quor = GetQUOR();
    const double width = GetPLineWid(quor);
    if (!m_polyline) {
        // The vertices and the elevation in the system of the polyline's own normal, the UCS Z axis.
        const krt::geom::VECTOR_3D& normal = GetCurUcsRefSys(quor).GetZAxis();
        const krt::geom::CEcs ecs(normal);
        const krt::geom::PNT_3D p0 = ecs.ToRefSys(GetPntSelected(0));
        const krt::geom::PNT_3D p1 = ecs.ToRefSys(GetPntSelected(1));
        krt::Ref<qor::CEntPolyline2D> polyline = CreateEntPolyline2D(quor, p0.z, IsPLineGen(quor) ? kLtGenFlag : 0, 0);
        qor::CEntTable* table = GetTargetEntTable();
        // Nothing has been added to the document up to here, so there is nothing to take back.
        if (!polyline || !table)
            return false;
        polyline->SetExtrusion(normal);
        polyline->SetElevation(p0.z);
        polyline->SetCtrlPnts(
            {qor::CVertex2D::Create(p0.xy(), 0.0, width, width), qor::CVertex2D::Create(p1.xy(), 0.0, width, width)});
        // Asked before the polyline enters the table; a refusal drops the click and the entity is
        // never added.
        if (!GetEventNotify().entityCreate(*this, *polyline)) {
            rejectPoint();
            return false;
        }
        // Taken from the first two points and not normalised: (1,1) and (5,1) give (4,0). It stays
        // the same for all later vertices.
        m_reference = krt::geom::VECTOR_2D{p1.x - p0.x, p1.y - p0.y};
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        table->Add(polyline.get(), true);
        // A plain pointer, since the table holds the entity from now on; TakeBackLastVertex has to
        // clear it on removal.
        m_polyline = polyline.get();
        SetGrown(m_polyline);
    } else {
        const krt::geom::PNT_2D at = qor::CEntPolyline2DWorldConverter(*m_polyline).GetModelPos(GetPntSelected(1)).xy();
        // The count before the insertion is the index of the new vertex, and a refusal below
        // removes that same index.
        const std::uint32_t n = m_polyline->GetNoCtrlPnts();
        qor::CEntPolyline2DModifier(*m_polyline).InsertCtrlPnt(n, qor::CVertex2D::Create(at, 0.0, width, width));
        if (!GetEventNotify().entityModify(*this, *m_polyline)) {
            qor::CEntPolyline2DModifier(*m_polyline).RemoveCtrlPnt(n);
            rejectPoint();
            return false;
        }
    }
    HoldAtLastVertex();
    purgePoints(1);
    return true;
}

void COperationPSQR::HoldAtLastVertex()
{
    // Read back from the polyline, not from the click, so the next segment starts exactly at the
    // stored vertex in the polyline's plane.
    const krt::geom::PNT_3D end =
        qor::CEntPolyline2DWorldConverter(*m_polyline).GetCtrlPntWorldPos(m_polyline->GetNoCtrlPnts() - 1);
    SetPntSelected(0, end);
    SetValuePoint(static_cast<int>(PointId::Current), end);
    GetQUOR().SetLastDraw(end);
}

void COperationPSQR::TakeBackLastVertex()
{
    // Only the first click can be held here, so dropping it returns the command to its start.
    if (!m_polyline) {
        purgePoints(0);
        return;
    }
    qor::CEntPolyline2DModifier(*m_polyline).RemoveCtrlPnt(m_polyline->GetNoCtrlPnts() - 1);
    GetEventNotify().entityModify(*this, *m_polyline);
    if (m_polyline->GetNoCtrlPnts() > 1) {
        HoldAtLastVertex();
    } else {
        CQUOR& quor = GetQUOR();
        // One vertex makes no segment, so the polyline is removed and its remaining vertex becomes
        // the held start point, as after the first click. The position is read before the table
        // gives up the entity.
        GetEventNotify().entityDelete(*this, *m_polyline);
        const krt::geom::PNT_3D start = qor::CEntPolyline2DWorldConverter(*m_polyline).GetCtrlPntWorldPos(0);
        SetPntSelected(0, start);
        SetValuePoint(static_cast<int>(PointId::Current), start);
        quor.ClearLastDraw();
        if (qor::CEntTable* table = m_polyline->GetEntTable()) {
            const krt::CEventBracket change(quor.GetQuorSourceEvent());
            table->Remove(m_polyline, true, false);
        }
        // Both this pointer and the one given to the base class are cleared, because the entity
        // has left its table.
        m_polyline = nullptr;
        SetGrown(nullptr);
    }
    purgePoints(1);
}

void COperationPSQR::Undo()
{
    cancel();
    // A click still waiting as the second point is dropped first; only without one does a vertex
    // go.
    if (GetNoPntSelected() >= 2)
        rejectPoint();
    else
        TakeBackLastVertex();
    // Set here because a click on the last point also leads to this method, without passing
    // through DoAction.
    SetCurrentAction(static_cast<long>(A::Undo));
    Prompt();
}

void COperationPSQR::CloseOutline()
{
    cancel();
    if (!m_polyline)
        return;
    const std::uint32_t n = m_polyline->GetNoCtrlPnts();
    // Saved before the squaring below may move it, for the case that the closing is refused.
    const qor::CVertex2D last = m_polyline->GetCtrlPnt(n - 1);
    bool appended = false;
    {
        // The enclosing block ends the modifier before the listeners are notified.
        qor::CEntPolyline2DModifier modifier(*m_polyline);
        if (n == 3) {
            // Three corners close as a parallelogram.
            const krt::geom::PNT_2D v0 = m_polyline->GetCtrlPntPos(0);
            const krt::geom::PNT_2D v1 = m_polyline->GetCtrlPntPos(1);
            const krt::geom::PNT_2D v2 = m_polyline->GetCtrlPntPos(2);
            const double width = GetPLineWid(GetQUOR());
            // The fourth corner is v2 minus the first side: (0,0), (4,0), (4,3) give (0,3).
            modifier.InsertCtrlPnt(
                3, qor::CVertex2D::Create({v2.x - (v1.x - v0.x), v2.y - (v1.y - v0.y)}, 0.0, width, width));
            appended = true;
        } else if (GetQUOR().IsSquareActive()) {
            // The last corner squared to the first vertex, then to the vertex before it.
            const double range = GetQUOR().GetSquareRange();
            // With the reference along x and the vertices (0,0), (10,0), (10,5), (0.2,5.1), the
            // first snap moves the last one to (0,5.1) and the second to (0,5). If only the first
            // succeeds, its result is used; if it fails, the corner stays where it is.
            if (const auto onFirst = SquareSnap(last.pos, m_polyline->GetCtrlPntPos(0), m_reference, range)) {
                const auto square = SquareSnap(*onFirst, m_polyline->GetCtrlPntPos(n - 2), m_reference, range);
                modifier.MoveCtrlPnt(n - 1, square.value_or(*onFirst));
            }
        }
        modifier.Close(true);
    }
    if (!GetEventNotify().entityModify(*this, *m_polyline)) {
        qor::CEntPolyline2DModifier modifier(*m_polyline);
        // Reopens the outline, then undoes the one change made: the appended fourth corner is
        // removed, or the last vertex gets its saved state back. The command goes on with the open
        // outline.
        modifier.Close(false);
        if (appended)
            modifier.RemoveCtrlPnt(3);
        else
            modifier.SetCtrlPnt(n - 1, last);
        return;
    }
    purgePoints(0);
    Finish();
}

void COperationPSQR::OnEnter()
{
    if (IsPromptExecuted() && !CPromptInterface::GetInstance().SubmitTypedInput(true))
        return; // the pending text was the answer
    cancel();
    if (AcceptAction(static_cast<long>(A::Close)))
        CloseOutline();
    else
        Finish();
}

void COperationPSQR::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    // Backspace takes a step back only while the prompt is hidden; the base class receives the key
    // in either case.
    if (ch == kBackspace && !CPromptInterface::GetInstance().IsPromptVisible())
        DoAction(static_cast<long>(A::Undo));
    COperationGrowingPolyline::OnChar(ch, repeat, flags);
}

void COperationPSQR::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    // Point 0 is the last vertex, or the first click while there is no polyline.
    if (GetNoPntSelected() > 0)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}
