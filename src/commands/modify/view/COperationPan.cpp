/*
 * Runs view commands that take two points, leaving it to a derived class what the points do to the
 * view. Start asks for the first point, and the first point's step asks for the second. A typed
 * point is inserted as a click, so both kinds of input arrive in doLButtonDown. Once two points
 * are stored, that method projects them into the view plane, hands them to Apply and finishes. The
 * previews read the same stored points and draw nothing until the first one is in.
 */
#include "commands/modify/view/COperationPan.h"

#include "core/api/PickZoomSelect.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/geometry/Rect.h"
#include "platform/model/entities/CEnt.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

#include <algorithm>

CTwoPointViewOperation::CTwoPointViewOperation(CQUOR* quor, long number, qor::Str firstPrompt, qor::Str secondPrompt)
    : IOperation(quor, number, 0, 0, 0, AcceptsDigitizer), m_firstPrompt(firstPrompt), m_secondPrompt(secondPrompt)
{
    SetValueLong(static_cast<int>(ValueId::Ortho), 0);
}

void CTwoPointViewOperation::SetDlgPromptNextState(int state)
{
    (void)state;
    const auto current = static_cast<Action>(GetCurrentAction());
    // Only these two steps have a follow-up prompt here; in any other state the base class decides
    // what comes next.
    if (current != Action::Start && current != Action::FirstPoint) {
        IOperation::SetDlgPromptNextState(state);
        return;
    }
    const bool first = current == Action::Start;
    const std::pair<long, qor::Str> next[] = {
        {static_cast<long>(first ? Action::FirstPoint : Action::SecondPoint), first ? m_firstPrompt : m_secondPrompt}};
    std::vector<TAction> actions;
    InsertInActionsVector(actions, next);
    SetNextState(actions, answer::kPoint, answer::kAnyNumber, false, false);
}

bool CTwoPointViewOperation::AcceptAction(long id) const
{
    switch (static_cast<Action>(id)) {
    case Action::Start:
    case Action::FirstPoint:
    case Action::SecondPoint:
        return true;
    default:
        return false;
    }
}

void CTwoPointViewOperation::DoAction(long id)
{
    if (!AcceptAction(id)) {
        IOperation::DoAction(id);
        return;
    }
    SetCurrentAction(id);
    if (static_cast<Action>(id) == Action::Start) {
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
        return;
    }
    GetPntByDlgPrompt(2, 3); // inserted as a click
}

void CTwoPointViewOperation::doLButtonDown(IOperationAdjustment adjustment)
{
    (void)adjustment;
    // The operation may finish here; its caller holds it.
    if (GetNoPntSelected() >= 2) {
        CQUORView* view = GetActiveView();
        const IProjector* projector = GetProjector();
        krt::geom::PNT_2D a;
        krt::geom::PNT_2D b;
        // Both points must project before the view is touched. With no view, no projector or a
        // failed projection, Finish is still called and the view stays as it was.
        if (view && projector && projector->To2D(GetPntSelected(0), a) && projector->To2D(GetPntSelected(1), b))
            Apply(*view, a, b);
        Finish();
    }
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

COperationPan::COperationPan(CQUOR* quor, long number)
    : CTwoPointViewOperation(quor, number, qor::Str::PanBasePoint, qor::Str::PanSecondPoint)
{}

void COperationPan::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    if (mark && GetNoPntSelected() > 0)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}

void COperationPan::Apply(CQUORView& view, const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b)
{
    // The offset runs from the second point back to the first: for (10, 5) and (14, 5) it is (-4,
    // 0), so the view shifts left and its content appears to move right.
    PanView(view, a.x - b.x, a.y - b.y);
}

COperationZoom::COperationZoom(CQUOR* quor, long number)
    : CTwoPointViewOperation(quor, number, qor::Str::ZoomFirstCorner, qor::Str::ZoomOppositeCorner)
{}

void COperationZoom::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    if (mark && GetNoPntSelected() > 0)
        mark->AddRect(GetPntSelected(0), GetCurrentPoint(), GetActiveView());
}

void COperationZoom::Apply(CQUORView& view, const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b)
{
    // The corners may come in any order, so the coordinates are sorted first: (8, 2) and (3, 6)
    // give the region from (3, 2) to (8, 6).
    ZoomRegion(view, krt::geom::RECT_2D(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)),
               true);
}
