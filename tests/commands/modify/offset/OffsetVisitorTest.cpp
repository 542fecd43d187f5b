// Offset copies by distance and through a point: which side wins, what is refused, and copies that pass
// through their point whatever the polyline's plane, the UCS or the side the view looks from.
#include "commands/modify/offset/CEntOffsetVisitor.h"
#include "platform/geometry/Line.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "support/ModelEntities.h"
#include "view/projector/IProjector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

// A parallel view along the Z axis of a view frame.
class CFrameProjector final : public IProjector
{
public:
    explicit CFrameProjector(const krt::geom::CRefSys& frame) : m_frame(frame) {}
    using IProjector::To2D;
    // Both ends are brought into the frame and lose their Z, so the view has no perspective and no
    // point fails to project.
    bool To2D(const PNT_3D& a, const PNT_3D& b, krt::geom::LINE_2D& out) const override
    {
        out = {m_frame.ToRefSys(a).xy(), m_frame.ToRefSys(b).xy()};
        return true;
    }
    bool To2D(const PNT_3D& p, PNT_2D& out) const override
    {
        out = m_frame.ToRefSys(p).xy();
        return true;
    }
    bool To2D(double x, double y, double z, PNT_2D& out) const override { return To2D(PNT_3D(x, y, z), out); }
    bool GetParam(const krt::geom::LINE_3D&, const PNT_2D&, double&) const override { return false; }
    bool GetParam(const krt::geom::Matrix44&, const krt::geom::CIRCLE_3D&, const PNT_2D&, double&) const override
    {
        return false;
    }
    bool GetParam(const krt::geom::Matrix44&, const krt::geom::ELLIPSE_3D&, const PNT_2D&, double&) const override
    {
        return false;
    }

private:
    krt::geom::CRefSys m_frame;
};

// Both frames share the X axis and are left-handed. The second reverses Y, so world (5,-0.5) is
// seen from below at (5,0.5).
const krt::geom::CLeftRefSys kFromAbove;                                   // Z = (0, 0, -1)
const krt::geom::CLeftRefSys kFromBelow({0, 0, 0}, {1, 0, 0}, {0, -1, 0}); // Z = (0, 0, 1)

class Offset : public testing::Test
{
protected:
    Offset() : data(qor::CData::Create("Grafica", qor::CQuorSourceEvent::Create().get(), nullptr, nullptr)) {}

    TOffsetView View(const krt::geom::CLeftRefSys& frame, const krt::geom::CRefSys& ucs = {})
    {
        // The returned view carries a bare pointer, so the projector is kept alive in projectors
        // until the fixture ends. The vector may grow and move its references, but not the
        // projectors they refer to.
        projectors.push_back(krt::MakeRef<CFrameProjector>(frame));
        return {projectors.back().get(), frame, ucs};
    }
    krt::Ref<qor::CEntPolyline2D> Poly2D(std::initializer_list<PNT_2D> pts,
                                         const VECTOR_3D& extrusion = VECTOR_3D::VctZAxis)
    {
        auto poly = qor::test::MakeEnt<qor::CEntPolyline2D>(*data);
        poly->SetExtrusion(extrusion);
        std::vector<qor::CVertex2D> v;
        for (const PNT_2D& p : pts)
            v.push_back(qor::CVertex2D::Create(p));
        poly->SetCtrlPnts(v);
        return poly;
    }
    // The smallest distance from a point to the segments of a 3D polyline.
    static double DistanceTo(const qor::CEntPolyline3D& poly, const PNT_3D& p)
    {
        double best = 1e300;
        // Written as i + 1 < n because the count is unsigned and n - 1 would wrap for an empty
        // polyline. With fewer than two vertices the start value 1e300 comes back, which fails a
        // closeness check.
        for (std::uint32_t i = 0; i + 1 < poly.GetNoVisibleVertex(); ++i) {
            const VECTOR_3D d = poly.GetVertex(i + 1) - poly.GetVertex(i);
            // The foot of the perpendicular as a fraction of the segment, held to 0..1 so that a
            // point past an end is measured to that end. The segment must not have zero length.
            const double t = std::clamp(DotProduct(p - poly.GetVertex(i), d) / DotProduct(d, d), 0.0, 1.0);
            best = std::min(best, p.dist(poly.GetVertex(i) + d * t));
        }
        return best;
    }

    krt::Ref<qor::CData> data;
    std::vector<krt::Ref<CFrameProjector>> projectors;
};

