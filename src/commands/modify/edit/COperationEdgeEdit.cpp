/*
 * Edits curves at the point where they are clicked: extending them to edges, trimming them at
 * edges, or breaking them in two. Extend and trim share a base that first collects edges through
 * the normal selection, then on Enter changes to the Edit state, where a click on a target calls
 * EditAt while the selection still holds the edges. Break has no edges; it alternates between
 * picking one entity and giving the point. Trim and break use a visitor to turn the click into a
 * position on the curve and to call the routine for its kind. The undo record is handed over even
 * when an edit finds nothing to do.
 */
#include "commands/modify/edit/COperationEdgeEdit.h"

#include "commands/modify/ModifyCommon.h"
#include "commands/modify/edit/PickedPosition.h"
#include "core/CMouseCursorInfo.h"
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "platform/entityops/edit/CEntExtenderVisitor.h"
#include "platform/entityops/edit/CurvePath.h"
#include "platform/entityops/edit/EntityEdit.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"
#include "prompt/protocol/CPromptInterface.h"
#include "select/filter/CEntSelectorStrategies.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

using qor::EntType;

// --- the shared road of extend and trim

COperationEdgeEdit::COperationEdgeEdit(CQUOR* quor, long number, std::int64_t param, std::vector<EntType> edges,
                                       std::vector<EntType> targets, qor::Str editPrompt)
    : IOperationSelect(quor, number, param, static_cast<short>(State::Pick), static_cast<short>(State::Pick),
                       DeselectAllAtStart | DeselectAllAtEnd, true),
      m_edges(std::move(edges)), m_targets(std::move(targets)), m_editPrompt(editPrompt)
{
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

krt::Ref<IEntSelectorStrategy> COperationEdgeEdit::GetSelectFilterStrategy() const
{
    // Starts as all zeros, so a kind missing from m_edges cannot be selected. This filter serves
    // the choice of edges; the kinds that can be edited have their own filter in doLButtonDown.
    CEntPermissionArray permissions{};
    for (const EntType kind : m_edges)
        permissions[qor::ToCode(kind)] = 1;
    return CEntSelectorPermissionStrategy::Create(permissions);
}

bool COperationEdgeEdit::IsASelectingState(short logical, short physical) const
{
    // Edit counts as selecting whatever the physical state is, and GetCursorType shows the
    // selection cursor for it in the same way.
    return logical == static_cast<short>(State::Edit) || IOperationSelect::IsASelectingState(logical, physical);
}

std::uint32_t COperationEdgeEdit::GetCursorType() const
{
    if (GetNoState() == static_cast<short>(State::Edit))
        return static_cast<std::uint32_t>(CursorType::Select);
    return IOperationSelect::GetCursorType();
}

bool COperationEdgeEdit::AcceptAction(long id) const
{
    return id == action::kStart || id == static_cast<long>(Action::Confirm) || id == static_cast<long>(Action::Edit) ||
           IOperationSelect::AcceptAction(id);
}

void COperationEdgeEdit::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    switch (static_cast<Action>(id)) {
    case Action::Confirm:
    // Both actions lead to the same call, since Confirm goes by the state and not by the action.
    case Action::Edit:
        Confirm();
        break;
    case Action::Start:
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
        break;
    default:
        IOperationSelect::DoAction(id);
        break;
    }
}

void COperationEdgeEdit::OnEnter()
{
    if (CPromptInterface::GetInstance().SubmitTypedInput(true))
        Confirm();
}

