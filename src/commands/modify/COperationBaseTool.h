#pragma once
#include "operations/select/IOperationSelect.h"

// The base of the commands that transform the selection between a base point and a second point (copy, move,
// scale, rotate, mirror, paste): selection, base point (state 10), second point with a live preview (state 11).
// Ortho applies to the second point from the base point.
class COperationBaseTool : public IOperationSelect
{
public:
    enum class State : short
    {
        Pick = 1,
        SecondCorner = 2,
        BasePoint = 10,
        SecondPoint = 11,
    };

    // Value 101: the base point in state 11.
    krt::geom::PNT_3D GetValuePoint(int id) const override;
    // Value 101 sets the base point (states 1 and 10, non-empty selection) and goes to state 11.
    void SetValuePoint(int id, const krt::geom::PNT_3D& point) override;
    void OnEnter() override;
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;
    // Drops the unmodifiable entities; with a selection left goes straight to the base point.
    void Init(CQUORView* view) override;
    void OperationReplaced() override;
    std::uint32_t GetCursorType() const override;

protected:
    COperationBaseTool(CQUOR* quor, long number, std::int64_t param);

    void doLButtonDown(IOperationAdjustment adjustment) override;
    // The selection window in state 2; in state 11 a construction line from the base point to the cursor.
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperationSelect::OnDrawOperationSkeleton;

    // Applies the transformation to the selection inside one change bracket; sets the finish flag when the
    // command ends after this application.
    virtual void ApplyToSelection() = 0;
    virtual bool IsInputValid() { return true; }
    // Typed values: the cursor switched off, one CEntAutoCmdExecuted around ApplyToSelection, then Finish.
    void ApplyWithUndo();

    void SetFinishAfterApply(bool on) noexcept { m_finishAfterApply = on; }

    // The steps copy and move share (actions 104, 1 to 3): the action, the confirmation by Enter or action 1,
    // and the prompt with the command's own second-point text.
    void DoToolAction(long id);
    void ConfirmOnEnter();
    void Confirm();
    void AskToolPrompt(int state, qor::Str secondPointPrompt);
    // The base preview and, in state 11, the selection displaced from the base point to the cursor.
    void DrawDisplacedSelection(COperationSkeletonMark* mark);

    // The non-XOR mouse cursor is off exactly while the second point is asked for.
    void EnterSecondPoint();
    void LeaveSecondPoint();

private:
    bool m_finishAfterApply = false;
};
