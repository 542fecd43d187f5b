/*
 * Runs the circle command: m_variant holds the way of construction, the current action holds the
 * step reached, and the number of picked points decides when a circle can be made. The centre
 * variants take a second click or a number, which InsertAtDistance turns into that second point.
 * doLButtonDown builds and adds the entity; the preview and GetClickedNumber use the same
 * CircleOf, so they agree with the click. g_radius outlives the command and supplies the default
 * for later number questions.
 */
#include "commands/create/COperationCircle.h"

#include "commands/create/CircleArcGeometry.h"
#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "dialogs/common/EntryDialogs.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/model/entities/CEntCircle.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

namespace {

using A = COperationCircle::Action;

constexpr std::uint32_t kEnterKey = 13;
constexpr TDoubleRange kPositive{0.0, std::numeric_limits<double>::max()};

// Holds a radius even when a diameter was asked: a typed diameter is halved before it is stored,
// and the default is doubled when it is offered. It starts without a value, so HasValue must be
// tested before use.
double g_radius = kNoValue;

} // namespace

double COperationCircle::GetRememberedRadius() noexcept
{
    return g_radius;
}

void COperationCircle::SetRememberedRadius(double radius) noexcept
{
    g_radius = radius;
}

COperationCircle::COperationCircle(CQUOR* quor, long number, std::int64_t param)
    : COperationCreate(quor, number, param, AcceptsDigitizer | DeselectAllAtStart, 0, 0), m_variant(number)
{
    SetCurrentAction(number);
}

bool COperationCircle::AcceptAction(long id) const
{
    // 3 to 16 covers four variants, the keywords and the steps; 80 lies outside that run and is
    // tested by itself.
    return id == action::kStart || (id >= 3 && id <= 16) || id == static_cast<long>(A::ThreePoints);
}

void COperationCircle::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    switch (static_cast<A>(id)) {
    case A::CentreRadius:
    case A::CentreDiameter:
    case A::TwoPoints:
    case A::ThreePointsUcs:
    case A::ThreePoints:
        // These ids are variants and are stored as they come. The Radius and Diameter keywords (10
        // and 11) have ids of their own because they answer after the centre and must lead to the
        // number, not back to the centre.
        m_variant = id;
        break;
    case A::RadiusKeyword:
        m_variant = static_cast<long>(A::CentreRadius);
        break;
    case A::DiameterKeyword:
        m_variant = static_cast<long>(A::CentreDiameter);
        break;
    case A::Radius:
    case A::Diameter: {
        m_variant = id == static_cast<long>(A::Radius) ? static_cast<long>(A::CentreRadius)
                                                       : static_cast<long>(A::CentreDiameter);
        double number = 0.0;
        // When no number comes back, nothing is inserted and the command is not finished.
        if (GetDoubleByDlgPrompt(number)) {
            InsertAtDistance(number);
            Finish();
        }
        return;
    }
    case A::Start:
        COperationCreate::DoAction(id);
        return;
    default:
        // The ids left are the point steps: the centre, the points on the circle and the diameter
        // ends.
        GetPntByDlgPrompt(2, 3);
        return;
    }
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationCircle::InsertAtDistance(double distance)
{
    // Along the UCS X axis: in a tilted UCS a world offset would not lie in the circle's plane.
    SetRememberedRadius(m_variant == static_cast<long>(A::CentreDiameter) ? distance / 2.0 : distance);
    // Point 0 must already be the centre. The offset uses the undivided distance: a typed diameter
    // of 10 is remembered as radius 5, yet the point lies 10 along X, and m_variant tells CircleOf
    // how to read it.
    const krt::geom::VECTOR_3D& x = GetCurUcsRefSys(GetQUOR()).GetXAxis();
    const krt::geom::PNT_3D& centre = GetPntSelected(0);
    InsertPoint(centre + x * distance, AdjustNone);
}

