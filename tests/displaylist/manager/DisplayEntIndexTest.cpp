// The spatial index of a manager's lists packed at once: every entity with a region answers from its own list's
// place, in display order, whatever lists come before it (none, empty, or holding entities without a region).
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayEntIndex.h"
#include "displaylist/manager/CDisplayList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kEast = 512'000.0, kNorth = 4'830'000.0;

// A display entity with a region of its own (empty: it was never drawn).
class CPlacedEnt final : public CDisplayEnt
{
public:
    explicit CPlacedEnt(const krt::geom::RECT_2D& region) : CDisplayEnt(nullptr, 0) { m_region = region; }
};

krt::geom::RECT_2D Square(double x, double y)
{
    return {kEast + x, kNorth + y, kEast + x + 1, kNorth + y + 1};
}

CDisplayEnt* Add(CDisplayList& list, const krt::geom::RECT_2D& region)
{
    auto* ent = new CPlacedEnt(region);
    list.Append(ent);
    return ent;
}

TEST(DisplayEntIndex, APackedIndexAnswersEachEntityFromItsOwnListInDisplayOrder)
{
    CDisplayList first, empty, last;
    CDisplayEnt* a = Add(first, Square(50, 50));
    Add(first, {}); // no region: in no tree
    CDisplayEnt* b = Add(first, Square(0, 0));
    CDisplayEnt* c = Add(last, Square(60, 60));
    CDisplayEnt* d = Add(last, Square(10, 10));
    Add(last, {});

    CDisplayEntIndex index;
    index.Rebuild({&first, nullptr, &empty, &last});
    ASSERT_TRUE(index.IsValid());
    const krt::geom::RECT_2D all(kEast - 1, kNorth - 1, kEast + 100, kNorth + 100);
    EXPECT_EQ(index.Query(all), (std::vector<CDisplayEnt*>{a, b, c, d}));
    EXPECT_EQ(index.Query(Square(0, 0)), (std::vector<CDisplayEnt*>{b}));
    EXPECT_EQ(index.QueryList(0, all), (std::vector<CDisplayEnt*>{a, b}));
    EXPECT_TRUE(index.QueryList(1, all).empty());
    EXPECT_TRUE(index.QueryList(2, all).empty());
    EXPECT_EQ(index.QueryList(3, all), (std::vector<CDisplayEnt*>{c, d}));
    EXPECT_EQ(index.Bounds(), krt::geom::RECT_2D(kEast, kNorth, kEast + 61, kNorth + 61));

    // An index of lists with nothing to pack answers nothing.
    CDisplayEntIndex none;
    none.Rebuild({nullptr, &empty});
    EXPECT_TRUE(none.Query(all).empty());
}

} // namespace
