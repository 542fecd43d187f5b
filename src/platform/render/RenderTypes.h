// The plain records that pass between the drawing code and the renderers: pixel points and rectangles, the
// fixed-point glyph matrix, the vector-text record, printer pens and the line-width settings.
#pragma once

#include "platform/geometry/Point.h"
#include "platform/kit/String.h"

#include <cstdint>

namespace render {

// A vertex in window pixels (x right, y down from the viewport's upper-left pixel; whole coordinates are pixel
// centres, for lines, points, fills and images alike) with its view depth. The
// display entities keep their vertices as cells of a local-origin window and map them here before drawing, so
// the coordinates use the whole i32 range when zoomed far in: the renderers subtract in 64 bits and clip.
struct TPixelPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    double depth = 0.0;
    friend bool operator==(const TPixelPoint&, const TPixelPoint&) = default;
};

// A rectangle of window pixels, edges inclusive (right and bottom are the last pixel inside).
struct TPixelRect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = -1;
    std::int32_t bottom = -1;

    bool IsEmpty() const { return right < left || bottom < top; }
    friend bool operator==(const TPixelRect&, const TPixelRect&) = default;
};

// 16.16 fixed-point glyph transformation: (x, y) of the glyph becomes (m11 x + m21 y, m12 x + m22 y).
struct MAT2
{
    std::int32_t eM11 = 65536;
    std::int32_t eM12 = 0;
    std::int32_t eM21 = 0;
    std::int32_t eM22 = 65536;
    friend bool operator==(const MAT2&, const MAT2&) = default;
};

// What a renderer needs to draw a string in a vector font: the glyph block of the font (offset table, then
// records; see VectorFont.h), its metrics and the placement of this text.
struct TTextVectInfos
{
    krt::String fontName;
    krt::geom::PNT_3D origin;
    double yScale = 1.0;   // world (or pixel) units per font unit, vertically
    double xScale = 1.0;   // the same horizontally: y scale times the width factor
    double oblique = 0.0;  // 2π minus the oblique angle, or 0 for upright text
    double rotation = 0.0; // radians, counter-clockwise
    std::uint32_t spacing = 0;
    const std::uint8_t* glyphData = nullptr;  // the whole glyph block
    const std::uint8_t* glyphIndex = nullptr; // its offset table (the start of the block)
    std::uint32_t glyphBlockSize = 0;         // bytes of the block, so that no record is read past it
    std::uint8_t firstChar = 32;
    std::uint8_t fontByte = 1;
    std::uint32_t height = 0;      // font units, or the pixel height on the view-plane path
    std::uint32_t heightUnits = 0; // the font's cap height
    std::uint32_t leading = 0;
    std::uint32_t descent = 0;
    bool horizontal = true;
    MAT2 glyphMatrix;
    MAT2 uprightMatrix;
};

// A pen of a printer rendition, one for each colour index.
struct TPrinterPen
{
    std::uint32_t colour = 0; // 0x00RRGGBB
    bool overrides = false;   // the width below replaces the entity's line width
    std::int32_t width = 0;   // device units
};

// How line-width codes become pixels: codes 0..23 are the standard widths, 29 the default code below.
struct TLineWidthSettings
{
    std::int32_t scalePercent = 100;
    std::uint32_t defaultCode = 0;
    bool display = true; // false: every line is thin unless its entity forces its width
};

// The renderer's drawing state, handed to the rendition's colour operations.
namespace DrawState {
inline constexpr std::uint32_t kXor = 1;    // pixels are exclusive-or'ed with the pen
inline constexpr std::uint32_t kNoClip = 2; // the rendition's clip rectangle is ignored (the window still bounds)
inline constexpr std::uint32_t kDirect = 4; // drawing on the front picture
inline constexpr std::uint32_t kFlat = 8;   // flat shading with a depth buffer
} // namespace DrawState

// The width in hundredths of a millimetre of a line-width code 0..23; 0 for any other code.
std::int32_t LineWidthHundredths(std::uint32_t code);

} // namespace render
