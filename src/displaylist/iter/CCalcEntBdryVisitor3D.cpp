/*
 * Measures an entity by having the decomposer call back AddPoint and AddLine, which project each
 * piece and grow the rectangle m_out points at. Compute aims m_out before each visit and nulls it
 * at the end, so one computer cannot serve two Compute calls at once.
 */
#include "displaylist/iter/CCalcEntBdryVisitor3D.h"

#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEntBlockInsert.h"

CCalcEntBdryVisitor3D::CEntBdryComputer::CEntBdryComputer(const krt::geom::CProjSys& proj,
                                                          const krt::geom::CWndVpt* viewport)
    : m_proj(&proj), m_viewport(viewport), m_decomposer(*this, 1.0, true)
{}

void CCalcEntBdryVisitor3D::CEntBdryComputer::AddPoint(const krt::geom::PNT_3D& point)
{
    krt::geom::PNT_2D p;
    if (m_out && m_proj->ProjectToPlane(point, p))
        m_out->updateRegion(p);
}

void CCalcEntBdryVisitor3D::CEntBdryComputer::AddLine(const krt::geom::LINE_3D& line)
{
    krt::geom::PNT_2D a, b;
    // Both ends must project: a line with only one projectable end adds nothing, not even that
    // end.
    if (m_out && m_proj->ProjectToPlane(line.p1, a) && m_proj->ProjectToPlane(line.p2, b)) {
        m_out->updateRegion(a);
        m_out->updateRegion(b);
    }
}

bool CCalcEntBdryVisitor3D::CEntBdryComputer::WantsBoundsOnly() const
{
    return !m_proj->IsPerspective();
}

const krt::geom::CRefSys* CCalcEntBdryVisitor3D::CEntBdryComputer::GetBoundsFrame() const
{
    return m_proj;
}

krt::geom::RECT_2D CCalcEntBdryVisitor3D::CEntBdryComputer::Compute(krt::geom::RECT_2D& out, const qor::CEnt& entity)
{
    out.initRegion();
    m_out = &out;
    if (!entity.IsEntFixed()) {
        m_decomposer.DoVisit(entity);
        m_out = nullptr;
        return out;
    }
    // A fixed-size entity: empty when its decomposition is; else measured at the size it has on screen, or
    // without a viewport its projected insertion point alone.
    krt::geom::RECT_2D scratch;
    // The trial visit grows scratch instead of out, so the size it is decomposed at never widens
    // the answer.
    m_out = &scratch;
    m_decomposer.DoVisit(entity);
    m_out = &out;
    if (scratch.validRegion()) {
        const double pixelSize = m_viewport ? m_viewport->GetPixelSize() : 0.0;
        if (pixelSize > 0.0) {
            m_decomposer.SetPixelSize(pixelSize);
            m_decomposer.DoVisit(entity);
            // The decomposer keeps its pixel size between calls, so the next entity's trial visit
            // relies on this reset.
            m_decomposer.SetPixelSize(1.0);
        } else if (const auto* insert = dynamic_cast<const qor::CEntBlockInsert*>(&entity)) {
            AddPoint(entity.GetEcs().ToWorld(insert->GetInsertPnt()));
        }
    }
    m_out = nullptr;
    return out;
}
