/*
 * Moves, turns and scales the selected entities by a fit between picked source and target points.
 * Start remembers the entities with their drawings and opens the dialog; clicks then alternate
 * between the Source and Target states, and a completed pair goes to the solver shared with the
 * dialog. Pair, mode and elevation changes go through RefreshPreview, which can show transformed
 * clones in place of the originals. FinishStep removes the clones, puts the originals back and, on
 * OK, transforms them with the visitor from MakeVisitor, which the preview uses too.
 */
#include "imagecalib/adapt2d/COperationAdapt2D.h"

#include "commands/modify/adapt/CEntadapt2dvisitor.h"
#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;
using qor::Str;

namespace {

using Action = COperationAdapt2D::Action;
using State = COperationAdapt2D::State;

// A scale this close to 1 is applied by the general branch with the rotation, not as a scale about a fixed point
// that would lie far away.
constexpr double kScaleBand = 0.000002;
// Written by FinishStep as the outcome of the command: 0 when the entities were transformed, 1
// when they were left as they were.
constexpr int kTransformedFlag = static_cast<int>(ValueId::Flag301);

// Compares the directions of the axes and not the origin, so a user system that is merely shifted
// from the world passes.
bool IsWorldParallel(const krt::geom::CRefSys& ucs)
{
    return ucs.GetXAxis() == VECTOR_3D(1, 0, 0) && ucs.GetYAxis() == VECTOR_3D(0, 1, 0);
}

// Takes an entity out of its table and does nothing when it is in none. The callers hold a
// reference to the entity, which keeps it alive after the removal.
void Withdraw(qor::CEnt& ent)
{
    if (qor::CEntTable* table = qor::GetEntTable(ent))
        table->Remove(&ent, true, true);
}

} // namespace

// A non-zero param turns the preview on. With 0 the entities stay as drawn while pairs are added,
// the dialog shows the fit, and the geometry changes at OK.
COperationAdapt2D::COperationAdapt2D(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, static_cast<short>(State::Pick), static_cast<short>(State::Pick),
                       DeselectAllAtEnd, true),
      m_preview(param != 0)
{
    CQUOR::DeselectUnmodifiableEnts(*quor);
    SetValueLong(static_cast<int>(ValueId::Ortho), 1);
}

COperationAdapt2D::~COperationAdapt2D()
{
    // Whatever ended the command, the entities are back where they were and the dialog goes.
    if (m_dialog || !m_clones.empty()) {
        DestroyDlgAdapt2D(std::exchange(m_dialog, nullptr));
        const krt::CEventBracket change(GetQUOR().GetQuorSourceEvent());
        for (const krt::Ref<qor::CEnt>& clone : m_clones)
            Withdraw(*clone);
        m_clones.clear();
        // m_ents and m_drawings run in parallel, entry i being the drawing entity i came from. The
        // IsInserted test keeps an entity that is already back from being added twice.
        for (std::size_t i = 0; i < m_ents.size(); ++i)
            if (m_drawings[i] && !m_ents[i]->IsInserted())
                m_drawings[i]->GetEntTable().Add(m_ents[i].get(), true);
    }
}

bool COperationAdapt2D::AcceptAction(long id) const
{
    switch (static_cast<Action>(id)) {
    case Action::Select:
    case Action::Confirmed:
    case Action::FirstPoint:
    case Action::NextPoint:
    case Action::Start:
        return true;
    }
    return false;
}

void COperationAdapt2D::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    switch (static_cast<Action>(id)) {
    case Action::Select:
        // A selection moves the command on just as Enter does, unless the prompt rejected the
        // input.
        if (GetNoSelectedEnts(GetQUOR()) != 0 && !prompt.IsInputRejected())
            EnterStep();
        break;
    case Action::FirstPoint:
    case Action::NextPoint:
        GetPntByDlgPrompt(2, 3); // a typed point is a click
        break;
    case Action::Start:
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        break;
    case Action::Confirmed:
        IOperation::DoAction(id);
        break;
    }
}

