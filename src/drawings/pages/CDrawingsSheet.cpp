/*
 * Hosts the drawings page in a modal dialog and sends OK and Cancel to the page first and the base
 * dialog second, except during a name edit, when only that edit is settled.
 */
#include "drawings/pages/CDrawingsSheet.h"

#include "drawings/pages/CDrawingsPage.h"
#include "platform/window/GPropertySheet.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QVBoxLayout>

CDrawingsSheet::CDrawingsSheet(CQUOR* quor, QWidget* parent) : CQUORDialog(parent, kTemplate)
{
    setWindowTitle(QStr(qor::Str::DrawingsSheetTitle));
    auto* layout = new QVBoxLayout(this);
    auto* sheet = new krt::GPropertySheet(this);
    m_page = new CDrawingsPage(quor, sheet);
    sheet->AddPage(m_page);
    layout->addWidget(sheet, 1);
    layout->addWidget(CreateOkCancel());
    resize(620, 420);
}

void CDrawingsSheet::OnOK()
{
    if (m_page->IsEditingName()) {
        m_page->CommitNameEdit();
        return;
    }
    // The page writes its drawings before the base class finishes the dialog.
    m_page->OnOK();
    CQUORDialog::OnOK();
}

void CDrawingsSheet::OnCancel()
{
    if (m_page->IsEditingName()) {
        m_page->CancelNameEdit();
        return;
    }
    m_page->OnCancel();
    CQUORDialog::OnCancel();
}

bool CDrawingsSheet::PreTranslateMessage(krt::GMsg& msg)
{
    // Returning false passes the key on unhandled; the base call might otherwise take Return or
    // Escape for the dialog's own buttons.
    if (m_page->IsEditingName() && msg.message == krt::wm::KeyDown &&
        (msg.wParam == krt::vk::Return || msg.wParam == krt::vk::Escape))
        return false;
    return CQUORDialog::PreTranslateMessage(msg);
}

void RunDrawingsDialog(CQUOR& document, QWidget* parent)
{
    CDrawingsSheet sheet(&document, parent);
    sheet.doModal();
}
