#pragma once
#include "commands/modify/COperationBaseTool.h"

// Scales the selection about a base point, by the distance from the base point to a second point (in drawing
// units: a factor, not a ratio) or by a typed factor ("_scale", "scala", op 38). One application ends it.
class COperationScale final : public COperationBaseTool
{
public:
    static constexpr long kNumber = 38;
    enum class Action : long
    {
        Select = 1,
        BasePoint = 2,
        Factor = 3,
        Start = action::kStart,
    };

    explicit COperationScale(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    bool GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const override;

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using COperationBaseTool::OnDrawOperationSkeleton;
    void ApplyToSelection() override;
    bool IsInputValid() override;

private:
    void Confirm();

    double m_factor = 1e100; // no factor yet
};

// Rotates the selection in the XY plane about a base point, by the direction of a second point or a typed
// angle, less a reference angle given by one or two points from the right-click menu ("_rotate", "ruota",
// op 39). One application ends it.
class COperationRotate final : public COperationBaseTool
{
public:
    static constexpr long kNumber = 39;
    enum class Action : long
    {
        Select = 1,
        BasePoint = 2,
        Angle = 3,
        Start = action::kStart,
    };
    // The states the reference adds to those of the base.
    enum class RefState : short
    {
        FirstReference = 12,
        SecondReference = 13,
    };
    // The items of the reference menu.
    enum class MenuItem : int
    {
        OnePoint = 40055,
        TwoPoints = 40056,
        Angle = 40057,
    };

    explicit COperationRotate(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    void OnRButtonDown(std::uint32_t flags, TViewPixel point) override;
    std::uint32_t GetCursorType() const override;
    bool GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const override;

    // What the reference menu's items do; the menu itself only chooses.
    void ChooseReference(MenuItem item);

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using COperationBaseTool::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;
    void ApplyToSelection() override;
    bool IsInputValid() override;

private:
    double CurrentAngle() const;

    double m_angle = 1e100; // radians; no angle yet
    double m_reference = 0.0;
};
