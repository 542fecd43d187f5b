#pragma once
#include "commands/create/COperationCreate.h"

// Places point entities, one per click or typed point, until it is ended ("_point", "punto", op 1).
class COperationPoint final : public COperationCreate
{
public:
    static constexpr long kNumber = 1;
    enum class Action : long
    {
        Start = action::kStart,
        Point = 1,
    };

    explicit COperationPoint(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;
    // The rubber band from the last point to the cursor.
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
};
