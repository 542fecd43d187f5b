#include "operations/select/IOperationSelect.h"

#include "select/filter/IEntSelectorStrategy.h"

#include <algorithm>

IOperationSelect::IOperationSelect(CQUOR* quor, long number, std::int64_t param, short logical, short physical,
                                   long flags, bool multiple)
    : IOperation(quor, number, param, logical, physical, flags), m_multiple(multiple)
{
    SetValueLong(static_cast<int>(ValueId::Ortho), 0);
    reflectSelectingState();
}

IOperationSelect::~IOperationSelect() = default;

long IOperationSelect::GetValueLong(int id) const
{
    return id == static_cast<int>(ValueId::Command) ? (m_multiple ? 1 : 0) : IOperation::GetValueLong(id);
}

void IOperationSelect::SetValueLong(int id, long value)
{
    if (id == static_cast<int>(ValueId::Command))
        m_multiple = value != 0;
    else
        IOperation::SetValueLong(id, value);
}

bool IOperationSelect::AcceptAction(long id) const
{
    (void)id;
    return false;
}

void IOperationSelect::DoAction(long id)
{
    (void)id;
}

void IOperationSelect::OnEnter() {}

bool IOperationSelect::IsASelectingState(short logical, short physical) const
{
    (void)logical;
    return physical == static_cast<short>(State::Pick) || physical == static_cast<short>(State::SecondCorner);
}

std::uint32_t IOperationSelect::GetCursorType() const
{
    if (ImCycling())
        return static_cast<std::uint32_t>(CursorType::Drawing);
    return static_cast<std::uint32_t>(m_physicalState == static_cast<short>(State::Pick) ? CursorType::Select
                                                                                         : CursorType::None);
}

void IOperationSelect::SetCtrlPressed(bool pressed)
{
    m_ctrlPressed = pressed;
}

bool IOperationSelect::SetCycleOff(bool reset)
{
    (void)reset;
    return false;
}

bool IOperationSelect::ImCycling() const
{
    return m_cycle.size() >= 2;
}

void IOperationSelect::SelectNextEntInCycle() {}

void IOperationSelect::OnEntsRemoved(const qor::CEntCollection& removed)
{
    (void)removed;
}

krt::Ref<IEntSelectorStrategy> IOperationSelect::GetSelectFilterStrategy() const
{
    return {};
}

void IOperationSelect::OnEntsSelected(const qor::CEntCollection& ents)
{
    (void)ents;
}

void IOperationSelect::OnEntsDeselected(const qor::CEntCollection& ents)
{
    (void)ents;
}

void IOperationSelect::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    (void)mark;
}

void IOperationSelect::doLButtonDown(IOperationAdjustment adjustment)
{
    (void)adjustment;
}
