/*
 * Runs the commands that place texts, attribute definitions and block inserts, each collecting its
 * data in a modal dialog and passing the entities made to AddEntity. The text command opens its
 * dialog from its click handler; the other two open it from Init and move between a dialog state
 * and a pick state, in which a click supplies the point and reopens the dialog. Their values live
 * in members between these rounds. When a dialog ends the command or asks for a pick, the prompt
 * is refreshed to match.
 */
#include "commands/text/TextCommands.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "dialogs/blocks/AttributeEntry.h"
#include "dialogs/blocks/BlockListDialog.h"
#include "dialogs/blocks/CQUORInsertDialog.h"
#include "dialogs/text/CQUORInsertAttdefDialog.h"
#include "dialogs/text/CQUORInsertTextDialog.h"
#include "dialogs/text/TextPlacement.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

namespace {

void UpdatePrompt()
{
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

// The block the insert command offers first: the last one inserted, else the drawing's only user block.
krt::String DefaultBlockName(const CQUOR& quor)
{
    if (const qor::CBlock* last = quor.GetLastBlockInserted())
        return last->GetName();
    // A missing drawing counts as one without blocks. With none or with several, say two, there is
    // no obvious offer and the name stays empty.
    const std::vector<qor::CBlock*> blocks = quor.GetData() ? UserBlocks(*quor.GetData()) : std::vector<qor::CBlock*>{};
    return blocks.size() == 1 ? blocks.front()->GetName() : krt::String();
}

} // namespace

// --- the insertion point

CTextPointCommand::CTextPointCommand(CQUOR* quor, long number, std::int64_t param)
    : COperationCreate(quor, number, param, DeselectAllAtStart, 0, 0)
{}

bool CTextPointCommand::AcceptAction(long id) const
{
    switch (static_cast<Action>(id)) {
    case Action::Point:
    case Action::Start:
        return true;
    }
    return COperationCreate::AcceptAction(id);
}

void CTextPointCommand::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    // Recorded before the point is requested, because SetDlgPromptNextState(-1) reads the current
    // action back.
    SetCurrentAction(id);
    if (static_cast<Action>(id) == Action::Point)
        GetPntByDlgPrompt(2, 3);
    else
        COperationCreate::DoAction(id);
}

void CTextPointCommand::SetDlgPromptNextState(int state)
{
    // -1 stands for the action in progress: during Point it resolves to 1, and the insertion point
    // is asked for again. The base is passed the state as it came, not the resolved id.
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<Action>(id)) {
    case Action::Point:
    case Action::Start:
        Ask(Action::Point, qor::Str::SpecifyTextInsertPoint);
        return;
    }
    COperationCreate::SetDlgPromptNextState(state);
}

// --- text

COperationText::COperationText(CQUOR* quor, std::int64_t param) : CTextPointCommand(quor, kNumber, param) {}

void COperationText::doLButtonDown(IOperationAdjustment)
{
    CQUORInsertTextDialog dialog(GetActiveView(), GetQUOR(), GetCurrentPoint());
    if (dialog.doModal() == krt::id::Ok)
        for (qor::CEnt* text : dialog.GetTexts().Snapshot())
            AddEntity(krt::Ref<qor::CEnt>(text));
    Finish();
    SetDlgPromptNextState(-1);
    UpdatePrompt();
}

// --- attribute definition

COperationAttdef::COperationAttdef(CQUOR* quor, std::int64_t param)
    : CTextPointCommand(quor, kNumber, param),
      m_text(qor::CTextContext({}, 2.5, 0.0, 1.0, 0.0), GetCurStyle(*quor), krt::geom::PNT_3D::Origin)
{}

void COperationAttdef::Init(CQUORView* view)
{
    CTextPointCommand::Init(view);
    // The dialog blocks and may finish the command before this returns, so it comes after the base
    // setup and as the last step.
    RunDialog();
}

void COperationAttdef::OnEnter()
{
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return; // the pending text was the answer
    // Enter with nothing typed reopens the dialog, also during a pick, with the base point left as
    // it was.
    RunDialog();
}

std::uint32_t COperationAttdef::AcceptGlobalOSnapper(std::uint32_t mask) const
{
    return IOperation::AcceptGlobalOSnapper(mask); // not the coordinate-entry dialog
}

std::uint32_t COperationAttdef::GetCursorType() const
{
    return static_cast<std::uint32_t>(GetPhysicalState() == kPickState ? CursorType::Drawing : CursorType::None);
}

void COperationAttdef::doLButtonDown(IOperationAdjustment)
{
    m_text.SetBasePoint(GetCurrentPoint());
    RunDialog();
    // If RunDialog finished the command, it has already refreshed the prompt.
    if (!IsFinished()) {
        SetDlgPromptNextState(-1);
        UpdatePrompt();
    }
}

