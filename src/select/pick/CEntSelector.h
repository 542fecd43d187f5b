#pragma once
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "select/pick/IEntPickerStrategy.h"

#include <cstdint>
#include <limits>
#include <vector>

class CQUORView;
class IDisplayEntIterator;
class IEntPicker;
class IEntSelectorStrategy;

// The filter chain shared by the selectors: the controller's select filters (when asked for) followed by the
// caller's own; every filter must agree, asked in chain order. Holds the picker and the display iterator.
class CEntSelector : public IEntPickerStrategy
{
public:
    CEntSelector(const CEntSelector&) = delete;
    CEntSelector& operator=(const CEntSelector&) = delete;
    virtual ~CEntSelector();

protected:
    CEntSelector(const CQUORView* view, IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus mode,
                 bool useControllerFilters);

    bool CanProcessAll(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                       const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt) const;
    bool CanUpdateAll(const qor::CEntInsertStackState& state, const qor::CEnt* ent, double distance,
                      const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt, double bestDistance) const;
    void DoUpdateAll(const qor::CEntInsertStackState& state, const qor::CEnt* ent, double distance) const;
    void InitAll() const;
    // Brings the display entities' regions up to date and takes a fresh iterator over those near the rectangle.
    void RefreshIterator(const krt::geom::RECT_2D& near);

    std::vector<IEntSelectorStrategy*> m_chain;
    krt::Ref<IEntPicker> m_picker;
    krt::Ref<IEntSelectorStrategy> m_strategy;
    krt::Ref<IDisplayEntIterator> m_iterator;
    const CQUORView* m_view;
};

// Keeps the one best hit of a pick: with the filters of a chain the nearest (ties keep the first in display
// order), a priority filter beating any distance. Behind PickEntity.
class CSingleEntSelector final : public CEntSelector
{
public:
    CSingleEntSelector(const CQUORView* view, IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus mode,
                       bool useControllerFilters);

    // The picked entity: for a hit inside a block insert the outermost insert; null when nothing was hit.
    qor::CEnt* Pick(const krt::geom::PNT_2D& point, double dx, double dy);

    // The best hit itself (inside an insert, the part that was hit) and the rest of it.
    qor::CEnt* GetEnt() const noexcept { return m_bestEnt; }
    const qor::CEntInsertStackState& GetInsertState() const noexcept { return m_bestState; }
    const krt::geom::Matrix44& GetHitTransform() const noexcept { return m_bestTransform; }
    std::uint32_t GetHitCode() const noexcept { return m_bestCode; }

    bool AcceptEnt(const qor::CEntInsertStackState& state, const qor::CEnt* ent) override;
    void OnEntHit(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt* ent,
                  std::uint32_t code, double distance) override;

private:
    qor::CEntInsertStackState m_bestState;
    krt::geom::Matrix44 m_bestTransform;
    qor::CEnt* m_bestEnt = nullptr;
    double m_bestDistance = std::numeric_limits<double>::infinity();
    std::uint32_t m_bestCode = 0;
};

// Keeps the nearest hits of a pick up to a count, nearest first; equal distances keep display order and
// consecutive hits of one entity (or outermost insert) merge. The list never grows beyond the count. Behind
// PickEntities.
class CMultiEntSelector final : public CEntSelector
{
public:
    CMultiEntSelector(const CQUORView* view, IEntSelectorStrategy* strategy, qor::enumSelectLayersLockedStatus mode,
                      bool useControllerFilters);

    // Fills out with at most maxCount entities; a count of 0 gives none (the caller's value is passed through).
    void Pick(const krt::geom::PNT_2D& point, double dx, double dy, std::uint32_t maxCount,
              std::vector<qor::CEnt*>& out);

    bool AcceptEnt(const qor::CEntInsertStackState& state, const qor::CEnt* ent) override;
    void OnEntHit(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt* ent,
                  std::uint32_t code, double distance) override;

private:
    struct THit
    {
        qor::CEnt* ent;
        double distance;
    };
    // Files the current entity into the sorted list; nothing when there is none or the count is 0.
    void FlushCurrent();

    std::uint32_t m_maxCount = 0;
    std::vector<THit> m_hits;
    qor::CEnt* m_current = nullptr;
    double m_currentDistance = std::numeric_limits<double>::infinity();
    qor::CEntInsertStackState m_emptyState;
};
