/*
 * Drives one entity's property editing as a small state machine over a selection, a chain of modal
 * dialogs and, between dialogs, a point pick. Init or EnterSelection leads to OpenDialog, which
 * takes the entity and its memento; RunDialog then builds a dialog and passes its end code to
 * OnDialogEnd, which finishes, starts a pick or edits a style and reopens. Entity, memento and
 * dialog are members because a pick returns to the event loop between two dialogs. Finish rolls
 * back to any memento still held, so code that accepts the changes must clear m_memento first.
 */
#include "commands/properties/COperationProperty.h"

#include "commands/properties/DialogBuilderVisitor.h"
#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "dialogs/dimstyle/CDlgDimStyleSheet.h"
#include "dialogs/entity/CPropertyMultiDialog.h"
#include "dialogs/entity/CPropertySingleDialog.h"
#include "dialogs/hatch/CDlgEditHatch.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

namespace {

constexpr short S(COperationProperty::State state)
{
    return static_cast<short>(state);
}

} // namespace

COperationProperty::COperationProperty(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, S(State::Select), S(State::Select), 0, true)
{
    // Done before Init counts the selection, so entities dropped here neither open a dialog nor
    // tip the choice between the single and the multiple one.
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

COperationProperty::~COperationProperty()
{
    DropDialog();
}

void COperationProperty::DropDialog()
{
    // QPointer does not own its object, so the delete has to be explicit. It turns null when Qt
    // destroys the dialog, and deleting null does nothing, so repeated calls are fine: the hatch
    // case drops the dialog, then RunDialog drops again.
    delete m_dialog.data();
    m_dialog = nullptr;
}

void COperationProperty::Init(CQUORView* view)
{
    IOperationSelect::Init(view);
    // With entities already selected the dialog runs inside this call, and the command may be
    // finished when Init returns; otherwise it waits in the Select state.
    if (GetNoSelectedEnts(GetQUOR()) != 0)
        OpenDialog();
}

bool COperationProperty::AcceptAction(long id) const
{
    return id == static_cast<long>(Action::Start) || id == static_cast<long>(Action::Select);
}

void COperationProperty::DoAction(long id)
{
    if (!AcceptAction(id)) {
        IOperation::DoAction(id);
        return;
    }
    SetCurrentAction(id);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (static_cast<Action>(id) == Action::Select) {
        // An empty selection is ignored here, whereas Enter on an empty selection ends the command
        // through EnterSelection.
        if (GetNoSelectedEnts(GetQUOR()) != 0 && !prompt.IsInputRejected())
            EnterSelection();
        return;
    }
    SetDlgPromptNextState(-1);
    prompt.UpdatePrompt(true);
}

void COperationProperty::OnEnter()
{
    if (CPromptInterface::GetInstance().SubmitTypedInput(true))
        EnterSelection();
}

void COperationProperty::SetDlgPromptNextState(int state)
{
    // Start stays the current action only in the Select state; in any other state it becomes
    // Select.
    if (GetCurrentAction() == static_cast<long>(Action::Start) && GetPhysicalState() != S(State::Select))
        SetCurrentAction(static_cast<long>(Action::Select));
    // -1 stands for the current action, any other value is itself the action id. With -1 and Start
    // current, id is Start and the selection is asked for; the base class receives the state as it
    // came, not the id.
    const long id = state == -1 ? GetCurrentAction() : state;
    if (id == static_cast<long>(Action::Select) || id == static_cast<long>(Action::Start))
        Ask(Action::Select, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true, false);
    else
        IOperation::SetDlgPromptNextState(state);
}

std::uint32_t COperationProperty::GetCursorType() const
{
    if (GetPhysicalState() == S(State::PickPoint))
        return static_cast<std::uint32_t>(CursorType::Drawing);
    return IOperationSelect::GetCursorType();
}

void COperationProperty::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    IOperationSelect::OnDrawOperationSkeleton(mark);
    // Point 0 is the dialog's base point, stored by OnDialogEnd when the pick begins. The mark may
    // be null.
    if (GetPhysicalState() == S(State::PickPoint) && mark)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}

// After OK, and after the multiple-selection dialog, m_memento is null, so the restore below does
// nothing.
void COperationProperty::Finish()
{
    DropDialog();
    // Any end but OK (Esc or another command while a point is awaited) takes back what the dialogs wrote.
    RestoreMemento();
    IOperationSelect::Finish();
}

void COperationProperty::OperationReplaced()
{
    // Another command while a point is awaited ends this one as Cancel does.
    DropDialog();
    RestoreMemento();
    IOperationSelect::OperationReplaced();
}

void COperationProperty::RestoreMemento()
{
    // An unchanged entity is not written to and opens no event bracket.
    if (m_memento && m_ent && m_ent->HasChanged(*m_memento)) {
        const krt::CEventBracket change(GetQUOR().GetQuorSourceEvent());
        m_ent->SetMemento(*m_memento);
    }
    // Cleared even when nothing was restored, so a second ending call cannot roll back again.
    m_memento = nullptr;
}

void COperationProperty::OpenDialog()
{
    SetState(S(State::Dialog));
    CQUOR& quor = GetQUOR();
    // Both callers check for an empty selection beforehand, so this branch is meant for several
    // entities. No memento is taken here: the dialog gets the undo setting itself, and the command
    // ends whatever code doModal returns.
    if (GetNoSelectedEnts(quor) != 1) {
        CPropertyMultiDialog dialog(&quor, GetActiveView(), GetValueLong(static_cast<int>(ValueId::RecordUndo)) != 0);
        dialog.doModal();
        Finish();
        return;
    }
    qor::CEntCollection::Walk walk(GetSelectedEntCollection(quor));
    // The entity has to be read from the selection before NtfyDeselectAll; from then on m_ent is
    // the command's only record of it.
    m_ent = krt::Ref<qor::CEnt>(walk.GetNext());
    m_memento = m_ent->CreateMemento();
    NtfyDeselectAll(quor);
    RunDialog();
}

