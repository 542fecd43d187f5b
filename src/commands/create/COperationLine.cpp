/*
 * Turns clicks into a chain of separate line entities. With two points held, a click commits a
 * segment, and that segment's end becomes the single held point, so the following click makes a
 * pair again. The click count picks the prompt after a take-back, while otherwise the current
 * action does. Each committed line is stored with its creation record, which lets a take-back
 * remove both together.
 */
#include "commands/create/COperationLine.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "prompt/protocol/CPromptInterface.h"

#include <cmath>

COperationLine::COperationLine(CQUOR* quor, std::int64_t param)
    : COperationCreate(quor, kNumber, param, AcceptsDigitizer | KeepsLastDraw | DeselectAllAtStart, 0, 0)
{}

bool COperationLine::AcceptAction(long id) const
{
    switch (static_cast<Action>(id)) {
    case Action::FirstPoint:
    case Action::SecondPoint:
    case Action::NextPoint:
    case Action::Close:
    case Action::Undo:
    case Action::Start:
        return true;
    }
    return COperationCreate::AcceptAction(id);
}

// An accepted id without a case of its own here still becomes the current action, but nothing else
// happens.
void COperationLine::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    switch (static_cast<Action>(id)) {
    case Action::FirstPoint:
    case Action::SecondPoint:
    case Action::NextPoint:
        GetPntByDlgPrompt(2, 3);
        break;
    case Action::Close:
        CloseChain();
        break;
    case Action::Undo:
        TakeBackLastSegment();
        break;
    case Action::Start:
        COperationCreate::DoAction(id);
        break;
    }
}

void COperationLine::OnEnter()
{
    if (IsPromptExecuted()) {
        CPromptInterface& prompt = CPromptInterface::GetInstance();
        // Typed text is submitted before Enter gets any other meaning; false means that it was
        // consumed as the answer and this key press is done.
        if (!prompt.SubmitTypedInput(true))
            return; // the pending text was the answer
        if (static_cast<Action>(GetCurrentAction()) == Action::FirstPoint) {
            GetPntByDlgPrompt(2, 3);
            return;
        }
    }
    // Names IOperation outright, so the call passes over the direct base class.
    IOperation::OnEnter();
}

void COperationLine::SetDlgPromptNextState(int state)
{
    // The state names the step just done, not the one to ask for: FirstPoint asks for the second
    // point. With -1 the current action is taken as that step.
    const long id = state == -1 ? GetCurrentAction() : state;
    const bool keywords = IsPromptExecuted();
    switch (static_cast<Action>(id)) {
    case Action::Start:
        Ask(Action::FirstPoint, qor::Str::SpecifyFirstPoint);
        return;
    case Action::FirstPoint:
        if (keywords)
            Ask(Action::SecondPoint, qor::Str::SpecifyNextPoint, {{Action::Undo, qor::Str::KwUndo}});
        else
            Ask(Action::SecondPoint, qor::Str::SpecifyNextPoint);
        return;
    case Action::SecondPoint:
        if (keywords)
            Ask(Action::NextPoint, qor::Str::SpecifyNextPoint, {{Action::Undo, qor::Str::KwUndo}});
        else
            Ask(Action::NextPoint, qor::Str::SpecifyNextPoint);
        return;
    // This step asks for itself again, so the chain can go on without limit. Close is first
    // offered here, after the third point, when two segments can be closed into a triangle.
    case Action::NextPoint:
        if (keywords)
            Ask(Action::NextPoint, qor::Str::SpecifyNextPoint,
                {{Action::Close, qor::Str::KwClose}, {Action::Undo, qor::Str::KwUndo}});
        else
            Ask(Action::NextPoint, qor::Str::SpecifyNextPoint);
        return;
    case Action::Close:
    case Action::Undo:
        break;
    }
    COperationCreate::SetDlgPromptNextState(state);
}

COperationLine::Action COperationLine::ActionForClicks() const noexcept
{
    switch (m_clicks) {
    case 0:
        return Action::Start;
    case 1:
        return Action::FirstPoint;
    case 2:
        return Action::SecondPoint;
    default:
        return Action::NextPoint;
    }
}

