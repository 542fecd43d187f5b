/*
 * Declares the drawer that replaces the wireframe base's face methods with lit, filled ones. The
 * base still does the splitting of shapes and the choice of linetype, and calls these overrides
 * for the pieces.
 */
#pragma once
#include "displaylist/draw/CWFDisplayEntDrawer.h"

namespace render {
class CLightsManager;
}

// The flat-shaded drawer: faces lit by the light model and drawn with a depth buffer, without outlines.
class CFlatDisplayEntDrawer final : public CWFDisplayEntDrawer
{
public:
    CFlatDisplayEntDrawer(render::IRenderer* renderer, render::IRendition* rendition, view::CLTypeDrawer* ltypeDrawer,
                          krt::GWnd* window, double pixelSize, render::CLightsManager* lights);

    void CreateSolidEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& first,
                        const krt::geom::LINE_3D& second, bool complex) override;
    // Walls are lit one by one only when no dash pattern applies; with a pattern the fill keeps
    // the unlit colour.
    void CreateThicknessEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> base,
                            const krt::geom::VECTOR_3D& extrusion, bool complex, std::uint8_t linetypeFlag) override;
    void CreateTriangleEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 3>& corners,
                           bool filled, bool complex, bool openGL, CDisplayListVisitor* visitor) override;
    void CreateQuadEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners, bool filled,
                       bool complex, bool openGL, CDisplayListVisitor* visitor) override;
    void CreateThickFaceEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners,
                            double height, bool triangle, bool openGL, CDisplayListVisitor* visitor) override;
    // Also receives the bands of wide polylines, which the base builds and hands over quad by
    // quad.
    void FillQuad(const std::array<krt::geom::PNT_3D, 4>& corners) override;

    virtual void DrawPolyline2DFlat(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points,
                                    bool wide, bool complex);
    virtual void DrawPolyline2DThickFlat(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points,
                                         bool wide, bool complex);
    virtual void DrawThickPolyline3DFlat(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points,
                                         bool wide, bool complex);

    // Takes effect from the next face drawn, since the pointer is read anew for each one.
    void SetLightsManager(render::CLightsManager* lights) noexcept { m_lights = lights; }

private:
    // Only stored, never deleted here, so the manager must outlive its use by the drawer. Null is
    // allowed and means unlit faces.
    render::CLightsManager* m_lights;
};
