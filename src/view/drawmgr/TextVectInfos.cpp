/*
 * Builds the renderers' vector-text record from the first of two fonts that gives both vector data
 * and a positive cap height, then sets scale, placement and name alike for every outcome.
 */
#include "view/drawmgr/TextVectInfos.h"

#include "view/fonts/IFontQUOR.h"

namespace view {

namespace {
bool TakeVectorData(const IFontQUOR* font, render::TTextVectInfos& out)
{
    // Works on a copy, so a font refused only for its cap height leaves no half-filled record for
    // the next attempt.
    render::TTextVectInfos data = out;
    if (font == nullptr || !font->GetVectorData(data) || font->GetCapHeight() <= 0)
        return false;
    data.heightUnits = static_cast<std::uint32_t>(font->GetCapHeight());
    out = data;
    return true;
}
} // namespace

render::TTextVectInfos MakeTextVectInfos(const IFontQUOR* styleFont, const IFontQUOR* fallback, bool horizontal,
                                         const krt::String& fontName)
{
    render::TTextVectInfos infos;
    if (!TakeVectorData(styleFont, infos) && !TakeVectorData(fallback, infos)) {
        infos.glyphData = nullptr;
        infos.glyphIndex = nullptr;
        infos.glyphBlockSize = 0;
        infos.heightUnits = 1;
    }
    // heightUnits is at least 1 by now; 20 units give a scale of 0.05.
    infos.xScale = infos.yScale = 1.0 / static_cast<double>(infos.heightUnits);
    infos.oblique = 0.0;
    infos.rotation = 0.0;
    infos.height = infos.heightUnits;
    infos.horizontal = horizontal;
    infos.fontName = fontName;
    infos.origin = krt::geom::PNT_3D::Origin;
    return infos;
}

} // namespace view
