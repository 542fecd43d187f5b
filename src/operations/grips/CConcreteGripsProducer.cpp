/*
 * Makes the grips for the entities of a collection. ProduceGrips walks it with a local producer,
 * Produce asks each entity's user type which grips are allowed, and Accept leads to the visit for
 * the entity's kind, which creates them. Grips that a user type places itself come in through
 * CUserGripSink as CUserTypeGrip. All gather in m_grips, in walking order, and reach the caller's
 * vector at the end.
 */
#include "operations/grips/CConcreteGripsProducer.h"

#include "operations/grips/DimImageGrips.h"
#include "operations/grips/EntityGrips.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"

namespace {

// A grip that a user type places for its entity: shown and hit like any point grip; the library knows no rule
// to move it by, so a drag changes nothing of its own and the host sees it as entityModify.
class CUserTypeGrip final : public CDefaultGrip
{
public:
    // Keeps a plain pointer and a fixed copy of the position, so the entity must outlive the grip,
    // and the grip does not follow the entity when it moves.
    CUserTypeGrip(qor::CEnt& ent, const krt::geom::PNT_3D& pos) : m_ent(&ent), m_pos(pos) {}
    qor::CEnt* GetEnt() const override { return m_ent; }
    krt::geom::PNT_3D& GetPos(krt::geom::PNT_3D& pos) const override { return pos = m_pos; }
    // An empty reference, as there is no moved shape to show.
    krt::Ref<qor::CEnt> GetDragPreview(const krt::geom::PNT_3D&) const override { return {}; }
    void MoveTo(const krt::geom::PNT_3D&) override {}

private:
    qor::CEnt* m_ent;
    krt::geom::PNT_3D m_pos;
};

// Receives the grips a user type adds for one entity.
class CUserGripSink final : public qor::IGripSink
{
public:
    CUserGripSink(qor::CEnt& ent, std::vector<std::unique_ptr<IGrip>>& grips) : m_ent(ent), m_grips(grips) {}
    void AddGrip(double x, double y, double z, std::uint32_t code) override
    {
        (void)code;
        m_grips.push_back(std::make_unique<CUserTypeGrip>(m_ent, krt::geom::PNT_3D(x, y, z)));
    }

private:
    qor::CEnt& m_ent;
    // Refers to the producer's own vector, so the sink must not outlive the producer; Produce
    // keeps it on the stack for one entity.
    std::vector<std::unique_ptr<IGrip>>& m_grips;
};

} // namespace

// The limit is tested between entities, so no entity gets just part of its grips: with limit 5 and
// lines of 3 grips each, two lines give 6 and a third gets none. Grips already in out do not
// count.
void CConcreteGripsProducer::ProduceGrips(qor::CObjectFactory& factory, const qor::CEntCollection& ents,
                                          std::int32_t limit, std::vector<std::unique_ptr<IGrip>>& out)
{
    if (limit <= 0)
        return;
    CConcreteGripsProducer producer(factory);
    qor::CEntCollection::Walk walk(ents);
    while (qor::CEnt* ent = walk.GetNext()) {
        if (producer.m_grips.size() >= static_cast<std::size_t>(limit))
            break;
        producer.Produce(*ent);
    }
    // The grips move over after the walk, so an exception while producing leaves out as it was.
    out.reserve(out.size() + producer.m_grips.size());
    for (std::unique_ptr<IGrip>& grip : producer.m_grips)
        out.push_back(std::move(grip));
}

void CConcreteGripsProducer::Produce(qor::CEnt& ent)
{
    // The two rights are independent: a type may grant standard grips, its own, both or neither,
    // and its own come after the standard ones. An entity with no type follows the default one.
    qor::CQuorUserType* type = ent.GetUserType() ? ent.GetUserType() : qor::GetDefaultUserType();
    if (type->CanPerform(qor::right::StandardGrips))
        ent.Accept(*this);
    if (type->CanPerform(qor::right::UserGrips)) {
        CUserGripSink sink(ent, m_grips);
        type->AddGrips(ent, sink);
    }
}

// The grip is built from the factory, the entity and args, in that order. The caller names Grip,
// and Ent is deduced unless it is named too.
template <class Grip, class Ent, class... Args>
void CConcreteGripsProducer::Add(Ent& ent, Args... args)
{
    m_grips.push_back(std::make_unique<Grip>(*m_factory, ent, args...));
}

void CConcreteGripsProducer::visit(qor::CEntPnt& ent)
{
    Add<CEntPntGrip>(ent);
}

