/*
 * Checks colour and linetype lookups against chosen values and against rules that hold across the
 * tables. Colours are compared as packed integers with red in the low byte. Linetype lookups
 * return a one-based position, with 0 for names that have no pattern entry, so tests that go back
 * to the table subtract one. The tests change nothing and can run in any order.
 */
#include "platform/render/StandardTables.h"

#include <gtest/gtest.h>

using render::GetStdLtypeIndex;
using render::StandardColour;

namespace {

// Red goes in the low byte, so Rgb(255, 127, 0) is 0x007FFF, the reverse of the usual hex
// notation.
constexpr std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r | g << 8 | b << 16);
}

TEST(StandardColours, LandmarkEntries)
{
    const struct
    {
        int index;
        std::uint32_t rgb;
    } landmarks[] = {
        {1, Rgb(255, 0, 0)},     {2, Rgb(255, 255, 0)},   {3, Rgb(0, 255, 0)},       {4, Rgb(0, 255, 255)},
        {5, Rgb(0, 0, 255)},     {6, Rgb(255, 0, 255)},   {7, Rgb(255, 255, 255)},   {8, Rgb(128, 128, 128)},
        {9, Rgb(192, 192, 192)}, {10, Rgb(255, 0, 0)},    {11, Rgb(255, 127, 127)},  {12, Rgb(165, 0, 0)},
        {14, Rgb(127, 0, 0)},    {19, Rgb(38, 19, 19)},   {20, Rgb(255, 63, 0)},     {21, Rgb(255, 159, 127)},
        {30, Rgb(255, 127, 0)},  {50, Rgb(255, 255, 0)},  {90, Rgb(0, 255, 0)},      {130, Rgb(0, 255, 255)},
        {170, Rgb(0, 0, 255)},   {210, Rgb(255, 0, 255)}, {171, Rgb(127, 127, 255)}, {249, Rgb(38, 19, 23)},
        {250, Rgb(51, 51, 51)},  {251, Rgb(91, 91, 91)},  {254, Rgb(214, 214, 214)}, {255, Rgb(255, 255, 255)},
    };
    for (const auto& [index, rgb] : landmarks)
        EXPECT_EQ(StandardColour(index), rgb) << index;
    // The two special indices and a negative one all give 0 instead of failing.
    EXPECT_EQ(StandardColour(render::kColourByBlock), 0u);
    EXPECT_EQ(StandardColour(render::kColourByLayer), 0u);
    EXPECT_EQ(StandardColour(-1), 0u);
}

// Shades are compared two apart because even and odd ones form separate series: 12 must be darker
// than 10, and 13 darker than 11. The last pair is 249 against 247.
TEST(StandardColours, EveryHueDimsThroughItsShades)
{
    const auto brightest = [](std::uint32_t c) { return std::max({c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF}); };
    for (int hue = 0; hue < 24; ++hue)
        for (int shade = 2; shade < 10; ++shade)
            EXPECT_LT(brightest(StandardColour(10 + 10 * hue + shade)),
                      brightest(StandardColour(10 + 10 * hue + shade - 2)))
                << 10 + 10 * hue + shade;
}

// The whole name must match: a trailing space or a partial name such as DOTX gives 0, as do
// Continuous and ByLayer.
TEST(StandardLinetypes, IndexByNameIgnoringCase)
{
    const struct
    {
        const char* name;
        std::uint32_t index;
    } cases[] = {{"hidden2", 29},       {"Continuous", 0}, {"DOT", 25},    {"DOTX2", 27},     {"ByLayer", 0},
                 {"acad_iso02w100", 1}, {"BORDER", 10},    {"dashed", 19}, {"PHANTOMX2", 33}, {"", 0},
                 {"DOT ", 0},           {"DOTX", 0}};
    for (const auto& [name, index] : cases)
        EXPECT_EQ(GetStdLtypeIndex(name), index) << name;
    // Finding each name at its own position also proves that no two entries share a name, even in
    // different case.
    for (std::size_t i = 0; i < render::kStandardLinetypes.size(); ++i)
        EXPECT_EQ(GetStdLtypeIndex(render::kStandardLinetypes[i].name), i + 1);
}

TEST(StandardLinetypes, PatternsAlternateDrawnAndSkipped)
{
    for (const render::StandardLinetype& linetype : render::kStandardLinetypes) {
        ASSERT_GE(linetype.pattern.size(), 2u) << linetype.name;
        ASSERT_EQ(linetype.pattern.size() % 2, 0u) << linetype.name;
        // Even positions are drawn and may be zero; odd positions are gaps and must be strictly
        // negative.
        for (std::size_t i = 0; i < linetype.pattern.size(); ++i)
            EXPECT_EQ(linetype.pattern[i] >= 0, i % 2 == 0) << linetype.name << " " << i;
        EXPECT_FALSE(linetype.description.empty());
    }
    // The 2 and X2 variants are the same pattern at half and double size.
    const auto& dashed = render::kStandardLinetypes[GetStdLtypeIndex("DASHED") - 1].pattern;
    const auto& half = render::kStandardLinetypes[GetStdLtypeIndex("DASHED2") - 1].pattern;
    const auto& twice = render::kStandardLinetypes[GetStdLtypeIndex("DASHEDX2") - 1].pattern;
    for (std::size_t i = 0; i < dashed.size(); ++i) {
        EXPECT_DOUBLE_EQ(half[i] * 2, dashed[i]);
        EXPECT_DOUBLE_EQ(twice[i] / 2, dashed[i]);
    }
}

} // namespace
