#include "platform/model/build/hatch/HatchPatternLines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor::hatch {

namespace {

// A piece of a loop along which the level across the family only rises or only falls, so that it meets a
// pattern line at most once. va and vb are its end levels, tied to the neighbouring pieces of its loop so
// that every line meets a loop an even number of times.
struct Piece
{
    const Curve* curve = nullptr;
    double ta = 0.0;
    double tb = 0.0;
    double va = 0.0;
    double vb = 0.0;
    double lo = 0.0;
    double hi = 0.0;
};

// The frame of a line family: u runs along the lines, v across them, so each line is a level of v.
class CFamilyFrame
{
public:
    explicit CFamilyFrame(double angle) : m_d{std::cos(angle), std::sin(angle)}, m_n{-m_d.y, m_d.x} {}

    double U(Vec p) const { return Dot(p, m_d); }
    double V(Vec p) const { return Dot(p, m_n); }
    Vec At(double u, double v) const { return u * m_d + v * m_n; }

private:
    Vec m_d;
    Vec m_n;
};

void AppendPieces(const Loop& loop, const CFamilyFrame& frame, std::vector<Piece>& pieces)
{
    const std::size_t first = pieces.size();
    for (const Curve& curve : loop) {
        if (!curve.conic) {
            pieces.push_back({&curve, 0.0, 1.0, frame.V(curve.a), frame.V(curve.b)});
            continue;
        }
        // v(t) = v(c) + R cos(t - phi): the level turns at phi + m pi.
        const double phi = std::atan2(frame.V(curve.Y), frame.V(curve.X));
        const double lo = std::min(curve.t0, curve.t1);
        const double hi = std::max(curve.t0, curve.t1);
        std::vector<double> cuts{curve.t0};
        const double pi = std::numbers::pi;
        for (double m = std::ceil((lo - phi) / pi); phi + m * pi < hi; m += 1.0)
            if (phi + m * pi > lo)
                cuts.push_back(phi + m * pi);
        if (curve.t1 < curve.t0)
            std::reverse(cuts.begin() + 1, cuts.end());
        cuts.push_back(curve.t1);
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
            pieces.push_back(
                {&curve, cuts[i], cuts[i + 1], frame.V(curve.At(cuts[i])), frame.V(curve.At(cuts[i + 1]))});
    }
    const std::size_t count = pieces.size() - first;
    for (std::size_t i = 0; i < count; ++i) {
        Piece& piece = pieces[first + i];
        piece.va = pieces[first + (i + count - 1) % count].vb;
        piece.lo = std::min(piece.va, piece.vb);
        piece.hi = std::max(piece.va, piece.vb);
    }
}

// Where the piece meets the line at level v, as a distance along the family.
double CrossingU(const Piece& piece, double v, const CFamilyFrame& frame)
{
    const Curve& curve = *piece.curve;
    if (!curve.conic) {
        const double va = frame.V(curve.a);
        const double vb = frame.V(curve.b);
        const double f = va == vb ? 0.5 : std::clamp((v - va) / (vb - va), 0.0, 1.0);
        return frame.U(curve.a + f * (curve.b - curve.a));
    }
    double ta = piece.ta;
    double tb = piece.tb;
    const bool rising = frame.V(curve.At(ta)) < frame.V(curve.At(tb));
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (ta + tb);
        if (mid == ta || mid == tb)
            break;
        ((frame.V(curve.At(mid)) < v) == rising ? ta : tb) = mid;
    }
    return frame.U(curve.At(0.5 * (ta + tb)));
}

class CDasher
{
public:
    CDasher(const std::vector<double>& dashes, double tolerance, double reach) : m_dashes(dashes), m_tol(tolerance)
    {
        bool visible = false;
        for (double dash : dashes) {
            m_period += std::abs(dash);
            visible = visible || dash >= 0.0;
        }
        m_hidden = (!dashes.empty() && !visible) || !std::isfinite(m_period);
        // Periods too short to tell apart at these coordinates would need more dashes than any limit.
        m_tooFine = !dashes.empty() && m_period <= 1e-12 * reach;
    }

    bool IsHidden() const noexcept { return m_hidden; }
    bool IsTooFine() const noexcept { return m_tooFine; }
    double Period() const noexcept { return m_period; }

