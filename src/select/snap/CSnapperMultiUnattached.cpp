// The snapper while the view window and its drawing manager are not part of the library (see CMakeLists.txt):
// it keeps its kinds and answers every snap with nothing found. It gives way to CSnapperMulti.cpp when they
// join.
#include "select/snap/CSnapperMulti.h"

#include "select/pick/IEntPicker.h"
#include "select/snap/ISnapperComputer.h"
#include "select/snap/ISnapperStrategy.h"
#include "select/snap/SnapKinds.h"

namespace {

// Apparent intersection (4) and kind 12 have a name or none, but no computer.
constexpr bool HasComputer(std::uint32_t kind) noexcept
{
    return kind >= 1 && kind <= 11 && kind != static_cast<std::uint32_t>(SnapKind::ApparentIntersection);
}

} // namespace

CSnapperMulti::CSnapperMulti(std::uint32_t mask) : m_mask(mask & snapmask::kKinds)
{
    for (std::uint32_t kind = 1; kind <= 12; ++kind)
        if ((m_mask & SnapBit(static_cast<SnapKind>(kind))) && HasComputer(kind))
            m_kinds.push_back(kind);
}

CSnapperMulti::~CSnapperMulti() = default;

bool CSnapperMulti::Snap(CQUORView& view, const krt::geom::PNT_2D& cursor, double ax, double ay,
                         const krt::geom::PNT_3D& lastPoint, std::uint32_t pickedCount, TSnapResult& result)
{
    m_view = &view;
    m_result = &result;
    m_cursor = cursor;
    m_ax = ax;
    m_ay = ay;
    m_lastPoint = lastPoint;
    m_pickedCount = pickedCount;
    result.found = false;
    result.ent = nullptr;
    m_winner = {};
    m_result = nullptr;
    return false;
}

krt::String CSnapperMulti::GetSnapPointString() const
{
    return m_strategy ? m_strategy->GetSnapPointString() : krt::String();
}

bool CSnapperMulti::AcceptEnt(const qor::CEntInsertStackState& state, const qor::CEnt* ent)
{
    m_accepted = m_strategy ? m_strategy->GetSnapper(state, ent, m_mask) & m_mask : 0;
    return m_accepted != 0;
}

void CSnapperMulti::OnEntHit(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld,
                             const qor::CEnt* ent, std::uint32_t code, double distance)
{
    (void)distance;
    if (!m_strategy || !m_result)
        return;
    for (const krt::Ref<ISnapperComputer>& computer : m_computers) {
        if (!(m_accepted & computer->GetBit()))
            continue;
        krt::geom::PNT_3D point;
        if (!computer->Compute(state, toWorld, ent, code, m_cursor, m_ax, m_ay, m_lastPoint, m_pickedCount, point))
            continue;
        if (!m_strategy->Replace(state, ent, point, static_cast<std::uint32_t>(computer->GetKind())))
            continue;
        m_winner = computer;
        m_result->point = point;
        m_result->found = true;
        m_result->state = state;
        m_result->ent = ent;
        m_result->code = code;
    }
}
