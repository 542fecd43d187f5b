#pragma once

#include "dialogs/space/CQUORLightsDialog.h"
#include "operations/base/IOperation.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"

class CLightModel;
class ILight;

// "_lights" (op 76): the lights dialog on the document's light model, with the picking of a point light's
// position in the view between two runs of it. Every change of one run of the command is one undo step; a
// cancelled run, or one that ends any other way than by OK, leaves the model as it found it. The views shade
// with the model as it stands, so a model the dialog changed is announced whenever the drawing is handed back
// to the user, for a pick as at the end.
class COperationLight final : public IOperation, private CQUORLightsDialog::IPickerNotifier
{
public:
    static constexpr long kNumber = 76;
    static constexpr long kPositionAction = 1;
    enum class State : short
    {
        Created = 0,
        Dialog = 10,
        PickPosition = 11,
    };

    COperationLight(CQUOR* quor, long number, std::int64_t param);

    void Init(CQUORView* view) override;
    // While a position is awaited the prompt asks for it: a typed point places the light as a click does, and
    // Enter with nothing typed reaches the command, which opens the dialog again on the light as it was.
    void SetDlgPromptNextState(int state) override;
    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    std::uint32_t GetCursorType() const override;
    void Finish() override;
    void OperationReplaced() override;

protected:
    ~COperationLight() override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void PickLightPosition(ILight* light, bool adding) override;
    void RunLightsDialog(bool resume);
    // A run that ends without OK or Cancel (Esc while a position is awaited) puts the model back.
    void RestoreUnsettled();
    // Puts the model back as the command found it.
    void Restore();
    // Tells the views and the host of a model other than the one they were last told of.
    void AnnounceIfChanged();

    CLightModel* m_model;
    krt::Ref<krt::IMemento> m_memento;
    // The model as the views were last told of it: the one found at the start until an announcement.
    krt::Ref<krt::IMemento> m_announced;
    ILight* m_lightToPlace = nullptr;
    bool m_newLight = false;
    bool m_settled = false;
};
