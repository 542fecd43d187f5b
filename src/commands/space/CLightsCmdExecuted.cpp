/*
 * Lets one exchange serve both undo and redo: going from state A to B the step holds A, undo loads
 * A and keeps B, redo loads B and keeps A.
 */
#include "commands/space/CLightsCmdExecuted.h"

#include "core/CQUOR.h"
#include "core/VarId.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "view/CLightModel.h"

#include <utility>

CLightsCmdExecuted::CLightsCmdExecuted(CQUOR* quor, krt::Ref<krt::IMemento> memento)
    : ICADCmdExecuted(quor), m_memento(std::move(memento))
{}

std::size_t CLightsCmdExecuted::GetMemSize() const
{
    const auto* state = dynamic_cast<const CLightModelMemento*>(m_memento.get());
    // A null memento, or one of another type, counts as 0, leaving 24.
    return (state ? state->GetMemSize() : 0) + 24;
}

void CLightsCmdExecuted::Swap()
{
    CLightModel* model = GetQUOR()->GetLightModel();
    if (!model || !m_memento)
        return;
    // The present state must be captured before SetMemento overwrites it.
    krt::Ref<krt::IMemento> current = model->CreateMemento();
    model->SetMemento(*m_memento);
    m_memento = std::move(current);
    GetQUOR()->GetQuorSourceEvent()->NotifyVarChanged(static_cast<std::uint32_t>(VarId::Lights));
}
