/*
 * Turns the projected vertices of a polyline into a flat list of left, right point pairs and draws
 * the band between consecutive pairs. Vertices go in through AddVertex; the first Draw that finds
 * at least two builds the outline and later calls reuse it, so vertices added after that are not
 * drawn. Without a positive width the list holds the plain vertices instead, and BuildOutline and
 * Draw test the same width to agree on its form.
 */
#include "select/pick/CThickPolylineOutline.h"

#include "platform/geometry/Line.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEntPolyline3D.h"

#include <cmath>

namespace {

using krt::geom::PAR_LINE_2D;
using krt::geom::PNT_2D;

bool SameCoordinate(double a, double b) noexcept
{
    // The tolerance formula fails for infinities: two equal ones differ by NaN, and an infinite b
    // would accept a finite a.
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;
    // The absolute part keeps the tolerance above zero near the origin; at b = 1000 the sum is
    // 1.001e-9.
    return std::abs(a - b) <= std::abs(b) * 1e-12 + 1e-12;
}

// The two lines at half the width on either side of the segment a to b: parameter 0 at a, 1 at b.
struct TOffsetLines
{
    PAR_LINE_2D left;
    PAR_LINE_2D right;
};

TOffsetLines OffsetLines(const PNT_2D& a, const PNT_2D& b, double width)
{
    krt::geom::VECTOR_2D n = krt::geom::CalcPerpendic(PAR_LINE_2D::create(a, b)).dir;
    // Unit length makes the offset depend on the width alone, not on how long the segment is.
    n.Normalize();
    const krt::geom::VECTOR_2D half = n * (width / 2);
    return {PAR_LINE_2D::create(a + half, b + half), PAR_LINE_2D::create(a - half, b - half)};
}

bool Between(double t, double low, double high) noexcept
{
    return t > low && t < high;
}

PNT_2D Pixel(const krt::geom::CWndVpt& viewport, const PNT_2D& p)
{
    return {static_cast<double>(viewport.GetViewXInt(p.x)), static_cast<double>(viewport.GetViewYInt(p.y))};
}

} // namespace

CThickPolylineOutline::CThickPolylineOutline(const qor::CEntPolyline3D& polyline)
    : m_polyline(&polyline), m_width(polyline.GetWidth())
{
    m_vertices.reserve(polyline.GetNoVisibleVertex());
}

void CThickPolylineOutline::AddVertex(const PNT_2D& point)
{
    if (!m_vertices.empty() && SameCoordinate(point.x, m_vertices.back().x) &&
        SameCoordinate(point.y, m_vertices.back().y))
        return;
    m_vertices.push_back(point);
}

void CThickPolylineOutline::BuildOutline()
{
    if (m_vertices.size() < 2)
        return;
    if (m_width <= 0) {
        m_outline = m_vertices;
        return;
    }
    TOffsetLines current = OffsetLines(m_vertices[0], m_vertices[1], m_width);
    m_outline.push_back(current.left.origin);
    m_outline.push_back(current.right.origin);
    for (std::size_t i = 2; i < m_vertices.size(); ++i) {
        const TOffsetLines next = OffsetLines(m_vertices[i - 1], m_vertices[i], m_width);
        double l1 = 0, l2 = 0, r1 = 0, r2 = 0;
        // Example: (0,0), (10,0), (10,10) with width 2 gives l values 0.9 and 0.1 on the inner
        // side, 1.1 and -0.1 on the outer, so both sides are mitred.
        const krt::geom::LineIntersection left = current.left.intersect(next.left, l1, l2);
        const krt::geom::LineIntersection right = current.right.intersect(next.right, r1, r2);
        // A mitre only where both offset lines meet near the joint; a turn back would put it far away.
        if (left == krt::geom::kLinesCross && right == krt::geom::kLinesCross && Between(l1, 0, 10) &&
            Between(r1, 0, 10) && Between(l2, -10, 1) && Between(r2, -10, 1)) {
            m_outline.push_back(current.left.calcPt(l1));
            m_outline.push_back(current.right.calcPt(r1));
        } else if (left == krt::geom::kLinesCoincident && right == krt::geom::kLinesCoincident) {
            // A straight continuation needs one pair, as the current end is also the next start. A
            // turn straight back swaps the sides, so its left lines are not coincident and it is
            // bevelled below.
            m_outline.push_back(current.left.endPt());
            m_outline.push_back(current.right.endPt());
        } else {
            // Two pairs at one joint: the quadrilateral between them closes the gap.
            m_outline.push_back(current.left.endPt());
            m_outline.push_back(current.right.endPt());
            m_outline.push_back(next.left.origin);
            m_outline.push_back(next.right.origin);
        }
        current = next;
    }
    m_outline.push_back(current.left.endPt());
    m_outline.push_back(current.right.endPt());
}

void CThickPolylineOutline::Draw(IThickOutlineDrawer& drawer, const krt::geom::CWndVpt& viewport, bool filled)
{
    // With fewer than two vertices the outline stays empty, so a later Draw tries again.
    if (m_outline.empty())
        BuildOutline();
    if (m_outline.size() < 2)
        return;
    if (m_width <= 0) {
        for (std::size_t i = 1; i < m_outline.size(); ++i)
            drawer.DrawPolyline({Pixel(viewport, m_outline[i - 1]), Pixel(viewport, m_outline[i])});
        return;
    }
    // Each step joins one pair to the next: six points give two quadrilaterals. The second pair is
    // taken right before left so that the corners run around the edge instead of crossing.
    for (std::size_t i = 2; i + 1 < m_outline.size(); i += 2) {
        const PNT_2D& p0 = m_outline[i - 2];
        const PNT_2D& p1 = m_outline[i - 1];
        const PNT_2D& p2 = m_outline[i + 1];
        const PNT_2D& p3 = m_outline[i];
        if (filled) {
            const krt::geom::PNT_3D corners[4] = {krt::geom::PNT_3D(p0), krt::geom::PNT_3D(p1), krt::geom::PNT_3D(p2),
                                                  krt::geom::PNT_3D(p3)};
            drawer.FillQuad(corners);
        } else {
            drawer.DrawPolygon({Pixel(viewport, p0), Pixel(viewport, p1), Pixel(viewport, p2), Pixel(viewport, p3)});
        }
    }
}
