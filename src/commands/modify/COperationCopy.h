#pragma once
#include "commands/modify/COperationBaseTool.h"

namespace krt::geom {
struct VECTOR_3D;
}

// Adds displaced copies of the selection, from the base point to each second point, until ended ("_copy",
// "copia", op 36); each copy after entityCreate.
class COperationCopy final : public COperationBaseTool
{
public:
    static constexpr long kNumber = 36;
    enum class Action : long
    {
        Select = 1,
        BasePoint = 2,
        SecondPoint = 3,
        Start = action::kStart,
    };

    explicit COperationCopy(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;

protected:
    void SetDlgPromptNextState(int state) override;
    // In state 11 the selection drawn displaced from the base point to the cursor.
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using COperationBaseTool::OnDrawOperationSkeleton;
    void ApplyToSelection() override;
};

// Displaces the selection itself, each entity after entityModify, in one undo step ("_move", "muove", op 37).
class COperationMove final : public COperationBaseTool
{
public:
    static constexpr long kNumber = 37;
    enum class Action : long
    {
        Select = 1,
        BasePoint = 2,
        SecondPoint = 3,
        Start = action::kStart,
    };

    explicit COperationMove(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;

protected:
    void SetDlgPromptNextState(int state) override;
    // In state 11 the selection drawn displaced from the base point to the cursor.
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using COperationBaseTool::OnDrawOperationSkeleton;
    void ApplyToSelection() override;
};
