// The processor-time budget of a drawing slice, on the thread's clock and on a replaced one.
#include "displaylist/util/ThreadCpuTime.h"

#include <gtest/gtest.h>

using namespace displaylist;

namespace {

TThreadTimes g_now;
TThreadTimes FakeClock()
{
    return g_now;
}

// The fake clock for one test, the system's again afterwards.
struct FakeClockScope
{
    FakeClockScope() { SetThreadTimesClock(&FakeClock); }
    ~FakeClockScope() { SetThreadTimesClock(nullptr); }
};

} // namespace

TEST(ThreadCpuTime, MeasuresFromTheStartValues)
{
    const TThreadTimes start = ReadThreadTimes();
    EXPECT_LE(GetThreadCpuMs(start.user, start.kernel), 1u);
    // Spinning costs processor time the clock sees.
    volatile double sink = 0;
    for (int i = 0; GetThreadCpuMs(start.user, start.kernel) < 20 && i < 1'000'000'000; ++i)
        sink = sink + i * 0.5;
    EXPECT_GE(GetThreadCpuMs(start.user, start.kernel), 20u);

    FakeClockScope fake;
    g_now = {10'000'000 + 19'999, 5'000'000 + 29'999};
    // Each part divided down on its own: 1 ms of user time and 2 ms of kernel time (not 4 ms of the sum).
    EXPECT_EQ(GetThreadCpuMs(10'000'000, 5'000'000), 3u);
}

TEST(ThreadCpuTime, SliceEndsOnceItsBudgetIsSpent)
{
    FakeClockScope fake;
    g_now = {};
    CDrawSlice slice;
    for (std::uint32_t i = 0; i < CDrawSlice::kEntitiesPerCheck; ++i)
        EXPECT_FALSE(slice.Tick());
    g_now.user = 1'990'000; // 199 ms
    for (std::uint32_t i = 0; i < CDrawSlice::kEntitiesPerCheck; ++i)
        EXPECT_FALSE(slice.Tick());
    g_now.kernel = 10'000; // 200 ms: only the next check tells
    for (std::uint32_t i = 1; i < CDrawSlice::kEntitiesPerCheck; ++i)
        EXPECT_FALSE(slice.Tick());
    EXPECT_TRUE(slice.Tick());
}
