/*
 * Edits one string in a modal dialog: setupWindow builds the field, OnInitDialog fills it from the
 * caller's value, and OnOK writes the text back.
 */
#include "dialogs/common/CGetStringDialog.h"

#include "core/api/PickZoomSelect.h"
#include "platform/window/GWnd.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kMaxCharacters = 511;

} // namespace

// The prompt is copied because its label is built later, in setupWindow; the value is reached
// through the pointer and must outlive the dialog.
CGetStringDialog::CGetStringDialog(QWidget* parent, const krt::String& caption, const krt::String& prompt,
                                   krt::String* value)
    : CQUORDialog(parent, kTemplate), m_prompt(prompt), m_value(value)
{
    setWindowTitle(QStr(caption));
}

void CGetStringDialog::setupWindow()
{
    auto* prompt = new QLabel(QStr(m_prompt), this);
    SetControlId(prompt, kPrompt);
    m_edit = new QLineEdit(this);
    m_edit->setMaxLength(kMaxCharacters);
    SetControlId(m_edit, kEdit);
    prompt->setBuddy(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_edit);
    layout->addWidget(CreateOkCancel());
}

bool CGetStringDialog::OnInitDialog()
{
    m_edit->setText(QStr(*m_value));
    m_edit->selectAll();
    m_edit->setFocus();
    // False goes with the focus having been set here; the dialogs that leave the focus alone
    // return true.
    return false;
}

void CGetStringDialog::OnOK()
{
    if (!m_edit->text().isEmpty())
        *m_value = KStr(m_edit->text());
    CQUORDialog::OnOK();
}

// True means that OK was pressed, not that the value changed.
bool DlgGetString(krt::GWnd* parent, const krt::String& title, const krt::String& prompt, krt::String& value)
{
    CGetStringDialog dialog(parent, title, prompt, &value);
    return dialog.doModal() == krt::id::Ok;
}
