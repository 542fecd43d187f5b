/*
 * Runs two interactive commands on picked lines: one cuts or lengthens a pair to their crossing,
 * pair after pair, the other puts a tangent arc in a corner and then ends. In both, doLButtonDown
 * reads the selection once the base class has handled the click, and m_first tells whether the
 * first or the second line is awaited. SetDlgPromptNextState takes the step just answered and asks
 * for the following one. The pick points are kept along with the lines, because the functions in
 * the corner namespace need them to decide which side of each line stays. The host is asked before
 * a line is changed and told afterwards.
 */
#include "commands/modify/corner/COperationCima.h"

#include "commands/modify/ModifyCommon.h"
#include "commands/modify/corner/CornerGeometry.h"
#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "dialogs/entity/ValueDialogs.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/entities/EntityCreation.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "select/filter/IEntSelectorStrategy.h"
#include "view/CQUORView.h"

namespace {

// The second pick runs in logical state 10 but with this same physical state 1, so both lines are
// picked in the same way.
constexpr short kPickPhysical = 1;

krt::geom::LINE_3D SegmentOf(const qor::CEntLine& line)
{
    return {line.GetStartPnt(), line.GetEndPnt()};
}

// The line picked last, when the selection holds the first and one more.
qor::CEntLine* SecondSelected(const CQUOR& quor, const qor::CEntLine* first)
{
    const qor::CEntCollection& selected = GetSelectedEntCollection(quor);
    // Tested before the index below is formed, which would wrap around on an empty selection.
    if (selected.GetNoEnts() < 2)
        return nullptr;
    qor::CEnt* last = selected.GetEnt(selected.GetNoEnts() - 1);
    // The type test protects the cast; callers get null for a selection whose last entity is the
    // first line itself or no line.
    if (last == first || last->GetType() != qor::EntType::Line)
        return nullptr;
    return static_cast<qor::CEntLine*>(last);
}

} // namespace

// --- corner

COperationCima::COperationCima(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, static_cast<short>(State::FirstLine), kPickPhysical,
                       DeselectAllAtStart | DeselectAllAtEnd, false)
{
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

krt::Ref<IEntSelectorStrategy> COperationCima::GetSelectFilterStrategy() const
{
    // doLButtonDown casts the first selected entity to CEntLine without a test, so this filter
    // must go on letting lines alone through.
    return modify::KindFilter({qor::EntType::Line}, false);
}

bool COperationCima::AcceptAction(long id) const
{
    return id == action::kStart || id == static_cast<long>(Action::First) || id == static_cast<long>(Action::Second) ||
           IOperationSelect::AcceptAction(id);
}

void COperationCima::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    // Set before the prompt is touched, since SetDlgPromptNextState(-1) reads the current action
    // back. First and Second need nothing more here: their work is done by the click in
    // doLButtonDown.
    SetCurrentAction(id);
    if (id == action::kStart) {
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
    } else if (id != static_cast<long>(Action::First) && id != static_cast<long>(Action::Second)) {
        IOperationSelect::DoAction(id);
    }
}

void COperationCima::OnEnter()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (!prompt.SubmitTypedInput(true))
        return;
    // Enter with one line picked gives that line up and returns to the first pick; Enter with none
    // picked ends the command.
    if (m_first) {
        cancel();
        NtfyDeselectAll(GetQUOR());
        m_first = nullptr;
        SetState(static_cast<short>(State::FirstLine));
    } else {
        Finish();
    }
    SetDlgPromptNextState(-1);
    prompt.UpdatePrompt(true);
}

