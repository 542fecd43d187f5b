// The spatial index of a manager's lists packed at once: every entity with a region answers from its own list's
// place, in display order, whatever lists come before it (none, empty, or holding entities without a region).
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayEntIndex.h"
#include "displaylist/manager/CDisplayList.h"

#include <gtest/gtest.h>

#include <cstdint>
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

// A list packed in two parts, one on another thread while the other was made, answers as a rebuild of the list
// does, and goes on doing so through removals from either part and new entities.
TEST(DisplayEntIndex, AListPackedInTwoPartsAnswersAsARebuildThroughEdits)
{
    CDisplayList list;
    std::vector<CDisplayEnt*> apart, others{nullptr};
    for (int i = 0; i < 40; ++i)
        (i % 3 == 0 ? others : apart).push_back(Add(list, Square(i * 7 % 50, i)));
    others.push_back(Add(list, {}));

    CDisplayEntIndex rebuilt, installed;
    rebuilt.Rebuild({&list});
    CDisplayEntIndex::CPacked packed;
    CDisplayEntIndex::Pack(apart, 0, packed);
    installed.Install(std::move(packed), others, 0);
    const krt::geom::RECT_2D all(kEast - 1, kNorth - 1, kEast + 100, kNorth + 100);
    const krt::geom::RECT_2D part(kEast + 10, kNorth + 5, kEast + 30, kNorth + 25);
    const auto same = [&](const char* when) {
        EXPECT_EQ(installed.Query(all), rebuilt.Query(all)) << when;
        EXPECT_EQ(installed.Query(part), rebuilt.Query(part)) << when;
        EXPECT_EQ(installed.QueryInside(part), rebuilt.QueryInside(part)) << when;
        EXPECT_EQ(installed.Bounds(), rebuilt.Bounds()) << when;
    };
    same("as packed");
    ASSERT_EQ(installed.Query(all).size(), 40u);

    CDisplayEnt* added = Add(list, Square(20, 20));
    for (CDisplayEntIndex* index : {&rebuilt, &installed}) {
        index->Remove(apart[4]);
        index->Remove(others[2]);
        index->Insert(added, 0);
        index->Settle();
    }
    same("after edits");
    EXPECT_EQ(installed.Query(all).size(), 39u);
}

// Entities inserted since the build and removed again, before the next settle or after it, leave nothing behind:
// every query and the bounds answer as a rebuild of what the list holds then.
TEST(DisplayEntIndex, EntitiesInsertedAndRemovedAgainAnswerAsARebuild)
{
    CDisplayList list;
    for (int i = 0; i < 20; ++i)
        Add(list, Square(i * 3 % 40, i));
    CDisplayEntIndex index;
    index.Rebuild({&list});
    const krt::geom::RECT_2D all(kEast - 1, kNorth - 1, kEast + 500, kNorth + 500);
    const auto same = [&](const char* when) {
        CDisplayEntIndex rebuilt;
        rebuilt.Rebuild({&list});
        EXPECT_EQ(index.Query(all), rebuilt.Query(all)) << when;
        EXPECT_EQ(index.QueryInside(Square(5, 5)), rebuilt.QueryInside(Square(5, 5))) << when;
        EXPECT_EQ(index.Bounds(), rebuilt.Bounds()) << when;
    };
    const auto insert = [&](const krt::geom::RECT_2D& region) {
        CDisplayEnt* ent = Add(list, region);
        index.Insert(ent, 0);
        return ent;
    };
    const auto remove = [&](CDisplayEnt* ent) {
        index.Remove(ent);
        list.Unlink(ent);
        delete ent;
    };

    CDisplayEnt* a = insert(Square(5, 5));
    CDisplayEnt* far = insert(Square(400, 400)); // the bounds shrink back when it goes
    CDisplayEnt* c = insert(Square(6, 4));
    remove(far);
    same("one of three waiting removed");
    index.Settle();
    same("settled");
    remove(a);
    CDisplayEnt* d = insert(Square(5, 6));
    remove(c);
    same("one settled and one waiting removed");
    remove(d);
    for (int round = 0; round < 3; ++round) {
        remove(insert(Square(300, 300)));
        index.Settle();
    }
    same("each removed before its settle");

    // Enough waiting to be packed on another thread: edits made before anything waits for it see it packed.
    std::vector<CDisplayEnt*> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back(insert(Square(i % 70, i % 50 + 0.5)));
    index.SettleAhead();
    remove(many[17]);
    insert(Square(450, 450));
    same("edited while packed ahead");
    index.SettleAhead();
    same("packed ahead again");

    // Rebuilt, the index holds them all in its packed tree: the serials they were inserted with are forgotten.
    CDisplayEnt* inserted = insert(Square(30, 30));
    index.Rebuild({&list});
    remove(inserted);
    remove(many[18]);
    same("removed after a rebuild");
}

