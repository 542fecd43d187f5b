#pragma once
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/factory/IDisplayEntFactory.h"

namespace displaylist {
class IDrawHost;
}
namespace krt {
class GWnd;
}
namespace render {
class IRendition;
}
namespace view {
class CLTypeDrawer;
}

// Draws what the visitor hands on at once through a renderer into a rendition (immediate drawing, previews,
// off-screen pictures, OpenGL views): dashed lines and polylines through the linetype drawer, wide polylines
// through their outline (each vertex keeping its height), images, clouds and triangulations through the
// drawing manager.
class CWFDisplayEntDrawer : public IDisplayEntFactory
{
public:
    CWFDisplayEntDrawer(render::IRenderer* renderer, render::IRendition* rendition, view::CLTypeDrawer* ltypeDrawer,
                        krt::GWnd* window, double pixelSize);

    bool CreatePointEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::PNT_3D& point) override;
    void CreateLineEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::PNT_3D& start,
                       const krt::geom::PNT_3D& end) override;
    void CreateLineSegEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& line) override;
    void CreateLineLtEnt(qor::CEnt* ent, qor::CLtype* byBlockLinetype, std::uint32_t word,
                         const krt::geom::LINE_3D& line) override;
    void CreateSolidEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& first,
                        const krt::geom::LINE_3D& second, bool complex) override;
    void DrawViewLine(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& line) override;
    void CreatePolyline2DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points, bool wide,
                             bool complex) override;
    void CreateThickPolyline2DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points,
                                  bool wide, bool complex) override;
    void CreatePolyline3DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points, bool wide,
                             bool complex, std::uint8_t linetypeFlag) override;
    void CreateWidePolyline3DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points,
                                 bool wide, bool complex) override;
    void CreateThicknessEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> base,
                            const krt::geom::VECTOR_3D& extrusion, bool complex, std::uint8_t linetypeFlag) override;
    void CreatePolygonEnt(qor::CEnt* ent, std::uint32_t word) override;
    void CreateTriangleEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 3>& corners,
                           bool filled, bool complex, bool openGL, CDisplayListVisitor* visitor) override;
    void CreateQuadEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners, bool filled,
                       bool complex, bool openGL, CDisplayListVisitor* visitor) override;
    void CreateFaceEdgesEnt(qor::CEnt* ent, std::uint32_t word, std::span<const std::vector<krt::geom::PNT_3D>> chains,
                            bool dashed) override;
    void CreateThickFaceEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners,
                            double height, bool triangle, bool openGL, CDisplayListVisitor* visitor) override;
    // Texts are drawn by the drawing manager's text path.
    void CreateTextEnt(qor::CEnt*, std::uint32_t, const std::array<krt::geom::PNT_3D, 4>&, bool) override {}
    void CreateInsertEnt(qor::CEnt* ent, std::uint32_t word, CDisplayListVisitor* visitor, qor::CLayer* byBlockLayer,
                         bool nordOriented, bool fixed, krt::Ref<CDisplayBlock> block,
                         const krt::geom::PNT_3D& projectedInsertion, double scale,
                         std::vector<std::unique_ptr<CDisplayEnt>> children,
                         const std::optional<krt::geom::RECT_2D>& region) override;
    void CreateImageEnt(qor::CEnt* ent, std::uint32_t word) override;
    void CreatePntCldEnt(qor::CEnt* ent, std::uint32_t word) override;
    void CreateTrisEnt(qor::CEnt* ent, std::uint32_t background, std::uint32_t word) override;

    void SetRenderer(render::IRenderer* renderer) override { m_renderer = renderer; }
    void SetLinetype(qor::CLtype* linetype) override { m_linetype = linetype; }
    void SetPen(std::uint32_t word, bool highlighted, bool forcedLineweight) override;
    void DrawComplexPolyline(qor::CEnt* ent, std::span<const krt::geom::PNT_3D> points, std::uint8_t linetypeFlag,
                             bool highlighted, bool openGL, CDisplayListVisitor* visitor) override;
    // As the factory's, in view pixels of the rendition's viewport (depth 0).
    void ProjectPolygonPoints(std::span<const krt::geom::PNT_3D> points, double& minX, double& maxY,
                              std::vector<render::TPixelPoint>& out) override;

    render::IRendition* GetRendition() const noexcept { return m_rendition; }
    // Images, clouds and triangulations are drawn by the drawing manager.
    void SetDrawHost(displaylist::IDrawHost* host) noexcept { m_host = host; }
    // Re-pointed when a view stops sharing its display lists.
    void SetRendition(render::IRendition* rendition) noexcept { m_rendition = rendition; }

    // A filled quadrilateral: the projected outline filled in a wireframe (the renderer's own 3D faces are
    // outlines unless shaded), the renderer's shaded face in the flat drawer.
    virtual void FillQuad(const std::array<krt::geom::PNT_3D, 4>& corners);

protected:
    // The linetype drawer set for the current entity; false when the line is drawn solid.
    bool PrepareLinetype(qor::CEnt* ent, CDisplayListVisitor* visitor);
    void DrawOutline(qor::CEnt* ent, std::span<const krt::geom::PNT_3D> chain);
    void DrawQuadFace(qor::CEnt* ent, const std::array<krt::geom::PNT_3D, 4>& corners, bool outline, bool fill);
    // A filled solid, face or polygon in wireframe: the projected outline filled, as the display lists draw it (the
    // renderer's 3D faces are outlines unless shaded).
    void FillFace(std::span<const krt::geom::PNT_3D> corners);
    // A band across each segment of a wide 3D polyline; every vertex keeps its height.
    void DrawThickPolyline3D(qor::CEnt* ent, std::span<const krt::geom::PNT_3D> points);

    render::C3DRndProjector* m_projector = nullptr; // the rendition's
    render::IRendition* m_rendition;
    render::IRenderer* m_renderer;
    view::CLTypeDrawer* m_ltypeDrawer;
    qor::CLtype* m_linetype = nullptr;
    krt::GWnd* m_window;
    double m_pixelSize;
    displaylist::IDrawHost* m_host = nullptr;
};
