/*
 * Runs the polyline editing command: it picks a polyline, or turns a picked line or arc into one,
 * and then moves between a main menu and a vertex menu. The menus and the flow of control live
 * here, while the edits are handed to m_state, which points to either the 2D or the 3D state
 * object. m_physicalState decides what a click or Enter means, and the current action decides
 * which question comes next. The changes of one run share m_record, opened in the constructor;
 * Finish files it if m_changed is set and discards it otherwise.
 */
#include "commands/create/COperationEditPolyline.h"

#include "commands/create/CTrasformLineDialog.h"
#include "commands/create/EditPolylineStates.h"
#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/geometry/Arc.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "select/filter/CEntSelectorStrategies.h"
#include "view/CQUORView.h"
#include "view/marks/Marks.h"

#include <cmath>

namespace {

using A = COperationEditPolyline::Action;
using krt::geom::PNT_3D;

// The id under which SetValueEnt receives the entity to edit from outside, in place of a click.
constexpr int kPickedEntity = static_cast<int>(ValueId::Command);
constexpr std::uint32_t kRightShape = qor::right::Modify;      // close, width, join, curve, linetype generation
constexpr std::uint32_t kRightVertices = qor::right::Vertices; // insert and delete vertices
constexpr std::uint32_t kRightMove = qor::right::GeometryRows; // move and append vertices
constexpr TDoubleRange kWidths{0.0, std::numeric_limits<double>::max()};
// Both ends are the largest double, so an ordinary number typed at the vertex menu falls outside
// the range and is no answer there.
constexpr TDoubleRange kNoNumber{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};

// The kinds a filter admits, by type code.
CEntPermissionArray Permit(std::initializer_list<qor::EntType> kinds)
{
    // The array starts zeroed, so a kind that is not listed stays excluded.
    CEntPermissionArray permitted{};
    for (const qor::EntType kind : kinds)
        permitted[qor::ToCode(kind)] = 1;
    return permitted;
}

bool CanPerform(const qor::CEnt* ent, std::uint32_t right)
{
    // A null entity or one without a user type has no rights. The menus rely on this, since they
    // may ask before m_state holds an entity.
    const qor::CQuorUserType* type = ent ? ent->GetUserType() : nullptr;
    return type && type->CanPerform(right);
}

// Whether a line's two ends have one height, under the relative tolerance of the point comparison.
bool IsFlat(const qor::CEntLine& line)
{
    const double z0 = line.GetStartPnt().z;
    const double z1 = line.GetEndPnt().z;
    // The tolerance grows with the height: at z1 = 1000 it is about 1.001e-9, at z1 = 0 it is
    // 1e-12. An infinite z1 would make it infinite and let a finite z0 pass, so values that are
    // not finite are compared exactly.
    return std::isfinite(z1) ? std::abs(z0 - z1) <= std::abs(z1) * 1e-12 + 1e-12 : z0 == z1;
}

// The properties a converted entity passes to its polyline.
void CopyProperties(const qor::CEnt& from, qor::CEnt& to)
{
    to.SetLayer(from.GetLayer());
    to.SetLtype(from.GetLtype());
    to.SetColor(from.GetColor());
    to.SetLineWidth(from.GetLineWidth());
    // The extrusion is copied too, so a caller that needs another plane must set its own normal
    // after this call.
    to.SetExtrusion(from.GetExtrusion());
    to.SetThickness(from.GetThickness());
    to.SetLtScale(from.GetLtScale());
}

} // namespace

// Both state objects are built at once and m_state starts on the 3D one, so it can be used before
// a polyline is picked; HasEnt tells whether there is something to edit.
COperationEditPolyline::COperationEditPolyline(CQUOR* quor, long number, std::int64_t param)
    : IOperationSelect(quor, number, param, Picking, Picking, DeselectAllAtStart | DeselectAllAtEnd, true),
      m_record(new CEntAutoCmdExecuted(quor)), m_state3D(MakeEditPolylineState3D(*this)),
      m_state2D(MakeEditPolylineState2D(*this)), m_state(m_state3D.get())
{}

