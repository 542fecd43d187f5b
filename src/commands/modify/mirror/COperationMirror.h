#pragma once
#include "commands/modify/COperationBaseTool.h"

#include "platform/geometry/Line.h"

#include <vector>

// Adds a mirrored copy of every selected entity beside it, about the line of two points, and removes the
// selected entities on request ("_mirror", "specchio", op 152). The mirror plane holds the line and the Z axis
// of the current UCS; the copies and the removals are one undo step.
class COperationMirror final : public COperationBaseTool
{
public:
    static constexpr long kNumber = 152;
    enum class Action : long
    {
        Select = 1,
        FirstPoint = 2,
        SecondPoint = 3,
        Remove = 4,
        Keep = 5,
        Start = action::kStart,
    };

    explicit COperationMirror(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    // A changed selection is drawn anew.
    void OnEntsSelected(const qor::CEntCollection& ents) override;
    void OnEntsDeselected(const qor::CEntCollection& ents) override;

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using COperationBaseTool::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;
    // Mirror applies at the answer to its question, not at the second point.
    void ApplyToSelection() override {}

private:
    void EnterStep();
    void Apply(bool removeSources);
    bool IsQuestionPending() const;

    int m_nesting = 0;
    // The lines the copyable selection is drawn with, taken once: the preview reflects them at each move
    // instead of cloning the selection.
    std::vector<krt::geom::LINE_3D> m_ghost;
    bool m_ghostTaken = false;
};

// Asks whether the mirror may reflect texts and sets the application's setting ("SPECCHIATESTI", op 153).
class COperationMirrText final : public IOperation
{
public:
    static constexpr long kNumber = 153;
    enum class Action : long
    {
        Yes = 1,
        No = 2,
        Start = action::kStart,
    };

    explicit COperationMirrText(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    std::uint32_t GetCursorType() const override;

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark*) override {}
    using IOperation::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment) override {}
};
