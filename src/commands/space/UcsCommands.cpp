/*
 * Sets the current user coordinate system from points, or turns it by an angle about one of its
 * own axes. The point-driven commands share one loop: a table of steps supplies the prompts, the
 * number of points held selects the row, and the click that fills the table calls Complete, which
 * either sets the system through SetCurUcs or returns the message for refusing that point. The
 * rotation command holds no points: it takes one number from the prompt, or from a dialog when the
 * prompt is hidden, converts it to radians and turns the system about the axis of the current
 * action.
 */
#include "commands/space/UcsCommands.h"

#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/EntryDialogs.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/geometry/Line.h"
#include "platform/geometry/RefSys.h"
#include "platform/window/Messages.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

#include <algorithm>
#include <vector>

using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;
using qor::Str;

namespace {

// Two points closer than this, relative to their size, are one.
constexpr double kCoincident = 1e-12;
constexpr double kDefaultAngle = 90.0;

// Ids of the prompt actions, in picking order. The step tables carry them and DefaultOf compares
// against them.
constexpr long kFirst = 1, kSecond = 2, kThird = 3;

// Row i is the prompt shown while i points are held, so the order of the rows is the order of the
// picks, and the length of the table is the number of points at which doLButtonDown calls
// Complete. The operation keeps a span over the table, not a copy, so the table must outlive it.
constexpr CUcsPointsOperation::TStep kThreePointsSteps[] = {
    {kFirst, Str::UcsAskOrigin}, {kSecond, Str::UcsAskXPoint}, {kThird, Str::UcsAskYSidePoint}};
constexpr CUcsPointsOperation::TStep kZAxisSteps[] = {{kFirst, Str::UcsAskOrigin}, {kSecond, Str::UcsAskZPoint}};
constexpr CUcsPointsOperation::TStep kOriginSteps[] = {{kFirst, Str::UcsAskOrigin}};
constexpr CUcsPointsOperation::TStep kVerticalSteps[] = {{kFirst, Str::UcsAskOrigin}, {kSecond, Str::UcsAskYPoint}};

} // namespace

// --- the point-driven commands

CUcsPointsOperation::CUcsPointsOperation(CQUOR* quor, long number, std::int64_t param, std::span<const TStep> steps,
                                         bool preview)
    : IOperation(quor, number, param, 0, 0, 0), m_steps(steps), m_preview(preview)
{}

std::uint32_t CUcsPointsOperation::GetCursorType() const
{
    return static_cast<std::uint32_t>(CursorType::Drawing);
}

bool CUcsPointsOperation::AcceptAction(long id) const
{
    if (id == action::kStart)
        return true;
    // The ids come from this command's own table: with kOriginSteps, kSecond is left to IOperation
    // to accept or reject.
    return std::any_of(m_steps.begin(), m_steps.end(), [id](const TStep& step) { return step.action == id; }) ||
           IOperation::AcceptAction(id);
}

void CUcsPointsOperation::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    if (id == action::kStart) {
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
        return;
    }
    if (std::any_of(m_steps.begin(), m_steps.end(), [id](const TStep& step) { return step.action == id; })) {
        GetPntByDlgPrompt(2, 3);
        return;
    }
    IOperation::DoAction(id);
}

void CUcsPointsOperation::SetDlgPromptNextState(int state)
{
    // The step after the action just completed: the start gives the first, each point the next.
    const long done = state == -1 ? GetCurrentAction() : state;
    // The row follows the number of points held, not the id just answered. With one point held,
    // row 1 asks for kSecond; when a third point is refused, two are left and row 2 asks for
    // kThird again. A start gives row 0 whatever is held.
    const std::uint32_t next = done == action::kStart ? 0u : GetNoPntSelected();
    // An id outside the table, or a full set of points, has no further row: the base class
    // decides, and m_steps is not indexed past its end.
    if ((done != action::kStart &&
         std::none_of(m_steps.begin(), m_steps.end(), [done](const TStep& step) { return step.action == done; })) ||
        next >= m_steps.size()) {
        IOperation::SetDlgPromptNextState(state);
        return;
    }
    const TStep& step = m_steps[next];
    std::vector<TAction> actions;
    SetActionWithPnt3d(actions, step.action, step.prompt, DefaultOf(step.action), true);
    SetNextState(actions, answer::kPoint, answer::kAnyNumber, true, false);
}

PNT_3D CUcsPointsOperation::DefaultOf(long action) const
{
    if (action == kFirst || GetNoPntSelected() == 0)
        return PNT_3D::Origin;
    // Defaults are in UCS coordinates: a first point at (5, 2, 0) there offers (6, 2, 0) next.
    const PNT_3D first = PickedInUcs(0);
    return {first.x + 1.0, first.y, first.z};
}

