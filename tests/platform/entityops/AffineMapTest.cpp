// The affine maps behind the visitors: what each builder means, and exactness at map coordinates.
#include "platform/entityops/CAffineMap.h"
#include "platform/geometry/RefSys.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qor::test {
namespace {

using krt::geom::CEcs;
using krt::geom::Matrix44;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

constexpr double kE = 512345.678;
constexpr double kN = 5012345.678;

void ExpectNear(const PNT_3D& a, const PNT_3D& b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(AffineMap, BuildersMeanWhatTheySay)
{
    const PNT_3D p(kE + 3, kN + 4, 5);
    const PNT_3D c(kE + 1, kN + 1, 1);
    ExpectNear(CAffineMap::Translation({1, -2, 3}).Point(p), {kE + 4, kN + 2, 8}, 0.0);
    ExpectNear(CAffineMap::Scaling(c, 2.0).Point(p), {kE + 5, kN + 7, 9}, 0.0);
    // A negative factor turns the plan half round and keeps heights upright.
    ExpectNear(CAffineMap::Scaling(c, -2.0).Point(p), {kE - 3, kN - 5, 9}, 0.0);
    ExpectNear(CAffineMap::RotationXY(c, krt::geom::kPi / 2).Point(p), {kE - 2, kN + 3, 5}, 1e-9);
    // The matrix form: p -> (scale p) M.
    const Matrix44 m = Matrix44::RotationZ(0.3) * Matrix44::Translation({10, 20, 30});
    ExpectNear(CAffineMap::FromMatrix(m, 2.0).Point({1, 2, 3}), m.Transform({2, 4, 6}), 1e-12);
    EXPECT_DOUBLE_EQ(CAffineMap::FromMatrix(m, 2.0).UniformScale(), 2.0);
    EXPECT_EQ(CAffineMap::FromMatrix(Matrix44::Scaling(2, 1, 1)).UniformScale(), 0.0);
    EXPECT_TRUE(CAffineMap::FromMatrix(Matrix44::Scaling(1, -1, 1)).IsMirror());
}

TEST(AffineMap, ComposedAndInvertedMapsStayExactAtMapCoordinates)
{
    const PNT_3D p(kE + 3.25, kN + 4.5, 5);
    const CAffineMap turn = CAffineMap::RotationXY({kE, kN, 0}, 0.7);
    const CAffineMap grow = CAffineMap::Scaling({kE + 2, kN, 0}, 1.5);
    const CAffineMap both = CAffineMap::Compose(turn, grow);
    ExpectNear(both.Point(p), grow.Point(turn.Point(p)), 1e-9);
    ExpectNear(both.Inverse().Point(both.Point(p)), p, 1e-9);
    ExpectNear(turn.Inverse().Point(turn.Point(p)), p, 1e-9);
    const Matrix44 matrix = turn.ToMatrix();
    ExpectNear(matrix.Transform(p), turn.Point(p), 1e-8);
}

TEST(AffineMap, SeenInEntitySystemsItMapsTheirCoordinates)
{
    const CEcs tilted(VECTOR_3D(0, 0.6, 0.8));
    const CEcs world;
    const CAffineMap move = CAffineMap::Translation({1, 2, 3});
    const PNT_3D local = tilted.ToRefSys({kE, kN, 10});
    // A move within one system stays a move of its coordinates.
    const CAffineMap inTilted = move.InFrames(tilted, tilted);
    EXPECT_TRUE(inTilted.IsTranslation());
    ExpectNear(tilted.ToWorld(inTilted.Point(local)), {kE + 1, kN + 2, 13}, 1e-8);
    // Between two systems, the map carries one system's coordinates into the other's.
    const CAffineMap turn = CAffineMap::RotationXY({kE, kN, 0}, 0.4);
    ExpectNear(turn.InFrames(tilted, world).Point(local), turn.Point(tilted.ToWorld(local)), 1e-8);
}

} // namespace qor::test
