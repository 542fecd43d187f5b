#include "displaylist/ents/CDisplayEntPolylineComplex.h"

#include "displaylist/util/EntAttributes.h"
#include "displaylist/util/IDrawHost.h"
#include "displaylist/util/TDrawContext.h"
#include "displaylist/util/WideBand.h"
#include "platform/entityops/CEntPolyline2DSilhouette.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/render/C3DRndProjector.h"

bool CDisplayEntPolylineComplex::DrawsBeyondRegion() const
{
    return GetEnt() && displaylist::EntLtypeDrawsTexts(*GetEnt());
}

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
    if (const auto* polyline3D = dynamic_cast<const qor::CEntPolyline3D*>(GetEnt());
        m_drawEntity && polyline3D && polyline3D->IsWide()) {
        // A wide 3D polyline covers its bands across the line of sight, however far they reach from its vertices.
        CDisplayEntPolyline::UpdateRegion(projector, window);
        std::vector<krt::geom::PNT_3D> points;
        points.reserve(polyline3D->GetNoVisibleVertex());
        for (std::uint32_t i = 0; i < polyline3D->GetNoVisibleVertex(); ++i)
            points.push_back(polyline3D->GetVertex(i));
        const auto edge = [&](const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b) {
            krt::geom::PNT_3D pa, pb;
            if (projector.ProjectLine3DTo2D(a, b, pa, pb)) {
                m_region.updateRegion(pa);
                m_region.updateRegion(pb);
            }
        };
        displaylist::ForEachWideBandQuad(points, polyline3D->GetWidth() / 2.0, projector.GetModelMatrix(),
                                         projector.GetProjSys().GetZAxis(),
                                         [&](const std::array<krt::geom::PNT_3D, 4>& c) {
                                             for (std::size_t k = 0; k < c.size(); ++k)
                                                 edge(c[k], c[(k + 1) % c.size()]);
                                         });
        return;
    }
    const auto* polyline = dynamic_cast<const qor::CEntPolyline2D*>(GetEnt());
    if (!m_silhouetteRegion || !polyline || !polyline->IsWide()) {
        CDisplayEntPolyline::UpdateRegion(projector, window);
        return;
    }
    if (polyline->GetNoVisibleVertex() < 2)
        return;
    // A wide polyline covers its outline, not its centre line; with a thickness the outline's extruded copy and
    // the edges that join them too. Each edge is projected with clipping, so that an outline passing behind the
    // eye of a perspective still covers what shows of it.
    const double t = polyline->GetThickness();
    const krt::geom::Matrix44& m = projector.GetMatProjection();
    const krt::geom::VECTOR_3D e{m[2][0] * t, m[2][1] * t, m[2][2] * t};
    const auto edge = [&](const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b) {
        krt::geom::PNT_3D pa, pb;
        if (projector.ProjectLine3DTo2D(a, b, pa, pb)) {
            m_region.updateRegion(pa);
            m_region.updateRegion(pb);
        }
    };
    // The bottom edge and, with a thickness, its copy on top and the vertical edge at its end.
    const auto side = [&](const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b) {
        edge(a, b);
        if (t != 0.0) {
            edge(a + e, b + e);
            edge(b, b + e);
        }
    };
    const qor::CEntPolyline2DSilhouette silhouette(*polyline);
    for (std::uint32_t r = 0; r < silhouette.GetNoRuns(); ++r) {
        const qor::TSilhouetteRun& run = silhouette.GetRunNo(r);
        const std::vector<krt::geom::PNT_3D>& p = run.pnts;
        if (p.empty())
            continue;
        if (t != 0.0)
            edge(p[0], p[0] + e);
        if (!run.closed) {
            for (std::size_t k = 1; k < p.size(); ++k)
                side(p[k - 1], p[k]);
            continue;
        }
        // Left and right of the centre line in pairs: the start cross-section, both sides, the end one.
        const std::size_t pairs = p.size() / 2;
        if (pairs == 0)
            continue;
        side(p[0], p[1]);
        for (std::size_t k = 1; k < pairs; ++k) {
            side(p[2 * k - 2], p[2 * k]);
            side(p[2 * k - 1], p[2 * k + 1]);
        }
        side(p[2 * pairs - 2], p[2 * pairs - 1]);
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
