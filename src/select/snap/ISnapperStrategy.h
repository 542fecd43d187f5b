#pragma once
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <cstdint>
#include <limits>

class CQUORView;
class IProjector;
namespace qor {
class CEnt;
class CEntInsertStackState;
} // namespace qor

// Ranks the candidates of one snap and holds the best so far; made fresh for every snap.
class ISnapperStrategy : public krt::IRefCounter
{
public:
    // The kinds allowed for this entity.
    virtual std::uint32_t GetSnapper(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                                     std::uint32_t mask) = 0;
    // Whether this candidate becomes the held one.
    virtual bool Replace(const qor::CEntInsertStackState& state, const qor::CEnt* ent, const krt::geom::PNT_3D& point,
                         std::uint32_t kind) = 0;
    // The name of the held kind.
    virtual krt::String GetSnapPointString() const = 0;
};

// Makes the strategy of each snap; the host may give its own to CreateQUOR. A factory may answer null, and the
// snap then finds nothing.
class ISnapperStrategyFactory : public krt::IRefCounter
{
public:
    virtual krt::Ref<ISnapperStrategy> CreateStrategy(CQUORView& view, const krt::geom::PNT_2D& cursor, double ax,
                                                      double ay) = 0;
};

// The ranking of the system: a node beats every other kind; a feature point inside the aperture beats any
// nearest-point candidate; otherwise the strictly nearer projection wins and ties keep the first offered.
class CDefaultSnapperStrategy final : public ISnapperStrategy
{
public:
    CDefaultSnapperStrategy(const CQUORView& view, const krt::geom::PNT_2D& cursor, double ax, double ay);
    // The ranking needs nothing of the view but its projector (none: every candidate is refused).
    CDefaultSnapperStrategy(const IProjector* projector, const krt::geom::PNT_2D& cursor, double ax, double ay);

    std::uint32_t GetSnapper(const qor::CEntInsertStackState&, const qor::CEnt*, std::uint32_t mask) override
    {
        return mask;
    }
    bool Replace(const qor::CEntInsertStackState& state, const qor::CEnt* ent, const krt::geom::PNT_3D& point,
                 std::uint32_t kind) override;
    krt::String GetSnapPointString() const override;

private:
    krt::geom::PNT_2D m_cursor;
    krt::geom::RECT_2D m_box;
    std::uint32_t m_heldKind = 0;
    double m_heldDistance = std::numeric_limits<double>::infinity();
    bool m_heldInside = false;
    const IProjector* m_projector;
};

// The factory a document uses when the host gives none.
class CDefaultSnapperStrategyFactory final : public ISnapperStrategyFactory
{
public:
    static krt::Ref<CDefaultSnapperStrategyFactory> Create()
    {
        return krt::Ref<CDefaultSnapperStrategyFactory>::Adopt(new CDefaultSnapperStrategyFactory);
    }
    krt::Ref<ISnapperStrategy> CreateStrategy(CQUORView& view, const krt::geom::PNT_2D& cursor, double ax,
                                              double ay) override;

private:
    CDefaultSnapperStrategyFactory() = default;
};
