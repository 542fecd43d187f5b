/*
 * Draws pixels, lines and triangles by computing addresses in a picture's memory, with an optional
 * depth test at each pixel. Bind must succeed first, and since it resets the clip to the whole
 * picture, clip rectangles are set after it. Line puts the ends in walking order and hands the
 * work to SolidLineInside when nothing needs clipping, patterning or depth, else to LineInRect for
 * each rectangle; both must choose the same pixels. Lines and triangles cut themselves to a
 * rectangle before they write, because the write itself checks no bounds.
 */
#include "platform/render/CRasterWriter.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace render {

namespace {
using i128 = __int128;

// floor(a / b) for b > 0.
std::int64_t FloorDiv(i128 a, i128 b)
{
    // Division truncates towards zero, so a negative quotient with a remainder is one too high: -7
    // / 2 gives -3 and is lowered to -4.
    i128 q = a / b;
    if ((a % b) != 0 && a < 0)
        --q;
    return static_cast<std::int64_t>(q);
}
} // namespace

bool CRasterWriter::Bind(QImage* image)
{
    // Cleared first, so that a failed Bind leaves the writer unbound and every drawing call
    // returns at once. Pen, pattern phase and depth buffer are kept, so a depth buffer must fit
    // the new picture's size.
    m_bits = nullptr;
    if (!image || image->isNull())
        return false;
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return false;
    m_bits = reinterpret_cast<std::uint32_t*>(image->bits());
    // Rows may be padded, so addresses in the picture step by the stride and not by the width.
    m_stride = image->bytesPerLine() / 4;
    m_width = image->width();
    m_height = image->height();
    SetClipRects({});
    return true;
}

void CRasterWriter::SetClipRects(std::span<const Rect> rects)
{
    m_rects.clear();
    const Rect whole{0, 0, m_width - 1, m_height - 1};
    if (rects.empty()) {
        m_rects.push_back(whole);
        return;
    }
    for (const Rect& r : rects) {
        const Rect c{std::max(r.left, whole.left), std::max(r.top, whole.top), std::min(r.right, whole.right),
                     std::min(r.bottom, whole.bottom)};
        // Rectangles wholly outside the picture are dropped. When all are, the list stays empty
        // and nothing is drawn, unlike an empty input, which means the whole picture.
        if (c.left <= c.right && c.top <= c.bottom)
            m_rects.push_back(c);
    }
}

void CRasterWriter::SetPen(std::uint32_t colour, bool xorMode, std::uint16_t pattern)
{
    m_xor = xorMode;
    // Exclusive-or leaves the top byte of the pixel as it was; plain drawing sets it to opaque.
    m_colour = xorMode ? (colour & 0x00FFFFFFu) : (0xFF000000u | colour);
    m_pattern = pattern;
}

// The caller must have cut x and y to a clip rectangle, as they index the picture and the depth
// buffer directly.
inline void CRasterWriter::Put(std::int64_t x, std::int64_t y, double depth)
{
    const std::int64_t at = y * m_stride + x;
    if (m_depth) {
        // The depth buffer has no row padding, so it is indexed by width where the picture uses
        // the stride.
        double& d = m_depth[y * m_width + x];
        const double z = depth;
        // Equal depth passes, so the later of two drawings at one depth wins, and a repeated
        // exclusive-or drawing reaches the same pixels again.
        if (z > d)
            return;
        d = z;
    }
    if (m_xor)
        m_bits[at] ^= m_colour;
    else
        m_bits[at] = m_colour;
}

void CRasterWriter::Pixel(std::int64_t x, std::int64_t y, double depth)
{
    if (!m_bits)
        return;
    for (const Rect& r : m_rects)
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
            // Stops at the first rectangle that holds the pixel, so that it is written once.
            Put(x, y, depth);
            return;
        }
}

void CRasterWriter::Dot(std::int64_t x, std::int64_t y, std::uint32_t colour, double depth) const
{
    if (!m_bits)
        return;
    for (const Rect& r : m_rects)
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
            if (m_depth) {
                double& d = m_depth[y * m_width + x];
                if (depth > d)
                    return;
                d = depth;
            }
            // The same masks as in SetPen, applied here because the pen's stored colour must not
            // change.
            std::uint32_t& bits = m_bits[y * m_stride + x];
            bits = m_xor ? bits ^ (colour & 0x00FFFFFFu) : 0xFF000000u | colour;
            return;
        }
}

