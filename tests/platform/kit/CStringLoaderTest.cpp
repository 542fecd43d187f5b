/*
 * Checks text lookup by number, both in a loader built on a local table and through the shared
 * library loader.
 */
#include "platform/kit/CStringLoader.h"
#include "platform/kit/GModule.h"

#include <gtest/gtest.h>

namespace {

// Deliberately unsorted, with a repeated id and an empty text.
constexpr krt::StringTableEntry kTable[] = {
    {10516, "Tangente..."},
    {10406, "Il valore non e' compreso tra %f e %f"},
    {10491, "Fine"},
    {10491, "duplicate"},
    {7, ""},
};

TEST(StringLoader, FindsTextsByIdWhateverTheirOrder)
{
    const krt::CStringLoader loader(kTable);
    EXPECT_EQ(loader.LoadStr(10516), "Tangente...");
    // Of two entries with the same id, the first wins.
    EXPECT_EQ(loader.LoadStr(10491), "Fine");
    EXPECT_EQ(loader.GetStringLength(10516), 11u);
    krt::String text = "stale";
    // The result tells an existing empty text from a missing id; the output is overwritten either
    // way.
    EXPECT_TRUE(loader.LoadStr(7, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(loader.LoadStr(1, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(loader.LoadStr(99999), "");
    EXPECT_EQ(loader.GetStringLength(99999), 0u);
}

TEST(StringLoader, TheLibraryModuleReadsTheBoundTable)
{
    constexpr krt::StringTableEntry table[] = {{10334, "Città"}};
    krt::CStringLoader::Library().Bind(table);
    EXPECT_EQ(krt::GModule::Library().loadString(10334), "Città");
    EXPECT_EQ(krt::LoadStr(10334), "Città");
    // Counts characters, not bytes: "à" takes two in UTF-8.
    EXPECT_EQ(krt::CStringLoader::Library().GetStringLength(10334), 5u);
    // The library loader is shared, so the local table is unbound before it goes out of scope.
    krt::CStringLoader::Library().Bind({});
    EXPECT_FALSE(krt::CStringLoader::Library().IsBound());
}

} // namespace
