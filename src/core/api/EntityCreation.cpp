/*
 * Builds entities in three steps: collect the layer, linetype, colour and line width, let the
 * model make the entity through the document's object factory, then set extrusion and thickness
 * from the current user coordinate system. Aligned does the last step and hands a null entity
 * straight through, so the calls can be nested without tests in between. Dimensions differ: they
 * get extrusion and thickness with their settings, and Overridden may then change their style.
 * Images, point clouds, triangulations and attributes are not aligned at all. The last functions
 * build nothing and ask an entity's user type what is permitted.
 */
#include "core/api/EntityCreation.h"

#include "core/CQUOR.h"
#include "core/CQUORVars.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "platform/image/CQUORImage.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/entities/DimensionCreation.h"
#include "platform/model/entities/EntityCreation.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/window/MessageBox.h"
#include "resources/strings/Str.h"
#include "view/CQUORView.h"

#include <cmath>
#include <filesystem>

namespace {

// The user-type permissions of the context menu.
constexpr std::uint32_t kEraseRight = 1;
constexpr std::uint32_t kCopyRight = 2;

// How a new entity is aligned with the current user coordinate system.
enum class Align
{
    World,        // rule T: only a thickness brings the UCS Z
    Planar,       // rule P: the UCS Z unless it is world Z and there is no thickness
    Construction, // rule C: always the UCS Z, never a thickness
    // Leaves the entity as the model made it; Aligned returns before it reads the UCS.
    None,
};

// The four table fields are filled by reference; the other fields of TEntCreation, such as
// ltScale, keep their defaults.
qor::TEntCreation Current(const CQUOR& cad)
{
    qor::TEntCreation common;
    RetriveCurrentTableInfo(cad, common.layer, common.ltype, common.color, common.lineWidth);
    return common;
}

qor::TEntCreation Construction(const CQUOR& cad)
{
    qor::TEntCreation common;
    RetriveConstructionTableInfo(cad, common.layer, common.ltype, common.color, common.lineWidth);
    return common;
}

// Changes the entity in place and returns the same reference. It fits only entity types that have
// both SetExtrusion and SetThickness.
template <class Ent>
krt::Ref<Ent> Aligned(const CQUOR& cad, krt::Ref<Ent> ent, Align rule)
{
    if (!ent || rule == Align::None)
        return ent;
    const krt::geom::VECTOR_3D& ucsZ = cad.GetVars().GetCurUcsRefSys().GetZAxis();
    const double thickness = cad.GetVars().GetThickness();
    switch (rule) {
    case Align::World:
        // With thickness 0 a tilted UCS has no effect and the entity keeps the extrusion it was
        // made with. With thickness 2.5 and a UCS Z of (0, 1, 0) it gets both values. A negative
        // thickness counts as a thickness too.
        if (thickness != 0.0) {
            ent->SetExtrusion(ucsZ);
            ent->SetThickness(thickness);
        }
        break;
    case Align::Planar:
        // Thickness 0 with UCS Z (0, 0, 1) changes nothing. Thickness 0 with UCS Z (1, 0, 0) sets
        // that extrusion and a thickness of 0. Thickness 3 with world Z also sets both, the
        // extrusion then being world Z.
        if (thickness != 0.0 || !(ucsZ == krt::geom::VECTOR_3D::VctZAxis)) {
            ent->SetExtrusion(ucsZ);
            ent->SetThickness(thickness);
        }
        break;
    case Align::Construction:
        // The document's thickness is left out on purpose of the rule, so the entity keeps the one
        // it was made with even when a thickness is current.
        ent->SetExtrusion(ucsZ);
        break;
    // Not reached, because of the return at the top; it keeps the switch complete over the enum.
    case Align::None:
        break;
    }
    return ent;
}

// Gives a factory that can be changed although the document is const. Both pointers are followed
// without a test, so the document must already have its data and its factory.
qor::CObjectFactory& Factory(const CQUOR& cad)
{
    return *cad.GetData()->GetObjectFactory();
}

std::uint32_t PolyFlags(std::uint16_t flags, std::uint16_t flags2)
{
    // Packs flags into the low 16 bits and flags2 into the high 16: 0x0001 and 0x0002 give
    // 0x00020001. flags2 is widened before the shift, because a 16-bit value would otherwise be
    // promoted to signed int and its top bit would run into the sign.
    return static_cast<std::uint32_t>(flags) | (static_cast<std::uint32_t>(flags2) << 16);
}

// Extrusion and thickness are taken from the document unconditionally, without the rules of
// Aligned. The override fields of the style are not read here; Overridden applies them once the
// dimension exists.
qor::TDimEntSettings DimSettings(const CQUOR& cad, qor::CLayer* layer, qor::CLtype* ltype, short colour,
                                 qor::enumLineWidth width, const TDimCreationStyle& style)
{
    qor::TDimEntSettings settings;
    settings.layer = layer;
    settings.ltype = ltype;
    settings.color = colour;
    settings.lineWidth = width;
    settings.extrusion = cad.GetVars().GetCurUcsRefSys().GetZAxis();
    settings.thickness = cad.GetVars().GetThickness();
    // Only a pointer is stored, either the caller's or the address of the current style in the
    // tables, so that style must outlive the use of the settings.
    settings.style = style.style ? style.style : &cad.GetData()->GetDataTables().GetCurDimStyle();
    settings.text = style.text;
    return settings;
}

// A dimension asked to differ from its style in the two fields a caller may name: the scale its measurement
// is shown at and whether its text goes where the style puts it. The rest follows the style.
template <class Dim>
krt::Ref<Dim> Overridden(const CQUOR& cad, krt::Ref<Dim> dim, const TDimCreationStyle& style)
{
    if (!dim || !style.override)
        return dim;
    // A copy of the data, so the edits below do not touch the style that the dimension shares;
    // OverrideDimStyle gives the result to this dimension alone.
    qor::TDimStyle data = dim->GetDimStyle().GetData();
    data.linearScale = style.overrideValue;
    // The sense is reversed: overrideFlag true stores 0, false stores 1. Both fields are written
    // whenever override is set, so a caller who wants to change just one must still fill in the
    // other; left at their defaults they give a scale of 0 and manual placing.
    data.placeTextManually = style.overrideFlag ? 0 : 1;
    dim->OverrideDimStyle(&Factory(cad), data);
    return dim;
}

} // namespace

