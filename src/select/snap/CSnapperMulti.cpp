/*
 * Runs one snap as a pick in which the snapper itself is the picker's strategy. Snap sets up the
 * picker, the computers and the ranking strategy, then starts the pick; AcceptEnt and OnEntHit are
 * its callbacks. AcceptEnt leaves the kinds allowed for an entity in m_accepted, and OnEntHit
 * reads them, so the two must be called in that order for the same entity. The best candidate so
 * far is written straight into the caller's result.
 */
#include "select/snap/CSnapperMulti.h"

#include "core/CQUOR.h"
#include "displaylist/iter/IDisplayEntIterator.h"
#include "select/pick/CDisplayEntCandidates.h"
#include "select/pick/IEntPicker.h"
#include "select/pick/PickerView.h"
#include "select/snap/ISnapperComputer.h"
#include "select/snap/ISnapperStrategy.h"
#include "select/snap/SnapKinds.h"

CSnapperMulti::CSnapperMulti(std::uint32_t mask) : m_mask(mask & snapmask::kKinds)
{
    // Ascending order matters, because the computers are made and later asked in this order. A
    // kind without a factory is left out here, though its bit stays in m_mask.
    for (std::uint32_t kind = 1; kind <= 12; ++kind)
        if ((m_mask & SnapBit(static_cast<SnapKind>(kind))) && GetSnapperComputerFactory(kind))
            m_kinds.push_back(kind);
}

CSnapperMulti::~CSnapperMulti() = default;

bool CSnapperMulti::Snap(CQUORView& view, const krt::geom::PNT_2D& cursor, double ax, double ay,
                         const krt::geom::PNT_3D& lastPoint, std::uint32_t pickedCount, TSnapResult& result)
{
    // Picker and computers are made for this snap, in the view's current
    // projection.
    m_picker = {};
    m_computers.clear();
    m_view = &view;
    m_picker = view.GetViewStrategy()->CreatePicker(this, qor::selAllLayers);
    for (const std::uint32_t kind : m_kinds)
        if (const SnapperComputerFactory make = GetSnapperComputerFactory(kind))
            m_computers.push_back(make(view));

    // Points to the caller's object only for the length of this call. It is cleared before
    // returning, and OnEntHit does nothing while it is null.
    m_result = &result;
    m_lastPoint = lastPoint;
    m_pickedCount = pickedCount;
    m_cursor = cursor;
    m_ax = ax;
    m_ay = ay;
    result.found = false;
    result.ent = nullptr;
    m_winner = {};

    // A factory may give no strategy: then nothing is ranked and nothing found.
    m_strategy = {};
    if (ISnapperStrategyFactory* factory = view.GetViewStrategy()->GetQUOR()->GetSnapperStrategyFactory())
        m_strategy = factory->CreateStrategy(view, cursor, ax, ay);
    if (m_strategy && m_picker && !m_computers.empty()) {
        // The search box is the aperture widened by two pixels on each side. With the cursor at
        // (100, 50), ax = ay = 5 and p = 0.5, it runs from (94, 44) to (106, 56). The picker still
        // gets the plain aperture.
        const double p = PixelSizeOf(&view);
        const krt::Ref<IDisplayEntIterator> candidates = CDisplayEntCandidates::Near(
            view, {cursor.x - ax - 2 * p, cursor.y - ay - 2 * p, cursor.x + ax + 2 * p, cursor.y + ay + 2 * p});
        m_picker->Pick(candidates.get(), cursor, ax, ay);
    }
    // The mark is made once, after the pick, since the winner may change several times while hits
    // arrive.
    if (result.found && m_winner)
        result.mark = m_winner->CreateMark(result.point);
    m_result = nullptr;
    return result.found;
}

// The strategy outlives Snap, so this text belongs to the latest snap; before the first one it is
// empty.
krt::String CSnapperMulti::GetSnapPointString() const
{
    return m_strategy ? m_strategy->GetSnapPointString() : krt::String();
}

bool CSnapperMulti::AcceptEnt(const qor::CEntInsertStackState& state, const qor::CEnt* ent)
{
    // The strategy's answer is cut down to the enabled kinds: with m_mask 0x5 and an answer of
    // 0x6, m_accepted becomes 0x4.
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
        // The strategy compares the candidate with what it has accepted before. Winner and result
        // change only together after it agrees, so a later computer may still replace an earlier
        // one on the same hit.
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