// Leaves m_memento alone: a fresh memento here would make edits from before a pick survive a later
// Cancel.
void COperationProperty::ReopenDialog()
{
    SetState(S(State::Dialog));
    RunDialog();
}

void COperationProperty::RunDialog()
{
    DropDialog();
    // The builder's unique_ptr gives up ownership because m_dialog must outlive this call during a
    // pick; DropDialog is what deletes it.
    m_dialog = DialogBuilderVisitor(&GetQUOR(), GetActiveView()).Build(*m_ent).release();
    // Attributes, point clouds and triangulations have no dialog: nothing to edit.
    if (!m_dialog) {
        Finish();
        return;
    }
    OnDialogEnd(m_dialog->doModal());
}

void COperationProperty::OnDialogEnd(int code)
{
    switch (code) {
    case krt::id::Ok:
        if (m_memento && m_ent->HasChanged(*m_memento) && GetValueLong(static_cast<int>(ValueId::RecordUndo))) {
            auto* record = new CChangeEntitiesCmdExecuted(&GetQUOR());
            record->add(m_ent.get(), m_memento);
            GetQUOR().AddChange(record);
        }
        // Cleared also when no undo step was recorded, since Finish would otherwise take back the
        // accepted edits.
        m_memento = nullptr;
        Finish();
        break;
    case CPropertySingleDialog::kPickPoint:
        purgePoints(1);
        // The dialog is kept in this case, as doLButtonDown writes the picked point through it.
        // The base point must be in place before the skeleton is drawn, because the rubber line
        // starts there.
        SetPntSelected(0, m_dialog->GetPickBasePoint());
        SetState(S(State::PickPoint));
        IOperation::OnDrawOperationSkeleton();
        break;
    case CPropertySingleDialog::kEditHatch:
        DropDialog();
        EditHatch();
        // The new dialog is built from the entity as just edited. This call runs that dialog to
        // its end and may finish the command, so no step that relies on a live command may follow
        // it.
        ReopenDialog();
        break;
    case CPropertySingleDialog::kEditDimStyle:
        DropDialog();
        EditDimensionStyle();
        ReopenDialog();
        break;
    default: // Cancel, and any end that hands over to nothing
        Finish();
    }
}

void COperationProperty::EditHatch()
{
    auto* hatch = dynamic_cast<qor::CEntHatch*>(m_ent.get());
    if (!hatch)
        return;
    const qor::CHatchType* pattern = hatch->GetHatchType();
    double scale = hatch->GetScale();
    double angle = hatch->GetAngle();
    // The pattern is passed by address and may come back null, which counts as no choice; the
    // hatch is not redefined then.
    if (!dialogInitHatch(&GetQUOR(), GetActiveView(), &pattern, scale, angle) || !pattern)
        return;
    // The inner block closes the event bracket before the message box starts waiting for the user.
    bool cut = false;
    {
        const krt::CEventBracket change(GetQUOR().GetQuorSourceEvent());
        hatch->Redefine(GetQUOR().GetData(), scale, angle, pattern, cut);
    }
    if (cut)
        krt::MessageBox(GetActiveView(), qor::LoadStr(qor::Str::HatchTruncated), qor::LoadStr(qor::Str::Warning), 0x30);
}

void COperationProperty::EditDimensionStyle()
{
    auto* dimension = dynamic_cast<qor::CEntDimension*>(m_ent.get());
    if (!dimension)
        return;
    // The dimension's own settings, edited in the style sheet and kept as its local overrides.
    qor::TDimStyle record = dimension->GetDimStyle().GetData();
    // The sheet edits a copy of the settings, so leaving it without accepting does not touch the
    // dimension.
    if (!ShowDimStyleSheet(GetQUOR(), qor::LoadStr(qor::Str::DstyLocalEditsCaption), record, GetActiveView()))
        return;
    const krt::CEventBracket change(GetQUOR().GetQuorSourceEvent());
    dimension->OverrideDimStyle(GetQUOR().GetData()->GetObjectFactory(), record);
}

void COperationProperty::doLButtonDown(IOperationAdjustment adjustment)
{
    IOperationSelect::doLButtonDown(adjustment);
    if (GetPhysicalState() == S(State::PickPoint)) {
        // The point follows only a commit the host agreed to.
        if (m_dialog && m_dialog->HostAgreed()) {
            const krt::CEventBracket change(GetQUOR().GetQuorSourceEvent());
            m_dialog->SetPickedPoint(GetCurrentPoint());
        }
        DropDialog();
        cancel();
        ReopenDialog();
        return;
    }
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

// Enter means different things by state: in Select it closes the selection, or ends the command if
// that is empty; in PickPoint it gives up the pick, discarding the waiting dialog without writing
// a point.
void COperationProperty::EnterSelection()
{
    if (GetPhysicalState() == S(State::Select)) {
        if (GetNoSelectedEnts(GetQUOR()) == 0) {
            Finish();
            return;
        }
        cancel();
        OpenDialog();
    } else if (GetPhysicalState() == S(State::PickPoint)) {
        DropDialog();
        cancel();
        ReopenDialog();
    }
    // The dialogs above have already run to their end. After OK or Cancel the command is finished
    // and must not prompt; if the dialog asked for a point, it is still alive and the prompt is
    // renewed.
    if (!IsFinished()) {
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
    }
}
