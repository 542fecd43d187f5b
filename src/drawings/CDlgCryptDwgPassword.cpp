/*
 * Asks for a drawing's password in a modal dialog, and in a message box whether to try again. Each
 * edit goes through the validator, which capitalises it, and then through UpdateData, which stores
 * the text and switches OK. The caller's string is written only after the dialog has ended with
 * OK.
 */
#include "drawings/CDlgCryptDwgPassword.h"

#include "platform/window/MessageBox.h"
#include "resources/strings/Str.h"

#include <QtGui/QValidator>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// Letters typed into the password arrive in capitals.
class UpperCase final : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override
    {
        input = input.toUpper();
        // Capitals can differ in length from the typed text ("ß" becomes "SS"), so the cursor is
        // kept from standing past the end.
        position = std::min(position, static_cast<int>(input.size()));
        return Acceptable;
    }
};

} // namespace

CDlgCryptDwgPassword::CDlgCryptDwgPassword(QWidget* parent) : krt::GDlg(parent, kTemplate), m_edit(new QLineEdit(this))
{
    setWindowTitle(QString::fromStdString(qor::LoadStr(qor::Str::PasswordDlgCaption).str()));
    SetControlId(m_edit, kPasswordEdit);
    m_edit->setEchoMode(QLineEdit::Password);
    m_edit->setValidator(new UpperCase(m_edit));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromStdString(qor::LoadStr(qor::Str::PasswordDlgPrompt).str()), this));
    layout->addWidget(m_edit);
    layout->addWidget(CreateOkCancel());
    QObject::connect(m_edit, &QLineEdit::textChanged, this, [this] { UpdateData(); });
}

void CDlgCryptDwgPassword::UpdateData()
{
    m_password = krt::String(m_edit->text().toStdString());
    if (QWidget* ok = Control(krt::id::Ok))
        ok->setEnabled(!m_password.IsEmpty());
}

void CDlgCryptDwgPassword::OnOK()
{
    // UpdateData runs only when the text changes, so the field is read again here; OK without any
    // typing gives an empty password.
    m_password = krt::String(m_edit->text().toStdString());
    EndDialog(krt::id::Ok);
}

bool RunCryptDwgPasswordDialog(QWidget* parent, krt::String& password)
{
    CDlgCryptDwgPassword dialog(parent);
    if (dialog.doModal() != krt::id::Ok)
        return false;
    password = dialog.GetPassword();
    return true;
}

bool AskRetryDwgPassword(QWidget* parent)
{
    return krt::MessageBox(parent, static_cast<std::uint32_t>(qor::Str::AskRetryDwgPassword),
                           static_cast<std::uint32_t>(qor::Str::Error),
                           krt::mb::YesNo | krt::mb::IconQuestion) == krt::id::Yes;
}
