#include "palette/extract/CQUORPropEntExtractorFactoryVisitor.h"

#include "palette/extract/DimensionPropExtractors.h"
#include "palette/extract/GeometryPropExtractors.h"
#include "palette/extract/HatchImagePropExtractors.h"
#include "palette/extract/InsertPropExtractors.h"
#include "palette/extract/TextPropExtractors.h"
#include "palette/extract/VertexPropExtractors.h"
#include "platform/model/entities/CEnt.h"

namespace qor {

CQUORPropEntExtractorFactoryVisitor::CQUORPropEntExtractorFactoryVisitor(CQUOR* document, CQUORPropertyTypes* types,
                                                                         bool singleEntity)
    : m_document(document), m_types(types), m_single(singleEntity)
{}

std::unique_ptr<krt::IPropExtractor> CQUORPropEntExtractorFactoryVisitor::CreateExtractor(CEnt* ent)
{
    m_result.reset();
    if (ent)
        ent->Accept(*this);
    return std::move(m_result);
}

template <class X, class Ent>
void CQUORPropEntExtractorFactoryVisitor::Make(Ent& ent)
{
    m_result = std::make_unique<X>(m_document, m_types, &ent);
}

template <class X, class Ent>
void CQUORPropEntExtractorFactoryVisitor::MakeSingle(Ent& ent)
{
    m_result = std::make_unique<X>(m_document, m_types, &ent, m_single);
}

void CQUORPropEntExtractorFactoryVisitor::visit(CEntImage& ent)
{
    Make<CQUOREntImagePropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntPolygon& ent)
{
    MakeSingle<CQUOREntPolygonPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntDimensionAngular3Pt& ent)
{
    Make<CQUOREntDimensionAngularPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntDimensionAligned& ent)
{
    Make<CQUOREntDimensionLinearAndAlignedPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntDimensionLinear& ent)
{
    Make<CQUOREntDimensionLinearAndAlignedPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntSolid& ent)
{
    MakeSingle<CQUOREntSolidPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEnt3DFace& ent)
{
    MakeSingle<CQUOREnt3DFacePropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntHatch& ent)
{
    Make<CQUOREntHatchPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntFixedInsert& ent)
{
    Make<CQUOREntFixedInsertPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntInsert& ent)
{
    Make<CQUOREntInsertPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntAttdef& ent)
{
    Make<CQUOREntAttdefPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntText& ent)
{
    Make<CQUOREntTextPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntPolyline2D& ent)
{
    MakeSingle<CQUOREntPolyline2DPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntPolyline3D& ent)
{
    MakeSingle<CQUOREntPolyline3DPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntEllipse& ent)
{
    Make<CQUOREntEllipsePropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntArc& ent)
{
    Make<CQUOREntArcPropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntCircle& ent)
{
    Make<CQUOREntCirclePropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntLine& ent)
{
    Make<CQUOREntLinePropExtractor>(ent);
}
void CQUORPropEntExtractorFactoryVisitor::visit(CEntPnt& ent)
{
    Make<CQUOREntPntPropExtractor>(ent);
}

} // namespace qor