TEST_F(Offset, CirclesShrinkForAPickInsideAndRefuseANonPositiveRadius)
{
    auto circle = qor::test::MakeEnt<qor::CEntCircle>(*data);
    circle->SetCircle({100, 200, 0}, 5);
    circle->SetExtrusion({0, 0, -1});
    CEntOffsetVisitor offset(*data, View(kFromAbove));
    krt::Ref<qor::CEnt> copy;
    // Seen from above, the circle of extrusion -Z has its centre at world (-100, 200).
    EXPECT_EQ(offset.Offset(*circle, 5, {-101, 200}, copy), OffsetStatus::Impossible);
    // The pick is 1 from the centre, so inside, and 5 - 5 leaves no radius.
    EXPECT_FALSE(copy);
    ASSERT_EQ(offset.Offset(*circle, 5, {-110, 200}, copy), OffsetStatus::Made);
    const auto& grown = static_cast<const qor::CEntCircle&>(*copy);
    // The pick is 10 from the centre, so outside, and the radius is 5 + 5. The copy keeps the
    // centre in the circle's own coordinates along with the extrusion.
    EXPECT_EQ(grown.GetRadius(), 10);
    EXPECT_EQ(grown.GetCenter(), circle->GetCenter());
    EXPECT_EQ(grown.GetExtrusion(), circle->GetExtrusion());
    // On the circle counts as inside.
    ASSERT_EQ(offset.Offset(*circle, 2, {-105, 200}, copy), OffsetStatus::Made);
    EXPECT_EQ(static_cast<const qor::CEntCircle&>(*copy).GetRadius(), 3);
}

