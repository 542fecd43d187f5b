#include "platform/geometry/RefSys.h"
#include "platform/geometry/Rect.h"

#include <gtest/gtest.h>

namespace krt::geom {
namespace {

constexpr double kNorthing = 5'000'000.0;

void ExpectNear(const PNT_3D& a, const PNT_3D& b, double tol)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Rect, EmptyDiffersFromZeroSize)
{
    RECT_2D empty;
    EXPECT_FALSE(empty.validRegion());
    RECT_2D point;
    point.updateRegion(PNT_2D{3, 4});
    EXPECT_TRUE(point.validRegion());
    EXPECT_EQ(point, RECT_2D(3, 4, 3, 4));
    EXPECT_NE(point, empty);
    // An empty rectangle touches nothing and grows nothing.
    EXPECT_FALSE(empty.intersect(point));
    EXPECT_FALSE(empty.inside(point));
    point.updateRegion(empty);
    EXPECT_EQ(point, RECT_2D(3, 4, 3, 4));
    EXPECT_TRUE(point.inside(RECT_2D(0, 0, 10, 10)));
    EXPECT_TRUE(RECT_2D(0, 0, 1, 1).intersect(RECT_2D(1, 1, 2, 2))); // corners touching
    EXPECT_FALSE(RECT_2D(0, 0, 1, 1).intersect(RECT_2D(1.5, 0, 2, 2)));

    RECT_3D box;
    EXPECT_FALSE(box.validRegion());
    box.updateRegion(PNT_3D{1, 2, 3});
    box.updateRegion(PNT_3D{-1, 5, 0});
    EXPECT_EQ(box, RECT_3D(PNT_3D{-1, 2, 0}, PNT_3D{1, 5, 3}));
    box.initRegion();
    EXPECT_FALSE(box.validRegion());
}

TEST(Matrix, RowVectorsWithTranslationInRowThree)
{
    const Matrix44 m = Matrix44::RotationZ(kPi / 2) * Matrix44::Translation({10, 0, 0});
    EXPECT_DOUBLE_EQ(m[3][0], 10.0);
    ExpectNear(m.Transform({1, 0, 0}), {10, 1, 0}, 1e-12);
    ExpectNear(m.TransformVector({1, 0, 0}), {0, 1, 0}, 1e-12);
    const auto inv = m.Inverse();
    ASSERT_TRUE(inv);
    EXPECT_TRUE((m * *inv).IsIdentity(1e-12));
    Matrix44 singular = Matrix44::Scaling(1, 0, 1);
    EXPECT_FALSE(singular.Inverse());
    // At map coordinates a tiny scale is still invertible, and the inverse of a mirror and scale about a survey
    // point brings points back to a fraction of a micrometre.
    EXPECT_TRUE((Matrix44::Scaling(1e-9) * Matrix44::Translation({1'500'000, kNorthing, 0})).Inverse());
    const Matrix44 map = Matrix44::Translation({-1'500'000, -kNorthing, 0}) * Matrix44::Scaling(0.5, -2, 1) *
                         Matrix44::RotationZ(0.7) * Matrix44::Translation({1'500'000, kNorthing, 10});
    const auto back = map.Inverse();
    ASSERT_TRUE(back);
    const PNT_3D p{1'500'123.4567, kNorthing + 765.4321, 3};
    ExpectNear(back->Transform(map.Transform(p)), p, 1e-7);
    // A projective matrix takes the general route.
    Matrix44 projective;
    projective[2][3] = 0.5;
    const auto pinv = projective.Inverse();
    ASSERT_TRUE(pinv);
    EXPECT_TRUE((projective * *pinv).IsIdentity(1e-12));
    EXPECT_LT(Matrix44::Scaling(-1, 1, 1).Determinant3(), 0.0);
}

TEST(Ecs, ArbitraryAxisRule)
{
    struct Case
    {
        VECTOR_3D normal;
        VECTOR_3D x;
    };
    const double s = std::sqrt(0.5);
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}},        {{0, 0, -1}, {-1, 0, 0}}, // (0,1,0) x (0,0,-1)
        {{1, 0, 0}, {0, 1, 0}},                                  // (0,0,1) x (1,0,0)
        {{0, 1, 0}, {-1, 0, 0}},                                 // (0,0,1) x (0,1,0)
        {{0.01, 0, 1}, {1, 0, -0.01}},                           // below 1/64: built on the world Y axis
        {{0, -1, 1}, {1, 0, 0}},                                 // (0,0,1) x (0,-s,s) = (s,0,0)
        {{s, s, 0}, {-s, s, 0}},
    };
    for (const Case& c : cases) {
        const CEcs ecs(c.normal);
        const VECTOR_3D n = c.normal.Normalized();
        ExpectNear(ecs.GetZAxis(), n, 1e-15);
        ExpectNear(ecs.GetXAxis(), c.x.Normalized(), 1e-15);
        ExpectNear(ecs.GetYAxis(), n.Cross(ecs.GetXAxis()), 1e-15);
        EXPECT_TRUE(ecs.IsRightHanded());
        EXPECT_EQ(ecs.GetOrigin(), PNT_3D::Origin);
    }
    EXPECT_EQ(CEcs(static_cast<const VECTOR_3D*>(nullptr)), CEcs(VECTOR_3D::VctZAxis));
}

