#pragma once
#include "operations/base/IOperation.h"

// A view command of two points, run transparently over the running command: a prompt for each point (typed or
// clicked, never snapped, ortho off), a preview from the first point to the cursor, and the view change once
// both are in. No undo record: only the view changes, and the zoom-previous history gets its entry.
class CTwoPointViewOperation : public IOperation
{
public:
    enum class Action : long
    {
        FirstPoint = 1,
        SecondPoint = 2,
        Start = action::kStart,
    };

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    std::uint32_t AcceptTemporayOSnapper(std::uint32_t) const override { return 0; }
    std::uint32_t AcceptGlobalOSnapper(std::uint32_t) const override { return 0; }
    std::uint32_t GetCursorType() const override { return static_cast<std::uint32_t>(CursorType::Drawing); }

protected:
    CTwoPointViewOperation(CQUOR* quor, long number, qor::Str firstPrompt, qor::Str secondPrompt);

    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;
    // The change, with the two points projected into the view plane.
    virtual void Apply(CQUORView& view, const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b) = 0;

private:
    qor::Str m_firstPrompt;
    qor::Str m_secondPrompt;
};

// Moves the view by the difference of two points ("_pan", op 18): what lay under the first point comes to lie
// under the second.
class COperationPan final : public CTwoPointViewOperation
{
public:
    static constexpr long kNumber = 18;
    explicit COperationPan(CQUOR* quor, long number = kNumber);

protected:
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperation::OnDrawOperationSkeleton;
    void Apply(CQUORView& view, const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b) override;
};

// Zooms the view to the window of two corners ("_zoom", op 19); corners that make no region change nothing.
class COperationZoom final : public CTwoPointViewOperation
{
public:
    static constexpr long kNumber = 19;
    explicit COperationZoom(CQUOR* quor, long number = kNumber);

protected:
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperation::OnDrawOperationSkeleton;
    void Apply(CQUORView& view, const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b) override;
};
