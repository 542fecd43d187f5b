#pragma once
#include "platform/geometry/Arc.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/model/core/ModelTypes.h"

#include <cstdint>

class CQUOR;
namespace krt {
class CPntCld;
}
namespace qor {
class CBlock;
class CEnt;
class CEntArc;
class CEntAttdef;
class CEntAttrib;
class CEntCircle;
class CEntDimensionAligned;
class CEntDimensionAngular3Pt;
class CEntDimensionLinear;
class CEntFixedInsert;
class CEntHatch;
class CEntImage;
class CEntInsert;
class CEntLine;
class CEntPnt;
class CEntPntCld;
class CEntPolyline2D;
class CEntPolyline3D;
class CEntText;
class CEntTris;
class CHatchBdryCollection;
class CHatchType;
class CLayer;
class CLtype;
class COverriddenDimStyle;
class CTris;
class TEXT_3D;
} // namespace qor

// Building entities for a document. Each function makes the entity with the document's current layer,
// linetype, colour and line width and aligns it with the current user coordinate system:
//   T (world entities): with a thickness, the UCS Z as extrusion and that thickness; else world Z;
//   P (planar entities): world Z when there is no thickness and the UCS Z is world Z; else UCS Z and thickness;
//   C (construction entities): always the UCS Z, never a thickness, and the continuous linetype.
// The entity lies in no table: adding it, asking the host (entityCreate) and recording CCreateCmdExecuted are
// the caller's steps. Null when the model does not make the kind.

// The current layer, linetype, colour and line width.
void RetriveCurrentTableInfo(const CQUOR& cad, qor::CLayer*& layer, qor::CLtype*& ltype, short& colour,
                             qor::enumLineWidth& width);
// The current layer, the continuous linetype, the current colour and line width.
void RetriveConstructionTableInfo(const CQUOR& cad, qor::CLayer*& layer, qor::CLtype*& ltype, short& colour,
                                  qor::enumLineWidth& width);

// A point (rule T).
krt::Ref<qor::CEntPnt> CreateEntPnt(CQUOR& cad, const krt::geom::PNT_3D& point);
// A line (rule T).
krt::Ref<qor::CEntLine> CreateEntLine(CQUOR& cad, const krt::geom::LINE_3D& line);
// A 3D polyline without vertices; the two values are its flags, passed on (rule T).
krt::Ref<qor::CEntPolyline3D> CreateEntPolyline3D(CQUOR& cad, std::uint16_t flags, std::uint16_t flags2);
// A circle in the system of its extrusion (rule P).
krt::Ref<qor::CEntCircle> CreateEntCircle(CQUOR& cad, const krt::geom::CIRCLE_3D& circle);
// An arc (rule P).
krt::Ref<qor::CEntArc> CreateEntArc(CQUOR& cad, const krt::geom::ARC_3D& arc);
// A 2D polyline without vertices at the elevation (rule P).
krt::Ref<qor::CEntPolyline2D> CreateEntPolyline2D(CQUOR& cad, double elevation, std::uint16_t flags,
                                                  std::uint16_t flags2);
// A text (rule P).
krt::Ref<qor::CEntText> CreateEntText(CQUOR& cad, const qor::TEXT_3D& text);
// An attribute definition with its tag, prompt and flags (rule P).
krt::Ref<qor::CEntAttdef> CreateEntAttdef(CQUOR& cad, const qor::TEXT_3D& text, const krt::String& tag,
                                          const krt::String& prompt, unsigned flags);
// A block insert: scales, rotation, then rows and columns with their spacings (rule P).
krt::Ref<qor::CEntInsert> CreateEntInsert(CQUOR& cad, qor::CBlock* block, const krt::geom::PNT_3D& insertPnt,
                                          double scaleX, double scaleY, double scaleZ, double rotation,
                                          std::uint16_t rows, std::uint16_t columns, double rowSpacing,
                                          double columnSpacing);
// A fixed insert with its two sizes and rotation (rule P).
krt::Ref<qor::CEntFixedInsert> CreateEntFixedInsert(CQUOR& cad, qor::CBlock* block, const krt::geom::PNT_3D& insertPnt,
                                                    double sizeX, double sizeY, double rotation);
// A hatch of the pattern with scale, angle and spacing over the boundaries (rule P, no line width); warns on
// the active view when the pattern was cut.
krt::Ref<qor::CEntHatch> CreateEntHatch(CQUOR& cad, const qor::CHatchType& pattern, double scale, double angle,
                                        double spacing, const qor::CHatchBdryCollection& boundaries);
