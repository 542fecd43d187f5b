/*
 * Makes linear, aligned and three-point angular dimensions in two steps. MakeDimension creates the
 * entity and gives it the common attributes, style, text and text point, and the CreateEntDim
 * functions then pass the definition points to SetDimension. The points come last because
 * SetDimension builds the block, which has to find the style and text already in place.
 */
#include "platform/model/entities/DimensionCreation.h"

#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/tables/CLayer.h"

namespace qor {
namespace {

// A dimension of the kind with everything but its points; the caller's SetDimension builds the block.
template <class Kind>
krt::Ref<Kind> MakeDimension(CObjectFactory& factory, const TDimEntSettings& settings)
{
    krt::Ref<Kind> dim = factory.Create<Kind>();
    ApplyEntCreation(*dim, settings);
    // A style in the settings wins; otherwise the current one is taken from the document reached
    // through the layer. With no style given, and no layer or a layer without data, style stays
    // null and the dimension keeps the style it was created with.
    const COverriddenDimStyle* style = settings.style;
    if (!style && settings.layer && settings.layer->GetData())
        style = &settings.layer->GetData()->GetDataTables().GetCurDimStyle();
    if (style) {
        dim->SetBaseDimStyle(style->GetBaseDimStyle());
        dim->OverrideDimStyle(style->GetData());
    }
    dim->SetTextEntered(settings.text);
    // textPnt counts only with textMoved set; otherwise its value is ignored, even if filled in.
    if (settings.textMoved)
        dim->SetTextPnt(settings.textPnt);
    return dim;
}

} // namespace

krt::Ref<CEntDimensionLinear> CreateEntDimLinear(CObjectFactory& factory, const TDimEntSettings& settings,
                                                 const krt::geom::PNT_3D& ext1, const krt::geom::PNT_3D& ext2,
                                                 const krt::geom::PNT_3D& dimLine, double angle)
{
    krt::Ref<CEntDimensionLinear> dim = MakeDimension<CEntDimensionLinear>(factory, settings);
    dim->SetDimension(ext1, ext2, dimLine, angle);
    return dim;
}

krt::Ref<CEntDimensionAligned> CreateEntDimAligned(CObjectFactory& factory, const TDimEntSettings& settings,
                                                   const krt::geom::PNT_3D& ext1, const krt::geom::PNT_3D& ext2,
                                                   const krt::geom::PNT_3D& dimLine)
{
    krt::Ref<CEntDimensionAligned> dim = MakeDimension<CEntDimensionAligned>(factory, settings);
    dim->SetDimension(ext1, ext2, dimLine);
    return dim;
}

krt::Ref<CEntDimensionAngular3Pt> CreateEntDimAngular3Pt(CObjectFactory& factory, const TDimEntSettings& settings,
                                                         const krt::geom::PNT_3D& vertex, const krt::geom::PNT_3D& p1,
                                                         const krt::geom::PNT_3D& p2, const krt::geom::PNT_3D& arcPnt)
{
    krt::Ref<CEntDimensionAngular3Pt> dim = MakeDimension<CEntDimensionAngular3Pt>(factory, settings);
    dim->SetDimension(vertex, p1, p2, arcPnt);
    return dim;
}

} // namespace qor
