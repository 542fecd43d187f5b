/*
 * Runs two modal dialogs that ask for a positive number: one also asks whether it is a radius or a
 * distance, the other offers a point instead. Each run function keeps its dialog on the stack, and
 * OnOK writes through the caller's pointers only after the entry has passed. setupWindow creates
 * the widgets that OnInitDialog and OnOK use, so it has to run first.
 */
#include "dialogs/entity/ValueDialogs.h"

#include "dialogs/common/CQUORDialog.h"
#include "dialogs/common/EntryDialogs.h"
#include "platform/kit/Numbers.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <optional>

using qor::Str;

namespace {

constexpr double kLimit = 1e100;

void SelectAndFocus(QLineEdit& edit)
{
    edit.selectAll();
    edit.setFocus();
}

// A positive number by the dialogs' number rule; nothing when refused.
std::optional<double> ReadPositive(const QLineEdit& edit)
{
    const std::optional<double> read = ReadFieldNumber(edit.text().left(511).toStdString());
    // Zero is refused like a negative number: 0 and -3 give nothing, 0.5 is returned.
    if (!read || *read <= 0.0)
        return std::nullopt;
    return read;
}

class CDlgFillet final : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10312,
        kEdit = 4817,
        kCombo = 4818,
    };

    CDlgFillet(QWidget* parent, double* value, bool* radius)
        : CQUORDialog(parent, kTemplate), m_value(value), m_radius(radius)
    {
        setWindowTitle(QStr(Str::FilletDlgCaption));
    }

    void setupWindow() override
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStr(Str::FilletDlgComputeWith), this));
        m_combo = new QComboBox(this);
        SetControlId(m_combo, kCombo);
        // Sorted as the list shows them: the distance first.
        m_combo->addItem(QStr(Str::FilletDlgDistance));
        m_combo->addItem(QStr(Str::FilletDlgRadius));
        layout->addWidget(m_combo);
        auto* prompt = new QLabel(QStr(Str::FilletDlgEnterValue), this);
        m_edit = new QLineEdit(this);
        SetControlId(m_edit, kEdit);
        prompt->setBuddy(m_edit);
        layout->addWidget(prompt);
        layout->addWidget(m_edit);
        layout->addWidget(CreateOkCancel());
    }
    bool OnInitDialog() override
    {
        // The index stands for the mode here and in OnOK, 0 for distance and 1 for radius, so the
        // order of the two addItem calls matters. Only the flag is preset from the caller; the
        // edit starts empty whatever the value holds.
        m_combo->setCurrentIndex(*m_radius ? 1 : 0);
        m_edit->clear();
        return true;
    }
    void OnOK() override
    {
        const std::optional<double> read = ReadPositive(*m_edit);
        // A refused entry keeps the dialog open with its text selected for retyping, and neither
        // of the caller's variables has changed.
        if (!read) {
            SelectAndFocus(*m_edit);
            return;
        }
        *m_value = *read;
        *m_radius = m_combo->currentIndex() == 1;
        CQUORDialog::OnOK();
    }

private:
    double* m_value;
    bool* m_radius;
    QComboBox* m_combo = nullptr;
    QLineEdit* m_edit = nullptr;
};

class CGetDoubleOffsetDialog final : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10586,
        kEdit = 3000,
        kPoint = 3,
    };

    CGetDoubleOffsetDialog(QWidget* parent, const krt::String& caption, double* value)
        : CQUORDialog(parent, kTemplate), m_value(value)
    {
        setWindowTitle(QStr(caption));
    }

    void setupWindow() override
    {
        auto* layout = new QVBoxLayout(this);
        auto* prompt = new QLabel(QStr(Str::DlgEnterValue), this);
        m_edit = new QLineEdit(this);
        SetControlId(m_edit, kEdit);
        prompt->setBuddy(m_edit);
        layout->addWidget(prompt);
        layout->addWidget(m_edit);
        QDialogButtonBox* buttons = CreateOkCancel();
        auto* point = buttons->addButton(QStr(Str::OffsetDlgPoint), QDialogButtonBox::ActionRole);
        SetControlId(point, kPoint);
        // With this policy Tab skips the button, and a click on it leaves the focus in the edit.
        point->setFocusPolicy(Qt::NoFocus);
        // Ends the dialog with its own result and without passing through OnOK, so the edit is not
        // read and an empty or refused entry does not stand in the way of choosing a point.
        connect(point, &QPushButton::clicked, this, [this] { EndDialog(kOffsetDialogPoint); });
        layout->addWidget(buttons);
    }
    bool OnInitDialog() override
    {
        // The caller's value is input too and must be set before the call: 2.5 appears as the
        // proposal, while 1e100, -1e100 or a NaN fails a comparison and leaves the edit empty.
        m_edit->setText(*m_value > -kLimit && *m_value < kLimit ? QStr(krt::ExactDoubleText(*m_value)) : QString());
        SelectAndFocus(*m_edit);
        return false;
    }
    void OnOK() override
    {
        const std::optional<double> read = ReadPositive(*m_edit);
        if (!read) {
            SelectAndFocus(*m_edit);
            return;
        }
        *m_value = *read;
        CQUORDialog::OnOK();
    }

private:
    double* m_value;
    QLineEdit* m_edit = nullptr;
};

} // namespace

int RunFilletDialog(QWidget* parent, double* value, bool* radius)
{
    CDlgFillet dialog(parent, value, radius);
    return dialog.doModal();
}

int RunGetDoubleOffsetDialog(QWidget* parent, const krt::String& caption, double* value)
{
    CGetDoubleOffsetDialog dialog(parent, caption, value);
    return dialog.doModal();
}