void CRasterWriter::Line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, double z0, double z1,
                         bool skipLast)
{
    if (!m_bits)
        return;
    // The steps along the longer axis; the whole line has n + 1 pixels.
    const std::int64_t n = std::max(std::llabs(x1 - x0), std::llabs(y1 - y0));
    // Walk from the smaller major coordinate so that a line and its reverse cover the same pixels.
    const bool xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
    const bool reversed = xMajor ? (x1 < x0) : (y1 < y0);
    // After the swap the walk begins at the original end, so the pixel to skip is step 0. The line
    // (5, 0) to (2, 0) is walked from x = 2, and skipLast leaves out x = 2.
    if (reversed) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        std::swap(z0, z1);
    }
    // The step of the last pixel of the original line, in walking order.
    const std::int64_t skipK = skipLast ? (reversed ? 0 : n) : -1;
    if (m_rects.size() == 1 && m_pattern == 0xFFFF && !m_depth) {
        const Rect& r = m_rects.front();
        // Both ends inside means every pixel is inside, since neither coordinate leaves the range
        // between its ends.
        if (x0 >= r.left && x0 <= r.right && x1 >= r.left && x1 <= r.right && y0 >= r.top && y0 <= r.bottom &&
            y1 >= r.top && y1 <= r.bottom) {
            SolidLineInside(x0, y0, x1, y1, skipK);
            m_phase += static_cast<std::uint32_t>(skipLast ? n : n + 1);
            return;
        }
    }
    for (const Rect& r : m_rects)
        LineInRect(r, x0, y0, x1, y1, z0, z1, skipK, reversed);
    // Advances by the pixels of the unclipped line, so the pattern does not depend on the clip.
    // With skipLast it counts n, and the next segment draws the shared vertex at the following
    // pattern position.
    m_phase += static_cast<std::uint32_t>(skipLast ? n : n + 1);
}

void CRasterWriter::SolidLineInside(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                                    std::int64_t skipK)
{
    // The walk of LineInRect from step 0, for the common line that lies wholly inside: no clipping arithmetic.
    const bool xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
    const std::int64_t da = xMajor ? x1 - x0 : y1 - y0;
    const std::int64_t db = xMajor ? y1 - y0 : x1 - x0;
    // At least 2, so that a line of a single point does not step sideways.
    const std::int64_t twoDa = 2 * std::max<std::int64_t>(da, 1);
    const std::int64_t twoAdb = 2 * std::llabs(db);
    // Pixel steps along the major and the minor axis, in the image's memory.
    const std::int64_t majorStep = xMajor ? 1 : m_stride;
    const std::int64_t minorStep = (db < 0 ? -1 : 1) * (xMajor ? m_stride : 1);
    std::uint32_t* at = m_bits + y0 * m_stride + x0;
    // Starting at da, half of twoDa, rounds the minor coordinate to the nearest pixel. For da = 4
    // and db = 2 the minor offsets are 0, 1, 1, 2, 2: a half rounds away from the start.
    std::int64_t rem = da;
    const std::uint32_t colour = m_colour;
    for (std::int64_t k = 0; k <= da; ++k) {
        if (k != skipK) {
            if (m_xor)
                *at ^= colour;
            else
                *at = colour;
        }
        at += majorStep;
        rem += twoAdb;
        // One subtraction is enough: |db| is at most da, so a step adds no more than twoDa.
        if (rem >= twoDa) {
            rem -= twoDa;
            at += minorStep;
        }
    }
}

