/*
 * Ties snap kinds to computers that turn a hit entity and the cursor into one snap point. A
 * factory looked up by kind creates the computer for a view, and its Compute then runs the kind's
 * visitor over the hit. End, middle, centre and quadrant snaps pick the candidate nearest the
 * cursor here, while the other visitors choose their point themselves. Node and nearest snaps also
 * need a search volume, built from the view's current rendition. Compute returns false when there
 * is no entity or no point.
 */
#include "select/snap/SnapComputers.h"

#include "core/CMouseCursorInfo.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "platform/render/IRendition.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/projector/IProjector.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <array>

namespace {

// The current UCS of the view's document.
const krt::geom::CRefSys& UcsOf(const CQUORView& view)
{
    return GetCurUcsRefSys(*view.GetViewStrategy()->GetQUOR());
}

// The search volume of the view's current rendition around the cursor; empty
// without a rendition.
TSnapSearchVolume SearchVolumeOf(const CQUORView& view, const krt::geom::PNT_2D& cursor)
{
    render::IRendition* rendition = view.GetViewStrategy()->GetDrawMgr().GetRendition();
    // Both are tested because the viewport is dereferenced below.
    if (!rendition || !rendition->GetWndVpt())
        return {};
    return BuildSnapSearchVolume(rendition->GetProjSys(), *rendition->GetWndVpt(), GetMouseCursorInfo().GetSearchSize(),
                                 cursor);
}

// The feature-point run: the visitor's candidates, and of them the one nearest
// the cursor.
bool FeaturePointRun(IEnt4PointVisitor& visitor, const IProjector* projector, const qor::CEntInsertStackState& state,
                     const krt::geom::Matrix44& toWorld, const qor::CEnt* ent, std::uint32_t code,
                     const krt::geom::PNT_2D& cursor, krt::geom::PNT_3D& point)
{
    if (!ent || !projector)
        return false;
    // The pointer from NearestCandidate leads into the visitor's buffer, so the point is copied
    // out before the visitor is used again. It is null just when there are no candidates, and
    // point then keeps its old value.
    visitor.Collect(state, toWorld, *ent, code);
    const krt::geom::PNT_3D* nearest = NearestCandidate(visitor.GetPoints(), visitor.GetNoPoints(), cursor, *projector);
    if (nearest)
        point = *nearest;
    return nearest != nullptr;
}

// Gives each computer type the same function signature, so that the addresses fit one table.
template <class Computer>
krt::Ref<ISnapperComputer> Make(CQUORView& view)
{
    return krt::MakeRef<Computer>(view);
}

} // namespace

// TSnapperComputer declares Compute without a body, so each kind supplies an explicit
// specialisation. These four share one body because their visitors offer a list of candidates. The
// language wants a specialisation declared before the first use that would instantiate it, so they
// must stay above the instantiations and the factory table.
#define QOR_FEATURE_RUN(Computer)                                                                                      \
    template <>                                                                                                        \
    bool Computer::Compute(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld,                 \
                           const qor::CEnt* ent, std::uint32_t code, const krt::geom::PNT_2D& cursor, double, double,  \
                           const krt::geom::PNT_3D&, std::uint32_t, krt::geom::PNT_3D& point)                          \
    {                                                                                                                  \
        return FeaturePointRun(m_visitor, m_view->GetProjector(), state, toWorld, ent, code, cursor, point);           \
    }
QOR_FEATURE_RUN(CEndPntSnapperComputer)
QOR_FEATURE_RUN(CMidPntSnapperComputer)
QOR_FEATURE_RUN(CCenterPntSnapperComputer)
QOR_FEATURE_RUN(CQuadrantPntSnapperComputer)
#undef QOR_FEATURE_RUN

template <>
bool CInsertPointSnapperComputer::Compute(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld,
                                          const qor::CEnt* ent, std::uint32_t code, const krt::geom::PNT_2D&, double,
                                          double, const krt::geom::PNT_3D&, std::uint32_t, krt::geom::PNT_3D& point)
{
    // The visitor fills in the point directly; neither cursor nor projector takes part in the
    // choice.
    return ent && m_visitor.Collect(state, toWorld, *ent, code, point);
}

