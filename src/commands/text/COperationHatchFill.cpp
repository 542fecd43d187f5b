/*
 * Builds hatches from selected outlines in two stages: the filter decides what can be selected,
 * and Fill, reached by Enter or by a finished selection, asks for pattern, scale and angle and
 * then sends a fresh visitor to every selected entity. The visitor reduces the outline to a flat
 * boundary plus an elevation and, for circles and 2D polylines, an extrusion, and holds the
 * resulting hatch until Fill takes it. A null hatch means that the entity gave nothing to fill.
 * Hatches that the host accepts go into the target table, with an undo record for each one added.
 */
#include "commands/text/COperationHatchFill.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "dialogs/hatch/CDlgEditHatch.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

#include <cmath>

namespace {

// The pattern a fill starts from: "Linea", at scale 1 and no turn.
constexpr std::int32_t kDefaultHatchType = 53;
// Points that follow one arc of a 2D polyline, both ends counted.
constexpr std::uint32_t kArcPoints = 65;
// A bulge is the tangent of a quarter of the arc's angle, so 0 is a straight segment; magnitudes
// up to this limit are treated as straight too.
constexpr double kStraightBulge = 1e-12;
// Three corners and a repeat of the first: the fewest vertices with which straight sides drawn
// open can enclose an area.
constexpr std::uint32_t kMinOpenVertices = 4;

// Decides whether an entity is an outline a fill can follow.
class COutlineTest final : public qor::IConstEntVisitor
{
public:
    void visit(const qor::CEntCircle&) override { accepted = true; }
    void visit(const qor::CEntPolyline2D& ent) override
    {
        // The count is tested before the ends are compared, so n - 1 cannot wrap around on a
        // polyline with no visible vertices.
        const std::uint32_t n = ent.GetNoVisibleVertex();
        accepted = ent.IsClosed() || (n >= kMinOpenVertices && ent.GetVisVertex(0).pos == ent.GetVisVertex(n - 1).pos);
    }
    void visit(const qor::CEntPolyline3D& ent) override
    {
        const std::uint32_t n = ent.GetNoVisibleVertex();
        accepted = ent.IsClosed() || (n >= kMinOpenVertices && ent.GetVertexPos(0) == ent.GetVertexPos(n - 1));
    }

    // Stays false for an entity type that has no visit above, which is how other entities are
    // turned away.
    bool accepted = false;
};

const krt::geom::VECTOR_3D& ExtrusionOf(const qor::CEnt& ent)
{
    return ent.HasExtrusion() ? ent.GetExtrusion() : krt::geom::VECTOR_3D::VctZAxis;
}

} // namespace

// --- filter

bool COperationHatchFilterStrategy::CanProcess(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                                               const qor::CEntInsertStackState&, const qor::CEnt*)
{
    // A count of 0 means that the entity was not reached through an insert. The best candidate so
    // far is ignored, so this filter admits or refuses but does not rank.
    return state.GetNoInsert() == 0 && ent && IsClosedOutline(*ent);
}

bool COperationHatchFilterStrategy::IsClosedOutline(const qor::CEnt& ent)
{
    COutlineTest test;
    ent.Accept(test);
    return test.accepted;
}

// --- the hatch of one outline

void CFillHatchVisitor::visit(const qor::CEntCircle& ent)
{
    qor::CHatchBdryCollection boundary;
    boundary.AddNewBdry();
    // The centre's x and y go into the boundary and its z becomes the elevation, both in the plane
    // of the circle's extrusion: centre (3, 4, 5) with radius 2 gives a circle at (3, 4) on
    // elevation 5.
    boundary.AddCircleToCurBdry({ent.GetCenter().x, ent.GetCenter().y}, ent.GetRadius());
    m_hatch = CreateEntHatch(m_quor, m_pattern, m_scale, m_angle, 0.0, boundary);
    if (m_hatch) {
        m_hatch->SetExtrusion(ExtrusionOf(ent));
        m_hatch->SetElevation(ent.GetCenter().z);
    }
}

void CFillHatchVisitor::visit(const qor::CEntPolyline3D& ent)
{
    const krt::geom::CEcs plane(GetCurUcsRefSys(m_quor).GetZAxis());
    qor::CHatchBdryCollection boundary;
    boundary.AddNewBdry();
    double elevation = 0.0;
    for (std::uint32_t i = 0; i < ent.GetNoVisibleVertex(); ++i) {
        // Vertices are flattened onto a plane square to the current UCS Z axis. The first one sets
        // the elevation and the heights of the others are dropped: local heights 2, 2.5 and 3 all
        // end up at 2.
        const krt::geom::PNT_3D local = plane.ToRefSys(ent.GetVertexPos(i));
        if (i == 0)
            elevation = local.z;
        boundary.AddPolylinePntToCurBdry({local.x, local.y});
    }
    if (boundary.GetNoPnts(0) == 0)
        return;
    m_hatch = CreateEntHatch(m_quor, m_pattern, m_scale, m_angle, 0.0, boundary);
    if (m_hatch)
        m_hatch->SetElevation(elevation);
}

