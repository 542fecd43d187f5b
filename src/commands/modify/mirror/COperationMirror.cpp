/*
 * Runs the mirror command and the small command that switches the mirror-text setting. The mirror
 * command goes from picking entities to a first and a second point, then to the question whether
 * the sources are deleted; typed answers come in through DoAction, clicks through doLButtonDown
 * and Enter through EnterStep. The current action names the step just done, and
 * SetDlgPromptNextState reads it to ask for the next one. While the second point is open, a ghost
 * of the selection follows the cursor. Apply does the work: it reflects a clone of each entity,
 * adds it to the source's table and removes the source if asked to, under one undo record.
 */
#include "commands/modify/mirror/COperationMirror.h"

#include "commands/modify/ModifyCommon.h"
#include "commands/modify/mirror/CEntMirrorVisitor.h"
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/entityops/CPrimitiveEntDecomposerVisitor.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

namespace {

using Action = COperationMirror::Action;
using State = COperationBaseTool::State;

constexpr std::uint32_t kGhostColour = 0xFFFFFF;

// Collects what the decomposer emits as plain lines; a point becomes a line of zero length so that
// it can be reflected with the rest. The vector is only referenced and must outlive the sink.
struct CLineSink final : qor::IPrimitiveSink
{
    std::vector<krt::geom::LINE_3D>& lines;
    explicit CLineSink(std::vector<krt::geom::LINE_3D>& out) : lines(out) {}
    void AddPoint(const krt::geom::PNT_3D& p) override { lines.emplace_back(p, p); }
    void AddLine(const krt::geom::LINE_3D& line) override { lines.push_back(line); }
};

// The selection's lines reflected about the mirror plane, drawn like a moved selection.
class CMirrorGhost final : public COperationSkeletonMark::ISubEntity
{
public:
    // Reflects the lines into a list of its own, so the ghost does not depend on the cached lines
    // once it is built.
    CMirrorGhost(const std::vector<krt::geom::LINE_3D>& lines, const qor::CAffineMap& mirror) : ISubEntity(nullptr)
    {
        m_lines.reserve(lines.size());
        for (const krt::geom::LINE_3D& line : lines)
            m_lines.emplace_back(mirror.Point(line.p1), mirror.Point(line.p2));
    }
    void Draw(CQUORView&, CQuorViewDrawMgr& drawer, std::uint32_t) override
    {
        drawer.DoSetColor(kGhostColour, 0, false, false);
        for (const krt::geom::LINE_3D& line : m_lines)
            drawer.DrawLine3D(line.p1, line.p2);
    }

private:
    std::vector<krt::geom::LINE_3D> m_lines;
};

} // namespace

COperationMirror::COperationMirror(CQUOR* quor, std::int64_t param) : COperationBaseTool(quor, kNumber, param) {}

// The question has no flag: it counts as pending while the current action is one of its two
// answers.
bool COperationMirror::IsQuestionPending() const
{
    const auto id = static_cast<Action>(GetCurrentAction());
    return id == Action::Remove || id == Action::Keep;
}

bool COperationMirror::AcceptAction(long id) const
{
    switch (static_cast<Action>(id)) {
    case Action::Select:
    case Action::FirstPoint:
    case Action::SecondPoint:
    case Action::Remove:
    case Action::Keep:
    case Action::Start:
        return true;
    }
    return COperationBaseTool::AcceptAction(id);
}

void COperationMirror::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    // A typed point read here runs the click path, which must not act on the answer a second time.
    struct Nesting
    {
        int& depth;
        explicit Nesting(int& d) : depth(++d) {}
        ~Nesting() { --depth; }
    } nesting(m_nesting);
    // A nested call still records its action but returns before doing any work. The guard's
    // destructor counts down again on every way out.
    SetCurrentAction(id);
    if (m_nesting >= 2)
        return;
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    switch (static_cast<Action>(id)) {
    case Action::Select:
        if (GetNoSelectedEnts(GetQUOR()) != 0 && !prompt.IsInputRejected())
            EnterStep();
        break;
    case Action::FirstPoint:
    case Action::SecondPoint:
        GetPntByDlgPrompt(2, 3);
        break;
    case Action::Remove:
        Apply(true);
        break;
    case Action::Keep:
        Apply(false);
        break;
    case Action::Start:
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        break;
    default:
        COperationBaseTool::DoAction(id);
        break;
    }
}