TEST(RefSys, HandednessOfUserAndViewSystems)
{
    const CLeftRefSys top;
    ExpectNear(top.GetZAxis(), {0, 0, -1}, 0);
    CLeftRefSys view({0, 0, 0}, {1, 0, 0}, {0, 0, 1}); // front view: Z into the screen is +Y
    ExpectNear(view.GetZAxis(), {0, 1, 0}, 1e-15);
    EXPECT_FALSE(view.IsRightHanded());

    CRightRefSys ucs;
    EXPECT_FALSE(ucs.SetRefSys({1, 2, 3}, {1, 1, 0}, {2, 2, 0})); // parallel: refused, unchanged
    EXPECT_EQ(ucs, CRightRefSys());
    // Y follows the plane of the two directions even when the second is not perpendicular.
    ASSERT_TRUE(ucs.SetRefSys({1, 2, 3}, {2, 0, 0}, {5, 3, 0}));
    ExpectNear(ucs.GetYAxis(), {0, 1, 0}, 1e-15);
    ExpectNear(ucs.GetZAxis(), {0, 0, 1}, 1e-15);
}

TEST(RefSys, RoundTripsAtMapCoordinates)
{
    const PNT_3D origin{1'500'000.25, kNorthing + 0.125, 312.5};
    const CRightRefSys sys(origin, {std::cos(0.3), std::sin(0.3), 0.1}, {-std::sin(0.3), std::cos(0.3), 0.0});
    const PNT_3D world{1'500'123.456, kNorthing + 987.654, 300.001};
    const PNT_3D local = sys.ToRefSys(world);
    ExpectNear(sys.ToWorld(local), world, 1e-8);
    EXPECT_NEAR(local.dist(PNT_3D::Origin), world.dist(origin), 1e-9);
    EXPECT_NEAR(sys.GetRefSysZ(world), local.z, 1e-12);
    // The matrices agree with the point functions and invert one another.
    ExpectNear(sys.GetToWorldMatrix().Transform(local), world, 1e-8);
    ExpectNear(sys.GetToRefSysMatrix().Transform(world), local, 1e-8);
    const Matrix44 product = sys.GetToWorldMatrix() * sys.GetToRefSysMatrix();
    ExpectNear(product.Transform(world), world, 1e-8);
}

TEST(RefSys, RotationsTurnAboutOwnAxesCounterClockwise)
{
    for (bool right : {true, false}) {
        CRefSys sys = right ? static_cast<CRefSys>(CRightRefSys()) : static_cast<CRefSys>(CLeftRefSys());
        const VECTOR_3D x0 = sys.GetXAxis();
        const VECTOR_3D z0 = sys.GetZAxis();
        sys.RotateRefZ(kPi / 2);
        // Looking down the Z axis, a quarter turn counter-clockwise carries X to where Y was, about Z.
        ExpectNear(sys.GetXAxis(), z0.Cross(x0), 1e-15);
        ExpectNear(sys.GetZAxis(), z0, 0);
        EXPECT_EQ(sys.IsRightHanded(), right);
        sys.RotateRefX(0.7);
        sys.RotateRefY(-1.1);
        EXPECT_EQ(sys.IsRightHanded(), right);
        EXPECT_NEAR(sys.GetXAxis().Dot(sys.GetYAxis()), 0.0, 1e-15);
    }
    CRightRefSys sys;
    sys.Pan(2, 3);
    EXPECT_EQ(sys.GetOrigin(), PNT_3D(2, 3, 0));
    EXPECT_NEAR(ComputeAngle(sys, {-1, -1, 5}), 1.25 * kPi, 1e-15);
}

} // namespace
} // namespace krt::geom
