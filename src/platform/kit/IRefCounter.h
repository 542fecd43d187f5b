#pragma once

#include "platform/kit/Object.h"

#include <cstdint>

namespace krt {

// A shared object: it starts with one reference (its creator's) and is destroyed when the last one goes,
// possibly inside a call chain of its own (which must then hold a Ref to itself). Only krt::Ref and the few
// owners that hand raw references across an interface call AddReference and SubReference.
class IRefCounter : public Object
{
public:
    IRefCounter() = default;
    // A copy is a new object: it starts with its own single reference.
    IRefCounter(const IRefCounter&) : Object() {}
    IRefCounter& operator=(const IRefCounter&) { return *this; }

    void AddReference() const noexcept { ++m_references; }
    // Drops one reference; the object is destroyed when none is left. Returns the references left.
    std::int32_t SubReference() const noexcept
    {
        const std::int32_t left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    std::int32_t GetReferenceCount() const noexcept { return m_references; }

protected:
    ~IRefCounter() override = default;

private:
    mutable std::int32_t m_references = 1;
};

} // namespace krt
