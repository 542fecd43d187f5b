// The places a list keeps for a part drawn again, against a walk of the list, through a long run of the edits
// the lists follow: nodes replaced in place (moved in or out of the rectangle), unlinked, appended and put back
// in their table place.
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

namespace {

class Region final : public CDisplayEnt
{
public:
    explicit Region(const krt::geom::RECT_2D& region) : CDisplayEnt(nullptr, 0) { m_region = region; }
    // A region computed again where the node stands, as a change of projection does.
    void Recompute(const krt::geom::RECT_2D& region) { m_region = region; }
};

// The whole draw's candidates: every node meeting the rectangle, in list order.
std::vector<const CDisplayEnt*> Walked(const CDisplayList& list, const krt::geom::RECT_2D& rect)
{
    std::vector<const CDisplayEnt*> meeting;
    for (CDisplayEnt* d = list.First(); d; d = d->Next())
        if (d->Intersects(1.0, rect))
            meeting.push_back(d);
    return meeting;
}

std::vector<CDisplayEnt*> Nodes(const CDisplayList& list)
{
    std::vector<CDisplayEnt*> nodes;
    for (CDisplayEnt* d = list.First(); d; d = d->Next())
        nodes.push_back(d);
    return nodes;
}

TEST(ListPlaces, AgreeWithAWalkOfTheListThroughEdits)
{
    const krt::geom::RECT_2D rect(0, 0, 100, 100);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-60, 160);
    const auto region = [&] {
        const double x = coordinate(random);
        const double y = coordinate(random);
        // Some regions are not computed (they meet nothing), some touch the rectangle's edge.
        switch (random() % 8) {
        case 0:
            return krt::geom::RECT_2D();
        case 1:
            return krt::geom::RECT_2D(100, y, 110, y + 5);
        default:
            return krt::geom::RECT_2D(x, y, x + 4, y + 4);
        }
    };
    CDisplayList list;
    for (int i = 0; i < 400; ++i)
        list.Append(new Region(region()));

    for (int step = 0; step < 3000; ++step) {
        std::vector<CDisplayEnt*> nodes = Nodes(list);
        CDisplayEnt* picked = nodes[random() % nodes.size()];
        switch (random() % 10) {
        case 0: // an entity that showed nothing until now
            list.Append(new Region(region()));
            break;
        case 1: // erased
            if (nodes.size() > 50) {
                list.Unlink(picked);
                delete picked;
            }
            break;
        case 2: // put back in its table place
            list.MoveBefore(nodes.back(), picked);
            break;
        default: { // edited: a new display entity takes its place and rank
            auto* replacement = new Region(region());
            list.Replace(picked, replacement);
            delete picked;
        }
        }
        if (step % 7 != 0)
            continue;
        // A part: a few nodes of the list in list order, some not meeting the rectangle.
        nodes = Nodes(list);
        std::vector<std::uint64_t> ranks;
        std::vector<const CDisplayEnt*> part;
        for (const CDisplayEnt* d : nodes)
            if (random() % 5 == 0) {
                ranks.push_back(d->GetRank());
                part.push_back(d);
            }
        const CDisplayListPlaces& places = list.PlacesMeeting(rect, 1.0);
        const std::vector<const CDisplayEnt*> walked = Walked(list, rect);
        ASSERT_EQ(places.GetCount(), walked.size()) << "step " << step;
        const std::vector<std::optional<std::uint32_t>> found = places.PlacesOf(ranks);
        ASSERT_EQ(found.size(), part.size());
        for (std::size_t i = 0; i < part.size(); ++i) {
            const auto at = std::find(walked.begin(), walked.end(), part[i]);
            const std::optional<std::uint32_t> expected =
                at == walked.end() ? std::nullopt : std::optional(static_cast<std::uint32_t>(at - walked.begin()));
            ASSERT_EQ(found[i], expected) << "step " << step << ", node " << i;
        }
    }
}

// Another rectangle (the view was panned or zoomed) is walked afresh, and so are regions computed again in place.
TEST(ListPlaces, AnotherRectangleOrRegionsComputedAgainAreWalkedAfresh)
{
    CDisplayList list;
    auto* first = new Region({0, 0, 1, 1});
    list.Append(first);
    list.Append(new Region({5, 5, 6, 6}));
    EXPECT_EQ(list.PlacesMeeting({0, 0, 10, 10}, 1.0).GetCount(), 2u);
    EXPECT_EQ(list.PlacesMeeting({4, 4, 10, 10}, 1.0).GetCount(), 1u);

    first->Recompute({20, 20, 21, 21});
    list.ForgetPlaces();
    const CDisplayListPlaces& places = list.PlacesMeeting({0, 0, 10, 10}, 1.0);
    EXPECT_EQ(places.GetCount(), 1u);
    EXPECT_EQ(places.PlacesOf({first->GetRank(), first->Next()->GetRank()}),
              (std::vector<std::optional<std::uint32_t>>{std::nullopt, 0u}));
}

} // namespace
