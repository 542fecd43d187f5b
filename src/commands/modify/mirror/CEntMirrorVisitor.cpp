/*
 * Reflects entities in place about the vertical plane through a mirror line. The constructor turns
 * the two points into a plane and a reflection map, which Point, Vector and Angle apply. Inserts
 * and texts go from their old entity system to world, are reflected there, and are expressed in
 * the system of the reflected extrusion. Ordinary inserts and texts also get a half turn, made
 * good by a negative X scale, a backward flag or a moved anchor.
 */
#include "commands/modify/mirror/CEntMirrorVisitor.h"

#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/TEXT_3D.h"

#include <cmath>

using krt::geom::kPi;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

namespace {

// The axes are the line's direction and the UCS Z, so Z of the result is the plane's normal.
// Points that differ only along the UCS Z make the two axes parallel and give no plane.
krt::geom::CRightRefSys MirrorPlane(const PNT_3D& first, const PNT_3D& second, const krt::geom::CRefSys& ucs)
{
    return krt::geom::CRightRefSys(first, first - second, ucs.GetZAxis());
}

} // namespace

VECTOR_3D& GetRefSysDirAtAngle(VECTOR_3D& out, const krt::geom::CRefSys& sys, double angle)
{
    out = sys.GetXAxis() * std::cos(angle) + sys.GetYAxis() * std::sin(angle);
    return out;
}

// m_reflect reads m_plane, so m_plane must stay declared before it in the class.
CEntMirrorVisitor::CEntMirrorVisitor(qor::CObjectFactory* factory, const PNT_3D& first, const PNT_3D& second,
                                     const krt::geom::CRefSys& ucs, bool mirrorTexts)
    : m_plane(MirrorPlane(first, second, ucs)),
      m_reflect(factory, qor::CAffineMap::Reflection(first, m_plane.GetZAxis())), m_mirrorTexts(mirrorTexts)
{}

PNT_3D CEntMirrorVisitor::Point(const PNT_3D& world) const
{
    return m_reflect.GetMap().Point(world);
}

VECTOR_3D CEntMirrorVisitor::Vector(const VECTOR_3D& world) const
{
    return m_reflect.GetMap().Vector(world);
}

double CEntMirrorVisitor::Angle(const krt::geom::CRefSys& oldEcs, const krt::geom::CRefSys& newEcs, double angle) const
{
    VECTOR_3D dir;
    return krt::geom::ComputeAngle(newEcs, Vector(GetRefSysDirAtAngle(dir, oldEcs, angle)));
}

void CEntMirrorVisitor::visit(qor::CEntInsert& ent)
{
    const VECTOR_3D extrusion = Vector(ent.GetExtrusion()).Normalized();
    const krt::geom::CEcs oldEcs(ent.GetExtrusion());
    const krt::geom::CEcs newEcs(extrusion);
    qor::TInsertPlacement placement = ent.GetPlacementValues();
    placement.insertPnt = newEcs.ToRefSys(Point(oldEcs.ToWorld(placement.insertPnt)));
    // Mirrored about the Y axis, a rotation of 30 degrees becomes 150, and the half turn makes it
    // 330. With the X scale negated, local X points to 150 and local Y to 60, the reflections of
    // 30 and 120.
    placement.rotation = krt::geom::NormalizeAngle(Angle(oldEcs, newEcs, placement.rotation) + kPi);
    placement.scaleX = -placement.scaleX;
    // The columns run along the insert's X axis, which the half turn reversed.
    placement.columnSpacing = -placement.columnSpacing;
    {
        // The scope ends before the attributes are handled, because Text opens one of its own for
        // each of them.
        const qor::CModifyingEnt scope(ent);
        ent.SetPlacementValues(placement);
        ent.SetExtrusion(extrusion);
    }
    for (std::uint32_t i = 0; i < ent.GetNoAttribs(); ++i)
        Text(*ent.GetAttrib(i));
}

void CEntMirrorVisitor::visit(qor::CEntFixedInsert& ent)
{
    // Drawn at a fixed size, a symbol stays readable: it only moves and turns with the plane.
    const VECTOR_3D extrusion = Vector(ent.GetExtrusion()).Normalized();
    const krt::geom::CEcs oldEcs(ent.GetExtrusion());
    const krt::geom::CEcs newEcs(extrusion);
    qor::TInsertPlacement placement = ent.GetPlacementValues();
    placement.insertPnt = newEcs.ToRefSys(Point(oldEcs.ToWorld(placement.insertPnt)));
    placement.rotation = krt::geom::NormalizeAngle(Angle(oldEcs, newEcs, placement.rotation));
    const qor::CModifyingEnt scope(ent);
    ent.SetPlacementValues(placement);
    ent.SetExtrusion(extrusion);
}

void CEntMirrorVisitor::visit(qor::CEntText& ent)
{
    Text(ent);
}

void CEntMirrorVisitor::visit(qor::CEntAttdef& ent)
{
    Text(ent);
}

void CEntMirrorVisitor::visit(qor::CEntAttrib& ent)
{
    Text(ent);
}

void CEntMirrorVisitor::Text(qor::CEntTextBase& ent)
{
    const VECTOR_3D extrusion = Vector(ent.GetExtrusion()).Normalized();
    const krt::geom::CEcs oldEcs(ent.GetExtrusion());
    const krt::geom::CEcs newEcs(extrusion);
    qor::TEXT_3D text = ent.GetText();
    PNT_3D anchor = text.GetBasePoint();
    const double rotation = text.Context().GetRotate();
    if (!m_mirrorTexts) {
        // Turned half round, the readable text must cover the reflected box of the old one: its anchor moves
        // along the base line by the box's extent on either side of it (the far end for a left-aligned text).
        double x[4];
        double y[4];
        text.GetExtremes(x, y);
        const double c = std::cos(rotation);
        const double s = std::sin(rotation);
        // For an unrotated left-aligned text with its anchor at 0 and corners at 0 and 10, along
        // is 10 and the anchor moves to the far end; a centred text with corners at -5 and 5 gives
        // 0 and stays.
        const double along = (x[0] + x[1] - 2.0 * anchor.x) * c + (y[0] + y[1] - 2.0 * anchor.y) * s;
        anchor.x += along * c;
        anchor.y += along * s;
    }
    text.SetBasePoint(newEcs.ToRefSys(Point(oldEcs.ToWorld(anchor))));
    text.Context().SetRotate(krt::geom::NormalizeAngle(Angle(oldEcs, newEcs, rotation) + kPi));
    // Flipped rather than set, so that a second reflection makes the text read forward again.
    if (m_mirrorTexts)
        text.SetFlags(static_cast<std::uint16_t>(text.GetFlags() ^ qor::textflag::Backward));
    const qor::CModifyingEnt scope(ent);
    ent.SetText(text);
    ent.SetExtrusion(extrusion);
}
