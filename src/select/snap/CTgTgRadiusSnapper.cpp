/*
 * Snaps to the nearest straight segment under the aperture and reports it to a notifier. Snap runs
 * a picker with itself as strategy; OnEntHit keeps the nearest usable segment in m_segment, with
 * its distance and the entity to report. A small visitor turns an entity and its segment code into
 * two end points. After the pick, Snap puts the point on the segment from the cursor, and the
 * notifier hears exactly one call, segment or nothing, before Snap returns.
 */
#include "select/snap/CTgTgRadiusSnapper.h"

#include "displaylist/iter/IDisplayEntIterator.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "resources/strings/Str.h"
#include "select/pick/CDisplayEntCandidates.h"
#include "select/pick/IEntPicker.h"
#include "select/pick/PickerView.h"
#include "view/projector/IProjector.h"

// The notifier is held by address and not owned, so it must outlive the snapper.
CTgTgRadiusSnapper::CTgTgRadiusSnapper(ISnapNotifier& notifier) : m_notifier(&notifier) {}

krt::Ref<CTgTgRadiusSnapper> CTgTgRadiusSnapper::Create(ISnapNotifier& notifier)
{
    return krt::Ref<CTgTgRadiusSnapper>::Adopt(new CTgTgRadiusSnapper(notifier));
}

bool CTgTgRadiusSnapper::Snap(CQUORView& view, const krt::geom::PNT_2D& cursor, double ax, double ay,
                              const krt::geom::PNT_3D&, std::uint32_t, TSnapResult& result)
{
    // A picker for this snap: one kept from an earlier snap would pick in the
    // projection it was made with.
    const krt::Ref<IEntPicker> picker = view.GetViewStrategy()->CreatePicker(this, qor::selUnlockedLayersOnly);
    m_result = &result;
    result.found = false;
    // Starting from infinity lets the first usable hit win whatever its finite distance.
    m_bestDistance = std::numeric_limits<double>::infinity();
    m_snapped = nullptr;
    if (picker) {
        const double p = PixelSizeOf(&view);
        const krt::Ref<IDisplayEntIterator> candidates = CDisplayEntCandidates::Near(
            view, {cursor.x - ax - 2 * p, cursor.y - ay - 2 * p, cursor.x + ax + 2 * p, cursor.y + ay + 2 * p});
        picker->Pick(candidates.get(), cursor, ax, ay);
    }
    m_result = nullptr;
    const IProjector* projector = view.GetProjector();
    double t = 0;
    // A hit alone is not enough: when the projector is null or gives no parameter for the cursor,
    // the snap counts as a miss and found is taken back below.
    if (result.found && projector && projector->GetParam(m_segment, cursor, t)) {
        m_notifier->OnSegmentSnapped(m_snapped, m_segment);
        result.point = m_segment.calcPt(t);
        result.mark = krt::Ref<ISnapper::ISnapperMark>::Adopt(new CSnapperMark(result.point));
        return true;
    }
    result.found = false;
    m_notifier->OnNothingSnapped();
    return false;
}

krt::String CTgTgRadiusSnapper::GetSnapPointString() const
{
    return qor::LoadStr(qor::Str::OSnapTangentTangentRadius);
}

bool CTgTgRadiusSnapper::AcceptEnt(const qor::CEntInsertStackState&, const qor::CEnt* ent)
{
    if (!ent)
        return false;
    const qor::EntType type = ent->GetType();
    return type == qor::EntType::Line || type == qor::EntType::Polyline3D || type == qor::EntType::Polyline2D;
}

void CTgTgRadiusSnapper::OnEntHit(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld,
                                  const qor::CEnt* ent, std::uint32_t code, double distance)
{
    // Written as a negated comparison so that a NaN distance is refused as well. Of two equally
    // near hits the first one stays.
    if (!m_result || !ent || !(distance < m_bestDistance))
        return;
    CTgTgRadiusVisitor visitor;
    krt::geom::LINE_3D segment;
    // This must come before m_bestDistance changes. If a bulged segment at distance 1 is refused
    // here, a straight one at distance 3 can still win.
    if (!visitor.Find(*ent, code, toWorld, segment))
        return;
    // The visitor leaves its matrix argument unused, so the ends of a nested part are still in
    // block coordinates and are carried to world here. Ends of a top-level entity are used as they
    // are.
    if (state.GetNoInsert() != 0)
        segment = {toWorld.Transform(segment.p1), toWorld.Transform(segment.p2)};
    m_segment = segment;
    m_bestDistance = distance;
    // The notifier gets the outermost insert for a nested hit, while result.ent below keeps the
    // part that was really hit.
    m_snapped = state.GetNoInsert() != 0 && state.GetBaseInsert() ? state.GetBaseInsert() : ent;
    m_result->found = true;
    m_result->state = state;
    m_result->ent = ent;
    m_result->code = code;
}

bool CTgTgRadiusSnapper::CTgTgRadiusVisitor::Find(const qor::CEnt& ent, std::uint32_t code, const krt::geom::Matrix44&,
                                                  krt::geom::LINE_3D& segment)
{
    // Reset before the visit, because an entity kind that sets nothing must read as not found. In
    // that case the caller's segment is left unchanged.
    m_found = false;
    m_code = code;
    ent.Accept(*this);
    if (m_found)
        segment = m_segment;
    return m_found;
}

void CTgTgRadiusSnapper::CTgTgRadiusVisitor::visit(const qor::CEntLine& ent)
{
    m_segment = {ent.GetStartPnt(), ent.GetEndPnt()};
    m_found = true;
}

void CTgTgRadiusSnapper::CTgTgRadiusVisitor::visit(const qor::CEntPolyline3D& ent)
{
    // The code is the index of the segment's first vertex. With 4 visible vertices codes 0 to 2
    // pass, while code 3 would need vertex 4 and is refused.
    if (m_code + 1 >= ent.GetNoVisibleVertex())
        return;
    m_segment = {ent.GetVertexPos(m_code), ent.GetVertexPos(m_code + 1)};
    m_found = true;
}

void CTgTgRadiusSnapper::CTgTgRadiusVisitor::visit(const qor::CEntPolyline2D& ent)
{
    // A bulged segment is an arc: the circle would be tangent to a chord that is
    // not drawn.
    if (m_code + 1 >= ent.GetNoVisibleVertex() || std::abs(ent.GetVisVertex(m_code).bulge) > 1e-12)
        return;
    // 2D vertices are kept in the polyline's own system, so they go through the converter; the 3D
    // polyline's are used directly.
    const qor::CEntPolyline2DWorldConverter world(ent);
    m_segment = {world.GetVisVertexWorldPos(m_code), world.GetVisVertexWorldPos(m_code + 1)};
    m_found = true;
}
