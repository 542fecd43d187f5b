/*
 * Finds the snap point where the hit entity crosses a second entity picked under the same
 * aperture. Compute reduces both entities to primitives in the current user coordinate system,
 * intersects them there and carries the solutions back to world. Among several solutions the one
 * nearest the cursor on screen wins. The second entity comes from SecondHit, which keeps the picks
 * for one cursor and aperture, so that many hits in one snap share at most two picks.
 */
#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "select/pick/CEntSelector.h"
#include "select/snap/IntersectionSnap.h"
#include "select/snap/SnapComputers.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <limits>

using krt::geom::Matrix44;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using Kind = TIntersPrimitive::Kind;

// --- the computer

namespace {

// Entity type codes 2 to 19 may be the second entity; points, images, clouds
// and triangulations not.
CEntPermissionArray SecondEntityKinds()
{
    CEntPermissionArray permitted{};
    for (std::uint32_t code = 2; code <= 19; ++code)
        permitted[code] = 1;
    return permitted;
}

} // namespace

CIntersectionPntSnapperComputer::CIntersectionPntSnapperComputer(CQUORView& view)
    : ISnapperComputer(view, SnapKind::Intersection)
{}

bool CIntersectionPntSnapperComputer::Compute(const qor::CEntInsertStackState& state, const Matrix44& toWorld,
                                              const qor::CEnt* ent, std::uint32_t code, const PNT_2D& cursor, double ax,
                                              double ay, const PNT_3D&, std::uint32_t, PNT_3D& point)
{
    // The return value alone tells whether point holds a solution: the early exit below leaves it
    // untouched, and later misses copy whatever m_result last held.
    m_found = false;
    m_cursor = cursor;
    const IProjector* projector = m_view->GetProjector();
    if (!ent || !projector)
        return false;
    // Both entities must be reduced in the same system, or the intersection would compare
    // unrelated coordinates; ToWorld below undoes this step.
    const krt::geom::CRefSys& ucs = GetCurUcsRefSys(*m_view->GetViewStrategy()->GetQUOR());
    const TIntersPrimitive first = m_visitor.Reduce(state, toWorld, *ent, code, ucs);
    if (first.kind == Kind::None) {
        point = m_result;
        return false;
    }
    if (const TSecondHit& second = SecondHit(ent, cursor, ax, ay); second.ent) {
        const TIntersPrimitive other = m_visitor.Reduce(second.state, second.transform, *second.ent, second.code, ucs);
        const std::vector<PNT_3D> solutions = IntersectPrimitives(first, other);
        double best = std::numeric_limits<double>::infinity();
        for (const PNT_3D& solution : solutions) {
            const PNT_3D world = ucs.ToWorld(solution);
            PNT_2D seen;
            // A single solution is taken without projecting it, as there is nothing to rank. Among
            // several, one that cannot be projected is passed over.
            if (solutions.size() > 1 && !projector->to2D(world, seen))
                continue;
            // Squared distance is enough for ranking. With the cursor at (10, 10), solutions seen
            // at (13, 14) and (10, 12) give 25 and 4, so the second wins. On a tie the earlier
            // solution stays.
            const double d = solutions.size() > 1
                                 ? (seen.x - cursor.x) * (seen.x - cursor.x) + (seen.y - cursor.y) * (seen.y - cursor.y)
                                 : 0.0;
            if (!m_found || d < best) {
                best = d;
                m_result = world;
                m_found = true;
            }
        }
    }
    point = m_result;
    return m_found;
}

// The key is the cursor and aperture, compared exactly, and does not include the projection. An
// instance must therefore not be kept across a projection change; CSnapperMulti makes its
// computers anew for each snap.
const CIntersectionPntSnapperComputer::TSecondHit&
CIntersectionPntSnapperComputer::SecondHit(const qor::CEnt* first, const PNT_2D& cursor, double ax, double ay)
{
    if (!(m_pickedCursor == cursor) || m_pickedAx != ax || m_pickedAy != ay) {
        m_best.reset();
        m_bestWithoutIt.reset();
        m_pickedCursor = cursor;
        m_pickedAx = ax;
        m_pickedAy = ay;
    }
    // A pick that finds nothing is kept too, with a null ent, so a miss is not picked again for
    // the same key.
    if (!m_best)
        m_best = PickSecond(nullptr, cursor, ax, ay);
    if (m_best->ent != first)
        return *m_best;
    // One slot is enough although the pick depends on first: this point is reached only when first
    // is the entity in m_best, which stays fixed until the key changes.
    if (!m_bestWithoutIt)
        m_bestWithoutIt = PickSecond(first, cursor, ax, ay);
    return *m_bestWithoutIt;
}

// The second entity: on an unlocked layer, through the controller's filters, never the excluded one.
CIntersectionPntSnapperComputer::TSecondHit
CIntersectionPntSnapperComputer::PickSecond(const qor::CEnt* excluded, const PNT_2D& cursor, double ax, double ay) const
{
    // The selector gets a bare pointer to the filter, so this reference must live until the pick
    // is done.
    const krt::Ref<CIntersectionSnapperEntSelectorStrategy> filter =
        CIntersectionSnapperEntSelectorStrategy::Create(*m_view, cursor, ax, ay, SecondEntityKinds(), excluded);
    CSingleEntSelector selector(m_view, filter.get(), qor::selUnlockedLayersOnly, true);
    TSecondHit hit;
    if (selector.Pick(cursor, ax, ay) && selector.GetEnt()) {
        hit.ent = selector.GetEnt();
        hit.state = selector.GetInsertState();
        hit.transform = selector.GetHitTransform();
        hit.code = selector.GetHitCode();
    }
    return hit;
}
