/*
 * Grows, compares, intersects and resizes axis-aligned rectangles and boxes. Emptiness is encoded
 * as minimum above maximum, starting from infinities, so growth needs no special first case, while
 * the other operations check validity where an empty operand would mislead them.
 */
#include "platform/geometry/Rect.h"

#include <algorithm>

namespace krt::geom {

RECT_2D::RECT_2D(const PNT_2D& a, const PNT_2D& b)
    : xmin(std::min(a.x, b.x)), ymin(std::min(a.y, b.y)), xmax(std::max(a.x, b.x)), ymax(std::max(a.y, b.y))
{}

void RECT_2D::updateRegion(const PNT_2D& p)
{
    // On an empty rectangle the infinities give way to the point: adding (3, 5) makes both corners
    // (3, 5). A NaN coordinate leaves its bounds alone, because the stored value is the first
    // argument.
    xmin = std::min(xmin, p.x);
    ymin = std::min(ymin, p.y);
    xmax = std::max(xmax, p.x);
    ymax = std::max(ymax, p.y);
}

void RECT_2D::updateRegion(const RECT_2D& r)
{
    // The corners of an empty rectangle are infinite, so adding them would stretch this one over
    // the whole plane.
    if (!r.validRegion())
        return;
    updateRegion(r.minPnt());
    updateRegion(r.maxPnt());
}

bool RECT_2D::inside(const RECT_2D& other) const
{
    // Without the validity tests, a fresh empty rectangle would pass as inside any other.
    return validRegion() && other.validRegion() && xmin >= other.xmin && xmax <= other.xmax && ymin >= other.ymin &&
           ymax <= other.ymax;
}

bool RECT_2D::intersect(const RECT_2D& other) const
{
    return validRegion() && other.validRegion() && xmin <= other.xmax && other.xmin <= xmax && ymin <= other.ymax &&
           other.ymin <= ymax;
}

RECT_2D RECT_2D::intersection(const RECT_2D& other) const
{
    if (!intersect(other))
        return {};
    // Rectangles that only touch still give a valid result: x ranges 0 to 4 and 4 to 6 share a
    // zero-width strip at 4.
    RECT_2D r;
    r.xmin = std::max(xmin, other.xmin);
    r.ymin = std::max(ymin, other.ymin);
    r.xmax = std::min(xmax, other.xmax);
    r.ymax = std::min(ymax, other.ymax);
    return r;
}

void RECT_2D::inflate(double margin)
{
    if (!validRegion())
        return;
    xmin -= margin;
    ymin -= margin;
    xmax += margin;
    ymax += margin;
    // A negative margin can cross the bounds: height 4 shrunk by 3 on each side. Resetting
    // restores the infinities, so later growth does not start from leftover values.
    if (!validRegion())
        initRegion();
}

RECT_3D::RECT_3D(const PNT_3D& a, const PNT_3D& b)
    : xmin(std::min(a.x, b.x)), ymin(std::min(a.y, b.y)), zmin(std::min(a.z, b.z)), xmax(std::max(a.x, b.x)),
      ymax(std::max(a.y, b.y)), zmax(std::max(a.z, b.z))
{}

void RECT_3D::updateRegion(const PNT_3D& p)
{
    xmin = std::min(xmin, p.x);
    ymin = std::min(ymin, p.y);
    zmin = std::min(zmin, p.z);
    xmax = std::max(xmax, p.x);
    ymax = std::max(ymax, p.y);
    zmax = std::max(zmax, p.z);
}

void RECT_3D::updateRegion(const RECT_3D& r)
{
    if (!r.validRegion())
        return;
    updateRegion(r.minPnt());
    updateRegion(r.maxPnt());
}

bool RECT_3D::inside(const PNT_3D& p) const
{
    return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax && p.z >= zmin && p.z <= zmax;
}

bool RECT_3D::inside(const RECT_3D& other) const
{
    // Both boxes are axis-aligned, so two opposite corners settle it for the whole box.
    return validRegion() && other.validRegion() && other.inside(minPnt()) && other.inside(maxPnt());
}

bool RECT_3D::intersect(const RECT_3D& other) const
{
    return validRegion() && other.validRegion() && xmin <= other.xmax && other.xmin <= xmax && ymin <= other.ymax &&
           other.ymin <= ymax && zmin <= other.zmax && other.zmin <= zmax;
}

void RECT_3D::corners(PNT_3D out[8]) const
{
    // Bits 0, 1 and 2 of i pick the maximum in x, y and z: i = 5 gives (xmax, ymin, zmax).
    for (int i = 0; i < 8; ++i)
        out[i] = {(i & 1) ? xmax : xmin, (i & 2) ? ymax : ymin, (i & 4) ? zmax : zmin};
}

} // namespace krt::geom