    // Lays the dashes of the line at level v on [ua, ub], the pattern starting at start.
    LayResult Lay(double ua, double ub, double v, double start, const CFamilyFrame& frame, IHatchSink& sink,
                  std::uint64_t& work) const
    {
        if (ub - ua <= m_tol)
            return LayResult::Done;
        if (m_period == 0.0)
            return sink.Line(frame.At(ua, v), frame.At(ub, v)) ? LayResult::Done : LayResult::Refused;
        const double first = std::floor((ua - start) / m_period);
        for (double j = first;; j += 1.0) {
            if (++work > kHatchWorkBudget)
                return LayResult::OverBudget;
            double at = start + j * m_period;
            if (at >= ub)
                return LayResult::Done;
            for (double dash : m_dashes) {
                const double length = std::abs(dash);
                if (dash > 0.0) {
                    const double a = std::max(at, ua);
                    const double b = std::min(at + length, ub);
                    if (b - a > m_tol && !sink.Line(frame.At(a, v), frame.At(b, v)))
                        return LayResult::Refused;
                } else if (dash == 0.0 && at >= ua && at <= ub && !sink.Dot(frame.At(at, v)))
                    return LayResult::Refused;
                at += length;
                if (at >= ub)
                    break;
            }
        }
    }

private:
    const std::vector<double>& m_dashes;
    double m_tol;
    double m_period = 0.0;
    bool m_hidden = false;
    bool m_tooFine = false;
};

} // namespace

THatchLine PlaceFamily(const THatchLine& family, double scale, double angle)
{
    THatchLine placed = family;
    const double size = std::abs(scale);
    placed.angle = family.angle + angle;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    placed.origin = {scale * (c * family.origin.x - s * family.origin.y),
                     scale * (s * family.origin.x + c * family.origin.y)};
    placed.offset.x = size * family.offset.x;
    placed.offset.y = size * family.offset.y;
    for (double& dash : placed.dashes)
        dash *= size;
    return placed;
}

LayResult LayFamily(const Outline& outline, const THatchLine& placed, IHatchSink& sink, std::uint64_t& work)
{
    if (outline.IsEmpty() || !(outline.extent > 0.0))
        return LayResult::Done;
    double along = placed.offset.x;
    double across = placed.offset.y;
    if (across < 0.0) {
        along = -along;
        across = -across;
    }
    // Lines that all coincide draw nothing; lines closer than the coordinates can tell apart would be more
    // than any limit.
    if (!(across > 0.0) || !std::isfinite(across) || !std::isfinite(along) || !std::isfinite(placed.angle) ||
        !std::isfinite(placed.origin.x) || !std::isfinite(placed.origin.y))
        return LayResult::Done;
    if (across <= 1e-15 * outline.extent)
        return LayResult::OverBudget;

    const CFamilyFrame frame(placed.angle);
    const Vec origin{placed.origin.x - outline.base.x, placed.origin.y - outline.base.y};
    const double tolerance = 1e-12 * outline.extent;
    const CDasher dasher(placed.dashes, tolerance, outline.extent + std::abs(frame.U(origin)));
    if (dasher.IsHidden())
        return LayResult::Done;
    if (dasher.IsTooFine())
        return LayResult::OverBudget;

    // Renumber the lines so that line 0 is the one just below the base point.
    double level0 = frame.V(origin);
    double start0 = frame.U(origin);
    const double shift = std::floor(level0 / across);
    level0 -= shift * across;
    start0 -= shift * along;
    if (dasher.Period() > 0.0)
        start0 = std::fmod(start0, dasher.Period());

    std::vector<Piece> pieces;
    for (const Loop& loop : outline.loops)
        AppendPieces(loop, frame, pieces);
    std::erase_if(pieces, [](const Piece& piece) { return !(piece.lo < piece.hi); });
    if (pieces.empty())
        return LayResult::Done;
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.lo < b.lo; });
    double top = pieces.front().hi;
    for (const Piece& piece : pieces)
        top = std::max(top, piece.hi);

    std::vector<const Piece*> active;
    std::vector<double> crossings;
    std::size_t next = 0;
    for (double k = std::ceil((pieces.front().lo - level0) / across);; k += 1.0) {
        const double v = level0 + k * across;
        if (v >= top)
            return LayResult::Done;
        if (++work > kHatchWorkBudget)
            return LayResult::OverBudget;
        while (next < pieces.size() && pieces[next].lo <= v)
            active.push_back(&pieces[next++]);
        std::erase_if(active, [v](const Piece* piece) { return piece->hi <= v; });

        crossings.clear();
        for (const Piece* piece : active)
            crossings.push_back(CrossingU(*piece, v, frame));
        std::sort(crossings.begin(), crossings.end());
        const double start = start0 + k * along;
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
            if (const LayResult result = dasher.Lay(crossings[i], crossings[i + 1], v, start, frame, sink, work);
                result != LayResult::Done)
                return result;
    }
}

} // namespace qor::hatch
