/*
 * Declares the wireframe factory's variant that recolours faces through a lights manager before
 * the base class builds them. The overrides change only the word, the pieces or the complex flag;
 * projection, clipping and linking stay in the base.
 */
#pragma once
#include "displaylist/factory/CWFDisplayEntFactory.h"

namespace render {
class CLightsManager;
}

// The flat-shaded variant: solids, faces and walls become lit filled polygons (their word recoloured by the
// face lighting), lines are never complex.
class CFlatDisplayEntFactory final : public CWFDisplayEntFactory
{
public:
    CFlatDisplayEntFactory(render::C3DRndProjector* projector, displaylist::CLocalOriginStack* window, double scale,
                           render::CLightsManager* lights);

    // Passes complex as false to the base; the other line creators are inherited unchanged.
    void CreateLineEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::PNT_3D& start,
                       const krt::geom::PNT_3D& end) override;
    void CreateSolidEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& first,
                        const krt::geom::LINE_3D& second, bool complex) override;
    // Ignores complex and linetypeFlag, since the walls are fills and have no dash pattern.
    void CreateThicknessEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> base,
                            const krt::geom::VECTOR_3D& extrusion, bool complex, std::uint8_t linetypeFlag) override;
    void CreateTriangleEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 3>& corners,
                           bool filled, bool complex, bool openGL, CDisplayListVisitor* visitor) override;
    void CreateQuadEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners, bool filled,
                       bool complex, bool openGL, CDisplayListVisitor* visitor) override;
    void CreateThickFaceEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners,
                            double height, bool triangle, bool openGL, CDisplayListVisitor* visitor) override;

    render::CLightsManager* GetLightsManager() const noexcept { return m_lights; }
    // Affects only entities created afterwards: the lit colour is stored in their word, so
    // existing ones must be rebuilt to show other lights.
    void SetLightsManager(render::CLightsManager* lights) noexcept { m_lights = lights; }

private:
    // The word with its colour lit as the face through the three points.
    std::uint32_t Lit(std::uint32_t word, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b,
                      const krt::geom::PNT_3D& c) const;

    // Not owned, and may be null, which turns lighting off; otherwise it must outlive its use
    // here.
    render::CLightsManager* m_lights;
};
