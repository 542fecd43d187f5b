/*
 * Collects clicked points into a polygon and turns it into one hatch entity. Each click passes
 * through doLButtonDown, which stores the point in plane coordinates, marks the new side and asks
 * for the next point. Enter or the Hatch action leads to MakeHatch, which needs three points, runs
 * the pattern dialog and then finishes the command. The stored points feed the boundary, while the
 * base's picked points only serve to draw the sides and the rubber line.
 */
#include "commands/create/COperationHatchCreate.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "dialogs/hatch/CDlgEditHatch.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/model/tables/CLayer.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"
#include "view/marks/Marks.h"

namespace {

// The pattern a new hatch starts from: "Linea", at scale 1 and no turn.
constexpr std::int32_t kDefaultHatchType = 53;
// Marks shown in every view, over the drawing.
constexpr std::uint32_t kMarkMode = 2;

// The plane of a new hatch: the entity system of the UCS Z axis.
krt::geom::CEcs HatchPlane(const CQUOR& quor)
{
    return krt::geom::CEcs(GetCurUcsRefSys(quor).GetZAxis());
}

// The current colour as it will show: by layer through the current layer, by block as white.
std::uint32_t MarkColour(const CQUOR& quor)
{
    short colour = GetCurColor(quor);
    if (colour == qor::color::ByLayer) {
        const qor::CLayer* layer = GetCurLayer(quor);
        colour = layer ? layer->GetColor() : qor::color::White;
    }
    // Tested after the layer lookup, so a layer colour outside the open range between ByBlock and
    // ByLayer also ends as white.
    if (colour <= qor::color::ByBlock || colour >= qor::color::ByLayer)
        colour = qor::color::White;
    return GetClrNo(quor, colour).Ref();
}

} // namespace

COperationHatchCreate::COperationHatchCreate(CQUOR* quor, std::int64_t param)
    : COperationCreate(quor, kNumber, param, AcceptsDigitizer | DeselectAllAtStart, 0, 0)
{}

// The marks are the controller's while the command runs; a command that ends in any way takes them back.
COperationHatchCreate::~COperationHatchCreate()
{
    RemoveMarks();
}

bool COperationHatchCreate::AcceptAction(long id) const
{
    switch (static_cast<Action>(id)) {
    case Action::FirstPoint:
    case Action::NextPoint:
    case Action::Hatch:
    case Action::Start:
        return true;
    }
    return COperationCreate::AcceptAction(id);
}

void COperationHatchCreate::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    switch (static_cast<Action>(id)) {
    case Action::FirstPoint:
        // Two or three numbers are accepted here because the first point sets the hatch's height;
        // later points take exactly two.
        GetPntByDlgPrompt(2, 3);
        break;
    case Action::NextPoint:
        GetPntByDlgPrompt(2, 2);
        break;
    case Action::Hatch:
        MakeHatch();
        break;
    case Action::Start:
        COperationCreate::DoAction(id);
        break;
    }
}

void COperationHatchCreate::OnEnter()
{
    if (IsPromptExecuted() && !CPromptInterface::GetInstance().SubmitTypedInput(true))
        return; // the pending text was the answer
    MakeHatch();
}

void COperationHatchCreate::SetDlgPromptNextState(int state)
{
    // -1 asks again for the current action; other values are taken as the action whose prompt is
    // to follow.
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<Action>(id)) {
    case Action::Start:
        Ask(Action::FirstPoint, qor::Str::SpecifyStartPoint, {}, TShortRange{2, 3});
        return;
    case Action::FirstPoint:
    case Action::NextPoint:
        // Hatch is offered from the third stored point on, the same minimum that MakeHatch checks.
        if (m_points.size() >= 3)
            Ask(Action::NextPoint, qor::Str::SpecifyNextPoint, {{Action::Hatch, qor::Str::KwHatch}}, TShortRange{2, 2});
        else
            Ask(Action::NextPoint, qor::Str::SpecifyNextPoint, {}, TShortRange{2, 2});
        return;
    case Action::Hatch:
        break;
    }
    COperationCreate::SetDlgPromptNextState(state);
}

void COperationHatchCreate::doLButtonDown(IOperationAdjustment)
{
    const krt::geom::PNT_3D local = HatchPlane(GetQUOR()).ToRefSys(GetCurrentPoint());
    // Only the first point's height is kept. If the points have local z 5, 7 and 9, the hatch lies
    // at 5 and the others are flattened onto that plane.
    if (m_points.empty())
        m_elevation = local.z;
    m_points.push_back({local.x, local.y});
    // A side needs two picked points. Clicks A, B, C give no mark, then AB, then BC; the closing
    // side CA gets none.
    if (GetNoPntSelected() >= 2) {
        auto mark =
            krt::MakeRef<CPolylineSegmentMark>(GetPntSelected(0), GetPntSelected(1), 0.0, MarkColour(GetQUOR()));
        GetQUOR().AddMark(mark.get(), kMarkMode);
        m_marks.push_back(std::move(mark));
        // The newest point moves to slot 0 before the purge, so it becomes the start of the next
        // side and of the rubber line.
        SetPntSelected(0, GetPntSelected(1));
        purgePoints(1);
    }
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationHatchCreate::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    if (mark && GetNoPntSelected() > 0)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}

void COperationHatchCreate::MakeHatch()
{
    cancel();
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    // Too few points is not an end: the message is shown, the stored points stay and the command
    // asks on, so two points need just one more click.
    if (m_points.size() < 3) {
        prompt.ShowText(qor::LoadStr(qor::Str::HatchNeedsThreePoints), false);
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        return;
    }
    const qor::CHatchType* pattern = qor::CHatchTypeProvider::GetInstance().GetLegacyHatchType(kDefaultHatchType);
    double scale = 1.0;
    double angle = 0.0;
    // The dialog gets the pattern by address and may change it, hence the second null test. When
    // it returns false, no hatch is made but the command still finishes.
    if (pattern && dialogInitHatch(&GetQUOR(), GetActiveView(), &pattern, scale, angle) && pattern) {
        qor::CHatchBdryCollection boundary;
        boundary.AddNewBdry();
        // Points go in as picked, without repeating the first one at the end: a triangle is added
        // with three calls.
        for (const krt::geom::PNT_2D& point : m_points)
            boundary.AddPolylinePntToCurBdry(point);
        krt::Ref<qor::CEntHatch> hatch = CreateEntHatch(GetQUOR(), *pattern, scale, angle, 0.0, boundary);
        if (hatch) {
            // The height has to be set before AddEntity, since the reference is moved away there.
            hatch->SetElevation(m_elevation);
            AddEntity(std::move(hatch), KeepPointOnRefusal);
        }
    }
    Finish();
    SetDlgPromptNextState(-1);
    prompt.UpdatePrompt(true);
}

void COperationHatchCreate::RemoveMarks()
{
    for (const krt::Ref<CPolylineSegmentMark>& mark : m_marks)
        GetQUOR().RemoveMark(mark.get());
    // Emptying the list drops the references and makes a repeated call harmless.
    m_marks.clear();
}
