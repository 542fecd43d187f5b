/*
 * Draws the dot grid and the icon of the current UCS over a view, each from one entry point that
 * first checks for null arguments and a perspective view. The grid takes one of two paths: when
 * view and UCS both have the world's axes, the nodes are worked out directly in window
 * coordinates; otherwise three lattice points are projected and the rest follow from them. Both
 * paths fill a dot buffer that draws in batches and empties itself on leaving scope. The icon is
 * first measured in pixels, then scaled, placed and drawn stroke by stroke through a pen holding
 * its scale and offsets.
 */
#include "view/grid/GridDrawing.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "platform/render/RenderTypes.h"
#include "view/CQUORView.h"
#include "view/grid/CGrid.h"
#include "view/projector/IProjector.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;
using render::TPixelPoint;

constexpr double kPlanMinPixels = 4.0;
constexpr double kGeneralMinPixels = 8.0;
constexpr double kMinDirectionCos = 0.984807753012208; // cos 10 degrees
// Longer side, in pixels, that the icon's box is scaled to.
constexpr double kIconPixels = 98.0;
// Distance in pixels from the left and lower edges of the viewport to an icon placed in the
// corner.
constexpr int kIconMargin = 10;

// The dots gathered for one point call of the renderer.
class CDots
{
public:
    CDots(render::IRenderer& renderer, render::IRendition& rendition) : m_renderer(renderer), m_rendition(rendition) {}
    // The last, incomplete batch goes out here, so the renderer and the rendition must outlive
    // this object and the grid's colour must still be set.
    ~CDots() { Flush(); }
    CDots(const CDots&) = delete;
    CDots& operator=(const CDots&) = delete;

    void Add(int x, int y)
    {
        // Sending full batches bounds the memory: 10000 dots make two calls of 4096 points and a
        // last one of 1808.
        m_points.push_back({x, y, 0.0});
        if (m_points.size() >= 4096)
            Flush();
    }

private:
    void Flush()
    {
        // With nothing gathered no call is made, so DrawGrid may return early after creating the
        // buffer.
        if (!m_points.empty())
            m_renderer.DrawPoints(m_rendition, m_points);
        m_points.clear();
    }

    render::IRenderer& m_renderer;
    render::IRendition& m_rendition;
    std::vector<TPixelPoint> m_points;
};

// The nodes lie at whole steps from the base, turned about it by the angle. Both steps must be
// positive, which the pixel test in DrawGrid ensures; a negative one would move the loops away
// from their end.
void DrawPlanGrid(CDots& dots, const krt::geom::CWndVpt& viewport, const krt::geom::RECT_2D& window, double sx,
                  double sy, double bx, double by, double angle)
{
    // The nodes are counted, not summed: far from the origin a step below half the spacing of the doubles
    // there would leave a running sum where it is.
    if (angle == 0.0) {
        // The first node at or above the lower edge: with ymin 3, base 0 and spacing 10 it is
        // ceil(0.3) * 10 = 10.
        const double y0 = std::ceil((window.ymin - by) / sy) * sy + by;
        const double x0 = std::ceil((window.xmin - bx) / sx) * sx + bx;
        for (long i = 0; y0 + i * sy < window.ymax; ++i)
            for (long j = 0; x0 + j * sx < window.xmax; ++j)
                dots.Add(viewport.GetViewXInt(x0 + j * sx), viewport.GetViewYInt(y0 + i * sy));
        return;
    }
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The window's corners are turned back into lattice coordinates, where nodes are plain
    // multiples of sx and sy. The box around them covers the whole window and some nodes outside
    // it: a 100 by 100 window at 45 degrees gives a box of about 141 by 141.
    krt::geom::RECT_2D lattice;
    lattice.initRegion();
    for (const PNT_2D corner : {PNT_2D{window.xmin, window.ymin}, PNT_2D{window.xmax, window.ymin},
                                PNT_2D{window.xmax, window.ymax}, PNT_2D{window.xmin, window.ymax}}) {
        const double dx = corner.x - bx;
        const double dy = corner.y - by;
        lattice.updateRegion(PNT_2D{dx * c + dy * s, dy * c - dx * s});
    }
    const double vs = std::ceil(lattice.ymin / sy) * sy;
    const double us = std::ceil(lattice.xmin / sx) * sx;
    for (long i = 0; vs + i * sy < lattice.ymax; ++i)
        for (long j = 0; us + j * sx < lattice.xmax; ++j) {
            const double v = vs + i * sy;
            const double u = us + j * sx;
            // Turns the node forward again, the inverse of what was done to the corners, and adds
            // the base.
            dots.Add(viewport.GetViewXInt(bx + u * c - v * s), viewport.GetViewYInt(by + u * s + v * c));
        }
}

