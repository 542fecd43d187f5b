#pragma once
#include "displaylist/ents/LeafDisplayEnts.h"

#include <vector>

// A polyline drawn with a dash pattern or as a wide band: redrawn from its world points (taken to world for
// arcs and tilted extrusions) through the drawing manager, or from the model entity itself. Its pixel points
// give the region; a chain clipped at the window keeps one display entity but breaks the line at each gap.
class CDisplayEntPolylineComplex final : public CDisplayEntPolyline
{
public:
    CDisplayEntPolylineComplex(qor::CEnt* ent, std::uint32_t word, std::vector<render::TPixelPoint> points, bool closed,
                               bool silhouetteRegion, bool drawEntity, std::uint8_t linetypeFlag);
    bool IsComplex() const override { return true; }
    bool DrawsBeyondRegion() const override;
    bool DrawsFromModel() const override { return true; }
    bool CopyCells(displaylist::CRecordedShapes& /*out*/) const override { return false; }
    void UpdateRegion(render::C3DRndProjector& projector, const displaylist::CLocalOriginStack& window) override;
    void Draw(displaylist::TDrawContext& ctx, bool highlight) override;

    // World points of the polyline; closed repeats the first at the end.
    void SetWorldPoints(const krt::geom::PNT_3D* points, std::uint32_t count, bool closed);
    const std::vector<krt::geom::PNT_3D>& GetWorldPoints() const noexcept { return m_world; }
    std::uint8_t GetLinetypeFlag() const noexcept { return m_linetypeFlag; }

private:
    bool m_silhouetteRegion;
    bool m_drawEntity;
    std::uint8_t m_linetypeFlag;
    std::vector<krt::geom::PNT_3D> m_world;
};
