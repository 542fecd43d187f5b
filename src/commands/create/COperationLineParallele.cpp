/*
 * Works in two states. In Reference, two points give a segment, and a third point or a number
 * gives the signed offset; StartChains then switches to Chains. There one pair of lines is
 * pending, shown by two marks, and each click settles its corner, commits it and makes the next
 * pair pending. The drawn lines therefore lag one click behind, and EndRun commits the last pair.
 * When undo is recorded, a single record spans the run and is filed once, by whichever end comes
 * first.
 */
#include "commands/create/COperationLineParallele.h"

#include "commands/create/ParallelGeometry.h"
#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "dialogs/common/EntryDialogs.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/model/entities/CEntLine.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"
#include "view/marks/Marks.h"

namespace {

constexpr double kDegenerate = 1e-12;

} // namespace

COperationLineParallele::COperationLineParallele(CQUOR* quor, std::int64_t param)
    : COperationCreate(quor, kNumber, param, AcceptsDigitizer | DeselectAllAtStart, Reference, Reference)
{}

// Both calls do nothing if an earlier end has already run, since each clears the members it works
// on.
COperationLineParallele::~COperationLineParallele()
{
    RemoveMarks();
    FileRecord();
}

bool COperationLineParallele::AcceptAction(long id) const
{
    switch (static_cast<Action>(id)) {
    case Action::FirstPoint:
    case Action::SecondPoint:
    case Action::ParallelPoint:
    case Action::NextPoint:
    case Action::DistanceKeyword:
    case Action::Distance:
    case Action::Start:
        return true;
    }
    return COperationCreate::AcceptAction(id);
}

void COperationLineParallele::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    // The point actions and Start return from their cases; the distance actions leave the switch
    // and go on to the prompt below it.
    switch (static_cast<Action>(id)) {
    case Action::FirstPoint:
    case Action::SecondPoint:
    case Action::ParallelPoint:
    case Action::NextPoint:
        GetPntByDlgPrompt(2, 3);
        return;
    case Action::DistanceKeyword:
        // Nothing to do but prompt: with this as the current action, the call below asks for a
        // number.
        break;
    case Action::Distance: {
        double distance = 0.0;
        if (GetNoPntSelected() >= 2 && GetDoubleByDlgPrompt(distance))
            StartChains(distance);
        break;
    }
    case Action::Start:
        COperationCreate::DoAction(id);
        return;
    }
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationLineParallele::SetDlgPromptNextState(int state)
{
    // As a step just done, not the one to ask for; -1 stands for the current action.
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<Action>(id)) {
    case Action::Start:
        Ask(Action::FirstPoint, qor::Str::SpecifyFirstPoint);
        return;
    case Action::FirstPoint:
        Ask(Action::SecondPoint, qor::Str::SpecifyNextPoint);
        return;
    case Action::SecondPoint:
        Ask(Action::ParallelPoint, qor::Str::SpecifyParallelLine, {{Action::DistanceKeyword, qor::Str::KwDistance}});
        return;
    case Action::ParallelPoint:
    case Action::NextPoint:
    case Action::Distance:
        Ask(Action::NextPoint, qor::Str::SpecifyLine);
        return;
    case Action::DistanceKeyword:
        Ask(Action::Distance, qor::Str::SpecifyDistance, {}, answer::kNumber);
        return;
    }
    COperationCreate::SetDlgPromptNextState(state);
}

