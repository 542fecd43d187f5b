/*
 * Answers single pick queries: each function builds a selector on the stack, runs its Pick once
 * and copies the results out, so no state is kept between calls.
 */
#include "core/api/PickZoomSelect.h"
#include "select/pick/CEntSelector.h"

#include <algorithm>

qor::CEnt* PickEntity(const CQUORView& view, const krt::geom::PNT_2D& point, double dx, double dy,
                      IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus locked, bool flag)
{
    CSingleEntSelector selector(&view, strategy, locked, flag);
    return selector.Pick(point, dx, dy);
}

qor::CEnt* PickEntity(const CQUORView& view, const krt::geom::PNT_2D& point, double dx, double dy,
                      IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus locked, bool flag,
                      qor::CEnt*& hit, unsigned& hitCode)
{
    CSingleEntSelector selector(&view, strategy, locked, flag);
    qor::CEnt* picked = selector.Pick(point, dx, dy);
    // Both are read after Pick has run and before the local selector goes out of scope.
    hit = selector.GetEnt();
    hitCode = selector.GetHitCode();
    return picked;
}

void PickEntities(const CQUORView& view, const krt::geom::PNT_2D& point, double dx, double dy,
                  IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus locked, bool flag, int maxCount,
                  std::vector<qor::CEnt*>& hits)
{
    CMultiEntSelector selector(&view, strategy, locked, flag);
    // A separate list keeps the caller's earlier hits apart from this search; the new ones are
    // appended behind them. Without the clamp below, a count of -1 would turn into 4294967295.
    std::vector<qor::CEnt*> found;
    // A count of 0 or less asks for nothing.
    selector.Pick(point, dx, dy, static_cast<std::uint32_t>(std::max(maxCount, 0)), found);
    hits.insert(hits.end(), found.begin(), found.end());
}
