#pragma once

#include "platform/geometry/Point.h"

#include <limits>

namespace krt::geom {

// An axis-aligned rectangle of the plane. A fresh rectangle is empty (minimum above maximum), which is not the
// same as a rectangle of zero size around one point: growing an empty rectangle by a point gives that point.
struct RECT_2D
{
    double xmin = std::numeric_limits<double>::infinity();
    double ymin = std::numeric_limits<double>::infinity();
    double xmax = -std::numeric_limits<double>::infinity();
    double ymax = -std::numeric_limits<double>::infinity();

    constexpr RECT_2D() = default;
    // The rectangle spanned by two corners in any order.
    RECT_2D(const PNT_2D& a, const PNT_2D& b);
    RECT_2D(double x0, double y0, double x1, double y1) : RECT_2D(PNT_2D{x0, y0}, PNT_2D{x1, y1}) {}

    // Makes the rectangle empty.
    void initRegion() { *this = RECT_2D(); }
    // True unless the rectangle is empty; a rectangle of zero size is valid.
    bool validRegion() const { return xmin <= xmax && ymin <= ymax; }
    bool isEmpty() const { return !validRegion(); }

    void updateRegion(const PNT_2D& p);
    void updateRegion(const PNT_3D& p) { updateRegion(p.xy()); }
    void updateRegion(const RECT_2D& r);

    // True when this rectangle lies wholly inside (or on the edge of) the other; false when either is empty.
    bool inside(const RECT_2D& other) const;
    // True when the point lies inside or on the edge.
    bool inside(const PNT_2D& p) const { return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax; }
    bool inside(const PNT_3D& p) const { return inside(p.xy()); }
    // True when the two rectangles share at least one point; false when either is empty.
    bool intersect(const RECT_2D& other) const;
    // The common part of the two rectangles, empty when they do not overlap.
    RECT_2D intersection(const RECT_2D& other) const;

    // Grows the rectangle by the margin on every side; an empty rectangle stays empty.
    void inflate(double margin);

    double width() const { return validRegion() ? xmax - xmin : 0.0; }
    double height() const { return validRegion() ? ymax - ymin : 0.0; }
    PNT_2D minPnt() const { return {xmin, ymin}; }
    PNT_2D maxPnt() const { return {xmax, ymax}; }
    PNT_2D center() const { return {(xmin + xmax) * 0.5, (ymin + ymax) * 0.5}; }

    friend bool operator==(const RECT_2D&, const RECT_2D&) = default;
};

// An axis-aligned box of space; empty until grown, as RECT_2D.
struct RECT_3D
{
    double xmin = std::numeric_limits<double>::infinity();
    double ymin = std::numeric_limits<double>::infinity();
    double zmin = std::numeric_limits<double>::infinity();
    double xmax = -std::numeric_limits<double>::infinity();
    double ymax = -std::numeric_limits<double>::infinity();
    double zmax = -std::numeric_limits<double>::infinity();

    constexpr RECT_3D() = default;
    RECT_3D(const PNT_3D& a, const PNT_3D& b);

    void initRegion() { *this = RECT_3D(); }
    bool validRegion() const { return xmin <= xmax && ymin <= ymax && zmin <= zmax; }
    bool isEmpty() const { return !validRegion(); }

    void updateRegion(const PNT_3D& p);
    void updateRegion(const RECT_3D& r);

    bool inside(const PNT_3D& p) const;
    bool inside(const RECT_3D& other) const;
    bool intersect(const RECT_3D& other) const;

    PNT_3D minPnt() const { return {xmin, ymin, zmin}; }
    PNT_3D maxPnt() const { return {xmax, ymax, zmax}; }
    PNT_3D center() const { return {(xmin + xmax) * 0.5, (ymin + ymax) * 0.5, (zmin + zmax) * 0.5}; }
    // The eight corners, x varying fastest, then y, then z.
    void corners(PNT_3D out[8]) const;

    friend bool operator==(const RECT_3D&, const RECT_3D&) = default;
};

} // namespace krt::geom
