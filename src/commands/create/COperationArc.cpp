/*
 * Runs the arc command as a chain of prompts and picked points. Keywords go through DoAction,
 * which sets m_variant and the step to ask from; SetDlgPromptNextState then chooses the question,
 * and doLButtonDown counts the picks and creates the arc at the third. m_variant decides how the
 * three points are read, so a keyword can change it after the first point while that point stays.
 * The preview calls the same ArcOf, with the cursor as the third point.
 */
#include "commands/create/COperationArc.h"

#include "commands/create/CircleArcGeometry.h"
#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/model/entities/CEntArc.h"
#include "prompt/protocol/CPromptInterface.h"

namespace {

using A = COperationArc::Action;

} // namespace

COperationArc::COperationArc(CQUOR* quor, long number, std::int64_t param)
    : COperationCreate(quor, number, param, AcceptsDigitizer | KeepsLastDraw | DeselectAllAtStart, 0, 0),
      m_variant(number)
{
    // The command number doubles as the first action, so SetDlgPromptNextState(-1) finds it among
    // its opening cases.
    SetCurrentAction(number);
    SetValueLong(static_cast<int>(ValueId::Ortho), 0);
}

bool COperationArc::IsCentreVariant() const noexcept
{
    return m_variant == static_cast<long>(A::CentreRadius) || m_variant == static_cast<long>(A::CentreDiameter);
}

bool COperationArc::AcceptAction(long id) const
{
    // 8 to 21 covers three of the variants, the keywords and the point steps; 81 lies outside that
    // run and needs its own test.
    return id == action::kStart || (id >= 8 && id <= 21) || id == static_cast<long>(A::ThreePoints);
}

void COperationArc::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    // The keyword's variant and the prompt it leads to.
    struct Switch
    {
        A keyword;
        A variant;
        A next;
    };
    // Rows whose next step is the keyword itself ask for the first point again; rows that lead to
    // FirstPoint serve when that point is already there. RadiusSecond (15), for example, sets
    // m_variant to 8 and the current action to 19, so the second point is asked again, now with
    // the radius wording.
    static constexpr Switch kSwitches[] = {
        {A::RadiusFirst, A::CentreRadius, A::RadiusFirst},
        {A::DiameterFirst, A::CentreDiameter, A::DiameterFirst},
        {A::ThreePointsFirst, A::ThreePointsUcs, A::ThreePointsFirst},
        {A::NoUcsFirst, A::ThreePoints, A::NoUcsFirst},
        {A::RadiusSecond, A::CentreRadius, A::FirstPoint},
        {A::DiameterSecond, A::CentreDiameter, A::FirstPoint},
        {A::NoUcsSecond, A::ThreePoints, A::FirstPoint},
        {A::ThreePointsSecond, A::ThreePointsUcs, A::FirstPoint},
    };
    SetCurrentAction(id);
    if (id == action::kStart) {
        COperationCreate::DoAction(id);
        return;
    }
    if (id >= static_cast<long>(A::FirstPoint) && id <= static_cast<long>(A::ThirdPoint)) {
        GetPntByDlgPrompt(2, 3);
        return;
    }
    for (const Switch& s : kSwitches) {
        if (static_cast<long>(s.keyword) == id) {
            m_variant = static_cast<long>(s.variant);
            SetCurrentAction(static_cast<long>(s.next));
        }
    }
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationArc::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    const TShortRange first = answer::kPoint3D;
    // Three variants work in the UCS plane, where two coordinates are enough; ThreePoints finds
    // its own plane and needs the height of each point.
    const TShortRange later = m_variant == static_cast<long>(A::ThreePoints) ? answer::kPoint3D : answer::kPoint2D;
    switch (static_cast<A>(id)) {
    case A::CentreRadius:
    case A::CentreDiameter:
    case A::ThreePointsUcs:
    case A::ThreePoints:
    case A::Start:
        // The wording follows m_variant and not the id, because Start names no variant.
        if (IsCentreVariant())
            Ask(A::FirstPoint, qor::Str::SpecifyArcCentre,
                {{A::ThreePointsFirst, qor::Str::Kw3pt}, {A::NoUcsFirst, qor::Str::KwNoUcs3p}}, first);
        else
            Ask(A::FirstPoint, qor::Str::SpecifyArcStart,
                {{A::RadiusFirst, qor::Str::KwRadius}, {A::DiameterFirst, qor::Str::KwDiameter}}, first);
        return;
    case A::RadiusFirst:
        Ask(A::FirstPoint, qor::Str::SpecifyArcCentre, {{A::DiameterFirst, qor::Str::KwDiameter}}, first);
        return;
    case A::DiameterFirst:
        Ask(A::FirstPoint, qor::Str::SpecifyArcCentre, {{A::RadiusFirst, qor::Str::KwRadius}}, first);
        return;
    case A::ThreePointsFirst:
    case A::NoUcsFirst:
        Ask(A::FirstPoint, qor::Str::SpecifyArcStart, {}, first);
        return;
    // A step's id stands for the point already given, so FirstPoint leads to the question for the
    // second.
    case A::FirstPoint:
        switch (static_cast<A>(m_variant)) {
        case A::CentreRadius:
            Ask(A::SecondPoint, qor::Str::SpecifyArcRadiusEnd, {{A::DiameterSecond, qor::Str::KwDiameter}}, later);
            return;
        case A::CentreDiameter:
            Ask(A::SecondPoint, qor::Str::SpecifyArcDiameterEnd, {{A::RadiusSecond, qor::Str::KwRadius}}, later);
            return;
        case A::ThreePointsUcs:
            Ask(A::SecondPoint, qor::Str::SpecifyArcSecond, {{A::NoUcsSecond, qor::Str::KwNoUcs3p}}, later);
            return;
        default:
            Ask(A::SecondPoint, qor::Str::SpecifyArcSecond, {{A::ThreePointsSecond, qor::Str::Kw3p}}, later);
            return;
        }
    case A::SecondPoint:
        Ask(A::ThirdPoint, qor::Str::SpecifyArcEnd, {}, later);
        return;
    default:
        break;
    }
    COperationCreate::SetDlgPromptNextState(state);
}