void CConcreteGripsProducer::visit(qor::CEntLine& ent)
{
    Add<CEntLineEndPointGrip>(ent, true);
    Add<CEntLineEndPointGrip>(ent, false);
    Add<CEntLineMidPointGrip>(ent);
}

void CConcreteGripsProducer::visit(qor::CEntCircle& ent)
{
    Add<CEntCircleCenterPointGrip>(ent);
    for (std::uint32_t q = 0; q < 4; ++q)
        Add<CEntCircleQuadrantPointGrip>(ent, q);
}

void CConcreteGripsProducer::visit(qor::CEntArc& ent)
{
    for (std::uint32_t i = 0; i < 3; ++i)
        Add<CEntArcPointGrip>(ent, i);
}

void CConcreteGripsProducer::visit(qor::CEntPolyline3D& ent)
{
    for (std::uint32_t i = 0; i < ent.GetNoCtrlPnts(); ++i)
        Add<CEntPolyline3DPointGrip>(ent, i);
}

void CConcreteGripsProducer::visit(qor::CEntText& ent)
{
    // Naming Ent passes the entity as a CEntTextBase, so CEntText and CEntAttdef share one grip
    // class.
    Add<CEntTextPointGrip, qor::CEntTextBase>(ent);
}

void CConcreteGripsProducer::visit(qor::CEntAttdef& ent)
{
    Add<CEntTextPointGrip, qor::CEntTextBase>(ent);
}

void CConcreteGripsProducer::visit(qor::CEntInsert& ent)
{
    Add<CEntInsertPointGrip>(ent);
}

void CConcreteGripsProducer::visit(qor::CEnt3DFace& ent)
{
    for (std::uint32_t i = 0; i < 4; ++i)
        Add<CEnt3DFacePointGrip>(ent, i);
}

void CConcreteGripsProducer::visit(qor::CEntPolyline2D& ent)
{
    for (std::uint32_t i = 0; i < ent.GetNoCtrlPnts(); ++i)
        Add<CEntPolyline2DPointGrip>(ent, i);
}

void CConcreteGripsProducer::visit(qor::CEntSolid& ent)
{
    Add<CEntSolidPointGrip>(ent, 0u);
    Add<CEntSolidPointGrip>(ent, 1u);
    // A triangular solid gets indices 0, 1 and 4, and any other gets 0 to 3: index 4 stands in
    // place of both 2 and 3.
    if (ent.IsTriangular()) {
        Add<CEntSolidPointGrip>(ent, 4u);
    } else {
        Add<CEntSolidPointGrip>(ent, 2u);
        Add<CEntSolidPointGrip>(ent, 3u);
    }
}

void CConcreteGripsProducer::visit(qor::CEntDimensionLinear& ent)
{
    for (std::uint32_t i = 0; i < 5; ++i)
        Add<CEntDimLinearPointGrip>(ent, i);
}

void CConcreteGripsProducer::visit(qor::CEntDimensionAligned& ent)
{
    for (std::uint32_t i = 0; i < 5; ++i)
        Add<CEntDimAlignedPointGrip>(ent, i);
}

void CConcreteGripsProducer::visit(qor::CEntDimensionAngular3Pt& ent)
{
    for (std::uint32_t i = 0; i < 5; ++i)
        Add<CEntDimAngular3PtPointGrip>(ent, i);
}

void CConcreteGripsProducer::visit(qor::CEntFixedInsert& ent)
{
    Add<CEntFixedInsertPointGrip>(ent);
}

void CConcreteGripsProducer::visit(qor::CEntPolygon& ent)
{
    // The loop is bounded by the distinct count, so a repeated point gets no second grip on top of
    // the first.
    const std::uint32_t distinct = ent.GetNoCtrlPntsDistinct();
    for (std::uint32_t i = 0; i < distinct; ++i)
        Add<CEntPolygonPointGrip>(ent, i);
}

void CConcreteGripsProducer::visit(qor::CEntImage& ent)
{
    krt::geom::PNT_3D corners[4];
    qor::GetImageWorldBdry(ent, corners);
    for (std::uint32_t i = 0; i < 4; ++i)
        m_grips.push_back(std::make_unique<CEntImagePointGrip>(*m_factory, ent, corners[i], i));
    // The middle of the diagonal from corner 0 to corner 2: (0,0) and (4,2) give (2,1).
    const krt::geom::PNT_3D middle((corners[0].x + corners[2].x) / 2.0, (corners[0].y + corners[2].y) / 2.0,
                                   corners[0].z);
    m_grips.push_back(std::make_unique<CEntImageMidPointGrip>(*m_factory, ent, middle));
}