void RetriveCurrentTableInfo(const CQUOR& cad, qor::CLayer*& layer, qor::CLtype*& ltype, short& colour,
                             qor::enumLineWidth& width)
{
    layer = GetCurLayer(cad);
    ltype = GetCurLtype(cad);
    colour = GetCurColor(cad);
    width = GetCurLineWidth(cad);
}

void RetriveConstructionTableInfo(const CQUOR& cad, qor::CLayer*& layer, qor::CLtype*& ltype, short& colour,
                                  qor::enumLineWidth& width)
{
    // This call has to come first: it also writes ltype, and would overwrite the continuous
    // linetype if the two steps were swapped.
    RetriveCurrentTableInfo(cad, layer, ltype, colour, width);
    ltype = cad.GetData()->GetDataTables().GetLtypeContinuous();
}

krt::Ref<qor::CEntPnt> CreateEntPnt(CQUOR& cad, const krt::geom::PNT_3D& point)
{
    return Aligned(cad, qor::CreateEntPnt(Factory(cad), Current(cad), point), Align::World);
}

krt::Ref<qor::CEntLine> CreateEntLine(CQUOR& cad, const krt::geom::LINE_3D& line)
{
    return Aligned(cad, qor::CreateEntLine(Factory(cad), Current(cad), line), Align::World);
}

krt::Ref<qor::CEntPolyline3D> CreateEntPolyline3D(CQUOR& cad, std::uint16_t flags, std::uint16_t flags2)
{
    return Aligned(cad, qor::CreateEntPolyline3D(Factory(cad), Current(cad), PolyFlags(flags, flags2)), Align::World);
}

krt::Ref<qor::CEntCircle> CreateEntCircle(CQUOR& cad, const krt::geom::CIRCLE_3D& circle)
{
    return Aligned(cad, qor::CreateEntCircle(Factory(cad), Current(cad), circle), Align::Planar);
}

krt::Ref<qor::CEntArc> CreateEntArc(CQUOR& cad, const krt::geom::ARC_3D& arc)
{
    return Aligned(cad, qor::CreateEntArc(Factory(cad), Current(cad), arc), Align::Planar);
}

krt::Ref<qor::CEntPolyline2D> CreateEntPolyline2D(CQUOR& cad, double elevation, std::uint16_t flags,
                                                  std::uint16_t flags2)
{
    return Aligned(cad, qor::CreateEntPolyline2D(Factory(cad), Current(cad), elevation, PolyFlags(flags, flags2)),
                   Align::Planar);
}

