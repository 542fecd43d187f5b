/*
 * Checks a rectangle index against a plain scan of the same entries, then against small layouts
 * whose answers can be worked out by hand. One seeded set of boxes feeds three indexes, built by
 * constructor, by a callback bulk load and by single inserts. All three go through the same
 * removals and must answer the same queries alike. The coordinates are offsets from a large
 * easting and northing, so comparisons run at map-sized values.
 */
#include "platform/geometry/SpatialIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>

namespace krt::geom {
namespace {

constexpr double kNorthing = 5'000'000.0;
constexpr double kEasting = 1'500'000.0;

RECT_2D Box(double dx, double dy, double w, double h)
{
    return RECT_2D(kEasting + dx, kNorthing + dy, kEasting + dx + w, kNorthing + dy + h);
}

std::set<int> Sorted(const std::vector<int>& v)
{
    return {v.begin(), v.end()};
}

TEST(SpatialIndex, AgreesWithABruteForceScan)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> pos(0, 1000), size(0, 5);
    std::vector<CSpatialIndex<int>::Entry> entries;
    // Every seventh box gets height 0, so flat boxes take part in packing, removal and queries
    // along with ordinary ones.
    for (int i = 0; i < 5000; ++i)
        entries.push_back({Box(pos(rng), pos(rng), size(rng), i % 7 == 0 ? 0.0 : size(rng)), i});
    CSpatialIndex<int> bulk(entries);
    CSpatialIndex<int> made; // its entries made as the packing reads them
    made.BulkLoadAt(entries.size(), [&](std::size_t i) { return entries[i]; });
    CSpatialIndex<int> grown;
    for (const auto& [box, id] : entries)
        ASSERT_TRUE(grown.Insert(box, id));
    // Remove a third in random order from both.
    std::vector<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    std::set<int> removed;
    for (std::size_t i = 0; i < order.size() / 3; ++i) {
        const auto& [box, id] = entries[static_cast<std::size_t>(order[i])];
        ASSERT_TRUE(bulk.Remove(box, id));
        ASSERT_TRUE(made.Remove(box, id));
        ASSERT_TRUE(grown.Remove(box, id));
        removed.insert(id);
    }
    // The loop above has already removed order[0], so a second removal with the same box and id
    // must report false.
    EXPECT_FALSE(bulk.Remove(entries[static_cast<std::size_t>(order[0])].first, order[0])); // already gone
    EXPECT_EQ(bulk.Size(), entries.size() - removed.size());

    for (int q = 0; q < 50; ++q) {
        const RECT_2D region = Box(pos(rng), pos(rng), 40, 25);
        std::set<int> want, wantInside;
        for (const auto& [box, id] : entries)
            if (!removed.count(id) && box.intersect(region)) {
                want.insert(id);
                if (box.inside(region))
                    wantInside.insert(id);
            }
        EXPECT_EQ(Sorted(bulk.Query(region)), want);
        EXPECT_EQ(Sorted(grown.Query(region)), want);
        EXPECT_EQ(Sorted(made.Query(region)), want);
        EXPECT_EQ(Sorted(bulk.QueryInside(region)), wantInside);
    }
}

TEST(SpatialIndex, EdgesEmptyBoxesAndEarlyStop)
{
    CSpatialIndex<int> index;
    EXPECT_FALSE(index.Insert(RECT_2D(), 1)); // an empty rectangle has no place
    EXPECT_FALSE(index.Bounds().validRegion());
    index.Insert(Box(0, 0, 10, 10), 1);
    index.Insert(Box(20, 10, 0, 0), 2); // a point on the query's corner
    index.Insert(Box(40, 0, 5, 5), 3);
    // The query spans (10,10) to (20,20): box 1 meets it only at (10,10) and the point only at
    // (20,10).
    EXPECT_EQ(Sorted(index.Query(Box(10, 10, 10, 10))), (std::set<int>{1, 2})); // touching counts
    EXPECT_TRUE(index.Query(RECT_2D()).empty());
    EXPECT_EQ(index.Bounds(), Box(0, 0, 45, 10));
    int visits = 0;
    // Returning false from the callback ends the query: the second visit gives 2 < 2, so the third
    // entry in range is not visited.
    index.Query(Box(-100, -100, 300, 300), [&](const RECT_2D&, int) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);
    // From (39,1) box 3 is 1 away, the point about 21 and box 1 29, so asking for two gives 3 and
    // then 2, nearest first.
    const std::vector<int> nearest = index.Nearest({kEasting + 39, kNorthing + 1}, 2);
    EXPECT_EQ(nearest, (std::vector<int>{3, 2}));
}

} // namespace
} // namespace krt::geom