template <>
bool CTangentPntSnapperComputer::Compute(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld,
                                         const qor::CEnt* ent, std::uint32_t code, const krt::geom::PNT_2D& cursor,
                                         double, double, const krt::geom::PNT_3D& lastPoint, std::uint32_t picked,
                                         krt::geom::PNT_3D& point)
{
    // Nothing to look from before the operation's first point.
    return ent && picked != 0 &&
           m_visitor.Collect(state, toWorld, *ent, code, lastPoint, cursor, UcsOf(*m_view), point);
}

template <>
bool CProiexPerpendicularPntSnapperComputer::Compute(const qor::CEntInsertStackState& state,
                                                     const krt::geom::Matrix44& toWorld, const qor::CEnt* ent,
                                                     std::uint32_t code, const krt::geom::PNT_2D& cursor, double,
                                                     double, const krt::geom::PNT_3D& lastPoint, std::uint32_t picked,
                                                     krt::geom::PNT_3D& point)
{
    // The order of the tests matters: with no point picked yet, lastPoint has no meaning and
    // Collect is not called.
    return ent && picked != 0 &&
           m_visitor.Collect(state, toWorld, *ent, code, lastPoint, cursor, UcsOf(*m_view), point);
}

template <>
bool CPointSnapperComputer::Compute(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld,
                                    const qor::CEnt* ent, std::uint32_t code, const krt::geom::PNT_2D& cursor, double,
                                    double, const krt::geom::PNT_3D&, std::uint32_t, krt::geom::PNT_3D& point)
{
    if (!ent)
        return false;
    // The same volume serves both calls: its planes clip a cloud while nodes are collected, and
    // its radius then limits how far from the cursor a node may be. The visitor does not keep it
    // in between.
    const TSnapSearchVolume volume = SearchVolumeOf(*m_view, cursor);
    m_visitor.CollectNodes(state, toWorld, *ent, code, volume);
    return m_visitor.NearestNode(cursor, volume, point);
}

template <>
bool CNearestSnapperComputer::Compute(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld,
                                      const qor::CEnt* ent, std::uint32_t code, const krt::geom::PNT_2D& cursor, double,
                                      double, const krt::geom::PNT_3D&, std::uint32_t, krt::geom::PNT_3D& point)
{
    // The temporary volume lives until the end of this full expression, which covers the whole
    // Collect call; the visitor drops its pointer before returning.
    return ent && m_visitor.Collect(state, toWorld, *ent, code, cursor, SearchVolumeOf(*m_view, cursor), point);
}

// Explicit instantiation emits the constructors and virtual functions of the template computers
// here, with the specialised bodies above. The intersection computer is an ordinary class and
// needs none.
template class TSnapperComputer<CEntEndPointVisitor, SnapKind::EndPoint>;
template class TSnapperComputer<CEntMidPointVisitor, SnapKind::MidPoint>;
template class TSnapperComputer<CEntCenterPointVisitor, SnapKind::Centre>;
template class TSnapperComputer<CEntQuadrantPointVisitor, SnapKind::Quadrant>;
template class TSnapperComputer<CEntTangentPointVisitor, SnapKind::Tangent>;
template class TSnapperComputer<CEntProiexPerpPointVisitor, SnapKind::Perpendicular>;
template class TSnapperComputer<CEntInsertPointVisitor, SnapKind::Insertion>;
template class TSnapperComputer<CEntPointVisitor, SnapKind::Node>;
template class TSnapperComputer<CEntNearestVisitor, SnapKind::Nearest>;

// Takes the kind's number, not its mask bit: 11 gives the nearest computer, while its bit 0x400
// lies past the table and gives null. Callers must test for null. The entries must stay in the
// order of SnapKind, or a kind would create another kind's computer.
SnapperComputerFactory GetSnapperComputerFactory(std::uint32_t kind) noexcept
{
    // Indexed by kind 0 to 12; apparent intersection (4) and kind 12 have no
    // computer.
    static constexpr std::array<SnapperComputerFactory, 13> kFactories{
        nullptr,
        &Make<CEndPntSnapperComputer>,
        &Make<CMidPntSnapperComputer>,
        &Make<CIntersectionPntSnapperComputer>,
        nullptr,
        &Make<CCenterPntSnapperComputer>,
        &Make<CQuadrantPntSnapperComputer>,
        &Make<CTangentPntSnapperComputer>,
        &Make<CProiexPerpendicularPntSnapperComputer>,
        &Make<CInsertPointSnapperComputer>,
        &Make<CPointSnapperComputer>,
        &Make<CNearestSnapperComputer>,
        nullptr,
    };
    return kind < kFactories.size() ? kFactories[kind] : nullptr;
}