COperationEditPolyline::~COperationEditPolyline()
{
    // The document is given a plain pointer to the mark, so the mark is taken out before the
    // member that holds it goes.
    RemoveVertexMark();
    if (m_record) {
        // Ended without Finish: what was changed is still one undo step.
        if (m_changed)
            AddAutoCmdExecuted(m_record);
        else
            m_record->DiscardCmd();
        m_record = nullptr;
    }
}

void COperationEditPolyline::SetValueEnt(int id, qor::CEnt* ent)
{
    // Outside Picking an entity handed in does not replace the one being edited; the base deals
    // with it.
    if (id != kPickedEntity || m_physicalState != Picking || !ent) {
        IOperationSelect::SetValueEnt(id, ent);
        return;
    }
    DoSelectEnt(GetQUOR(), ent, true);
    NtfySelectedEnt(GetQUOR(), ent);
    // With ask false an arc is converted without the question; a line still gets its dialog, since
    // the kind of polyline has to be chosen.
    SetEditedEnt(ent, false);
    // Nothing is asked when no polyline came of it, for example after the line's dialog was
    // cancelled.
    if (m_state->HasEnt()) {
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
    }
}

void COperationEditPolyline::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<A>(id)) {
    case A::Start:
        // The selection question carries the id End, which is why End is among the cases below
        // that lead to the main menu.
        Ask(A::End, qor::Str::EditPolylineSelect, {}, answer::kSelection);
        return;
    case A::Close:
    case A::Open:
    case A::Spline:
    case A::Curve:
    case A::Straighten:
    case A::Exit:
    case A::End:
    case A::MainMenu:
    case A::WidthAnswer:
    case A::LtGen:
    case A::Reverse:
        // These actions are complete when they get here, so the main menu comes back with entries
        // that fit the changed polyline.
        AskMainMenu();
        return;
    case A::Width:
        Ask(A::WidthAnswer, qor::Str::SpecifyWidthAllSegments, {}, answer::kNumber, kWidths, true);
        return;
    case A::Join:
        // Join leads back to itself, so selecting goes on until Enter, which OnEnter handles in
        // the Joining state.
        Ask(A::Join, qor::Str::SelectObjects, {}, answer::kSelection);
        return;
    case A::EditVertices:
    case A::Next:
    case A::Previous:
    case A::Delete:
    case A::MovePoint:
    case A::InsertPoint:
    case A::EndWidth:
    case A::AppendPoint:
        // Steps of the walk and completed vertex edits return to the vertex menu, not to the main
        // one.
        SetVertexMenu();
        return;
    case A::Move:
        Ask(A::MovePoint, qor::Str::SpecifyMarkedVertexPosition);
        // In this state, as in Inserting and Appending, doLButtonDown passes the click to
        // m_state->OnPoint and the preview draws its line to the cursor.
        SetState(Moving);
        return;
    case A::Insert:
        Ask(A::InsertPoint, qor::Str::SpecifyNewVertexPosition);
        SetState(Inserting);
        return;
    case A::Append:
        Ask(A::AppendPoint, qor::Str::KwAppendVertex);
        SetState(Appending);
        return;
    case A::VertexWidth:
    case A::StartWidth: {
        std::vector<TAction> actions;
        // Two questions share this code: VertexWidth asks for the start width, and StartWidth,
        // once answered, asks for the end width. Both offer the state's start width as default, so
        // a segment of even width needs no second number.
        const bool start = id == static_cast<long>(A::VertexWidth);
        SetActionWithDouble(actions, start ? static_cast<long>(A::StartWidth) : static_cast<long>(A::EndWidth),
                            start ? qor::Str::SpecifyStartWidth : qor::Str::SpecifyEndWidth, m_state->GetStartWidth());
        SetNextState(actions, answer::kNumber, kWidths, true, true);
        return;
    }
    default:
        break;
    }
    // The base gets the state as it was passed, -1 included, and not the id resolved above.
    IOperationSelect::SetDlgPromptNextState(state);
}

