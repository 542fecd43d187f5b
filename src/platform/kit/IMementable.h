#pragma once

#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"

namespace krt {

// An object whose state can be saved into a memento and put back in place (undo, cancel of a dialog, the
// previous views). SetMemento is the one entry for restoring; the object restores itself in OnSetMemento.
class IMementable
{
public:
    virtual ~IMementable() = default;

    virtual Ref<IMemento> CreateMemento() const = 0;
    // True when the present state differs from the one saved in the memento (values, not identity).
    virtual bool HasChanged(const IMemento& memento) const = 0;
    void SetMemento(const IMemento& memento) { OnSetMemento(memento); }

protected:
    virtual void OnSetMemento(const IMemento& memento) = 0;
};

} // namespace krt
