// A vector font of the ".vf2" format: stroke glyphs indexed by Windows-1252 code, read from and written to
// disk with every size, offset and stroke checked, so that a damaged file is refused before anything draws it.
//
// File layout, little-endian:
//
//   offset size  meaning
//        0    4  magic, the bytes "VWfv"
//        4   60  free text: the font's name and origin, NUL-padded (never interpreted)
//       64    4  u32 size in bytes of the glyph block
//       68    1  font byte: the stroke encoding of the glyph records (kStrokeEncoding)
//       69    1  code of the first character
//       70    2  zero
//       72    4  u32 cap height, the font's height units; never 0
//       76    4  u32 spacing added between characters
//       80    4  u32 leading: cap height + leading + descent is the line pitch of vertical text
//       84    4  u32 descent below the baseline
//       88    4  u32 x-height (top of the lower-case letters), kept for renderers
//       92   36  zero
//      128 size  glyph block
//
// Glyph block: a table of u16 offsets, entry c - first for each code c from the first character to 255, each
// the byte offset of that character's glyph record from the start of the block (records may be shared),
// then the glyph records. All values are in font units, x to the right from the glyph's origin, y up from
// the baseline.
//
// Glyph record, stroke encoding 1:
//
//   byte 0   u8 number of strokes S
//   byte 1   u8 advance width
//   byte 2   i8 bottom, the lowest y of the glyph's ink (0 without ink)
//   byte 3   i8 top, the highest y of the glyph's ink (0 without ink)
//   then S strokes, each a u8 point count n (1 to 255) followed by n points (i8 x, i8 y): the pen moves up
//            to the first point and down through the others; a stroke of one point is a dot
//   then     u8 0, the end marker
//
// Every point's y lies within [bottom, top]; the reader refuses a record that breaks any of these rules.
#pragma once

#include "platform/geometry/Point.h"
#include "platform/render/RenderTypes.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace render {

// Any reason a ".vf2" file cannot be used; the message says which file and why.
class VectorFontError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The file does not exist or cannot be opened.
class VectorFontNotFound : public VectorFontError
{
public:
    using VectorFontError::VectorFontError;
};

// The file exists but breaks the format: truncated, bad magic, an offset or stroke outside the block, ...
class VectorFontCorrupted : public VectorFontError
{
public:
    using VectorFontError::VectorFontError;
};

// A point of a glyph in font units, y up from the baseline.
struct FontPoint
{
    int x = 0;
    int y = 0;
    friend bool operator==(const FontPoint&, const FontPoint&) = default;
};

// One pen-down run; a single point is a dot.
using GlyphStroke = std::vector<FontPoint>;

struct GlyphMetrics
{
    int advance = 0;
    int bottom = 0;
    int top = 0;
    friend bool operator==(const GlyphMetrics&, const GlyphMetrics&) = default;
};

// A glyph as the generator designs it; bottom and top follow from the strokes when it is encoded.
struct GlyphDesign
{
    int advance = 0;
    std::vector<GlyphStroke> strokes;
};

// Everything a ".vf2" file holds, in the form a generator builds it.
struct VectorFontDesign
{
    std::string description; // free text of the header, at most 59 bytes
    std::uint8_t firstChar = 32;
    std::uint32_t capHeight = 0;
    std::uint32_t spacing = 0;
    std::uint32_t leading = 0;
    std::uint32_t descent = 0;
    std::uint32_t xHeight = 0;
    std::vector<GlyphDesign> glyphs; // glyphs[c - firstChar] for each code c from firstChar to 255
};

class VectorFont
{
public:
    static constexpr std::size_t kHeaderSize = 128;
    static constexpr std::uint8_t kStrokeEncoding = 1;
    static constexpr std::array<char, 4> kMagic = {'V', 'W', 'f', 'v'};

    // Reads and validates a file; throws VectorFontNotFound or VectorFontCorrupted.
    static VectorFont Read(const std::filesystem::path& path);
    // Validates the bytes of a whole file; `where` names it in error messages.
    static VectorFont FromBytes(std::span<const std::uint8_t> file, const std::string& where);
    // Encodes a design; throws std::invalid_argument when it does not fit the format.
    static VectorFont Encode(const VectorFontDesign& design);

    // The whole file, and writing it through a temporary file beside the target, so that a failure leaves
    // an earlier file whole; throws std::runtime_error when it cannot be written.
    std::vector<std::uint8_t> ToBytes() const;
    void Write(const std::filesystem::path& path) const;

    std::uint8_t FontByte() const { return fontByte_; }
    std::uint8_t FirstChar() const { return firstChar_; }
    std::uint32_t CapHeight() const { return capHeight_; }
    std::uint32_t Spacing() const { return spacing_; }
    std::uint32_t Leading() const { return leading_; }
    std::uint32_t Descent() const { return descent_; }
    std::uint32_t XHeight() const { return xHeight_; }
    const std::string& Description() const { return description_; }