PNT_3D CUcsPointsOperation::PickedInUcs(std::uint32_t i) const
{
    // The conversion serves the defaults in the prompts; Complete works on the held points
    // unconverted.
    return GetCurUcsRefSys(GetQUOR()).ToRefSys(GetPntSelected(i));
}

void CUcsPointsOperation::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    // The line starts at the first point, so nothing is drawn until one is held.
    if (m_preview && mark && GetNoPntSelected() != 0)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}

void CUcsPointsOperation::doLButtonDown(IOperationAdjustment adjustment)
{
    // The base class takes the point first, so that the count tested next includes this click.
    IOperation::doLButtonDown(adjustment);
    if (GetNoPntSelected() == m_steps.size()) {
        // RefusePoint has already renewed the prompt, hence the return. An accepted last point
        // finishes the operation before the prompt is updated.
        if (const std::optional<Str> refused = Complete()) {
            RefusePoint(*refused);
            return;
        }
        Finish();
    }
    NextPrompt();
}

void CUcsPointsOperation::NextPrompt()
{
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void CUcsPointsOperation::RefusePoint(qor::Str message)
{
    // The point must go before the prompt is renewed, because the step to ask is chosen by the
    // number of points left.
    rejectPoint();
    NextPrompt();
    CPromptInterface::GetInstance().ShowMessage(static_cast<std::uint32_t>(message));
}

// --- three points

COperationUcs3Points::COperationUcs3Points(CQUOR* quor, long number, std::int64_t param)
    : CUcsPointsOperation(quor, number, param, kThreePointsSteps, true)
{}

PNT_3D COperationUcs3Points::DefaultOf(long action) const
{
    // The square default needs both earlier points; for the other steps the base default applies.
    if (action != kThird || GetNoPntSelected() < 2)
        return CUcsPointsOperation::DefaultOf(action);
    // One unit off the first point, square to the line towards the second, on its left.
    const PNT_3D first = PickedInUcs(0);
    const PNT_3D second = PickedInUcs(1);
    // For first (1, 1) and second (4, 1) the perpendicular runs along (0, 1) and the default is
    // (1, 2) at the first point's height. A height difference between the two points plays no
    // part.
    const krt::geom::LINE_2D perpendicular =
        krt::geom::CalcPerpendic(krt::geom::LINE_2D({first.x, first.y}, {second.x, second.y}));
    krt::geom::VECTOR_2D direction = perpendicular.direction();
    // Scaled to length 1, so that the default stays one unit away however far apart the two points
    // are.
    direction.Normalize();
    return {perpendicular.p1.x + direction.x, perpendicular.p1.y + direction.y, first.z};
}

std::optional<Str> COperationUcs3Points::Complete()
{
    const PNT_3D& p0 = GetPntSelected(0);
    const PNT_3D& p1 = GetPntSelected(1);
    const PNT_3D& p2 = GetPntSelected(2);
    // Three points in one line give two parallel directions, which span no XY plane.
    if (krt::geom::pntsInLine(p0, p1, p2))
        return Str::UcsCollinear;
    // The last direction marks the +Y side and need not be square to p1 - p0.
    SetCurUcs(GetQUOR(), p0, p1 - p0, p2 - p0);
    return std::nullopt;
}

// --- Z axis

COperationUcsZAxis::COperationUcsZAxis(CQUOR* quor, long number, std::int64_t param)
    : CUcsPointsOperation(quor, number, param, kZAxisSteps, true)
{}

std::optional<Str> COperationUcsZAxis::Complete()
{
    const PNT_3D& p0 = GetPntSelected(0);
    const PNT_3D& p1 = GetPntSelected(1);
    VECTOR_3D x, y, z;
    // Equality is tested first, so that CalcRefSys is not asked for axes from a zero direction.
    if (krt::geom::IsEqualPnt3D(p0, p1, kCoincident) || !krt::geom::CalcRefSys(p1 - p0, x, y, z))
        return Str::UcsCoincident;
    // z is not passed on: X and Y together fix it.
    SetCurUcs(GetQUOR(), p0, x, y);
    return std::nullopt;
}

// --- origin

COperationUcsOrigin::COperationUcsOrigin(CQUOR* quor, long number, std::int64_t param)
    : CUcsPointsOperation(quor, number, param, kOriginSteps, false)
{}

std::optional<Str> COperationUcsOrigin::Complete()
{
    // A local copy: moving its origin has no effect until SetCurUcs hands the system back, with
    // the axes carried over.
    krt::geom::CRightRefSys sys = GetCurUcsRefSys(GetQUOR());
    sys.SetOrigin(GetCurrentPoint());
    SetCurUcs(GetQUOR(), sys.GetOrigin(), sys.GetXAxis(), sys.GetYAxis());
    return std::nullopt;
}

// --- vertical

COperationUcsVertDir::COperationUcsVertDir(CQUOR* quor, long number, std::int64_t param)
    : CUcsPointsOperation(quor, number, param, kVerticalSteps, true)
{}

std::optional<Str> COperationUcsVertDir::Complete()
{
    const PNT_3D& p0 = GetPntSelected(0);
    // The direction is horizontal: the second point is taken at the first one's height.
    const PNT_3D p1{GetPntSelected(1).x, GetPntSelected(1).y, p0.z};
    SetPntSelected(1, p1);
    // Tested after levelling, so points straight above each other, such as (0, 0, 0) and (0, 0,
    // 7), are refused too: they leave no horizontal direction.
    if (krt::geom::IsEqualPnt3D(p0, p1, kCoincident))
        return Str::UcsCoincident;
    // The picks give a direction and no position. For (0, 0, 5) and (3, 4, 9) the levelled second
    // point is (3, 4, 5) and X becomes (0.6, 0.8, 0).
    SetCurUcs(GetQUOR(), PNT_3D::Origin, (p1 - p0).Normalized(), VECTOR_3D::VctZAxis);
    return std::nullopt;
}

// --- rotation

COperationUcsRotate::COperationUcsRotate(CQUOR* quor, long number, std::int64_t param)
    : IOperation(quor, number, param, 0, 0, 0)
{}

std::uint32_t COperationUcsRotate::GetCursorType() const
{
    return static_cast<std::uint32_t>(CursorType::Drawing);
}

COperationUcsRotate::Action COperationUcsRotate::AxisAction() const noexcept
{
    // Command 70 gives 1 (AboutX), 71 gives 2 and 72 gives 3. The result also indexes kPrompts, so
    // the operation must be created with a number from kFirstNumber to kLastNumber.
    return static_cast<Action>(GetNoOperation() - kFirstNumber + 1);
}

void COperationUcsRotate::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    if (id != action::kStart) {
        IOperation::SetDlgPromptNextState(state);
        return;
    }
    static constexpr Str kPrompts[] = {Str::UcsAskRotX, Str::UcsAskRotY, Str::UcsAskRotZ};
    const Action axis = AxisAction();
    std::vector<TAction> actions;
    SetActionWithDouble(actions, static_cast<long>(axis), kPrompts[static_cast<long>(axis) - 1], kDefaultAngle);
    SetNextState(actions, answer::kNumber, answer::kAnyNumber, true, false);
}