krt::Ref<qor::CEntText> CreateEntText(CQUOR& cad, const qor::TEXT_3D& text)
{
    return Aligned(cad, qor::CreateEntText(Factory(cad), Current(cad), text), Align::Planar);
}

krt::Ref<qor::CEntAttdef> CreateEntAttdef(CQUOR& cad, const qor::TEXT_3D& text, const krt::String& tag,
                                          const krt::String& prompt, unsigned flags)
{
    return Aligned(cad, qor::CreateEntAttdef(Factory(cad), Current(cad), text, tag, prompt, flags), Align::Planar);
}

krt::Ref<qor::CEntInsert> CreateEntInsert(CQUOR& cad, qor::CBlock* block, const krt::geom::PNT_3D& insertPnt,
                                          double scaleX, double scaleY, double scaleZ, double rotation,
                                          std::uint16_t rows, std::uint16_t columns, double rowSpacing,
                                          double columnSpacing)
{
    // Filling the fields by name keeps the many neighbouring doubles from being mixed up. The
    // values are not checked here, so a row or column count of 0 reaches the model as it is.
    qor::TInsertPlacement placement;
    placement.insertPnt = insertPnt;
    placement.scaleX = scaleX;
    placement.scaleY = scaleY;
    placement.scaleZ = scaleZ;
    placement.rotation = rotation;
    placement.rows = rows;
    placement.columns = columns;
    placement.rowSpacing = rowSpacing;
    placement.columnSpacing = columnSpacing;
    return Aligned(cad, qor::CreateEntInsert(Factory(cad), Current(cad), block, placement), Align::Planar);
}

krt::Ref<qor::CEntFixedInsert> CreateEntFixedInsert(CQUOR& cad, qor::CBlock* block, const krt::geom::PNT_3D& insertPnt,
                                                    double sizeX, double sizeY, double rotation)
{
    return Aligned(cad, qor::CreateEntFixedInsert(Factory(cad), Current(cad), block, insertPnt, sizeX, sizeY, rotation),
                   Align::Planar);
}

krt::Ref<qor::CEntHatch> CreateEntHatch(CQUOR& cad, const qor::CHatchType& pattern, double scale, double angle,
                                        double spacing, const qor::CHatchBdryCollection& boundaries)
{
    bool cut = false;
    krt::Ref<qor::CEntHatch> hatch =
        qor::CreateEntHatch(cad.GetData(), pattern, scale, angle, spacing, boundaries, cut);
    if (hatch) {
        const qor::TEntCreation common = Current(cad);
        hatch->SetLayer(common.layer);
        hatch->SetLtype(common.ltype);
        hatch->SetColor(common.color);
    }
    // The warning depends on cut alone, not on whether a hatch came back. Without an active view
    // there is no parent for the message and the cut goes unreported.
    if (cut && cad.GetActiveView())
        krt::MessageBox(cad.GetActiveView(), static_cast<std::uint32_t>(qor::Str::HatchTruncated),
                        static_cast<std::uint32_t>(qor::Str::Warning));
    // The move gives the reference to Aligned, so hatch is empty after this line.
    return Aligned(cad, std::move(hatch), Align::Planar);
}

krt::Ref<qor::CEntAttrib> CreateEntAttrib(CQUOR& cad, const krt::String& value, const qor::CEntAttdef& definition)
{
    return qor::CreateEntAttrib(Factory(cad), value, definition);
}

