// The packed display word: fields land in their bits and setters leave the others alone.
#include "displaylist/util/DisplayEntWord.h"

#include <gtest/gtest.h>

using namespace displaylist;

TEST(DisplayEntWord, PacksEachFieldIntoItsBits)
{
    std::uint32_t word = 0;
    PackDisplayEntWord(0x123456, 29, true, true, false, &word);
    EXPECT_EQ(word, 0xDD123456u);
    EXPECT_EQ(GetDisplayEntRGB(word), 0x123456u);
    EXPECT_EQ(GetDisplayEntLineWeight(word), 29);
    EXPECT_TRUE(IsDisplayEntVisible(word));
    EXPECT_FALSE(IsDisplayEntSelected(word));

    PackDisplayEntWord(0x123456, 29, true, true, true, &word);
    EXPECT_EQ(word >> 24, 0xFDu);
    EXPECT_EQ(SetDisplayEntSelected(false, &word), 0u);
    EXPECT_EQ(word, 0xDD123456u);
    EXPECT_EQ(SetDisplayEntSelected(true, &word), 0x20000000u);
    EXPECT_TRUE(IsDisplayEntSelected(word));

    // Wider values keep only their low bits.
    PackDisplayEntWord(0xAB123456, 0xFF, false, false, false, &word);
    EXPECT_EQ(word, 0x1F123456u);
    SetDisplayEntRGB(0xFF00FF00, &word);
    EXPECT_EQ(word, 0x1F00FF00u);
}
