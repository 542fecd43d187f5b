#pragma once
#include "platform/geometry/Rect.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "select/pick/IEntPickerStrategy.h"

class CQUORView;
class IDisplayEntIterator;
class IEntPicker;
class IEntSelectorStrategy;

// Hands out, one call at a time, the entities inside a window or, crossing, also those that touch it (within
// two pixels). The iterator's position is its state between calls.
class CEntWindowSelector final : public IEntPickerStrategy
{
public:
    // The window is expected normalised (x1 <= x2, y1 <= y2).
    CEntWindowSelector(const CQUORView* view, const krt::geom::RECT_2D& window, bool crossing,
                       IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus mode,
                       bool useControllerFilters);
    CEntWindowSelector(const CEntWindowSelector&) = delete;
    CEntWindowSelector& operator=(const CEntWindowSelector&) = delete;
    ~CEntWindowSelector();

    // The next entity of the window; null when none is left, and on every call after that.
    qor::CEnt* Select();

    bool AcceptEnt(const qor::CEntInsertStackState& state, const qor::CEnt* ent) override;
    // FindInWindow decides by itself; hits never arrive here.
    void OnEntHit(const qor::CEntInsertStackState&, const krt::geom::Matrix44&, const qor::CEnt*, std::uint32_t,
                  double) override
    {}

private:
    std::vector<IEntSelectorStrategy*> m_chain;
    krt::Ref<IEntPicker> m_picker;
    krt::Ref<IEntSelectorStrategy> m_strategy;
    krt::Ref<IDisplayEntIterator> m_iterator;
    qor::CEntInsertStackState m_emptyState;
    krt::geom::RECT_2D m_window;
    bool m_crossing;
    const CQUORView* m_view;
    bool m_refreshNeeded = true;
};
