#pragma once

#include "platform/kit/String.h"

#include <cstddef>

namespace krt {

// An undo record: one executed change that can be undone and redone any number of times, alternately.
// The undo list owns its records and destroys them when it drops them.
class ICmdExecuted
{
public:
    ICmdExecuted() = default;
    ICmdExecuted(const ICmdExecuted&) = delete;
    ICmdExecuted& operator=(const ICmdExecuted&) = delete;
    virtual ~ICmdExecuted() = default;

    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // The memory the record holds, for the undo list's limit.
    virtual std::size_t GetMemSize() const { return sizeof(*this); }
    // What the host's undo menu shows for this step; empty when the record has no name.
    virtual String GetDescription() const { return {}; }
};

} // namespace krt
