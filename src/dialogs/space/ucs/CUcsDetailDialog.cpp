/*
 * Shows a coordinate system as twelve read-only numbers, its origin and three axes, relative to a
 * reference chosen in a combo box. OnInitDialog fills the combo with World and the document's
 * UCSs, and OnReferenceChanged recomputes the numbers at the start and at each new choice. The
 * combo entries hold plain addresses, so the UCSs have to live as long as the dialog uses them.
 */
#include "dialogs/space/ucs/CUcsDetailDialog.h"

#include "core/CQUOR.h"
#include "core/api/QuorModule.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/space/ucs/UcsRows.h"
#include "platform/kit/Numbers.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CUcs.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

// The system and the name are copied into the dialog, but the document is held by reference and
// has to outlive it.
CUcsDetailDialog::CUcsDetailDialog(QWidget* parent, const CQUOR& document, const krt::geom::CRightRefSys& system,
                                   const krt::String& name)
    : CQUORDialog(parent, kTemplate), m_document(document), m_system(system), m_name(name)
{
    setWindowTitle(QStr(Str::UcsDetailTitle));
}

void CUcsDetailDialog::setupWindow()
{
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStr(Str::UcsDetailName), this));
    m_nameField = new QLineEdit(this);
    SetControlId(m_nameField, kName);
    m_nameField->setReadOnly(true);
    nameRow->addWidget(m_nameField, 1);
    layout->addLayout(nameRow);

    const Str groups[4] = {Str::UcsDetailOrigin, Str::UcsDetailXAxis, Str::UcsDetailYAxis, Str::UcsDetailZAxis};
    auto* groupsRow = new QHBoxLayout;
    for (int g = 0; g < 4; ++g) {
        auto* box = new QGroupBox(QStr(groups[g]), this);
        auto* grid = new QGridLayout(box);
        for (int i = 0; i < 3; ++i) {
            // Numbers the fields through all four groups. The Y axis group has g = 2, so its
            // second field is n = 7, with label id 4761 and value id 3808. The twelve value ids
            // end at 3812, just before the combo's 3813.
            const int n = 3 * g + i;
            m_labels[n] = new QLabel(box);
            SetControlId(m_labels[n], kFirstLabel + static_cast<std::uint32_t>(n));
            m_values[n] = new QLineEdit(box);
            SetControlId(m_values[n], kFirstValue + static_cast<std::uint32_t>(n));
            m_values[n]->setReadOnly(true);
            m_values[n]->setMinimumWidth(110);
            grid->addWidget(m_labels[n], i, 0);
            grid->addWidget(m_values[n], i, 1);
        }
        groupsRow->addWidget(box);
    }
    layout->addLayout(groupsRow);

    auto* referenceRow = new QHBoxLayout;
    auto* referenceLabel = new QLabel(QStr(Str::UcsDetailRelative), this);
    m_reference = new QComboBox(this);
    SetControlId(m_reference, kReference);
    referenceLabel->setBuddy(m_reference);
    referenceRow->addWidget(referenceLabel);
    referenceRow->addWidget(m_reference, 1);
    layout->addLayout(referenceRow);
    connect(m_reference, &QComboBox::currentIndexChanged, this, [this] { OnReferenceChanged(); });

    // OK is the one button, as there is nothing here to change or take back.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    SetControlId(buttons->button(QDialogButtonBox::Ok), krt::id::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { RunOk(); });
    layout->addWidget(buttons);
}

bool CUcsDetailDialog::OnInitDialog()
{
    // Each group takes three consecutive labels: g = 1 names labels 3 to 5.
    for (std::size_t g = 0; g < 4; ++g)
        SetDlgItemsAxisNames(m_document, qor::LoadStr(Str::AxisLabelFormat), m_labels[3 * g], m_labels[3 * g + 1],
                             m_labels[3 * g + 2]);
    m_nameField->setText(QStr(m_name));
    // Filling the combo changes its current index, which would run OnReferenceChanged on a
    // half-filled list. The signals stay blocked until the method returns.
    const QSignalBlocker quiet(m_reference);
    m_reference->clear();
    // World comes first, so index 0 is there even when the document has no UCS of its own.
    m_reference->addItem(QStr(Str::UcsWorldName),
                         QVariant::fromValue(reinterpret_cast<quintptr>(GetPredefinedUcs(1u))));
    qor::CData::CUcsIterator walk(*m_document.GetData());
    while (const qor::CUcs* ucs = walk.GetNext())
        m_reference->addItem(QStr(ucs->GetName()), QVariant::fromValue(reinterpret_cast<quintptr>(ucs)));
    m_reference->setCurrentIndex(0);
    // The blocker is still active, so selecting index 0 sends no signal and the first numbers have
    // to be computed by this direct call.
    OnReferenceChanged();
    return true;
}

void CUcsDetailDialog::OnReferenceChanged()
{
    const auto* ucs = reinterpret_cast<const qor::CUcs*>(m_reference->currentData().value<quintptr>());
    // An entry holding a null address falls back to a default-constructed system.
    const krt::geom::CRightRefSys reference = ucs ? ucs->GetRefSys() : krt::geom::CRightRefSys();
    const std::array<double, 12> values = UcsDetailValues(m_system, reference);
    // The order of the twelve values has to match the field numbering in setupWindow: 0 to 2 are
    // the origin, followed by the X, Y and Z axes.
    for (int n = 0; n < 12; ++n)
        m_values[n]->setText(QString::fromStdString(krt::StringDaDouble(values[n], 0, 6).str()));
}
