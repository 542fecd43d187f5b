#pragma once

#include <cstddef>
#include <functional>

namespace krt {

// Runs job(range, begin, end) over the items [0, count) cut into ranges of grain items (the last one shorter),
// on up to threads threads, this one among them, and returns once every range is done. The job must touch
// only what its range owns or what nobody changes meanwhile.
void ForRanges(std::size_t count, std::size_t grain, unsigned threads,
               const std::function<void(std::size_t range, std::size_t begin, std::size_t end)>& job);
// The ranges ForRanges cuts count items into.
std::size_t RangeCount(std::size_t count, std::size_t grain) noexcept;
// The threads worth using on this machine, at most most.
unsigned UsableThreads(unsigned most) noexcept;

} // namespace krt
