/*
 * Edits the lights of a document's light model. setupWindow builds the controls, OnInitDialog
 * fills them from the model, and OnOK writes the ambient and camera values back through
 * WriteValues. Point lights take another path: the new, edit and double-click handlers lead to
 * RunLightFlow, which runs a nested dialog on the live light and then brings the list into line.
 * Each list item carries the address of its light, so the list and the model have to change
 * together. A pick request ends this dialog as well; SetPickedLight, called before the next
 * opening, makes OnInitDialog take that light up again.
 */
#include "dialogs/space/CQUORLightsDialog.h"

#include "core/CQUOR.h"
#include "dialogs/space/CQUORLightsPointDialog.h"
#include "dialogs/space/LightValueControls.h"
#include "platform/kit/IMemento.h"
#include "view/CLightModel.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

namespace {

// The order is swatch, numbers, bars, labels. The empty last group leaves the label ids at 0, so
// the ambient labels get no control id.
constexpr CLightValueControls::TIds kAmbientIds{3932, {3924, 3926, 3928, 3930}, {3925, 3927, 3929, 3931}, {}};
constexpr CLightValueControls::TIds kCameraIds{
    3946, {3935, 3938, 3941, 3944}, {3936, 3939, 3942, 3945}, {3934, 3937, 3940, 3943}};

QString LightName(const ILight& light)
{
    return QStr(light.GetName());
}

} // namespace

CQUORLightsDialog::CQUORLightsDialog(CQUOR& document, IPickerNotifier* picker, QWidget* parent)
    : CQUORDialog(parent, kTemplate), m_document(document), m_model(*document.GetLightModel()), m_picker(picker)
{
    setWindowTitle(QStr(Str::LightsTitle));
}

// Defined here, where CLightValueControls is a complete type, because the unique_ptr members need
// that to delete their objects.
CQUORLightsDialog::~CQUORLightsDialog() = default;

// Has to be called before the dialog opens, since OnInitDialog is where both values are used.
void CQUORLightsDialog::SetPickedLight(ILight* light, bool adding)
{
    m_resume = light;
    m_resumeAdding = adding;
}

