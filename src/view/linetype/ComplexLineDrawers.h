// The two drawers a polyline's projected vertices go through: the separated one centres the pattern on each
// segment; the continuous one collects the whole polyline and runs one pattern along it across the vertices.
#pragma once

#include "view/linetype/CLTypeDrawer.h"

#include <vector>

namespace view {

class CLTypeDrawer::IComplexLineDrawer
{
public:
    explicit IComplexLineDrawer(CLTypeDrawer& owner) : m_owner(owner) {}
    virtual ~IComplexLineDrawer() = default;

    virtual void Begin(render::IRenderer* renderer, render::IRendition* rendition, qor::CLtype* ltype, double scale,
                       std::uint32_t count);
    virtual void MoveTo(const krt::geom::PNT_3D& p) = 0;
    virtual void LineTo(const krt::geom::PNT_3D& p, std::uint32_t stdIndex, double scale, bool native,
                        CDisplayListVisitor* ctx) = 0;
    virtual void End(bool stretch, bool native, CDisplayListVisitor* ctx) = 0;

protected:
    CLTypeDrawer& m_owner;
    render::IRenderer* m_renderer = nullptr;
    render::IRendition* m_rendition = nullptr;
    qor::CLtype* m_ltype = nullptr;
    double m_scale = 1.0;
};

class CLTypeDrawer::CSeparatedComplexLineDrawer final : public IComplexLineDrawer
{
public:
    using IComplexLineDrawer::IComplexLineDrawer;
    void MoveTo(const krt::geom::PNT_3D& p) override { m_last = p; }
    void LineTo(const krt::geom::PNT_3D& p, std::uint32_t stdIndex, double scale, bool native,
                CDisplayListVisitor* ctx) override;
    void End(bool, bool, CDisplayListVisitor*) override {}

private:
    krt::geom::PNT_3D m_last;
};

class CLTypeDrawer::CLtGenDrawComplexLineDrawer final : public IComplexLineDrawer
{
public:
    using IComplexLineDrawer::IComplexLineDrawer;
    void Begin(render::IRenderer* renderer, render::IRendition* rendition, qor::CLtype* ltype, double scale,
               std::uint32_t count) override;
    void MoveTo(const krt::geom::PNT_3D& p) override { AddVertex(p); }
    void LineTo(const krt::geom::PNT_3D& p, std::uint32_t, double, bool, CDisplayListVisitor*) override
    {
        AddVertex(p);
    }
    // With stretch the pattern is scaled so that a whole number of patterns fills the polyline.
    void End(bool stretch, bool native, CDisplayListVisitor* ctx) override;

    void AddVertex(const krt::geom::PNT_3D& p);
    std::size_t GetVertexCount() const { return m_vertices.size(); }
    double GetTotalLength() const { return m_total; }

private:
    struct Vertex
    {
        krt::geom::PNT_3D p;
        double length = 0.0; // 2D distance from the previous vertex
    };
    // A place along the collected vertices: on the segment ending at vertex i, t from its start.
    struct Cursor
    {
        std::size_t i = 1;
        double t = 0.0;
    };

    krt::geom::PNT_3D PointAt(const Cursor& c) const;
    double SegmentAngle(const Cursor& c) const;
    void SkipAlong(Cursor& c, double len) const;
    void DrawAlong(Cursor& c, double len);
    void DrawVerticesPlain();

    std::vector<Vertex> m_vertices;
    double m_patternScale = 1.0;
    double m_total = 0.0;
};

} // namespace view
