#pragma once
#include "operations/grips/IGrip.h"

#include <cstdint>

namespace qor {
class CEnt3DFace;
class CEntArc;
class CEntCircle;
class CEntFixedInsert;
class CEntInsert;
class CEntLine;
class CEntPnt;
class CEntPolygon;
class CEntPolyline2D;
class CEntPolyline3D;
class CEntSolid;
class CEntTextBase;
class CObjectFactory;
} // namespace qor

// The grips of the geometric kinds. Each holds the drawing's object factory (for preview copies), its entity
// (not owned) and an index where the kind has several. Kinds that keep their geometry in their entity system
// convert through it; the others use world coordinates as they are. One rule per class says how the grip's
// point changes an entity: MoveTo applies it to the entity, the preview to a clone.
template <class Ent>
class TEntGrip : public CDefaultGrip
{
public:
    qor::CEnt* GetEnt() const override;
    void MoveTo(const krt::geom::PNT_3D& point) override;
    krt::Ref<qor::CEnt> GetDragPreview(const krt::geom::PNT_3D& point) const override;

protected:
    TEntGrip(qor::CObjectFactory& factory, Ent& ent, std::uint32_t index)
        : m_factory(&factory), m_ent(&ent), m_index(index)
    {}
    // Puts the grip of target (the entity or its clone) at the point, in one change; false, with target left
    // as it was, when the point gives no valid geometry.
    virtual bool Apply(Ent& target, const krt::geom::PNT_3D& point) const = 0;

    qor::CObjectFactory* m_factory;
    Ent* m_ent;
    std::uint32_t m_index;
};

// Declares one grip class of a kind with its own position and rule.
// The macro's arguments are type names, which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define QOR_DECLARE_GRIP(Class, Ent)                                                                                   \
    class Class final : public TEntGrip<Ent>                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        Class(qor::CObjectFactory& factory, Ent& ent, std::uint32_t index = 0) : TEntGrip(factory, ent, index) {}      \
        krt::geom::PNT_3D& GetPos(krt::geom::PNT_3D& pos) const override;                                              \
                                                                                                                       \
    private:                                                                                                           \
        bool Apply(Ent& target, const krt::geom::PNT_3D& point) const override;                                        \
    }
// NOLINTEND(bugprone-macro-parentheses)

// Its preview is empty: a point shows none of its own.
class CEntPntGrip final : public TEntGrip<qor::CEntPnt>
{
public:
    CEntPntGrip(qor::CObjectFactory& factory, qor::CEntPnt& ent) : TEntGrip(factory, ent, 0) {}
    krt::geom::PNT_3D& GetPos(krt::geom::PNT_3D& pos) const override;
    krt::Ref<qor::CEnt> GetDragPreview(const krt::geom::PNT_3D& point) const override;

private:
    bool Apply(qor::CEntPnt& target, const krt::geom::PNT_3D& point) const override;
};

// The start point (start true) or the end point.
class CEntLineEndPointGrip final : public TEntGrip<qor::CEntLine>
{
public:
    CEntLineEndPointGrip(qor::CObjectFactory& factory, qor::CEntLine& ent, bool start)
        : TEntGrip(factory, ent, start ? 1 : 0)
    {}
    krt::geom::PNT_3D& GetPos(krt::geom::PNT_3D& pos) const override;

private:
    bool Apply(qor::CEntLine& target, const krt::geom::PNT_3D& point) const override;
};

// The midpoint: moves the whole line.
QOR_DECLARE_GRIP(CEntLineMidPointGrip, qor::CEntLine);
QOR_DECLARE_GRIP(CEntCircleCenterPointGrip, qor::CEntCircle);
// Quadrants 0 to 3: +X, +Y, -X, -Y of the entity system; the radius becomes the distance in space.
QOR_DECLARE_GRIP(CEntCircleQuadrantPointGrip, qor::CEntCircle);
// 0 start, 1 middle, 2 end: the arc through the three points, one of them moved.
QOR_DECLARE_GRIP(CEntArcPointGrip, qor::CEntArc);
QOR_DECLARE_GRIP(CEntPolyline2DPointGrip, qor::CEntPolyline2D);
QOR_DECLARE_GRIP(CEntPolyline3DPointGrip, qor::CEntPolyline3D);
QOR_DECLARE_GRIP(CEntPolygonPointGrip, qor::CEntPolygon);
// The insertion point of a text or an attribute definition.
QOR_DECLARE_GRIP(CEntTextPointGrip, qor::CEntTextBase);
QOR_DECLARE_GRIP(CEntInsertPointGrip, qor::CEntInsert);
QOR_DECLARE_GRIP(CEntFixedInsertPointGrip, qor::CEntFixedInsert);
QOR_DECLARE_GRIP(CEnt3DFacePointGrip, qor::CEnt3DFace);
// Corners 0 to 3 at the solid's elevation; index 4, the third corner of a triangular solid, moves corners 2
// and 3 together.
QOR_DECLARE_GRIP(CEntSolidPointGrip, qor::CEntSolid);

#undef QOR_DECLARE_GRIP