void COperationEditPolyline::AskMainMenu()
{
    const qor::CEnt* ent = m_state->GetEnt();
    std::vector<std::pair<long, qor::Str>> entries{{static_cast<long>(A::MainMenu), qor::Str::EnterAnOption}};
    const auto add = [&](A a, qor::Str text) { entries.emplace_back(static_cast<long>(a), text); };
    // Without the shape right the menu shrinks to the vertex entry. That entry is open to everyone
    // because SetVertexMenu checks the rights for its own keywords.
    if (CanPerform(ent, kRightShape)) {
        if (m_state->IsClosed())
            add(A::Open, qor::Str::KwOpen);
        else
            add(A::Close, qor::Str::KwClose);
        add(A::Width, qor::Str::KwWidth);
        // A closed polyline has no free end to join to.
        if (!m_state->IsClosed())
            add(A::Join, qor::Str::KwJoin);
        add(A::Explode, qor::Str::KwExplode);
        add(A::Reverse, qor::Str::KwReverse);
        // The form the polyline already has is not offered again: type 1 leaves out Spline and
        // type 2 leaves out Curve. A plain polyline gets both, and Straighten only if it has arcs
        // to remove.
        switch (m_state->GetCurveType()) {
        case 1:
            add(A::Straighten, qor::Str::KwStraighten);
            add(A::Curve, qor::Str::KwCurve);
            break;
        case 2:
            add(A::Straighten, qor::Str::KwStraighten);
            add(A::Spline, qor::Str::KwSpline);
            break;
        default:
            if (m_state->HasArcTraits())
                add(A::Straighten, qor::Str::KwStraighten);
            add(A::Spline, qor::Str::KwSpline);
            add(A::Curve, qor::Str::KwCurve);
            break;
        }
        add(A::LtGen, qor::Str::KwLtGen);
    }
    add(A::EditVertices, qor::Str::KwEditVertices);
    AskEntries(entries, answer::kKeywords, answer::kAnyNumber, true, false);
}

void COperationEditPolyline::SetVertexMenu()
{
    const qor::CEnt* ent = m_state->GetEnt();
    const int previous = m_state->GetPrevVisibleVertex();
    const int next = m_state->GetNextVisibleVertex();
    // The walk turns round at an end. On the last visible vertex next is -1, so m_forward becomes
    // false and the default changes to Previous; in between, the direction is kept from one step
    // to the next.
    if (previous == -1)
        m_forward = true;
    if (next == -1)
        m_forward = false;
    std::vector<TAction> actions;
    // The menu's own entry is 14: an answer that is no keyword reaches "cancella" and is refused there. The
    // default is the way the walk goes, while there is a vertex that way.
    if (next == -1 && previous == -1)
        InsertInActionsVector(actions, std::initializer_list<std::pair<long, qor::Str>>{
                                           {static_cast<long>(A::Delete), qor::Str::EnterAnOption}});
    else
        SetActionWithOptDef(actions, static_cast<long>(A::Delete), qor::Str::EnterAnOption,
                            static_cast<long>(m_forward ? A::Next : A::Previous));
    std::vector<std::pair<long, qor::Str>> keywords;
    const auto add = [&](A a, qor::Str text) { keywords.emplace_back(static_cast<long>(a), text); };
    if (next != -1)
        add(A::Next, qor::Str::KwNext);
    if (previous != -1)
        add(A::Previous, qor::Str::KwPrevious);
    // The right alone is not enough to delete: the state must accept it too, so the keyword is
    // missing while a deletion would be refused.
    if (CanPerform(ent, kRightVertices) && m_state->AcceptAction(static_cast<long>(A::Delete)))
        add(A::Delete, qor::Str::KwDeleteVertex);
    // Widths belong to the 2D polyline, so the 3D one has no such entry.
    if (m_state->Is2D() && CanPerform(ent, kRightShape))
        add(A::VertexWidth, qor::Str::KwWidth);
    if (CanPerform(ent, kRightVertices))
        add(A::Insert, qor::Str::KwInsert);
    if (CanPerform(ent, kRightMove)) {
        add(A::Append, qor::Str::KwAppendVertex);
        add(A::Move, qor::Str::KwMove);
    }
    // Offered without a condition, so the menu has a way out even where no right is granted and no
    // vertex can be stepped to.
    add(A::Exit, qor::Str::KwExit);
    InsertInActionsVector(actions, keywords);
    SetNextState(actions, answer::kKeywords, kNoNumber, true, false);
}

