/*
 * Turns the selected entities into a new or redefined block, and records the change so that it can
 * be undone and redone. Control circles around RunDialog: a modal dialog ends the command, goes on
 * to MakeBlock, or puts the operation into a picking state, from which a click, Enter or a
 * finished selection leads back to the dialog. The base point, name and keep flag live in the
 * operation, so they carry over between rounds. MakeBlock alters the tables itself and then hands
 * over a record, whose undo and redo move the sources and the block back and forth under the block
 * tables' event.
 */
#include "commands/text/BlockCommands.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "dialogs/blocks/CQUORMakeBlockDialog.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/TableFunctions.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

namespace {

krt::CSourceEvent* TablesEvent(const CQUOR* quor)
{
    qor::CData* data = quor ? quor->GetData() : nullptr;
    return data ? &data->GetDataTables().GetDataTablesSourceEvent() : nullptr;
}

qor::CBlockTable* BlockTable(const CQUOR* quor)
{
    return quor && quor->GetData() ? qor::GetMainBlockTable(*quor->GetData()) : nullptr;
}

void UpdatePrompt()
{
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

} // namespace

// --- undo records

ICreateBlockCmdExecuted::~ICreateBlockCmdExecuted() = default;

// The record holds a counted reference, so an entity taken out of its table stays alive for undo.
// The table is a plain pointer and may be null; undo and redo then pass over that entity.
void ICreateBlockCmdExecuted::AddSource(qor::CEnt* ent, qor::CEntTable* table)
{
    m_sources.emplace_back(krt::Ref<qor::CEnt>(ent), table);
}

void ICreateBlockCmdExecuted::SetBlock(qor::CBlock* block)
{
    m_block = krt::Ref<qor::CBlock>(block);
}

void ICreateBlockCmdExecuted::DoCADUndo()
{
    for (const auto& [ent, table] : m_sources)
        if (table)
            table->Add(ent.get(), true);
}

void ICreateBlockCmdExecuted::DoCADRedo()
{
    for (const auto& [ent, table] : m_sources)
        if (table)
            table->Remove(ent.get(), true, true);
}

void CCreateNewBlockCmdExecuted::DoCADUndo()
{
    const krt::CEventBracket tables(TablesEvent(GetQUOR()));
    ICreateBlockCmdExecuted::DoCADUndo();
    if (qor::CBlockTable* table = BlockTable(GetQUOR()))
        table->Remove(GetBlock());
    // The record's own reference keeps the block alive for redo after it leaves the table. The
    // controller has to forget it here, or it would go on naming a block that the table no longer
    // holds.
    if (GetQUOR() && GetQUOR()->GetLastBlockInserted() == GetBlock())
        GetQUOR()->SetLastBlockInserted(nullptr);
}

void CCreateNewBlockCmdExecuted::DoCADRedo()
{
    const krt::CEventBracket tables(TablesEvent(GetQUOR()));
    ICreateBlockCmdExecuted::DoCADRedo();
    if (qor::CBlockTable* table = BlockTable(GetQUOR()))
        table->Add(GetBlock());
}

// The block must not be null, and the record must be built before the block is redefined: the
// memento taken here is the old content that the first undo restores.
CRedefineBlockCmdExecuted::CRedefineBlockCmdExecuted(CQUOR* quor, qor::CBlock* block) : ICreateBlockCmdExecuted(quor)
{
    SetBlock(block);
    m_memento = block->CreateMemento();
}

std::size_t CRedefineBlockCmdExecuted::GetMemSize() const
{
    // The kept state holds a copy of every entity of the block.
    constexpr std::size_t kPerEntity = 128;
    // A rough figure from the block's present entity count: 10 entities give 10 * 128 + 80 = 1360,
    // and no block gives 80.
    return (GetBlock() ? GetBlock()->GetNoEnts() * kPerEntity : 0) + 80;
}

void CRedefineBlockCmdExecuted::DoCADUndo()
{
    const krt::CEventBracket tables(TablesEvent(GetQUOR()));
    ICreateBlockCmdExecuted::DoCADUndo();
    Swap();
}

void CRedefineBlockCmdExecuted::DoCADRedo()
{
    const krt::CEventBracket tables(TablesEvent(GetQUOR()));
    ICreateBlockCmdExecuted::DoCADRedo();
    Swap();
}

// Undo and redo are the same exchange of the block's present state with the kept one.
void CRedefineBlockCmdExecuted::Swap()
{
    qor::CBlock* block = GetBlock();
    if (!block || !m_memento)
        return;
    // The present state has to be captured before SetMemento overwrites it. If content A was
    // redefined as B, the memento starts as A; undo installs A and keeps B, and redo installs B
    // and keeps A again.
    krt::Ref<krt::IMemento> present = block->CreateMemento();
    block->SetMemento(*m_memento);
    m_memento = std::move(present);
}

// --- make block

COperationMakeBlock::COperationMakeBlock(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, 0, 0, 0, true)
{}

void COperationMakeBlock::DisplayFirstMsgOnDlgPrompt()
{
    RunDialog();
}

bool COperationMakeBlock::AcceptAction(long id) const
{
    switch (static_cast<Action>(id)) {
    case Action::Select:
    case Action::BasePoint:
    case Action::Start:
        return true;
    case Action::Dialog:
        break;
    }
    return IOperationSelect::AcceptAction(id);
}

void COperationMakeBlock::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    switch (static_cast<Action>(id)) {
    case Action::Select:
        // An empty selection or rejected input leaves the command selecting instead of reopening
        // the dialog.
        if (GetNoSelectedEnts(GetQUOR()) != 0 && !CPromptInterface::GetInstance().IsInputRejected())
            BackToDialog();
        return;
    case Action::BasePoint:
        GetPntByDlgPrompt(2, 3);
        return;
    case Action::Start:
        SetDlgPromptNextState(-1);
        UpdatePrompt();
        return;
    case Action::Dialog:
        break;
    }
    IOperationSelect::DoAction(id);
}

