/*
 * Places a point entity at the current point on each click and asks again, so one run can place
 * many. Start and Point both lead to the same prompt, and the position of the last point added is
 * kept as the last draw.
 */
#include "commands/create/COperationPoint.h"

#include "core/CQUOR.h"
#include "core/api/EntityCreation.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/model/entities/CEntPnt.h"
#include "prompt/protocol/CPromptInterface.h"

COperationPoint::COperationPoint(CQUOR* quor, std::int64_t param)
    : COperationCreate(quor, kNumber, param, AcceptsDigitizer | KeepsLastDraw | DeselectAllAtStart, 0, 0)
{}

bool COperationPoint::AcceptAction(long id) const
{
    switch (static_cast<Action>(id)) {
    case Action::Start:
    case Action::Point:
        return true;
    }
    return COperationCreate::AcceptAction(id);
}

void COperationPoint::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    if (static_cast<Action>(id) == Action::Point)
        GetPntByDlgPrompt(2, 3);
    else
        COperationCreate::DoAction(id);
}

void COperationPoint::SetDlgPromptNextState(int state)
{
    // A state of -1 stands for the current action; another value names the state directly.
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<Action>(id)) {
    case Action::Start:
    case Action::Point:
        Ask(Action::Point, qor::Str::SpecifyAPoint);
        return;
    }
    COperationCreate::SetDlgPromptNextState(state);
}

void COperationPoint::doLButtonDown(IOperationAdjustment adjustment)
{
    (void)adjustment;
    const krt::geom::PNT_3D point = GetCurrentPoint();
    // Held points are purged and the last draw moved only when the entity was added; the prompt is
    // renewed either way.
    if (AddEntity(CreateEntPnt(GetQUOR(), point))) {
        purgePoints(0);
        GetQUOR().SetLastDraw(point);
    }
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationPoint::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    if (GetNoPntSelected() > 0)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}
