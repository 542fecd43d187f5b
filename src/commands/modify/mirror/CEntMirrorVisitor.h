#pragma once

#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/geometry/RefSys.h"

namespace qor {
class CEntTextBase;
}

// Reflects entities in place about the vertical plane (seen in the current UCS) through a mirror line: the plane
// through the line's first point that contains the line and the UCS Z axis. Curves, faces, hatches, dimensions
// and images are reflected as their geometry demands (an arc swaps its ends, a bulge changes sign, an elliptical
// arc runs from the reflection of its end to that of its start). An insert is mirrored by its X scale with its
// rotation turned half round (its array columns follow), a fixed insert only moves and turns, and a text is
// either reflected or kept readable over the reflected area of the old one, by the mirror-text setting.
// Point clouds and triangulations stay as they are. Reflecting twice gives the entity back.
class CEntMirrorVisitor final : public qor::IEntVisitor
{
public:
    // The two points must differ in the UCS plane.
    CEntMirrorVisitor(qor::CObjectFactory* factory, const krt::geom::PNT_3D& first, const krt::geom::PNT_3D& second,
                      const krt::geom::CRefSys& ucs, bool mirrorTexts);

    void visit(qor::CEntPnt& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntLine& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntCircle& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntArc& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntPolyline3D& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntText& ent) override;
    void visit(qor::CEntAttdef& ent) override;
    void visit(qor::CEntInsert& ent) override;
    void visit(qor::CEntAttrib& ent) override;
    void visit(qor::CEntHatch& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEnt3DFace& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntPolyline2D& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntEllipse& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntSolid& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntDimensionLinear& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntDimensionAligned& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntDimensionAngular3Pt& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntFixedInsert& ent) override;
    void visit(qor::CEntPolygon& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntImage& ent) override { m_reflect.visit(ent); }
    void visit(qor::CEntPntCld&) override {}
    void visit(qor::CEntTris&) override {}

private:
    krt::geom::PNT_3D Point(const krt::geom::PNT_3D& world) const;
    krt::geom::VECTOR_3D Vector(const krt::geom::VECTOR_3D& world) const;
    // An angle of the old entity system, as the angle of its reflection in the new one.
    double Angle(const krt::geom::CRefSys& oldEcs, const krt::geom::CRefSys& newEcs, double angle) const;
    void Text(qor::CEntTextBase& ent);

    krt::geom::CRightRefSys m_plane; // the mirror plane is its XY plane
    qor::CEntTransformVisitor m_reflect;
    bool m_mirrorTexts;
};

// The direction cos(angle) X + sin(angle) Y of a reference system.
krt::geom::VECTOR_3D& GetRefSysDirAtAngle(krt::geom::VECTOR_3D& out, const krt::geom::CRefSys& sys, double angle);
