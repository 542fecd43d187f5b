/*
 * Makes entities of the plain kinds in one pattern: Made asks the factory for the entity and
 * applies the common attributes, then the Create function sets what belongs to the kind. A null
 * from the factory is passed through Made to the caller, so the Create functions test the
 * reference before calling a setter. Polylines share SetPolyFlags, and CreateEntAttrib takes its
 * common attributes from a definition instead of from the caller.
 */
#include "platform/model/entities/EntityCreation.h"

#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntText.h"

namespace qor {

namespace {

// A new entity of the kind with the common attributes set; outside every table, so its setters are silent.
template <class T>
krt::Ref<T> Made(CObjectFactory& factory, const TEntCreation& common)
{
    krt::Ref<T> ent = factory.Create<T>();
    // A null reference goes back as it is, since ApplyEntCreation needs an entity to work on.
    if (!ent)
        return ent;
    ApplyEntCreation(*ent, common);
    return ent;
}

// The curve kind, closed and linetype-generation bits of a polyline's flags.
template <class Polyline>
void SetPolyFlags(Polyline& polyline, std::uint32_t flags)
{
    // Only these three parts of flags are read; other bits are dropped without notice. The
    // settings are written even when their bits are clear, so the result does not depend on what
    // the new polyline started with.
    polyline.SetCurve(static_cast<PolyCurve>(flags & polyflag::CurveMask));
    polyline.Close((flags & polyflag::Closed) != 0);
    polyline.SetLtGen((flags & polyflag::LtGen) != 0);
}

} // namespace

krt::Ref<CEntPnt> CreateEntPnt(CObjectFactory& factory, const TEntCreation& common, const krt::geom::PNT_3D& point)
{
    krt::Ref<CEntPnt> ent = Made<CEntPnt>(factory, common);
    if (ent)
        ent->SetPnt(point);
    return ent;
}

krt::Ref<CEntLine> CreateEntLine(CObjectFactory& factory, const TEntCreation& common, const krt::geom::LINE_3D& line)
{
    krt::Ref<CEntLine> ent = Made<CEntLine>(factory, common);
    if (ent)
        ent->SetLine(line.p1, line.p2);
    return ent;
}

krt::Ref<CEntCircle> CreateEntCircle(CObjectFactory& factory, const TEntCreation& common,
                                     const krt::geom::CIRCLE_3D& circle)
{
    krt::Ref<CEntCircle> ent = Made<CEntCircle>(factory, common);
    if (ent)
        ent->SetCircle(circle.centre, circle.radius);
    return ent;
}

krt::Ref<CEntArc> CreateEntArc(CObjectFactory& factory, const TEntCreation& common, const krt::geom::ARC_3D& arc)
{
    krt::Ref<CEntArc> ent = Made<CEntArc>(factory, common);
    // arc.start and arc.end go to SetArc as given, with no check or swap here.
    if (ent)
        ent->SetArc(arc.centre, arc.radius, arc.start, arc.end);
    return ent;
}

krt::Ref<CEntPolyline2D> CreateEntPolyline2D(CObjectFactory& factory, const TEntCreation& common, double elevation,
                                             std::uint32_t flags)
{
    krt::Ref<CEntPolyline2D> ent = Made<CEntPolyline2D>(factory, common);
    if (ent) {
        ent->SetElevation(elevation);
        SetPolyFlags(*ent, flags);
    }
    return ent;
}

krt::Ref<CEntPolyline3D> CreateEntPolyline3D(CObjectFactory& factory, const TEntCreation& common, std::uint32_t flags)
{
    krt::Ref<CEntPolyline3D> ent = Made<CEntPolyline3D>(factory, common);
    if (ent)
        SetPolyFlags(*ent, flags);
    return ent;
}

krt::Ref<CEntText> CreateEntText(CObjectFactory& factory, const TEntCreation& common, const TEXT_3D& text)
{
    krt::Ref<CEntText> ent = Made<CEntText>(factory, common);
    if (ent)
        ent->SetText(text);
    return ent;
}

krt::Ref<CEntAttdef> CreateEntAttdef(CObjectFactory& factory, const TEntCreation& common, const TEXT_3D& text,
                                     const krt::String& tag, const krt::String& prompt, std::uint32_t flags)
{
    krt::Ref<CEntAttdef> ent = Made<CEntAttdef>(factory, common);
    if (ent) {
        ent->SetText(text);
        ent->SetAttdef(tag, prompt, flags);
    }
    return ent;
}

krt::Ref<CEntInsert> CreateEntInsert(CObjectFactory& factory, const TEntCreation& common, CBlock* block,
                                     const TInsertPlacement& placement)
{
    krt::Ref<CEntInsert> ent = Made<CEntInsert>(factory, common);
    if (ent)
        ent->SetInsert(block, placement);
    return ent;
}

krt::Ref<CEntFixedInsert> CreateEntFixedInsert(CObjectFactory& factory, const TEntCreation& common, CBlock* block,
                                               const krt::geom::PNT_3D& insertPnt, double sizeX, double sizeY,
                                               double rotation)
{
    krt::Ref<CEntFixedInsert> ent = Made<CEntFixedInsert>(factory, common);
    if (ent) {
        // Only the insertion point and rotation are filled in; the other placement members keep
        // the defaults of TInsertPlacement. The two sizes go in separately through SetSize.
        TInsertPlacement placement;
        placement.insertPnt = insertPnt;
        placement.rotation = rotation;
        ent->SetInsert(block, placement);
        ent->SetSize(sizeX, sizeY);
    }
    return ent;
}

krt::Ref<CEntAttrib> CreateEntAttrib(CObjectFactory& factory, const krt::String& value, const CEntAttdef& definition)
{
    // The values are matched to the members of TEntCreation by position, so their order here has
    // to follow the declaration order there; adding or moving a member there means checking this
    // list.
    const TEntCreation common{definition.GetLayer(),     definition.GetLtype(),     definition.GetColor(),
                              definition.GetLineWidth(), definition.GetExtrusion(), definition.GetThickness(),
                              definition.GetLtScale()};
    krt::Ref<CEntAttrib> ent = Made<CEntAttrib>(factory, common);
    if (ent) {
        // Working on a local copy lets the string be replaced before the attribute gets the
        // record, while the other text settings stay as the definition has them.
        TEXT_3D text = definition.GetText();
        text.Context().SetText(value);
        ent->SetText(text);
        ent->SetTag(definition.GetTag());
        ent->SetAttFlags(definition.GetAttFlags());
    }
    return ent;
}

} // namespace qor