bool COperationEditPolyline::AcceptAction(long id) const
{
    switch (static_cast<A>(id)) {
    case A::Start:
    case A::End:
    case A::MainMenu:
        // These ids belong to the command itself and are valid without an entity; the others
        // depend on what the current state can do.
        return true;
    default:
        return m_state->AcceptAction(id);
    }
}

void COperationEditPolyline::DoAction(long id)
{
    // Kept so that a refused keyword can put the prompt back to the question that offered it.
    const long previous = GetCurrentAction();
    SetCurrentAction(id);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (!prompt.IsPromptVisible() && id == static_cast<long>(A::Width)) {
        // No prompt to type in: the width is asked in a dialog at once.
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        // Asking for the width is expected to move the current action on from Width, so this call
        // handles the answer. If it stayed at Width, the call would repeat itself without end.
        DoAction(GetCurrentAction());
        return;
    }
    switch (static_cast<A>(id)) {
    case A::Start:
    case A::MainMenu:
        return;
    case A::End:
        Finish();
        return;
    default:
        break;
    }
    if (!m_state->AcceptAction(id)) {
        // A keyword offered but refused now ("Edita vertici" with no vertex in the view, a curve on too few
        // vertices): its message stays, and the prompt that offered it is asked again.
        m_state->DoAction(id);
        // Must come before the prompt is asked: -1 reads the current action, which still holds the
        // refused id.
        SetCurrentAction(previous);
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        return;
    }
    m_state->DoAction(id);
}

void COperationEditPolyline::OnEnter()
{
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return; // the pending text was the answer
    // Enter with nothing typed goes one level back: from a point to the vertex menu, from there to
    // the main menu, and from the main menu out of the command.
    switch (m_physicalState) {
    case Joining:
        cancel();
        // End leads to the main menu in SetDlgPromptNextState, while the Join id would ask for
        // objects again.
        SetCurrentAction(static_cast<long>(A::End));
        // The join is done here, once, on the whole selection, and not object by object as they
        // are picked.
        m_state->JoinSelection();
        purgePoints(0);
        SetState(Menu);
        return;
    case Picking:
    case Menu:
        Finish();
        return;
    case VertexMenu:
        // Out of the vertex menu: the main menu is asked again, so that its keywords answer.
        cancel();
        SetState(Menu);
        RemoveVertexMark();
        SetDlgPromptNextState(static_cast<int>(A::MainMenu));
        CPromptInterface::GetInstance().UpdatePrompt(true);
        return;
    case Moving:
    case Inserting:
    case Appending:
        // The point given up: back to the vertex menu.
        cancel();
        // The base point of the preview line goes as well, so the next point edit starts with an
        // empty list.
        purgePoints(0);
        SetState(VertexMenu);
        SetDlgPromptNextState(static_cast<int>(A::EditVertices));
        CPromptInterface::GetInstance().UpdatePrompt(true);
        return;
    default:
        return;
    }
}

void COperationEditPolyline::OperationReplaced()
{
    // Being replaced by another command counts as a normal end: the changes made so far are filed
    // as one undo step, not taken back.
    Finish();
}

void COperationEditPolyline::Finish()
{
    RemoveVertexMark();
    NtfyDeselectAll(GetQUOR());
    // The record is handed over or dropped once; a later Finish finds none.
    if (CEntAutoCmdExecuted* record = std::exchange(m_record, nullptr)) {
        if (m_changed) {
            // Recording is closed before the record is handed over, so later changes cannot slip
            // into this undo step.
            record->StopRecording();
            AddCmdExecuted(record);
        } else {
            record->DiscardCmd();
        }
    }
    // Cleared together with m_record, so a second Finish or the destructor has nothing left to
    // file.
    m_changed = false;
    IOperationSelect::Finish();
}