void COperationEdgeEdit::Confirm()
{
    // The first Enter accepts the edges and the second ends the command. Enter with no edge
    // selected ends it at once, as there would be nothing to extend or trim to.
    if (GetNoState() == static_cast<short>(State::Edit) || GetNoSelectedEnts(GetQUOR()) == 0) {
        Finish();
    } else {
        cancel();
        SetState(static_cast<short>(State::Edit));
    }
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationEdgeEdit::SetDlgPromptNextState(int state)
{
    // -1 stands for the current action. A case names the step just answered, so Confirm, which
    // closes the choice of edges, asks for the object to edit.
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<Action>(id)) {
    case Action::Confirm:
        Ask(Action::Edit, m_editPrompt, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    case Action::Start:
        Ask(Action::Confirm, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    default:
        IOperationSelect::SetDlgPromptNextState(state);
        return;
    }
}

// Finds the entity under a point given in the view's 2D coordinates, or null when nothing passes
// the filter there or no view is active.
qor::CEnt* COperationEdgeEdit::PickUnder(const krt::geom::PNT_2D& pick, IEntSelectorStrategy* filter) const
{
    const CQUORView* view = GetActiveView();
    const krt::geom::CWndVpt* viewport = GetViewport();
    if (!view || !viewport)
        return nullptr;
    double sx = 1.0;
    double sy = 1.0;
    viewport->GetScaleFactors(sx, sy);
    // The search size is divided by the viewport's scale, so the reach on screen stays the same at
    // any zoom: a size of 6 at a scale of 2 reaches 3 units in the drawing.
    const double search = GetMouseCursorInfo().GetSearchSize();
    const auto locked =
        static_cast<qor::enumSelectLayersLockedStatus>(GetValueLong(static_cast<int>(ValueId::PickLockedLayers)));
    return PickEntity(*view, pick, search / sx, search / sy, filter, locked, true);
}

void COperationEdgeEdit::doLButtonDown(IOperationAdjustment adjustment)
{
    // While edges are being chosen the base class does all the work. In the Edit state the click
    // is handled below and the state stays, so target after target can be clicked.
    IOperationSelect::doLButtonDown(adjustment);
    if (GetNoState() != static_cast<short>(State::Edit))
        return;
    krt::geom::PNT_2D pick;
    const IProjector* projector = GetProjector();
    if (projector && projector->To2D(GetCurrentPoint(), pick)) {
        CEntPermissionArray permissions{};
        for (const EntType kind : m_targets)
            permissions[qor::ToCode(kind)] = 1;
        // Leaves out what is selected, so a click near an edge does not edit the edge itself.
        const krt::Ref<IEntSelectorStrategy> filter =
            CEntSelectorPermissionSelectedExcludedStrategy::Create(permissions);
        if (qor::CEnt* ent = PickUnder(pick, filter.get()))
            EditAt(*ent, pick);
    }
    // Reached by a click that hits nothing as well as by one that edits.
    rejectPoint();
}

// --- extend

COperationExtend::COperationExtend(CQUOR* quor, std::int64_t param)
    : COperationEdgeEdit(quor, kNumber, param,
                         {EntType::Line, EntType::Circle, EntType::Arc, EntType::Polyline3D, EntType::Polyline2D},
                         {EntType::Line, EntType::Arc, EntType::Polyline3D, EntType::Polyline2D},
                         qor::Str::SelectObjectToExtend)
{}

// Reads the two ends of a curve without changing it. For a closed curve found stays false, and
// EditAt then leaves before it asks the host or makes a record.
class COperationExtend::CGetExtremesVisitor final : public qor::IConstEntVisitor
{
public:
    void visit(const qor::CEntLine& ent) override { Read(ent); }
    void visit(const qor::CEntArc& ent) override { Read(ent); }
    void visit(const qor::CEntPolyline3D& ent) override { Read(ent); }
    void visit(const qor::CEntPolyline2D& ent) override { Read(ent); }

    krt::geom::PNT_3D start;
    krt::geom::PNT_3D end;
    bool found = false;

private:
    // The ends of the curve the entity draws; a closed curve has none.
    void Read(const qor::CEnt& ent)
    {
        qor::TCurvePath path;
        found = qor::BuildPath(ent, path) && !path.closed;
        // Relies on BuildPath returning true only with at least one segment, as front and back are
        // read without a test.
        if (found) {
            start = path.segs.front().a;
            end = path.segs.back().b;
        }
    }
};

void COperationExtend::EditAt(qor::CEnt& ent, const krt::geom::PNT_2D& pick)
{
    CGetExtremesVisitor extremes;
    // The cast picks the Accept that takes a visitor of constant entities.
    static_cast<const qor::CEnt&>(ent).Accept(extremes);
    if (!extremes.found)
        return;
    CQUOR& quor = GetQUOR();
    IEventNotify& host = quor.GetEventNotify();
    if (!host.entityModify(*this, ent))
        return;
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    auto* record = new CEntAutoCmdExecuted(&quor);
    // The end nearer to the click moves; a tie moves the start.
    krt::geom::PNT_2D start;
    krt::geom::PNT_2D end;
    // The ends are projected so that they can be compared with the click, which is in 2D; what
    // counts is the nearer end as seen in the view, not in space. EditAt is called only after
    // doLButtonDown has found a projector.
    GetProjector()->To2D(extremes.start, start);
    GetProjector()->To2D(extremes.end, end);
    // With ends seen at (0, 0) and (10, 0), a click at (3, 0) compares 3 with 7 and moves the
    // start.
    const bool atStart = start.dist(pick) <= end.dist(pick);
    const qor::CEntExtenderVisitor extender(GetSelectedEntCollection(quor), GetCurUcsRefSys(quor));
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    // On failure the entity is not announced as modified, and a message takes the place of the
    // prompt update.
    if (extender.Extend(ent, atStart)) {
        host.entityModified(*this, ent);
        prompt.UpdatePrompt(true);
    } else {
        prompt.ShowMessage(static_cast<std::uint32_t>(qor::Str::NoBoundaryInDirection));
    }
    AddAutoCmdExecuted(record);
}

// --- trim

COperationTrim::COperationTrim(CQUOR* quor, std::int64_t param)
    : COperationEdgeEdit(
          quor, kNumber, param,
          {EntType::Line, EntType::Circle, EntType::Arc, EntType::Polyline3D, EntType::Face3D, EntType::Polyline2D},
          {EntType::Line, EntType::Circle, EntType::Arc, EntType::Polyline3D, EntType::Polyline2D},
          qor::Str::SelectObjectToTrim)
{}

// Carries one trim from the click to its result: it picks the routine for the entity's kind and
// collects what that routine reports. It refers to the edges and the user system without copying
// them, so it must not outlive the call that made it.
class COperationTrim::CTrimEntVisitor final : public qor::IEntVisitor
{
public:
    CTrimEntVisitor(const IProjector& projector, const krt::geom::PNT_2D& pick, qor::CData& data,
                    const qor::CEntCollection& edges, const krt::geom::CRefSys& ucs)
        : m_projector(projector), m_pick(pick), m_data(data), m_edges(edges), m_ucs(ucs)
    {}

    void visit(qor::CEntLine& ent) override
    {
        // A line, circle or arc is one curve, so the value alone gives the position; the polylines
        // below pass the segment as well.
        Trim(ent, [&](const TPickedPosition& at) {
            return qor::TrimLine(m_data, m_edges, m_ucs, ent, at.value, pieces, remove);
        });
    }
    void visit(qor::CEntCircle& ent) override
    {
        Trim(ent, [&](const TPickedPosition& at) {
            return qor::TrimCircle(m_data, m_edges, m_ucs, ent, at.value, pieces, remove);
        });
    }
    void visit(qor::CEntArc& ent) override
    {
        Trim(ent, [&](const TPickedPosition& at) {
            return qor::TrimArc(m_data, m_edges, m_ucs, ent, at.value, pieces, remove);
        });
    }
    void visit(qor::CEntPolyline3D& ent) override
    {
        Trim(ent, [&](const TPickedPosition& at) {
            return qor::TrimPolyline(m_data, m_edges, m_ucs, ent, at.segment, at.value, pieces, remove);
        });
    }
    void visit(qor::CEntPolyline2D& ent) override
    {
        Trim(ent, [&](const TPickedPosition& at) {
            return qor::TrimPolyline(m_data, m_edges, m_ucs, ent, at.segment, at.value, pieces, remove);
        });
    }

    // The new entities made by the trim. They belong to no table until EditAt adds them.
    qor::CEntCollection pieces;
    bool trimmed = false;
    // Set by the trim routine when the original entity has to go.
    bool remove = false;

private:
    template <class Operation>
    void Trim(const qor::CEnt& ent, Operation&& trim)
    {
        TPickedPosition at;
        // The routine runs only if the click can be placed on the curve. Either failure leaves
        // trimmed false, which EditAt reports with one and the same message.
        trimmed = GetPickedPosition(m_projector, ent, m_pick, at) && trim(at);
    }

    const IProjector& m_projector;
    krt::geom::PNT_2D m_pick;
    qor::CData& m_data;
    const qor::CEntCollection& m_edges;
    const krt::geom::CRefSys& m_ucs;
};

void COperationTrim::EditAt(qor::CEnt& ent, const krt::geom::PNT_2D& pick)
{
    CQUOR& quor = GetQUOR();
    IEventNotify& host = quor.GetEventNotify();
    // Asked before the record is made, so a refusal leaves nothing to hand over.
    if (!host.entitySelect(*this, ent) || !host.entityModify(*this, ent))
        return;
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    auto* record = new CEntAutoCmdExecuted(&quor);
    CTrimEntVisitor trim(*GetProjector(), pick, *quor.GetData(), GetSelectedEntCollection(quor), GetCurUcsRefSys(quor));
    ent.Accept(trim);
    const bool trimmed = trim.trimmed;
    const bool remove = trim.remove;
    qor::CEntCollection& pieces = trim.pieces;
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (!trimmed) {
        prompt.ShowMessage(static_cast<std::uint32_t>(qor::Str::ObjectDoesNotCrossEdge));
    } else if (qor::CEntTable* table = qor::GetEntTable(ent)) {
        // The pieces go to the table that holds the entity. The reference keeps the entity alive
        // after its removal, since entityDelete and CopyUserType still read it.
        const krt::Ref<qor::CEnt> keep(&ent);
        if (remove) {
            table->Remove(&ent, true, true);
            host.entityDelete(*this, ent);
            prompt.UpdatePrompt(true);
        }
        for (std::uint32_t i = 0; i < pieces.GetNoEnts(); ++i) {
            qor::CEnt& piece = *pieces.GetEnt(i);
            // Copied before the piece is added and announced, so that listeners meet it complete.
            CopyUserType(piece, ent);
            table->Add(&piece, true);
            host.entityCreate(*this, piece);
        }
    }
    AddAutoCmdExecuted(record);
}

// --- break

COperationBreak::COperationBreak(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, static_cast<short>(State::Pick), static_cast<short>(State::Pick),
                       DeselectAllAtStart | DeselectAllAtEnd, false)
{
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

krt::Ref<IEntSelectorStrategy> COperationBreak::GetSelectFilterStrategy() const
{
    // These four kinds are the ones CBreakVisitor handles; a kind added to one has to be added to
    // the other.
    return modify::KindFilter({EntType::Line, EntType::Arc, EntType::Polyline3D, EntType::Polyline2D});
}

std::uint32_t COperationBreak::GetCursorType() const
{
    if (GetNoState() == static_cast<short>(State::BreakPoint))
        return static_cast<std::uint32_t>(CursorType::Drawing);
    return IOperationSelect::GetCursorType();
}

bool COperationBreak::AcceptAction(long id) const
{
    return id == action::kStart || id == static_cast<long>(Action::Nothing) ||
           id == static_cast<long>(Action::BreakPoint) || IOperationSelect::AcceptAction(id);
}

void COperationBreak::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    switch (static_cast<Action>(id)) {
    // The pick itself is handled in doLButtonDown, so there is nothing left to do here.
    case Action::Nothing:
        break;
    case Action::BreakPoint:
        GetPntByDlgPrompt(2, 3);
        break;
    case Action::Start:
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
        break;
    default:
        IOperationSelect::DoAction(id);
        break;
    }
}

void COperationBreak::OnEnter()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (!prompt.SubmitTypedInput(true))
        return;
    // Enter while the break point is awaited gives up the picked entity and returns to picking;
    // Enter while picking ends the command.
    if (GetNoState() == static_cast<short>(State::BreakPoint)) {
        cancel();
        if (m_ent)
            NtfyDeselectedEnt(GetQUOR(), m_ent);
        m_ent = nullptr;
        SetState(static_cast<short>(State::Pick));
    } else {
        Finish();
    }
    SetDlgPromptNextState(-1);
    prompt.UpdatePrompt(true);
}

void COperationBreak::SetDlgPromptNextState(int state)
{
    // The same scheme as in the base of extend and trim: after the entity comes the break point,
    // and after the break point another entity, until Enter ends it.
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<Action>(id)) {
    case Action::Nothing:
        Ask(Action::BreakPoint, qor::Str::SpecifySecondBreakPoint);
        return;
    case Action::BreakPoint:
    case Action::Start:
        Ask(Action::Nothing, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true);
        return;
    default:
        IOperationSelect::SetDlgPromptNextState(state);
        return;
    }
}

