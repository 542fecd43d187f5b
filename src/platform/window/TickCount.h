#pragma once

#include <cstdint>
#include <functional>

namespace krt {

// Milliseconds since the library started, wrapping at 2^32 (differences are taken unsigned). Tests drive it.
std::uint32_t GetTickCount();

// Replaces the clock of GetTickCount for the scope's life (a test's clock that advances when it says so).
class TickSource
{
public:
    explicit TickSource(std::function<std::uint32_t()> clock);
    ~TickSource();
    TickSource(const TickSource&) = delete;
    TickSource& operator=(const TickSource&) = delete;

private:
    std::function<std::uint32_t()> m_previous;
};

} // namespace krt
