/*
 * Selects by window, one entity per Select call. The constructor sets up the filter chain and the
 * picker and initialises the filters; Select gathers candidates when a refresh is due and
 * otherwise goes on with the iterator it holds.
 */
#include "select/pick/CEntWindowSelector.h"

#include "core/CQUOR.h"
#include "displaylist/iter/IDisplayEntIterator.h"
#include "select/filter/IEntSelectorStrategy.h"
#include "select/pick/CDisplayEntCandidates.h"
#include "select/pick/IEntPicker.h"
#include "select/pick/PickerView.h"

#include <algorithm>

CEntWindowSelector::CEntWindowSelector(const CQUORView* view, const krt::geom::RECT_2D& window, bool crossing,
                                       IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus mode,
                                       bool useControllerFilters)
    : m_chain(FilterChain(*view, strategy, useControllerFilters)), m_strategy(strategy), m_window(window),
      m_crossing(crossing), m_view(view)
{
    m_picker = view->GetViewStrategy()->CreatePicker(this, mode);
    // Crossing: the window itself is the aperture (grown by two pixels) of the
    // hit tests.
    if (crossing && m_picker)
        m_picker->SetAperture(window.center(), window.width() / 2, window.height() / 2);
    // Done here and not in Select, so the filters see all calls on one selector as a single pick.
    for (IEntSelectorStrategy* filter : m_chain)
        filter->Init();
}

CEntWindowSelector::~CEntWindowSelector() = default;

qor::CEnt* CEntWindowSelector::Select()
{
    if (!m_picker)
        return nullptr;
    if (m_refreshNeeded) {
        krt::geom::RECT_2D near = m_window;
        // Only the candidate search is widened; the picker still gets the exact window.
        near.inflate(2 * PixelSizeOf(m_view));
        m_iterator = CDisplayEntCandidates::Near(*m_view, near);
        // A fresh iterator on the next call would start again at the first candidate.
        m_refreshNeeded = false;
    }
    return m_picker->FindInWindow(m_iterator.get(), m_window, m_crossing);
}

bool CEntWindowSelector::AcceptEnt(const qor::CEntInsertStackState& state, const qor::CEnt* ent)
{
    return std::all_of(m_chain.begin(), m_chain.end(), [&](IEntSelectorStrategy* filter) {
        // No best hit is passed, so entities are not weighed against each other.
        return filter->CanProcess(state, ent, m_emptyState, nullptr);
    });
}
