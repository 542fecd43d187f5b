#pragma once

#include "dialogs/common/CQUORDialog.h"

#include <memory>

class CLightModel;
class CLightValueControls;
class CQUOR;
class ILight;
class QCheckBox;
class QListWidget;
class QPushButton;

// "Luci": the ambient light, the camera light and the point lights of the document's light model. Adding,
// editing and deleting point lights change the model at once; the ambient and camera values are written at OK
// and before a pick. Ends with 1 (OK), 2 (Cancel: the caller restores the model) or 1000: a light's position is
// to be picked in the view, after which the caller opens the dialog again on that light (SetPickedLight).
class CQUORLightsDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10290;
    static constexpr std::uint32_t kList = 3920, kNew = 3921, kEdit = 3922, kDelete = 3923, kCamera = 3933,
                                   kAmbientSwatch = 3932, kCameraSwatch = 3946;
    static constexpr int kPickCode = 1000;
    // "Nuova Luce..." is offered while fewer lights are listed.
    static constexpr int kMaxLights = 7;

    // Told which light wants its position picked, and whether it is being added.
    class IPickerNotifier
    {
    public:
        virtual void PickLightPosition(ILight* light, bool adding) = 0;

    protected:
        ~IPickerNotifier() = default;
    };

    CQUORLightsDialog(CQUOR& document, IPickerNotifier* picker, QWidget* parent);
    ~CQUORLightsDialog() override;

    // The light whose add or edit goes on when the dialog opens, after its position was picked.
    void SetPickedLight(ILight* light, bool adding);

    void setupWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnNewLight();
    void OnEditLight();
    void OnDeleteLight();
    // The point-light dialog for the light; adding removes it on Cancel, editing restores it.
    void RunLightFlow(ILight& light, bool adding, int row);
    void UpdateButtons();
    void UpdateCameraControls();
    void WriteValues();
    ILight* LightAt(int row) const;

    CQUOR& m_document;
    CLightModel& m_model;
    IPickerNotifier* m_picker;
    ILight* m_resume = nullptr;
    bool m_resumeAdding = false;
    std::unique_ptr<CLightValueControls> m_ambient;
    std::unique_ptr<CLightValueControls> m_camera;
    QCheckBox* m_cameraOn = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
};
