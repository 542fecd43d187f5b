#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace render {

// Where a walk along a dash pattern stands within one period. Skipping moves it on arithmetically, so that a
// long line far outside the window costs nothing; walking visits the dashes, gaps and dots of a stretch.
class CPatternCursor
{
public:
    CPatternCursor(std::span<const double> pattern, double scale) : m_pattern(pattern), m_scale(std::abs(scale))
    {
        for (double e : pattern)
            m_period += std::abs(e) * m_scale;
    }
    bool IsSolid() const { return m_pattern.empty() || !(m_period > 0.0) || !std::isfinite(m_period); }
    double Period() const { return m_period; }
    // Moves the cursor on by a distance, without visiting the elements in between.
    void Skip(double distance)
    {
        m_position = std::fmod(m_position + distance, m_period);
        if (m_position < 0.0)
            m_position += m_period;
    }
    // Visits the pattern over [0, length) from the cursor: dash(from, to) for drawn stretches, dot(at) for
    // zero-length elements; the cursor ends length further on.
    template <class Dash, class Dot>
    void Walk(double length, Dash dash, Dot dot)
    {
        // Find the element under the cursor.
        std::size_t i = 0;
        double start = 0.0;
        for (; i < m_pattern.size(); ++i) {
            const double len = std::abs(m_pattern[i]) * m_scale;
            if (m_position < start + len || (len == 0.0 && m_position == start))
                break;
            start += len;
        }
        if (i == m_pattern.size()) {
            i = 0;
            start = 0.0;
        }
        double at = start - m_position; // where element i began, relative to the walk's start
        while (at < length) {
            const double e = m_pattern[i];
            const double len = std::abs(e) * m_scale;
            if (e > 0.0) {
                const double a = std::max(at, 0.0);
                const double b = std::min(at + len, length);
                if (b > a)
                    dash(a, b);
            } else if (e == 0.0 && at >= 0.0) {
                dot(at);
            }
            at += len;
            i = (i + 1) % m_pattern.size();
        }
        Skip(length);
    }

private:
    std::span<const double> m_pattern;
    double m_scale;
    double m_period = 0.0;
    double m_position = 0.0;
};

} // namespace render