// Finds the range of steps whose pixels lie in the rectangle, then walks only those. Steps stay
// numbered from the start of the whole line, so pixels, depth, pattern and skipK come out the same
// for any rectangle.
void CRasterWriter::LineInRect(const Rect& r, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                               double z0, double z1, std::int64_t skipK, bool reversed)
{
    const bool xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
    // Major axis a, minor axis b; a grows along the walk.
    const std::int64_t a0 = xMajor ? x0 : y0;
    const std::int64_t b0 = xMajor ? y0 : x0;
    const std::int64_t da = xMajor ? x1 - x0 : y1 - y0; // >= 0
    const std::int64_t db = xMajor ? y1 - y0 : x1 - x0;
    const std::int64_t sb = db < 0 ? -1 : 1;
    const std::int64_t adb = std::llabs(db);
    const std::int64_t aMin = xMajor ? r.left : r.top;
    const std::int64_t aMax = xMajor ? r.right : r.bottom;
    const std::int64_t bMin = xMajor ? r.top : r.left;
    const std::int64_t bMax = xMajor ? r.bottom : r.right;

    // Minor coordinate at step k: b0 + sb * floor((2 k |db| + da) / (2 da)).
    const i128 twoDa = 2 * static_cast<i128>(std::max<std::int64_t>(da, 1));
    auto minorAt = [&](std::int64_t k) {
        if (da == 0)
            return b0;
        return b0 + sb * FloorDiv(2 * static_cast<i128>(k) * adb + da, twoDa);
    };
    // Bounds on the major axis follow directly: from a0 = -100 to a rectangle of 0 to 49 they are
    // steps 100 to 149.
    std::int64_t kLo = std::max<std::int64_t>(0, aMin - a0);
    std::int64_t kHi = std::min<std::int64_t>(da, aMax - a0);
    if (kLo > kHi)
        return;
    // The minor coordinate is monotone in k: narrow [kLo, kHi] to the steps inside [bMin, bMax].
    auto inside = [&](std::int64_t k, bool low) {
        const std::int64_t b = minorAt(k);
        // With low set, asks whether the walk has already reached the rectangle on the minor axis;
        // otherwise, whether it has not yet passed beyond it. Each answer changes at most once
        // along the walk, which the searches below rely on.
        return low ? (sb > 0 ? b >= bMin : b <= bMax) : (sb > 0 ? b <= bMax : b >= bMin);
    };
    if (!inside(kLo, true)) {
        std::int64_t lo = kLo, hi = kHi;
        if (!inside(hi, true))
            return;
        // Halves the range while lo is still short of the rectangle and hi has reached it, so hi
        // ends as the first step to reach it.
        while (lo + 1 < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            (inside(mid, true) ? hi : lo) = mid;
        }
        kLo = hi;
    }
    if (!inside(kHi, false)) {
        std::int64_t lo = kLo, hi = kHi;
        if (!inside(lo, false))
            return;
        // The mirrored search: lo has not passed the far side and hi has, so lo ends as the last
        // step to keep.
        while (lo + 1 < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            (inside(mid, false) ? lo : hi) = mid;
        }
        kHi = lo;
    }
    if (kLo > kHi)
        return;
    const std::int64_t b = minorAt(kLo);
    if (b < bMin || b > bMax)
        return;

    // Incremental walk from kLo.
    const std::int64_t twoDa64 = static_cast<std::int64_t>(twoDa);
    // The remainder the walk would hold had it come from step 0. For da = 10, |db| = 3 and kLo = 4
    // it is 34 % 20 = 14, with the minor coordinate already moved by 1.
    std::int64_t rem = da == 0 ? 0 : static_cast<std::int64_t>((2 * static_cast<i128>(kLo) * adb + da) % twoDa);
    std::int64_t minor = b;
    const std::int64_t twoAdb = 2 * adb;
    const bool solid = m_pattern == 0xFFFF;
    const double dz = da > 0 ? (z1 - z0) / static_cast<double>(da) : 0.0;
    const std::int64_t n = da;
    for (std::int64_t k = kLo; k <= kHi; ++k) {
        if (k != skipK) {
            bool on = true;
            if (!solid) {
                // Pattern steps count from the original start of the line.
                const std::int64_t fromStart = reversed ? n - k : k;
                // Positions wrap at 16, lowest bit first: phase 12 and step 6 give 18 & 15 = 2, so
                // bit 2 decides.
                on = (m_pattern >> ((m_phase + static_cast<std::uint64_t>(fromStart)) & 15u)) & 1u;
            }
            if (on) {
                const std::int64_t a = a0 + k;
                if (xMajor)
                    Put(a, minor, z0 + dz * static_cast<double>(k));
                else
                    Put(minor, a, z0 + dz * static_cast<double>(k));
            }
        }
        rem += twoAdb;
        if (rem >= twoDa64) {
            rem -= twoDa64;
            minor += sb;
        }
    }
}

