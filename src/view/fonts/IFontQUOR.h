#pragma once

#include "platform/geometry/Matrix44.h"
#include "platform/model/fonts/ICADFont.h"
#include "platform/render/RenderTypes.h"
#include "view/fonts/FontDC.h"

namespace qor {
class CTextContext;
}

namespace view {

// The fonts this library offers the model: vector fonts drawn stroke by stroke, the system's TrueType families
// and the placeholder. Beyond the model's metrics, text drawing asks a font for its vector data or for the
// offset of vertical TrueType text.
class IFontQUOR : public qor::ICADFont
{
public:
    // The pixel offset of vertical text on a device (TrueType only): false when the font has none.
    virtual bool GetVerticalOffset(const TDeviceMapping& dc, const qor::CTextContext& context,
                                   const krt::geom::Matrix44& m, bool upsideDown, bool backward, double& dx,
                                   double& dy) const = 0;
    // Fills the vector-font fields of a renderer record (first character, font byte, spacing, glyph block and
    // its offset table, height units, leading and descent): false, and nothing filled, for other fonts. The
    // record points into the font, which must outlive its use.
    virtual bool GetVectorData(render::TTextVectInfos& out) const = 0;
    virtual bool IsTrueType() const { return false; }
    virtual bool IsAvailable() const { return true; }

protected:
    explicit IFontQUOR(krt::String name) : qor::ICADFont(std::move(name)) {}
    ~IFontQUOR() override = default;
};

} // namespace view
