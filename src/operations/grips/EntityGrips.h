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
class CEntText;
class CObjectFactory;
} // namespace qor

// The grips of the geometric kinds. Each holds the drawing's object factory (for preview copies) and its entity
// (not owned), and an index where the kind has several. Kinds that keep their geometry in their entity system
// convert through it; the others use world coordinates as they are. DrawDrag adds a moved clone to the mark;
// MoveTo changes the entity inside a modifying scope or through a setter.
template <class Ent>
class TEntGrip : public CDefaultGrip
{
public:
    qor::CEnt* GetEnt() const override;

protected:
    TEntGrip(qor::CObjectFactory& factory, Ent& ent) : m_factory(&factory), m_ent(&ent) {}

    qor::CObjectFactory* m_factory;
    Ent* m_ent;
};

// Declares one grip class of a kind with its own GetPos, DrawDrag and MoveTo.
#define QOR_DECLARE_GRIP(Class, Ent, ...)                                                                              \
    class Class final : public TEntGrip<Ent>                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        Class(qor::CObjectFactory& factory, Ent& ent __VA_OPT__(, ) __VA_ARGS__);                                      \
        krt::geom::PNT_3D& GetPos(krt::geom::PNT_3D& pos) const override;                                              \
        void DrawDrag(const krt::geom::PNT_3D& point, COperationSkeletonMark& mark) const override;                    \
        void MoveTo(const krt::geom::PNT_3D& point) override;                                                          \
                                                                                                                       \
    private:                                                                                                           \
        std::uint32_t m_index = 0;                                                                                     \
    }

QOR_DECLARE_GRIP(CEntPntGrip, qor::CEntPnt);
// The start point (index 1) or the end point (index 0).
QOR_DECLARE_GRIP(CEntLineEndPointGrip, qor::CEntLine, bool start);
QOR_DECLARE_GRIP(CEntLineMidPointGrip, qor::CEntLine);
QOR_DECLARE_GRIP(CEntCircleCenterPointGrip, qor::CEntCircle);
QOR_DECLARE_GRIP(CEntCircleQuadrantPointGrip, qor::CEntCircle, std::uint32_t quadrant);
// 0 start, 1 middle, 2 end.
QOR_DECLARE_GRIP(CEntArcPointGrip, qor::CEntArc, std::uint32_t which);
QOR_DECLARE_GRIP(CEntPolyline2DPointGrip, qor::CEntPolyline2D, std::uint32_t vertex);
QOR_DECLARE_GRIP(CEntPolyline3DPointGrip, qor::CEntPolyline3D, std::uint32_t vertex);
QOR_DECLARE_GRIP(CEntPolygonPointGrip, qor::CEntPolygon, std::uint32_t vertex);
QOR_DECLARE_GRIP(CEntTextPointGrip, qor::CEntText);
QOR_DECLARE_GRIP(CEntInsertPointGrip, qor::CEntInsert);
QOR_DECLARE_GRIP(CEntFixedInsertPointGrip, qor::CEntFixedInsert);
QOR_DECLARE_GRIP(CEnt3DFacePointGrip, qor::CEnt3DFace, std::uint32_t corner);
// Corners 0 to 3; the grip of index 4 is the third corner of a triangular solid.
QOR_DECLARE_GRIP(CEntSolidPointGrip, qor::CEntSolid, std::uint32_t corner);

#undef QOR_DECLARE_GRIP
