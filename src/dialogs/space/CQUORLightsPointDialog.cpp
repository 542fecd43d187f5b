/*
 * Edits one point light through a working copy held in the controls, m_position and m_attenuation.
 * OnInitDialog loads that copy from the light, and WriteFields stores it back, on OK after the
 * checks or just before the dialog ends for a pick. The position is kept in world coordinates
 * while the edits show it in the current UCS, so ShowPosition and OnPositionEdited convert between
 * the two. m_shown remembers the text last put into each edit, which tells a typed value from one
 * that was merely displayed.
 */
#include "dialogs/space/CQUORLightsPointDialog.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/common/EntryDialogs.h"
#include "dialogs/entity/PropertyFields.h"
#include "dialogs/space/LightValueControls.h"
#include "platform/geometry/RefSys.h"
#include "view/CLightModel.h"
#include "view/ICoordConverter.h"

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

namespace {

// Attenuation codes of a light's flags and their buttons.
constexpr std::uint32_t kNoAttenuation = 1, kLinearAttenuation = 2, kQuadraticAttenuation = 3;

// Swatch, numbers and bars, with no ids for the labels. The numbers and bars alternate: 3981 is
// the intensity's number and 3982 its bar.
constexpr CLightValueControls::TIds kValueIds{3989, {3981, 3983, 3985, 3987}, {3982, 3984, 3986, 3988}, {}};

} // namespace

CQUORLightsPointDialog::CQUORLightsPointDialog(CQUOR& document, ILight& light, QWidget* parent)
    : CQUORDialog(parent, kTemplate), m_document(document), m_light(light)
{
    setWindowTitle(QStr(Str::LightPointTitle));
}

// Defined where CLightValueControls is complete, as the unique_ptr member requires.
CQUORLightsPointDialog::~CQUORLightsPointDialog() = default;

void CQUORLightsPointDialog::setupWindow()
{
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStr(Str::LightPointName), this);
    m_name = new QLineEdit(this);
    SetControlId(m_name, kName);
    m_name->setMaxLength(kMaxName);
    nameLabel->setBuddy(m_name);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name, 1);
    layout->addLayout(nameRow);

    auto* colour = new QGroupBox(QStr(Str::LightPointColour), this);
    auto* colourGrid = new QGridLayout(colour);
    m_values = std::make_unique<CLightValueControls>(colour, *colourGrid, 0, kValueIds);
    layout->addWidget(colour);

    auto* position = new QGroupBox(QStr(Str::LightPointPosition), this);
    auto* positionGrid = new QGridLayout(position);
    const std::uint32_t edits[3] = {kPositionX, kPositionY, kPositionZ};
    const std::uint32_t labels[3] = {kLabelX, kLabelY, kLabelZ};
    // The axis index ties together the label, the edit, its id and its entry in m_shown: 0 is X, 1
    // is Y and 2 is Z.
    for (int axis = 0; axis < 3; ++axis) {
        m_axisLabels[axis] = new QLabel(position);
        SetControlId(m_axisLabels[axis], labels[axis]);
        m_coords[axis] = new QLineEdit(position);
        SetControlId(m_coords[axis], edits[axis]);
        m_coords[axis]->setMinimumWidth(140);
        m_axisLabels[axis]->setBuddy(m_coords[axis]);
        positionGrid->addWidget(m_axisLabels[axis], axis, 0);
        positionGrid->addWidget(m_coords[axis], axis, 1);
        // editingFinished also comes when an edit loses the focus without a change, which
        // OnPositionEdited has to sort out.
        connect(m_coords[axis], &QLineEdit::editingFinished, this, [this, axis] { OnPositionEdited(axis); });
    }
    auto* pick = new QPushButton(QStr(Str::LightPointPick), position);
    SetControlId(pick, kPick);
    pick->setAutoDefault(false);
    positionGrid->addWidget(pick, 3, 0, 1, 2);
    connect(pick, &QPushButton::clicked, this, [this] {
        // WriteFields takes the position from m_position and not from the edits, so a coordinate
        // still being typed has to be stored first. The fields are written before the dialog ends
        // because the next opening loads them from the light.
        StoreFocusedEdit();
        WriteFields();
        EndDialog(kPickCode);
    });
    layout->addWidget(position);

    auto* attenuation = new QGroupBox(QStr(Str::LightPointAttenuation), this);
    auto* attenuationRow = new QHBoxLayout(attenuation);
    auto* group = new QButtonGroup(this);
    const Str texts[3] = {Str::LightPointNone, Str::LightPointLinear, Str::LightPointQuadratic};
    for (int i = 0; i < 3; ++i) {
        m_attenuations[i] = new QRadioButton(QStr(texts[i]), attenuation);
        // The ids run on from kNone in button order, so the third button gets 3994 + 2 = 3996,
        // which is kQuadratic. OnInitDialog relies on this when it turns an id back into an index.
        const std::uint32_t id = kNone + static_cast<std::uint32_t>(i);
        SetControlId(m_attenuations[i], id);
        group->addButton(m_attenuations[i]);
        attenuationRow->addWidget(m_attenuations[i]);
        // clicked answers the user only and is not emitted by setChecked, so OnInitDialog sets
        // m_attenuation itself.
        connect(m_attenuations[i], &QRadioButton::clicked, this, [this, id] { m_attenuation = id; });
    }
    layout->addWidget(attenuation);
    layout->addWidget(CreateOkCancel());
}