// The state passed in is the action just completed, and the switch asks for the one after it:
// FirstPoint asks for the target, NextPoint asks for the next source. With -1 the completed action
// is derived from the state, so in Target it becomes FirstPoint and the target is asked for again.
void COperationAdapt2D::SetDlgPromptNextState(int state)
{
    // Shown again (-1), the prompt follows the state: asking sets the current action to the one asked for.
    long id = state;
    if (state == -1)
        switch (static_cast<State>(GetNoState())) {
        case State::Source:
            id = static_cast<long>(Action::Confirmed);
            break;
        case State::Target:
            id = static_cast<long>(Action::FirstPoint);
            break;
        default:
            id = static_cast<long>(Action::Start);
            break;
        }
    switch (static_cast<Action>(id)) {
    case Action::Start:
    case Action::Select:
        Ask(Action::Select, Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    case Action::Confirmed:
    case Action::NextPoint:
        Ask(Action::FirstPoint, Str::Adapt2DFirstPoint, {}, answer::kPoint, answer::kAnyNumber, true);
        return;
    case Action::FirstPoint:
        Ask(Action::NextPoint, Str::Adapt2DNextPoint, {}, answer::kPoint, answer::kAnyNumber, true);
        return;
    }
    IOperation::SetDlgPromptNextState(-1);
}

void COperationAdapt2D::Init(CQUORView* view)
{
    IOperationSelect::Init(view);
    // Entities selected before the command began make the selection step unnecessary.
    if (GetNoSelectedEnts(GetQUOR()) != 0 && GetPhysicalState() == static_cast<short>(State::Pick))
        Start();
}

void COperationAdapt2D::Start()
{
    CQUOR& quor = GetQUOR();
    // Runs before the deselection below, over a snapshot of the selection. The drawing is noted
    // now because the preview takes the entities out of their tables and must know where to put
    // them back.
    for (qor::CEnt* ent : GetSelectedEntCollection(quor).Snapshot()) {
        m_ents.emplace_back(ent);
        m_drawings.push_back(ent->GetDrawing());
    }
    NtfyDeselectAll(quor);
    SetStateAndPurgePoints(static_cast<short>(State::Source));
    // The test serves just the warning the dialog gives at OK, so the first entity off the plane
    // settles it.
    CEntNotCoPlanarToUcsvisitor coplanar(GetCurUcsRefSys(quor).GetZAxis());
    bool allCoplanar = true;
    for (const krt::Ref<qor::CEnt>& ent : m_ents)
        if (!coplanar.IsCoPlanar(*ent)) {
            allCoplanar = false;
            break;
        }
    // From here on Esc asks before ending, and a replaced command goes through FinishStep.
    m_started = true;
    CDlgAdapt2D* dialog = nullptr;
    CreateDlgAdapt2D(GetActiveView(), m_solver, *this, allCoplanar, dialog);
    m_dialog = dialog;
    // Started with a selection, as after Enter: the first point is asked for, not the objects.
    SetCurrentAction(static_cast<long>(Action::Confirmed));
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationAdapt2D::OnEnter()
{
    // Enter belongs to the typed text first; the step is taken when SubmitTypedInput returns true.
    if (CPromptInterface::GetInstance().SubmitTypedInput(true))
        EnterStep();
}

// What Enter means depends on the state. While picking, it starts the adaptation, or ends the
// command if nothing is selected. With a source waiting for its target, it drops that source and
// asks for a new one. In Source it does nothing: the dialog's OK applies the fit.
void COperationAdapt2D::EnterStep()
{
    switch (static_cast<State>(GetNoState())) {
    case State::Pick:
        cancel();
        if (GetNoSelectedEnts(GetQUOR()) != 0)
            Start();
        else
            Finish();
        return;
    case State::Target:
        DropPendingSource();
        SetCurrentAction(static_cast<long>(Action::Confirmed));
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
        return;
    default:
        return;
    }
}

void COperationAdapt2D::doLButtonDown(IOperationAdjustment adjustment)
{
    // The base class handles the click first; AddPair then reads the source and the target with
    // GetPntSelected(0) and (1).
    IOperationSelect::doLButtonDown(adjustment);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    switch (static_cast<State>(GetNoState())) {
    case State::Source:
        SetState(static_cast<short>(State::Target));
        SetDlgPromptNextState(static_cast<int>(Action::FirstPoint));
        prompt.UpdatePrompt(true);
        return;
    case State::Target:
        AddPair();
        SetDlgPromptNextState(static_cast<int>(Action::NextPoint));
        prompt.UpdatePrompt(true);
        return;
    default:
        return;
    }
}

void COperationAdapt2D::AddPair()
{
    // Both points in the user system; a source picked on the transformed picture goes back through the fit.
    const krt::geom::CRefSys& ucs = GetCurUcsRefSys(GetQUOR());
    PNT_2D source = ucs.ToRefSys(GetPntSelected(0)).xy();
    const PNT_2D target = ucs.ToRefSys(GetPntSelected(1)).xy();
    // The preview shows moved clones, while the solver needs points of the untouched originals.
    // With a fitted translation of (10, 0), a source clicked at (15, 5) is stored as (5, 5). The
    // input is passed as a copy because the result is written to the same variable.
    if (m_preview && m_solver.IsValid())
        m_solver.InverseTransform(PNT_2D(source), source);
    m_solver.AddPointPair(source, target);
    RefreshPreview();
    SetStateAndPurgePoints(static_cast<short>(State::Source));
    // Comes after AddPointPair, since the dialog reads the solver's newest pair.
    if (m_dialog)
        m_dialog->AddLastPair();
}

// Forgets a source that has no target yet and goes back to Source; in other states it does
// nothing.
void COperationAdapt2D::DropPendingSource()
{
    if (GetNoState() == static_cast<short>(State::Target)) {
        SetStateAndPurgePoints(static_cast<short>(State::Source));
        cancel();
    }
}

// Turns the current fit into the visitor that applies it, or null when nothing is to be moved. The
// preview and the final change both use it, so they follow the same branches.
std::unique_ptr<qor::CEntTransformVisitor> COperationAdapt2D::MakeVisitor()
{
    // No active pair, or pairs that leave the fit undetermined (all targets at one point would collapse the
    // entities to it): nothing is moved.
    PNT_2D t;
    double s = 1.0;
    double turn = 0.0;
    if (!m_solver.IsValid() || !m_solver.GetParams(t, s, turn) || !(s > 0.0))
        return nullptr;
    // An exact identity counts as nothing to do, which spares FinishStep an undo record without a
    // change.
    if (s == 1.0 && turn == 0.0 && t.x == 0.0 && t.y == 0.0)
        return nullptr;
    CQUOR& quor = GetQUOR();
    qor::CObjectFactory* factory = quor.GetData()->GetObjectFactory();
    // The translation is in user coordinates, so it is rotated into world directions before it is
    // used as a move.
    const krt::geom::CRefSys& ucs = GetCurUcsRefSys(quor);
    // The fit is a map of the user plane; every branch applies it there.
    if (m_solver.GetMode() == qor::CAdapt2DSolver::kTranslation || (s == 1.0 && turn == 0.0))
        return std::make_unique<qor::CEntMoveVisitor>(ucs.VectorToWorld(VECTOR_3D(t.x, t.y, 0.0)), factory);
    // Tested before the scaling branches below, which scale in space and so would change the
    // heights too.
    if (m_keepElevation)
        return std::make_unique<qor::CEntadapt2dvisitor>(factory, ucs.GetToWorldMatrix(), s, turn, t);
    // A scale s followed by a move t leaves one point fixed, where p = s * p + t, so p = t / (1 -
    // s). With s = 2 and t = (10, 0) that is (-10, 0), and the origin lands on (10, 0) as it
    // should. With s = 1.000001 the same move would put the point ten million units away, which
    // the band prevents.
    if (IsWorldParallel(ucs) && (m_solver.GetMode() == qor::CAdapt2DSolver::kTranslationScale || turn == 0.0) &&
        (s < 1.0 - kScaleBand || s > 1.0 + kScaleBand))
        return std::make_unique<qor::CEntScaleVisitor>(factory,
                                                       ucs.ToWorld(PNT_3D(t.x / (1.0 - s), t.y / (1.0 - s), 0.0)), s);
    // Scaled in space about the user origin, then turned and moved in the user plane.
    const qor::CAffineMap map =
        qor::CAffineMap::Compose(qor::CAffineMap::Scaling(ucs.GetOrigin(), s),
                                 qor::CEntadapt2dvisitor::MakeMap(ucs.GetToWorldMatrix(), 1.0, turn, t));
    return std::make_unique<qor::CEntTransformVisitor>(factory, map);
}

// Rebuilds the preview from the originals each time, so successive fits do not pile up: a scale of
// 2 followed by one of 3 shows the entities at 3 times their size, not 6.
void COperationAdapt2D::RefreshPreview()
{
    if (!m_preview) {
        ShowFit();
        return;
    }
    CQUOR& quor = GetQUOR();
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    // No clones yet means that the originals are still on show and have to leave; afterwards it is
    // the previous clones that go.
    if (m_clones.empty()) {
        for (const krt::Ref<qor::CEnt>& ent : m_ents)
            Withdraw(*ent);
    } else {
        for (const krt::Ref<qor::CEnt>& clone : m_clones)
            Withdraw(*clone);
        m_clones.clear();
    }
    const std::unique_ptr<qor::CEntTransformVisitor> visitor = MakeVisitor();
    qor::CObjectFactory* factory = quor.GetData()->GetObjectFactory();
    for (std::size_t i = 0; i < m_ents.size(); ++i) {
        krt::Ref<qor::CEnt> clone = m_ents[i]->Clone(factory, true);
        if (!clone || !m_drawings[i])
            continue;
        // Without a visitor the clone is still added, unmoved, because its original is no longer
        // in the drawing.
        if (visitor)
            clone->Accept(*visitor);
        m_drawings[i]->GetEntTable().Add(clone.get(), true);
        m_clones.push_back(std::move(clone));
    }
    ShowFit();
}

// Active pairs that give no valid fit leave both values undefined, which empties the read-outs.
// With no active pair the solver itself decides what is shown.
void COperationAdapt2D::ShowFit()
{
    if (!m_dialog)
        return;
    double rotation = qor::CAdapt2DSolver::kUndefined;
    double scale = qor::CAdapt2DSolver::kUndefined;
    PNT_2D translation;
    if (m_solver.IsValid() || m_solver.CountActivePairs() == 0)
        m_solver.GetParamsOrUndefined(rotation, scale, translation);
    m_dialog->ShowScaleRotation(GetQUOR(), rotation, scale);
}

// Ends the adaptation, with the transform applied or not. The originals return to their drawings
// before the change, because the transform skips entities that are not inserted.
void COperationAdapt2D::FinishStep(bool apply)
{
    CQUOR& quor = GetQUOR();
    // The member is cleared before the dialog is closed, so later code finds no dialog to update.
    DestroyDlgAdapt2D(std::exchange(m_dialog, nullptr));
    if (!m_clones.empty()) {
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        for (const krt::Ref<qor::CEnt>& clone : m_clones)
            Withdraw(*clone);
        m_clones.clear();
        for (std::size_t i = 0; i < m_ents.size(); ++i) {
            m_ents[i]->SetUserData(0);
            if (m_drawings[i] && !m_ents[i]->IsInserted())
                m_drawings[i]->GetEntTable().Add(m_ents[i].get(), true);
        }
    } else if (CQUORView* view = GetActiveView()) {
        view->update();
    }
    bool applied = false;
    if (apply) {
        if (const std::unique_ptr<qor::CEntTransformVisitor> visitor = MakeVisitor()) {
            const krt::CEventBracket change(quor.GetQuorSourceEvent());
            // The undo record is created before the first entity changes and handed over after the
            // last one, so a single record covers the whole adaptation.
            auto* record = new CEntAutoCmdExecuted(&quor);
            for (const krt::Ref<qor::CEnt>& ent : m_ents)
                if (ent->IsInserted())
                    ent->Accept(*visitor);
            AddAutoCmdExecuted(record);
            applied = true;
        }
    }
    // Cleared before the command winds up, so that a later OperationReplaced does not run
    // FinishStep a second time.
    m_started = false;
    cancel();
    SetValueLong(kTransformedFlag, applied ? 0 : 1);
    Finish();
}

void COperationAdapt2D::EndFromHandler(bool apply)
{
    // Ending the command can release the operation while this method is still running; the local
    // reference keeps it alive until the return.
    const krt::Ref<IOperation> keep(this);
    FinishStep(apply);
    // Another command may have become active by now, and it must not be stopped in place of this
    // one.
    if (GetQUOR().GetActiveOperation() == this)
        GetQUOR().stopExecute();
}

void COperationAdapt2D::OperationReplaced()
{
    IOperationSelect::OperationReplaced();
    // A command replaced by another is treated as cancelled: the originals come back
    // untransformed.
    if (m_started)
        FinishStep(false);
}

void COperationAdapt2D::AskCancel()
{
    // The message box runs its own event loop, so a second request to cancel can arrive while it
    // is open. The flag drops it instead of stacking a second question.
    if (m_question)
        return;
    m_question = true;
    const krt::Ref<IOperation> keep(this);
    const int answer = krt::MessageBox(GetActiveView(), qor::LoadStr(Str::CancelOperationQuestion), krt::String(),
                                       krt::mb::YesNo | krt::mb::IconQuestion);
    m_question = false;
    if (answer == krt::id::Yes)
        FinishStep(false);
}

void COperationAdapt2D::OnModeChanged(int)
{
    // A source still waiting for its target was picked on the picture before this change. AddPair
    // would take it back through the new fit and store a wrong point, so it is dropped.
    RefreshPreview();
    DropPendingSource();
}

void COperationAdapt2D::OnPairsChanged()
{
    RefreshPreview();
    DropPendingSource();
}

void COperationAdapt2D::OnKeepElevationChanged(bool keep)
{
    m_keepElevation = keep;
    RefreshPreview();
    DropPendingSource();
}

void COperationAdapt2D::OnDialogCancel()
{
    const krt::Ref<IOperation> keep(this);
    AskCancel();
    // After a No the command is not finished and simply goes on.
    if (IsFinished() && GetQUOR().GetActiveOperation() == this)
        GetQUOR().stopExecute();
}

void COperationAdapt2D::OnDialogOK()
{
    EndFromHandler(true);
}

void COperationAdapt2D::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    // Esc is answered at its key-down; its character must not end the command behind the question.
    if (ch == krt::vk::Escape && m_started)
        return;
    IOperationSelect::OnChar(ch, repeat, flags);
}

void COperationAdapt2D::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (key == krt::vk::Escape && m_started) {
        AskCancel();
        return;
    }
    IOperationSelect::OnKeyDown(key, repeat, flags);
}

