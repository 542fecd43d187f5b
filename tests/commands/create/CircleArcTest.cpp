/*
 * Tests circle and arc construction in two layers: first the geometry functions called directly
 * with points, then the circle and arc commands driven by picks on a document. The geometry
 * functions return a result that tests false when no figure exists, so success is asserted before
 * the result is read. Several cases use large map coordinates, where rounding is coarser and the
 * tolerances are wider.
 */
#include "CreateFixture.h"
#include "commands/create/COperationArc.h"
#include "commands/create/COperationCircle.h"
#include "commands/create/CircleArcGeometry.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace {

using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

// A default-constructed system stands for world coordinates in the cases below.
const krt::geom::CRefSys kWorld;

TEST(CircleGeometry, EachVariantFromItsPoints)
{
    const PNT_3D centre{0, 0, 0};
    // The same last point, 5 away from the centre, is read as a radius here and as a diameter in
    // the next check, which gives 2.5.
    EXPECT_NEAR(CircleOf(CircleVariant::CentreRadius, kWorld, centre, nullptr, {5, 0, 0})->circle.radius, 5, 1e-12);
    EXPECT_NEAR(CircleOf(CircleVariant::CentreDiameter, kWorld, centre, nullptr, {5, 0, 0})->circle.radius, 2.5, 1e-12);
    // Two ends at different heights: the circle lies at the first one's.
    const auto two = CircleOf(CircleVariant::TwoPoints, kWorld, {0, 0, 2}, nullptr, {10, 0, 7});
    ASSERT_TRUE(two);
    EXPECT_EQ(two->circle.centre, (PNT_3D{5, 0, 2}));
    EXPECT_NEAR(two->circle.radius, 5, 1e-12);
    // Halfway between the other two points, so all three are collinear and neither three-point
    // variant may return a circle.
    const PNT_3D onLine{5, 0, 0};
    EXPECT_FALSE(CircleOf(CircleVariant::ThreePointsUcs, kWorld, centre, &onLine, {10, 0, 0}));
    EXPECT_FALSE(CircleOf(CircleVariant::ThreePoints, kWorld, centre, &onLine, {10, 0, 0}));
}

TEST(CircleGeometry, ThreePointsInTheirOwnPlaneTurnTowardTheUcsZ)
{
    // Given in the order whose plane normal points down: it is turned up.
    const PNT_3D a{512000, 5012000, 10};
    const PNT_3D b{512010, 5012000, 0};
    const PNT_3D c{512000, 5011990, -10};
    const auto circle = CircleOf(CircleVariant::ThreePoints, kWorld, a, &b, c);
    ASSERT_TRUE(circle);
    EXPECT_GT(circle->normal.z, 0.0);
    EXPECT_NEAR(std::abs(circle->normal.Dot(VECTOR_3D{b - a})), 0.0, 1e-9);
    const krt::geom::CEcs ecs(circle->normal);
    // The circle's centre is held in the entity system of its normal, so it has to be taken to
    // world before distances to the picked points mean anything.
    const PNT_3D centre = ecs.ToWorld(circle->circle.centre);
    for (const PNT_3D& p : {a, b, c})
        EXPECT_NEAR(centre.dist(p), circle->circle.radius, 1e-6);
}

TEST(ArcGeometry, CentreVariantsAndThreePoints)
{
    // The second point fixes both the radius, 10, and the start angle, 0. The third lies only 5
    // from the centre and gives just the direction of the end, a quarter turn.
    const auto radius = ArcOf(ArcVariant::CentreRadius, kWorld, {0, 0, 0}, {10, 0, 0}, {0, 5, 0});
    ASSERT_TRUE(radius);
    EXPECT_NEAR(radius->arc.radius, 10, 1e-12);
    EXPECT_NEAR(radius->arc.start, 0, 1e-12);
    EXPECT_NEAR(radius->arc.end, std::numbers::pi / 2, 1e-12);
    const auto diameter = ArcOf(ArcVariant::CentreDiameter, kWorld, {0, 0, 0}, {10, 0, 0}, {0, 5, 0});
    ASSERT_TRUE(diameter);
    EXPECT_NEAR(diameter->arc.radius, 5, 1e-12);
    EXPECT_FALSE(ArcOf(ArcVariant::ThreePointsUcs, kWorld, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}));
}

TEST(CircleGeometry, TangentToTwoLinesInATiltedUcs)
{
    // A UCS tilted by 45 degrees about X at map coordinates; the two lines are its X and Y axes.
    const double h = std::sqrt(0.5);
    const krt::geom::CRightRefSys ucs({512000, 5012000, 40}, {1, 0, 0}, {0, h, h});
    const krt::geom::LINE_3D xAxis{ucs.ToWorld({0, 0, 0}), ucs.ToWorld({10, 0, 0})};
    const krt::geom::LINE_3D yAxis{ucs.ToWorld({0, 0, 0}), ucs.ToWorld({0, 10, 0})};
    // Four circles of radius 2 touch both axes, centred at (±2, ±2) in the UCS. The points on the
    // positive halves of the lines select the one at (2, 2).
    const auto circle =
        TangentTangentCircle(xAxis, ucs.ToWorld({5, 0, 0}), yAxis, ucs.ToWorld({0, 5, 0}), 2, ucs.GetZAxis());
    ASSERT_TRUE(circle);
    const PNT_3D centre = krt::geom::CEcs(circle->normal).ToWorld(circle->circle.centre);
    EXPECT_LT(centre.dist(ucs.ToWorld({2, 2, 0})), 1e-6);
    EXPECT_NEAR(circle->circle.radius, 2, 1e-12);
}

class CircleArcCommands : public CreateCommands
{};

TEST_F(CircleArcCommands, CircleRemembersItsRadiusAndArcRefusesCollinearPoints)
{
    auto circle = krt::MakeRef<COperationCircle>(quor.get(), 3);
    Pick(*circle, {1, 1, 0});
    // The picks differ by 3 in x and 4 in y, so the radius is exactly 5 and can be compared
    // without a tolerance.
    Pick(*circle, {4, 5, 0});
    EXPECT_TRUE(circle->IsFinished());
    EXPECT_EQ(COperationCircle::GetRememberedRadius(), 5.0);

    auto arc = krt::MakeRef<COperationArc>(quor.get(), 10);
    Pick(*arc, {0, 0, 0});
    Pick(*arc, {5, 5, 0});
    // Collinear with the first two, so it is refused: the count stays at 2 and the next pick takes
    // the third place again.
    Pick(*arc, {10, 10, 0});
    EXPECT_EQ(arc->GetNoPntSelected(), 2u);
    EXPECT_FALSE(arc->IsFinished());
    // The points (0, 0), (5, 5) and (10, 0) lie on the circle with centre (5, 0) and radius 5,
    // which is checked below.
    Pick(*arc, {10, 0, 0});
    EXPECT_TRUE(arc->IsFinished());
    const auto ents = Entities();
    ASSERT_EQ(ents.size(), 2u);
    const auto* made = dynamic_cast<const qor::CEntArc*>(ents[1]);
    ASSERT_TRUE(made);
    EXPECT_NEAR(made->GetCenter().dist({5, 0, 0}), 0, 1e-9);
    EXPECT_NEAR(made->GetRadius(), 5, 1e-9);
    // One step for the circle and one for the arc; the refused point left no step behind.
    EXPECT_EQ(transactions.GetNoUndo(), 2u);
}

} // namespace