// Each segment but the last gives its start, an arc its points short of its end; the last vertex closes the
// outline unless it repeats the first.
void CFillHatchVisitor::visit(const qor::CEntPolyline2D& ent)
{
    const std::uint32_t n = ent.GetNoVisibleVertex();
    if (n == 0)
        return;
    qor::CHatchBdryCollection boundary;
    boundary.AddNewBdry();
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const qor::CVertex2D& from = ent.GetVisVertex(i);
        const qor::CVertex2D& to = ent.GetVisVertex(i + 1);
        qor::TPolyArcTrait arc;
        if (std::abs(from.bulge) > kStraightBulge && qor::GetArcTraitOfPoly(from.pos, to.pos, from.bulge, arc)) {
            // The vertex itself, then the arc short of its end, which starts the next segment.
            const std::vector<krt::geom::PNT_2D> points = qor::GetArcPnts(arc, kArcPoints, from.bulge < 0.0);
            boundary.AddPolylinePntToCurBdry(from.pos);
            // The bounds leave out both ends of the arc: 65 points give 63 here, which with the
            // vertex make 64 for the segment. Writing k + 1 < size also keeps an empty list from
            // wrapping around.
            for (std::size_t k = 1; k + 1 < points.size(); ++k)
                boundary.AddPolylinePntToCurBdry(points[k]);
        } else {
            boundary.AddPolylinePntToCurBdry(from.pos);
        }
    }
    const krt::geom::PNT_2D& last = ent.GetVisVertex(n - 1).pos;
    // A closed square of 4 vertices gets 3 points from the loop and its fourth here; an open one
    // whose fifth vertex repeats the first gets 4 from the loop and none here. With a single
    // vertex the loop adds nothing, and the count test keeps GetPnt from reading an empty
    // boundary.
    if (boundary.GetNoPnts(0) == 0 || !(boundary.GetPnt(0, 0) == last))
        boundary.AddPolylinePntToCurBdry(last);
    m_hatch = CreateEntHatch(m_quor, m_pattern, m_scale, m_angle, 0.0, boundary);
    if (m_hatch) {
        m_hatch->SetExtrusion(ExtrusionOf(ent));
        m_hatch->SetElevation(ent.GetElevation());
    }
}

// --- command

COperationHatchFill::COperationHatchFill(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, 1, 1, DeselectAllAtStart, true)
{}

bool COperationHatchFill::AcceptAction(long id) const
{
    return id == static_cast<long>(Action::Select) || id == action::kStart || IOperationSelect::AcceptAction(id);
}

void COperationHatchFill::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (id == static_cast<long>(Action::Select)) {
        if (GetNoSelectedEnts(GetQUOR()) != 0 && !prompt.IsInputRejected()) {
            Fill();
            Finish();
            SetDlgPromptNextState(-1);
            prompt.UpdatePrompt(true);
        }
        return;
    }
    if (id == action::kStart) {
        SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
        return;
    }
    IOperationSelect::DoAction(id);
}

void COperationHatchFill::OnEnter()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (!prompt.SubmitTypedInput(true))
        return; // the pending text was the answer
    if (GetPhysicalState() == static_cast<short>(State::Pick)) {
        // Enter on an empty selection ends the command without opening the pattern dialog.
        if (GetNoSelectedEnts(GetQUOR()) != 0)
            Fill();
        Finish();
    } else {
        IOperationSelect::OnEnter();
    }
    SetDlgPromptNextState(-1);
    prompt.UpdatePrompt(true);
}

krt::Ref<IEntSelectorStrategy> COperationHatchFill::GetSelectFilterStrategy() const
{
    return krt::MakeRef<COperationHatchFilterStrategy>();
}

void COperationHatchFill::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    if (id == action::kStart || id == static_cast<long>(Action::Select))
        Ask(Action::Select, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true);
    else
        IOperationSelect::SetDlgPromptNextState(state);
}

void COperationHatchFill::Fill()
{
    CQUOR& quor = GetQUOR();
    const qor::CHatchType* pattern = qor::CHatchTypeProvider::GetInstance().GetLegacyHatchType(kDefaultHatchType);
    double scale = 1.0;
    double angle = 0.0;
    // The dialog reads and writes pattern, scale and angle, hence the second test of the pattern.
    // Cancelling returns before anything is changed, and the callers still finish the command.
    if (!pattern || !dialogInitHatch(&quor, GetActiveView(), &pattern, scale, angle) || !pattern)
        return;
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    qor::CEntTable* table = GetTargetEntTable();
    IEventNotify& host = GetEventNotify();
    for (qor::CEnt* ent : GetSelectedEntCollection(quor).Snapshot()) {
        // A new visitor for each entity, so one that yields no hatch cannot pass on the result of
        // the one before.
        CFillHatchVisitor fill(quor, *pattern, scale, angle);
        ent->Accept(fill);
        krt::Ref<qor::CEntHatch> hatch = fill.TakeHatch();
        if (!hatch || !table || !host.entityCreate(*this, *hatch))
            continue;
        // The undo record is made only once the table has taken the hatch, so undo does not meet a
        // hatch that was not added.
        if (table->Add(hatch.get(), true))
            AddCmdExecuted(new CCreateCmdExecuted(&quor, hatch.get()));
    }
    NtfyDeselectAll(quor);
}
