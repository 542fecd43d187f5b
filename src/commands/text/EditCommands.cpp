/*
 * Lets a click choose an insert's attributes or a hatch and edits them in a dialog. The shared
 * base turns the click into a pick, using the filter of the derived command, and passes the result
 * to that command's Edit. Edit returns true once its dialog has run and Done has ended the
 * command, whether or not anything changed; false means that the pick was unsuitable or refused,
 * and the command stays open for another click. The host is asked before the dialog opens and told
 * after a change.
 */
#include "commands/text/EditCommands.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "dialogs/blocks/AttributeEntry.h"
#include "dialogs/hatch/CDlgEditHatch.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "select/filter/CEntSelectorStrategies.h"
#include "select/pick/CEntSelector.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

namespace {

// The dialog of the command is open.
constexpr short kDialogState = 10;

// An attribute that was hit leads to its owner even if something else was picked; otherwise the
// picked entity must itself be an insert. The result is null when neither holds, and a null hit
// simply fails the first cast.
qor::CEntBlockInsert* OwnerInsert(qor::CEnt& picked, qor::CEnt* hit)
{
    if (auto* attribute = dynamic_cast<qor::CEntAttrib*>(hit))
        return attribute->GetOwner();
    return dynamic_cast<qor::CEntBlockInsert*>(&picked);
}

} // namespace

// --- the shared shape

CPickEditOperation::CPickEditOperation(CQUOR* quor, long number, std::int64_t param)
    : IOperation(quor, number, param, 0, 0, DeselectAllAtStart)
{}

bool CPickEditOperation::AcceptAction(long id) const
{
    return id == static_cast<long>(Action::Select) || id == action::kStart;
}

void CPickEditOperation::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    if (id == action::kStart)
        Ask(Action::Select, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true, false);
    else
        IOperation::SetDlgPromptNextState(state);
}

void CPickEditOperation::doLButtonDown(IOperationAdjustment)
{
    const CQUORView* view = GetActiveView();
    const krt::geom::CWndVpt* viewport = GetViewport();
    krt::geom::PNT_2D point;
    double fx = 0.0, fy = 0.0;
    if (viewport)
        viewport->GetScaleFactors(fx, fy);
    const krt::Ref<IOperation> keep(this); // the dialog may end the command
    bool taken = false;
    // Without a viewport fx and fy keep their 0.0 and the pick is skipped, which also guards the
    // divisions below. These turn the aperture into drawing distances: an aperture of 10 at a
    // factor of 4 reaches 2.5.
    if (view && GetProjector() && GetProjector()->to2D(GetCurrentPoint(), point) && fx > 0.0 && fy > 0.0) {
        const krt::Ref<IEntSelectorStrategy> filter = Filter();
        const auto locked =
            static_cast<qor::enumSelectLayersLockedStatus>(GetValueLong(static_cast<int>(ValueId::PickLockedLayers)));
        CSingleEntSelector selector(view, filter.get(), locked, true);
        if (qor::CEnt* picked = selector.Pick(point, GetSnapAperture() / fx, GetSnapAperture() / fy))
            taken = Edit(*picked, selector.GetEnt(), selector.GetInsertState());
    }
    // Nothing picked, or Edit declined: the clicked point is dropped so that the next click starts
    // afresh. After a successful Edit the command has already finished and its points are left
    // alone.
    if (!taken)
        purgePoints(0);
}

void CPickEditOperation::Done()
{
    Finish();
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

// --- attributes

COperationEditAttrib::COperationEditAttrib(CQUOR* quor, std::int64_t param) : CPickEditOperation(quor, kNumber, param)
{
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

void COperationEditAttrib::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (id == action::kStart) {
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
    } else if (GetNoSelectedEnts(GetQUOR()) != 0 && !prompt.IsInputRejected()) {
        // A selection given as the answer is handled as if Enter had been pressed.
        IOperation::OnEnter();
    }
}

bool COperationEditAttrib::IsASelectingState(short logical, short physical) const
{
    return physical == 0 || IOperation::IsASelectingState(logical, physical);
}

krt::Ref<IEntSelectorStrategy> COperationEditAttrib::Filter() const
{
    // Value-initialised, so types not named below stay at 0. Attributes are listed beside both
    // kinds of insert because Edit finds its way from an attribute to the owner.
    CEntPriorityArray priorities{};
    priorities[qor::ToCode(qor::EntType::Insert)] = 1;
    priorities[qor::ToCode(qor::EntType::Attrib)] = 2;
    priorities[qor::ToCode(qor::EntType::FixedInsert)] = 1;
    return CEntSelectorPriorityStrategy::Create(priorities);
}

bool COperationEditAttrib::Edit(qor::CEnt& picked, qor::CEnt* hit, const qor::CEntInsertStackState&)
{
    qor::CEntBlockInsert* insert = OwnerInsert(picked, hit);
    if (!insert)
        return false;
    // The host is asked about what was picked: the attribute, or else its insert.
    qor::CEnt& asked = dynamic_cast<qor::CEntAttrib*>(hit) ? *hit : static_cast<qor::CEnt&>(*insert);
    IEventNotify& host = GetEventNotify();
    // The tests run left to right, so the host is not asked about modifying what it refused to
    // have selected. They come before SetState, and a refusal therefore leaves the command in its
    // picking state.
    if (!host.entitySelect(*this, asked) || !host.entityModify(*this, asked) || insert->GetNoAttribs() == 0)
        return false;
    SetState(kDialogState);
    // The question above may concern a single attribute, but the report names the whole insert, as
    // the dialog edits the insert's attributes together.
    if (EditInsertAttributes(GetActiveView(), insert))
        host.entityModified(*this, *insert);
    Done();
    return true;
}

// --- hatches

COperationEditHatch::COperationEditHatch(CQUOR* quor, std::int64_t param) : CPickEditOperation(quor, kNumber, param) {}

void COperationEditHatch::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    if (id == action::kStart) {
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
    }
}

