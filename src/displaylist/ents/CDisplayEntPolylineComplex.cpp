#include "displaylist/ents/CDisplayEntPolylineComplex.h"

#include "displaylist/util/IDrawHost.h"
#include "displaylist/util/TDrawContext.h"
#include "platform/entityops/CEntPolyline2DSilhouette.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/render/C3DRndProjector.h"

CDisplayEntPolylineComplex::CDisplayEntPolylineComplex(qor::CEnt* ent, std::uint32_t word,
                                                       std::vector<render::TPixelPoint> points, bool closed,
                                                       bool silhouetteRegion, bool drawEntity,
                                                       std::uint8_t linetypeFlag)
    : CDisplayEntPolyline(ent, word, std::move(points), closed), m_silhouetteRegion(silhouetteRegion),
      m_drawEntity(drawEntity), m_linetypeFlag(linetypeFlag)
{}

void CDisplayEntPolylineComplex::UpdateRegion(render::C3DRndProjector& projector,
                                              const displaylist::CLocalOriginStack& window)
{
    const auto* polyline = dynamic_cast<const qor::CEntPolyline2D*>(GetEnt());
    if (!m_silhouetteRegion || !polyline || !polyline->IsWide()) {
        CDisplayEntPolyline::UpdateRegion(projector, window);
        return;
    }
    if (polyline->GetNoVisibleVertex() < 2)
        return;
    // A wide polyline covers its outline, not its centre line; with a thickness the outline's extruded copy too.
    const double t = polyline->GetThickness();
    const krt::geom::Matrix44& m = projector.GetMatProjection();
    const krt::geom::VECTOR_3D e{m[2][0] * t, m[2][1] * t, m[2][2] * t};
    const auto grow = [&](const krt::geom::PNT_3D& p) {
        krt::geom::PNT_3D projected;
        if (projector.ProjectPoint3D(p, projected))
            m_region.updateRegion(projected);
    };
    const qor::CEntPolyline2DSilhouette silhouette(*polyline);
    for (std::uint32_t r = 0; r < silhouette.GetNoRuns(); ++r)
        for (const krt::geom::PNT_3D& p : silhouette.GetRunNo(r).pnts) {
            grow(p);
            if (t != 0.0)
                grow(p + e);
        }
}

void CDisplayEntPolylineComplex::Draw(displaylist::TDrawContext& ctx, bool highlight)
{
    if (!IsVisible())
        return;
    CDisplayEnt::Draw(ctx, highlight);
    if (!ctx.host)
        return;
    if (m_drawEntity || m_world.empty())
        ctx.host->DrawEntDirect(GetEnt(), ctx.visitor, highlight);
    else
        ctx.host->DrawComplexPolylineEnt(GetEnt(), m_world, m_linetypeFlag, highlight, ctx.visitor);
}

void CDisplayEntPolylineComplex::SetWorldPoints(const krt::geom::PNT_3D* points, std::uint32_t count, bool closed)
{
    m_world.assign(points, points + count);
    if (closed && count > 0)
        m_world.push_back(points[0]);
    m_points.clear();
    m_points.shrink_to_fit();
}
