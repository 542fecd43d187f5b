#pragma once
#include "operations/base/IOperation.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/ModelTypes.h"

#include <vector>

class IEntSelectorStrategy;

// The base of every command that starts by choosing entities: a click selects the entity under the cursor or
// starts a window (multiple selection), the second click selects the window; Ctrl and a click cycle through
// overlapping entities; the host's entitySelect is asked before any entity joins the selection. Physical states
// 1 (pick) and 2 (second corner) are its selecting states. The cycle candidates are dropped when their entities
// leave the model.
class IOperationSelect : public IOperation
{
public:
    enum class State : short
    {
        Pick = 1,
        SecondCorner = 2,
    };

    long GetValueLong(int id) const override;
    void SetValueLong(int id, long value) override;
    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    // The click's own flags say whether Ctrl is held: the view sees the key only while it has the keyboard.
    void OnLButtonDown(std::uint32_t flags, TViewPixel point) override;
    bool IsASelectingState(short logical, short physical) const override;
    std::uint32_t GetCursorType() const override;
    void SetCtrlPressed(bool pressed) override;
    bool SetCycleOff(bool reset) override;
    bool ImCycling() const override;
    void SelectNextEntInCycle() override;
    void OnEntsRemoved(const qor::CEntCollection& removed) override;

    // The operation's extra selection filter; none here.
    virtual krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const;
    // Entities joined or left the selection.
    virtual void OnEntsSelected(const qor::CEntCollection& ents);
    virtual void OnEntsDeselected(const qor::CEntCollection& ents);

    // Selects one picked entity after entitySelect agreed.
    bool SelectPickedEnt(qor::CEnt* ent);

protected:
    IOperationSelect(CQUOR* quor, long number, std::int64_t param, short logical, short physical, long flags,
                     bool multiple);
    ~IOperationSelect() override;

    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperation::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;

    bool IsMultiple() const noexcept { return m_multiple; }
    // A cycle index is set (a cycle started, possibly with too few candidates to run).
    bool IsCycleRunning() const noexcept { return m_cycleIndex != -1; }
    // A cycle index without two candidates to cycle through is dropped.
    void EndShortCycle() noexcept
    {
        if (m_cycleIndex != -1 && m_cycle.size() < 2)
            m_cycleIndex = -1;
    }

    // The pick box about the current point: its view-plane position and the half sizes of the snap aperture.
    bool GetPickBox(krt::geom::PNT_2D& point, double& dx, double& dy) const;

private:
    qor::enumSelectLayersLockedStatus LockMode() const;
    // Physical state 1: a pick, a cycle start or the first corner of a window.
    void PickAtCursor();
    // Physical state 2: the entities of the window.
    void SelectWindow();

    bool m_multiple;
    bool m_ctrlPressed = false;
    int m_cycleIndex = -1;
    std::vector<qor::CEnt*> m_cycle;
};