// The index range [first, last] of lattice lines (multiples of step) between the two signed distances.
void LatticeRange(double dmin, double dmax, double step, long& first, long& last)
{
    // Rounding inwards keeps just the lines between the limits. If none lies there, last ends up
    // below first (1 to 9 with step 10 gives 1 and 0) and the caller's loop does not run. The step
    // must not be 0.
    if (step >= 0.0) {
        first = static_cast<long>(std::ceil(dmin / step));
        last = static_cast<long>(std::floor(dmax / step));
    } else {
        // Dividing by a negative step reverses the order, so the limits change places: -25 to 12
        // gives -2 to 1 with step 10, but -1 to 2 with step -10.
        first = static_cast<long>(std::ceil(dmax / step));
        last = static_cast<long>(std::floor(dmin / step));
    }
}

// Relies on a parallel projection, which keeps equal steps equal: the images of the base and of
// one step in each direction give the other nodes as whole multiples. If one of these three points
// cannot be projected, no grid is drawn.
void DrawGeneralGrid(CDots& dots, const IProjector& projector, const krt::geom::CWndVpt& viewport,
                     const krt::geom::CRefSys& ucs, double sx, double sy, double bx, double by, double angle)
{
    const VECTOR_3D& ux = ucs.GetXAxis();
    const VECTOR_3D& uy = ucs.GetYAxis();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Base and steps in world coordinates, with the angle turning the steps within the UCS plane.
    const PNT_3D p0 = ucs.GetOrigin() + ux * bx + uy * by;
    const VECTOR_3D u = (ux * c + uy * s) * sx;
    const VECTOR_3D v = (uy * c - ux * s) * sy;
    PNT_2D q0;
    PNT_2D q1;
    PNT_2D q2;
    if (!projector.To2D(p0, q0) || !projector.To2D(p0 + u, q1) || !projector.To2D(p0 + v, q2))
        return;
    // Pixels of the two lattice steps on screen.
    const auto toPixel = [&](const PNT_2D& p) { return PNT_2D{viewport.GetViewX(p.x), viewport.GetViewY(p.y)}; };
    const PNT_2D s0 = toPixel(q0);
    const PNT_2D s1 = toPixel(q1);
    const PNT_2D s2 = toPixel(q2);
    const double l1 = s0.dist(s1);
    const double l2 = s0.dist(s2);
    // Has to come before the division by l1 * l2, since it also turns away steps of length 0.
    if (std::min(l1, l2) < kGeneralMinPixels)
        return;
    // Directions within 10 degrees of each other give no lattice worth drawing (and no row range).
    const double cosBetween = ((s1.x - s0.x) * (s2.x - s0.x) + (s1.y - s0.y) * (s2.y - s0.y)) / (l1 * l2);
    if (std::fabs(cosBetween) >= kMinDirectionCos)
        return;
    const krt::geom::RECT_2D& window = viewport.GetWindowRect();
    const std::array<PNT_2D, 4> corners = {PNT_2D{window.xmin, window.ymin}, PNT_2D{window.xmax, window.ymin},
                                           PNT_2D{window.xmax, window.ymax}, PNT_2D{window.xmin, window.ymax}};
    // Signed distances from the line through q0 and a, in the plane's units.
    const auto range = [&](const PNT_2D& a, const PNT_2D& other, long& first, long& last) {
        // The cross product with the line's unit direction gives the distance, positive on one
        // side and negative on the other. All four corners are tried because the lattice may lie
        // at any angle to the window.
        const double length = q0.dist(a);
        const double cx = (a.x - q0.x) / length;
        const double cy = (a.y - q0.y) / length;
        const auto d = [&](const PNT_2D& p) { return (p.y - q0.y) * cx - (p.x - q0.x) * cy; };
        double dmin = d(corners[0]);
        double dmax = dmin;
        for (const PNT_2D& corner : corners) {
            dmin = std::min(dmin, d(corner));
            dmax = std::max(dmax, d(corner));
        }
        // The distance of the other step's end is the spacing of the lines, with a sign that
        // depends on which side it lies.
        LatticeRange(dmin, dmax, d(other), first, last);
    };
    long rowFirst = 0;
    long rowLast = -1;
    long columnFirst = 0;
    long columnLast = -1;
    // Rows run parallel to the step towards q1 and are counted in steps towards q2; columns are
    // the reverse. So i goes with q2 and j with q1 in the loops.
    range(q1, q2, rowFirst, rowLast);
    range(q2, q1, columnFirst, columnLast);
    for (long i = rowFirst; i <= rowLast; ++i)
        for (long j = columnFirst; j <= columnLast; ++j) {
            const double x = q0.x + j * (q1.x - q0.x) + i * (q2.x - q0.x);
            const double y = q0.y + j * (q1.y - q0.y) + i * (q2.y - q0.y);
            dots.Add(viewport.GetViewXInt(x), viewport.GetViewYInt(y));
        }
}

