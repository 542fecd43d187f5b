#pragma once
#include "core/undo/ICADCmdExecuted.h"
#include "operations/select/IOperationSelect.h"
#include "platform/geometry/Point.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/tables/CBlock.h"

#include <utility>
#include <vector>

// The undo record of a block made from entities: the entities that left the drawing (each with the table it
// left) and the block.
class ICreateBlockCmdExecuted : public ICADCmdExecuted
{
public:
    ~ICreateBlockCmdExecuted() override;
    void AddSource(qor::CEnt* ent, qor::CEntTable* table);
    qor::CBlock* GetBlock() const noexcept { return m_block.get(); }
    void SetBlock(qor::CBlock* block);

protected:
    explicit ICreateBlockCmdExecuted(CQUOR* quor) : ICADCmdExecuted(quor) {}
    // The source entities back into their tables, and out again.
    void DoCADUndo() override;
    void DoCADRedo() override;
    std::size_t SourceCount() const noexcept { return m_sources.size(); }

private:
    std::vector<std::pair<krt::Ref<qor::CEnt>, qor::CEntTable*>> m_sources;
    krt::Ref<qor::CBlock> m_block;
};

// A new block: undo takes it out of the block table (and out of the controller's memory of the last block
// inserted), redo puts it back.
class CCreateNewBlockCmdExecuted final : public ICreateBlockCmdExecuted
{
public:
    explicit CCreateNewBlockCmdExecuted(CQUOR* quor) : ICreateBlockCmdExecuted(quor) {}
    std::size_t GetMemSize() const override { return 72; }

protected:
    void DoCADUndo() override;
    void DoCADRedo() override;
};

// A redefined block: undo and redo swap the block's content with the one kept.
class CRedefineBlockCmdExecuted final : public ICreateBlockCmdExecuted
{
public:
    CRedefineBlockCmdExecuted(CQUOR* quor, qor::CBlock* block);
    std::size_t GetMemSize() const override;

protected:
    void DoCADUndo() override;
    void DoCADRedo() override;

private:
    void Swap();

    krt::Ref<krt::IMemento> m_memento;
};

// Makes a block of the selected entities ("_block", "blocco", op 31), or redefines the block of that name,
// through the block dialog, whose buttons leave it to pick the base point or to select the entities and come
// back to it. Unless they are kept, the entities leave the drawing. One undo step.
class COperationMakeBlock final : public IOperationSelect
{
public:
    static constexpr long kNumber = 31;
    enum class Action : long
    {
        Dialog = 1,
        Select = 2,
        BasePoint = 3,
        Start = action::kStart,
    };
    static constexpr short kDialogState = 10;
    static constexpr short kPickState = 11;

    explicit COperationMakeBlock(CQUOR* quor, std::int64_t param = 0);

    void DisplayFirstMsgOnDlgPrompt() override;
    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    std::uint32_t GetCursorType() const override;

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void RunDialog();
    void MakeBlock();
    void BackToDialog();

    krt::geom::PNT_3D m_base;
    krt::String m_name;
    bool m_keep = true;
};