krt::Ref<qor::CEntImage> CreateEntImage(CQUOR& cad, qor::CLayer* layer, qor::CLtype* ltype, short colour,
                                        qor::enumLineWidth width, const krt::String& path,
                                        const krt::geom::PNT_3D& insertPnt, const krt::geom::VECTOR_3D& uAxis,
                                        const krt::geom::VECTOR_3D& vAxis, double pixelSize, bool multiResolution)
{
    // The image's first axis gives its turn in the XY plane; the second only its side, so that a mirrored
    // image stays mirrored. A pixel is pixelSize world units along both.
    const double uLength = std::hypot(uAxis.x, uAxis.y);
    // Only x and y of uAxis count, so an axis pointing straight up, (0, 0, 1), has length 0 and is
    // refused: it has no turn in the XY plane. The negated comparisons also refuse NaN, and
    // isfinite is needed because an infinite pixel size would pass the test for being positive.
    if (!(uLength > 0.0) || !(pixelSize > 0.0) || !std::isfinite(pixelSize))
        return {};
    // The picture is loaded before the entity is made, so a file that cannot be loaded ends the
    // call with no entity created.
    const krt::Ref<CQUORImage> image = CQUORImage::Load(std::filesystem::path(path.str()), multiResolution);
    if (!image)
        return {};
    krt::Ref<qor::CEntImage> ent = Factory(cad).Create<qor::CEntImage>();
    if (!ent)
        return ent;
    ent->SetLayer(layer);
    ent->SetLtype(ltype);
    ent->SetColor(colour);
    ent->SetLineWidth(width);
    qor::TImagePlacement placement;
    placement.insertPnt = insertPnt;
    placement.scaleX = pixelSize;
    // The expression is the Z part of u × v. With u (1, 0) and v (0, 1) it is 1 and the scale
    // stays positive; with v (0, -1) it is -1, and a pixel size of 0.5 becomes -0.5. Parallel axes
    // give 0 and count as not mirrored. The length of vAxis plays no part.
    placement.scaleY = uAxis.x * vAxis.y - uAxis.y * vAxis.x < 0.0 ? -pixelSize : pixelSize;
    // The angle is in radians and does not depend on the length of the axis: u (0, 2) gives a
    // quarter turn, about 1.571.
    placement.rotation = std::atan2(uAxis.y, uAxis.x);
    // The local reference ends with this function, so the image lives on only through the hold
    // that SetImageInfo takes.
    ent->SetImageInfo(image.get(), placement);
    return ent;
}

krt::Ref<qor::CEntImage> CreateEntImage(CQUOR& cad, const krt::String& path, const krt::geom::PNT_3D& insertPnt,
                                        const krt::geom::VECTOR_3D& uAxis, const krt::geom::VECTOR_3D& vAxis,
                                        double pixelSize, bool multiResolution)
{
    qor::CLayer* layer = nullptr;
    qor::CLtype* ltype = nullptr;
    short colour = 0;
    qor::enumLineWidth width{};
    RetriveConstructionTableInfo(cad, layer, ltype, colour, width);
    // Hands over to the overload with explicit table items, which does the checking and loading;
    // an empty result from there is returned as it is.
    return CreateEntImage(cad, layer, ltype, colour, width, path, insertPnt, uAxis, vAxis, pixelSize, multiResolution);
}

krt::Ref<qor::CEntPntCld> CreateEntPntCld(CQUOR& cad, krt::CPntCld* cloud)
{
    krt::Ref<qor::CEntPntCld> ent = Factory(cad).Create<qor::CEntPntCld>();
    if (!ent)
        return ent;
    const qor::CDataTables& tables = cad.GetData()->GetDataTables();
    // Only the layer comes from the document's current settings. A current colour, linetype or
    // line width does not reach the cloud.
    ent->SetLayer(tables.GetCurLayer());
    ent->SetLtype(tables.GetLtypeByLayer());
    ent->SetColor(qor::color::ByLayer);
    ent->SetLineWidth(qor::lwByLayer);
    // A null cloud is allowed and gives an entity to which no cloud has been assigned.
    if (cloud)
        ent->SetPntCld(krt::Ref<krt::CPntCld>(cloud));
    return ent;
}

krt::Ref<qor::CEntTris> CreateEntTris(CQUOR& cad, qor::CTris* tris)
{
    krt::Ref<qor::CEntTris> ent = Factory(cad).Create<qor::CEntTris>();
    if (!ent)
        return ent;
    const qor::CDataTables& tables = cad.GetData()->GetDataTables();
    // Layer 0 is used whichever layer is current, unlike the point cloud above.
    ent->SetLayer(tables.GetLayer0());
    ent->SetLtype(tables.GetLtypeByLayer());
    ent->SetColor(qor::color::ByLayer);
    ent->SetLineWidth(qor::lwByLayer);
    // The test guards the dereference below; with null the entity is returned without a
    // triangulation being set.
    if (tris)
        ent->SetTris(*tris);
    return ent;
}

krt::Ref<qor::CEntCircle> CreateConstructionEntCircle(CQUOR& cad, const krt::geom::CIRCLE_3D& circle)
{
    return Aligned(cad, qor::CreateEntCircle(Factory(cad), Construction(cad), circle), Align::Construction);
}

