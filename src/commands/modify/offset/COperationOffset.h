#pragma once
#include "operations/select/IOperationSelect.h"

// Offset copies, repeatedly: at a distance on the side of a clicked point, or through a point ("_offset",
// "offset", op 44). The distance and the mode are kept for the process, for every document.
class COperationOffset final : public IOperationSelect
{
public:
    static constexpr long kNumber = 44;
    // Logical states; the physical state is the same except while selecting by distance (23 over 1).
    enum class State : short
    {
        ThroughSelect = 1,
        Distance = 20,
        Dialog = 21,
        Side = 22,
        DistanceSelect = 23,
        ThroughPoint = 24,
    };
    enum class Action : long
    {
        Nothing1 = 1,
        Point = 2,
        ByDistance = 3,
        TypedDistance = 4,
        SecondPoint = 5,
        Nothing6 = 6,
        SidePoint = 7,
        Exit = 8,
        Start = action::kStart,
    };
    static constexpr int kDistanceValue = 200;

    explicit COperationOffset(CQUOR* quor, std::int64_t param = 0);

    double GetValueDouble(int id) const override;
    void SetValueDouble(int id, double value) override;
    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    std::uint32_t GetCursorType() const override;
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override;

    // The values kept between runs (the distance, 1.7e200 before the first).
    static double GetOffsetDistance() noexcept;
    static bool IsThroughPoint() noexcept;

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;
    // While the distance is given by two points, a construction line from the first to the cursor.
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperationSelect::OnDrawOperationSkeleton;

private:
    void ToDistanceSelect();
    void ToThroughSelect();
    void Commit(bool through);
    void Prompt();

    qor::CEnt* m_picked = nullptr; // held by the selection
};
