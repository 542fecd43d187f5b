#pragma once
#include "platform/geometry/Arc.h"
#include "platform/geometry/Ellipse.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/ProjSys.h"
#include "select/pick/IEntPicker.h"

#include <vector>

// The picker of the library's views: for every entity kind, whether it touches the pick box in the view's
// projection (parallel or perspective), with entity coordinate systems, thickness walls and block references,
// and its distance from the pick point in projection-plane units. Geometry is taken to the view through two
// matrix stacks (entity to view, and entity to world); nothing is tessellated and kept.
class C3DEntPicker final : public IEntPicker
{
public:
    C3DEntPicker(const CQUORView* view, IEntPickerStrategy* strategy, qor::enumSelectLayersLockedStatus mode,
                 const krt::geom::CProjSys& proj);

    using IEntPicker::visit;
    void visit(const qor::CEntTris& ent) override;
    void visit(const qor::CEntPntCld& ent) override;
    void visit(const qor::CEntImage& ent) override;
    void visit(const qor::CEntPolygon& ent) override;
    void visit(const qor::CEntSolid& ent) override;
    void visit(const qor::CEnt3DFace& ent) override;
    void visit(const qor::CEntText& ent) override;
    void visit(const qor::CEntPolyline2D& ent) override;
    void visit(const qor::CEntPolyline3D& ent) override;
    void visit(const qor::CEntEllipse& ent) override;
    void visit(const qor::CEntArc& ent) override;
    void visit(const qor::CEntCircle& ent) override;
    void visit(const qor::CEntLine& ent) override;
    void visit(const qor::CEntPnt& ent) override;

private:
    ~C3DEntPicker() override = default;

    void VisitComplexEnt(const qor::CEnt& ent) override;
    void VisitText(const qor::CEnt& ent) override;

    // --- the stacks: view (entity to view coordinates) and model (entity to world)
    void Push(const krt::geom::Matrix44& toParent);
    void Pop();
    const krt::geom::Matrix44& ToView() const { return m_viewStack.back(); }
    const krt::geom::Matrix44& ToWorld() const { return m_modelStack.back(); }

    // --- the tests; each keeps the smaller distance (and index when asked)
    void Candidate(double distance, std::uint32_t index);
    double HitTestPoint(const krt::geom::PNT_3D& point) const;
    bool ProjectSegmentToView(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, krt::geom::LINE_2D& out) const;
    double HitTestSegment2D(const krt::geom::LINE_2D& segment) const;
    double HitTestSegment(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b) const;
    // A segment, with its top copy moved by wall and the vertical edge at b; index for all three.
    void TestWalledSegment(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, const krt::geom::VECTOR_3D& wall,
                           bool walls, std::uint32_t index);
    // 64 chords from start by step (the curve given by a point function), with walls along Z when thickness.
    template <class CurvePoint>
    void SampleCurve(CurvePoint point, double start, double step, double thickness, std::uint32_t index);
    void HitTestArc(const krt::geom::PNT_3D& centre, double radius, double start, double step, double thickness);
    void HitTestEllipseArc(const krt::geom::ELLIPSE_3D& ellipse, double start, double step, double thickness);
    // Whether the pick point lies inside the polygon of the corners transformed to the view (no division).
    bool IsPickInside(const std::vector<krt::geom::PNT_3D>& corners) const;
    bool IsPickInsideBox(const krt::geom::RECT_3D& box) const;
    void TestEdges(const std::vector<krt::geom::PNT_3D>& corners, const krt::geom::VECTOR_3D& wall, bool walls,
                   bool closedFromLast);
    void TestText(const qor::CEnt& ent);
    bool PassesDrawingFilter(const qor::CEnt& ent) const;

    krt::geom::CProjSys m_proj;
    std::vector<krt::geom::Matrix44> m_viewStack;
    std::vector<krt::geom::Matrix44> m_modelStack;
};
