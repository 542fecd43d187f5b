/*
 * Builds a 3D polyline click by click and keeps the command's picked points in step with the
 * entity's vertices. Between clicks, picked point 0 is the last vertex; a new click arrives as
 * point 1, and AddSegment joins the two and moves 1 into 0. The entity is created only with the
 * second point, so until then the start point and the width live in the command alone. Clicks
 * enter through doLButtonDown and prompt answers through DoAction; both rely on the current action
 * to tell a vertex from a width.
 */
#include "commands/create/COperationPolyline3D.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEntModifiers.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"
#include "prompt/protocol/CPromptInterface.h"

#include <cmath>

namespace {

using A = COperationPolyline3D::Action;

constexpr std::uint32_t kBackspace = 8;
constexpr std::uint16_t kLtGenFlag = 32;
constexpr TDoubleRange kWidthRange{0.0, std::numeric_limits<double>::max()};

} // namespace

COperationPolyline3D::COperationPolyline3D(CQUOR* quor, std::int64_t param) : COperationPolyline3D(quor, kNumber, param)
{}

// The starting width comes from the document setting, so a new polyline continues with the width
// stored there.
COperationPolyline3D::COperationPolyline3D(CQUOR* quor, long number, std::int64_t param)
    : COperationGrowingPolyline(quor, number, param, static_cast<long>(Action::StartPoint)), m_width(GetPLineWid(*quor))
{}

// Once the entity exists only its last vertex stays picked, so the picked points no longer tell
// how long the polyline is and the vertices are counted instead.
std::uint32_t COperationPolyline3D::CountForClose() const
{
    return m_polyline ? m_polyline->GetNoCtrlPnts() : GetNoPntSelected();
}

bool COperationPolyline3D::AcceptAction(long id) const
{
    // Closing needs at least three vertices: with two it is refused here, with three it passes.
    if (id == static_cast<long>(A::Close))
        return m_polyline && m_polyline->GetNoCtrlPnts() > 2;
    return id == action::kStart || id == 102 || (id >= 2 && id <= 6);
}

void COperationPolyline3D::SetDlgPromptNextState(int state)
{
    // A state of -1 means "ask again for the current action"; other values name the state
    // directly.
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<A>(id)) {
    case A::Start:
    case A::StartPoint:
    case A::NextPoint:
    case A::WidthValue:
    case A::Undo: {
        // Kept in a member because DoAction later hands the same limits to GetPntByDlgPrompt when
        // the answer comes.
        m_counts = answer::kPoint;
        // Also reached after everything has been taken back, so the command can begin again with a
        // fresh start point.
        if (!m_polyline && GetNoPntSelected() == 0) {
            Ask(A::StartPoint, qor::Str::SpecifyStartPoint, {}, m_counts);
            return;
        }
        std::vector<std::pair<long, qor::Str>> entries{{static_cast<long>(A::NextPoint), qor::Str::SpecifyNextPoint}};
        if (IsPromptExecuted()) {
            entries.emplace_back(static_cast<long>(A::Width), qor::Str::KwWidth);
            entries.emplace_back(static_cast<long>(A::Undo), qor::Str::KwUndo);
        }
        // The same threshold as in AcceptAction, so the keyword is not offered while the action
        // would be refused.
        if (CountForClose() > 2)
            entries.emplace_back(static_cast<long>(A::Close), qor::Str::KwClose);
        AskEntries(entries, m_counts, answer::kAnyNumber, false, false);
        return;
    }
    case A::Width: {
        std::vector<TAction> actions;
        double typed = 0.0;
        // A number the prompt already holds is offered together with the width question; otherwise
        // the question stands without a value.
        const bool held = CPromptInterface::GetInstance().GetInputDouble(typed);
        if (held)
            SetActionWithDouble(actions, static_cast<long>(A::WidthValue), qor::Str::SpecifyGlobalWidth, typed);
        else
            actions.push_back(TAction{static_cast<long>(A::WidthValue), qor::LoadStr(qor::Str::SpecifyGlobalWidth)});
        SetNextState(actions, answer::kNumber, kWidthRange, true, held);
        return;
    }
    default:
        break;
    }
    COperationGrowingPolyline::SetDlgPromptNextState(state);
}