void COperationArc::doLButtonDown(IOperationAdjustment adjustment)
{
    (void)adjustment;
    const std::uint32_t picked = GetNoPntSelected();
    if (picked == 1) {
        SetCurElevation();
    } else if (picked > 1 && GetPntSelected(picked - 1) == GetPntSelected(picked - 2)) {
        // Two equal points in a row fix no arc. Returning before the prompt is advanced leaves the
        // same question open for another pick.
        rejectPoint();
        return;
    } else if (picked == 3) {
        // ArcOf yields nothing when the points give no arc in this variant; the third point is
        // then rejected and the first two stay.
        const std::optional<TPlanarArc> arc = ArcOf(static_cast<ArcVariant>(m_variant), GetCurUcsRefSys(GetQUOR()),
                                                    GetPntSelected(0), GetPntSelected(1), GetPntSelected(2));
        if (!arc) {
            rejectPoint();
            CPromptInterface::GetInstance().ShowMessage(static_cast<std::uint32_t>(qor::Str::NotValid));
            return;
        }
        krt::Ref<qor::CEntArc> ent = CreateEntArc(GetQUOR(), arc->arc);
        if (ent)
            ent->SetExtrusion(arc->normal);
        // AddEntity returns false for a null entity, so ent needs no further test. When it returns
        // false because the host refused, it has rejected the last point itself.
        if (AddEntity(ent)) {
            GetQUOR().SetLastDraw(GetPntSelected(2));
            Finish();
        }
    }
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationArc::OnEnter()
{
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return; // the pending text was the answer
    if (GetCurrentAction() == static_cast<long>(A::FirstPoint) && IsPromptExecuted()) {
        DoAction(static_cast<long>(A::FirstPoint));
        return;
    }
    // Calls IOperation directly: COperationCreate::OnEnter would submit the typed text a second
    // time.
    IOperation::OnEnter();
}

void COperationArc::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    const std::uint32_t picked = GetNoPntSelected();
    if (picked == 1) {
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
    } else if (picked == 2) {
        const std::optional<TPlanarArc> arc = ArcOf(static_cast<ArcVariant>(m_variant), GetCurUcsRefSys(GetQUOR()),
                                                    GetPntSelected(0), GetPntSelected(1), GetCurrentPoint());
        // While the cursor gives no arc nothing is drawn, and no message appears as it would at a
        // click.
        if (!arc)
            return;
        if (const krt::Ref<qor::CEntArc> preview = CreateConstructionEntArc(GetQUOR(), arc->arc)) {
            preview->SetExtrusion(arc->normal);
            mark->AddEntity(*preview, false);
        }
    }
}