bool COperationEditPolyline::IsASelectingState(short logical, short physical) const
{
    // The main menu counts as a selecting state besides Picking; the vertex menu and the point
    // states are left to the base.
    return physical == Picking || physical == Menu || IOperationSelect::IsASelectingState(logical, physical);
}

std::uint32_t COperationEditPolyline::GetCursorType() const
{
    switch (m_physicalState) {
    case Picking:
        return static_cast<std::uint32_t>(CursorType::Select);
    case Menu:
    case VertexMenu:
    case Moving:
    case Inserting:
    case Appending:
        return static_cast<std::uint32_t>(CursorType::Drawing);
    default:
        return IOperationSelect::GetCursorType();
    }
}

krt::Ref<IEntSelectorStrategy> COperationEditPolyline::GetSelectFilterStrategy() const
{
    // The kinds that can be joined follow the edited polyline: a 2D one takes lines, arcs and 2D
    // polylines, a 3D one takes lines and 3D polylines but no arcs.
    const CEntPermissionArray kinds = m_state->Is2D()
                                          ? Permit({qor::EntType::Line, qor::EntType::Arc, qor::EntType::Polyline2D})
                                          : Permit({qor::EntType::Line, qor::EntType::Polyline3D});
    // The edited polyline is passed along as the exception, so that it cannot be joined to itself.
    return CEntSelectorPermissionExclusionStrategy::Create(kinds, m_state->GetEnt());
}

void COperationEditPolyline::SetVertexMark(krt::Ref<CCrossMark> mark)
{
    // The old mark goes first, so one vertex at most is marked. A null mark just clears it.
    RemoveVertexMark();
    m_vertexMark = std::move(mark);
    if (m_vertexMark)
        GetQUOR().AddMark(m_vertexMark.get(), MarkFlag::Invertible);
}

bool COperationEditPolyline::RemoveVertexMark()
{
    if (!m_vertexMark)
        return false;
    // The order matters: the document lets go of the mark while the member still holds its
    // reference. The result tells the caller whether there was a mark to remove.
    GetQUOR().RemoveMark(m_vertexMark.get());
    m_vertexMark = nullptr;
    return true;
}

void COperationEditPolyline::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    IOperationSelect::OnDrawOperationSkeleton(mark);
    // The line starts at point 0, which therefore has to be set when one of these states begins.
    if (m_physicalState == Moving || m_physicalState == Inserting || m_physicalState == Appending)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}

void COperationEditPolyline::doLButtonDown(IOperationAdjustment adjustment)
{
    // The base handles the click first; only then is it decided whether the new point is kept.
    IOperationSelect::doLButtonDown(adjustment);
    if (m_physicalState == Menu || m_physicalState == VertexMenu) {
        // The menus wait for a keyword, so a click there is taken back and must not remain as a
        // base point for a later move or insert.
        rejectPoint();
        return;
    }
    if (m_physicalState != Picking) {
        m_state->OnPoint(GetCurrentPoint());
        return;
    }
    PickPolyline();
}

void COperationEditPolyline::PickPolyline()
{
    // The click serves to find an entity and is no vertex, so its point is not kept.
    purgePoints(0);
    krt::geom::PNT_2D at;
    double dx = 0.0;
    double dy = 0.0;
    if (!GetPickBox(at, dx, dy))
        return;
    const krt::Ref<CEntSelectorPermissionStrategy> filter = CEntSelectorPermissionStrategy::Create(
        Permit({qor::EntType::Line, qor::EntType::Arc, qor::EntType::Polyline3D, qor::EntType::Polyline2D}));
    qor::CEnt* ent = PickEntity(
        *GetActiveView(), at, dx, dy, filter.get(),
        static_cast<qor::enumSelectLayersLockedStatus>(GetValueLong(static_cast<int>(ValueId::PickLockedLayers))),
        true);
    // An entity that is missing, has no user type, is not modifiable or cannot be selected is
    // passed over without a message; the command stays in Picking and the next click tries again.
    if (!ent || !ent->GetUserType() || !IsEntModifiable(ent) || !SelectPickedEnt(ent))
        return;
    SetEditedEnt(ent, true);
    // A held line or arc here means that its conversion was not declined, so the prompt moves on.
    // After No both are null and the selection question stays.
    if (m_heldLine || m_heldArc || m_state->HasEnt()) {
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
    }
}

