#include "operations/default/COperationDefault.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "operations/grips/IGrip.h"
#include "prompt/protocol/CPromptInterface.h"

namespace {
constexpr long kDefaultNumber = 0;
}

COperationDefault::COperationDefault(CQUOR* quor)
    : IOperationSelect(quor, kDefaultNumber, 0, static_cast<short>(State::Selecting),
                       static_cast<short>(State::Selecting), 0, true)
{
    quor->GetGripHandler().AddNotifier(this);
}

COperationDefault::~COperationDefault()
{
    GetQUOR().GetGripHandler().RemoveNotifier(this);
}

void COperationDefault::SetValuePoint(int id, const krt::geom::PNT_3D& point)
{
    if (id == static_cast<int>(ValueId::Command))
        m_paletteBase = point;
    else
        IOperation::SetValuePoint(id, point);
}

void COperationDefault::DoAction(long id)
{
    CGripHandler& grips = GetQUOR().GetGripHandler();
    switch (static_cast<Action>(id)) {
    case Action::PickEntity:
        SetStateAndPurgePoints(static_cast<short>(State::PalettePickEnt), static_cast<short>(State::Selecting));
        NtfyDeselectAll(GetQUOR());
        if (grips.GetNoGrips() > 0)
            grips.RemoveAllGrips();
        m_drag.Clear();
        break;
    case Action::PickPoint:
        SetStateAndPurgePoints(static_cast<short>(State::PalettePickPoint));
        break;
    case Action::BackToSelecting:
        SetStateAndPurgePoints(static_cast<short>(State::Selecting));
        break;
    case Action::RebuildGrips:
        SetStateAndPurgePoints(static_cast<short>(State::Selecting));
        if (grips.GetNoGrips() > 0)
            grips.RemoveAllGrips();
        if (CSystemVars::GetInstance().GetEnableGrips())
            grips.AddGrips(GetSelectedEntCollection(GetQUOR()));
        break;
    default:
        IOperationSelect::DoAction(id);
        break;
    }
}

void COperationDefault::OnEnter()
{
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return;
    IOperation::OnEnter();
}

std::uint32_t COperationDefault::AcceptGlobalOSnapper(std::uint32_t mask) const
{
    return m_physicalState == static_cast<short>(State::DraggingGrips) ? IOperation::AcceptGlobalOSnapper(mask) : 0;
}

void COperationDefault::OnRButtonDown(std::uint32_t flags, TViewPixel point)
{
    if (m_logicalState == static_cast<short>(State::PalettePickEnt)) {
        SetStateAndPurgePoints(static_cast<short>(State::Selecting));
        if (s_palette)
            s_palette->ResumeQuickSelect();
        return;
    }
    IOperationSelect::OnRButtonDown(flags, point);
}

void COperationDefault::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    CPromptInterface::GetInstance().OnChar(ch, repeat, flags);
}

void COperationDefault::Suspend()
{
    IOperationSelect::Suspend();
}

void COperationDefault::DeselectEntsAndRemoveGrips()
{
    if (m_logicalState == static_cast<short>(State::PalettePickEnt) ||
        m_logicalState == static_cast<short>(State::PalettePickPoint))
        return;
    NtfyDeselectAll(GetQUOR());
    if (GetQUOR().GetGripHandler().GetNoGrips() > 0)
        GetQUOR().GetGripHandler().RemoveAllGrips();
    m_drag.Clear();
}

std::uint32_t COperationDefault::GetCursorType() const
{
    switch (static_cast<State>(m_physicalState)) {
    case State::Selecting:
        return static_cast<std::uint32_t>(m_logicalState == static_cast<short>(State::PalettePickEnt)
                                              ? CursorType::Select
                                              : CursorType::SelectDefault);
    case State::DraggingGrips:
    case State::PalettePickPoint:
        return static_cast<std::uint32_t>(CursorType::Drawing);
    default:
        return IOperationSelect::GetCursorType();
    }
}

void COperationDefault::OnEntsSelected(const qor::CEntCollection& ents)
{
    if (CSystemVars::GetInstance().GetEnableGrips())
        GetQUOR().GetGripHandler().AddGrips(ents);
}

void COperationDefault::OnEntsDeselected(const qor::CEntCollection& ents)
{
    if (CSystemVars::GetInstance().GetEnableGrips())
        GetQUOR().GetGripHandler().RemoveEntsGrips(ents);
}

void COperationDefault::OnAddGrips(std::uint32_t first)
{
    (void)first;
}

void COperationDefault::ForgetGripsOfEntAt(std::uint32_t index)
{
    if (const IGrip* grip = GetQUOR().GetGripHandler().GetGrip(index))
        m_drag.Forget(grip->GetEnt());
}

void COperationDefault::OnRemovedEntGrips(std::uint32_t first)
{
    ForgetGripsOfEntAt(first);
}

void COperationDefault::OnRemovedGrips(std::span<const TGripRange> ranges)
{
    for (const TGripRange& range : ranges)
        ForgetGripsOfEntAt(range.first);
}

void COperationDefault::OnRemoveAllGrips()
{
    m_drag.Clear();
    SetState(static_cast<short>(State::Selecting));
    purgePoints(0);
}

void COperationDefault::OnSelectGrip(std::uint32_t index)
{
    (void)index;
}

void COperationDefault::OnUnselectGrip()
{
    m_drag.Clear();
}

void COperationDefault::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    IOperationSelect::OnDrawOperationSkeleton(mark);
}

void COperationDefault::doLButtonDown(IOperationAdjustment adjustment)
{
    if (m_physicalState == static_cast<short>(State::PalettePickPoint)) {
        const krt::geom::PNT_3D picked = GetCurrentPoint();
        SetStateAndPurgePoints(static_cast<short>(State::Selecting));
        if (s_palette)
            s_palette->SetPickedPoint(picked);
        return;
    }
    IOperationSelect::doLButtonDown(adjustment);
}
