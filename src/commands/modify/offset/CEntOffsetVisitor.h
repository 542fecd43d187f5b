#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/Ref.h"
#include "platform/model/entities/IEntVisitor.h"

#include <cstdint>
#include <vector>

class IProjector;
namespace qor {
class CData;
class CEnt;
} // namespace qor

// What an offset sees of the view it was picked in: the projection of world points into the view plane, the
// view's frame (Z into the screen) and the current UCS.
struct TOffsetView
{
    const IProjector* projector;
    krt::geom::CRefSys viewSys;
    krt::geom::CRefSys ucs;
};

// Status of an offset visit.
enum class OffsetStatus : int
{
    Made = 0,
    Nothing = -1,    // another kind, too few vertices, no usable segment
    Impossible = -2, // a radius that would not stay positive, a through point beyond the source
};

// The copy of a line, circle, arc, 2D or 3D polyline at a distance, on the side of a point picked in the view.
// A positive distance lies to the right of travel in the plane used; polylines are offset with mitred corners
// and come out straight-segmented. The copy is a new entity in no table, with the source's layer, linetype,
// colour and line width.
class CEntOffsetVisitor final : public qor::IConstEntVisitor
{
public:
    CEntOffsetVisitor(qor::CData& data, const TOffsetView& view) : m_data(data), m_view(view) {}

    OffsetStatus Offset(const qor::CEnt& ent, double distance, const krt::geom::PNT_2D& pick,
                        krt::Ref<qor::CEnt>& result);

    void visit(const qor::CEntLine& ent) override;
    void visit(const qor::CEntCircle& ent) override;
    void visit(const qor::CEntArc& ent) override;
    void visit(const qor::CEntPolyline2D& ent) override;
    void visit(const qor::CEntPolyline3D& ent) override;

private:
    // The plane of lines and 3D polylines: the UCS, or the view's plane when the UCS is seen edge-on.
    const krt::geom::CRefSys& GetOffsetPlane() const;
    // +1 to keep the +distance candidate, -1 for the -distance one, from the world vertices of the source and
    // of both candidates; `normal` is the plane the offset sign holds in.
    int FindPickSide(const std::vector<krt::geom::PNT_3D>& source, const std::vector<krt::geom::PNT_3D>& plus,
                     const std::vector<krt::geom::PNT_3D>& minus, const krt::geom::VECTOR_3D& normal) const;
    double MinPickDistance(const std::vector<krt::geom::PNT_3D>& points) const;
    // Circles and arcs (angles null for a circle): the radius shrinks when the pick is inside.
    void Circular(const qor::CEnt& ent, const krt::geom::PNT_3D& centre, double r, const double* angles);

    qor::CData& m_data;
    TOffsetView m_view;
    double m_distance = 0.0;
    krt::geom::PNT_2D m_pick;
    krt::Ref<qor::CEnt> m_result;
    OffsetStatus m_status = OffsetStatus::Nothing;
};

// The copy of a line, circle, arc, 2D or 3D polyline that passes through a point (world), parallel in the
// current UCS; a polyline's copy is a 3D polyline raised to pass through the point's height.
class CEntOffset3DVisitor final : public qor::IConstEntVisitor
{
public:
    CEntOffset3DVisitor(qor::CData& data, const TOffsetView& view) : m_data(data), m_view(view) {}

    OffsetStatus Offset(const qor::CEnt& ent, const krt::geom::PNT_3D& through, krt::Ref<qor::CEnt>& result);

    void visit(const qor::CEntLine& ent) override;
    void visit(const qor::CEntCircle& ent) override;
    void visit(const qor::CEntArc& ent) override;
    void visit(const qor::CEntPolyline2D& ent) override;
    void visit(const qor::CEntPolyline3D& ent) override;

private:
    void Polyline(const qor::CEnt& ent, const std::vector<krt::geom::PNT_3D>& world, bool closed, double width,
                  std::uint32_t flags);

    qor::CData& m_data;
    TOffsetView m_view;
    krt::geom::PNT_3D m_through;
    krt::Ref<qor::CEnt> m_result;
    OffsetStatus m_status = OffsetStatus::Nothing;
};