void COperationPolyline3D::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    // Set before branching, because SetDlgPromptNextState(-1) and GetClickedNumber both decide by
    // the current action.
    SetCurrentAction(id);
    switch (static_cast<A>(id)) {
    case A::Close:
        if (m_polyline) {
            qor::CEntPolyline3DModifier(*m_polyline).Close(true);
            Finish();
            CPromptInterface::GetInstance().UpdatePrompt(true);
        }
        return;
    case A::StartPoint:
    case A::NextPoint:
        // When no point can be read from the prompt, the command ends.
        if (!GetPntByDlgPrompt(static_cast<std::uint32_t>(m_counts.min), static_cast<std::uint32_t>(m_counts.max)))
            Finish();
        return;
    case A::Width:
        Prompt();
        return;
    case A::WidthValue: {
        double width = 0.0;
        // Without a readable number the old width stays, and the prompt still moves on.
        if (GetDoubleByDlgPrompt(width))
            ApplyWidth(width);
        Prompt();
        return;
    }
    case A::Undo:
        Undo();
        return;
    case A::Start:
        COperationGrowingPolyline::DoAction(id);
        return;
    }
}

void COperationPolyline3D::ApplyWidth(double width)
{
    m_width = width;
    if (!m_polyline)
        return; // the polyline takes it when it is made
    {
        // The modifier spans the width change and is released at the end of this block, before the
        // document setting is written.
        const qor::CEntPolyline3DModifier modifier(*m_polyline);
        m_polyline->DoSetWidth(width);
    }
    SetPLineWid(GetQUOR(), width);
}

bool COperationPolyline3D::GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const
{
    // Exactly one picked point means the click being measured is not yet among the picked points.
    // After the click, doLButtonDown measures the same distance between points 0 and 1.
    if (GetCurrentAction() != static_cast<long>(A::WidthValue) || GetNoPntSelected() != 1)
        return false;
    // The width a click gives, as the click itself will take it: its distance from the last point.
    value = GetPntSelected(0).dist(point);
    return true;
}

void COperationPolyline3D::doLButtonDown(IOperationAdjustment adjustment)
{
    // Must come before the vertex handling, or the click would become a segment. With the last
    // vertex at (0,0,0), a click at (3,4,0) sets the width to 5; the distance is read before
    // rejectPoint drops the click.
    if (GetCurrentAction() == static_cast<long>(A::WidthValue) && GetNoPntSelected() >= 2) {
        // A click in the width prompt gives the width as its distance from the last point.
        ApplyWidth(GetPntSelected(0).dist(GetPntSelected(1)));
        rejectPoint();
        Prompt();
        return;
    }
    if (GetNoPntSelected() >= 2) {
        if (IsClickOnLastPoint(adjustment)) {
            // A second click on the same spot takes the last vertex back.
            rejectPoint();
            // Works only after the click is rejected: with two points still picked, Undo would
            // drop just that point and leave the vertex in place.
            Undo();
            return;
        }
        AddSegment();
    }
    Prompt();
}

bool COperationPolyline3D::AddSegment()
{
    CQUOR& quor = GetQUOR();
    // A copy, since point 1 is purged below while its position is still needed for the last draw
    // point.
    const krt::geom::PNT_3D next = GetPntSelected(1);
    if (!m_polyline) {
        krt::Ref<qor::CEntPolyline3D> polyline = CreateEntPolyline3D(quor, IsPLineGen(quor) ? kLtGenFlag : 0, 0);
        qor::CEntTable* table = GetTargetEntTable();
        if (!polyline || !table)
            return false;
        polyline->DoSetWidth(m_width);
        polyline->SetCtrlPnts({qor::CVertex3D::Create(GetPntSelected(0)), qor::CVertex3D::Create(next)});
        // The host is asked before the entity enters the table, so a refusal leaves nothing to
        // remove: m_polyline stays null and the next click tries to create again from the same
        // start point.
        if (!GetEventNotify().entityCreate(*this, *polyline)) {
            rejectPoint();
            return false;
        }
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        // The local reference ends with this branch; from then on the table keeps the entity alive
        // and m_polyline only points to it.
        table->Add(polyline.get(), true);
        m_polyline = polyline.get();
        SetGrown(m_polyline);
    } else {
        // Here the vertex goes in first and the host is asked afterwards, so a refusal has to take
        // it out again. With three vertices the new one is inserted at index 3, and the rollback
        // removes index 4 - 1 = 3.
        qor::CEntPolyline3DModifier(*m_polyline).InsertCtrlPnt(m_polyline->GetNoCtrlPnts(), next);
        if (!GetEventNotify().entityModify(*this, *m_polyline)) {
            qor::CEntPolyline3DModifier(*m_polyline).RemoveCtrlPnt(m_polyline->GetNoCtrlPnts() - 1);
            rejectPoint();
            return false;
        }
    }
    // The new vertex becomes the start of the next segment, and purging down to one point makes
    // room for the next click as point 1.
    SetPntSelected(0, next);
    SetValuePoint(static_cast<int>(PointId::Current), next);
    purgePoints(1);
    quor.SetLastDraw(next);
    return true;
}

