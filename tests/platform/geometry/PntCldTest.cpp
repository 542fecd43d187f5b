/*
 * Checks a point cloud of 100,000 random points: storage precision, clip queries, level of detail,
 * and selection with deletion. SetUp builds the same seeded cloud and its tree before each test,
 * so a test may change it freely. Queries report through a Collector, whose indices are compared
 * with BruteForce, a plain scan over the same planes. Indices hold until the tree is rebuilt,
 * which renumbers the points.
 */
#include "platform/geometry/PntCld.h"
#include "platform/geometry/ProjSys.h"
#include "platform/kit/Ref.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace krt {
namespace {

using geom::PLANE_3D;
using geom::PNT_3D;

constexpr double kNorthing = 5'000'000.0;
constexpr double kEasting = 1'500'000.0;

// Collects what a query reports.
class Collector : public IPntCldListener
{
public:
    // A query may deliver its points in several batches, so results accumulate. The set drops
    // repeated indices and keeps them sorted, while positions keeps whatever is delivered.
    void OnPnts(int count, const CCldCadPnt* points) override
    {
        ++batches;
        for (int i = 0; i < count; ++i) {
            indices.insert(points[i].index);
            positions.push_back(points[i].pos);
        }
    }
    std::set<std::uint32_t> indices;
    std::vector<PNT_3D> positions;
    int batches = 0;
};

// The four side planes of a top view of the window (x0, y0) .. (x1, y1).
std::vector<PLANE_3D> Window(double x0, double y0, double x1, double y1)
{
    const geom::CProjSys top;
    const PNT_3D corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    PLANE_3D planes[4];
    // BruteForce takes the non-positive side of a plane as inside, so these normals have to point
    // out of the window. No plane bounds the height.
    geom::CalcRectPlanes(top, corners, planes);
    return {planes, planes + 4};
}

class PntCldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::mt19937 rng(3);
        std::uniform_real_distribution<double> xy(0, 500), z(0, 30);
        cloud->Reserve(kCount);
        // The index doubles as the colour. It stays below 2^24, so the mask drops nothing and each
        // colour is unique, which lets a test find a point again after renumbering.
        for (std::uint32_t i = 0; i < kCount; ++i)
            cloud->AddPnt({kEasting + xy(rng), kNorthing + xy(rng), 200 + z(rng)}, i & 0xFFFFFF);
        cloud->ComputeTree();
    }

    // The reference answer: live points on the inner side of each plane. With no planes, every
    // live point qualifies. The 1e-6 margin keeps points on a border inside.
    std::set<std::uint32_t> BruteForce(const std::vector<PLANE_3D>& planes) const
    {
        std::set<std::uint32_t> out;
        for (std::uint32_t i = 0; i < cloud->GetNumPnts(); ++i) {
            bool inside = !cloud->IsPntDeleted(i);
            for (const PLANE_3D& p : planes)
                inside = inside && p.GetSignedDistance(cloud->GetPnt(i)) <= 1e-6;
            if (inside)
                out.insert(i);
        }
        return out;
    }

    static constexpr std::uint32_t kCount = 100'000;
    Ref<CPntCld> cloud = MakeRef<CPntCld>(PNT_3D{kEasting, kNorthing, 200});
};

TEST_F(PntCldTest, KeepsMillimetresAtMapCoordinatesInFewBytes)
{
    cloud->SetPnt(7, {kEasting + 487.1234, kNorthing + 12.0005, 211.25});
    const PNT_3D p = cloud->GetPnt(7);
    EXPECT_NEAR(p.x - kEasting, 487.1234, 1e-4);
    EXPECT_NEAR(p.y - kNorthing, 12.0005, 1e-4);
    // Moving a point makes the tree stale until ComputeTree runs again.
    EXPECT_FALSE(cloud->IsTreeValid());
    cloud->SelPnt(7, false);
    // The colour must be read before the rebuild, since afterwards index 7 may belong to another
    // point.
    const std::uint32_t colour = cloud->GetColor(7);
    cloud->ComputeTree();
    // Three doubles alone would take 24 bytes per point, so this bound rules out storing plain
    // double coordinates.
    EXPECT_LE(static_cast<double>(cloud->GetMemoryUsage()) / kCount, 20.0);
    // The tree renumbers the points into its order; each keeps its colour (here one of its own) and its marks.
    std::uint32_t moved = 0;
    while (moved < kCount && cloud->GetColor(moved) != colour)
        ++moved;
    ASSERT_LT(moved, kCount);
    EXPECT_NEAR(cloud->GetPnt(moved).x - kEasting, 487.1234, 1e-4);
    EXPECT_TRUE(cloud->IsPntSelected(moved));
    EXPECT_EQ(cloud->GetNumSelPnts(), 1u);
    // Moving the reference point carries every point along.
    cloud->SetRefPnt({kEasting + 10, kNorthing, 200});
    // The reference point moves 10 east, so 487.1234 becomes 497.1234 and the x range 0 to 500
    // becomes 10 to 510.
    EXPECT_NEAR(cloud->GetPnt(moved).x - kEasting, 497.1234, 1e-4);
    const geom::RECT_3D box = cloud->GetBdry();
    EXPECT_GE(box.xmin, kEasting + 10);
    EXPECT_LE(box.xmax, kEasting + 510);
}