// Removals from the second tree are marked by serial: the serials of one settle lie close together, while an entry
// kept through thousands of settles leaves its serial far behind the new ones. Either way every query answers as a
// rebuild does.
TEST(DisplayEntIndex, AnEntryKeptWhileThousandsComeAndGoIsRemovedAsAnyOther)
{
    CDisplayList list;
    Add(list, Square(0, 0));
    CDisplayEntIndex index;
    index.Rebuild({&list});
    const krt::geom::RECT_2D all(kEast - 1, kNorth - 1, kEast + 500, kNorth + 500);
    const auto same = [&](int round) {
        CDisplayEntIndex rebuilt;
        rebuilt.Rebuild({&list});
        EXPECT_EQ(index.Query(all), rebuilt.Query(all)) << "round " << round;
        EXPECT_EQ(index.Query(Square(10, 10)), rebuilt.Query(Square(10, 10))) << "round " << round;
    };
    const auto insert = [&](const krt::geom::RECT_2D& region) {
        CDisplayEnt* ent = Add(list, region);
        index.Insert(ent, 0);
        return ent;
    };
    const auto remove = [&](CDisplayEnt* ent) {
        index.Remove(ent);
        list.Unlink(ent);
        delete ent;
    };

    CDisplayEnt* kept = insert(Square(10, 10));
    std::vector<CDisplayEnt*> moving;
    for (int i = 0; i < 3; ++i)
        moving.push_back(insert(Square(20 + i, 20)));
    index.Settle();
    for (int round = 1; round <= 3000; ++round) {
        // The moving ones taken out of the second tree and put back, as a move and its undo do.
        for (CDisplayEnt*& ent : moving) {
            remove(ent);
            ent = insert(Square(20 + round % 7, 20 + round % 5));
        }
        index.Settle();
        if (round % 500 == 0)
            same(round);
    }
    remove(kept);
    same(-1);
    // A large settle, half of it removed again in the order it was inserted, then the rest.
    std::vector<CDisplayEnt*> batch;
    for (int i = 0; i < 2000; ++i)
        batch.push_back(insert(Square(i % 90, i % 40 + 50)));
    index.Settle();
    for (std::size_t i = 0; i < batch.size(); i += 2)
        remove(batch[i]);
    same(-2);
    for (std::size_t i = 1; i < batch.size(); i += 2)
        remove(batch[i]);
    same(-3);
}