TEST_F(Offset, PolylinesTakeTheSideOfThePickMeasuredToTheirSegmentsAndSeenFromEitherSide)
{
    struct Case
    {
        const char* name;
        bool fromBelow;
        PNT_3D pick;  // world
        double wantY; // the y of the copy's first vertex
    };
    // The far pick (9,-5) lies on the line x = 9 of the inner copy's second segment, but that
    // segment only starts at (9,1), 6 away. The outer copy's first segment at y = -1 is 4 away, so
    // the outer side wins.
    const Case cases[] = {
        {"near, below the first segment", false, {5, -0.5, 0}, -1},
        {"near, above the first segment", false, {5, 0.5, 0}, 1},
        {"far outside, on an extension of the inner copy", false, {9, -5, 0}, -1},
        {"near, below, seen from below", true, {5, -0.5, 0}, -1},
        {"near, above, seen from below", true, {5, 0.5, 0}, 1},
    };
    auto poly = Poly2D({{0, 0}, {10, 0}, {10, 10}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TOffsetView view = View(c.fromBelow ? kFromBelow : kFromAbove);
        CEntOffsetVisitor offset(*data, view);
        PNT_2D pick;
        // The visitor takes the pick in view coordinates. Seen from below its y changes sign, and
        // the side chosen in the world must not.
        view.projector->To2D(c.pick, pick);
        krt::Ref<qor::CEnt> copy;
        ASSERT_EQ(offset.Offset(*poly, 1, pick, copy), OffsetStatus::Made);
        const auto& made = static_cast<const qor::CEntPolyline2D&>(*copy);
        ASSERT_EQ(made.GetNoCtrlPnts(), 3u);
        EXPECT_NEAR(made.GetCtrlPntPos(0).y, c.wantY, 1e-12);
    }
    CEntOffsetVisitor offset(*data, View(kFromAbove));
    krt::Ref<qor::CEnt> copy;
    // A single vertex has no segment to offset, which is reported as Nothing rather than
    // Impossible.
    EXPECT_EQ(offset.Offset(*Poly2D({{3, 3}}), 1, {0, 0}, copy), OffsetStatus::Nothing);
}

TEST_F(Offset, ALinePickedOnItselfTakesTheNegativeSide)
{
    auto line = qor::test::MakeEnt<qor::CEntLine>(*data);
    line->SetLine({0, 0, 0}, {10, 0, 0});
    CEntOffsetVisitor offset(*data, View(kFromAbove));
    krt::Ref<qor::CEnt> copy;
    // A pick exactly on the line favours neither side, and the copy then goes to y = 2; a pick at
    // y = -1 takes it to -2.
    ASSERT_EQ(offset.Offset(*line, 2, {5, 0}, copy), OffsetStatus::Made);
    EXPECT_NEAR(static_cast<const qor::CEntLine&>(*copy).GetStartPnt().y, 2, 1e-12);
    ASSERT_EQ(offset.Offset(*line, 2, {5, -1}, copy), OffsetStatus::Made);
    EXPECT_NEAR(static_cast<const qor::CEntLine&>(*copy).GetStartPnt().y, -2, 1e-12);
}

TEST_F(Offset, ThroughAPointTheCopyPassesThroughItAndRefusesWhatCannotBe)
{
    CEntOffset3DVisitor offset(*data, View(kFromAbove));
    krt::Ref<qor::CEnt> copy;
    auto circle = qor::test::MakeEnt<qor::CEntCircle>(*data);
    circle->SetCircle({512000, 4830000, 0}, 5);
    // The point is straight above the centre, so the radius in plan would be 0, whatever the
    // height.
    EXPECT_EQ(offset.Offset(*circle, {512000, 4830000, 7}, copy), OffsetStatus::Impossible);
    ASSERT_EQ(offset.Offset(*circle, {512003, 4830004, 7}, copy), OffsetStatus::Made);
    // The plan distance is the root of 9 + 16, which is 5, the radius of the source. Only the
    // height changes.
    EXPECT_NEAR(static_cast<const qor::CEntCircle&>(*copy).GetRadius(), 5, 1e-9);
    EXPECT_EQ(static_cast<const qor::CEntCircle&>(*copy).GetCenter().z, 7);

    auto line = qor::test::MakeEnt<qor::CEntLine>(*data);
    line->SetLine({0, 0, 0}, {10, 0, 10});
    // At x = 11 the point is past the line's end in plan and is refused, while an overshoot of
    // 1.5e-11 is let through as rounding.
    EXPECT_EQ(offset.Offset(*line, {11, 3, 0}, copy), OffsetStatus::Impossible);
    ASSERT_EQ(offset.Offset(*line, {10 + 1.5e-11, 3, 0}, copy), OffsetStatus::Made);
    ASSERT_EQ(offset.Offset(*line, {5, 3, 2}, copy), OffsetStatus::Made);
    const auto& moved = static_cast<const qor::CEntLine&>(*copy);
    // At x = 5 the source has y = 0 and z = 5, so reaching (5,3,2) shifts both ends by (0,3,-3)
    // and keeps the slope.
    EXPECT_NEAR(moved.GetStartPnt().dist({0, 3, -3}), 0, 1e-12);
    EXPECT_NEAR(moved.GetEndPnt().dist({10, 3, 7}), 0, 1e-12);
}

TEST_F(Offset, ThroughAPointAPolylineOfAnyPlaneMeetsThePointInAnyUcs)
{
    struct Case
    {
        const char* name;
        VECTOR_3D extrusion;
        krt::geom::CRefSys ucs;
    };
    const Case cases[] = {
        {"plan", VECTOR_3D::VctZAxis, {}},
        {"extrusion -Z", {0, 0, -1}, {}},
        {"tilted", VECTOR_3D(0, 0.3, 1).Normalized(), {}},
        {"moved and turned UCS", VECTOR_3D::VctZAxis, krt::geom::CRightRefSys({50, 20, 3}, {1, 1, 0}, {-1, 1, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto poly = Poly2D({{0, 0}, {10, 0}, {10, 10}}, c.extrusion);
        poly->SetElevation(4);
        const qor::CEntPolyline2DWorldConverter world(*poly);
        // A point 1.5 beside the middle of the first segment, in the UCS plane, at height 9 over it.
        const PNT_3D mid = c.ucs.ToRefSys(world.GetWorldPos({5, 0}));
        // side is perpendicular to the first segment within the XY plane of the UCS. In the plan
        // case the segment runs from (0,0,4) to (10,0,4), side is (0,1,0) and the point is
        // (5,1.5,13).
        const PNT_3D a = c.ucs.ToRefSys(world.GetWorldPos({0, 0}));
        const PNT_3D b = c.ucs.ToRefSys(world.GetWorldPos({10, 0}));
        VECTOR_3D side(-(b.y - a.y), b.x - a.x, 0);
        side.Normalize();
        const PNT_3D through = c.ucs.ToWorld(PNT_3D(mid.x + side.x * 1.5, mid.y + side.y * 1.5, mid.z + 9));
        CEntOffset3DVisitor offset(*data, View(kFromAbove, c.ucs));
        krt::Ref<qor::CEnt> copy;
        ASSERT_EQ(offset.Offset(*poly, through, copy), OffsetStatus::Made);
        // The copy is a 3D polyline even though the source is flat. The distance is measured in
        // space, so the sideways shift and the height are both checked.
        ASSERT_EQ(copy->GetType(), qor::EntType::Polyline3D);
        EXPECT_LT(DistanceTo(static_cast<const qor::CEntPolyline3D&>(*copy), through), 1e-6);
    }
}

} // namespace
