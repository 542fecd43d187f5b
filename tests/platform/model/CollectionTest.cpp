// Entity tables and collections: order, constant-time membership and walks that survive removals.
#include "ModelFixture.h"

#include "platform/model/core/CQuorUserType.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntGroup.h"
#include "platform/model/entities/CEntLine.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <random>

namespace qor::test {
namespace {

using Collections = ModelTest;

std::vector<CEnt*> InTableOrder(const CEntTable& table)
{
    std::vector<CEnt*> ents;
    CEntTable::Walk walk(table);
    while (CEnt* ent = walk.GetNext())
        ents.push_back(ent);
    return ents;
}

std::vector<CEnt*> InCollectionOrder(const CEntCollection& collection)
{
    std::vector<CEnt*> ents;
    CEntCollection::Walk walk(collection);
    while (CEnt* ent = walk.GetNext())
        ents.push_back(ent);
    return ents;
}

// A plain vector is the reference: the table and the collection get the same random adds and
// removes, and order, count and membership must agree with it at the end.
TEST_F(Collections, TableAndCollectionFollowAPlainListUnderRandomAddsAndRemoves)
{
    // The pool's references keep an entity alive while it is in neither container, so its raw
    // pointer can be added again in a later step.
    std::vector<krt::Ref<CEnt>> pool;
    for (int i = 0; i < 200; ++i)
        pool.push_back(Make<CEntLine>());
    std::vector<CEnt*> expected;
    CEntTable& table = drawing->GetEntTable();
    CEntCollection collection;
    // The fixed seed gives the same sequence of steps on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int step = 0; step < 5000; ++step) {
        CEnt* ent = pool[random() % pool.size()].get();
        const bool present = std::find(expected.begin(), expected.end(), ent) != expected.end();
        if (present) {
            EXPECT_TRUE(table.Remove(ent));
            EXPECT_TRUE(collection.Remove(ent));
            // Erasing keeps the order of the rest, and an entity added again goes to the back. The
            // containers must do the same, not reuse the old place.
            std::erase(expected, ent);
        } else {
            EXPECT_TRUE(table.Add(ent));
            EXPECT_TRUE(collection.Add(ent));
            expected.push_back(ent);
        }
        // An entity removed in this step could rightly be added again, so that case offers a null
        // pointer, which must be refused too. Otherwise the entity went in a moment ago and the
        // second add must fail.
        EXPECT_FALSE(collection.Add(present ? nullptr : ent)) << "no duplicates";
    }
    EXPECT_EQ(InTableOrder(table), expected);
    EXPECT_EQ(InCollectionOrder(collection), expected);
    EXPECT_EQ(table.GetNoEnts(), expected.size());
    EXPECT_EQ(collection.GetNoEnts(), expected.size());
    // The whole pool is asked, so entities that were removed or never drawn must be reported as
    // absent.
    for (const krt::Ref<CEnt>& ent : pool) {
        const bool present = std::find(expected.begin(), expected.end(), ent.get()) != expected.end();
        EXPECT_EQ(table.Contains(ent.get()), present);
        EXPECT_EQ(collection.IsInserted(ent.get()), present);
    }
}

TEST_F(Collections, IndexingAfterRemovalsKeepsTheOrder)
{
    // A selection loses a few members, then is read by index, as commands do (the speed of those reads is
    // measured in bench_model_collection).
    constexpr std::uint32_t kCount = 1'000;
    std::vector<krt::Ref<CEntLine>> lines;
    CEntCollection selection;
    for (std::uint32_t i = 0; i < kCount; ++i) {
        lines.push_back(Make<CEntLine>());
        selection.Add(lines.back().get());
    }
    // Members 0 and 500 go, the first one and one in the middle, so later indexes shift by one and
    // then by two.
    selection.Remove(lines[0].get());
    selection.Remove(lines[kCount / 2].get());

    // The loop below relies on this count: its last index, 997, reads lines[999], and a longer
    // selection would read past the vector.
    ASSERT_EQ(selection.GetNoElems(), kCount - 2);
    std::uint32_t inOrder = 0;
    // Up to index 498 only the first removal counts, so 498 gives lines[499]; from 499 on both do,
    // so 499 gives lines[501]. Matches are summed to have one expectation instead of 998.
    for (std::uint32_t i = 0; i < selection.GetNoElems(); ++i)
        inOrder += selection.GetObjectNo(i) == lines[i < kCount / 2 - 1 ? i + 1 : i + 2].get();
    EXPECT_EQ(inOrder, kCount - 2);
}

TEST_F(Collections, WalksSurviveRemovingTheCurrentAndTheNextEntity)
{
    CEntTable& table = drawing->GetEntTable();
    std::vector<CEnt*> ents;
    CEntCollection collection;
    for (int i = 0; i < 6; ++i) {
        ents.push_back(AddNew<CEntLine>());
        collection.Add(ents.back());
    }
    std::vector<CEnt*> seenInTable;
    {
        CEntTable::Walk walk(table);
        while (CEnt* ent = walk.GetNext()) {
            seenInTable.push_back(ent);
            // The walk has already handed out ents[1] and stands before ents[2]. With both gone it
            // must go on at ents[3], neither stopping nor returning the removed neighbour.
            if (ent == ents[1]) {
                table.Remove(ent);     // the current one
                table.Remove(ents[2]); // and the one the walk would give next
            }
        }
    }
    EXPECT_THAT(seenInTable, ::testing::ElementsAre(ents[0], ents[1], ents[3], ents[4], ents[5]));

    std::vector<CEnt*> seenInCollection;
    {
        CEntCollection::Walk walk(collection);
        while (CEnt* ent = walk.GetNext()) {
            seenInCollection.push_back(ent);
            // Here the current entity stays and the four after it go at once, so the walk has to
            // pass a whole run of removed members to reach ents[5].
            if (ent == ents[0])
                for (int i = 1; i < 5; ++i)
                    collection.Remove(ents[i]);
        }
    }
    EXPECT_THAT(seenInCollection, ::testing::ElementsAre(ents[0], ents[5]));
    EXPECT_THAT(collection.Snapshot(), ::testing::ElementsAre(ents[0], ents[5]));
}

// The walk has given ents[0] and ents[1] when the collection is emptied. It must not give ents[2]
// or ents[3], but must still find the entity added afterwards.
TEST_F(Collections, EmptyingACollectionDuringAWalkLeavesTheWalkOnlyWhatIsAddedAfter)
{
    // Cleared in place or moved from, a collection looks the same to a walk running over it.
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved from" : "cleared");
        std::vector<CEnt*> ents;
        CEntCollection collection;
        for (int i = 0; i < 4; ++i) {
            ents.push_back(AddNew<CEntLine>());
            collection.Add(ents.back());
        }
        // Created up front but left out of the collection until it has been emptied, so it can
        // only be seen through the add inside the loop.
        CEnt* later = AddNew<CEntLine>();
        CEntCollection taken;
        std::vector<CEnt*> seen;
        {
            CEntCollection::Walk walk(collection);
            while (CEnt* ent = walk.GetNext()) {
                seen.push_back(ent);
                if (ent != ents[1])
                    continue;
                // After the move the walk stays with the source and does not follow the members
                // into the new owner. The source must be empty and ready for the next add.
                if (moved)
                    taken = std::move(collection);
                else
                    collection.RemoveAll();
                collection.Add(later);
            }
        }
        EXPECT_THAT(seen, ::testing::ElementsAre(ents[0], ents[1], later));
        EXPECT_THAT(collection.Snapshot(), ::testing::ElementsAre(later));
        EXPECT_EQ(collection.GetNoEnts(), 1u);
        // The move hands over all four members in order, including those the walk never reached;
        // in the cleared run this collection was never filled.
        EXPECT_THAT(taken.Snapshot(), moved ? ents : std::vector<CEnt*>{});
        EXPECT_TRUE(collection.IsInserted(later));
        // Membership is checked apart from the order, since a lookup could still know an entity
        // that the walk no longer gives.
        EXPECT_FALSE(collection.IsInserted(ents[0]));
    }
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// Secondary members of a group follow their main entity.
class SecondaryType : public CQuorUserType
{
public:
    // Any entity with this user type declines to be the main one, whatever its place in the group.
    bool IsMainEnt(const CEnt&) const override { return false; }
};

TEST_F(Collections, AGroupKeepsItsOrderAndItsMainEntityAndLosesMembersThatGo)
{
    SecondaryType secondary;
    krt::Ref<CEntGroup> group = CEntGroup::Create();
    CEnt* label = AddNew<CEntLine>();
    label->SetUserType(&secondary);
    CEnt* axis = AddNew<CEntLine>();
    group->Add(*label);
    group->Add(*axis);
    // The label was added first but its type declines, so the main entity is the next member, the
    // axis.
    EXPECT_EQ(group->GetMainEnt(), axis);
    EXPECT_EQ(axis->GetGroup(), group.get());
    EXPECT_TRUE(label->GetUserType()->CanPerform(right::Erase)) << "a user type grants the ordinary rights";

    {
        // This reference is the only one the test holds. The count falls from 3 to 2 when it ends,
        // so membership in a group does not keep an entity alive.
        krt::Ref<CEnt> temporary = Make<CEntLine>();
        group->Add(*temporary);
        EXPECT_EQ(group->GetNoEnts(), 3u);
    }
    EXPECT_EQ(group->GetNoEnts(), 2u) << "a member leaves its group when it goes";
    group->Remove(*label);
    EXPECT_EQ(label->GetGroup(), nullptr);
    // The axis moves up from position 1 to 0 once the label has left.
    EXPECT_EQ(group->GetEnt(0), axis);
}

} // namespace
} // namespace qor::test
