#pragma once

#include "platform/render/VectorFont.h"
#include "view/fonts/IFontQUOR.h"

namespace view {

// A vector font read from a ".vf2" file: its metrics for the model, its glyph block for the renderers, which
// draw the strokes. The file is checked whole when it is read, so a damaged font never reaches a renderer.
class CFontVect final : public IFontQUOR
{
public:
    // Why a font file cannot be used; thrown by value.
    struct fontFileError
    {};
    struct fontFileNotFound : fontFileError
    {};
    struct fontFileCorrupted : fontFileError
    {};

    // Reads the file; throws fontFileNotFound or fontFileCorrupted.
    CFontVect(krt::String name, const krt::String& path);

    int GetCapHeight() const override { return static_cast<int>(m_font.CapHeight()); }
    int GetLeading() const override { return static_cast<int>(m_font.Leading()); }
    int GetDescent() const override { return static_cast<int>(m_font.Descent()); }
    bool GetVerticalOffset(const TDeviceMapping&, const qor::CTextContext&, const krt::geom::Matrix44&, bool, bool,
                           double&, double&) const override
    {
        return false;
    }
    bool GetVectorData(render::TTextVectInfos& out) const override;
    void GetTextExtent(const char* text, bool horizontal, bool bold, bool italic, int& width, int& top,
                       int& bottom) const override;

    const render::VectorFont& Font() const { return m_font; }

private:
    render::VectorFont m_font;
};

} // namespace view
