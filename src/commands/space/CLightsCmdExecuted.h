#pragma once

#include "core/undo/ICADCmdExecuted.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"

// The undo step of one run of the lights command: the light model's state from the other side of the step. Undo
// and redo swap it with the model's present state and announce the lights (variable 116).
class CLightsCmdExecuted final : public ICADCmdExecuted
{
public:
    CLightsCmdExecuted(CQUOR* quor, krt::Ref<krt::IMemento> memento);

    std::size_t GetMemSize() const override;

protected:
    void DoCADUndo() override { Swap(); }
    void DoCADRedo() override { Swap(); }

private:
    void Swap();

    krt::Ref<krt::IMemento> m_memento;
};