bool CQUORLightsPointDialog::OnInitDialog()
{
    SetDlgItemsAxisNames(m_document, qor::LoadStr(Str::AxisLabelFormat), m_axisLabels[0], m_axisLabels[1],
                         m_axisLabels[2]);
    m_name->setText(QStr(m_light.GetName()));
    m_values->SetValues(krt::GColor::FromRef(m_light.GetColor()), m_light.GetIntensity());
    m_position = m_light.GetPosition();
    ShowPosition();
    // Turns the light's code into a button id: 2 becomes kLinear and 3 becomes kQuadratic. Any
    // other value shows as no attenuation, and WriteFields then stores it as 1.
    switch (m_light.GetFlags()) {
    case kLinearAttenuation:
        m_attenuation = kLinear;
        break;
    case kQuadraticAttenuation:
        m_attenuation = kQuadratic;
        break;
    default:
        m_attenuation = kNone;
        break;
    }
    // Subtracting the first id gives the array index: for kLinear, 3995 - 3994 = 1.
    m_attenuations[m_attenuation - kNone]->setChecked(true);
    return true;
}

// Sets m_shown along with the edits, so that leaving an edit untouched is not taken for a new
// entry.
void CQUORLightsPointDialog::ShowPosition()
{
    const std::array<QString, 3> texts = FormatUcsCoords(m_document, m_position);
    for (int axis = 0; axis < 3; ++axis) {
        m_shown[axis] = texts[axis];
        m_coords[axis]->setText(texts[axis]);
    }
}

// Replaces one UCS coordinate and keeps the other two. With UCS axes parallel to World and the
// origin at (10, 0, 0), a light at world (15, 2, 0) has local x = 5; typing 7 gives local (7, 2,
// 0) and world (17, 2, 0).
void CQUORLightsPointDialog::OnPositionEdited(int axis)
{
    const QString text = m_coords[axis]->text();
    const ICoordConverter* converter = GetUnitConverter(m_document);
    double value = 0.0;
    // An unchanged text is not read back, because the displayed number may have fewer digits than
    // the stored coordinate. A text that can't be converted leaves m_position as it was.
    if (text == m_shown[axis] || !converter || !converter->FromString(KStr(text), value))
        return;
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(m_document);
    // The change has to be made in local coordinates: in a rotated UCS, one local coordinate can
    // affect all three world ones.
    krt::geom::PNT_3D local = ucs.ToRefSys(m_position);
    (axis == 0 ? local.x : axis == 1 ? local.y : local.z) = value;
    m_position = ucs.ToWorld(local);
    // Shows the accepted value in the converter's own format and remembers that text, so the next
    // loss of focus finds nothing new.
    m_shown[axis] = QStr(converter->ToString(value));
    m_coords[axis]->setText(m_shown[axis]);
}

void CQUORLightsPointDialog::OnOK()
{
    // A failed check returns before anything is written: the dialog stays open and the light keeps
    // its state. The coordinates are checked before the name.
    for (QLineEdit* coord : m_coords)
        if (!CheckEditUnitValue(m_document, *coord))
            return;
    if (!CheckEditNotEmpty(*m_name, true))
        return;
    WriteFields();
    CQUORDialog::OnOK();
}

void CQUORLightsPointDialog::WriteFields()
{
    // Cuts the name to the same 127 characters that the edit allows.
    m_light.SetName(KStr(m_name->text().left(kMaxName)));
    m_light.SetColor(m_values->GetColour().Ref());
    m_light.SetIntensity(m_values->GetIntensity());
    m_light.SetPosition(m_position);
    // The reverse of the mapping in OnInitDialog; the two have to change together.
    m_light.SetFlags(m_attenuation == kLinear      ? kLinearAttenuation
                     : m_attenuation == kQuadratic ? kQuadraticAttenuation
                                                   : kNoAttenuation);
}
