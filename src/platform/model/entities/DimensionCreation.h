#pragma once

#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/entities/TEntCreation.h"

#include <cstdint>

namespace qor {

class CEntDimensionAligned;
class CEntDimensionAngular3Pt;
class CEntDimensionLinear;
class CLayer;
class CLtype;
class CObjectFactory;
class COverriddenDimStyle;

// What a new dimension takes besides its points: the common attributes, the style with its overrides (null:
// the current dimension style of the layer's document), the entered text and, when the user placed it, the
// text point in the dimension's own system.
struct TDimEntSettings : TEntCreation
{
    const COverriddenDimStyle* style = nullptr;
    krt::String text;
    bool textMoved = false;
    krt::geom::PNT_3D textPnt;
};

// New dimensions with their block built, holding one reference for the caller and lying in no table.
// Definition points are world points; the angular arc point is in the system of the extrusion.
krt::Ref<CEntDimensionLinear> CreateEntDimLinear(CObjectFactory& factory, const TDimEntSettings& settings,
                                                 const krt::geom::PNT_3D& ext1, const krt::geom::PNT_3D& ext2,
                                                 const krt::geom::PNT_3D& dimLine, double angle);
krt::Ref<CEntDimensionAligned> CreateEntDimAligned(CObjectFactory& factory, const TDimEntSettings& settings,
                                                   const krt::geom::PNT_3D& ext1, const krt::geom::PNT_3D& ext2,
                                                   const krt::geom::PNT_3D& dimLine);
krt::Ref<CEntDimensionAngular3Pt> CreateEntDimAngular3Pt(CObjectFactory& factory, const TDimEntSettings& settings,
                                                         const krt::geom::PNT_3D& vertex, const krt::geom::PNT_3D& p1,
                                                         const krt::geom::PNT_3D& p2, const krt::geom::PNT_3D& arcPnt);

} // namespace qor
