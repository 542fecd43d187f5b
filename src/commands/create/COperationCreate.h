#pragma once
#include "operations/base/IOperation.h"

// The base of the commands that draw new entities, and their one commit path: the host's veto, the target
// table, the change bracket of the document's source event and one undo record per entity. It accepts every
// snap mode (the coordinate-entry mode too) and shows the creation cursor. Value 101 on: a refused entity still
// counts as done.
class COperationCreate : public IOperation
{
public:
    // The flags of AddEntity.
    enum AddFlag : std::uint32_t
    {
        NoUndoRecord = 1,       // the caller records the change otherwise
        KeepPointOnRefusal = 2, // do not reject the last picked point when the host refuses the entity
    };

    void SetValueLong(int id, long value) override;
    // Points set from outside (the palette, the dynamic input).
    void SetValuePoint(int id, const krt::geom::PNT_3D& point) override;
    std::uint32_t AcceptGlobalOSnapper(std::uint32_t mask) const override { return mask; }
    std::uint32_t GetCursorType() const override { return static_cast<std::uint32_t>(CursorType::Drawing); }
    // Text typed after the prompt is the answer (as Enter on the command line); with none the command ends.
    void OnEnter() override;

protected:
    COperationCreate(CQUOR* quor, long number, std::int64_t param, long flags, short logical, short physical);

    // Takes over the entity's reference on every path. With no target table nothing is added (false). True when
    // added, or refused while value 101 is on.
    bool AddEntity(krt::Ref<qor::CEnt> ent, std::uint32_t flags = 0);
    // The record AddEntity filed last, so that a command can withdraw it when it takes the entity back.
    const krt::ICmdExecuted* GetLastRecord() const noexcept { return m_lastRecord; }

private:
    bool m_refusedCountsAsDone = false;
    const krt::ICmdExecuted* m_lastRecord = nullptr;
};
