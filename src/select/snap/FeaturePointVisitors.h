#pragma once
#include "platform/geometry/Ellipse.h"
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Plane.h"
#include "platform/geometry/PntCld.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "platform/model/entities/IEntVisitor.h"
#include "select/snap/SnapKinds.h"

#include <cstdint>
#include <vector>

class CQUORView;
class IProjector;

// The candidate visitors of the feature-point kinds. Each visits the entity the picker hit and collects world
// candidates; the computer then keeps the one nearest the cursor. Entities keep their geometry in their own
// coordinate system (krt::geom::CEcs of the extrusion); every candidate is taken to world, the midpoint of an
// elliptical arc included, and through the hit transform when the hit lies inside a block reference.

// Up to four world candidates of end point, midpoint, centre or quadrant (and node); deals with hits inside
// block references, dimensions and hatches by visiting the nested part with the hit transform.
class IEnt4PointVisitor : public qor::IConstEntVisitor
{
public:
    static constexpr std::uint32_t kMaxPoints = 4;

    // Visits the hit and leaves its candidates in GetPoints.
    void Collect(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt& ent,
                 std::uint32_t code);
    const krt::geom::PNT_3D* GetPoints() const noexcept { return m_points; }
    std::uint32_t GetNoPoints() const noexcept { return m_count; }

    void visit(const qor::CEntInsert& ent) override;
    void visit(const qor::CEntFixedInsert& ent) override;
    void visit(const qor::CEntHatch& ent) override;
    void visit(const qor::CEntDimensionLinear& ent) override;
    void visit(const qor::CEntDimensionAligned& ent) override;
    void visit(const qor::CEntDimensionAngular3Pt& ent) override;

protected:
    explicit IEnt4PointVisitor(CQUORView& view);
    // Without a view: what the candidates need is the projector.
    explicit IEnt4PointVisitor(const IProjector& projector);
    // Appends a candidate given in world coordinates (through the hit transform when nested); at most four.
    void AddWorldPoint(const krt::geom::PNT_3D& point);

    CQUORView* m_view;
    const IProjector* m_projector;
    const krt::geom::Matrix44* m_toWorld = nullptr;
    const qor::CEnt* m_nested = nullptr;
    std::uint32_t m_code = 0xFFFFFFFFu;
    krt::geom::PNT_3D m_points[kMaxPoints];
    std::uint32_t m_count = 0;
};

// The visitors of the four kinds: one template, the visits of each kind specialised in its source.
template <SnapKind Kind>
class TEntFeaturePointVisitor final : public IEnt4PointVisitor
{
public:
    explicit TEntFeaturePointVisitor(CQUORView& view) : IEnt4PointVisitor(view) {}
    explicit TEntFeaturePointVisitor(const IProjector& projector) : IEnt4PointVisitor(projector) {}
    using IEnt4PointVisitor::visit;
    void visit(const qor::CEntPnt& ent) override;
    void visit(const qor::CEntLine& ent) override;
    void visit(const qor::CEntCircle& ent) override;
    void visit(const qor::CEntArc& ent) override;
    void visit(const qor::CEntEllipse& ent) override;
    void visit(const qor::CEntPolyline2D& ent) override;
    void visit(const qor::CEntPolyline3D& ent) override;
    void visit(const qor::CEntPolygon& ent) override;
    void visit(const qor::CEnt3DFace& ent) override;
    void visit(const qor::CEntSolid& ent) override;
    void visit(const qor::CEntText& ent) override;
    void visit(const qor::CEntAttdef& ent) override;
    void visit(const qor::CEntAttrib& ent) override;
    void visit(const qor::CEntImage& ent) override;
};
using CEntEndPointVisitor = TEntFeaturePointVisitor<SnapKind::EndPoint>;
using CEntMidPointVisitor = TEntFeaturePointVisitor<SnapKind::MidPoint>;
using CEntCenterPointVisitor = TEntFeaturePointVisitor<SnapKind::Centre>;
using CEntQuadrantPointVisitor = TEntFeaturePointVisitor<SnapKind::Quadrant>;

// The insertion point of a block reference, text, attribute or attribute definition (the outermost insert's
// for a nested hit).
class CEntInsertPointVisitor final : public qor::IConstEntVisitor
{
public:
    explicit CEntInsertPointVisitor(CQUORView& view);
    CEntInsertPointVisitor() = default;
    bool Collect(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt& ent,
                 std::uint32_t code, krt::geom::PNT_3D& point);

    void visit(const qor::CEntInsert& ent) override;
    void visit(const qor::CEntFixedInsert& ent) override;
    void visit(const qor::CEntText& ent) override;
    void visit(const qor::CEntAttdef& ent) override;
    void visit(const qor::CEntAttrib& ent) override;
    void visit(const qor::CEntImage& ent) override;

private:
    const qor::CEntInsertStackState* m_state = nullptr;
    const qor::CEnt* m_nested = nullptr;
    krt::geom::PNT_3D m_point;
    bool m_found = false;
};