std::uint32_t COperationAdapt2D::GetCursorType() const
{
    const auto state = static_cast<State>(GetNoState());
    if (state == State::Source || state == State::Target)
        return static_cast<std::uint32_t>(CursorType::Drawing);
    return IOperationSelect::GetCursorType();
}

void COperationAdapt2D::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    if (!mark)
        return;
    IOperationSelect::OnDrawOperationSkeleton(mark);
    // While the target is awaited, a construction line runs from the source to the cursor,
    // provided the cursor mark is switched on.
    if (GetNoState() == static_cast<short>(State::Target) &&
        GetValueLong(static_cast<int>(ValueId::DrawCursorMark)) != 0)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
}

// --- coplanarity

bool CEntNotCoPlanarToUcsvisitor::IsCoPlanar(qor::CEnt& ent)
{
    // Reset for each entity, since Test reports through this member. An entity whose visit does
    // not reach Test therefore counts as coplanar.
    m_coplanar = true;
    ent.Accept(*this);
    return m_coplanar;
}

// For unit vectors the dot product is the cosine of the angle between the extrusion and the user Z
// axis. A tilt of 0.001 radians gives about 0.9999995 and fails, and so does an opposite
// extrusion, with -1. Just the direction is compared: an entity parallel to the user plane but
// above it passes.
void CEntNotCoPlanarToUcsvisitor::Test(const qor::CEnt& ent)
{
    const double dot = ent.GetExtrusion().Dot(m_z);
    m_coplanar = dot >= 0.999999999998 && dot <= 1.000000000002;
}

// The entity's class selects the overload, so each kind to be tested needs its own visit; the ones
// here all forward to Test.
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntDimensionAngular3Pt& ent)
{
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntDimensionAligned& ent)
{
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntDimensionLinear& ent)
{
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntSolid& ent)
{
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntHatch& ent)
{
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntAttrib& ent)
{
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntFixedInsert& ent)
{
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntInsert& ent)
{
    // The extrusion of the insert itself is tested, not the entities inside its block.
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntAttdef& ent)
{
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntText& ent)
{
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntPolyline2D& ent)
{
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntEllipse& ent)
{
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntArc& ent)
{
    Test(ent);
}
void CEntNotCoPlanarToUcsvisitor::visit(qor::CEntCircle& ent)
{
    Test(ent);
}
