// The entity map against a standard map through a long run of sets and erases, so that erasing from the middle
// of colliding runs, growing the array and reserving room in it keep every entry findable.
#include "displaylist/manager/CEntDisplayMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

namespace {

// Addresses only: the map never looks at what it points to.
const qor::CEnt* Ent(std::uint64_t i)
{
    return reinterpret_cast<const qor::CEnt*>(static_cast<std::uintptr_t>(0x10000 + i * 16));
}
CDisplayEnt* Display(std::uint64_t i)
{
    return reinterpret_cast<CDisplayEnt*>(static_cast<std::uintptr_t>(0x900000 + i * 8));
}

TEST(EntDisplayMap, AgreesWithAStandardMapThroughSetsAndErases)
{
    CEntDisplayMap map;
    map.Prefetch(Ent(1)); // nothing to bring near yet
    std::unordered_map<const qor::CEnt*, CDisplayEnt*> expected;
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint64_t> key(0, 3000);
    for (int step = 0; step < 40000; ++step) {
        const std::uint64_t k = key(random);
        if (step == 20000)
            map.Reserve(map.Size() + 5000); // room taken before a build, in the middle of the run
        switch (random() % 4) {
        case 0:
            map.Erase(Ent(k));
            expected.erase(Ent(k));
            break;
        case 1: // an entity whose build made nothing is known, without a display entity
            map.Set(Ent(k), nullptr);
            expected[Ent(k)] = nullptr;
            break;
        default:
            map.Set(Ent(k), Display(step));
            expected[Ent(k)] = Display(step);
        }
        if (step % 997 == 0) {
            ASSERT_EQ(map.Size(), expected.size()) << "step " << step;
            for (std::uint64_t i = 0; i <= 3000; ++i) {
                const auto found = expected.find(Ent(i));
                ASSERT_EQ(map.Contains(Ent(i)), found != expected.end()) << i;
                ASSERT_EQ(map.Find(Ent(i)), found == expected.end() ? nullptr : found->second) << i;
            }
        }
    }
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_FALSE(map.Contains(Ent(1)));
    map.Set(Ent(1), Display(1));
    EXPECT_EQ(map.Find(Ent(1)), Display(1));
}

} // namespace