void COperationCircle::AskNumber(Action asked, qor::Str text, bool withDefault)
{
    // Until a radius is remembered, the question goes out without a default.
    const bool remembered = withDefault && HasValue(g_radius);
    std::vector<TAction> actions;
    if (remembered) {
        // A remembered radius of 2.5 is offered as 5 when the diameter is asked.
        const double value = asked == A::Diameter ? 2.0 * g_radius : g_radius;
        SetActionWithDouble(actions, static_cast<long>(asked), text, value);
    } else {
        actions.push_back(TAction{static_cast<long>(asked), qor::LoadStr(text)});
    }
    // The other keyword is offered straight after the centre; once it has been used, the current
    // action is the keyword's id and it is not offered again. The variant is tested as well
    // because the Centre step asks a radius for whatever is not CentreDiameter.
    if (asked == A::Radius && GetCurrentAction() == static_cast<long>(A::Centre) &&
        m_variant == static_cast<long>(A::CentreRadius))
        InsertInActionsVector(actions,
                              std::array{std::pair{static_cast<long>(A::DiameterKeyword), qor::Str::KwDiameter}});
    if (asked == A::Diameter && GetCurrentAction() == static_cast<long>(A::Centre))
        InsertInActionsVector(actions, std::array{std::pair{static_cast<long>(A::RadiusKeyword), qor::Str::KwRadius}});
    SetNextState(actions, answer::kNumber, kPositive, false, remembered);
}

void COperationCircle::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<A>(id)) {
    case A::CentreRadius:
    case A::CentreDiameter:
    case A::Start:
        // Start names no variant, so m_variant decides whether a diameter end, a point on the
        // circle or the centre is asked first.
        if (m_variant == static_cast<long>(A::TwoPoints)) {
            Ask(A::FirstDiameterEnd, qor::Str::SpecifyDiameterFirstEnd);
        } else if (m_variant == static_cast<long>(A::ThreePointsUcs) ||
                   m_variant == static_cast<long>(A::ThreePoints)) {
            Ask(A::FirstOnCircle, qor::Str::SpecifyFirstPointOnCircle);
        } else {
            Ask(A::Centre, qor::Str::SpecifyCircleCentre,
                {{A::ThreePointsUcs, qor::Str::Kw3p},
                 {A::TwoPoints, qor::Str::Kw2p},
                 {A::ThreePoints, qor::Str::KwNoUcs3p}});
        }
        return;
    case A::TwoPoints:
        Ask(A::FirstDiameterEnd, qor::Str::SpecifyDiameterFirstEnd);
        return;
    case A::ThreePointsUcs:
    case A::ThreePoints:
        Ask(A::FirstOnCircle, qor::Str::SpecifyFirstPointOnCircle);
        return;
    case A::Centre:
        if (m_variant == static_cast<long>(A::CentreDiameter))
            AskNumber(A::Diameter, qor::Str::SpecifyCircleDiameter, true);
        else
            AskNumber(A::Radius, qor::Str::SpecifyCircleRadius, true);
        return;
    case A::RadiusKeyword:
        AskNumber(A::Radius, qor::Str::SpecifyCircleRadius, true);
        return;
    case A::DiameterKeyword:
        AskNumber(A::Diameter, qor::Str::SpecifyCircleDiameter, true);
        return;
    case A::FirstOnCircle:
        Ask(A::SecondOnCircle, qor::Str::SpecifySecondPointOnCircle);
        return;
    case A::SecondOnCircle:
        Ask(A::ThirdOnCircle, qor::Str::SpecifyThirdPointOnCircle);
        return;
    case A::FirstDiameterEnd:
        Ask(A::SecondDiameterEnd, qor::Str::SpecifyDiameterSecondEnd);
        return;
    default:
        break;
    }
    // Steps with no question to follow, such as ThirdOnCircle and SecondDiameterEnd, are left to
    // the base.
    COperationCreate::SetDlgPromptNextState(state);
}

bool COperationCircle::GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const
{
    const bool byCentre =
        m_variant == static_cast<long>(A::CentreRadius) || m_variant == static_cast<long>(A::CentreDiameter);
    // False means the click has no number to give: the other variants ask for no length, and the
    // centre has to be there first.
    if (!byCentre || GetNoPntSelected() != 1)
        return false;
    // The click makes the circle as the click itself will: the number is its radius, or the diameter asked for.
    const std::optional<TPlanarCircle> circle =
        CircleOf(static_cast<CircleVariant>(m_variant), GetCurUcsRefSys(GetQUOR()), GetPntSelected(0), nullptr, point);
    if (!circle)
        return false;
    // For a circle of radius 5 the diameter variant gives 10 and the radius variant 5.
    value = m_variant == static_cast<long>(A::CentreDiameter) ? 2.0 * circle->circle.radius : circle->circle.radius;
    return true;
}

