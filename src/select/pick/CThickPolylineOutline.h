#pragma once
#include "platform/geometry/Point.h"

#include <vector>

namespace krt::geom {
class CWndVpt;
}
namespace qor {
class CEntPolyline3D;
}

// What a display-entity drawer offers the outline: plain polylines, closed polygons in integer view pixels, and
// filled quadrilaterals.
class IThickOutlineDrawer
{
public:
    virtual void DrawPolyline(const std::vector<krt::geom::PNT_2D>& pixels) = 0;
    virtual void DrawPolygon(const std::vector<krt::geom::PNT_2D>& pixels) = 0;
    virtual void FillQuad(const krt::geom::PNT_3D (&corners)[4]) = 0;

protected:
    ~IThickOutlineDrawer() = default;
};

// Draws a 3D polyline that has a width as a band on screen: offset lines at half the width on each side of
// every projected segment, mitred where they meet close enough, bevelled otherwise; plain segments without a
// width.
class CThickPolylineOutline
{
public:
    explicit CThickPolylineOutline(const qor::CEntPolyline3D& polyline);

    // Appends a projected vertex unless it equals the last one within the relative tolerance 1e-12.
    void AddVertex(const krt::geom::PNT_2D& point);
    // Builds the outline on first use; draws nothing with fewer than two vertices. The band is filled as
    // quadrilaterals when the rendition fills, else outlined as closed polygons in the viewport's pixels.
    void Draw(IThickOutlineDrawer& drawer, const krt::geom::CWndVpt& viewport, bool filled);

    // The (left, right) pairs along the band, or the vertices without a width.
    const std::vector<krt::geom::PNT_2D>& GetOutline() const noexcept { return m_outline; }

private:
    void BuildOutline();

    const qor::CEntPolyline3D* m_polyline;
    std::vector<krt::geom::PNT_2D> m_vertices;
    std::vector<krt::geom::PNT_2D> m_outline;
    double m_width;
};
