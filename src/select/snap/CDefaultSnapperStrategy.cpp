/*
 * Decides whether a new snap candidate displaces the held one. Replace projects the candidate,
 * weighs its kind and its distance from the cursor, and on acceptance records kind and distance
 * for the next call, so the outcome depends on the candidates seen before. The point itself is not
 * stored here.
 */
#include "core/api/PickZoomSelect.h"
#include "select/snap/ISnapperStrategy.h"
#include "select/snap/SnapKinds.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

CDefaultSnapperStrategy::CDefaultSnapperStrategy(const CQUORView& view, const krt::geom::PNT_2D& cursor, double ax,
                                                 double ay)
    : CDefaultSnapperStrategy(view.GetProjector(), cursor, ax, ay)
{}

CDefaultSnapperStrategy::CDefaultSnapperStrategy(const IProjector* projector, const krt::geom::PNT_2D& cursor,
                                                 double ax, double ay)
    : m_cursor(cursor), m_box(cursor.x - ax, cursor.y - ay, cursor.x + ax, cursor.y + ay), m_projector(projector)
{}

bool CDefaultSnapperStrategy::Replace(const qor::CEntInsertStackState&, const qor::CEnt*,
                                      const krt::geom::PNT_3D& point, std::uint32_t kind)
{
    krt::geom::PNT_2D seen;
    if (!m_projector || !m_projector->to2D(point, seen))
        return false;
    const double dx = seen.x - m_cursor.x;
    const double dy = seen.y - m_cursor.y;
    // Squared distances order the same way as true ones, so no root is needed.
    const double d = dx * dx + dy * dy;
    constexpr auto kNode = static_cast<std::uint32_t>(SnapKind::Node);
    constexpr auto kNearest = static_cast<std::uint32_t>(SnapKind::Nearest);

    // A node beats every other kind; among nodes the strictly nearer.
    if (kind == kNode) {
        if (m_heldKind == kNode && !(d < m_heldDistance))
            return false;
        // The inside flag can stay as it is: while a node is held, other kinds are refused before
        // it is read.
        m_heldKind = kNode;
        m_heldDistance = d;
        return true;
    }
    if (m_heldKind == kNode)
        return false;
    // A feature point inside the aperture is never given up for a nearest point.
    if (kind == kNearest) {
        if (m_heldInside || !(d < m_heldDistance))
            return false;
        m_heldKind = kNearest;
        m_heldDistance = d;
        return true;
    }
    const bool inside = m_box.inside(seen);
    // A nearest point is usually closer than any feature point, so distance alone would shut
    // features out. With a nearest point held at 1, an end point at offset (3, 4), squared 25,
    // still wins if inside the box, but loses outside it.
    if (!(d < m_heldDistance) && !(m_heldKind == kNearest && inside))
        return false;
    m_heldKind = kind;
    m_heldDistance = d;
    m_heldInside = inside;
    return true;
}

krt::String CDefaultSnapperStrategy::GetSnapPointString() const
{
    return GetOSnapName(m_heldKind);
}
