// The eleven fonts the build generates: they load, they cover what Italian drawings write, Mono is fixed-pitch.
#include "platform/render/VectorFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

using render::VectorFont;

namespace {

// Each name is both a file stem for Load() and a test-name suffix, so it must be unique and hold
// only characters that GoogleTest accepts in names.
const char* const kFontNames[] = {"Txt",    "SanSerif", "Gothic", "Triplex", "Bold", "Simplex",
                                  "Script", "Euro",     "Lcom",   "Tscr",    "Mono"};

VectorFont Load(const std::string& name)
{
    return VectorFont::Read(std::filesystem::path(QOR_FONTS_DIR) / (name + ".vf2"));
}

// Windows-1252 codes of accented letters and their base letters.
struct Accented
{
    // Unsigned, because these codes lie above 127, where a signed char would be negative.
    unsigned code;
    char base;
};
constexpr Accented kItalianLower[] = {{0xE0, 'a'}, {0xE8, 'e'}, {0xE9, 'e'}, {0xEC, 'i'}, {0xF2, 'o'},
                                      {0xF9, 'u'}, {0xE1, 'a'}, {0xED, 'i'}, {0xF3, 'o'}, {0xFA, 'u'},
                                      {0xFC, 'u'}, {0xF6, 'o'}, {0xE4, 'a'}, {0xF1, 'n'}};
constexpr Accented kItalianUpper[] = {{0xC0, 'A'}, {0xC8, 'E'}, {0xC9, 'E'}, {0xCC, 'I'}, {0xD2, 'O'},
                                      {0xD9, 'U'}, {0xC1, 'A'}, {0xCD, 'I'}, {0xD3, 'O'}, {0xDA, 'U'},
                                      {0xDC, 'U'}, {0xD6, 'O'}, {0xC4, 'A'}, {0xD1, 'N'}};
constexpr unsigned kUndefinedCode = 0x81; // no character in Windows-1252: the missing-glyph box
constexpr unsigned kSigns[] = {0xB0, 0xB1, 0xD8, 0xF8, 0xB5, 0xB2, 0xB3, 0xBD,
                               0x80, 0x89, 0xA3, 0xD7, 0x96, 0xAB, 0xBB};

class GeneratedFont : public testing::TestWithParam<const char*>
{};

TEST_P(GeneratedFont, LoadsWithRealMetrics)
{
    const VectorFont font = Load(GetParam());
    EXPECT_EQ(font.FirstChar(), 32);
    // Cap height is defined by the H, which must also stand exactly on the baseline.
    EXPECT_EQ(font.CapHeight(), static_cast<std::uint32_t>(font.Metrics('H').top));
    EXPECT_EQ(font.Metrics('H').bottom, 0);
    // Integer division: a cap height of 21 asks for an x-height from 8 to 20.
    EXPECT_GT(font.XHeight(), font.CapHeight() / 3);
    EXPECT_LT(font.XHeight(), font.CapHeight());
    // Descent is a positive depth while bottoms below the baseline are negative: a bottom of -7
    // means a descent of 7.
    EXPECT_EQ(static_cast<int>(font.Descent()), -font.Metrics('p').bottom);
    EXPECT_GT(font.Leading(), 0u);
    EXPECT_GT(font.Metrics(' ').advance, 0);
    // A space moves the pen on but draws nothing; the printable codes after it must draw
    // something.
    EXPECT_TRUE(font.Strokes(' ').empty());
    for (char c = '!'; c <= '~'; ++c)
        EXPECT_FALSE(font.Strokes(c).empty()) << c;
}

TEST_P(GeneratedFont, AccentedLettersCarryTheirAccents)
{
    const VectorFont font = Load(GetParam());
    const int xHeight = static_cast<int>(font.XHeight());
    const int cap = static_cast<int>(font.CapHeight());
    // Each is its base letter with more strokes above, at the same advance; on the i they replace the dot.
    const auto carriesAccent = [&](const Accented& letter, int above) {
        const auto strokes = font.Strokes(letter.code);
        // Strokes are compared whole, point for point, so a base letter that was shifted or
        // rescaled under its accent would not be found.
        const auto has = [&strokes](const render::GlyphStroke& s) {
            return std::find(strokes.begin(), strokes.end(), s) != strokes.end();
        };
        for (const render::GlyphStroke& stroke : font.Strokes(letter.base)) {
            // Only a stroke of the i lying wholly above the x-height by more than a tenth of the
            // cap height is its dot. With x-height 14 and cap 21, each point must be above 16.
            const bool dot = letter.base == 'i' && std::all_of(stroke.begin(), stroke.end(), [&](render::FontPoint p) {
                                 return p.y > xHeight + cap / 10;
                             });
            // Unequal booleans mean exactly one holds: an ordinary base stroke must be present in
            // the accented letter, and the dot must be absent.
            EXPECT_NE(has(stroke), dot) << std::hex << letter.code;
        }
        EXPECT_GT(font.Metrics(letter.code).top, above) << std::hex << letter.code;
        // The i gives up its dot, so one stroke less is expected from it: with a stem and a dot,
        // the accented form needs more than one stroke, the stem plus an accent.
        EXPECT_GT(strokes.size(), font.Strokes(letter.base).size() - (letter.base == 'i')) << std::hex << letter.code;
        EXPECT_EQ(font.Metrics(letter.code).advance, font.Metrics(letter.base).advance) << std::hex << letter.code;
    };
    // The height to exceed depends on the case: small letters are measured from the x-height,
    // capitals from the cap height, each with a tenth of the cap height added.
    for (const Accented& letter : kItalianLower)
        carriesAccent(letter, xHeight + cap / 10);
    for (const Accented& letter : kItalianUpper)
        carriesAccent(letter, cap + cap / 10);
    // The cedilla hangs below the baseline.
    EXPECT_LT(font.Metrics(0xE7).bottom, font.Metrics('c').bottom);
    EXPECT_LT(font.Metrics(0xC7).bottom, font.Metrics('C').bottom);
}

TEST_P(GeneratedFont, SignsHaveGlyphsOfTheirOwn)
{
    const VectorFont font = Load(GetParam());
    for (unsigned code : kSigns) {
        // Sharing an offset with the undefined code would mean that the sign is drawn as the
        // missing-glyph box.
        EXPECT_NE(font.GlyphOffset(code), font.GlyphOffset(kUndefinedCode)) << std::hex << code;
        EXPECT_FALSE(font.Strokes(code).empty()) << std::hex << code;
    }
    EXPECT_LT(font.Metrics(0xB0).bottom, font.CapHeight()); // the degree sign sits at the cap height
    EXPECT_GT(font.Metrics(0xB0).bottom, static_cast<int>(font.CapHeight()) / 2);
}

// The last argument names each instance after its font, so a failure shows the font rather than an
// index.
INSTANTIATE_TEST_SUITE_P(AllFonts, GeneratedFont, testing::ValuesIn(kFontNames),
                         [](const testing::TestParamInfo<const char*>& font) { return std::string(font.param); });

TEST(GeneratedFonts, MonoIsFixedPitchAndTheOthersAreNot)
{
    const VectorFont mono = Load("Mono");
    const int cell = mono.Metrics('M').advance;
    // The range includes undefined codes such as 0x81, so the missing-glyph box must keep the cell
    // width too.
    for (unsigned code = 32; code <= 255; ++code)
        EXPECT_EQ(mono.Metrics(code).advance, cell) << code;
    const VectorFont simplex = Load("Simplex");
    // Only Simplex is measured here, standing for the proportional fonts.
    EXPECT_LT(simplex.Metrics('i').advance, simplex.Metrics('m').advance);
}

} // namespace