void COperationCircle::doLButtonDown(IOperationAdjustment adjustment)
{
    (void)adjustment;
    const std::uint32_t picked = GetNoPntSelected();
    const bool threePoints =
        m_variant == static_cast<long>(A::ThreePointsUcs) || m_variant == static_cast<long>(A::ThreePoints);
    // Three points in their own plane bring their own heights, so the first of them does not set
    // the elevation.
    if (picked == 1 && m_variant != static_cast<long>(A::ThreePoints))
        SetCurElevation();
    // The centre and two-point variants are complete at two points, the three-point ones at three.
    // With two, the middle argument is null and point 1 is the last; with three, point 1 is the
    // middle and point 2 the last.
    if ((picked == 2 && !threePoints) || picked == 3) {
        const krt::geom::PNT_3D& second = GetPntSelected(1);
        const std::optional<TPlanarCircle> circle =
            CircleOf(static_cast<CircleVariant>(m_variant), GetCurUcsRefSys(GetQUOR()), GetPntSelected(0),
                     picked == 3 ? &second : nullptr, GetPntSelected(picked - 1));
        // The last click is dropped and the prompt is not advanced, so the same question can be
        // answered again.
        if (!circle) {
            rejectPoint();
            return;
        }
        krt::Ref<qor::CEntCircle> ent = CreateEntCircle(GetQUOR(), circle->circle);
        if (ent)
            ent->SetExtrusion(circle->normal);
        // Stored before AddEntity, so the radius of a circle that the host refuses still becomes
        // the next default.
        SetRememberedRadius(circle->circle.radius);
        CPromptInterface::GetInstance().SetDefaultDouble(circle->circle.radius);
        if (AddEntity(ent)) {
            Finish();
            return;
        }
    }
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationCircle::OnEnter()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (!prompt.SubmitTypedInput(true))
        return; // the pending text was the answer
    const long current = GetCurrentAction();
    if (prompt.IsPromptVisible()) {
        // With a remembered radius, a bare Enter at the number question is passed on to the prompt
        // as a key press, so that the default can be taken. At other steps, or with nothing
        // remembered, Enter ends the command.
        if ((current == static_cast<long>(A::Radius) || current == static_cast<long>(A::Diameter)) &&
            HasValue(g_radius))
            prompt.OnKeyDown(kEnterKey, 1, 0);
        else
            Finish();
        return;
    }
    const bool byCentre =
        m_variant == static_cast<long>(A::CentreRadius) || m_variant == static_cast<long>(A::CentreDiameter);
    // With no prompt on show the number is asked in a dialog, provided the centre is there;
    // otherwise the current question is asked again.
    if (GetNoPntSelected() == 1 && byCentre) {
        cancel();
        double value = HasValue(g_radius) ? g_radius : 1e100;
        const bool diameter = m_variant == static_cast<long>(A::CentreDiameter);
        // The return value 1 means that a number was entered; other results lead to Finish.
        if (DlgGetDouble(GetActiveView(),
                         qor::LoadStr(diameter ? qor::Str::EnterDiameterTitle : qor::Str::EnterRadiusTitle), &value,
                         false, false, true) == 1) {
            InsertAtDistance(value);
            return;
        }
        Finish();
    }
    SetDlgPromptNextState(-1);
    prompt.UpdatePrompt(true);
}

void COperationCircle::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    const std::uint32_t picked = GetNoPntSelected();
    if (picked == 0)
        return;
    const bool threePoints =
        m_variant == static_cast<long>(A::ThreePointsUcs) || m_variant == static_cast<long>(A::ThreePoints);
    const bool byCentre =
        m_variant == static_cast<long>(A::CentreRadius) || m_variant == static_cast<long>(A::CentreDiameter);
    // The line joins the centre to the cursor, or the first of three points to the cursor while no
    // circle is fixed yet. The two-point variant draws none.
    if (byCentre || (threePoints && picked == 1))
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
    // Used below once two points are picked; until then CircleOf gets null in its place.
    const krt::geom::PNT_3D& second = GetPntSelected(1);
    const std::optional<TPlanarCircle> circle =
        CircleOf(static_cast<CircleVariant>(m_variant), GetCurUcsRefSys(GetQUOR()), GetPntSelected(0),
                 picked >= 2 ? &second : nullptr, GetCurrentPoint());
    if (!circle)
        return;
    // The preview goes to the mark and not through AddEntity, so the host is not asked and no undo
    // record is made.
    if (const krt::Ref<qor::CEntCircle> preview = CreateConstructionEntCircle(GetQUOR(), circle->circle)) {
        preview->SetExtrusion(circle->normal);
        mark->AddEntity(*preview, false);
    }
}