void COperationCima::SetDlgPromptNextState(int state)
{
    // -1 stands for the current action. The cases name the step that was answered, not the one
    // asked for: after First comes the second line, and after Second the first line of another
    // pair, which makes the command repeat.
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<Action>(id)) {
    case Action::First:
        Ask(Action::Second, qor::Str::SelectSecondLine, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    case Action::Second:
    case Action::Start:
        Ask(Action::First, qor::Str::SelectFirstLine, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    default:
        IOperationSelect::SetDlgPromptNextState(state);
        return;
    }
}

void COperationCima::doLButtonDown(IOperationAdjustment adjustment)
{
    // The base class goes first because the selection count and the current point read below are
    // the result of this click.
    IOperationSelect::doLButtonDown(adjustment);
    CQUOR& quor = GetQUOR();
    const std::uint32_t count = GetNoSelectedEnts(quor);
    if (count == 1 && !m_first) {
        m_first = static_cast<qor::CEntLine*>(GetSelectedEntCollection(quor).GetEnt(0));
        // Stored now, as GetCurrentPoint gives the second pick by the time Corner runs.
        m_firstPick = GetCurrentPoint();
        SetState(static_cast<short>(State::SecondLine), kPickPhysical);
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
    } else if (count >= 2 && m_first) {
        if (qor::CEntLine* second = SecondSelected(quor, m_first))
            Corner(*second);
        else
            Reset();
    }
}

// Gives up the current pair but keeps the command running, ready for a new first line.
void COperationCima::Reset()
{
    NtfyDeselectAll(GetQUOR());
    m_first = nullptr;
    SetState(static_cast<short>(State::FirstLine));
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationCima::Corner(qor::CEntLine& second)
{
    CQUOR& quor = GetQUOR();
    // m_first is a plain pointer that relies on the selection to keep the line alive. These
    // references hold both lines once they are deselected below.
    const krt::Ref<qor::CEntLine> first(m_first);
    const krt::Ref<qor::CEntLine> other(&second);
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    // Worked out before the host is asked, so a pair that does not cross goes back to the first
    // pick without a request to modify either line.
    const auto lines = corner::CornerLines(SegmentOf(*first), m_firstPick, SegmentOf(second), GetCurrentPoint());
    IEventNotify& host = quor.GetEventNotify();
    if (!lines || !host.entityModify(*this, *first) || !host.entityModify(*this, second)) {
        Reset();
        return;
    }
    // Created after the last early return, so a refused pair leaves no record behind. Both SetLine
    // calls have to stay between this line and AddAutoCmdExecuted.
    auto* record = new CEntAutoCmdExecuted(&quor);
    NtfyDeselectedEnt(quor, first.get());
    NtfyDeselectedEnt(quor, &second);
    first->SetLine(lines->first.p1, lines->first.p2);
    second.SetLine(lines->second.p1, lines->second.p2);
    AddAutoCmdExecuted(record);
    host.entityModified(*this, *first);
    host.entityModified(*this, second);
    m_first = nullptr;
    SetState(static_cast<short>(State::FirstLine));
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

// --- fillet

COperationFillet::COperationFillet(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, static_cast<short>(State::FirstLine), kPickPhysical,
                       DeselectAllAtStart | DeselectAllAtEnd, false)
{
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

krt::Ref<IEntSelectorStrategy> COperationFillet::GetSelectFilterStrategy() const
{
    return modify::KindFilter({qor::EntType::Line}, false);
}

// While this holds, a click means a length measured from m_intersection instead of a line, and the
// cursor and the construction line follow suit.
bool COperationFillet::IsValueAsked() const
{
    const auto id = static_cast<Action>(GetCurrentAction());
    return id == Action::Distance || id == Action::Radius;
}

std::uint32_t COperationFillet::GetCursorType() const
{
    if (IsValueAsked())
        return static_cast<std::uint32_t>(CursorType::Drawing);
    return IOperationSelect::GetCursorType();
}

bool COperationFillet::AcceptAction(long id) const
{
    // 1 to 5 are the actions from First to Radius; a new one numbered beyond them needs a wider
    // range here.
    return id == action::kStart || (id >= 1 && id <= 5) || IOperationSelect::AcceptAction(id);
}

void COperationFillet::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    switch (static_cast<Action>(id)) {
    case Action::First:
    case Action::Second:
        break;
    case Action::Distance:
    case Action::Radius: {
        // Both questions share m_value, and Compute tells them apart by the current action. When
        // Compute refuses the value its result is ignored here, so the same question stays open
        // for another one.
        double value = 0.0;
        if (GetDoubleByDlgPrompt(value)) {
            m_value = value;
            Compute();
        }
        break;
    }
    case Action::RadiusKeyword:
    case Action::Start:
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        break;
    default:
        IOperationSelect::DoAction(id);
        break;
    }
}

void COperationFillet::OnEnter()
{
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return;
    // Unlike in the corner command, Enter ends the fillet even when a first line is picked; that
    // line is let go first.
    if (m_first) {
        cancel();
        NtfyDeselectAll(GetQUOR());
        m_first = nullptr;
    }
    Finish();
}

void COperationFillet::SetDlgPromptNextState(int state)
{
    // The steps run from Start to First to Second, then to the distance, or through RadiusKeyword
    // to the radius. With the prompt hidden the dialog takes the place of both value questions.
    const long id = state == -1 ? GetCurrentAction() : state;
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    switch (static_cast<Action>(id)) {
    case Action::Start:
        Ask(Action::First, qor::Str::FilletFirstLine, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    case Action::First:
        Ask(Action::Second, qor::Str::FilletSecondLine, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    case Action::Second:
        if (!prompt.IsPromptVisible()) {
            RunDialog();
            return;
        }
        Ask(Action::Distance, qor::Str::FilletDistance, {{Action::RadiusKeyword, qor::Str::RadiusKeyword}},
            answer::kNumber, answer::kPositive);
        return;
    case Action::RadiusKeyword:
        Ask(Action::Radius, qor::Str::FilletRadius, {}, answer::kNumber, answer::kPositive);
        return;
    default:
        IOperationSelect::SetDlgPromptNextState(state);
        return;
    }
}

bool COperationFillet::Lines(qor::CEntLine*& first, qor::CEntLine*& second) const
{
    first = m_first;
    // Exactly two are required here because SecondSelected by itself also accepts a larger
    // selection. On false, one of the outputs may still be set, so callers must go by the result.
    second = GetNoSelectedEnts(GetQUOR()) == 2 ? SecondSelected(GetQUOR(), m_first) : nullptr;
    return first && second;
}

bool COperationFillet::GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const
{
    qor::CEntLine* first = nullptr;
    qor::CEntLine* second = nullptr;
    if (!IsValueAsked() || !Lines(first, second))
        return false;
    // The distance from the lines' meeting point, taken as the radius or as the distance, whichever is asked,
    // as a typed value is; a click on that point gives no arc and answers nothing.
    const double distance = point.dist(m_intersection);
    // Written as a negated comparison so that a distance that is not a number is refused along
    // with 0.
    if (!(distance > 0.0))
        return false;
    value = distance;
    return true;
}

void COperationFillet::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    if (mark && IsValueAsked())
        mark->AddConstructionLine(m_intersection, GetCurrentPoint());
}

void COperationFillet::doLButtonDown(IOperationAdjustment adjustment)
{
    IOperationSelect::doLButtonDown(adjustment);
    CQUOR& quor = GetQUOR();
    const std::uint32_t count = GetNoSelectedEnts(quor);
    if (count == 0)
        return;
    // Has to come before the pick branches: both lines are still selected while the value is
    // asked, so the click would otherwise be taken as the second pick again. A click 5 units from
    // the meeting point answers 5, as a distance or as a radius.
    if (IsValueAsked()) {
        m_value = GetCurrentPoint().dist(m_intersection);
        Compute();
    } else if (count == 1 && !m_first) {
        m_first = static_cast<qor::CEntLine*>(GetSelectedEntCollection(quor).GetEnt(0));
        m_firstPick = GetCurrentPoint();
        SetState(static_cast<short>(State::SecondLine), kPickPhysical);
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
    } else if (count == 2 && m_first) {
        m_secondPick = GetCurrentPoint();
        SecondPicked();
    }
}

// Checks the pair before a value is asked. Success changes neither line; it stores the meeting
// point, from which clicks are measured and the construction line is drawn, and moves on to the
// value.
void COperationFillet::SecondPicked()
{
    CQUOR& quor = GetQUOR();
    qor::CEntLine* first = nullptr;
    qor::CEntLine* second = nullptr;
    if (!Lines(first, second))
        return;
    corner::TFilletCorner corner;
    const corner::FilletError error =
        corner::FindFilletCorner(SegmentOf(*first), m_firstPick, SegmentOf(*second), m_secondPick, corner);
    if (error == corner::FilletError::ZeroLength)
        return; // nothing happens until Enter
    IEventNotify& host = quor.GetEventNotify();
    if (error == corner::FilletError::None && host.entityModify(*this, *first) && host.entityModify(*this, *second)) {
        m_intersection = corner.intersection;
        purgePoints(1);
        if (!m_dialogUsed) {
            // With the prompt hidden this call may run the whole dialog, fillet included, which is
            // why the prompt is refreshed below only if it is visible.
            SetDlgPromptNextState(-1);
            if (CPromptInterface::GetInstance().IsPromptVisible())
                CPromptInterface::GetInstance().UpdatePrompt(true);
        }
        return;
    }
    {
        // Announced, so that the views and the palette stop showing the refused line as picked.
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        // Only the second line is let go. m_first and the SecondLine state stay, so the next click
        // can offer another partner.
        NtfyDeselectedEnt(quor, second);
    }
    CPromptInterface::GetInstance().ShowMessage(static_cast<std::uint32_t>(
        error == corner::FilletError::NotCoplanar ? qor::Str::EntsNotCoplanar : qor::Str::LinesDoNotIntersect));
}

// Works from the lines and the two picks, finding the corner anew instead of reusing what
// SecondPicked found. Each return of false comes before the first change, so both lines are then
// as they were and the caller may try another value.
bool COperationFillet::Compute()
{
    CQUOR& quor = GetQUOR();
    qor::CEntLine* first = nullptr;
    qor::CEntLine* second = nullptr;
    if (!Lines(first, second))
        return false;
    corner::TFilletCorner corner;
    if (corner::FindFilletCorner(SegmentOf(*first), m_firstPick, SegmentOf(*second), m_secondPick, corner) !=
        corner::FilletError::None)
        return false;
    // At a corner of 60 degrees a distance of 10 becomes a radius of 10 tan 30 = 5.77; at 90
    // degrees the two are equal.
    const double radius = static_cast<Action>(GetCurrentAction()) == Action::Distance
                              ? corner::RadiusOfDistance(corner, m_value)
                              : m_value;
    // A value of 0 would add an arc of no size: nothing is made and another value is awaited.
    if (!(radius > 0.0))
        return false;
    const std::optional<corner::TFillet> fillet = corner::FilletArc(corner, radius);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (!fillet) {
        if (prompt.IsPromptVisible())
            prompt.ShowMessage(static_cast<std::uint32_t>(qor::Str::FilletRadiusTooLarge));
        else
            krt::MessageBox(GetActiveView(), static_cast<std::uint32_t>(qor::Str::FilletRadiusTooLarge),
                            static_cast<std::uint32_t>(qor::Str::Error), krt::mb::IconWarning);
        return false;
    }
    // The lines are deselected below but are still read and announced after that, so they are held
    // here.
    const krt::Ref<qor::CEntLine> keepFirst(first);
    const krt::Ref<qor::CEntLine> keepSecond(second);
    {
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        NtfyDeselectedEnt(quor, first);
        NtfyDeselectedEnt(quor, second);
        auto* record = new CEntAutoCmdExecuted(&quor);
        // The end at the corner moves to the tangent point and the picked side keeps its far end.
        if (corner.firstEndMoves)
            first->SetEndPnt(fillet->firstEnd);
        else
            first->SetStartPnt(fillet->firstEnd);
        if (corner.secondEndMoves)
            second->SetEndPnt(fillet->secondEnd);
        else
            second->SetStartPnt(fillet->secondEnd);
        qor::TEntCreation common;
        common.layer = first->GetLayer();
        common.ltype = first->GetLtype();
        common.color = first->GetColor();
        // The arc comes in the coordinates of the corner's plane, unlike the line ends, which are
        // in world coordinates. Without this extrusion it would be drawn in another plane.
        common.extrusion = corner.normal;
        krt::Ref<qor::CEntArc> arc = qor::CreateEntArc(*quor.GetData()->GetObjectFactory(), common, fillet->arc);
        IEventNotify& host = quor.GetEventNotify();
        host.entityModified(*this, *first);
        host.entityModified(*this, *second);
        if (arc) {
            {
                const qor::CModifyingEnt scope(*arc);
                arc->SetLineWidth(first->GetLineWidth());
            }
            CopyUserType(*arc, *first);
            // The arc lies in the table it is added to, so that erase and undo find it there.
            if (qor::CEntTable* table = GetTargetEntTable())
                table->Add(arc.get(), true);
            host.entityCreate(*this, *arc);
        }
        AddAutoCmdExecuted(record);
    }
    m_first = nullptr;
    SetState(static_cast<short>(State::FirstLine));
    if (prompt.IsPromptVisible()) {
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
    }
    Finish();
    return true;
}

void COperationFillet::RunDialog()
{
    // Repeats until a fillet is made or the dialog is cancelled. Value and choice are stored
    // before Compute, so after a radius that is too large the dialog opens again with what was
    // entered.
    for (;;) {
        bool radius = static_cast<Action>(GetCurrentAction()) != Action::Distance;
        double value = m_value;
        const int result = RunFilletDialog(GetActiveView(), &value, &radius);
        m_dialogUsed = true;
        if (result != krt::id::Ok) {
            StartOver();
            return;
        }
        m_value = value;
        // Compute learns from the current action whether m_value is a radius or a distance, so
        // this must precede it.
        SetCurrentAction(static_cast<long>(radius ? Action::Radius : Action::Distance));
        if (Compute())
            return;
    }
}

void COperationFillet::StartOver()
{
    m_dialogUsed = false;
    m_first = nullptr;
    m_value = 1e100;
    NtfyDeselectAll(GetQUOR());
    SetState(static_cast<short>(State::FirstLine));
    // The start action is given outright because the current action is still the one that led to
    // the dialog; with -1 and Action::Second the dialog would open again at once.
    SetDlgPromptNextState(static_cast<int>(action::kStart));
}