void COperationPolyline3D::TakeBackLastVertex()
{
    CQUOR& quor = GetQUOR();
    // Only the start point can be there, so dropping it returns the command to its first question.
    if (!m_polyline) {
        purgePoints(0);
        return;
    }
    // Read before any removal, because taking back the only segment empties the polyline and this
    // position is still needed.
    const krt::geom::PNT_3D first = m_polyline->GetCtrlPntPos(0);
    {
        qor::CEntPolyline3DModifier modifier(*m_polyline);
        modifier.RemoveCtrlPnt(m_polyline->GetNoCtrlPnts() - 1);
        // A single vertex is no polyline, so it goes too: from two vertices none remain, from
        // three two remain.
        if (m_polyline->GetNoCtrlPnts() == 1)
            modifier.RemoveCtrlPnt(0);
    }
    GetEventNotify().entityModify(*this, *m_polyline);
    if (m_polyline->GetNoCtrlPnts() > 0) {
        const krt::geom::PNT_3D end =
            qor::CEntPolyline3DWorldConverter(*m_polyline).GetCtrlPntWorldPos(m_polyline->GetNoCtrlPnts() - 1);
        // The next segment must start from the vertex that is now last, not from the one just
        // removed.
        SetPntSelected(0, end);
        SetValuePoint(static_cast<int>(PointId::Current), end);
        quor.SetLastDraw(end);
    } else {
        // The entity goes, but its first point stays picked, so drawing can continue from there;
        // one more undo drops that point as well. The host is told while the entity is still in
        // its table.
        GetEventNotify().entityDelete(*this, *m_polyline);
        SetPntSelected(0, first);
        SetValuePoint(static_cast<int>(PointId::Current), first);
        quor.ClearLastDraw();
        if (qor::CEntTable* table = m_polyline->GetEntTable()) {
            const krt::CEventBracket change(quor.GetQuorSourceEvent());
            table->Remove(m_polyline, true, false);
        }
        // With the pointer cleared, the next segment creates a new entity instead of touching the
        // removed one.
        m_polyline = nullptr;
        SetGrown(nullptr);
    }
    purgePoints(1);
}

void COperationPolyline3D::Undo()
{
    cancel();
    // A picked point not yet turned into a segment is dropped first; only without one does a
    // vertex go.
    if (GetNoPntSelected() >= 2)
        rejectPoint();
    else
        TakeBackLastVertex();
    // A repeated click reaches this without passing through DoAction, so the action is set here to
    // make the prompt ask for a point again.
    SetCurrentAction(static_cast<long>(A::Undo));
    Prompt();
}

void COperationPolyline3D::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    // Backspace takes a step back only while the prompt is hidden and a single point is picked.
    // The character still goes on to the base class afterwards.
    if (ch == kBackspace && !CPromptInterface::GetInstance().IsPromptVisible() && GetNoPntSelected() == 1)
        DoAction(static_cast<long>(A::Undo));
    COperationGrowingPolyline::OnChar(ch, repeat, flags);
}

void COperationPolyline3D::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    // The rubber line runs from the last vertex to the cursor; before the first point there is
    // nothing to start it from.
    if (GetNoPntSelected() > 0)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}
