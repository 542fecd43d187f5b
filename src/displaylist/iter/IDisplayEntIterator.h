#pragma once
#include "platform/kit/IRefCounter.h"

#include <cstdint>

class CDisplayEnt;

// A walk over the display entities of a view, list by list in the manager's order; picks and snaps that need
// every entity walk it once. The lists are built before it is handed out, so it never yields an erased entity
// nor misses a new one.
class IDisplayEntIterator : public krt::IRefCounter
{
public:
    virtual std::uint32_t GetCount() const = 0;
    // The next display entity; null after the last.
    virtual CDisplayEnt* Next() = 0;

protected:
    ~IDisplayEntIterator() override = default;
};
