#pragma once

#include "platform/kit/IRefCounter.h"

namespace krt {

// A saved state of a mementable object, shared by reference: undo records and view histories hold them.
// Each mementable object defines its own memento type and reads it back with a static_cast or dynamic_cast.
class IMemento : public IRefCounter
{
protected:
    ~IMemento() override = default;
};

} // namespace krt
