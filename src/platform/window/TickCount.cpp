/*
 * Serves a millisecond count from a replaceable clock, or from a timer when none is set; nested
 * TickSource objects must end in reverse order.
 */
#include "platform/window/TickCount.h"

#include <QtCore/QElapsedTimer>

#include <utility>

namespace krt {
namespace {

std::function<std::uint32_t()>& Clock()
{
    static std::function<std::uint32_t()> clock;
    return clock;
}

std::uint32_t Elapsed()
{
    // Starts on the first call that gets here, so that call returns about 0.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<std::uint32_t>(started.elapsed());
}

} // namespace

std::uint32_t GetTickCount()
{
    return Clock() ? Clock()() : Elapsed();
}

TickSource::TickSource(std::function<std::uint32_t()> clock) : m_previous(std::exchange(Clock(), std::move(clock))) {}

TickSource::~TickSource()
{
    Clock() = std::move(m_previous);
}

} // namespace krt