bool COperationLine::CommitSegment(const krt::geom::PNT_3D& start, const krt::geom::PNT_3D& end)
{
    const krt::Ref<qor::CEntLine> line = CreateEntLine(GetQUOR(), krt::geom::LINE_3D{start, end});
    // On failure the held points are left as they were and no segment is stored.
    if (!line || !AddEntity(line))
        return false;
    // A refusal that counts as done leaves no line to take back.
    if (qor::GetEntTable(*line))
        m_segments.push_back({line.get(), GetLastRecord()});
    // The held points must drop from two to one here, because a count of two is what makes the
    // next click commit. After (0,0) to (10,0), slot 0 holds (10,0), and a click at (10,5) gives
    // the segment (10,0) to (10,5).
    SetValuePoint(static_cast<int>(PointId::Current), end);
    SetPntSelected(0, end);
    SetPntSelected(1, end);
    purgePoints(1);
    GetQUOR().SetLastDraw(end);
    return true;
}

void COperationLine::doLButtonDown(IOperationAdjustment adjustment)
{
    (void)adjustment;
    ++m_clicks;
    if (GetNoPntSelected() == 1 && m_clicks == 1)
        m_first = GetPntSelected(0);
    if (GetNoPntSelected() == 2) {
        const krt::geom::PNT_3D& a = GetPntSelected(0);
        const krt::geom::PNT_3D& b = GetPntSelected(1);
        const krt::geom::CWndVpt* viewport = GetViewport();
        // The pick distance in world units, compared on each axis separately: with 0.5, the points
        // (0,0,0) and (0.4,0.3,0) count as equal. Without a viewport it is 0, and only identical
        // coordinates do.
        const double tolerance = viewport ? viewport->GetWorldXDistance(GetDeltaPick(GetQUOR())) : 0.0;
        if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance && std::abs(a.z - b.z) <= tolerance)
            CPromptInterface::GetInstance().ShowText(qor::LoadStr(qor::Str::LineZeroLength), false);
        CommitSegment(a, b);
    }
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationLine::CloseChain()
{
    // The last held point is the end of the chain; with none held, the command just ends.
    if (GetNoPntSelected() > 0)
        CommitSegment(GetPntSelected(GetNoPntSelected() - 1), m_first);
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
    Finish();
}

// Goes one click back. After three clicks with two stored segments the count falls to 2, the
// second segment is removed and its start is held again. After a single click the count falls to 0
// and the first point is asked for anew.
void COperationLine::TakeBackLastSegment()
{
    if (m_clicks > 0)
        --m_clicks;
    if (m_clicks == 0) {
        purgePoints(0);
    } else {
        purgePoints(1);
        if (!m_segments.empty()) {
            // A copy, because the stored element is gone after the pop while RemoveSegment still
            // needs its line and record.
            const TSegment last = m_segments.back();
            m_segments.pop_back();
            // Read before RemoveSegment, since the table owns the line and gives it up there.
            const krt::geom::PNT_3D start = last.line->GetStartPnt();
            SetPntSelected(0, start);
            SetValuePoint(static_cast<int>(PointId::Current), start);
            GetQUOR().SetLastDraw(start);
            RemoveSegment(last);
        }
    }
    // The action is passed explicitly: on the keyword the current action is Undo, which would be
    // handed on to the base class instead of giving a chain prompt.
    SetDlgPromptNextState(static_cast<int>(ActionForClicks()));
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationLine::RemoveSegment(const TSegment& segment)
{
    qor::CEntTable* table = qor::GetEntTable(*segment.line);
    if (!table)
        return;
    CQUOR& quor = GetQUOR();
    // The line goes with its creation record, so that undo never meets a line that lies in no table. A record
    // the history no longer holds as such (gathered into a larger step) is answered by recording the removal.
    if (!segment.record || quor.WithdrawChange(segment.record)) {
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        table->Remove(segment.line, true, true);
        return;
    }
    // The record is made before the removal, so that it is there to take it in, and is filed only
    // after the event bracket has closed.
    auto* record = new CEntAutoCmdExecuted(&quor);
    {
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        table->Remove(segment.line, true, true);
    }
    AddAutoCmdExecuted(record);
}

void COperationLine::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    // Point 0 is the end of the chain, where CommitSegment left it.
    if (GetNoPntSelected() > 0)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}