void COperationAttdef::RunDialog()
{
    // Set before the modal call, so that GetCursorType gives no cursor until a pick is asked for.
    SetState(kDialogState);
    CQUORInsertAttdefDialog dialog(GetActiveView(), GetQUOR(), &m_text, &m_value, &m_prompt, &m_flags);
    const int answer = dialog.doModal();
    if (answer == krt::id::Ok) {
        // The definition keeps the tag apart; its text is the default value.
        qor::TEXT_3D record = m_text;
        record.Context().SetText(m_value);
        krt::Ref<qor::CEntAttdef> definition = CreateEntAttdef(GetQUOR(), record, m_text.GetText(), m_prompt, m_flags);
        // The plain pointer is kept because the reference is moved into AddEntity. The order of
        // the tests matters: it is followed only once the entity was created and accepted, and
        // remembered only if it has an entity table.
        qor::CEntAttdef* made = definition.get();
        if (made && AddEntity(std::move(definition)) && made->GetEntTable())
            GetQUOR().SetLastAttdefInserted(made);
        Finish();
    } else if (answer == krt::id::Cancel) {
        Finish();
    } else if (answer == CQUORInsertAttdefDialog::kPickPoint) {
        SetState(kPickState);
        // Earlier points are dropped so that the next click starts afresh; the return leaves the
        // command running in kPickState.
        purgePoints(0);
        SetDlgPromptNextState(-1);
        UpdatePrompt();
        return;
    }
    if (IsFinished()) {
        SetDlgPromptNextState(-1);
        UpdatePrompt();
    }
}

// --- insert

COperationInsert::COperationInsert(CQUOR* quor, std::int64_t param)
    : COperationCreate(quor, kNumber, param, DeselectAllAtStart, 0, 0), m_name(DefaultBlockName(*quor))
{}

void COperationInsert::Init(CQUORView* view)
{
    COperationCreate::Init(view);
    RunDialog();
}

void COperationInsert::OnEnter()
{
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return;
    if (GetPhysicalState() != kPickState) {
        COperationCreate::OnEnter();
        return;
    }
    // Enter during a pick gives up the click and goes back to the dialog with m_point unchanged.
    cancel();
    RunDialog();
}

std::uint32_t COperationInsert::AcceptGlobalOSnapper(std::uint32_t mask) const
{
    return IOperation::AcceptGlobalOSnapper(mask); // not the coordinate-entry dialog
}

std::uint32_t COperationInsert::GetCursorType() const
{
    return static_cast<std::uint32_t>(GetPhysicalState() == kPickState ? CursorType::Drawing : CursorType::None);
}

void COperationInsert::doLButtonDown(IOperationAdjustment)
{
    if (GetPhysicalState() != kPickState)
        return;
    // The click is read and converted before RunDialog, whose first step purges the collected
    // points.
    m_point = krt::geom::CEcs(GetCurUcsRefSys(GetQUOR()).GetZAxis()).ToRefSys(GetCurrentPoint());
    RunDialog();
}

void COperationInsert::RunDialog()
{
    purgePoints(0);
    SetState(kDialogState);
    CQUORInsertDialog dialog(GetActiveView(), GetQUOR(), &m_point, &m_name, &m_scales[0], &m_scales[1], &m_scales[2],
                             &m_rotation);
    const int answer = dialog.doModal();
    if (answer == krt::id::Ok)
        MakeInsert();
    // OK ends the command even when MakeInsert made nothing. An answer other than these three
    // leaves it in kDialogState.
    if (answer == CQUORInsertDialog::kPickPoint)
        SetState(kPickState);
    else if (answer == krt::id::Ok || answer == krt::id::Cancel)
        Finish();
    SetDlgPromptNextState(-1);
    UpdatePrompt();
}

void COperationInsert::MakeInsert()
{
    CQUOR& quor = GetQUOR();
    qor::CBlock* block = quor.GetData() ? FindUserBlock(*quor.GetData(), m_name.view()) : nullptr;
    if (!block)
        return;
    // The dialog's angle is relative to the UCS: 0.5 with a UCS angle of 0.25 gives 0.75. The
    // member itself is changed, which holds only because this runs once, on OK, just before the
    // command ends.
    m_rotation += TTextPlane::Current(quor).ucsAngle;
    krt::Ref<qor::CEntInsert> insert =
        CreateEntInsert(quor, block, m_point, m_scales[0], m_scales[1], m_scales[2], m_rotation, 1, 1, 0.0, 0.0);
    if (!insert)
        return;
    if (block->GetNoAttdefs() > 0) {
        // A definition whose attribute cannot be created is skipped; the others still get theirs.
        qor::CBlock::CAttdefIterator walk(*block);
        while (const qor::CEntAttdef* definition = walk.GetNext())
            // In the block's coordinates, as its definition: the insert's placement shows it.
            if (krt::Ref<qor::CEntAttrib> attribute =
                    CreateEntAttrib(quor, definition->GetText().GetText(), *definition))
                insert->AddAttrib(attribute.get());
        // The attributes must be attached by now, as their values are entered on the insert
        // itself. No result is checked, so the insert is added next in any case.
        EnterInsertAttributes(GetActiveView(), insert.get());
    }
    // DefaultBlockName offers this block to the next insert command, so it is recorded only when
    // the insert was accepted.
    if (AddEntity(std::move(insert)))
        quor.SetLastBlockInserted(block);
}
