#pragma once
#include "operations/base/IOperation.h"

// Sets the document's current elevation: typed, entered in a dialog when the command line is hidden, or the
// distance between two picked points ("_elevation", "elevazione", op 137). A setting, not a change of the
// model: no undo step.
class COperationElevation final : public IOperation
{
public:
    static constexpr long kNumber = 137;
    enum class Action : long
    {
        Value = 1,
        SecondPoint = 2,
        Start = action::kStart,
    };

    explicit COperationElevation(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    std::uint32_t GetCursorType() const override;

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;
    // A construction line from the first point to the cursor.
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperation::OnDrawOperationSkeleton;
};
