/*
 * Measures the calling thread's processor time through a replaceable clock and tells a draw slice
 * when its budget is spent.
 */
#include "displaylist/util/ThreadCpuTime.h"

#include <sys/resource.h>

namespace displaylist {

namespace {

// A plain pointer shared by all threads, so replace it only while no other thread reads it.
ThreadTimesClock g_clock = &ReadThreadTimes;

std::uint64_t To100ns(const timeval& t)
{
    return static_cast<std::uint64_t>(t.tv_sec) * 10'000'000u + static_cast<std::uint64_t>(t.tv_usec) * 10u;
}

} // namespace

TThreadTimes ReadThreadTimes()
{
    rusage usage{};
    // A failed call reads as zero times, which GetThreadCpuMs then counts as no time spent.
    if (getrusage(RUSAGE_THREAD, &usage) != 0)
        return {};
    return {To100ns(usage.ru_utime), To100ns(usage.ru_stime)};
}

ThreadTimesClock SetThreadTimesClock(ThreadTimesClock clock)
{
    const ThreadTimesClock previous = g_clock;
    g_clock = clock ? clock : &ReadThreadTimes;
    return previous;
}

TThreadTimes GetThreadTimes()
{
    return g_clock();
}

std::uint32_t GetThreadCpuMs(std::uint64_t startUser, std::uint64_t startKernel)
{
    const TThreadTimes now = GetThreadTimes();
    // A clock that went back (a replaced clock) counts as no time spent.
    const std::uint64_t user = now.user >= startUser ? (now.user - startUser) / 10000u : 0u;
    // Each part is cut to whole milliseconds before adding: 1.9 user and 1.9 kernel give 2.
    const std::uint64_t kernel = now.kernel >= startKernel ? (now.kernel - startKernel) / 10000u : 0u;
    return static_cast<std::uint32_t>(user + kernel);
}

bool CDrawSlice::Tick()
{
    if (++m_count % kEntitiesPerCheck != 0)
        return false;
    return ElapsedMs() >= kBudgetMs;
}

} // namespace displaylist
