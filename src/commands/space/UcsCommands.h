#pragma once
#include "operations/base/IOperation.h"

#include <optional>

// The commands that set the current user coordinate system from picked or typed points, or turn it about one of
// its axes. They change a document setting, not the model: no undo step, no change bracket. The new system is
// always unnamed.

// What the point-driven UCS commands share: a prompt per picked point with its default, typed points inserted as
// clicks, and a construction line from the first point to the cursor.
class CUcsPointsOperation : public IOperation
{
public:
    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    std::uint32_t GetCursorType() const override;

    // One prompt: the action answered by the point and its text.
    struct TStep
    {
        long action;
        qor::Str prompt;
    };

protected:
    CUcsPointsOperation(CQUOR* quor, long number, std::int64_t param, std::span<const TStep> steps, bool preview);

    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperation::OnDrawOperationSkeleton;
    // At the last point the command completes: the system is set, or the point is refused for the reason.
    void doLButtonDown(IOperationAdjustment adjustment) final;
    virtual std::optional<qor::Str> Complete() = 0;
    // Moves the prompt to the next point.
    void NextPrompt();
    // Drops the point just accepted and tells why; the prompt asks for it again.
    void RefusePoint(qor::Str message);
    // The default shown for the step after the first: the first point in the current UCS plus (1, 0, 0).
    virtual krt::geom::PNT_3D DefaultOf(long action) const;
    krt::geom::PNT_3D PickedInUcs(std::uint32_t i) const;

private:
    std::span<const TStep> m_steps;
    bool m_preview;
};

// "_ucs3" (67): origin, a point on +X, a point on the +Y side.
class COperationUcs3Points final : public CUcsPointsOperation
{
public:
    static constexpr long kNumber = 67;
    COperationUcs3Points(CQUOR* quor, long number, std::int64_t param);

protected:
    std::optional<qor::Str> Complete() override;
    krt::geom::PNT_3D DefaultOf(long action) const override;
};

// "_ucsz" (68): origin and a point on +Z; X and Y follow by the arbitrary-axis rule.
class COperationUcsZAxis final : public CUcsPointsOperation
{
public:
    static constexpr long kNumber = 68;
    COperationUcsZAxis(CQUOR* quor, long number, std::int64_t param);

protected:
    std::optional<qor::Str> Complete() override;
};

// "_ucsorigin" (69): the current axes at a new origin.
class COperationUcsOrigin final : public CUcsPointsOperation
{
public:
    static constexpr long kNumber = 69;
    COperationUcsOrigin(CQUOR* quor, long number, std::int64_t param);

protected:
    std::optional<qor::Str> Complete() override;
};

// "_ucsy" (98): two points give a horizontal X; Y is the world Z axis, the origin the world origin, so that the
// XY plane stands vertical.
class COperationUcsVertDir final : public CUcsPointsOperation
{
public:
    static constexpr long kNumber = 98;
    COperationUcsVertDir(CQUOR* quor, long number, std::int64_t param);

protected:
    std::optional<qor::Str> Complete() override;
};

// "_ucsxrot", "_ucsyrot", "_ucszrot" (70 to 72): the current system turned about its own X, Y or Z axis by a
// typed angle, or one entered in a dialog when the command line is hidden.
class COperationUcsRotate final : public IOperation
{
public:
    static constexpr long kFirstNumber = 70;
    static constexpr long kLastNumber = 72;
    enum class Action : long
    {
        AboutX = 1,
        AboutY = 2,
        AboutZ = 3,
        Start = action::kStart,
    };

    COperationUcsRotate(CQUOR* quor, long number, std::int64_t param);

    void DisplayFirstMsgOnDlgPrompt() override;
    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    std::uint32_t GetCursorType() const override;

protected:
    void SetDlgPromptNextState(int state) override;

private:
    // The angle in the document's units turns the system about the axis of the current action, then ends.
    void Rotate(double units);
    Action AxisAction() const noexcept;
};