void COperationMirror::OnEnter()
{
    if (CPromptInterface::GetInstance().SubmitTypedInput(true))
        EnterStep();
}

// Moves on by state, and the order of the tests matters. Two points taken in a state other than
// SecondPoint lead straight to the second-point step. In Pick, Enter needs a selection and does
// nothing without one. The pending question must be tested before the last branch, which would end
// the command without mirroring. In SecondCorner Enter leaves the command as it is.
void COperationMirror::EnterStep()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    const short state = GetNoState();
    if (state != static_cast<short>(State::SecondPoint) && GetNoPntSelected() >= 2) {
        EnterSecondPoint();
        if (GetNoSelectedEnts(GetQUOR()) != 0) {
            SetDlgPromptNextState(-1);
            prompt.UpdatePrompt(true);
        }
    } else if (state == static_cast<short>(State::Pick)) {
        if (GetNoSelectedEnts(GetQUOR()) != 0) {
            SetState(static_cast<short>(State::BasePoint));
            SetDlgPromptNextState(-1);
            prompt.UpdatePrompt(true);
        }
    } else if (IsQuestionPending()) {
        // An empty answer takes the default: keep the selected entities.
        SetCurrentAction(static_cast<long>(Action::Keep));
        Apply(false);
    } else if (state != static_cast<short>(State::SecondCorner)) {
        cancel();
        LeaveSecondPoint();
        Finish();
    }
}

void COperationMirror::doLButtonDown(IOperationAdjustment adjustment)
{
    IOperationSelect::doLButtonDown(adjustment);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    // The base class has handled the click by now. The first point opens the second-point step;
    // clicks in the states not named here need nothing more.
    switch (static_cast<State>(GetNoState())) {
    case State::BasePoint:
        EnterSecondPoint();
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        return;
    case State::SecondPoint:
        break;
    default:
        return;
    }
    if (IsQuestionPending() || m_nesting > 1) {
        rejectPoint(); // the question is pending: a click is no answer and takes no point slot
        return;
    }
    // The second point came as a click or as the typed answer that DoAction just read: either way it is
    // picked point 1, and nothing more is read from the prompt.
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(GetQUOR());
    QWidget* window = GetActiveView();
    // The plane contains the UCS Z axis, so only X and Y count: the UCS points (3,4,0) and (3,4,7)
    // give no plane and are refused.
    if (modify::IsEqualXY(ucs.ToRefSys(GetPntSelected(0)), ucs.ToRefSys(GetPntSelected(1)))) {
        if (prompt.IsPromptVisible())
            prompt.ShowMessage(static_cast<std::uint32_t>(qor::Str::MirrorPointsCoincide));
        else
            krt::MessageBox(window, static_cast<std::uint32_t>(qor::Str::MirrorPointsCoincide),
                            static_cast<std::uint32_t>(qor::Str::Error), krt::mb::IconWarning);
        // Setting the action back to SecondPoint matters for the ghost, which is drawn only under
        // that action.
        SetCurrentAction(static_cast<long>(Action::SecondPoint));
        purgePoints(1);
        cancel();
        return;
    }
    // With no prompt to ask through, a message box puts the question and Apply runs at once; any
    // answer but Yes keeps the sources.
    if (!prompt.IsPromptVisible()) {
        const int answer = krt::MessageBox(window, qor::LoadStr(qor::Str::MirrorDeleteSources),
                                           qor::LoadStr(qor::Str::Attention), krt::mb::YesNo);
        const Action chosen = answer == krt::id::Yes ? Action::Remove : Action::Keep;
        SetCurrentAction(static_cast<long>(chosen));
        Apply(chosen == Action::Remove);
        return;
    }
    SetDlgPromptNextState(-1);
    prompt.UpdatePrompt(true);
}

