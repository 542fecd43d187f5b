#pragma once
#include "operations/base/IOperation.h"
#include "platform/kit/Ref.h"

class IEntSelectorStrategy;
namespace qor {
class CEnt;
class CEntInsertStackState;
} // namespace qor

// The shape of the pick-and-edit commands: one click picks an entity through the command's filter, the
// command checks it with the host and runs its dialog, then ends; a click that finds nothing suitable is
// forgotten and the command waits for another.
class CPickEditOperation : public IOperation
{
public:
    enum class Action : long
    {
        Select = 1,
        Start = action::kStart,
    };

    bool AcceptAction(long id) const override;
    std::uint32_t GetCursorType() const override { return static_cast<std::uint32_t>(CursorType::Select); }

protected:
    CPickEditOperation(CQUOR* quor, long number, std::int64_t param);

    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark*) override {}
    void doLButtonDown(IOperationAdjustment adjustment) override;

    virtual krt::Ref<IEntSelectorStrategy> Filter() const = 0;
    // The picked entity (the outer insert), the entity hit inside it and the inserts the pick went through;
    // true when the command took the pick.
    virtual bool Edit(qor::CEnt& picked, qor::CEnt* hit, const qor::CEntInsertStackState& state) = 0;
    // Ends the command and shows the default prompt.
    void Done();
};

// Edits the attribute values of one insert ("_eattedit", op 33): a click on an insert or one of its
// attributes opens the attribute dialog; the change is one undo step.
class COperationEditAttrib final : public CPickEditOperation
{
public:
    static constexpr long kNumber = 33;

    explicit COperationEditAttrib(CQUOR* quor, std::int64_t param = 0);

    void DoAction(long id) override;
    bool IsASelectingState(short logical, short physical) const override;

protected:
    krt::Ref<IEntSelectorStrategy> Filter() const override;
    bool Edit(qor::CEnt& picked, qor::CEnt* hit, const qor::CEntInsertStackState& state) override;
};

// Changes the pattern, scale and angle of one hatch ("_hatchedit", op 48), also of a hatch inside an insert;
// nothing is recorded when the dialog leaves all three as they were.
class COperationEditHatch final : public CPickEditOperation
{
public:
    static constexpr long kNumber = 48;

    explicit COperationEditHatch(CQUOR* quor, std::int64_t param = 0);

    void DoAction(long id) override;

protected:
    krt::Ref<IEntSelectorStrategy> Filter() const override;
    bool Edit(qor::CEnt& picked, qor::CEnt* hit, const qor::CEntInsertStackState& state) override;
};
