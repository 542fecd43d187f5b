// The vector-text record the drawing manager hands to its renderers: the metrics of the standard text style's
// vector font, or of the fallback font when the style uses a TrueType one.
#pragma once

#include "platform/kit/String.h"
#include "platform/render/RenderTypes.h"

namespace view {

class IFontQUOR;

// Either font may be missing, or be one that gives no vector data (TrueType, the placeholder): then the record
// holds an empty glyph set with a height of one unit, so that nothing divides by zero and no glyph is drawn.
render::TTextVectInfos MakeTextVectInfos(const IFontQUOR* styleFont, const IFontQUOR* fallback, bool horizontal,
                                         const krt::String& fontName);

} // namespace view
