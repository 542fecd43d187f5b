#include "module/Version.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string_view>

// The host prints this in --version and the about box; it must be three dotted numbers.
TEST(Version, IsThreeDottedNumbers)
{
    std::string_view text = qor::LibraryVersion();
    for (int part = 0; part < 3; ++part) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        ASSERT_EQ(error, std::errc()) << text;
        text.remove_prefix(static_cast<size_t>(end - text.data()));
        if (part < 2) {
            ASSERT_TRUE(text.starts_with('.'));
            text.remove_prefix(1);
        }
    }
    EXPECT_TRUE(text.empty());
}