// --- the UCS icon

using IconStroke = std::initializer_list<PNT_2D>;

// The icon's strokes, in icon units on the UCS plane, taken to pixels.
class CIconPen
{
public:
    CIconPen(render::IRenderer& renderer, render::IRendition& rendition, const krt::geom::CRefSys& ucs,
             const krt::geom::CProjSys& proj, const krt::geom::CWndVpt& viewport)
        : m_renderer(renderer), m_rendition(rendition), m_ucs(ucs), m_proj(proj), m_viewport(viewport)
    {}

    // The view pixel of the icon point at scale k, before the offsets.
    bool ToView(const PNT_2D& p, double k, PNT_2D& plane) const
    {
        // Icon point (0, 0) falls on the UCS origin, and the icon lies in the plane z = 0 of the
        // UCS.
        return m_proj.ProjectToPlane(m_ucs.ToWorld({k * p.x, k * p.y, 0.0}), plane);
    }

    void Stroke(IconStroke points) const
    {
        std::vector<TPixelPoint> pixels;
        pixels.reserve(points.size());
        // The strokes take the depth of the front clip plane instead of the depth of the UCS
        // plane.
        const double depth = m_rendition.GetFrontClipPlane();
        for (const PNT_2D& p : points) {
            PNT_2D plane;
            // A single point that fails to project drops the whole stroke, so no partial outline
            // appears.
            if (!ToView(p, scale, plane))
                return;
            // The offsets are added after the projection, in plane units, so they move the icon
            // without changing its shape.
            pixels.push_back({m_viewport.GetViewXInt(plane.x + dx), m_viewport.GetViewYInt(plane.y + dy), depth});
        }
        m_renderer.DrawPolyline(m_rendition, pixels);
    }

    // UCS units per icon unit.
    double scale = 1.0;
    double dx = 0.0;
    double dy = 0.0;

private:
    render::IRenderer& m_renderer;
    render::IRendition& m_rendition;
    const krt::geom::CRefSys& m_ucs;
    const krt::geom::CProjSys& m_proj;
    const krt::geom::CWndVpt& m_viewport;
};

// A fixed picture for a UCS plane seen from its edge, where the arrows would collapse into a line.
// Points are pixels from the lower left margin with y upwards: {0, 38} in a viewport 600 high
// lands on (10, 552).
void DrawEdgeOnIcon(render::IRenderer& renderer, render::IRendition& rendition, int height)
{
    const std::initializer_list<std::initializer_list<std::array<int, 2>>> strokes = {
        {{32, 3}, {35, 6}, {25, 16}, {26, 11}, {24, 11}, {32, 3}},
        {{32, 6}, {26, 12}},
        {{19, 22}, {8, 33}, {3, 35}, {5, 30}, {18, 17}, {17, 22}, {19, 22}},
        {{16, 22}, {7, 31}},
        {{38, 0}, {38, 38}, {0, 38}, {0, 0}, {38, 0}},
    };
    for (const auto& stroke : strokes) {
        std::vector<TPixelPoint> pixels;
        for (const auto& p : stroke)
            pixels.push_back({kIconMargin + p[0], height - kIconMargin - p[1], 0.0});
        renderer.DrawPolyline(rendition, pixels);
    }
}