void COperationBreak::doLButtonDown(IOperationAdjustment adjustment)
{
    IOperationSelect::doLButtonDown(adjustment);
    CQUOR& quor = GetQUOR();
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    switch (static_cast<State>(GetNoState())) {
    case State::Pick:
        // A click that leaves no entity or several selected changes nothing, and the command goes
        // on waiting for one.
        if (GetNoSelectedEnts(quor) != 1)
            return;
        m_ent = GetSelectedEntCollection(quor).GetEnt(0);
        // The host is asked at the pick, so a refusal comes before the user is made to give a
        // point.
        if (!quor.GetEventNotify().entityModify(*this, *m_ent)) {
            m_ent = nullptr;
            NtfyDeselectAll(quor);
            return;
        }
        SetState(static_cast<short>(State::BreakPoint));
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        return;
    case State::BreakPoint:
        Break();
        // Done whether or not the break succeeded. Break has deselected the entity by now, so the
        // pointer must not be kept.
        m_ent = nullptr;
        SetState(static_cast<short>(State::Pick));
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        rejectPoint();
        return;
    }
}

// Splits an entity at the point: the entity itself keeps one part and the other comes back in
// second, which belongs to no table yet.
class COperationBreak::CBreakVisitor final : public qor::IEntVisitor
{
public:
    CBreakVisitor(const IProjector& projector, const krt::geom::PNT_2D& point, qor::CObjectFactory& factory)
        : m_projector(projector), m_point(point), m_factory(factory)
    {}