// Needs two picked points and returns without a change if there are fewer. The visitor reflects in
// place, so each entity is cloned first and the clone is reflected. A copy that the host or the
// table turns down leaves its source standing, even when the sources are to be deleted.
void COperationMirror::Apply(bool removeSources)
{
    CQUOR& quor = GetQUOR();
    if (GetNoPntSelected() < 2)
        return;
    {
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        auto* record = new CEntAutoCmdExecuted(&quor);
        qor::CObjectFactory* factory = quor.GetData()->GetObjectFactory();
        CEntMirrorVisitor mirror(factory, GetPntSelected(0), GetPntSelected(1), GetCurUcsRefSys(quor), GetMirrText());
        IEventNotify& host = quor.GetEventNotify();
        const qor::CEntCollection ents = modify::WorkingSet(quor);
        qor::CEntCollection::Walk walk(ents);
        while (qor::CEnt* ent = walk.GetNext()) {
            qor::CEntTable* table = qor::GetEntTable(*ent);
            if (!table || !CanCopyEnt(ent))
                continue;
            const krt::Ref<qor::CEnt> copy = ent->Clone(factory, true);
            if (!copy)
                continue;
            // Reflection comes before entityCreate, so the host is shown the copy in its final
            // place.
            copy->Accept(mirror);
            const bool added = host.entityCreate(*this, *copy) && table->Add(copy.get(), true);
            // A source goes only once its copy stands in the drawing and the host lets it go.
            if (removeSources && added && host.entityDelete(*this, *ent))
                table->Remove(ent, true, true);
        }
        AddAutoCmdExecuted(record);
    }
    SetDlgPromptNextState(static_cast<int>(Action::Keep));
    CPromptInterface::GetInstance().UpdatePrompt(true);
    LeaveSecondPoint();
    Finish();
}

// Takes the step just done, with -1 for the current action, and asks for the next: Select leads to
// the first point, FirstPoint to the second, SecondPoint to the question. Start is translated by
// state first: in SecondPoint it counts as FirstPoint and asks for the second point, in BasePoint
// it counts as Select and asks for the first.
void COperationMirror::SetDlgPromptNextState(int state)
{
    long id = state == -1 ? GetCurrentAction() : state;
    if (static_cast<Action>(id) == Action::Start) {
        if (GetNoState() == static_cast<short>(State::SecondPoint))
            id = static_cast<long>(Action::FirstPoint);
        else if (GetNoState() != static_cast<short>(State::Pick))
            id = static_cast<long>(Action::Select);
    }
    switch (static_cast<Action>(id)) {
    case Action::Start:
        Ask(Action::Select, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    case Action::Select:
        Ask(Action::FirstPoint, qor::Str::MirrorFirstPoint, {}, answer::kPoint2D, answer::kAnyNumber, true);
        return;
    case Action::FirstPoint:
        Ask(Action::SecondPoint, qor::Str::MirrorSecondPoint, {}, answer::kPoint2D, answer::kAnyNumber, true);
        return;
    case Action::SecondPoint: {
        std::vector<TAction> actions;
        // The Keep id carries the question text here and returns below as No, the default, so that
        // an empty answer deletes nothing.
        const std::pair<long, qor::Str> entries[] = {{static_cast<long>(Action::Keep), qor::Str::MirrorDeleteSources},
                                                     {static_cast<long>(Action::Remove), qor::Str::Yes}};
        InsertInActionsVector(actions, entries);
        SetActionWithOptDef(actions, static_cast<long>(Action::Keep), qor::Str::No, static_cast<long>(Action::Keep));
        SetNextState(actions, answer::kNumber, answer::kAnyNumber, true, true);
        return;
    }
    default:
        IOperationSelect::SetDlgPromptNextState(state);
        return;
    }
}

// A changed selection makes the cached ghost lines stale, so the next ghost collects them again.
// The deselect handler does the same.
void COperationMirror::OnEntsSelected(const qor::CEntCollection& ents)
{
    COperationBaseTool::OnEntsSelected(ents);
    m_ghostTaken = false;
}

void COperationMirror::OnEntsDeselected(const qor::CEntCollection& ents)
{
    COperationBaseTool::OnEntsDeselected(ents);
    m_ghostTaken = false;
}

void COperationMirror::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    if (!mark)
        return;
    if (GetNoState() == static_cast<short>(State::SecondCorner)) {
        IOperationSelect::OnDrawOperationSkeleton(mark);
        return;
    }
    if (static_cast<Action>(GetCurrentAction()) != Action::SecondPoint)
        return;
    IOperationSelect::OnDrawOperationSkeleton(mark);
    if (GetNoState() != static_cast<short>(State::SecondPoint))
        return;
    const krt::geom::PNT_3D& first = GetPntSelected(0);
    const krt::geom::PNT_3D& current = GetCurrentPoint();
    if (GetValueLong(static_cast<int>(ValueId::DrawCursorMark)) != 0)
        mark->AddConstructionLine(first, current);
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(GetQUOR());
    // With the cursor on the first point there is no mirror plane yet, so no ghost is drawn.
    if (modify::IsEqualXY(ucs.ToRefSys(first), ucs.ToRefSys(current)))
        return;
    // The selection is broken into lines once and kept, as only the plane changes with the cursor.
    // Without a viewport the pixel size is taken as 1.
    if (!m_ghostTaken) {
        m_ghost.clear();
        const krt::geom::CWndVpt* viewport = GetViewport();
        CLineSink sink(m_ghost);
        qor::CPrimitiveEntDecomposerVisitor decomposer(sink, viewport ? viewport->GetPixelSize() : 1.0);
        for (qor::CEnt* ent : GetSelectedEntCollection(GetQUOR()).Snapshot())
            if (CanCopyEnt(ent))
                decomposer.DoVisit(*ent);
        m_ghostTaken = true;
    }
    // The plane is built just as the visitor builds its own, so the ghost shows where the copies
    // will lie. It reflects bare lines, though, and takes no account of the mirror-text setting.
    const krt::geom::CRightRefSys plane(first, first - current, ucs.GetZAxis());
    mark->AddSubEnt(std::make_unique<CMirrorGhost>(m_ghost, qor::CAffineMap::Reflection(first, plane.GetZAxis())),
                    false);
}

