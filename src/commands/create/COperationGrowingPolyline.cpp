/*
 * Keeps a polyline that already lies in the drawing tied to one undo record. Finish and the
 * destructor both go through Record, so a command that is destroyed without finishing still files
 * its polyline. Derived classes hand over the entity with SetGrown, and OnEnter and Prompt steer
 * what is asked next.
 */
#include "commands/create/COperationGrowingPolyline.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEnt.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/projector/IProjector.h"

#include <cmath>

COperationGrowingPolyline::COperationGrowingPolyline(CQUOR* quor, long number, std::int64_t param, long startAction)
    : COperationCreate(quor, number, param, AcceptsDigitizer | KeepsLastDraw | DeselectAllAtStart, 0, 0),
      m_startAction(startAction)
{}

COperationGrowingPolyline::~COperationGrowingPolyline()
{
    Record();
}

void COperationGrowingPolyline::Record()
{
    // A polyline that is in no table or not inserted gets no record, and the flag stays false, so
    // a later call can still file it.
    if (m_recorded || !m_grown || !m_grown->GetEntTable() || !m_grown->IsInserted())
        return;
    m_recorded = true;
    AddCmdExecuted(new CCreateCmdExecuted(&GetQUOR(), m_grown));
}

void COperationGrowingPolyline::Finish()
{
    Record();
    COperationCreate::Finish();
}

void COperationGrowingPolyline::OnEnter()
{
    if (IsPromptExecuted()) {
        // True means no typed text was waiting, so this is a bare Enter: the start action asks for
        // its point again, others go to the base.
        if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
            return; // the pending text was the answer
        if (GetCurrentAction() == m_startAction) {
            GetPntByDlgPrompt(static_cast<std::uint32_t>(m_counts.min), static_cast<std::uint32_t>(m_counts.max));
            return;
        }
    }
    IOperation::OnEnter();
}

bool COperationGrowingPolyline::IsClickOnLastPoint(IOperationAdjustment adjustment) const
{
    const krt::geom::CWndVpt* viewport = GetViewport();
    const IProjector* projector = GetProjector();
    if (adjustment == AdjustNone || !viewport || !projector || GetNoPntSelected() < 2)
        return false;
    // Compared where the user sees them: two points one above the other lie apart in a view from the side.
    krt::geom::PNT_2D a;
    krt::geom::PNT_2D b;
    if (!projector->to2D(GetPntSelected(0), a) || !projector->to2D(GetPntSelected(1), b))
        return false;
    // The pick distance becomes world units here, so the tolerance follows the zoom. Each axis is
    // tested separately: with tolerance 2, offsets of 2 and 2 still match.
    const double tolerance = viewport->GetWorldXDistance(GetDeltaPick(GetQUOR()));
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

void COperationGrowingPolyline::Prompt()
{
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}
