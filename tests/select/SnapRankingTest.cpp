#include "PlanProjector.h"
#include "SelectFixtures.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "resources/strings/Str.h"
#include "select/snap/CSnapperMulti.h"
#include "select/snap/FeaturePointVisitors.h"
#include "select/snap/ISnapperComputer.h"
#include "select/snap/ISnapperStrategy.h"
#include "select/snap/SnapKinds.h"
#include "select/snap/TangentPerpVisitors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using krt::geom::kPi;
using krt::geom::PNT_3D;

constexpr std::uint32_t kEnd = 1, kMid = 2, kNode = 10, kNearest = 11;

// Offers candidates (world points of a plan view) to a default strategy around the cursor (0, 0) with an
// aperture of 4 x 4, and tells which ones it took.
class SnapRanking : public testing::Test
{
protected:
    bool Offer(PNT_3D point, std::uint32_t kind) { return strategy.Replace(state, nullptr, point, kind); }

    krt::Ref<selecttest::CPlanProjector> projector = selecttest::CPlanProjector::Create();
    CDefaultSnapperStrategy strategy{projector.get(), {0, 0}, 4, 4};
    qor::CEntInsertStackState state;
};

TEST_F(SnapRanking, FeaturePointInsideTheApertureBeatsAnyNearestPoint)
{
    EXPECT_TRUE(Offer({1, 0}, kNearest));
    EXPECT_TRUE(Offer({3, 0}, kEnd)); // farther, but inside the aperture
    EXPECT_FALSE(Offer({0.5, 0}, kNearest));
    EXPECT_TRUE(Offer({2, 0}, kMid)); // strictly nearer
    EXPECT_EQ(strategy.GetSnapPointString(), qor::LoadStr(qor::Str::OSnapMidPoint));
}

TEST_F(SnapRanking, NearestPointOutsideTheApertureYieldsOnlyToNearer)
{
    EXPECT_TRUE(Offer({6, 0}, kEnd)); // outside the box
    EXPECT_TRUE(Offer({5, 0}, kNearest));
    EXPECT_FALSE(Offer({5.5, 0}, kMid));  // not nearer and outside the box
    EXPECT_TRUE(Offer({3.9, 3.9}, kMid)); // not nearer, but inside the box while a nearest point is held
}

TEST_F(SnapRanking, NodeBeatsEveryOtherKind)
{
    EXPECT_TRUE(Offer({0, 0}, kEnd));
    EXPECT_TRUE(Offer({3, 0}, kNode));
    EXPECT_FALSE(Offer({0, 0}, kEnd));
    EXPECT_FALSE(Offer({0, 0}, kNearest));
    EXPECT_FALSE(Offer({-3, 0}, kNode)); // a tie keeps the first node
    EXPECT_TRUE(Offer({2, 0}, kNode));
    EXPECT_EQ(strategy.GetSnapPointString(), qor::LoadStr(qor::Str::OSnapNode));
}

TEST_F(SnapRanking, TiesKeepTheFirstOffered)
{
    EXPECT_TRUE(Offer({2, 0}, kEnd));
    EXPECT_FALSE(Offer({0, 2}, kMid));
    EXPECT_EQ(strategy.GetSnapPointString(), qor::LoadStr(qor::Str::OSnapEndPoint));
}

TEST_F(SnapRanking, NoProjectorRefusesEverything)
{
    CDefaultSnapperStrategy blind(nullptr, {0, 0}, 4, 4);
    EXPECT_FALSE(blind.Replace(state, nullptr, {0, 0, 0}, kEnd));
    EXPECT_EQ(blind.GetSnapper(state, nullptr, 0x7FF), 0x7FFu);
}