void COperationMakeBlock::OnEnter()
{
    IOperationSelect::OnEnter();
    // Read after the base class has handled Enter, so the test sees the state which that call left
    // behind. No point is stored here, so going back by Enter does not set a new base point.
    const short physical = GetPhysicalState();
    if (physical == kPickState || physical == static_cast<short>(State::Pick))
        BackToDialog();
}

std::uint32_t COperationMakeBlock::GetCursorType() const
{
    if (GetPhysicalState() == kPickState)
        return static_cast<std::uint32_t>(CursorType::Drawing);
    return IOperationSelect::GetCursorType();
}

void COperationMakeBlock::SetDlgPromptNextState(int state)
{
    // -1 stands for the current action, so callers set that first. After the dialog's pick button
    // the current action is BasePoint (3), and -1 therefore asks for a point.
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<Action>(id)) {
    case Action::Start:
    case Action::Dialog:
        Ask(Action::Dialog, qor::Str::SpecifyDialogChoices, {}, answer::kKeywords);
        return;
    case Action::Select:
        Ask(Action::Select, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    case Action::BasePoint:
        Ask(Action::BasePoint, qor::Str::SpecifyPoint);
        return;
    }
    IOperationSelect::SetDlgPromptNextState(state);
}

void COperationMakeBlock::doLButtonDown(IOperationAdjustment adjustment)
{
    IOperationSelect::doLButtonDown(adjustment);
    if (GetPhysicalState() == kPickState) {
        // The point is copied before RunDialog, which purges the collected points as it starts.
        m_base = GetCurrentPoint();
        RunDialog();
    }
}

void COperationMakeBlock::BackToDialog()
{
    cancel();
    RunDialog();
}

void COperationMakeBlock::RunDialog()
{
    CQUOR& quor = GetQUOR();
    purgePoints(0);
    SetState(kDialogState);
    {
        // Entities that may not be copied cannot go into a block.
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        qor::CEntCollection excluded;
        // Entities to drop are gathered first and deselected after the walk, so the selection does
        // not change while it is being walked.
        qor::CEntCollection::Walk walk(GetSelectedEntCollection(quor));
        while (qor::CEnt* ent = walk.GetNext())
            if (!CanCopyEnt(ent))
                excluded.Add(ent);
        if (!excluded.IsEmpty())
            NtfyDeselectedEnt(quor, excluded);
    }
    CQUORMakeBlockDialog dialog(GetActiveView(), quor, &m_base, &m_name, &m_keep);
    switch (dialog.doModal()) {
    case krt::id::Ok:
        MakeBlock();
        return;
    case krt::id::Cancel:
        NtfyDeselectAll(quor);
        Finish();
        SetDlgPromptNextState(-1);
        UpdatePrompt();
        return;
    // Both detours return from RunDialog altogether; a later click, Enter or selection starts a
    // fresh dialog.
    case CQUORMakeBlockDialog::kPickPoint:
        SetState(kPickState);
        SetCurrentAction(static_cast<long>(Action::BasePoint));
        SetDlgPromptNextState(-1);
        UpdatePrompt();
        return;
    case CQUORMakeBlockDialog::kSelect:
        SetState(static_cast<short>(State::Pick));
        SetCurrentAction(static_cast<long>(Action::Select));
        SetDlgPromptNextState(-1);
        UpdatePrompt();
        return;
    default:
        return;
    }
}

void COperationMakeBlock::MakeBlock()
{
    CQUOR& quor = GetQUOR();
    qor::CData* data = quor.GetData();
    qor::CBlockTable* table = BlockTable(&quor);
    if (!data || !table) {
        Finish();
        return;
    }
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    const krt::CEventBracket tables(TablesEvent(&quor));
    // The name decides the case. For a known name the redefining record is made at once, because
    // its constructor saves the content that Redefine replaces further down.
    qor::CBlock* existing = table->Find(m_name.view());
    ICreateBlockCmdExecuted* record = nullptr;
    if (existing)
        record = new CRedefineBlockCmdExecuted(&quor, existing);
    else
        record = new CCreateNewBlockCmdExecuted(&quor);

    qor::CEntCollection content;
    for (qor::CEnt* ent : GetSelectedEntCollection(quor).Snapshot()) {
        // The block receives clones, so the selected entities themselves can either remain in the
        // drawing or go to the undo record.
        const krt::Ref<qor::CEnt> clone = ent->Clone(data->GetObjectFactory());
        if (clone)
            content.Add(clone.get());
        if (!m_keep) {
            // The table is read and the record takes its reference before the removal: undo needs
            // to know where the entity came from, and the entity must outlive its table's hold on
            // it.
            qor::CEntTable* from = ent->GetEntTable();
            record->AddSource(ent, from);
            if (from)
                from->Remove(ent, true, true);
        }
    }
    if (existing) {
        existing->Redefine(content, m_base);
        DoDeselectAll(quor);
    } else {
        const krt::Ref<qor::CBlock> block = qor::CBlock::Create(m_name, m_base, 0, data);
        qor::CEntCollection::Walk walk(content);
        while (qor::CEnt* ent = walk.GetNext())
            block->AddEnt(ent);
        // The record shares ownership, since the local reference ends with this scope and undo
        // takes the block out of the table.
        record->SetBlock(block.get());
        table->Add(block.get());
        NtfyDeselectAll(quor);
    }
    AddCmdExecuted(record);
    Finish();
    SetDlgPromptNextState(-1);
    UpdatePrompt();
}
