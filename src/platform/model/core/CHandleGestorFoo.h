#pragma once

#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"

#include <cstdint>

namespace qor {

class IHandleObject;

// Hands out the handles of one document: every object that enters the document gets the next free one,
// and a file reader may reserve the handles it read so that later ones never collide.
class CHandleGestorFoo : public krt::IRefCounter
{
public:
    static krt::Ref<CHandleGestorFoo> Create();

    std::uint64_t NewHandle() noexcept { return m_next++; }
    // Gives the object a handle unless it has one already.
    void Assign(IHandleObject& object) noexcept;
    // Makes sure no later handle equals one already used (read from a file).
    void Reserve(std::uint64_t used) noexcept
    {
        if (used >= m_next)
            m_next = used + 1;
    }
    std::uint64_t PeekNext() const noexcept { return m_next; }

private:
    CHandleGestorFoo() = default;
    std::uint64_t m_next = 1;
};

} // namespace qor