// --- mirror text

COperationMirrText::COperationMirrText(CQUOR* quor, std::int64_t param) : IOperation(quor, kNumber, param, 1, 1, 0) {}

bool COperationMirrText::AcceptAction(long id) const
{
    switch (static_cast<Action>(id)) {
    case Action::Yes:
    case Action::No:
    case Action::Start:
        return true;
    }
    return IOperation::AcceptAction(id);
}

void COperationMirrText::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    switch (static_cast<Action>(id)) {
    case Action::Yes:
    case Action::No:
        SetMirrText(static_cast<Action>(id) == Action::Yes);
        Finish();
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        break;
    case Action::Start:
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        break;
    default:
        IOperation::DoAction(id);
        break;
    }
}

std::uint32_t COperationMirrText::GetCursorType() const
{
    return static_cast<std::uint32_t>(CursorType::Drawing);
}

void COperationMirrText::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    if (static_cast<Action>(id) != Action::Start) {
        IOperation::SetDlgPromptNextState(static_cast<int>(id));
        return;
    }
    std::vector<TAction> actions;
    const std::pair<long, qor::Str> entries[] = {{static_cast<long>(Action::Yes), qor::Str::MirrorTextsQuestion},
                                                 {static_cast<long>(Action::Yes), qor::Str::Yes}};
    InsertInActionsVector(actions, entries);
    // The present setting is the default, so an empty answer changes nothing.
    const Action def = GetMirrText() ? Action::Yes : Action::No;
    SetActionWithOptDef(actions, static_cast<long>(Action::No), qor::Str::No, static_cast<long>(def));
    SetNextState(actions, answer::kKeywords, answer::kAnyNumber, true, false);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (prompt.IsPromptVisible())
        return;
    // Without a prompt the box decides at once: Yes turns the setting on, any other answer turns
    // it off, and the command ends.
    const int answer = krt::MessageBox(GetActiveView(), qor::LoadStr(qor::Str::MirrorTextsQuestion),
                                       qor::LoadStr(qor::Str::MirrorTextsCaption), krt::mb::YesNo);
    SetMirrText(answer == krt::id::Yes);
    Finish();
}