    bool HasGlyph(unsigned code) const { return code >= firstChar_ && code <= 255; }
    // Advance, bottom and top of a character; all zero for a code below the first character.
    GlyphMetrics Metrics(unsigned code) const;
    // The strokes of a character in font units; empty for a code below the first character.
    std::vector<GlyphStroke> Strokes(unsigned code) const;

    // The glyph block as the renderer receives it: the offset table at its start, then the records.
    std::span<const std::uint8_t> GlyphBlock() const { return block_; }
    std::uint16_t GlyphOffset(unsigned code) const;

    // Reading a validated block as the renderer receives it (see the file comment), without a VectorFont.
    static std::uint16_t RecordOffset(std::span<const std::uint8_t> block, std::uint8_t firstChar, unsigned code);
    static GlyphMetrics DecodeMetrics(std::span<const std::uint8_t> block, std::uint16_t offset);
    static std::vector<GlyphStroke> DecodeStrokes(std::span<const std::uint8_t> block, std::uint16_t offset);

private:
    VectorFont() = default;
    void Validate(const std::string& where) const;

    std::string description_;
    std::uint8_t fontByte_ = kStrokeEncoding;
    std::uint8_t firstChar_ = 32;
    std::uint32_t capHeight_ = 0;
    std::uint32_t spacing_ = 0;
    std::uint32_t leading_ = 0;
    std::uint32_t descent_ = 0;
    std::uint32_t xHeight_ = 0;
    std::vector<std::uint8_t> block_;
};

// Lays out a string of a vector font in font units (horizontal or vertical as the infos say) and hands each
// stroke, its points mapped by map (font units to whatever the caller draws in), to draw.
template <class Map, class Draw>
void WalkGlyphs(const krt::String& text, const TTextVectInfos& infos, Map map, Draw draw)
{
    const std::span<const std::uint8_t> block(infos.glyphData, infos.glyphBlockSize);
    const std::string bytes = text.ToCodePage();
    const double pitch = static_cast<double>(infos.heightUnits) + infos.leading + infos.descent;
    double cursor = 0.0;
    std::vector<krt::geom::PNT_3D> mapped;
    for (unsigned char ch : bytes) {
        const unsigned code = ch;
        if (code < infos.firstChar)
            continue;
        const std::uint16_t offset = VectorFont::RecordOffset(block, infos.firstChar, code);
        const GlyphMetrics metrics = VectorFont::DecodeMetrics(block, offset);
        const double dx = infos.horizontal ? cursor : 0.0;
        const double dy = infos.horizontal ? 0.0 : -cursor;
        for (const GlyphStroke& stroke : VectorFont::DecodeStrokes(block, offset)) {
            mapped.clear();
            for (const FontPoint& p : stroke)
                mapped.push_back(map(p.x + dx, p.y + dy));
            draw(mapped);
        }
        cursor += infos.horizontal ? metrics.advance + static_cast<double>(infos.spacing) : pitch;
    }
}

// The strokes of a text in the view plane: font units (y up) through the glyph matrix to window pixels (y
// down), the text's height in pixels, from the pixel of its origin; depth the origin's z.
template <class Draw>
void WalkViewPlaneText(const krt::String& text, const TTextVectInfos& infos, double originX, double originY, Draw draw)
{
    if (infos.heightUnits == 0 || !infos.glyphData)
        return;
    const double k = static_cast<double>(infos.height) / infos.heightUnits;
    const double m11 = infos.glyphMatrix.eM11 / 65536.0, m12 = infos.glyphMatrix.eM12 / 65536.0;
    const double m21 = infos.glyphMatrix.eM21 / 65536.0, m22 = infos.glyphMatrix.eM22 / 65536.0;
    WalkGlyphs(
        text, infos,
        [&](double u, double v) {
            return krt::geom::PNT_3D{originX + k * (m11 * u + m21 * v), originY - k * (m12 * u + m22 * v),
                                     infos.origin.z};
        },
        draw);
}

// The strokes of a text in space: font units scaled, sheared and turned in the world XY plane about the
// origin, as world points.
template <class Draw>
void WalkSpaceText(const krt::String& text, const TTextVectInfos& infos, Draw draw)
{
    if (!infos.glyphData)
        return;
    const double c = std::cos(infos.rotation), sn = std::sin(infos.rotation);
    const double shear = infos.oblique != 0.0 ? -std::tan(infos.oblique) : 0.0;
    WalkGlyphs(
        text, infos,
        [&](double u, double v) {
            const double x = (u + shear * v) * infos.xScale;
            const double y = v * infos.yScale;
            return krt::geom::PNT_3D{infos.origin.x + x * c - y * sn, infos.origin.y + x * sn + y * c, infos.origin.z};
        },
        draw);
}

} // namespace render
