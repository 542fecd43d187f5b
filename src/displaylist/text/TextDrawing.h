// Drawing a text of the model through a renderer: an outline box when it is too small to read (or TrueType in
// perspective), TrueType through the rendition's font, or the strokes of a vector font.
#pragma once

#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/WndVpt.h"
#include "platform/render/RenderTypes.h"
#include "view/fonts/FontDC.h"

#include <array>

namespace qor {
class CEntTextBase;
class CStyle;
class CTextContext;
class TEXT_3D;
} // namespace qor

namespace render {
class IRenderer;
class IRendition;
} // namespace render

namespace view {
class IFontQUOR;
}

namespace displaylist {

// Texts whose screen height is below this many pixels are drawn as their box.
inline constexpr double kMinTextPixels = 3.0;

// Draws a text: openGL says the rendition is the OpenGL one; projected, that the text is in world coordinates
// and goes through the rendition's projection; direct, that an immediate drawer draws it (the spatial path).
void DrawTextEnt(const qor::TEXT_3D& text, render::IRenderer* renderer, render::IRendition* rendition, bool openGL,
                 bool projected, bool direct);
// A text entity: its record in the entity's own system, taken to world along its extrusion.
void DrawTextEnt(const qor::CEntTextBase& text, render::IRenderer* renderer, render::IRendition* rendition, bool openGL,
                 bool direct);

// The point the glyphs start from (left end of the baseline) for the text's anchor and justification, in the
// text's own system.
krt::geom::PNT_3D TextDrawBase(const qor::TEXT_3D& text);
// The font a text is drawn with: its style's, else the font table's default; null when there is none.
const view::IFontQUOR* TextFont(const qor::TEXT_3D& text);

// The text's height in pixels through the rendition's projection.
double TextScreenSize(const qor::TEXT_3D& text, const render::IRendition& rendition,
                      const krt::geom::CWndVpt& viewport);

// The glyph transformation of a text: height is in/out (in: the font's height units; out: the font height to
// use), scale out. glyph and upright may be null.
void TextTransform(const view::TDeviceMapping& dc, const qor::TEXT_3D& text, const krt::geom::Matrix44& m,
                   const krt::geom::CWndVpt& viewport, bool openGL, bool trueType, bool fast, double& height,
                   double& scale, render::MAT2* glyph, render::MAT2* upright);
// Normalises (or, with split, divides out the ratio and width factor of) a 2 x 2 matrix into 16.16 fixed;
// answers the largest element.
double BuildTextMat2(std::array<double, 4> M, const krt::geom::CWndVpt& viewport, bool split, double widthFactor,
                     render::MAT2* out);

// The closed box of a text (five corners, the last repeating the first); false for a blank string.
bool TextBoxCorners(const qor::CTextContext& context, const view::IFontQUOR& font, const krt::geom::PNT_3D& base,
                    bool upsideDown, bool backward, bool horizontal, bool bold, bool italic,
                    std::array<krt::geom::PNT_3D, 5>& out);
// True when the string holds a character that is not white space.
bool IsNotBlank(const krt::String& text);

// The renderers' text record from a style: its font's vector data, else that of "Txt", else an empty glyph set
// with height 1, so that nothing divides by zero.
void InitTextVectInfos(const qor::CStyle* style, render::TTextVectInfos& out);

// floor(x + 0.5), saturating at the limits of int.
int RoundToInt(double x);

} // namespace displaylist