// For each row, cuts the rectangle's span of columns by the three edges and fills what is left,
// taking depth from the plane through the corners.
void CRasterWriter::Triangle(const double x[3], const double y[3], const double z[3])
{
    if (!m_bits)
        return;
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    // Written as a negated comparison so that a NaN area is refused along with a zero one.
    if (!(std::abs(area) > 0.0) || !std::isfinite(area))
        return;
    // Turns the edge tests round for the opposite winding, so that both orders of corners fill
    // alike.
    const double orient = area > 0.0 ? 1.0 : -1.0;
    // Depth plane z = zx x + zy y + zc; a face of one depth keeps it exactly, even an infinite one (the back
    // plane, behind everything).
    const bool level = z[0] == z[1] && z[1] == z[2];
    // Slopes of depth per pixel in x and y. Corners (0, 0), (10, 0), (0, 10) with depths 0, 10, 0
    // have area 100 and give zx = 1, zy = 0.
    const double zx = level ? 0.0 : ((z[1] - z[0]) * (y[2] - y[0]) - (z[2] - z[0]) * (y[1] - y[0])) / area;
    const double zy = level ? 0.0 : ((x[1] - x[0]) * (z[2] - z[0]) - (x[2] - x[0]) * (z[1] - z[0])) / area;
    const double zc = level ? z[0] : z[0] - zx * x[0] - zy * y[0];
    const double minX = std::min({x[0], x[1], x[2]});
    const double maxX = std::max({x[0], x[1], x[2]});
    const double minY = std::min({y[0], y[1], y[2]});
    const double maxY = std::max({y[0], y[1], y[2]});
    for (const Rect& r : m_rects) {
        // Corners at y = 2 and y = 5 fill rows 2 to 4, as the bottom edge is out. The limits of
        // 1e18 keep the conversion to 64 bits in range before the clip is applied.
        const std::int64_t rowLo =
            std::max<std::int64_t>(r.top, static_cast<std::int64_t>(std::max(std::ceil(minY), -1e18)));
        const std::int64_t rowHi =
            std::min<std::int64_t>(r.bottom, static_cast<std::int64_t>(std::min(std::ceil(maxY) - 1, 1e18)));
        if (maxX < static_cast<double>(r.left) || minX > static_cast<double>(r.right) + 1.0)
            continue;
        for (std::int64_t row = rowLo; row <= rowHi; ++row) {
            const double py = static_cast<double>(row);
            double lo = static_cast<double>(r.left);
            double hi = static_cast<double>(r.right) + 1.0; // exclusive
            bool empty = false;
            for (int i = 0; i < 3 && !empty; ++i) {
                const int j = (i + 1) % 3;
                // Inside when orient * ((xj - xi)(py - yi) - (yj - yi)(px - xi)) >= 0: c px + d >= 0.
                const double c = -orient * (y[j] - y[i]);
                const double d = orient * ((x[j] - x[i]) * (py - y[i]) + (y[j] - y[i]) * x[i]);
                // A positive c bounds the span on the left, a negative one on the right: c = 2, d
                // = -7 gives lo = 3.5, and c = -2, d = 14 gives hi = 7. A horizontal edge has c =
                // 0 and either keeps or empties the whole row.
                if (c > 0.0)
                    lo = std::max(lo, -d / c);
                else if (c < 0.0)
                    hi = std::min(hi, -d / c);
                else if (d < 0.0)
                    empty = true;
            }
            if (empty || !(lo < hi))
                continue;
            // A whole lo is included and a whole hi is not: 3.5 to 7 fills columns 4 to 6. A span
            // between two columns, such as 3.2 to 3.8, gives xs = 4 and xe = 3 and draws nothing.
            const std::int64_t xs = static_cast<std::int64_t>(std::ceil(lo));
            const std::int64_t xe = static_cast<std::int64_t>(std::ceil(hi)) - 1;
            for (std::int64_t px = xs; px <= xe; ++px)
                Put(px, row, level ? zc : zx * static_cast<double>(px) + zy * py + zc);
        }
    }
}

} // namespace render
