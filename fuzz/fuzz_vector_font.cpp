// The vector font reader on any bytes: a file is refused as corrupted or every glyph of it decodes, and a
// font read writes back to bytes that read to the same font.
#include "FuzzSupport.h"

#include "platform/render/VectorFont.h"

using namespace qor::fuzz;
using namespace render;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    std::optional<VectorFont> font;
    try {
        font = VectorFont::FromBytes({bytes, size}, "fuzz.vf2");
    } catch (const VectorFontCorrupted&) {
        return 0;
    }
    for (unsigned code = 0; code <= 255; ++code) {
        const GlyphMetrics metrics = font->Metrics(code);
        const std::vector<GlyphStroke> strokes = font->Strokes(code);
        if (!font->HasGlyph(code))
            Require(strokes.empty() && metrics == GlyphMetrics{}, "no glyph below the first character");
    }
    const std::vector<std::uint8_t> written = font->ToBytes();
    const VectorFont again = VectorFont::FromBytes(written, "again.vf2");
    Require(again.ToBytes() == written, "a font read writes back the same");
    for (unsigned code = font->FirstChar(); code <= 255; ++code)
        Require(again.Strokes(code) == font->Strokes(code) && again.Metrics(code) == font->Metrics(code),
                "a written font has the same glyphs");
    return 0;
}
