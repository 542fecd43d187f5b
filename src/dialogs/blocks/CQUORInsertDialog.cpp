/*
 * Shows the insert command's variables in text fields and writes the typed values back through the
 * pointers handed over at construction. OnInitDialog fills the fields; ReadFields parses them and
 * returns the first error, for OnOK and for the pick button. OnOK acts on that error and also
 * looks the name up among the user blocks, while the pick button ignores it and ends the dialog
 * with its own id. The variables change as the fields are read, so a refused OK has already
 * altered them.
 */
#include "dialogs/blocks/CQUORInsertDialog.h"

#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/blocks/BlockListDialog.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/common/EntryDialogs.h"
#include "dialogs/text/TextFields.h"
#include "platform/kit/Numbers.h"
#include "platform/model/tables/CBlock.h"
#include "platform/window/MessageBox.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

namespace {

// The name field has no length limit of its own, so the text is cut to these lengths when it is
// read.
constexpr int kMaxChosenName = 127;
constexpr int kMaxName = 511;

} // namespace

// The pointers are kept, so the caller's variables must outlive the dialog. The labels take
// consecutive ids: 2670 to 2672 from kXLabel, then 2673 to 2675 from kScaleXLabel.
CQUORInsertDialog::CQUORInsertDialog(QWidget* parent, CQUOR& document, krt::geom::PNT_3D* point, krt::String* name,
                                     double* scaleX, double* scaleY, double* scaleZ, double* rotation)
    : CQUORDialog(parent, kTemplate), m_document(document), m_point(point),
      m_name(name), m_scales{scaleX, scaleY, scaleZ}, m_rotation(rotation),
      m_nameEdit(Named(new QLineEdit(this), kName)), m_axes{Named(new QLineEdit(this), kX),
                                                            Named(new QLineEdit(this), kY),
                                                            Named(new QLineEdit(this), kZ)},
      m_scaleEdits{Named(new QLineEdit(this), kScaleX), Named(new QLineEdit(this), kScaleY),
                   Named(new QLineEdit(this), kScaleZ)},
      m_rotationEdit(Named(new QLineEdit(this), kRotation)), m_axisLabels{Named(new QLabel(this), kXLabel),
                                                                          Named(new QLabel(this), kXLabel + 1),
                                                                          Named(new QLabel(this), kXLabel + 2)},
      m_scaleLabels{Named(new QLabel(this), kScaleXLabel), Named(new QLabel(this), kScaleXLabel + 1),
                    Named(new QLabel(this), kScaleXLabel + 2)}
{
    setWindowTitle(QStr(Str::InsertTitle));
    auto* blockButton = Named(new QPushButton(QStr(Str::InsertBlockButton), this), kBlockButton);
    auto* pick = Named(new QPushButton(QStr(Str::InsertPickPoint), this), kPickPoint);
    // An auto-default button takes Enter while it has the focus; without this, Enter stays with
    // the default button.
    blockButton->setAutoDefault(false);
    pick->setAutoDefault(false);
    m_nameEdit->setMinimumWidth(240);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(blockButton);
    nameRow->addWidget(m_nameEdit, 1);

    auto* pointGroup = new QGroupBox(QStr(Str::InsertPointGroup), this);
    auto* pointLayout = new QGridLayout(pointGroup);
    pointLayout->addWidget(pick, 0, 0, 1, 2);
    auto* scale = new QGroupBox(QStr(Str::InsertScaleGroup), this);
    auto* scaleLayout = new QGridLayout(scale);
    for (int axis = 0; axis < 3; ++axis) {
        pointLayout->addWidget(m_axisLabels[axis], axis + 1, 0);
        pointLayout->addWidget(m_axes[axis], axis + 1, 1);
        scaleLayout->addWidget(m_scaleLabels[axis], axis, 0);
        scaleLayout->addWidget(m_scaleEdits[axis], axis, 1);
    }
    auto* rotationGroup = new QGroupBox(QStr(Str::InsertRotationGroup), this);
    auto* rotationLayout = new QGridLayout(rotationGroup);
    rotationLayout->addWidget(new QLabel(QStr(Str::InsertAngle), rotationGroup), 0, 0);
    rotationLayout->addWidget(m_rotationEdit, 0, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(scale);
    right->addWidget(rotationGroup);
    auto* groups = new QHBoxLayout;
    groups->addWidget(pointGroup);
    groups->addLayout(right);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(groups);
    layout->addWidget(CreateOkCancel());

    QObject::connect(blockButton, &QPushButton::clicked, this, [this] { ChooseBlock(); });
    // Half-filled fields must not block picking a point, so the error is dropped. What can be read
    // is saved first, because a dialog opened again starts from the variables.
    QObject::connect(pick, &QPushButton::clicked, this, [this] {
        ReadFields();
        EndDialog(kPickPoint);
    });
}

bool CQUORInsertDialog::OnInitDialog()
{
    const krt::String format = qor::LoadStr(Str::AxisLabelFormat);
    SetDlgItemsAxisNames(m_document, format, m_axisLabels[0], m_axisLabels[1], m_axisLabels[2]);
    SetDlgItemsAxisNames(m_document, format, m_scaleLabels[0], m_scaleLabels[1], m_scaleLabels[2]);
    m_nameEdit->setText(QStr(*m_name));
    const double coordinates[3] = {m_point->x, m_point->y, m_point->z};
    for (int axis = 0; axis < 3; ++axis) {
        if (coordinates[axis] == kNotGiven)
            m_axes[axis]->clear();
        else
            ShowCoordinate(m_document, *m_axes[axis], coordinates[axis]);
        m_scaleEdits[axis]->setText(QStr(krt::ExactDoubleText(*m_scales[axis])));
    }
    // The variable holds radians; the text has the form of the document's angle converter, which
    // ReadFields uses to parse it back.
    m_rotationEdit->setText(QStr(GetAngleConverter(m_document).RadAngleToString(*m_rotation)));
    return true;
}

// The typed text goes into *m_name before the list opens and stays there even if the list is
// cancelled; the field changes only when a block is chosen.
void CQUORInsertDialog::ChooseBlock()
{
    *m_name = KStr(m_nameEdit->text().left(kMaxChosenName));
    qor::CBlock* block = nullptr;
    if (RunSelectBlockDialog(&m_document, this, m_name->c_str(), true, &block) && block)
        m_nameEdit->setText(QStr(block->GetName()));
}

// Reads on after an error, so one pass stores whatever is usable. An empty name or unreadable
// coordinate leaves its variable as it was, but a scale is always written, and so is the rotation,
// which has no error of its own. With X unreadable and scale Y 0, the result is X and *m_scales[1]
// is 0.
CQUORInsertDialog::FieldError CQUORInsertDialog::ReadFields()
{
    FieldError error = FieldError::None;
    const auto fail = [&error](FieldError found) {
        if (error == FieldError::None)
            error = found;
    };
    const QString name = m_nameEdit->text().left(kMaxName);
    if (name.isEmpty())
        fail(FieldError::Name);
    else
        *m_name = KStr(name);
    double* coordinates[3] = {&m_point->x, &m_point->y, &m_point->z};
    for (int axis = 0; axis < 3; ++axis) {
        // The enumerators for the axes are consecutive, so the axis is added to the first: X is 2,
        // and axis 2 gives 4, which is Z. OnOK subtracts again to find the field, so their order
        // must stay.
        if (const std::optional<double> value = ReadCoordinate(*m_axes[axis]))
            *coordinates[axis] = *value;
        else
            fail(static_cast<FieldError>(static_cast<int>(FieldError::X) + axis));
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Unreadable text becomes 0 and is refused by the same test as a typed 0; a negative scale
        // passes.
        const double value = ReadFieldNumber(KStr(m_scaleEdits[axis]->text()).view()).value_or(0.0);
        *m_scales[axis] = value;
        if (value == 0.0)
            fail(static_cast<FieldError>(static_cast<int>(FieldError::ScaleX) + axis));
    }
    *m_rotation = GetAngleConverter(m_document).RadAngleFromString(KStr(m_rotationEdit->text()).view());
    return error;
}

void CQUORInsertDialog::OnOK()
{
    FieldError error = ReadFields();
    // The lookup waits until the fields are in order, so a field error is told first. Private and
    // generated blocks are not user blocks, so their names are refused like unknown ones.
    if (error == FieldError::None && !FindUserBlock(*m_document.GetData(), m_name->view()))
        error = FieldError::Name;
    switch (error) {
    case FieldError::None:
        CQUORDialog::OnOK();
        return;
    case FieldError::Name:
        krt::MessageBox(this, qor::LoadStr(Str::BlockNotValid), qor::LoadStr(Str::Error),
                        krt::mb::Ok | krt::mb::IconError);
        m_nameEdit->setFocus();
        return;
    case FieldError::X:
    case FieldError::Y:
    case FieldError::Z: {
        // Back from error to axis: Y is 3, and 3 - 2 gives index 1.
        QLineEdit* edit = m_axes[static_cast<int>(error) - static_cast<int>(FieldError::X)];
        krt::MessageBox(this, qor::LoadStr(Str::CoordinateNotValid), qor::LoadStr(Str::Error),
                        krt::mb::Ok | krt::mb::IconError);
        edit->setFocus();
        return;
    }
    case FieldError::ScaleX:
    case FieldError::ScaleY:
    case FieldError::ScaleZ:
        RefuseField(*m_scaleEdits[static_cast<int>(error) - static_cast<int>(FieldError::ScaleX)],
                    qor::LoadStr(Str::ValueNotValid), qor::LoadStr(Str::Warning));
        return;
    }
}
