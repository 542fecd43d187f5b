#pragma once
#include "platform/model/entities/IEntVisitor.h"

#include <cstdint>
#include <memory>
#include <vector>

class IGrip;
namespace qor {
class CEnt;
class CEntCollection;
class CObjectFactory;
} // namespace qor

// Makes the grips of each standard entity kind, appending them in the kind's order; the host's user types add
// theirs after them. The grips pass to the caller.
class CConcreteGripsProducer final : private qor::IEntVisitor
{
public:
    // Appends the grips of the entities in collection order. The limit is tested before each entity, never
    // inside one: the entity that crosses it yields all its grips, those after it none; a limit of 0 or less
    // yields nothing.
    static void ProduceGrips(qor::CObjectFactory& factory, const qor::CEntCollection& ents, std::int32_t limit,
                             std::vector<std::unique_ptr<IGrip>>& out);

private:
    explicit CConcreteGripsProducer(qor::CObjectFactory& factory) : m_factory(&factory) {}

    void Produce(qor::CEnt& ent);
    template <class Grip, class Ent, class... Args>
    void Add(Ent& ent, Args... args);

    void visit(qor::CEntPnt& ent) override;
    void visit(qor::CEntLine& ent) override;
    void visit(qor::CEntCircle& ent) override;
    void visit(qor::CEntArc& ent) override;
    void visit(qor::CEntPolyline3D& ent) override;
    void visit(qor::CEntText& ent) override;
    void visit(qor::CEntAttdef& ent) override;
    void visit(qor::CEntInsert& ent) override;
    void visit(qor::CEnt3DFace& ent) override;
    void visit(qor::CEntPolyline2D& ent) override;
    void visit(qor::CEntSolid& ent) override;
    void visit(qor::CEntDimensionLinear& ent) override;
    void visit(qor::CEntDimensionAligned& ent) override;
    void visit(qor::CEntDimensionAngular3Pt& ent) override;
    void visit(qor::CEntFixedInsert& ent) override;
    void visit(qor::CEntPolygon& ent) override;
    void visit(qor::CEntImage& ent) override;

    qor::CObjectFactory* m_factory;
    std::vector<std::unique_ptr<IGrip>> m_grips;
};