krt::Ref<qor::CEntArc> CreateConstructionEntArc(CQUOR& cad, const krt::geom::ARC_3D& arc)
{
    return Aligned(cad, qor::CreateEntArc(Factory(cad), Construction(cad), arc), Align::Construction);
}

krt::Ref<qor::CEntArc> CreateConstructionEntArcLtype(CQUOR& cad, const krt::geom::ARC_3D& arc, qor::CLtype* ltype,
                                                     double ltScale)
{
    // Starts from the current settings instead of the construction ones, because the linetype is
    // replaced just below anyway. The caller's linetype is not tested for null.
    qor::TEntCreation common = Current(cad);
    common.ltype = ltype;
    common.ltScale = ltScale;
    return Aligned(cad, qor::CreateEntArc(Factory(cad), common, arc), Align::Construction);
}

krt::Ref<qor::CEntPolyline2D> CreateConstructionEntPolyline2D(CQUOR& cad, double elevation, std::uint16_t flags,
                                                              std::uint16_t flags2)
{
    return Aligned(cad, qor::CreateEntPolyline2D(Factory(cad), Construction(cad), elevation, PolyFlags(flags, flags2)),
                   Align::Construction);
}

krt::Ref<qor::CEntPolyline3D> CreateConstructionEntPolyline3D(CQUOR& cad, std::uint16_t flags, std::uint16_t flags2)
{
    return Aligned(cad, qor::CreateEntPolyline3D(Factory(cad), Construction(cad), PolyFlags(flags, flags2)),
                   Align::Construction);
}

krt::Ref<qor::CEntDimensionLinear> CreateEntDimLinear(CQUOR& cad, qor::CLayer* layer, qor::CLtype* ltype, short colour,
                                                      qor::enumLineWidth width, const krt::geom::PNT_3D& p1,
                                                      const krt::geom::PNT_3D& p2, const krt::geom::PNT_3D& dimLine,
                                                      double rotation, const TDimCreationStyle& style)
{
    // The style is passed twice because each helper reads a different part: DimSettings the style
    // pointer and the text, Overridden the override fields. The latter needs the finished
    // dimension, so it is the outer call.
    return Overridden(cad,
                      qor::CreateEntDimLinear(Factory(cad), DimSettings(cad, layer, ltype, colour, width, style), p1,
                                              p2, dimLine, rotation),
                      style);
}

krt::Ref<qor::CEntDimensionAligned> CreateEntDimAligned(CQUOR& cad, qor::CLayer* layer, qor::CLtype* ltype,
                                                        short colour, qor::enumLineWidth width,
                                                        const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& p2,
                                                        const krt::geom::PNT_3D& dimLine,
                                                        const TDimCreationStyle& style)
{
    return Overridden(
        cad,
        qor::CreateEntDimAligned(Factory(cad), DimSettings(cad, layer, ltype, colour, width, style), p1, p2, dimLine),
        style);
}

krt::Ref<qor::CEntDimensionAngular3Pt>
CreateEntDimAngular3Pt(CQUOR& cad, qor::CLayer* layer, qor::CLtype* ltype, short colour, qor::enumLineWidth width,
                       const krt::geom::PNT_3D& vertex, const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& p2,
                       const krt::geom::PNT_3D& arcPnt, const TDimCreationStyle& style)
{
    // The vertex goes first, then the two leg points, then the point on the arc. All four have the
    // same type, so the compiler would not notice a swapped pair.
    return Overridden(cad,
                      qor::CreateEntDimAngular3Pt(Factory(cad), DimSettings(cad, layer, ltype, colour, width, style),
                                                  vertex, p1, p2, arcPnt),
                      style);
}

bool CanEraseEnt(const qor::CEnt* ent)
{
    // The null test must stay on the left, as it stops the call through ent. The user type is
    // followed without a test, so the entity must have one.
    return ent && ent->GetUserType()->CanPerform(kEraseRight);
}

bool CanCopyEnt(const qor::CEnt* ent)
{
    return ent && ent->GetUserType()->CanPerform(kCopyRight);
}

bool IsEntModifiable(const qor::CEnt* ent)
{
    // IsModifiable receives the entity as well, so the answer can depend on the single entity and
    // not just on its type. A null entity gives false here too.
    return ent && ent->GetUserType()->IsModifiable(*ent);
}
