/*
 * Stores what a hatch generator draws so tests can inspect it, and builds simple boundary loops to
 * hatch. Lines, dots and fills go through one limit check, and a piece that is refused returns
 * false to the caller and leaves nothing behind. Tests read the stored vectors directly.
 */
#pragma once

#include "platform/model/build/hatch/HatchOutline.h"
#include "platform/model/build/hatch/IHatchSink.h"
#include "platform/model/entities/CHatchType.h"

#include <array>
#include <cstddef>
#include <limits>
#include <vector>

namespace qor::hatch::testing {

// Keeps what a generator lays, in absolute coordinates, up to an optional number of pieces.
class CHatchRecorder final : public IHatchSink
{
public:
    struct Segment
    {
        krt::geom::PNT_2D a;
        krt::geom::PNT_2D b;
    };

    explicit CHatchRecorder(krt::geom::PNT_2D base = {}, std::size_t limit = std::numeric_limits<std::size_t>::max())
        : m_base(base), m_limit(limit)
    {}

    // Keep() short-circuits at the limit, so nothing is stored; otherwise the comma expression
    // yields true after the push.
    bool Line(Vec a, Vec b) override { return Keep() && (lines.push_back({Abs(a), Abs(b)}), true); }
    bool Dot(Vec p) override { return Keep() && (dots.push_back(Abs(p)), true); }
    bool Fill(const std::array<Vec, 4>& corners) override
    {
        if (!Keep())
            return false;
        fills.push_back({Abs(corners[0]), Abs(corners[1]), Abs(corners[2]), Abs(corners[3])});
        return true;
    }

    // The area of the fills (shoelace over each quadrilateral).
    double FillArea() const
    {
        double area = 0.0;
        for (const auto& quad : fills)
            for (std::size_t i = 0; i < 4; ++i) {
                const auto& p = quad[i];
                const auto& q = quad[(i + 1) % 4];
                // Signed: counter-clockwise quads add and clockwise ones subtract. Working
                // relative to the base keeps the products small when the base is far from the
                // origin.
                area += 0.5 * ((p.x - m_base.x) * (q.y - m_base.y) - (q.x - m_base.x) * (p.y - m_base.y));
            }
        return area;
    }

    std::size_t Count() const { return lines.size() + dots.size() + fills.size(); }

    std::vector<Segment> lines;
    std::vector<krt::geom::PNT_2D> dots;
    std::vector<std::array<krt::geom::PNT_2D, 4>> fills;

private:
    // One limit covers the three kinds together: with a limit of 3, two lines and a dot fill it
    // and the next fill is refused.
    bool Keep() const { return Count() < m_limit; }
    krt::geom::PNT_2D Abs(Vec p) const { return {m_base.x + p.x, m_base.y + p.y}; }

    krt::geom::PNT_2D m_base;
    std::size_t m_limit;
};

// A closed polyline loop of the given corners (offset by a point), no bulges.
inline void AddPolygon(CHatchBdryCollection& bdrys, std::initializer_list<krt::geom::PNT_2D> corners,
                       krt::geom::PNT_2D at = {})
{
    // Must come first, since points are added to the current boundary.
    bdrys.AddNewBdry();
    for (const auto& corner : corners)
        bdrys.AddPolylinePntToCurBdry({at.x + corner.x, at.y + corner.y});
}

inline void AddSquare(CHatchBdryCollection& bdrys, double x0, double y0, double side, krt::geom::PNT_2D at = {})
{
    // With x0 = 1, y0 = 2 and side = 3 the corners are (1,2), (4,2), (4,5), (1,5),
    // counter-clockwise with y up.
    AddPolygon(bdrys, {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}, at);
}

} // namespace qor::hatch::testing