TEST_F(PntCldTest, ClipQueriesAgreeWithABruteForceScan)
{
    // The windows cover a part of the cloud, all of it, and none of it.
    for (const auto& planes : {Window(kEasting + 100, kNorthing + 50, kEasting + 160, kNorthing + 90),
                               Window(kEasting - 10, kNorthing - 10, kEasting + 600, kNorthing + 600),
                               Window(kEasting + 700, kNorthing, kEasting + 800, kNorthing + 100)}) {
        Collector all;
        cloud->GetPnts_Clip(all, planes, 1);
        EXPECT_EQ(all.indices, BruteForce(planes));
        // Thinning reports a subset.
        Collector thin;
        cloud->GetPnts_Clip(thin, planes, 4);
        // One point in four is wanted; a third plus one leaves slack for uneven thinning. With
        // about 960 points the limit is near 321, against an ideal 240.
        EXPECT_LE(thin.indices.size(), all.indices.size() / 3 + 1);
        // std::includes needs sorted ranges, which std::set provides.
        EXPECT_TRUE(std::includes(all.indices.begin(), all.indices.end(), thin.indices.begin(), thin.indices.end()));
    }
    // A point's own index and world position come with it.
    Collector one;
    const PNT_3D p = cloud->GetPnt(123);
    cloud->GetPnts_Clip(one, Window(p.x - 1e-3, p.y - 1e-3, p.x + 1e-3, p.y + 1e-3), 1);
    // Other points might share this 2 mm window, so the test asks for 123 without ruling out more.
    ASSERT_TRUE(one.indices.count(123));
}

TEST_F(PntCldTest, LevelOfDetailIsBoundedAndSpreadOut)
{
    const auto planes = Window(kEasting, kNorthing, kEasting + 500, kNorthing + 500);
    Collector coarse;
    cloud->GetPnts_LodClip(coarse, 50.0, planes, 100);
    // The window holds all 100,000 points. The upper bound checks the thinning; the lower one
    // keeps a nearly empty answer from passing.
    EXPECT_LE(coarse.positions.size(), 100u);
    EXPECT_GE(coarse.positions.size(), 20u);
    // An even sample: points in every quarter of the window.
    int quarters[4] = {};
    for (const PNT_3D& q : coarse.positions)
        ++quarters[(q.x - kEasting > 250 ? 1 : 0) + (q.y - kNorthing > 250 ? 2 : 0)];
    for (int n : quarters)
        EXPECT_GT(n, 0);
    // Fine detail near the cursor still finds every point there.
    const auto near = Window(kEasting + 200, kNorthing + 200, kEasting + 202, kNorthing + 202);
    Collector fine;
    // At 0.4 points per unit area, this 2 by 2 window holds one or two points on average, far
    // below 100, so none should be thinned away.
    cloud->GetPnts_LodClip(fine, 1e-4, near, 100);
    EXPECT_EQ(fine.indices, BruteForce(near));
}

TEST_F(PntCldTest, SelectionAndDeletionPerPoint)
{
    // With false a call just selects; with true it toggles. Point 9 is toggled twice and ends up
    // unselected, leaving 5 and 11.
    EXPECT_TRUE(cloud->SelPnt(5, false));
    EXPECT_TRUE(cloud->SelPnt(5, false)); // a window pick selects again: no change
    EXPECT_TRUE(cloud->SelPnt(9, true));
    EXPECT_TRUE(cloud->SelPnt(9, true)); // a second single pick toggles it off
    EXPECT_TRUE(cloud->SelPnt(11, true));
    EXPECT_EQ(cloud->GetNumSelPnts(), 2u);
    EXPECT_FALSE(cloud->IsPntSelected(9));
    EXPECT_EQ(cloud->DelSelPnts(), 2u);
    EXPECT_TRUE(cloud->IsPntDeleted(5));
    EXPECT_FALSE(cloud->SelPnt(5, false));
    EXPECT_EQ(cloud->GetNumLivePnts(), kCount - 2);
    // Deleting marks points and does not close the gaps, so the total stays at kCount while the
    // live count drops by 2.
    EXPECT_EQ(cloud->GetNumPnts(), kCount); // indices stay stable

    Collector all;
    // An empty plane list clips nothing, so all live points are reported.
    cloud->GetPnts_Clip(all, {}, 1);
    EXPECT_EQ(all.indices.size(), kCount - 2);
    EXPECT_FALSE(all.indices.count(5));
    EXPECT_FALSE(all.indices.count(11));
    cloud->SelPnt(1, false);
    cloud->UnSelPnts();
    EXPECT_EQ(cloud->GetNumSelPnts(), 0u);
    EXPECT_EQ(cloud->DelSelPnts(), 0u);
}

} // namespace
} // namespace krt
