/*
 * Edits the function codes of the tablet buttons in a modal dialog. The constructor copies the
 * settings and builds one combo box per shown button, OnOK reads the choices back into that copy,
 * and configDigit hands the copy to the caller only after OK.
 */
#include "core/digit/CDlgConfigDigit.h"

#include "platform/kit/Numbers.h"
#include "resources/strings/Str.h"

#include "platform/window/GWnd.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

QString Text(qor::Str id)
{
    return QString::fromStdString(qor::LoadStr(id).str());
}

// The functions a button can have, by the code the controller acts on.
constexpr struct
{
    // Stored as the combo item's data, so OnOK reads codes back whatever the order or the
    // translated text.
    std::int32_t code;
    qor::Str name;
} kFunctions[] = {
    {0, qor::Str::DigitFunctionPoint},         {2, qor::Str::DigitFunctionLine},
    {4, qor::Str::DigitFunctionLineFromLast},  {5, qor::Str::DigitFunctionPline},
    {6, qor::Str::DigitFunctionPlineFromLast}, {8, qor::Str::DigitFunctionEnter},
};

} // namespace

CDlgConfigDigit::CDlgConfigDigit(QWidget* parent, const TDataDigit& data) : krt::GDlg(parent, kTemplate), m_data(data)
{
    setWindowTitle(Text(qor::Str::DigitSetupCaption));
    auto* rows = new QFormLayout;
    // Buttons count from 1, while combos and control ids count from 0: button 1 uses slot 0 and id
    // 4841, button 5 slot 4 and id 4845.
    for (int button = 1; button <= kShownButtons; ++button) {
        auto* combo = new QComboBox(this);
        for (const auto& function : kFunctions)
            combo->addItem(Text(function.name), function.code);
        // A code the list does not name acts as a plain point.
        const int at = combo->findData(m_data.buttonFunction[static_cast<std::size_t>(button)]);
        // An unlisted code such as 3 selects the first entry, so pressing OK replaces it with 0.
        combo->setCurrentIndex(at < 0 ? 0 : at);
        SetControlId(combo, kFirstButtonCombo + static_cast<std::uint32_t>(button - 1));
        m_functions[static_cast<std::size_t>(button - 1)] = combo;
        rows->addRow(QString::fromStdString(krt::krt_sprintf(qor::LoadStr(qor::Str::DigitButton).view(), button).str()),
                     combo);
    }
    auto* state = new QLabel(Text(m_data.calibrated ? qor::Str::DigitCalibrated : qor::Str::DigitNotCalibrated), this);
    SetControlId(state, kCalibrationState);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addWidget(state);
    layout->addWidget(CreateOkCancel());
}

void CDlgConfigDigit::OnOK()
{
    // Entries 0 and 6 to 15 have no combo and keep the values they came with.
    for (int button = 1; button <= kShownButtons; ++button)
        m_data.buttonFunction[static_cast<std::size_t>(button)] =
            m_functions[static_cast<std::size_t>(button - 1)]->currentData().toInt();
    EndDialog(krt::id::Ok);
}

int configDigit(krt::GWnd* parent, CDigit* digit, TDataDigit& data)
{
    (void)digit; // the settings are edited as given; the caller stores them
    CDlgConfigDigit dialog(parent, data);
    // On cancel the caller's data stays untouched.
    if (dialog.doModal() != krt::id::Ok)
        return 0;
    data = dialog.GetData();
    return 1;
}
