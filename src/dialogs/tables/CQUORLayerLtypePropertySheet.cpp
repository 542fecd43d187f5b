/*
 * Runs the modal layer and linetype sheet over one shared CLayerLtypeCtrlDlg and holds the
 * behaviour its two pages have in common. ShowLayerLtypeDlg creates the run, shows the sheet and
 * then reverts the run on Cancel or applies it otherwise. A typed name is checked through the
 * page's ValidateName when the focus moves on within the sheet, and OK must pass
 * ValidateActivePage before the base dialog handles it.
 */
#include "dialogs/tables/CQUORLayerLtypePropertySheet.h"

#include "core/CQUOR.h"
#include "dialogs/tables/CQUORLayerPropertyPage.h"
#include "dialogs/tables/CQUORLtypePropertyPage.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/window/MessageBox.h"
#include "view/CQUORView.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

namespace {

constexpr std::uint32_t kExclamation = 0x30;

} // namespace

// --- the name edit

CEditLLDlg::CEditLLDlg(CQUORLayerLtypePropertyPage& page, QWidget* parent) : QLineEdit(parent), m_page(page)
{
    // The layer page cuts typed names to the same 99 characters with its kMaxName, so the two
    // limits have to change together.
    setMaxLength(99);
}

void CEditLLDlg::focusOutEvent(QFocusEvent* event)
{
    QWidget* next = QApplication::focusWidget();
    const bool toCancel = next && next->objectName() == QString::number(krt::id::Cancel);
    const bool inside = next && window()->isAncestorOf(next);
    // ValidateName comes last because it can open a message box and move the focus. A widget in
    // another window does not count as inside, so moving there checks nothing. On a refusal the
    // base handler is skipped, and QLineEdit does not emit editingFinished.
    if (inside && !toCancel && event->reason() != Qt::ActiveWindowFocusReason && !m_page.ValidateName())
        return; // the page has put the focus back here
    QLineEdit::focusOutEvent(event);
}

CTriStateCheck::CTriStateCheck(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    setTristate(true);
}

void CTriStateCheck::nextCheckState()
{
    // PartiallyChecked can only come from setCheckState, when the selected layers differ; a click
    // on such a box gives Checked.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// --- the page base

CQUORLayerLtypePropertyPage::CQUORLayerLtypePropertyPage(CLayerLtypeCtrlDlg& run, CQUOR& document,
                                                         std::uint32_t templateId, const krt::String& title)
    : GPropertyPage(title), m_document(document), m_run(&run)
{
    krt::GDlg::SetControlId(this, templateId);
}

void CQUORLayerLtypePropertyPage::ShowMessage(const krt::String& caption, const krt::String& text, std::uint32_t flags)
{
    krt::MessageBox(this, text, caption, flags);
}

void CQUORLayerLtypePropertyPage::OnSetActive()
{
    m_run->SetMsgNotification(this);
}

TableFilter CQUORLayerLtypePropertyPage::Filter() const
{
    return static_cast<TableFilter>(m_filter->currentData().toInt());
}

void CQUORLayerLtypePropertyPage::FillFilter()
{
    m_filter->clear();
    m_filter->addItem(QStr(Str::FilterAll), static_cast<int>(TableFilter::All));
    m_filter->addItem(QStr(Str::FilterAllUsed), static_cast<int>(TableFilter::Used));
    m_filter->addItem(QStr(Str::FilterAllUnused), static_cast<int>(TableFilter::Unused));
    m_filter->setCurrentIndex(0);
}

// An empty `refusal` means the name is accepted. With `report` false the verdict is the same, but
// no box opens and the focus stays where it is.
bool CQUORLayerLtypePropertyPage::RefuseName(const std::optional<qor::Str>& refusal, bool report)
{
    if (!refusal)
        return true;
    if (report) {
        krt::MessageBox(this, qor::LoadStr(*refusal), qor::LoadStr(Str::Warning), kExclamation);
        m_name->setFocus();
    }
    return false;
}

// --- the sheet

CQUORLayerLtypePropertySheet::CQUORLayerLtypePropertySheet(QWidget* parent, CQUOR& document, CLayerLtypeCtrlDlg& run,
                                                           int startPage)
    : CQUORDialog(parent, 0), m_sheet(new krt::GPropertySheet(this)), m_startPage(startPage)
{
    setWindowTitle(QStr(Str::LayerLtypeTitle));
    // The order of these calls fixes the page numbers that m_startPage and Page() use: 0 for
    // layers, 1 for linetypes.
    m_sheet->AddPage(new CQUORLayerPropertyPage(run, document));
    m_sheet->AddPage(new CQUORLtypePropertyPage(run, document));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_sheet, 1);
    layout->addWidget(CreateOkCancel());
    // Wide enough for every column of the layer list without scrolling.
    resize(820, 580);
}

CQUORLayerLtypePropertyPage& CQUORLayerLtypePropertySheet::Page(int index) const
{
    return static_cast<CQUORLayerLtypePropertyPage&>(*m_sheet->Page(index));
}

bool CQUORLayerLtypePropertySheet::OnInitDialog()
{
    m_sheet->SetActivePage(m_startPage == 1 ? 1 : 0);
    return true;
}

void CQUORLayerLtypePropertySheet::OnOK()
{
    if (!m_sheet->ValidateActivePage())
        return;
    CQUORDialog::OnOK();
}

int ShowLayerLtypeDlg(CQUOR* document, int page)
{
    if (!document)
        return krt::id::Cancel;
    // Declared before the run and the sheet, so the bracket stays open across the dialog and the
    // Apply or Revert that follows.
    krt::CEventBracket bracket(document->GetData()->GetDataTables().GetDataTablesSourceEvent());
    const auto run = krt::Ref<CLayerLtypeCtrlDlg>::Adopt(new CLayerLtypeCtrlDlg(*document));
    int code = krt::id::Cancel;
    {
        CQUORView* view = document->GetActiveView() ? document->GetActiveView()
                                                    : (document->GetNoViews() ? document->GetView(0) : nullptr);
        // The inner block destroys the sheet before the run is applied or reverted.
        CQUORLayerLtypePropertySheet sheet(dynamic_cast<QWidget*>(view), *document, *run, page);
        code = sheet.doModal();
    }
    if (code == krt::id::Cancel)
        run->Revert();
    else
        run->Apply();
    return code;
}
