#pragma once
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"
#include "select/pick/IEntPickerStrategy.h"
#include "select/snap/ISnapper.h"

#include <array>
#include <cstdint>
#include <vector>

class IEntPicker;
class ISnapperComputer;
class ISnapperStrategy;

// The general snapper: runs the view's picker over the display entities near the cursor (the display lists'
// spatial index, in display order) and feeds every hit to the computers of the enabled kinds, whose candidates
// the strategy ranks. Picker, computers and strategy are made anew at every Snap, so a moved view origin or a
// transparent orbit is always picked in the current projection.
class CSnapperMulti final : public ISnapper, public IEntPickerStrategy
{
public:
    // Keeps mask & 0xFFF; only kinds with a computer count.
    static krt::Ref<CSnapperMulti> Create(std::uint32_t mask)
    {
        return krt::Ref<CSnapperMulti>::Adopt(new CSnapperMulti(mask));
    }

    std::uint32_t GetMask() const noexcept { return m_mask; }
    // The kinds that have a computer, ascending.
    const std::vector<std::uint32_t>& GetKinds() const noexcept { return m_kinds; }

    // False also when the strategy factory gives no strategy.
    bool Snap(CQUORView& view, const krt::geom::PNT_2D& cursor, double ax, double ay,
              const krt::geom::PNT_3D& lastPoint, std::uint32_t pickedCount, TSnapResult& result) override;
    krt::String GetSnapPointString() const override;

    bool AcceptEnt(const qor::CEntInsertStackState& state, const qor::CEnt* ent) override;
    void OnEntHit(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt* ent,
                  std::uint32_t code, double distance) override;

private:
    explicit CSnapperMulti(std::uint32_t mask);
    ~CSnapperMulti() override;

    std::uint32_t m_mask;
    std::vector<std::uint32_t> m_kinds;
    CQUORView* m_view = nullptr;
    krt::Ref<IEntPicker> m_picker;
    std::vector<krt::Ref<ISnapperComputer>> m_computers;
    TSnapResult* m_result = nullptr;
    krt::Ref<ISnapperStrategy> m_strategy;
    krt::geom::PNT_2D m_cursor;
    double m_ax = 0;
    double m_ay = 0;
    krt::geom::PNT_3D m_lastPoint;
    std::uint32_t m_pickedCount = 0;
    std::uint32_t m_accepted = 0;
    krt::Ref<ISnapperComputer> m_winner;
};
