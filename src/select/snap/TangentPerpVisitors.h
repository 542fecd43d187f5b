#pragma once
#include "platform/geometry/Arc.h"
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "platform/model/entities/IEntVisitor.h"

#include <cstdint>

class CQUORView;
class IProjector;

// Tangent and perpendicular look from the operation's last point at the entity under the cursor. Curves whose
// plane is not that of the current UCS give nothing. Start and end angles of an arc are swapped when the hit
// transform (a mirrored insert) or the extrusion (0, 0, -1) reverses orientation, so the arc is never its
// complement.
class CEntTangentPointVisitor final : public qor::IConstEntVisitor
{
public:
    explicit CEntTangentPointVisitor(CQUORView& view);
    explicit CEntTangentPointVisitor(const IProjector& projector) : m_view(nullptr), m_projector(&projector) {}
    // The candidate nearest the cursor, seen from the last point; ucs is the controller's current UCS.
    bool Collect(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt& ent,
                 std::uint32_t code, const krt::geom::PNT_3D& lastPoint, const krt::geom::PNT_2D& cursor,
                 const krt::geom::CRefSys& ucs, krt::geom::PNT_3D& point);

    void visit(const qor::CEntCircle& ent) override;
    void visit(const qor::CEntArc& ent) override;
    void visit(const qor::CEntEllipse& ent) override;
    void visit(const qor::CEntPolyline2D& ent) override;

private:
    void Add(const krt::geom::PNT_3D& point);
    // Tangent points from the last point to a circle or arc of the own system (ownToWorld carries it to world).
    void CircleRule(const krt::geom::Matrix44& ownToWorld, const krt::geom::PNT_3D& centre, double radius,
                    const double* arcStart, const double* arcEnd);

    CQUORView* m_view;
    const IProjector* m_projector;
    const qor::CEntInsertStackState* m_state = nullptr;
    const krt::geom::CRefSys* m_ucs = nullptr;
    krt::geom::Matrix44 m_toWorld;
    krt::geom::PNT_3D m_lastPoint;
    krt::geom::PNT_3D m_candidates[2];
    std::uint32_t m_count = 0;
    std::uint32_t m_code = 0xFFFFFFFFu;
};

// The foot of the perpendicular from the last point on a straight segment, and the points of a circle, arc or
// ellipse where the line from the last point meets the curve at a right angle.
class CEntProiexPerpPointVisitor final : public qor::IConstEntVisitor
{
public:
    explicit CEntProiexPerpPointVisitor(CQUORView& view);
    explicit CEntProiexPerpPointVisitor(const IProjector& projector) : m_view(nullptr), m_projector(&projector) {}
    // The candidate nearest the cursor, seen from the last point; ucs is the controller's current UCS.
    bool Collect(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt& ent,
                 std::uint32_t code, const krt::geom::PNT_3D& lastPoint, const krt::geom::PNT_2D& cursor,
                 const krt::geom::CRefSys& ucs, krt::geom::PNT_3D& point);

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

private:
    void Add(const krt::geom::PNT_3D& point);
    // The foot on the segment (entity coordinates) or its extension.
    void SegmentRule(const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& p2);
    // The near and far points of a circle or arc of the own system on the line through its centre and the
    // last point; arc angles limit them.
    void CircleRule(const krt::geom::CRefSys& own, const krt::geom::PNT_3D& centre, double radius,
                    const krt::geom::ARC_3D* arc);

    CQUORView* m_view;
    const IProjector* m_projector;
    const qor::CEntInsertStackState* m_state = nullptr;
    const krt::geom::CRefSys* m_ucs = nullptr;
    krt::geom::Matrix44 m_toWorld;
    std::uint32_t m_code = 0xFFFFFFFFu;
    krt::geom::PNT_3D m_lastPoint;
    krt::geom::PNT_3D m_candidates[4];
    std::uint32_t m_count = 0;
};

// Whether a curve's own-system-to-world transform (its extrusion's system, then the hit transform) turns its
// counter-clockwise sense clockwise as seen down the normal of a plane (the current UCS's Z axis): a mirrored
// insert, or an extrusion (0, 0, -1) under a UCS looking from above.
bool ReversesOrientation(const krt::geom::Matrix44& toWorld, const krt::geom::VECTOR_3D& planeNormal) noexcept;
