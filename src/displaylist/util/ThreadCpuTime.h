// The processor time of the drawing thread, which bounds one slice of a long drawing (the draw loop checks
// it every so many entities); the clock can be replaced so that slicing is testable.
#pragma once

#include <cstdint>

namespace displaylist {

// User and kernel time of a thread, in 100-nanosecond units.
struct TThreadTimes
{
    std::uint64_t user = 0;
    std::uint64_t kernel = 0;
};

using ThreadTimesClock = TThreadTimes (*)();

// The current thread's times from the operating system.
TThreadTimes ReadThreadTimes();
// Installs the clock the functions below read (null restores the system's); answers the previous one.
ThreadTimesClock SetThreadTimesClock(ThreadTimesClock clock);
TThreadTimes GetThreadTimes();

// Milliseconds of processor time since the start values: user and kernel parts each divided down.
std::uint32_t GetThreadCpuMs(std::uint64_t startUser, std::uint64_t startKernel);

// A drawing slice: started with the thread's times, over once its budget of processor time is spent.
class CDrawSlice
{
public:
    static constexpr std::uint32_t kBudgetMs = 200;
    static constexpr std::uint32_t kEntitiesPerCheck = 10000;

    CDrawSlice() : m_start(GetThreadTimes()) {}
    // Called for each entity drawn; true when the slice should stop here (checked every kEntitiesPerCheck).
    bool Tick();
    std::uint32_t ElapsedMs() const { return GetThreadCpuMs(m_start.user, m_start.kernel); }

private:
    TThreadTimes m_start;
    std::uint32_t m_count = 0;
};

} // namespace displaylist
