#pragma once

#include "view/fonts/IFontQUOR.h"

#include <array>

namespace view {

// A TrueType family of the system. Its metrics are measured once, on first query, on a font 100 units (pixels)
// high, indexed by Windows-1252 code; text drawing scales them. Drawing itself goes through the rendition's
// TrueType font.
class CFontTruetype final : public IFontQUOR
{
public:
    static constexpr int kMeasureHeight = 100;

    // The family as the font database names it; nothing is measured yet.
    explicit CFontTruetype(krt::String family) : IFontQUOR(std::move(family)) {}

    int GetCapHeight() const override;
    int GetLeading() const override;
    int GetDescent() const override;
    bool GetVerticalOffset(const TDeviceMapping& dc, const qor::CTextContext& context, const krt::geom::Matrix44& m,
                           bool upsideDown, bool backward, double& dx, double& dy) const override;
    bool GetVectorData(render::TTextVectInfos&) const override { return false; }
    void GetTextExtent(const char* text, bool horizontal, bool bold, bool italic, int& width, int& top,
                       int& bottom) const override;
    bool IsTrueType() const override { return true; }

    // The text metrics of the measuring font, as device fonts give them.
    struct TextMetrics
    {
        int height = 0; // ascent + descent
        int ascent = 0;
        int descent = 0;
        int internalLeading = 0; // height less the em
        int externalLeading = 0;
    };
    const TextMetrics& GetTextMetrics() const;
    // The glyph metrics of a Windows-1252 code: advance, top and bottom of its ink (y up).
    int Advance(unsigned code) const;
    int Top(unsigned code) const;
    int Bottom(unsigned code) const;
    // Whether the metrics came from the family (false: the font context was closed, placeholder cells).
    bool IsMeasured() const;

private:
    void Prepare() const;

    mutable bool m_prepared = false;
    mutable bool m_measured = false;
    mutable TextMetrics m_tm;
    mutable std::array<int, 256> m_advance{};
    mutable std::array<int, 256> m_top{};
    mutable std::array<int, 256> m_bottom{};
};

} // namespace view
