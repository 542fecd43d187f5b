#pragma once
#include "operations/base/IOperation.h"

// Moves the view by the difference of two points ("_pan", op 18), transparently: the running command is
// suspended meanwhile. No snap applies to its points.
class COperationPan final : public IOperation
{
public:
    static constexpr long kNumber = 18;
    enum class Action : long
    {
        BasePoint = 1,
        SecondPoint = 2,
        Start = action::kStart,
    };

    explicit COperationPan(CQUOR* quor, long number = kNumber);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    std::uint32_t AcceptTemporayOSnapper(std::uint32_t) const override { return 0; }
    std::uint32_t AcceptGlobalOSnapper(std::uint32_t) const override { return 0; }
    std::uint32_t GetCursorType() const override { return static_cast<std::uint32_t>(CursorType::Drawing); }

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperation::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;
};

// Zooms the view to the window of two corners ("_zoom", op 19), transparently.
class COperationZoom final : public IOperation
{
public:
    static constexpr long kNumber = 19;
    enum class Action : long
    {
        FirstCorner = 1,
        OppositeCorner = 2,
        Start = action::kStart,
    };

    explicit COperationZoom(CQUOR* quor, long number = kNumber);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    std::uint32_t AcceptTemporayOSnapper(std::uint32_t) const override { return 0; }
    std::uint32_t AcceptGlobalOSnapper(std::uint32_t) const override { return 0; }
    std::uint32_t GetCursorType() const override { return static_cast<std::uint32_t>(CursorType::Drawing); }

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperation::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;
};