void COperationLineParallele::Prompt()
{
    // The prompt follows the points held, so that a refused point asks for itself again.
    Action next = Action::NextPoint;
    if (m_physicalState == Reference) {
        // Indexed by the number of points held, giving the step last completed. With one point the
        // entry is FirstPoint, which asks for the second; if that one is refused, the count is
        // still 1 and the same question returns. Three or more points use the last entry.
        static constexpr Action kByCount[] = {Action::Start, Action::FirstPoint, Action::SecondPoint};
        next = kByCount[std::min<std::uint32_t>(GetNoPntSelected(), 2)];
    }
    SetDlgPromptNextState(static_cast<int>(next));
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

bool COperationLineParallele::GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const
{
    // A click counts as a number only while the distance is being asked for and exactly the two
    // reference points are held. Otherwise the value is left untouched.
    if (GetPhysicalState() != Reference || GetCurrentAction() != static_cast<long>(Action::Distance) ||
        GetNoPntSelected() != 2)
        return false;
    // The click is the point the parallel passes through: its signed distance, to the right of the reference
    // segment, is the distance typed for the same side; a point on the segment's line is refused.
    const krt::geom::PNT_3D& p0 = GetPntSelected(0);
    const krt::geom::PNT_3D& p1 = GetPntSelected(1);
    if (krt::geom::pntsInLine(p0, p1, point))
        return false;
    value = PlanDistance(Plane(), p0, p1, point);
    return true;
}

void COperationLineParallele::doLButtonDown(IOperationAdjustment adjustment)
{
    (void)adjustment;
    if (m_physicalState == Chains)
        ClickChains();
    else
        ClickReference();
    // Comes after the click is handled, because ClickReference may have switched to Chains and the
    // prompt depends on the state.
    Prompt();
}

void COperationLineParallele::ClickReference()
{
    const krt::geom::PNT_3D& p0 = GetPntSelected(0);
    const krt::geom::PNT_3D& p1 = GetPntSelected(1);
    // Two equal points give no direction to offset from, so the second is rejected and the first
    // stays held.
    if (GetNoPntSelected() == 2 && p0 == p1) {
        rejectPoint();
        CPromptInterface::GetInstance().ShowMessage(static_cast<std::uint32_t>(qor::Str::LineZeroLength));
    } else if (GetNoPntSelected() == 3) {
        const krt::geom::PNT_3D& through = GetPntSelected(2);
        // A point on the reference line would put the parallel on top of it. For (0,0) to (10,0),
        // a click at (5,0) is rejected, and the two reference points stay for another try.
        if (krt::geom::pntsInLine(p0, p1, through)) {
            rejectPoint();
            CPromptInterface::GetInstance().ShowMessage(static_cast<std::uint32_t>(qor::Str::LinesCoincident));
            return;
        }
        // The reference segment is kept as points 0 and 1, which makes it the first picked line to
        // be drawn, not just a guide.
        purgePoints(2);
        StartChains(PlanDistance(Plane(), p0, p1, through));
    }
}

// Points 0 and 1 are the pending picked line and point 2 is the new click. Take picks (0,0),
// (10,0), (10,10) with the parallel running at y = -2. The next parallel lies at x = 12 and the
// corner is (12,-2), so the pending parallel is committed as (0,-2) to (12,-2), and (12,-2) to
// (12,10) becomes pending.
void COperationLineParallele::ClickChains()
{
    if (GetNoPntSelected() < 3)
        return;
    const krt::geom::LINE_3D next = ParallelSegment(Plane(), GetPntSelected(1), GetPntSelected(2), m_distance);
    const std::optional<krt::geom::PNT_3D> corner = MitreCorner(Plane(), m_parallel, next);
    // Without a corner the two parallels cannot be joined, so the click is rejected and the
    // pending pair stays unchanged.
    if (!corner) {
        rejectPoint();
        return;
    }
    RemoveMarks();
    // Kept so that a refused commit can restore the uncut end; CommitPair reads m_parallel and
    // needs the corner already in it.
    const krt::geom::PNT_3D pendingEnd = m_parallel.p2;
    m_parallel.p2 = *corner;
    if (!CommitPair()) {
        // The pair stays pending as it was; the click is dropped.
        m_parallel.p2 = pendingEnd;
        purgePoints(2);
        ShowMarks();
        return;
    }
    // Shifts the points down only after the commit, which reads points 0 and 1. Slot 0 must be
    // filled before slot 1 is overwritten.
    SetPntSelected(0, GetPntSelected(1));
    SetPntSelected(1, GetPntSelected(2));
    purgePoints(2);
    m_parallel = {*corner, next.p2};
    ShowMarks();
}

const krt::geom::CRefSys& COperationLineParallele::Plane() const
{
    return GetCurUcsRefSys(GetQUOR());
}

// Needs two points held. Nothing is committed yet, because the end of the first parallel is not
// known until the next click gives a corner or the run ends.
void COperationLineParallele::StartChains(double distance)
{
    m_distance = distance;
    SetState(Chains);
    m_parallel = ParallelSegment(Plane(), GetPntSelected(0), GetPntSelected(1), m_distance);
    ShowMarks();
}

bool COperationLineParallele::CommitPair()
{
    CQUOR& quor = GetQUOR();
    // Made with the first pair, and only if undo is to be recorded. Both lines are added with
    // NoUndoRecord because this record covers them.
    if (!m_record && GetValueLong(static_cast<int>(ValueId::RecordUndo)) != 0)
        m_record = new CEntAutoCmdExecuted(&quor);
    // The picked line decides: refused, nothing of the pair is drawn and it stays pending; drawn, the chains go
    // on even when the host refuses its parallel, so that no line is ever drawn twice.
    if (!AddEntity(CreateEntLine(quor, krt::geom::LINE_3D{GetPntSelected(0), GetPntSelected(1)}), NoUndoRecord))
        return false;
    AddEntity(CreateEntLine(quor, m_parallel), NoUndoRecord | KeepPointOnRefusal);
    return true;
}

void COperationLineParallele::EndRun()
{
    RemoveMarks();
    // The last pair has no following corner, so its parallel keeps its full, uncut end. It is
    // committed before the record is filed and so falls into the same undo step.
    if (m_physicalState == Chains && GetNoPntSelected() >= 2)
        CommitPair();
    FileRecord();
}

void COperationLineParallele::FileRecord()
{
    if (!m_record)
        return;
    // The member is cleared before the record is handed over, so a further call finds nothing and
    // cannot file it twice.
    CEntAutoCmdExecuted* record = m_record;
    m_record = nullptr;
    AddAutoCmdExecuted(record);
}

void COperationLineParallele::OnEnter()
{
    if (IsPromptExecuted() && !CPromptInterface::GetInstance().SubmitTypedInput(true))
        return; // the pending text was the answer
    if (m_physicalState == Chains) {
        // Enter keeps the pending pair. Finish on its own would drop it, so EndRun has to come
        // first.
        EndRun();
        Finish();
        return;
    }
    if (GetNoPntSelected() < 2) {
        Finish();
        return;
    }
    // With the reference segment given, Enter asks for the distance instead of ending: at the
    // prompt if it is visible, otherwise in a dialog.
    cancel();
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (prompt.IsPromptVisible()) {
        SetDlgPromptNextState(static_cast<int>(Action::DistanceKeyword));
        prompt.UpdatePrompt(true);
        return;
    }
    double distance = m_distance;
    // Only a result of 1 starts the chains; any other ends the command.
    if (DlgGetDouble(GetActiveView(), qor::LoadStr(qor::Str::EnterDistanceTitle), &distance, true, false, true) == 1) {
        purgePoints(2);
        StartChains(distance);
        SetDlgPromptNextState(static_cast<int>(Action::Distance));
        prompt.UpdatePrompt(true);
        return;
    }
    Finish();
}

// Being replaced by another operation commits the pending pair, as Enter does.
void COperationLineParallele::OperationReplaced()
{
    COperationCreate::OperationReplaced();
    EndRun();
}

void COperationLineParallele::Finish()
{
    // Esc and every other end: the lines already drawn are one undo step, and the record stops listening.
    RemoveMarks();
    FileRecord();
    COperationCreate::Finish();
}

void COperationLineParallele::ShowMarks()
{
    // The old marks go first; otherwise the new references would replace them while they were
    // still in the document.
    RemoveMarks();
    const std::uint32_t colour = GetTraceColour();
    m_pickedMark = krt::MakeRef<CPolylineSegmentMark>(GetPntSelected(0), GetPntSelected(1), 0.0, colour);
    m_parallelMark = krt::MakeRef<CPolylineSegmentMark>(m_parallel.p1, m_parallel.p2, 0.0, colour);
    GetQUOR().AddMark(m_pickedMark.get(), MarkFlag::Invertible);
    GetQUOR().AddMark(m_parallelMark.get(), MarkFlag::Invertible);
}

void COperationLineParallele::RemoveMarks()
{
    for (krt::Ref<CPolylineSegmentMark>* mark : {&m_pickedMark, &m_parallelMark}) {
        // The mark is taken out of the document before the reference to it is let go.
        if (*mark)
            GetQUOR().RemoveMark(mark->get());
        *mark = nullptr;
    }
}

void COperationLineParallele::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    const krt::geom::PNT_3D& current = GetCurrentPoint();
    const krt::geom::PNT_3D& p0 = GetPntSelected(0);
    const krt::geom::PNT_3D& p1 = GetPntSelected(1);
    if (m_physicalState == Chains) {
        // With the cursor on the last point there is no direction to offset.
        if (current == p1)
            return;
        const krt::geom::LINE_3D offset = ParallelSegment(Plane(), p1, current, m_distance);
        mark->AddConstructionLine(p1, current);
        mark->AddConstructionLine(offset.p1, offset.p2);
    } else if (GetNoPntSelected() == 2) {
        mark->AddConstructionLine(p0, p1);
        if (krt::geom::IsEqualPnt3D(p0, p1, kDegenerate))
            return;
        // The side follows the cursor, using the same distance calculation as the click, so the
        // preview shows the parallel that a click there would start.
        const krt::geom::LINE_3D offset = ParallelSegment(Plane(), p0, p1, PlanDistance(Plane(), p0, p1, current));
        mark->AddConstructionLine(offset.p1, offset.p2);
    } else if (GetNoPntSelected() == 1) {
        mark->AddConstructionLine(p0, current);
    }
}
