/*
 * Loads a vector font file, hands its glyph block to renderers and measures text with its glyph
 * metrics. The file is read while the object is being constructed, so a font that exists is a font
 * that was loaded, and the other methods only read from it.
 */
#include "view/fonts/CFontVect.h"

#include "platform/kit/SpecialFolders.h"

#include <algorithm>
#include <filesystem>

namespace view {

namespace {

// Translates the reader's errors into this class's own types, so that a caller can skip a bad font
// by catching fontFileError alone. Other exceptions pass through unchanged.
render::VectorFont ReadFontFile(const krt::String& path)
{
    try {
        const krt::String native = krt::NormalizeSeparators(path.c_str());
        return render::VectorFont::Read(std::filesystem::path(native.c_str()));
    } catch (const render::VectorFontNotFound&) {
        throw CFontVect::fontFileNotFound{};
    } catch (const render::VectorFontError&) {
        throw CFontVect::fontFileCorrupted{};
    }
}

} // namespace

CFontVect::CFontVect(krt::String name, const krt::String& path) : IFontQUOR(std::move(name)), m_font(ReadFontFile(path))
{}

bool CFontVect::GetVectorData(render::TTextVectInfos& out) const
{
    const auto block = m_font.GlyphBlock();
    out.firstChar = m_font.FirstChar();
    out.fontByte = m_font.FontByte();
    out.spacing = m_font.Spacing();
    // Data and index both get the start address of the same block.
    out.glyphData = block.data();
    out.glyphIndex = block.data();
    out.glyphBlockSize = static_cast<std::uint32_t>(block.size());
    out.height = m_font.CapHeight();
    out.heightUnits = m_font.CapHeight();
    out.leading = m_font.Leading();
    out.descent = m_font.Descent();
    return true;
}

void CFontVect::GetTextExtent(const char* text, bool horizontal, bool, bool, int& width, int& top, int& bottom) const
{
    width = top = bottom = 0;
    const std::string codes = krt::String(text).ToCodePage();
    const unsigned first = m_font.FirstChar();
    auto it = std::find_if(codes.begin(), codes.end(), [&](char c) { return static_cast<unsigned char>(c) >= first; });
    if (it == codes.end())
        return;
    const render::GlyphMetrics m0 = m_font.Metrics(static_cast<unsigned char>(*it));
    width = m0.advance;
    top = m0.top;
    bottom = m0.bottom;
    // The distance between the baselines of stacked characters: cap height 20, leading 6 and
    // descent 6 give 32, so a third character with bottom 0 ends at -64.
    const int pitch = static_cast<int>(m_font.CapHeight() + m_font.Leading() + m_font.Descent());
    int later = 0;
    for (++it; it != codes.end(); ++it) {
        const unsigned code = static_cast<unsigned char>(*it);
        // Codes below the font's first character take neither width nor a row.
        if (code < first)
            continue;
        const render::GlyphMetrics m = m_font.Metrics(code);
        if (horizontal) {
            // Spacing is added before each later character, so n characters have n - 1 gaps.
            width += static_cast<int>(m_font.Spacing()) + m.advance;
            bottom = std::min(bottom, m.bottom);
            top = std::max(top, m.top);
        } else {
            ++later;
            width = std::max(width, m.advance);
            bottom = m.bottom - later * pitch;
        }
    }
}

} // namespace view
