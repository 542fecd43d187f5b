#pragma once
#include "displaylist/ents/CDisplayEnt.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/Point.h"
#include "platform/render/RenderTypes.h"

#include <array>
#include <cstdint>
#include <vector>

// The leaves of the display lists. Those that keep pixel points (cells of the local-origin window) grow their
// region from them and draw them mapped to the view; the others draw their model entity through the drawing
// manager.

class CDisplayEntPoint final : public CDisplayEnt
{
public:
    CDisplayEntPoint(qor::CEnt* ent, std::uint32_t word, const render::TPixelPoint& point);
    void UpdateRegion(render::C3DRndProjector& projector, const displaylist::CLocalOriginStack& window) override;
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
    bool CopyCells(displaylist::CRecordedShapes& out) const override;

private:
    render::TPixelPoint m_point;
};

class CDisplayEntLine : public CDisplayEnt
{
public:
    CDisplayEntLine(qor::CEnt* ent, std::uint32_t word, const render::TPixelPoint& start,
                    const render::TPixelPoint& end);
    void UpdateRegion(render::C3DRndProjector& projector, const displaylist::CLocalOriginStack& window) override;
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
    bool CopyCells(displaylist::CRecordedShapes& out) const override;

protected:
    render::TPixelPoint m_start;
    render::TPixelPoint m_end;
};

// A line with a dash pattern: redrawn from its world line through the linetype drawer.
class CDisplayEntLineComplex final : public CDisplayEntLine
{
public:
    CDisplayEntLineComplex(qor::CEnt* ent, std::uint32_t word, const render::TPixelPoint& start,
                           const render::TPixelPoint& end, const krt::geom::LINE_3D& world);
    bool IsComplex() const override { return true; }
    bool DrawsBeyondRegion() const override;
    bool DrawsFromModel() const override { return true; }
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
    bool CopyCells(displaylist::CRecordedShapes& /*out*/) const override { return false; }

private:
    krt::geom::LINE_3D m_world;
};

// A text: its region from the four projected corners; drawn by the drawing manager's text path.
class CDisplayEntText final : public CDisplayEnt
{
public:
    CDisplayEntText(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners);
    bool DrawsFromModel() const override { return true; }
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
    void DrawNested(displaylist::TDrawContext& ctx, bool highlight) override;

private:
    bool DrawBelowPixel(displaylist::TDrawContext& ctx) const;

    bool m_upright = false; // the corners are those of the region: the text's box is its region
};

class CDisplayEntPolyline : public CDisplayEnt
{
public:
    CDisplayEntPolyline(qor::CEnt* ent, std::uint32_t word, std::vector<render::TPixelPoint> points, bool closed);
    void UpdateRegion(render::C3DRndProjector& projector, const displaylist::CLocalOriginStack& window) override;
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
    bool CopyCells(displaylist::CRecordedShapes& out) const override;

protected:
    std::vector<render::TPixelPoint> m_points;
    bool m_closed;
};

// A filled polygon (never closed as a polyline: the fill closes it).
class CDisplayEntPolygon : public CDisplayEntPolyline
{
public:
    CDisplayEntPolygon(qor::CEnt* ent, std::uint32_t word, std::vector<render::TPixelPoint> points);
    bool CopyCells(displaylist::CRecordedShapes& /*out*/) const override { return false; }
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
};

// A polygon entity with its fill image and anchor.
class CDisplayEntPolygonImg final : public CDisplayEntPolygon
{
public:
    CDisplayEntPolygonImg(qor::CEnt* ent, std::uint32_t word, std::vector<render::TPixelPoint> points,
                          std::uint64_t fillImage, std::uint32_t fillValue, double anchorX, double anchorY);
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;

private:
    std::uint64_t m_fillImage;
    std::uint32_t m_fillValue;
    double m_anchorX;
    double m_anchorY;
};

class CDisplayEntImage final : public CDisplayEnt
{
public:
    using CDisplayEnt::CDisplayEnt;
    bool DrawsFromModel() const override { return true; }
    void UpdateRegion(render::C3DRndProjector& projector, const displaylist::CLocalOriginStack& window) override;
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
};

class CDisplayEntPntCld final : public CDisplayEnt
{
public:
    using CDisplayEnt::CDisplayEnt;
    bool DrawsFromModel() const override { return true; }
    void UpdateRegion(render::C3DRndProjector& projector, const displaylist::CLocalOriginStack& window) override;
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
};

// A triangulation; its hit tests take the triangles' box.
class CDisplayTris final : public CDisplayEnt
{
public:
    CDisplayTris(qor::CEnt* ent, std::uint32_t background, std::uint32_t word);
    bool DrawsFromModel() const override { return true; }
    void UpdateRegion(render::C3DRndProjector& projector, const displaylist::CLocalOriginStack& window) override;
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;
    bool Intersects(double pixelSize, const krt::geom::RECT_2D& rect) override;
    bool IsInside(double pixelSize, const krt::geom::RECT_2D& rect) override;

private:
    std::uint32_t m_background;
};
