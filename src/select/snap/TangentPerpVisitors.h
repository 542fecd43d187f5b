#pragma once
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"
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
    bool Collect(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt& ent,
                 std::uint32_t code, const krt::geom::PNT_3D& lastPoint, const krt::geom::PNT_2D& cursor,
                 krt::geom::PNT_3D& point);

    void visit(const qor::CEntCircle& ent) override;
    void visit(const qor::CEntArc& ent) override;
    void visit(const qor::CEntEllipse& ent) override;
    void visit(const qor::CEntPolyline2D& ent) override;

private:
    CQUORView* m_view;
    const IProjector* m_projector;
    const qor::CEntInsertStackState* m_state = nullptr;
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
    bool Collect(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt& ent,
                 std::uint32_t code, const krt::geom::PNT_3D& lastPoint, const krt::geom::PNT_2D& cursor,
                 krt::geom::PNT_3D& point);

    void visit(const qor::CEntLine& ent) override;
    void visit(const qor::CEntCircle& ent) override;
    void visit(const qor::CEntArc& ent) override;
    void visit(const qor::CEntEllipse& ent) override;
    void visit(const qor::CEntPolyline2D& ent) override;
    void visit(const qor::CEntPolyline3D& ent) override;
    void visit(const qor::CEntPolygon& ent) override;
    void visit(const qor::CEnt3DFace& ent) override;
    void visit(const qor::CEntSolid& ent) override;

private:
    CQUORView* m_view;
    const IProjector* m_projector;
    const qor::CEntInsertStackState* m_state = nullptr;
    krt::geom::Matrix44 m_toWorld;
    std::uint32_t m_code = 0xFFFFFFFFu;
    krt::geom::PNT_3D m_lastPoint;
    krt::geom::PNT_3D m_candidates[4];
    std::uint32_t m_count = 0;
};

// Whether a transform (with the extrusion's own system) reverses orientation: its 3 x 3 determinant is negative.
bool ReversesOrientation(const krt::geom::Matrix44& transform) noexcept;