krt::Ref<IEntSelectorStrategy> COperationEditHatch::Filter() const
{
    CEntPermissionArray permissions{};
    permissions[qor::ToCode(qor::EntType::Hatch)] = 1;
    return CEntSelectorPermissionAllEntInInsertStrategy::Create(permissions);
}

namespace {

// The hatch is the picked entity itself, or one of the entities the pick went through inside an insert.
qor::CEntHatch* PickedHatch(qor::CEnt& picked, qor::CEnt* hit, const qor::CEntInsertStackState& state)
{
    if (auto* hatch = dynamic_cast<qor::CEntHatch*>(&picked))
        return hatch;
    // Counts down without letting the unsigned index wrap: 3 entries are tried as 2, 1, 0, and an
    // empty state skips the loop.
    for (std::uint32_t i = state.GetNoInsert(); i-- > 0;)
        if (auto* hatch = dynamic_cast<qor::CEntHatch*>(state.GetInsert(i)))
            return hatch;
    return dynamic_cast<qor::CEntHatch*>(hit);
}

} // namespace

bool COperationEditHatch::Edit(qor::CEnt& picked, qor::CEnt* hit, const qor::CEntInsertStackState& state)
{
    qor::CEntHatch* hatch = PickedHatch(picked, hit, state);
    if (!hatch)
        return false;
    // A hatch with no boundary gives Redefine no outline to fill, so the user is warned and can
    // pick another.
    if (hatch->GetBdrys().GetNoBdrys() == 0) {
        krt::MessageBox(GetActiveView(), qor::LoadStr(qor::Str::HatchNoBoundary), qor::LoadStr(qor::Str::Warning),
                        krt::mb::Ok | krt::mb::IconWarning);
        return false;
    }
    if (!GetEventNotify().entityModify(*this, *hatch))
        return false;
    SetState(kDialogState);
    // The chooser knows the provider's patterns; the hatch keeps a copy of its own.
    const qor::CHatchType* known = qor::CHatchTypeProvider::GetInstance().Find(hatch->GetHatchType()->GetName().view());
    // A pattern whose name the provider does not know falls back to the hatch's own, so the dialog
    // still starts from what the hatch shows.
    const qor::CHatchType* pattern = known ? known : hatch->GetHatchType();
    double scale = hatch->GetScale();
    double angle = hatch->GetAngle();
    // Scale and angle were copied from the hatch, so exact comparison works for values left
    // untouched. Confirming the dialog with the same pattern, scale and angle makes no undo record
    // and redraws nothing.
    if (dialogInitHatch(&GetQUOR(), GetActiveView(), &pattern, scale, angle) && pattern &&
        (!(*pattern == *hatch->GetHatchType()) || scale != hatch->GetScale() || angle != hatch->GetAngle())) {
        CQUOR& quor = GetQUOR();
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        if (GetValueLong(static_cast<int>(ValueId::RecordUndo)) != 0) {
            auto* record = new CChangeEntitiesCmdExecuted(&quor);
            // The memento must be taken before Redefine, as it is the state that undo goes back
            // to. With RecordUndo at 0 the hatch is still changed, but this code records nothing.
            record->add(hatch, hatch->CreateMemento());
            quor.AddChange(record);
        }
        bool cut = false;
        // Redefine reports through cut whether the new filling was truncated; the change stands
        // either way, and the warning follows it.
        hatch->Redefine(quor.GetData(), scale, angle, pattern, cut);
        if (cut)
            krt::MessageBox(GetActiveView(), qor::LoadStr(qor::Str::HatchTruncated), qor::LoadStr(qor::Str::Warning),
                            krt::mb::Ok | krt::mb::IconWarning);
        GetEventNotify().entityModified(*this, *hatch);
    }
    // Reached after a cancelled dialog as well, so one hatch is handled per run of the command.
    Done();
    return true;
}