void COperationEditPolyline::SetEditedEnt(qor::CEnt* ent, bool ask)
{
    if (!ent)
        return;
    enum class Answer
    {
        Yes,
        No,
        Cancel
    };
    // Yes is the starting value so that an arc handed in with ask false goes straight to
    // conversion.
    Answer answer = Answer::Yes;
    int kind = 0;
    switch (ent->GetType()) {
    case qor::EntType::Polyline3D:
    case qor::EntType::Polyline2D: {
        const bool is3D = ent->GetType() == qor::EntType::Polyline3D;
        // The state must fit the type before SetEnt is called, because the 2D and 3D objects each
        // handle their own kind.
        m_state = is3D ? m_state3D.get() : m_state2D.get();
        m_state->SetEnt(ent);
        SetState(Menu);
        if (m_state->HasEnt())
            GetEventNotify().operationProgress(*this, 0);
        return;
    }
    case qor::EntType::Line: {
        // The reference keeps the line alive while the dialog is open, and later while ConvertHeld
        // takes it out of its table.
        m_heldLine = krt::Ref<qor::CEnt>(ent);
        // The dialog is told whether the line is flat by the same test that ConvertHeld uses to
        // choose the plane.
        CTrasformLineDialog dialog(GetActiveView(), IsFlat(static_cast<const qor::CEntLine&>(*ent)));
        dialog.doModal();
        if (dialog.IsAnnulled())
            answer = Answer::Cancel;
        else if (dialog.EndCode() == static_cast<int>(CTrasformLineDialog::kYes))
            kind = dialog.GetRadio();
        else
            answer = Answer::No;
        break;
    }
    case qor::EntType::Arc:
        m_heldArc = krt::Ref<qor::CEnt>(ent);
        if (ask) {
            const int code = krt::MessageBox(
                GetActiveView(), static_cast<std::uint32_t>(qor::Str::ArcToPolylineQuestion),
                static_cast<std::uint32_t>(qor::Str::Warning), krt::mb::YesNoCancel | krt::mb::IconQuestion);
            // A result other than Yes or No, such as a closed box, counts as Cancel.
            answer = code == krt::id::Yes ? Answer::Yes : code == krt::id::No ? Answer::No : Answer::Cancel;
        }
        break;
    default:
        return;
    }
    if (answer != Answer::Yes) {
        // Both are cleared, so the refused entity is not converted by a later pick.
        m_heldLine = nullptr;
        m_heldArc = nullptr;
        if (answer == Answer::Cancel)
            Finish();
        else
            SelectPickedEnt(ent);
        return;
    }
    ConvertHeld(kind);
    // The host hears of progress only when the conversion left a polyline to edit; a closed arc,
    // for example, leaves none.
    if (m_state->HasEnt())
        GetEventNotify().operationProgress(*this, 0);
}

