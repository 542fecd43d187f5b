#pragma once

#include "platform/geometry/Arc.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/TEntCreation.h"

#include <cstdint>

namespace qor {

class CBlock;
class CEntArc;
class CEntAttdef;
class CEntAttrib;
class CEntCircle;
class CEntLine;
class CEntPnt;
class CEntPolyline2D;
class CEntPolyline3D;
class CEntText;
class CLayer;
class CLtype;
class CObjectFactory;
class TEXT_3D;

// New entities of the plain kinds, holding one reference for the caller and lying in no table (so nothing is
// announced until they are added). Coordinates follow each kind's convention: world for point and line, the
// system of the extrusion for the others. Null when the factory does not make the kind.
krt::Ref<CEntPnt> CreateEntPnt(CObjectFactory& factory, const TEntCreation& common, const krt::geom::PNT_3D& point);
krt::Ref<CEntLine> CreateEntLine(CObjectFactory& factory, const TEntCreation& common, const krt::geom::LINE_3D& line);
krt::Ref<CEntCircle> CreateEntCircle(CObjectFactory& factory, const TEntCreation& common,
                                     const krt::geom::CIRCLE_3D& circle);
krt::Ref<CEntArc> CreateEntArc(CObjectFactory& factory, const TEntCreation& common, const krt::geom::ARC_3D& arc);
// Polylines without vertices; flags as polyflag (curve kind, closed, linetype generation).
krt::Ref<CEntPolyline2D> CreateEntPolyline2D(CObjectFactory& factory, const TEntCreation& common, double elevation,
                                             std::uint32_t flags);
krt::Ref<CEntPolyline3D> CreateEntPolyline3D(CObjectFactory& factory, const TEntCreation& common, std::uint32_t flags);
krt::Ref<CEntText> CreateEntText(CObjectFactory& factory, const TEntCreation& common, const TEXT_3D& text);
krt::Ref<CEntAttdef> CreateEntAttdef(CObjectFactory& factory, const TEntCreation& common, const TEXT_3D& text,
                                     const krt::String& tag, const krt::String& prompt, std::uint32_t flags);
krt::Ref<CEntInsert> CreateEntInsert(CObjectFactory& factory, const TEntCreation& common, CBlock* block,
                                     const TInsertPlacement& placement);
// sizeX and sizeY are the two size values a fixed insert keeps (the second its size in pixels).
krt::Ref<CEntFixedInsert> CreateEntFixedInsert(CObjectFactory& factory, const TEntCreation& common, CBlock* block,
                                               const krt::geom::PNT_3D& insertPnt, double sizeX, double sizeY,
                                               double rotation);
// An attribute for an insert of the definition's block: the definition's text record, tag, flags and common
// attributes, with the given value as its string.
krt::Ref<CEntAttrib> CreateEntAttrib(CObjectFactory& factory, const krt::String& value, const CEntAttdef& definition);

} // namespace qor
