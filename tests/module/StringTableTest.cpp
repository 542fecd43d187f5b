#include "platform/kit/CStringLoader.h"
#include "resources/strings/Str.h"

#include <gtest/gtest.h>

#include <algorithm>

// The table is bound when the library loads, and ids are unique and sorted so that a lookup cannot pick
// the wrong row of a duplicate.
TEST(StringTable, IsBoundAtLoadWithUniqueSortedIds)
{
    EXPECT_EQ(qor::LoadStr(qor::Str::Warning), "Avvertimento");
    EXPECT_EQ(qor::LoadStr(qor::Str::Error), "Errore");

    const auto rows = qor::LibraryStringTable();
    EXPECT_TRUE(std::adjacent_find(rows.begin(), rows.end(),
                                   [](const auto& a, const auto& b) { return a.id >= b.id; }) == rows.end());
}