void CQUORLightsDialog::setupWindow()
{
    auto* layout = new QVBoxLayout(this);
    auto* ambient = new QGroupBox(QStr(Str::LightsAmbient), this);
    auto* ambientGrid = new QGridLayout(ambient);
    // The helper is not a widget: the dialog owns it through the unique_ptr, while the controls it
    // creates belong to the group box.
    m_ambient = std::make_unique<CLightValueControls>(ambient, *ambientGrid, 0, kAmbientIds);
    layout->addWidget(ambient);

    auto* camera = new QGroupBox(this);
    auto* cameraGrid = new QGridLayout(camera);
    m_cameraOn = new QCheckBox(QStr(Str::LightsCamera), camera);
    SetControlId(m_cameraOn, kCamera);
    // The check box spans the four grid columns that the value controls fill below it: label, bar,
    // number and swatch. The controls therefore start at row 1.
    cameraGrid->addWidget(m_cameraOn, 0, 0, 1, 4);
    m_camera = std::make_unique<CLightValueControls>(camera, *cameraGrid, 1, kCameraIds);
    connect(m_cameraOn, &QCheckBox::toggled, this, [this] { UpdateCameraControls(); });
    layout->addWidget(camera);

    auto* lights = new QGroupBox(QStr(Str::LightsList), this);
    auto* lightsRow = new QHBoxLayout(lights);
    m_list = new QListWidget(lights);
    SetControlId(m_list, kList);
    m_list->setMinimumHeight(110);
    lightsRow->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    m_new = new QPushButton(QStr(Str::LightsNew), lights);
    m_edit = new QPushButton(QStr(Str::LightsEdit), lights);
    m_delete = new QPushButton(QStr(Str::LightsDelete), lights);
    SetControlId(m_new, kNew);
    SetControlId(m_edit, kEdit);
    SetControlId(m_delete, kDelete);
    for (QPushButton* button : {m_new, m_edit, m_delete}) {
        // Keeps Enter from pressing one of these buttons merely because it has the focus.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    lightsRow->addLayout(buttons);
    layout->addWidget(lights);
    connect(m_new, &QPushButton::clicked, this, [this] { OnNewLight(); });
    connect(m_edit, &QPushButton::clicked, this, [this] { OnEditLight(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteLight(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnEditLight(); });
    layout->addWidget(CreateOkCancel());
}

bool CQUORLightsDialog::OnInitDialog()
{
    m_list->clear();
    for (std::uint32_t i = 0; i < m_model.GetNoLights(); ++i) {
        ILight* light = m_model.GetLight(i);
        // A light being added joins the list only once its dialog is confirmed.
        if (light == m_resume && m_resumeAdding)
            continue;
        auto* item = new QListWidgetItem(LightName(*light), m_list);
        // The item stores the address as an integer and does not own the light, so an item has to
        // go when its light leaves the model.
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(light)));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    UpdateButtons();
    m_ambient->SetValues(krt::GColor::FromRef(m_model.GetAmbientLightColor()), m_model.GetAmbientLightIntensity());
    m_camera->SetValues(krt::GColor::FromRef(m_model.GetCameraLightColor()), m_model.GetCameraLightIntensity());
    m_cameraOn->setChecked(m_model.IsCameraLightEnabled());
    // Called explicitly because toggled is emitted on a change only: if the box was unchecked and
    // stays so, the camera controls would otherwise remain enabled.
    UpdateCameraControls();
    // Taking the pointer and clearing it in one step lets a pick be resumed once; a later
    // initialisation starts without it.
    if (ILight* resume = std::exchange(m_resume, nullptr)) {
        // Stays -1 if the light is not in the list. An edit is then not resumed, while an addition
        // goes on, as its light was left out of the list above.
        int row = -1;
        for (int i = 0; i < m_list->count(); ++i)
            if (LightAt(i) == resume)
                row = i;
        if (m_resumeAdding)
            RunLightFlow(*resume, true, -1);
        else if (row >= 0)
            RunLightFlow(*resume, false, row);
    }
    return true;
}

// Gives null for a row without an item, including the -1 that currentRow returns when nothing is
// selected, so callers test the result instead of the row.
ILight* CQUORLightsDialog::LightAt(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    return item ? reinterpret_cast<ILight*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// Has to follow a change in the number of items. With 6 lights listed a new one can still be
// added; with 7 the button is disabled.
void CQUORLightsDialog::UpdateButtons()
{
    const int count = m_list->count();
    m_edit->setEnabled(count > 0);
    m_delete->setEnabled(count > 0);
    m_new->setEnabled(count < kMaxLights);
}

void CQUORLightsDialog::UpdateCameraControls()
{
    m_camera->SetEnabled(m_cameraOn->isChecked());
}

void CQUORLightsDialog::OnNewLight()
{
    if (m_list->count() >= kMaxLights)
        return;
    // The light exists in the model before its dialog opens, which lets the nested dialog work on
    // a real light. RunLightFlow takes it out again on Cancel.
    ILight* light = m_model.AddNewPointLight({}, 0xFFFFFF, 1.0, krt::geom::PNT_3D::Origin, 1);
    if (light)
        RunLightFlow(*light, true, -1);
}

void CQUORLightsDialog::OnEditLight()
{
    const int row = m_list->currentRow();
    if (ILight* light = LightAt(row))
        RunLightFlow(*light, false, row);
}

// The row is that of an edited light, or -1 for one being added, which has no item until OK. The
// nested dialog's end code decides what becomes of the light.
void CQUORLightsDialog::RunLightFlow(ILight& light, bool adding, int row)
{
    // Taken before the dialog can write to the light. An addition needs no saved state, because
    // cancelling it removes the light altogether.
    const krt::Ref<krt::IMemento> memento = adding ? krt::Ref<krt::IMemento>() : light.CreateMemento();
    CQUORLightsPointDialog dialog(m_document, light, this);
    const int code = dialog.doModal();
    if (code == krt::id::Ok) {
        if (adding) {
            auto* item = new QListWidgetItem(LightName(light), m_list);
            item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&light)));
            // The new light is the one the user goes on with: the edit and delete buttons act on it.
            m_list->setCurrentItem(item);
        } else if (QListWidgetItem* item = m_list->item(row)) {
            // The name may have changed in the dialog, so the item's text is read from the light
            // again.
            item->setText(LightName(light));
            m_list->setCurrentRow(row);
        }
    } else if (code == krt::id::Cancel) {
        if (adding)
            m_model.RemoveLight(&light);
        else
            light.SetMemento(*memento);
    } else if (code == CQUORLightsPointDialog::kPickCode) {
        if (m_picker)
            m_picker->PickLightPosition(&light, adding);
        // The dialog reads its values from the model when it opens again, so ambient and camera
        // changes not yet written would be lost with this window.
        WriteValues();
        EndDialog(kPickCode);
        return;
    }
    UpdateButtons();
}

void CQUORLightsDialog::OnDeleteLight()
{
    const int row = m_list->currentRow();
    ILight* light = LightAt(row);
    if (!light)
        return;
    m_model.RemoveLight(light);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(row);
    // Selects the light that moved up into the freed row, or the new last one. Deleting row 2 of 3
    // leaves 2 items, and min(2, 1) selects row 1.
    if (m_list->count() > 0)
        m_list->setCurrentRow(std::min(row, m_list->count() - 1));
    UpdateButtons();
}

// The camera colour and intensity are written even when the camera light is off, so they are there
// when it is switched on again.
void CQUORLightsDialog::WriteValues()
{
    m_model.SetAmbientLightColor(m_ambient->GetColour().Ref());
    m_model.SetAmbientLightIntensity(m_ambient->GetIntensity());
    m_model.EnablesCameraLight(m_cameraOn->isChecked());
    m_model.SetCameraLightColor(m_camera->GetColour().Ref());
    m_model.SetCameraLightIntensity(m_camera->GetIntensity());
}

void CQUORLightsDialog::OnOK()
{
    WriteValues();
    CQUORDialog::OnOK();
}
