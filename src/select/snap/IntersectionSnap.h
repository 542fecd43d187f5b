#pragma once
#include "platform/geometry/Arc.h"
#include "platform/geometry/Ellipse.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/Ref.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "platform/model/entities/IEntVisitor.h"
#include "select/filter/CEntSelectorStrategies.h"

#include <cstdint>
#include <vector>

class CQUORView;
class IProjector;
class ISnapperStrategy;

// One entity reduced to a primitive in the plane of the current UCS (coordinates in the UCS, angles in radians).
struct TIntersPrimitive
{
    enum class Kind : std::uint32_t
    {
        None = 0,
        Line = 1,
        Circle = 2,
        Arc = 3,
        Ellipse = 4,
    };
    Kind kind = Kind::None;
    krt::geom::LINE_3D line;
    krt::geom::CIRCLE_3D circle;
    krt::geom::ARC_3D arc;
    krt::geom::ARCELLIPSE_3D ellipse;
};

// The crossings of two primitives in the UCS plane, in UCS coordinates: two segments at the first one's
// interpolated height, only where both segments themselves cross; a curve's solutions at a curve centre's height
// (an ellipse's before a circle's before an arc's, the first primitive's between two of one kind). Empty when
// they do not meet.
std::vector<krt::geom::PNT_3D> IntersectPrimitives(const TIntersPrimitive& a, const TIntersPrimitive& b);

// Reduces the hit entity to its primitive: the hit segment of a polyline or face, a circle, an arc (ends swapped
// when the transform reverses orientation) or an elliptical arc.
class CEntIntersPointVisitor final : public qor::IConstEntVisitor
{
public:
    CEntIntersPointVisitor() = default;
    // ucs is the controller's current UCS, the plane of the primitives.
    TIntersPrimitive Reduce(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld,
                            const qor::CEnt& ent, std::uint32_t code, const krt::geom::CRefSys& ucs);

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
    void Line(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b);
    // A circle or arc of the own system (arc angles when given), after the plane test.
    void Curve(const qor::CEnt& ent, const krt::geom::CRefSys& own, const krt::geom::PNT_3D& centre, double radius,
               const double* start, const double* end);
    bool CurveAllowed(const qor::CEnt& ent) const;

    const qor::CEntInsertStackState* m_state = nullptr;
    const krt::geom::CRefSys* m_ucs = nullptr;
    krt::geom::Matrix44 m_toWorld;
    std::uint32_t m_code = 0xFFFFFFFFu;
    TIntersPrimitive m_primitive;
};

// The filter of the second entity: a permitted kind, allowed the intersection kind by the snap strategy, and
// not the first entity. Without a strategy from the factory it accepts nothing.
class CIntersectionSnapperEntSelectorStrategy final : public CEntSelectorPermissionStrategy
{
public:
    static krt::Ref<CIntersectionSnapperEntSelectorStrategy> Create(CQUORView& view, const krt::geom::PNT_2D& cursor,
                                                                    double ax, double ay,
                                                                    const CEntPermissionArray& permissions,
                                                                    const qor::CEnt* excluded);
    bool CanProcess(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                    const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt) override;

private:
    CIntersectionSnapperEntSelectorStrategy(CQUORView& view, const krt::geom::PNT_2D& cursor, double ax, double ay,
                                            const CEntPermissionArray& permissions, const qor::CEnt* excluded);
    ~CIntersectionSnapperEntSelectorStrategy() override;

    krt::Ref<ISnapperStrategy> m_snapStrategy;
    const qor::CEnt* m_excluded;
};