    void visit(qor::CEntLine& ent) override
    {
        Split(ent, [&](const TPickedPosition& at) { return qor::BreakLine(m_factory, ent, at.value, second); });
    }
    void visit(qor::CEntArc& ent) override
    {
        Split(ent, [&](const TPickedPosition& at) { return qor::BreakArc(m_factory, ent, at.value, second); });
    }
    void visit(qor::CEntPolyline3D& ent) override
    {
        Split(ent, [&](const TPickedPosition& at) {
            return qor::BreakPolyline(m_factory, ent, at.segment, at.value, second);
        });
    }
    void visit(qor::CEntPolyline2D& ent) override
    {
        Split(ent, [&](const TPickedPosition& at) {
            return qor::BreakPolyline(m_factory, ent, at.segment, at.value, second);
        });
    }

    krt::Ref<qor::CEnt> second;
    bool broken = false;

private:
    template <class Operation>
    void Split(const qor::CEnt& ent, Operation&& split)
    {
        TPickedPosition at;
        // As in the trim visitor, a point that cannot be placed on the curve leaves broken false
        // and the entity untouched.
        broken = GetPickedPosition(m_projector, ent, m_point, at) && split(at);
    }

    const IProjector& m_projector;
    krt::geom::PNT_2D m_point;
    qor::CObjectFactory& m_factory;
};