// An answer larger than a range of ranks is sorted on several threads and merged: it comes back in display
// order, lists first, from the packed tree, the second tree and the entries waiting alike.
TEST(DisplayEntIndex, ALargeAnswerComesBackInDisplayOrder)
{
    CDisplayList first, second;
    // Scattered so that no tree walks its entries in list order.
    const auto scattered = [](std::int64_t i) {
        return Square(static_cast<double>(i * 7919 % 997) / 10.0, static_cast<double>(i * 104729 % 991) / 10.0);
    };
    for (int i = 0; i < 30000; ++i)
        Add(i % 3 == 0 ? second : first, scattered(i));
    CDisplayEntIndex index;
    index.Rebuild({&first, &second});
    for (int i = 0; i < 25000; ++i)
        index.Insert(Add(first, scattered(i + 50000)), 0);
    index.Settle();
    for (int i = 0; i < 9000; ++i)
        index.Insert(Add(second, scattered(i + 90000)), 1);

    const auto inOrder = [](const CDisplayList& list) {
        std::vector<CDisplayEnt*> ents;
        for (CDisplayEnt* ent = list.First(); ent; ent = ent->Next())
            ents.push_back(ent);
        return ents;
    };
    std::vector<CDisplayEnt*> expected = inOrder(first);
    const std::vector<CDisplayEnt*> ofSecond = inOrder(second);
    EXPECT_EQ(index.QueryList(1, krt::geom::RECT_2D(kEast - 1, kNorth - 1, kEast + 101, kNorth + 101)), ofSecond);
    expected.insert(expected.end(), ofSecond.begin(), ofSecond.end());
    EXPECT_EQ(index.Query(krt::geom::RECT_2D(kEast - 1, kNorth - 1, kEast + 101, kNorth + 101)), expected);
}

// A list large enough to be packed in trees side by side answers every query as a walk of the list does, in
// list order, whether rebuilt or packed in two parts: nothing is lost or doubled where the trees are cut, and
// entities without a region (or null ones given to the packing) are in none of them.
TEST(DisplayEntIndex, AListPackedSideBySideAnswersAsAWalkOfTheList)
{
    constexpr int kCount = 300'000;
    CDisplayList list;
    std::vector<CDisplayEnt*> apart, others;
    for (int i = 0; i < kCount; ++i) {
        // A thousand columns of squares, with one square in seven long across the east and every 97th empty.
        const double x = (i % 1000 * 7919) % 1000, y = i / 1000;
        krt::geom::RECT_2D region = Square(x, y);
        if (i % 7 == 0)
            region.xmax += 40;
        CDisplayEnt* ent = Add(list, i % 97 == 0 ? krt::geom::RECT_2D() : region);
        (i % 5 == 0 ? others : apart).push_back(ent);
        if (i % 1000 == 0)
            apart.push_back(nullptr);
    }
    const auto walked = [&](const krt::geom::RECT_2D& rect, bool inside) {
        std::vector<CDisplayEnt*> found;
        for (CDisplayEnt* d = list.First(); d; d = d->Next())
            if (d->GetRegion().validRegion() && (inside ? d->GetRegion().inside(rect) : d->GetRegion().intersect(rect)))
                found.push_back(d);
        return found;
    };
    const krt::geom::RECT_2D whole(kEast - 1, kNorth - 1, kEast + 2000, kNorth + 400);
    const krt::geom::RECT_2D rects[] = {
        whole,
        {kEast - 1, kNorth + 150, kEast + 2000, kNorth + 152.5}, // a strip across every tree
        {kEast + 480, kNorth - 1, kEast + 530, kNorth + 400},    // one along the east, where trees are cut
        {kEast + 250.5, kNorth + 20.5, kEast + 251.5, kNorth + 21.5},
    };

    CDisplayEntIndex rebuilt, installed;
    rebuilt.Rebuild({&list});
    CDisplayEntIndex::CPacked packed;
    CDisplayEntIndex::Pack(apart, 0, packed);
    installed.Install(std::move(packed), others, 0);
    // The bounds are known before the second part's tree is packed.
    const krt::geom::RECT_2D bounds(kEast, kNorth, kEast + 1040, kNorth + 300);
    EXPECT_EQ(installed.Bounds(), bounds);
    EXPECT_EQ(rebuilt.Bounds(), bounds);
    for (CDisplayEntIndex* index : {&rebuilt, &installed}) {
        const char* which = index == &rebuilt ? "rebuilt" : "installed";
        EXPECT_EQ(index->Query(whole).size(), static_cast<std::size_t>(kCount - (kCount + 96) / 97)) << which;
        for (const krt::geom::RECT_2D& rect : rects) {
            EXPECT_EQ(index->Query(rect), walked(rect, false)) << which;
            EXPECT_EQ(index->QueryInside(rect), walked(rect, true)) << which;
        }
        EXPECT_FALSE(index->IsWorthRebuilding()) << which;
    }
}

} // namespace
