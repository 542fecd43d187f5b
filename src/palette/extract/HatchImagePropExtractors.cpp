/*
 * Two constant tables of property rows, one for hatches and one for raster images, in which a row
 * ties an id, label, value type and flags to a getter and, where it can be edited, a setter on the
 * entity. Nothing is cached: values are read from and written to the entity on each call. The
 * hatch's pattern, angle and scale are edited through Redefine, which passes the two unchanged
 * values back along with the new one. Width, height and scale of an image meet in SetImageScale,
 * so the three rows are views of one factor.
 */
#include "palette/extract/HatchImagePropExtractors.h"

#include "core/CQUOR.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CHatchType.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "resources/strings/Str.h"
#include "view/CQUORView.h"

using krt::CPolyValue;
using krt::geom::PNT_3D;
using qor::Str;

namespace {

// The right put on the hatch rows; the image rows carry 0 in its place.
constexpr std::uint32_t kGeometry = qor::right::GeometryRows;

// --- hatch

using H = CQUOREntHatchPropExtractor;

// A pattern the library had to cut short is reported on the active view; without one nothing is shown.
void WarnWhenCut(const H& x, bool cut)
{
    if (!cut)
        return;
    if (CQUORView* view = x.Doc().GetActiveView())
        static_cast<krt::GWnd*>(view)->messageBox(static_cast<std::uint32_t>(Str::HatchTruncated),
                                                  static_cast<std::uint32_t>(Str::Warning));
}

// A new angle cuts the pattern as readily as a new scale: a family of lines turned across a long strip needs
// many more of them, so every redefinition of the pattern reports a cut.
void Redefine(H& x, double scale, double angle, const qor::CHatchType* pattern)
{
    // The redefinition reports through this flag, so the message can come only afterwards: it
    // informs about a hatch that has already changed and takes nothing back.
    bool cut = false;
    x.Entity().Redefine(x.Doc().GetData(), scale, angle, pattern, cut);
    WarnWhenCut(x, cut);
}

constexpr TPropertyRow<H> kHatchRows[] = {
    {0x1400001, Str::PropPatternName, PropType::HatchType, PROPF_PICK_BUTTON | PROPF_HATCH_PATTERN | PROPF_HATCH_BUTTON,
     kGeometry,
     [](const H& x) { return CPolyValue(const_cast<void*>(static_cast<const void*>(x.Entity().GetHatchType()))); },
     [](H& x, const CPolyValue& v) {
         // The chooser's pattern is copied into the hatch before anything of the hatch changes.
         if (const auto* chosen = static_cast<const qor::CHatchType*>(v.GetPointerValue())) {
             const qor::CHatchType pattern = *chosen;
             Redefine(x, x.Entity().GetScale(), x.Entity().GetAngle(), &pattern);
         }
     }},
    {0x1400002, Str::PropPatternAngle, PropType::Angle, 0, kGeometry,
     [](const H& x) { return CPolyValue(x.Entity().GetAngle()); },
     [](H& x, const CPolyValue& v) {
         // The copy means the pointer given to Redefine refers to a local object, not to what the
         // hatch itself hands out while it is being redefined.
         const qor::CHatchType pattern = *x.Entity().GetHatchType();
         Redefine(x, x.Entity().GetScale(), v.GetDoubleValue(), &pattern);
     }},
    {0x1400003, Str::PropPatternScale, PropType::DistPositive, 0, kGeometry,
     [](const H& x) { return CPolyValue(x.Entity().GetScale()); },
     [](H& x, const CPolyValue& v) {
         const qor::CHatchType pattern = *x.Entity().GetHatchType();
         Redefine(x, v.GetDoubleValue(), x.Entity().GetAngle(), &pattern);
     }},
    {0x1800011, Str::PropHatchElevation, PropType::Dist, 0, kGeometry,
     [](const H& x) { return CPolyValue(x.Entity().GetElevation()); },
     [](H& x, const CPolyValue& v) {
         // The guard lives to the end of the setter, so the new elevation and the rebuild fall
         // within one change. The elevation goes in first because the Redefine overload used here
         // gets no elevation and has to find it in the entity.
         const qor::CModifyingEnt change(x.Entity());
         x.Entity().SetElevation(v.GetDoubleValue());
         bool cut = false;
         x.Entity().Redefine(x.Doc().GetData(), cut);
     }},
};

// --- image

using G = CQUOREntImagePropExtractor;

// The stored point is passed on as it is, with no conversion between the entity's own system and
// the world.
PNT_3D ImagePoint(const G& x)
{
    return x.Entity().GetInsertPnt();
}
void SetImagePoint(G& x, const PNT_3D& point)
{
    x.Entity().SetInsertPnt(point);
}
std::uint32_t PixelsWide(const G& x)
{
    // Without a raster the count is 0: the width then reads 0, and the setter, which divides by
    // this count, does nothing.
    return x.Entity().GetImage() ? x.Entity().GetImage()->GetWidth() : 0;
}
std::uint32_t PixelsHigh(const G& x)
{
    return x.Entity().GetImage() ? x.Entity().GetImage()->GetHeight() : 0;
}
// One factor scales both axes, so the image keeps its proportions (and the shape of calibrated pixels).
void SetImageScale(G& x, double scale)
{
    // The aspect has to be worked out before SetScale replaces the factors. With factors 2 and 3
    // the aspect is 1.5, so a new scale of 4 gives 4 and 6. A horizontal factor of 0 has no usable
    // ratio and falls back to 1.
    const qor::TImagePlacement& placement = x.Entity().GetImageParams();
    const double aspect = placement.scaleX != 0.0 ? placement.scaleY / placement.scaleX : 1.0;
    x.Entity().SetScale(scale, scale * aspect);
}

constexpr auto kImageRows = ConcatRows(
    PointRows<G, ImagePoint, SetImagePoint>(0x1000038, Str::PropPosX, Str::PropPosY, Str::PropPosZ, PROPF_PICK_BUTTON,
                                            0),
    std::array<TPropertyRow<G>, 6>{{
        {0x1000045, Str::PropInsRotation, PropType::Angle, 0, 0,
         [](const G& x) { return CPolyValue(x.Entity().GetRotate()); },
         [](G& x, const CPolyValue& v) { x.Entity().SetRotate(v.GetDoubleValue()); }},
        {0x1001025, Str::PropImageWidth, PropType::DistPositive, 0, 0,
         [](const G& x) { return CPolyValue(PixelsWide(x) * x.Entity().GetImageParams().scaleX); },
         [](G& x, const CPolyValue& v) {
             // The row shows pixels times factor, so the setter divides: 200 pixels asked to be 50
             // wide give a factor of 0.25.
             if (PixelsWide(x) > 0)
                 SetImageScale(x, v.GetDoubleValue() / PixelsWide(x));
         }},
        {0x1001026, Str::PropImageHeight, PropType::DistPositive, 0, 0,
         [](const G& x) { return CPolyValue(PixelsHigh(x) * x.Entity().GetImageParams().scaleY); },
         [](G& x, const CPolyValue& v) {
             const qor::TImagePlacement& placement = x.Entity().GetImageParams();
             // SetImageScale expects the horizontal factor, so the vertical one is converted
             // first. With 100 pixels, a height of 50 and factors 2 and 4, the vertical factor
             // becomes 0.5 and the horizontal 0.5 * 2 / 4 = 0.25; the aspect of 2 then brings the
             // vertical back to 0.5. A vertical factor of 0 would divide by zero, so it is left
             // alone.
             if (PixelsHigh(x) > 0 && placement.scaleY != 0.0)
                 SetImageScale(x, v.GetDoubleValue() / PixelsHigh(x) * placement.scaleX / placement.scaleY);
         }},
        {0x1001027, Str::PropImageScale, PropType::DistPositive, 0, 0,
         [](const G& x) { return CPolyValue(x.Entity().GetImageParams().scaleX); },
         [](G& x, const CPolyValue& v) { SetImageScale(x, v.GetDoubleValue()); }},
        {0x1800012, Str::PropImagePath, PropType::String, PROPF_READONLY, 0,
         [](const G&
                x) { return CPolyValue(x.Entity().GetImage() ? x.Entity().GetImage()->GetFile() : krt::String()); }},
        {0x1800013, Str::PropImageVisible, PropType::YesNo, 0, 0,
         [](const G& x) { return CPolyValue(x.Entity().GetImage() && x.Entity().IsVisible()); },
         [](G& x, const CPolyValue& v) {
             // An entity without an image reads as not visible, and setting the row then changes
             // nothing.
             if (x.Entity().GetImage())
                 x.Entity().SetVisible(v.GetBoolValue());
         }},
    }});

} // namespace

std::span<const TPropertyRow<H>> H::Rows()
{
    return kHatchRows;
}
std::span<const TPropertyRow<G>> G::Rows()
{
    return kImageRows;
}
