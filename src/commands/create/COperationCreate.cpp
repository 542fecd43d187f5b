#include "commands/create/COperationCreate.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntTable.h"
#include "prompt/protocol/CPromptInterface.h"

namespace {

constexpr int kRefusedCountsAsDone = static_cast<int>(ValueId::Command);

} // namespace

COperationCreate::COperationCreate(CQUOR* quor, long number, std::int64_t param, long flags, short logical,
                                   short physical)
    : IOperation(quor, number, param, logical, physical, flags | DeselectAllAtStart)
{}

void COperationCreate::SetValueLong(int id, long value)
{
    if (id == kRefusedCountsAsDone)
        m_refusedCountsAsDone = value != 0;
    else
        IOperation::SetValueLong(id, value);
}

void COperationCreate::OnEnter()
{
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return; // the pending text was the answer
    IOperation::OnEnter();
}

void COperationCreate::SetValuePoint(int id, const krt::geom::PNT_3D& point)
{
    if (id < static_cast<int>(PointId::First) || id > static_cast<int>(PointId::Third)) {
        IOperation::SetValuePoint(id, point);
        return;
    }
    const auto index = static_cast<std::uint32_t>(id);
    SetPntSelected(index, point);
    // Only the next point is new: one below replaces a picked point, one beyond is kept but not counted.
    if (index != GetNoPntSelected())
        return;
    IOperation::SetValuePoint(static_cast<int>(PointId::Current), point);
    if (!CountNewPoint())
        return;
    if (!IsDetached() && !GetEventNotify().operationProgress(*this, GetNoPntSelected()))
        return;
    doLButtonDown(AdjustAll);
}

// The entity is held by value: the host's answer to entityCreate may end the command and drop the caller's own
// reference.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
bool COperationCreate::AddEntity(krt::Ref<qor::CEnt> ent, std::uint32_t flags)
{
    m_lastRecord = nullptr;
    if (!ent)
        return false;
    CQUOR& quor = GetQUOR();
    if (!quor.GetEventNotify().entityCreate(*this, *ent)) {
        if (m_refusedCountsAsDone)
            return true;
        if (!(flags & KeepPointOnRefusal))
            rejectPoint();
        return false;
    }
    qor::CEntTable* table = GetTargetEntTable();
    if (!table)
        return false;
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    table->Add(ent.get(), true);
    if (GetValueLong(static_cast<int>(ValueId::RecordUndo)) != 0 && !(flags & NoUndoRecord)) {
        auto* record = new CCreateCmdExecuted(&quor, ent.get());
        // Only a record that the history keeps can be withdrawn later.
        m_lastRecord = quor.GetChangeTransactionManager() ? record : nullptr;
        AddCmdExecuted(record);
    }
    return true;
}
