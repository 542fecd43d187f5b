#pragma once
#include "operations/select/IOperationSelect.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"

#include <QtCore/QPointer>

class CPropertySingleDialog;

// "_property" (op 30): the properties of the selected entities in a dialog, the dialog of the entity's kind
// for one entity and the multiple-selection dialog for several. A dialog may hand control back to pick a point
// in the view (a rubber line from its base point), to edit a hatch pattern or a dimension's style, after which
// a fresh dialog opens. Everything done from the first dialog on is covered by one memento of the entity: OK
// records it as one undo step; Cancel, Esc, another command or any other end restores it.
class COperationProperty final : public IOperationSelect
{
public:
    static constexpr long kNumber = 30;
    enum class State : short
    {
        Select = 1,
        Dialog = 10,
        PickPoint = 11,
    };
    enum class Action : long
    {
        Select = 1,
        Start = action::kStart,
    };

    explicit COperationProperty(CQUOR* quor, std::int64_t param = 0);
    ~COperationProperty() override;

    void Init(CQUORView* view) override;
    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    void Finish() override;
    void OperationReplaced() override;
    std::uint32_t GetCursorType() const override;

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperationSelect::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void OpenDialog();
    void ReopenDialog();
    void RunDialog();
    void OnDialogEnd(int code);
    void EnterSelection();
    void EditHatch();
    void EditDimensionStyle();
    // Puts the entity back as it was before the first dialog and forgets the memento.
    void RestoreMemento();

    // Destroys the dialog kept for a pick (Qt may have destroyed it already with its parent view).
    void DropDialog();

    krt::Ref<qor::CEnt> m_ent;
    krt::Ref<krt::IMemento> m_memento;
    QPointer<CPropertySingleDialog> m_dialog;
};
