#pragma once

#include "view/fonts/IFontQUOR.h"

namespace view {

// The placeholder font, registered when no other font exists: every character an 8 x 8 cell on the baseline.
class CFontFoo final : public IFontQUOR
{
public:
    static constexpr int kCell = 8;
    explicit CFontFoo(krt::String name) : IFontQUOR(std::move(name)) {}

    int GetCapHeight() const override { return kCell; }
    int GetLeading() const override { return 0; }
    int GetDescent() const override { return 0; }
    bool GetVerticalOffset(const TDeviceMapping&, const qor::CTextContext&, const krt::geom::Matrix44&, bool, bool,
                           double&, double&) const override
    {
        return false;
    }
    bool GetVectorData(render::TTextVectInfos&) const override { return false; }
    void GetTextExtent(const char* text, bool horizontal, bool bold, bool italic, int& width, int& top,
                       int& bottom) const override;
};

} // namespace view
