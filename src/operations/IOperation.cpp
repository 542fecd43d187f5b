/*
 * Gives interactive commands their default life cycle and input behaviour. InitTheOp attaches the
 * view, tells the event sink and then calls the virtual Init, so the sink hears of an operation
 * before its own set-up runs. Suspend, Resume and Finish only change stored state, and the input
 * handlers do nothing until a derived class overrides them.
 */
#include "operations/IOperation.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "select/ISnapper.h"
#include "view/CQUORView.h"

namespace {

// Tangent and perpendicular snaps need an operation that knows what to do with them.
constexpr std::uint32_t kTangentAndPerpendicular = (1u << 6) | (1u << 7);

} // namespace

IOperation::IOperation(CQUOR* quor, long number, short state, long flags)
    : m_logicalState(state), m_physicalState(state), m_quor(quor), m_number(number), m_flags(flags)
{}

IOperation::~IOperation() = default;

void IOperation::InitTheOp(CQUORView* view)
{
    Attach(view);
    m_quor->GetEventNotify().operationInit(*this);
    Init(view);
}

void IOperation::Init(CQUORView* view)
{
    (void)view;
}

void IOperation::Attach(CQUORView* view)
{
    m_view = view;
    m_detached = view == nullptr;
}

void IOperation::Detach(CQUORView* view)
{
    // The argument replaces the stored view, so a null one clears it.
    m_view = view;
    m_detached = true;
}

void IOperation::NotifyViewDestroy(CQUORView* view)
{
    // The destruction of any other view is ignored; the detached mark does not change either way.
    if (view == m_view)
        m_view = nullptr;
}

void IOperation::Suspend()
{
    m_suspended = true;
}

void IOperation::Resume()
{
    m_suspended = false;
}

void IOperation::Finish()
{
    SetFinished();
}

void IOperation::SetDlgPromptNextState(int state)
{
    (void)state;
}

bool IOperation::AcceptAction(long action)
{
    (void)action;
    return false;
}

void IOperation::DoAction(long action)
{
    (void)action;
}

std::uint32_t IOperation::AcceptTemporayOSnapper(std::uint32_t mask)
{
    // Clears bits 6 and 7 and keeps the rest: 0xC1 becomes 0x01.
    return mask & ~kTangentAndPerpendicular;
}

void IOperation::SetTemporayOSnapper(std::uint32_t mask, ISnapper* snapper)
{
    m_temporaryMask = mask;
    m_temporarySnapper = krt::Ref<ISnapper>(snapper);
}

bool IOperation::SetCycleOff(bool off)
{
    (void)off;
    return false;
}

void IOperation::InsertPoint() {}

void IOperation::InsertPoint(const krt::geom::PNT_3D& point, std::uint32_t adjustments)
{
    (void)point;
    (void)adjustments;
}

void IOperation::MoveCursor(const krt::geom::PNT_3D& point, std::uint32_t adjustments)
{
    (void)point;
    (void)adjustments;
}