// The name's case is ignored, so the expected text must be in capitals.
bool IsNamed(const krt::String& name, const char* expected)
{
    return name.ToUpper().view() == expected;
}

} // namespace

void DrawGrid(render::IRenderer* renderer, render::IRendition* rendition, CQUORView* view,
              const krt::geom::CProjSys& proj)
{
    if (!renderer || !rendition || !view)
        return;
    const CGrid& grid = std::as_const(*view->GetViewStrategy()).GetGrid();
    if (!grid.gridOn || proj.IsPerspective())
        return;
    CQUOR& quor = view->GetQUOR();
    rendition->SetRGBColor(quor.GetClrGrid().Ref(), 0, false, false, renderer->GetDrawState());
    const krt::geom::CWndVpt& viewport = *view->GetWndVpt();
    const krt::geom::RECT_2D& window = viewport.GetWindowRect();
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(quor);
    // The same test as CGrid::IsGridBySnap, reversed: one non-zero value selects the grid's own
    // pair. A 0 left in that pair makes a step of no pixels, which both paths refuse to draw.
    const bool gridSpacing = grid.gridSpacingX != 0.0 || grid.gridSpacingY != 0.0;
    const double sx = gridSpacing ? grid.gridSpacingX : grid.snapSpacingX;
    const double sy = gridSpacing ? grid.gridSpacingY : grid.snapSpacingY;
    double bx = grid.snapBase.x;
    double by = grid.snapBase.y;
    // Created after the colour is set, because batches are drawn during the loops and on leaving
    // this function.
    CDots dots(*renderer, *rendition);
    // Just the axes are compared; differing origins are made up for by shifting the base.
    const bool plan = proj.GetXAxis() == VECTOR_3D::VctXAxis && proj.GetYAxis() == VECTOR_3D::VctYAxis &&
                      ucs.GetXAxis() == VECTOR_3D::VctXAxis && ucs.GetYAxis() == VECTOR_3D::VctYAxis;
    if (plan) {
        double scaleX = 0.0;
        double scaleY = 0.0;
        viewport.GetScaleFactors(scaleX, scaleY);
        // A spacing of 10 at 0.3 pixels per unit is 3 pixels, so nothing is drawn. The negated
        // form also returns when the product is not a number.
        if (!(std::min(sx, sy) * scaleX >= kPlanMinPixels))
            return;
        // Window coordinates count from the projection's origin: base 5 with the UCS origin at 100
        // and the projection's at 40 becomes 65.
        bx += ucs.GetOrigin().x - proj.GetOrigin().x;
        by += ucs.GetOrigin().y - proj.GetOrigin().y;
        DrawPlanGrid(dots, viewport, window, sx, sy, bx, by, grid.snapAngle);
        return;
    }
    // The base stays in UCS coordinates on this path, as DrawGeneralGrid adds the UCS origin
    // itself.
    if (const IProjector* projector = view->GetProjector())
        DrawGeneralGrid(dots, *projector, viewport, ucs, sx, sy, bx, by, grid.snapAngle);
}

