#pragma once
#include "operations/select/IOperationSelect.h"

// Removes the selected entities in one undoable step ("_erase", "cancella", op 35), each after entityDelete;
// a step that removed nothing is no undo step. Enter with nothing selected gives the selection message.
class COperationErase final : public IOperationSelect
{
public:
    static constexpr long kNumber = 35;
    enum class Action : long
    {
        Select = 1,
        Start = action::kStart,
    };

    explicit COperationErase(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    // A selection made before the command is erased at once.
    void Init(CQUORView* view) override;

protected:
    void SetDlgPromptNextState(int state) override;

private:
    void EraseSelection();
};