void COperationUcsRotate::DisplayFirstMsgOnDlgPrompt()
{
    // With a visible prompt the angle arrives through DoAction. Otherwise the dialog asks for it,
    // and any result but Ok ends the command with the system unchanged.
    if (CPromptInterface::GetInstance().IsPromptVisible())
        return;
    double value = 0.0;
    if (DlgGetDouble(GetActiveView(), qor::LoadStr(Str::UcsAngleCaption), &value, true, true, true) == krt::id::Ok) {
        Rotate(value);
        return;
    }
    Finish();
}

bool COperationUcsRotate::AcceptAction(long id) const
{
    return (id >= static_cast<long>(Action::AboutX) && id <= static_cast<long>(Action::AboutZ)) ||
           id == action::kStart || IOperation::AcceptAction(id);
}

void COperationUcsRotate::DoAction(long id)
{
    // -1 stands for the action in progress and is resolved before the acceptance test sees it.
    if (id == -1)
        id = GetCurrentAction();
    if (!AcceptAction(id))
        return;
    if (id == action::kStart) {
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
        return;
    }
    double value = 0.0;
    GetDoubleByDlgPrompt(value);
    // An accepted id that is not the current action turns nothing.
    if (id == GetCurrentAction())
        Rotate(value);
}

void COperationUcsRotate::Rotate(double units)
{
    // The value is in the document's rotation units, while the turn is made in radians: 90 degrees
    // becomes about 1.5708.
    const double radians = GetAngleConverter(GetQUOR()).RotUnitsToRadians(units);
    switch (static_cast<Action>(GetCurrentAction())) {
    case Action::AboutX:
        RotateUcsX(GetQUOR(), radians);
        break;
    case Action::AboutY:
        RotateUcsY(GetQUOR(), radians);
        break;
    case Action::AboutZ:
        RotateUcsZ(GetQUOR(), radians);
        break;
    default:
        // No axis is current: the base class handles the action, and the command is not finished
        // here.
        IOperation::DoAction(GetCurrentAction());
        return;
    }
    Finish();
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}