void DrawUcsIcon(render::IRenderer* renderer, render::IRendition* rendition, CQUORView* view,
                 const krt::geom::CProjSys& proj)
{
    if (!renderer || !rendition || !view || rendition->IsPerspective())
        return;
    CQUOR& quor = view->GetQUOR();
    rendition->SetRGBColor(GetClrNo(quor, 7).Ref(), 0, false, false, renderer->GetDrawState());
    const krt::geom::CWndVpt& viewport = *view->GetWndVpt();
    int width = 0;
    int height = 0;
    viewport.GetViewportSize(width, height);
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(quor);
    // The sign tells which side of the UCS plane faces the view; 0 means the plane is seen from
    // its edge.
    const double facing = ucs.GetZAxis().Dot(proj.GetZAxis());
    if (facing == 0.0) {
        DrawEdgeOnIcon(*renderer, *rendition, height);
        return;
    }
    CIconPen pen(*renderer, *rendition, ucs, proj, viewport);
    // The outer corners of the two arrows, enough to find the box of the whole icon.
    const std::array<PNT_2D, 7> extremes = {PNT_2D{-3, 8}, PNT_2D{0, 11}, PNT_2D{3, 8},  PNT_2D{8, 3},
                                            PNT_2D{11, 0}, PNT_2D{8, -3}, PNT_2D{-2, -2}};
    krt::geom::RECT_2D box;
    // The first pass measures at scale 1 and corrects the scale, the second measures again at the
    // corrected size. An extent of 24.5 pixels gives scale 4, and the second pass then finds 98.
    // The box used below is the second one.
    for (int pass = 0; pass < 2; ++pass) {
        box.initRegion();
        for (const PNT_2D& p : extremes) {
            PNT_2D plane;
            if (pen.ToView(p, pen.scale, plane))
                box.updateRegion(PNT_2D{viewport.GetViewX(plane.x), viewport.GetViewY(plane.y)});
        }
        const double extent = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
        // Also keeps the division below from meeting an extent of 0.
        if (!(extent > 0.0))
            return;
        pen.scale *= kIconPixels / extent;
    }
    const bool fits = box.xmin > 0.0 && box.ymin > 0.0 && box.xmax < width && box.ymax < height;
    if (!(view->GetViewStrategy()->IsUcsIconAtOrigin() && fits)) {
        // Moves the box to the lower left corner, 10 pixels in. Pixel y grows downwards and plane
        // y upwards, hence the minus: with height 600 and ymax 400 the icon goes down by 190
        // pixels.
        pen.dx = viewport.GetWorldXDistance(kIconMargin - box.xmin);
        pen.dy = -viewport.GetWorldYDistance((height - kIconMargin) - box.ymax);
    }
    // Seen from the front, both outlines stop at (2, 2), where the arms meet. Seen from behind,
    // they run on to -2 and close a square around the icon's zero point.
    const double e = facing >= 0.0 ? 2.0 : -2.0;
    pen.Stroke({{-2, -2}, {-2, 8}, {-3, 8}, {0, 11}, {3, 8}, {2, 8}, {2, e}});
    pen.Stroke({{-2, -2}, {8, -2}, {8, -3}, {11, 0}, {8, 3}, {8, 2}, {e, 2}});

    krt::String x;
    krt::String y;
    krt::String z;
    GetAxisNames(quor, x, y, z);
    bool lettered = true;
    // Letters are strokes around (8, 0) and (0, 8), near the arrow heads. The z name takes part in
    // the test but is not drawn.
    if (IsNamed(x, "X") && IsNamed(y, "Y") && IsNamed(z, "Z")) {
        pen.Stroke({{7, 1}, {9, -1}});
        pen.Stroke({{7, -1}, {9, 1}});
        pen.Stroke({{1, 9}, {0, 8}, {0, 7}});
        pen.Stroke({{-1, 9}, {0, 8}});
    } else if (IsNamed(x, "Y") && IsNamed(y, "X") && IsNamed(z, "Z")) {
        pen.Stroke({{9, 1}, {8, 0}, {8, -1}});
        pen.Stroke({{7, 1}, {8, 0}});
        pen.Stroke({{-1, 9}, {1, 7}});
        pen.Stroke({{-1, 7}, {1, 9}});
    } else if (IsNamed(x, "E") && IsNamed(y, "N") && IsNamed(z, "Z")) {
        pen.Stroke({{8.7, 1}, {7, 1}, {7, -1}, {8.7, -1}});
        pen.Stroke({{8, 0}, {7, 0}});
        pen.Stroke({{-1, 7}, {-1, 9}, {1, 7}, {1, 9}});
    } else {
        // Other names leave the arrows without letters, and without the W below.
        lettered = false;
    }
    // A W on the y arrow marks a UCS that coincides with the world system.
    if (lettered && ucs.GetOrigin() == PNT_3D{0.0, 0.0, 0.0} && ucs.GetXAxis() == VECTOR_3D::VctXAxis &&
        ucs.GetYAxis() == VECTOR_3D::VctYAxis)
        pen.Stroke({{-1, 5}, {-1, 3}, {0, 4}, {1, 3}, {1, 5}});
    // The cross marks the UCS origin, so it belongs only to an icon that has not been moved to the
    // corner.
    if (pen.dx == 0.0 && pen.dy == 0.0) {
        pen.Stroke({{-1, 0}, {1, 0}});
        pen.Stroke({{0, -1}, {0, 1}});
    }
}