// The neighbourhood of the cursor in which node and nearest snaps look at point clouds: four planes that enclose
// the line of sight through the cursor within the search radius on every side.
struct TSnapSearchVolume
{
    std::vector<krt::geom::PLANE_3D> planes;
    double pixelSize = 0;
    double radius = 0;
};
// The volume of a view (its projection and viewport) around a view-plane cursor, for a search size in pixels.
TSnapSearchVolume BuildSnapSearchVolume(const krt::geom::CProjSys& projection, const krt::geom::CWndVpt& viewport,
                                        double searchSize, const krt::geom::PNT_2D& cursor);

// Node: point entities, and the points of point clouds inside the search volume (only the cloud points near the
// cursor are ever delivered).
class CEntPointVisitor final : public IEnt4PointVisitor
{
public:
    explicit CEntPointVisitor(CQUORView& view);
    explicit CEntPointVisitor(const IProjector& projector) : IEnt4PointVisitor(projector) {}
    // The node points of the hit (world coordinates; a nested point through the hit transform).
    void CollectNodes(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt& ent,
                      std::uint32_t code, const TSnapSearchVolume& volume);
    using IEnt4PointVisitor::visit;
    void visit(const qor::CEntPnt& ent) override;
    void visit(const qor::CEntPntCld& ent) override;

    const std::vector<krt::geom::PNT_3D>& GetNodePoints() const noexcept { return m_nodes; }
    // The node nearest the cursor, when it lies within twice the search radius of it in the view plane.
    bool NearestNode(const krt::geom::PNT_2D& cursor, const TSnapSearchVolume& volume, krt::geom::PNT_3D& point) const;

private:
    const TSnapSearchVolume* m_volume = nullptr;
    std::vector<krt::geom::PNT_3D> m_nodes;
};

// Appends the position of every point a cloud query delivers, in order; lives for one query.
class CSnapPntCldListener final : public krt::IPntCldListener
{
public:
    explicit CSnapPntCldListener(std::vector<krt::geom::PNT_3D>& points) : m_points(points) {}
    void OnPnts(int count, const krt::CCldCadPnt* points) override;

private:
    std::vector<krt::geom::PNT_3D>& m_points;
};

// Nearest: the point of the hit entity nearest the cursor as the view shows it. Segment parameters are clamped
// to 0..1 and an angle beyond an arc's end gives the nearer end, so the point always lies on the entity.
class CEntNearestVisitor final : public qor::IConstEntVisitor
{
public:
    explicit CEntNearestVisitor(CQUORView& view);
    explicit CEntNearestVisitor(const IProjector& projector) : m_projector(&projector) {}
    bool Collect(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt& ent,
                 std::uint32_t code, const krt::geom::PNT_2D& cursor, const TSnapSearchVolume& volume,
                 krt::geom::PNT_3D& point);

    void visit(const qor::CEntPnt& ent) override;
    void visit(const qor::CEntLine& ent) override;
    void visit(const qor::CEntCircle& ent) override;
    void visit(const qor::CEntArc& ent) override;
    void visit(const qor::CEntEllipse& ent) override;
    void visit(const qor::CEntPolyline2D& ent) override;
    void visit(const qor::CEntPolyline3D& ent) override;
    void visit(const qor::CEntPolygon& ent) override;
    void visit(const qor::CEnt3DFace& ent) override;
    void visit(const qor::CEntSolid& ent) override;
    void visit(const qor::CEntImage& ent) override;
    void visit(const qor::CEntPntCld& ent) override;

private:
    // The segment's point nearest the cursor (entity coordinates, carried to world here).
    void SegmentRule(const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& p2);
    // The curve's point nearest the cursor, given in its own system (toOwn carries that system to world).
    void ArcRule(const krt::geom::Matrix44& ownToWorld, const krt::geom::CIRCLE_3D& circle, double start, double end);
    void EllipseRule(const krt::geom::Matrix44& ownToWorld, const krt::geom::ELLIPSE_3D& ellipse, double start,
                     double end);

    const IProjector* m_projector;
    krt::geom::Matrix44 m_toWorld;
    std::uint32_t m_code = 0xFFFFFFFFu;
    krt::geom::PNT_2D m_cursor;
    krt::geom::PNT_3D m_point;
    bool m_found = false;
    const TSnapSearchVolume* m_volume = nullptr;
};

// The parameter along a segment of the point nearest a cursor, clamped to the segment.
double ClampSegmentParameter(double t) noexcept;
// The angle of an arc (start s, end e, radians, e > s after normalisation) nearest a given angle: the angle
// itself when it lies on the arc, else the nearer end's.
double ClampAngleToArc(double angle, double start, double end) noexcept;