// An attribute of the definition's block with the value; its properties come from the definition.
krt::Ref<qor::CEntAttrib> CreateEntAttrib(CQUOR& cad, const krt::String& value, const qor::CEntAttdef& definition);
// A raster image with the given table items.
krt::Ref<qor::CEntImage> CreateEntImage(CQUOR& cad, qor::CLayer* layer, qor::CLtype* ltype, short colour,
                                        qor::enumLineWidth width, const krt::String& path,
                                        const krt::geom::PNT_3D& insertPnt, const krt::geom::VECTOR_3D& uAxis,
                                        const krt::geom::VECTOR_3D& vAxis, double value, bool flag);
// A raster image on the current layer, continuous linetype, current colour and line width.
krt::Ref<qor::CEntImage> CreateEntImage(CQUOR& cad, const krt::String& path, const krt::geom::PNT_3D& insertPnt,
                                        const krt::geom::VECTOR_3D& uAxis, const krt::geom::VECTOR_3D& vAxis,
                                        double value, bool flag);
// A point cloud on the current layer, by layer in linetype, colour and line width.
krt::Ref<qor::CEntPntCld> CreateEntPntCld(CQUOR& cad, krt::CPntCld* cloud);
// A triangulation on layer 0, by layer in linetype, colour and line width.
krt::Ref<qor::CEntTris> CreateEntTris(CQUOR& cad, qor::CTris* tris);

// A construction circle (rule C).
krt::Ref<qor::CEntCircle> CreateConstructionEntCircle(CQUOR& cad, const krt::geom::CIRCLE_3D& circle);
// A construction arc (rule C).
krt::Ref<qor::CEntArc> CreateConstructionEntArc(CQUOR& cad, const krt::geom::ARC_3D& arc);
// A construction arc with its own linetype and linetype scale.
krt::Ref<qor::CEntArc> CreateConstructionEntArcLtype(CQUOR& cad, const krt::geom::ARC_3D& arc, qor::CLtype* ltype,
                                                     double ltScale);
// A construction 2D polyline without vertices at the elevation (rule C).
krt::Ref<qor::CEntPolyline2D> CreateConstructionEntPolyline2D(CQUOR& cad, double elevation, std::uint16_t flags,
                                                              std::uint16_t flags2);
// A construction 3D polyline without vertices (rule C).
krt::Ref<qor::CEntPolyline3D> CreateConstructionEntPolyline3D(CQUOR& cad, std::uint16_t flags, std::uint16_t flags2);

// The optional part of a dimension: its style (null: the current one), the text and, when override is set,
// the two fields in which it differs from that style.
struct TDimCreationStyle
{
    const qor::COverriddenDimStyle* style = nullptr;
    bool override = false;
    // The scale the measurement is shown at.
    double overrideValue = 0.0;
    // The text goes where the style puts it; false: it keeps the place the user gives it.
    bool overrideFlag = false;
    krt::String text;
};

// Dimensions with explicit table items, their angle taken from the UCS X axis.
// A linear dimension between p1 and p2 with its line through dimLine, measured along the rotation.
krt::Ref<qor::CEntDimensionLinear> CreateEntDimLinear(CQUOR& cad, qor::CLayer* layer, qor::CLtype* ltype, short colour,
                                                      qor::enumLineWidth width, const krt::geom::PNT_3D& p1,
                                                      const krt::geom::PNT_3D& p2, const krt::geom::PNT_3D& dimLine,
                                                      double rotation, const TDimCreationStyle& style = {});
// An aligned dimension between p1 and p2 with its line through dimLine.
krt::Ref<qor::CEntDimensionAligned> CreateEntDimAligned(CQUOR& cad, qor::CLayer* layer, qor::CLtype* ltype,
                                                        short colour, qor::enumLineWidth width,
                                                        const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& p2,
                                                        const krt::geom::PNT_3D& dimLine,
                                                        const TDimCreationStyle& style = {});
// An angular dimension of the angle p1-vertex-p2 with its arc through arcPnt.
krt::Ref<qor::CEntDimensionAngular3Pt>
CreateEntDimAngular3Pt(CQUOR& cad, qor::CLayer* layer, qor::CLtype* ltype, short colour, qor::enumLineWidth width,
                       const krt::geom::PNT_3D& vertex, const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& p2,
                       const krt::geom::PNT_3D& arcPnt, const TDimCreationStyle& style = {});

// Whether the entity's user type lets it be erased; false for a null entity.
bool CanEraseEnt(const qor::CEnt* ent);
// Whether the entity's user type lets it be copied; false for a null entity.
bool CanCopyEnt(const qor::CEnt* ent);
// Whether the entity's user type lets commands change it.
bool IsEntModifiable(const qor::CEnt* ent);
