#pragma once

#include "platform/model/entities/IEntVisitor.h"

#include <memory>

class CQUOR;
class CQUORPropertyTypes;
namespace krt {
class IPropExtractor;
}

namespace qor {

class CEnt;

// Makes the extractor of an entity's kind; none for point clouds, triangulations and attributes. The
// single-entity flag goes to the kinds that show rows for one entity only (vertex selectors).
class CQUORPropEntExtractorFactoryVisitor final : public IEntVisitor
{
public:
    CQUORPropEntExtractorFactoryVisitor(CQUOR* document, CQUORPropertyTypes* types, bool singleEntity);

    // The caller owns the result; null for a kind without an extractor.
    std::unique_ptr<krt::IPropExtractor> CreateExtractor(CEnt* ent);

    void visit(CEntImage& ent) override;
    void visit(CEntPolygon& ent) override;
    void visit(CEntDimensionAngular3Pt& ent) override;
    void visit(CEntDimensionAligned& ent) override;
    void visit(CEntDimensionLinear& ent) override;
    void visit(CEntSolid& ent) override;
    void visit(CEnt3DFace& ent) override;
    void visit(CEntHatch& ent) override;
    void visit(CEntFixedInsert& ent) override;
    void visit(CEntInsert& ent) override;
    void visit(CEntAttdef& ent) override;
    void visit(CEntText& ent) override;
    void visit(CEntPolyline2D& ent) override;
    void visit(CEntPolyline3D& ent) override;
    void visit(CEntEllipse& ent) override;
    void visit(CEntArc& ent) override;
    void visit(CEntCircle& ent) override;
    void visit(CEntLine& ent) override;
    void visit(CEntPnt& ent) override;

private:
    template <class X, class Ent>
    void Make(Ent& ent);
    template <class X, class Ent>
    void MakeSingle(Ent& ent);

    CQUOR* m_document;
    CQUORPropertyTypes* m_types;
    bool m_single;
    std::unique_ptr<krt::IPropExtractor> m_result;
};

} // namespace qor