void COperationBreak::Break()
{
    CQUOR& quor = GetQUOR();
    if (!m_ent)
        return;
    // Holds the entity through the deselection in this method, as m_ent is a plain pointer.
    const krt::Ref<qor::CEnt> ent(m_ent);
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    NtfyDeselectedEnt(quor, ent.get());
    krt::geom::PNT_2D pick;
    const IProjector* projector = GetProjector();
    auto* record = new CEntAutoCmdExecuted(&quor);
    bool broken = false;
    krt::Ref<qor::CEnt> second;
    if (projector && projector->To2D(GetCurrentPoint(), pick)) {
        CBreakVisitor split(*projector, pick, *quor.GetData()->GetObjectFactory());
        ent->Accept(split);
        broken = split.broken;
        // Moved out because the visitor ends with this block, while the new part is still to be
        // added and announced.
        second = std::move(split.second);
    }
    if (broken) {
        IEventNotify& host = quor.GetEventNotify();
        // The new part gets its user type and its place in the table before either part is
        // announced, so listeners told of the change find both in place. It is tested for null
        // apart from broken.
        if (second) {
            CopyUserType(*second, *ent);
            if (qor::CEntTable* table = GetTargetEntTable())
                table->Add(second.get(), true);
        }
        host.entityModified(*this, *ent);
        if (second)
            host.entityCreate(*this, *second);
    }
    AddAutoCmdExecuted(record);
}
