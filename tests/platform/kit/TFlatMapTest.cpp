#include "platform/kit/TFlatMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

// The map after every step of a long random run agrees with an ordered map: insertions, overwrites and erasures
// of keys that crowd a few runs of the array (erasing shifts the rest of a run back, where a slip loses an entry
// or finds one twice), clearing a large map down to a small one, and growing again.
template <class Key>
void AgreesWithAnOrderedMap(const std::vector<Key>& keys)
{
    krt::TFlatMap<Key, std::uint32_t> map;
    std::map<Key, std::uint32_t> expected;
    std::mt19937 random(7);
    const auto check = [&] {
        ASSERT_EQ(map.size(), expected.size());
        for (const Key key : keys) {
            const std::uint32_t* found = map.find(key);
            const auto want = expected.find(key);
            ASSERT_EQ(found != nullptr, want != expected.end());
            if (found) {
                ASSERT_EQ(*found, want->second);
            }
        }
        std::size_t seen = 0;
        map.ForEach([&](Key key, std::uint32_t value) {
            ++seen;
            EXPECT_EQ(expected.at(key), value);
        });
        ASSERT_EQ(seen, expected.size());
    };
    for (int step = 0; step < 6000; ++step) {
        const Key key = keys[random() % keys.size()];
        switch (random() % 4) {
        case 0:
        case 1: {
            const auto [at, made] = map.try_emplace(key, static_cast<std::uint32_t>(step));
            ASSERT_NE(at, nullptr);
            EXPECT_EQ(made, expected.try_emplace(key, step).second);
            break;
        }
        case 2:
            map.insert_or_assign(key, static_cast<std::uint32_t>(step));
            expected[key] = static_cast<std::uint32_t>(step);
            break;
        case 3:
            EXPECT_EQ(map.erase(key), expected.erase(key) == 1);
            break;
        }
        if (step % 97 == 0)
            check();
        if (step == 3000) {
            map.clear();
            expected.clear();
            check();
        }
    }
    check();
}

TEST(TFlatMap, NumbersAndAddressesAgreeWithAnOrderedMap)
{
    std::vector<std::uint32_t> numbers;
    for (std::uint32_t i = 1; i <= 300; ++i)
        numbers.push_back(i); // consecutive, as serial numbers are
    AgreesWithAnOrderedMap(numbers);

    static double objects[400];
    std::vector<const double*> addresses;
    for (const double& object : objects)
        addresses.push_back(&object); // close together, as the entities of a drawing are
    AgreesWithAnOrderedMap(addresses);
}

TEST(TFlatMap, TheEmptyKeyIsNeverStored)
{
    krt::TFlatMap<const int*, int> map;
    EXPECT_EQ(map.try_emplace(nullptr, 1).first, nullptr);
    map.insert_or_assign(nullptr, 2);
    EXPECT_FALSE(map.erase(nullptr));
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(nullptr), nullptr);
}

// A map that held a large edit and then a small one answers the small one alone.
TEST(TFlatMap, ClearedAfterALargeFillHoldsOnlyWhatComesAfter)
{
    krt::TFlatMap<std::uint32_t, int> map;
    for (std::uint32_t i = 1; i <= 100000; ++i)
        map.try_emplace(i, 1);
    map.clear();
    EXPECT_TRUE(map.empty());
    map.try_emplace(5u, 2);
    map.try_emplace(99999u, 3);
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.find(7u), nullptr);
    ASSERT_NE(map.find(99999u), nullptr);
    EXPECT_EQ(*map.find(99999u), 3);
}

} // namespace
