/*
 * Builds glyph infos with a style font that has no vector data and checks what the fallback font
 * contributes. A vector fallback must supply the glyphs and the scale; without one the result must
 * still be well formed, with no glyph bytes and a height of one unit.
 */
#include "view/drawmgr/TextVectInfos.h"

#include "platform/kit/Ref.h"
#include "view/fonts/CFontFoo.h"
#include "view/fonts/CFontVect.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace view::test {
namespace {

TEST(TextVectInfos, AVectorFontGivesItsGlyphsAndCapHeight)
{
    const std::filesystem::path path = std::filesystem::path(QOR_FONTS_DIR) / "Txt.vf2";
    const auto txt = krt::Ref<CFontVect>::Adopt(new CFontVect("Txt", krt::String(path.string())));
    const auto placeholder = krt::Ref<CFontFoo>::Adopt(new CFontFoo("?"));

    // The style's font gives nothing: the fallback serves.
    const render::TTextVectInfos infos = MakeTextVectInfos(placeholder.get(), txt.get(), false, "Standard");
    ASSERT_NE(infos.glyphData, nullptr);
    EXPECT_GT(infos.glyphBlockSize, 0u);
    EXPECT_EQ(infos.heightUnits, static_cast<std::uint32_t>(txt->GetCapHeight()));
    // Scale is the reciprocal of the cap height, so a cap height of 20 units would give 0.05 and
    // capitals come out one unit high.
    EXPECT_DOUBLE_EQ(infos.yScale, 1.0 / txt->GetCapHeight());
    EXPECT_DOUBLE_EQ(infos.xScale, infos.yScale);
    EXPECT_FALSE(infos.horizontal);
    EXPECT_EQ(infos.fontName, krt::String("Standard"));
}

TEST(TextVectInfos, NoVectorFontGivesAnEmptyGlyphSetOfUnitHeight)
{
    const auto placeholder = krt::Ref<CFontFoo>::Adopt(new CFontFoo("?"));
    // A missing fallback and one without glyphs must end alike. The casts give both list entries
    // one type, which the braced list needs.
    for (const IFontQUOR* fallback :
         {static_cast<const IFontQUOR*>(nullptr), static_cast<const IFontQUOR*>(placeholder.get())}) {
        const render::TTextVectInfos infos = MakeTextVectInfos(placeholder.get(), fallback, true, "Standard");
        EXPECT_EQ(infos.glyphData, nullptr);
        EXPECT_EQ(infos.glyphBlockSize, 0u);
        EXPECT_EQ(infos.heightUnits, 1u);
        EXPECT_DOUBLE_EQ(infos.yScale, 1.0);
    }
}

} // namespace
} // namespace view::test
