#include "platform/kit/Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace krt {

std::size_t RangeCount(std::size_t count, std::size_t grain) noexcept
{
    grain = std::max<std::size_t>(grain, 1);
    return (count + grain - 1) / grain;
}

unsigned UsableThreads(unsigned most) noexcept
{
    // Asked once: the library reads the number of processors from the system each time, and a small edit that asks
    // whether it is worth spreading should not pay for that.
    static const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores, 1u, std::max(most, 1u));
}

void ForRanges(std::size_t count, std::size_t grain, unsigned threads,
               const std::function<void(std::size_t range, std::size_t begin, std::size_t end)>& job)
{
    grain = std::max<std::size_t>(grain, 1);
    const std::size_t ranges = RangeCount(count, grain);
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (std::size_t r = next++; r < ranges && !failed; r = next++) {
            try {
                job(r, r * grain, std::min(count, (r + 1) * grain));
            } catch (...) {
                if (!failed.exchange(true))
                    failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    const std::size_t helpers = std::min<std::size_t>(std::max(threads, 1u) - 1, ranges > 0 ? ranges - 1 : 0);
    pool.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace krt
