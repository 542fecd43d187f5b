/*
 * Checks the three kinds of font behind IFontQUOR by measuring short texts and comparing the
 * extents with values worked out from a second source: the font file read directly, fixed cell
 * sizes, or the font's own per-character metrics. Extents are in font units from the first
 * baseline, with top positive and later lines of vertical text going negative. The Fonts fixture
 * opens the font context that TrueType measuring depends on, so a test that closes it must open it
 * again.
 */
#include "FontsFixture.h"

#include "platform/kit/String.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/render/VectorFont.h"
#include "view/fonts/CFontFoo.h"
#include "view/fonts/CFontTruetype.h"
#include "view/fonts/CFontVect.h"
#include "view/fonts/RegisterCADFonts.h"

#include <fstream>
#include <functional>
#include <vector>

namespace view::test {
namespace {

// Result of one measurement, comparable as a whole. The zero defaults are also the expected answer
// for a text with nothing to measure.
struct Extent
{
    int width = 0, top = 0, bottom = 0;
    friend bool operator==(const Extent&, const Extent&) = default;
};

Extent ExtentOf(const IFontQUOR& font, const char* text, bool horizontal)
{
    Extent e;
    font.GetTextExtent(text, horizontal, false, false, e.width, e.top, e.bottom);
    return e;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Extent;
// otherwise a failed comparison prints raw bytes.
void PrintTo(const Extent& e, std::ostream* os)
{
    *os << "{" << e.width << ", " << e.top << ", " << e.bottom << "}";
}

TEST_F(Fonts, EachVectorFontAnswersTheMetricsOfItsFile)
{
    for (std::string_view name : kVectorFontNames) {
        SCOPED_TRACE(std::string(name));
        const std::filesystem::path path = FontFile(std::string(name));
        // The same file is read a second time without CFontVect, so the expected numbers do not
        // come from the object under test.
        const render::VectorFont file = render::VectorFont::Read(path);
        const CFontVect font(krt::String(name), krt::String(path.string()));
        EXPECT_EQ(font.GetName(), krt::String(name));
        EXPECT_EQ(font.GetCapHeight(), static_cast<int>(file.CapHeight()));
        EXPECT_EQ(font.GetLeading(), static_cast<int>(file.Leading()));
        EXPECT_EQ(font.GetDescent(), static_cast<int>(file.Descent()));
        EXPECT_FALSE(font.IsTrueType());

        render::TTextVectInfos infos;
        ASSERT_TRUE(font.GetVectorData(infos));
        EXPECT_EQ(infos.firstChar, file.FirstChar());
        EXPECT_EQ(infos.fontByte, file.FontByte());
        EXPECT_EQ(infos.spacing, file.Spacing());
        EXPECT_EQ(infos.heightUnits, file.CapHeight());
        EXPECT_EQ(infos.glyphBlockSize, file.GlyphBlock().size());
        EXPECT_TRUE(std::equal(file.GlyphBlock().begin(), file.GlyphBlock().end(), infos.glyphData));

        // "Aè" is A and the Windows-1252 code 0xE8; control characters before it are skipped.
        const render::GlyphMetrics a = file.Metrics('A'), e = file.Metrics(0xE8);
        const int pitch = static_cast<int>(file.CapHeight() + file.Leading() + file.Descent());
        // The literal is split because a hex escape takes every hex digit that follows: "\x01A"
        // would be the single character 0x1A. Spacing is counted once, between the two letters and
        // not after the last, while top and bottom are the extremes of both.
        EXPECT_EQ(ExtentOf(font,
                           "\t\x01"
                           "Aè",
                           true),
                  (Extent{a.advance + static_cast<int>(file.Spacing()) + e.advance, std::max(a.top, e.top),
                          std::min(a.bottom, e.bottom)}));
        // Vertical text takes the wider advance and ignores the spacing. The tab uses up no line,
        // so "è" sits one pitch below "A", not two.
        EXPECT_EQ(ExtentOf(font, "A\tè", false), (Extent{std::max(a.advance, e.advance), a.top, e.bottom - pitch}));
        EXPECT_EQ(ExtentOf(font, "\t\n", true), Extent{});
        EXPECT_EQ(ExtentOf(font, "", false), Extent{});
    }
}

TEST_F(Fonts, VectorTextGrowsDownOneLinePitchForEachLaterCharacter)
{
    const CFontVect font("Txt", krt::String(FontFile("Txt").string()));
    const render::VectorFont& file = font.Font();
    const int pitch = font.GetCapHeight() + font.GetLeading() + font.GetDescent();
    // The third character stands two pitches under the first, hence 2 * pitch for three letters;
    // the top remains that of the first letter.
    EXPECT_EQ(ExtentOf(font, "III", false).bottom, file.Metrics('I').bottom - 2 * pitch);
    EXPECT_EQ(ExtentOf(font, "III", false).top, file.Metrics('I').top);
}

// Writes the bytes of the generated "Txt" font, changed by `spoil`, to a file of its own.
std::filesystem::path SpoiltCopy(const std::string& name, const std::function<void(std::vector<std::uint8_t>&)>& spoil)
{
    std::vector<std::uint8_t> bytes = render::VectorFont::Read(FontFile("Txt")).ToBytes();
    spoil(bytes);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / (name + ".vf2");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before a caller opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

// Overwrites four bytes in little-endian order, lowest byte first: 0x7FFFFFFF becomes FF FF FF 7F.
// The caller must make sure that at + 3 is still inside the vector.
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST_F(Fonts, ADamagedOrMissingFontFileIsRefused)
{
    EXPECT_THROW(CFontVect("Nope", krt::String((std::filesystem::temp_directory_path() / "Nope.vf2").string())),
                 CFontVect::fontFileNotFound);

    // Each case starts from good bytes and spoils one thing, so a refusal can be traced to that
    // damage. Cutting the last byte leaves the stored block size as it was, which makes the two
    // disagree.
    const struct
    {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
    } cases[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }},
        {"header cut", [](auto& b) { b.resize(100); }},
        {"block shorter than its size", [](auto& b) { b.resize(b.size() - 1); }},
        {"block size beyond the file", [](auto& b) { PutU32(b, 64, 0x7FFFFFFFu); }},
        {"cap height 0", [](auto& b) { PutU32(b, 72, 0); }},
        {"glyph offset outside the block", [](auto& b) { b[128] = 0xFF, b[129] = 0xFF; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path path = SpoiltCopy("Spoilt", c.spoil);
        // The handlers tell the two wrong outcomes apart: a font that loads reports "accepted",
        // and an exception of another type reports "another error". The expected exception is
        // swallowed so that the loop goes on to the next case.
        try {
            CFontVect font("Spoilt", krt::String(path.string()));
            ADD_FAILURE() << "accepted";
        } catch (const CFontVect::fontFileCorrupted&) {
        } catch (...) {
            ADD_FAILURE() << "another error";
        }
    }
}

TEST_F(Fonts, ThePlaceholderIsAnEightUnitCellPerCharacter)
{
    const CFontFoo font("Txt");
    EXPECT_EQ(font.GetCapHeight(), 8);
    EXPECT_EQ(font.GetLeading(), 0);
    EXPECT_EQ(font.GetDescent(), 0);
    render::TTextVectInfos infos;
    EXPECT_FALSE(font.GetVectorData(infos));
    EXPECT_EQ(ExtentOf(font, "abc", true), (Extent{24, 8, 0}));
    // Three stacked cells of 8: the first stands on the baseline and the other two reach down to
    // -2 * 8 = -16.
    EXPECT_EQ(ExtentOf(font, "abc", false), (Extent{8, 8, -16}));
    EXPECT_EQ(ExtentOf(font, "àè", true), (Extent{16, 8, 0})); // characters, not bytes
    EXPECT_EQ(ExtentOf(font, "", true), Extent{});
}

TEST_F(Fonts, ATrueTypeFamilyIsMeasuredAtHeightOneHundred)
{
    const std::vector<krt::String> families = SystemTrueTypeFamilies();
    // Has to be an ASSERT: front() on an empty vector below would be undefined behaviour.
    ASSERT_FALSE(families.empty());
    const CFontTruetype font(families.front());
    ASSERT_TRUE(font.IsMeasured());
    EXPECT_TRUE(font.IsTrueType());
    const CFontTruetype::TextMetrics& tm = font.GetTextMetrics();
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    // The bounds are wide because the family is whichever one the system lists first.
    EXPECT_GT(tm.ascent, 50);
    EXPECT_LT(tm.ascent, 150);
    // The cap height is the top of "A", a little below the ascent.
    EXPECT_EQ(font.GetCapHeight(), font.Top('A'));
    EXPECT_GT(font.GetCapHeight(), 40);
    EXPECT_LE(font.GetCapHeight(), tm.ascent);
    EXPECT_EQ(font.GetDescent(), tm.descent);
    EXPECT_LT(font.Bottom('g'), 0);
    // Accented letters are measured by their Windows-1252 code: "è" is as wide as "e" and taller.
    EXPECT_GT(font.Advance(0xE8), 0);
    EXPECT_GT(font.Top(0xE8), font.Top('e'));

    EXPECT_EQ(ExtentOf(font, "Ag", true),
              (Extent{font.Advance('A') + font.Advance('g'), font.Top('A'), font.Bottom('g')}));
    // Vertical TrueType text stacks by each glyph's own height, not by a fixed pitch. With "A"
    // from 0 to 70 and "g" from -20 to 50, the bottom is 0 - 20 - 50 = -70.
    EXPECT_EQ(ExtentOf(font, "Ag", false), (Extent{std::max(font.Advance('A'), font.Advance('g')), font.Top('A'),
                                                   font.Bottom('A') + font.Bottom('g') - font.Top('g')}));
    EXPECT_EQ(ExtentOf(font, "\t", true), Extent{});

    // Vertical text is moved along the text's up direction by a line of the font, scaled to the text.
    const qor::CTextContext context("x", 2.0);
    const krt::geom::Matrix44 identity;
    // Starting dx at 1 makes the check below fail if the call leaves it untouched, since unrotated
    // text must move only in y.
    double dx = 1.0, dy = 0.0;
    ASSERT_TRUE(font.GetVerticalOffset(TDeviceMapping{}, context, identity, false, false, dx, dy));
    // Line height scaled by text height over ascent: with no external leading, height 110 and
    // ascent 90, a text of height 2 moves by 110 * 2 / 90, about 2.44.
    const double k = (tm.externalLeading + tm.height) * 2.0 / tm.ascent;
    EXPECT_NEAR(dx, 0.0, 1e-12);
    EXPECT_NEAR(dy, k, 1e-12);
    // The flag now set to true reverses the direction and keeps the distance.
    font.GetVerticalOffset(TDeviceMapping{}, context, identity, true, false, dx, dy);
    EXPECT_NEAR(dy, -k, 1e-12);
}

TEST_F(Fonts, WithTheFontContextClosedATrueTypeFontAnswersPlaceholderCells)
{
    // The font must be constructed after the context is closed, as the test is about a font that
    // could not be measured. Each character then counts as a cell 100 wide and 100 high.
    CloseFontDC();
    const CFontTruetype font("Any");
    EXPECT_FALSE(font.IsMeasured());
    EXPECT_EQ(font.GetCapHeight(), CFontTruetype::kMeasureHeight);
    EXPECT_EQ(ExtentOf(font, "ab", true), (Extent{200, 100, 0}));
    EXPECT_TRUE(OpenFontDC());
}

} // namespace
} // namespace view::test
