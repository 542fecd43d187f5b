/*
 * Feeds scripted hits to the selector's entity filters and checks which entity is held at the end.
 * A test fills a table indexed by entity kind, creates a strategy from it, then either runs hits
 * through SinglePick or asks the strategy directly. The fixture shares one drawing data, one
 * insert stack state and four entities; gtest builds a new fixture for each test, so a change to
 * an entity does not reach the next one.
 */
#include "SelectFixtures.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntText.h"
#include "select/filter/CEntSelectorStrategies.h"
#include "support/ModelEntities.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The distance held before the first hit: every finite distance is nearer.
constexpr double kNone = std::numeric_limits<double>::infinity();

// A pick as the single selector runs it: each hit is tested when the filter lets it through and taken when
// the filter agrees to the update; the result is the entity held at the end.
class Filters : public testing::Test
{
protected:
    struct THit
    {
        const qor::CEnt* ent;
        double distance;
    };
    const qor::CEnt* SinglePick(IEntSelectorStrategy& filter, std::initializer_list<THit> hits)
    {
        // Must come before the first hit, since the tests run several picks through one filter.
        filter.Init();
        const qor::CEnt* best = nullptr;
        double bestDistance = kNone;
        for (const THit& hit : hits) {
            // The first state goes with the hit, the second with the entity held; here both are
            // the same. CanUpdate is asked only after CanProcess agrees, and a refusal by either
            // leaves best and bestDistance as they were.
            if (!filter.CanProcess(state, hit.ent, state, best) ||
                !filter.CanUpdate(state, hit.ent, hit.distance, state, best, bestDistance))
                continue;
            filter.DoUpdate(state, hit.ent, hit.distance);
            best = hit.ent;
            bestDistance = hit.distance;
        }
        return best;
    }

    // Declared before the entities because their initialisers use it, and members are initialised
    // in declaration order.
    krt::Ref<qor::CData> data = selecttest::NewData();
    qor::CEntInsertStackState state;
    krt::Ref<qor::CEntLine> line = qor::test::MakeEnt<qor::CEntLine>(*data);
    krt::Ref<qor::CEntLine> line2 = qor::test::MakeEnt<qor::CEntLine>(*data);
    krt::Ref<qor::CEntPnt> point = qor::test::MakeEnt<qor::CEntPnt>(*data);
    krt::Ref<qor::CEntText> text = qor::test::MakeEnt<qor::CEntText>(*data);
};

TEST_F(Filters, PriorityBeatsDistanceAndTiesKeepDisplayOrder)
{
    // The braces zero the table, so kinds not set below have priority 0.
    CEntPriorityArray priorities{};
    priorities[2] = 5; // line
    priorities[1] = 9; // point
    const krt::Ref<CEntSelectorPriorityStrategy> filter = CEntSelectorPriorityStrategy::Create(priorities);
    // Priority 9 beats 5, so the point at 3 replaces the line at 1.
    EXPECT_EQ(SinglePick(*filter, {{line.get(), 1}, {point.get(), 3}}), point.get());
    // Once a point is held, a nearer line is not even tested.
    EXPECT_EQ(SinglePick(*filter, {{point.get(), 3}, {line.get(), 1}}), point.get());
    // Init starts every pick afresh; equal priorities keep the strictly nearer, the first on a tie.
    EXPECT_EQ(SinglePick(*filter, {{line.get(), 2}, {line2.get(), 2}}), line.get());
    EXPECT_EQ(SinglePick(*filter, {{line.get(), 2}, {line2.get(), 1}}), line2.get());
    // A kind of priority 0 never.
    EXPECT_EQ(SinglePick(*filter, {{text.get(), 0}}), nullptr);

    const krt::Ref<CEntSelectorPriorityStrategy> none = CEntSelectorPriorityStrategy::Create({});
    EXPECT_EQ(SinglePick(*none, {{line.get(), 1}, {point.get(), 1}, {text.get(), 1}}), nullptr);
}

TEST_F(Filters, PermissionsAndExclusions)
{
    CEntPermissionArray lines{};
    lines[2] = 1;
    const krt::Ref<CEntSelectorPermissionStrategy> permitted = CEntSelectorPermissionStrategy::Create(lines);
    // The point is nearest at 0.5 but its kind has no permission; the line is taken at 2, then
    // line2 replaces it at 1.
    EXPECT_EQ(SinglePick(*permitted, {{point.get(), 0.5}, {line.get(), 2}, {line2.get(), 1}}), line2.get());

    const krt::Ref<CEntSelectorPermissionExclusionStrategy> exclusion =
        CEntSelectorPermissionExclusionStrategy::Create(lines, line2.get());
    // Both are lines and line2 is nearer, yet it is the entity excluded by pointer.
    EXPECT_EQ(SinglePick(*exclusion, {{line2.get(), 1}, {line.get(), 2}}), line.get());

    const krt::Ref<CEntSelectorPermissionSelectedExcludedStrategy> unselected =
        CEntSelectorPermissionSelectedExcludedStrategy::Create(lines);
    // Selected after the strategy was created, so the flag has to be read during the pick.
    line->Select(true);
    EXPECT_EQ(SinglePick(*unselected, {{line.get(), 1}, {line2.get(), 2}}), line2.get());
    line->Select(false);
}

TEST_F(Filters, EveryPartOfAnInsertPassesTheAllInInsertFilter)
{
    CEntPermissionArray inserts{};
    inserts[8] = 1;
    const krt::Ref<CEntSelectorPermissionAllEntInInsertStrategy> filter =
        CEntSelectorPermissionAllEntInInsertStrategy::Create(inserts);
    // Outside an insert the table decides, and text has no entry in it.
    EXPECT_FALSE(filter->CanProcess(state, text.get(), state, nullptr));
    krt::Ref<qor::CEntInsert> insert = qor::test::MakeEnt<qor::CEntInsert>(*data);
    EXPECT_TRUE(filter->CanProcess(state, insert.get(), state, nullptr));
    qor::CEntInsertStackState nested;
    // Puts the insert on nested, which is why the same text passes below with the same table.
    qor::CEntInsertStack inside(nested, insert.get(), krt::geom::Matrix44::Identity());
    EXPECT_TRUE(filter->CanProcess(nested, text.get(), state, nullptr));
}

TEST_F(Filters, KindsTheHostRegistersHaveNoEntry)
{
    // Tables hold entries for the 23 built-in kinds only; a null entity is neither permitted nor preferred.
    const krt::Ref<CEntSelectorPriorityStrategy> priority = CEntSelectorPriorityStrategy::Create({});
    EXPECT_EQ(priority->PriorityOf(nullptr), 0);
    CEntPermissionArray all;
    // With every entry set, the refusal of null below cannot come from the table.
    all.fill(1);
    const krt::Ref<CEntSelectorPermissionStrategy> permission = CEntSelectorPermissionStrategy::Create(all);
    EXPECT_FALSE(permission->IsPermitted(nullptr));
    EXPECT_TRUE(permission->IsPermitted(text.get()));
}

} // namespace
