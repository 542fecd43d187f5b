#pragma once

namespace krt {

// Asks for the memory at p ahead of its use, where the compiler can: a walk that jumps about memory, or through
// pointers, would otherwise wait for it at every step.
inline void Prefetch(const void* p) noexcept
{
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    static_cast<void>(p);
#endif
}

} // namespace krt