TEST(SnapCandidates, NearestCandidateKeepsTheEarlierOfEquallyNear)
{
    const krt::Ref<selecttest::CPlanProjector> projector = selecttest::CPlanProjector::Create();
    const PNT_3D candidates[] = {{5, 0, 1}, {0, 3, 2}, {-3, 0, 3}};
    EXPECT_EQ(NearestCandidate(candidates, 3, {0, 0}, *projector), &candidates[1]);
    EXPECT_EQ(NearestCandidate(candidates, 1, {0, 0}, *projector), &candidates[0]);
    EXPECT_EQ(NearestCandidate(candidates, 0, {0, 0}, *projector), nullptr);
}

TEST(SnapCandidates, ClampedParameters)
{
    EXPECT_EQ(ClampSegmentParameter(-0.2), 0.0);
    EXPECT_EQ(ClampSegmentParameter(1.7), 1.0);
    EXPECT_EQ(ClampSegmentParameter(0.3), 0.3);
    struct Case
    {
        double angle, start, end, expected;
    };
    // An arc from 350 to 380 degrees (across angle 0), and one from 90 to 180.
    const double deg = kPi / 180;
    const Case cases[] = {
        {5 * deg, 350 * deg, 380 * deg, 365 * deg},   // on the arc past angle 0
        {355 * deg, 350 * deg, 380 * deg, 355 * deg}, // on the arc
        {30 * deg, 350 * deg, 380 * deg, 380 * deg},  // just past the end
        {340 * deg, 350 * deg, 380 * deg, 350 * deg}, // just before the start
        {-90 * deg, 90 * deg, 180 * deg, 180 * deg},  // 270: nearer the end (90 away) than the start (180)
        {10 * deg, 90 * deg, 180 * deg, 90 * deg},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ClampAngleToArc(c.angle, c.start, c.end), c.expected, 1e-12) << c.angle / deg;
}

TEST(SnapCandidates, OrientationReversal)
{
    using krt::geom::Matrix44;
    const krt::geom::VECTOR_3D up = krt::geom::VECTOR_3D::VctZAxis;
    EXPECT_FALSE(ReversesOrientation(Matrix44::Identity(), up));
    EXPECT_FALSE(ReversesOrientation(Matrix44::RotationZ(1) * Matrix44::Scaling(2), up));
    // A mirrored insert, and an arc drawn with the extrusion (0, 0, -1), both seen from above.
    EXPECT_TRUE(ReversesOrientation(Matrix44::Scaling(-1, 1, 1), up));
    const Matrix44 downwards = krt::geom::CEcs(krt::geom::VECTOR_3D{0, 0, -1}).GetToWorldMatrix();
    EXPECT_TRUE(ReversesOrientation(downwards, up));
    // Both together turn it back; from below, a plain arc is the reversed one.
    EXPECT_FALSE(ReversesOrientation(downwards * Matrix44::Scaling(-1, 1, 1), up));
    EXPECT_TRUE(ReversesOrientation(Matrix44::Identity(), -up));
}

TEST(SnapKinds, NamesAndComputers)
{
    EXPECT_EQ(SnapKindName(1), qor::Str::OSnapEndPoint);
    EXPECT_EQ(SnapKindName(11), qor::Str::OSnapNearest);
    EXPECT_EQ(SnapKindName(4), qor::Str::OSnapApparentIntersection);
    EXPECT_FALSE(SnapKindName(0));
    EXPECT_FALSE(SnapKindName(12));
    EXPECT_FALSE(SnapKindName(40));

    // Twelve bits kept; kinds with a computer only, ascending.
    const krt::Ref<CSnapperMulti> all = CSnapperMulti::Create(0xFFFF);
    EXPECT_EQ(all->GetMask(), 0xFFFu);
    EXPECT_THAT(all->GetKinds(), testing::ElementsAre(1, 2, 3, 5, 6, 7, 8, 9, 10, 11));
    EXPECT_TRUE(CSnapperMulti::Create(0x808)->GetKinds().empty());
    EXPECT_TRUE(CSnapperMulti::Create(0)->GetKinds().empty());
}

} // namespace