void COperationEditPolyline::ConvertHeld(int kind)
{
    CQUOR& quor = GetQUOR();
    qor::CEnt* source = m_heldLine ? m_heldLine.get() : m_heldArc.get();
    qor::CEntTable* table = source ? source->GetEntTable() : nullptr;
    qor::CData* data = source ? source->GetData() : nullptr;
    // An entity outside a table or a document cannot be replaced, so nothing is changed.
    if (!table || !data)
        return;
    qor::CObjectFactory& factory = *data->GetObjectFactory();
    krt::Ref<qor::CEnt> polyline;
    // Kind 1 is the 3D choice of the line's dialog: the two ends become vertices in world
    // coordinates, so no plane has to be found.
    if (m_heldLine && kind == 1) {
        const auto& line = static_cast<const qor::CEntLine&>(*source);
        auto poly = factory.Create<qor::CEntPolyline3D>();
        CopyProperties(line, *poly);
        poly->SetCtrlPnts({qor::CVertex3D::Create(line.GetStartPnt()), qor::CVertex3D::Create(line.GetEndPnt())});
        polyline = krt::Ref<qor::CEnt>(poly.get());
    } else if (m_heldLine) {
        const auto& line = static_cast<const qor::CEntLine&>(*source);
        krt::geom::VECTOR_3D normal = krt::geom::VECTOR_3D::VctZAxis;
        // A line that the dialog called flat lies in the world's plan, though its heights differ by a rounding.
        if (!IsFlat(line)) {
            // The plane must contain the line, so its normal has to be perpendicular to it. For a
            // line from (0,0,0) to (0,0,5) such a normal is horizontal, and both ends get
            // elevation 0. With the world Z axis they would fall on one point.
            krt::geom::VECTOR_3D y;
            krt::geom::VECTOR_3D z;
            krt::geom::CalcRefSys((line.GetEndPnt() - line.GetStartPnt()).Normalized(), normal, y, z);
        }
        const krt::geom::CEcs ecs(normal);
        // The 2D vertices are written in the system of the new normal, not in world coordinates.
        const PNT_3D a = ecs.ToRefSys(line.GetStartPnt());
        const PNT_3D b = ecs.ToRefSys(line.GetEndPnt());
        auto poly = factory.Create<qor::CEntPolyline2D>();
        CopyProperties(line, *poly);
        // Has to follow CopyProperties, which has just set the line's own extrusion.
        poly->SetExtrusion(normal);
        // One end is enough for the elevation, because both have the same height over this plane.
        poly->SetElevation(a.z);
        poly->SetCtrlPnts({qor::CVertex2D::Create(a.xy()), qor::CVertex2D::Create(b.xy())});
        polyline = krt::Ref<qor::CEnt>(poly.get());
    } else {
        const auto& arc = static_cast<const qor::CEntArc&>(*source);
        // The arc as it is drawn; a whole turn has no bulge for one segment.
        const krt::geom::CAngleParamModel range(arc.GetStartAngle(), arc.GetEndAngle());
        const double a0 = range.GetStart();
        const double a1 = range.GetEnd();
        // The comparisons are negated so that a NaN radius or angle is turned away too.
        if (!(arc.GetRadius() > 0.0) || !(a1 > a0) || range.IsClosed()) {
            // No arc to follow: the arc stays as it is.
            m_heldArc = nullptr;
            return;
        }
        const PNT_3D& c = arc.GetCenter();
        const double r = arc.GetRadius();
        auto poly = factory.Create<qor::CEntPolyline2D>();
        CopyProperties(arc, *poly);
        // The centre is used as it stands: the arc's extrusion was copied, so arc and polyline
        // share one plane and just the height has to be set.
        poly->SetElevation(c.z);
        // The bulge is the tangent of a quarter of the swept angle: 1 for a half circle, about
        // 0.414 for a quarter. An arc with centre (10,0), radius 5 and angles 0 to pi gives the
        // vertices (15,0) with bulge 1 and (5,0). The second vertex needs no bulge, as no segment
        // follows it.
        poly->SetCtrlPnts(
            {qor::CVertex2D::Create({c.x + r * std::cos(a0), c.y + r * std::sin(a0)}, std::tan((a1 - a0) / 4.0)),
             qor::CVertex2D::Create({c.x + r * std::cos(a1), c.y + r * std::sin(a1)})});
        polyline = krt::Ref<qor::CEnt>(poly.get());
    }
    {
        // Lives to the end of this block, so the removal and the addition lie inside one bracket
        // of the document's source event.
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        // The deselection is announced while the source is still in its table.
        NtfyDeselectedEnt(quor, source);
        // m_heldLine or m_heldArc still refers to the source, so it outlives its removal.
        table->Remove(source, true, true);
        GetEventNotify().entityCreate(*this, *polyline);
        table->Add(polyline.get(), true);
        DoSelectEnt(quor, polyline.get());
        // The state is chosen from the polyline's own type, since a line can become either kind.
        m_state = polyline->GetType() == qor::EntType::Polyline3D ? m_state3D.get() : m_state2D.get();
        m_state->SetEnt(polyline.get());
        SetState(Menu);
        // No record is made here; this flag makes Finish file the one opened with the command,
        // which makes the conversion and the later edits one undo step.
        m_changed = true;
    }
}
