/*
 * Shows linetypes in a list and writes edits straight into the selected one, so the page keeps no
 * copy of its own. FillList picks the rows by the filter and drops the selection; choosing a row
 * hands the linetype to the run, and UpdateDetails then loads the fields from there. Typing in a
 * field goes the other way, into the linetype or the run's new scale, and redraws the list where
 * it shows the value. ValidateName and OnKillActive check afterwards what typing has already
 * stored.
 */
#include "dialogs/tables/CQUORLtypePropertyPage.h"

#include "core/CQUOR.h"
#include "dialogs/common/CTableItemList.h"
#include "dialogs/common/ItemPainters.h"
#include "dialogs/tables/CEditLtypeDialog.h"
#include "dialogs/tables/CLtypeLoadDialog.h"
#include "platform/kit/Numbers.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/MessageBox.h"

#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using qor::CLtype;
using qor::Str;

namespace {

constexpr std::uint32_t kExclamation = 0x30;
// Limits the fields and is applied again by the handlers that store text.
constexpr int kMaxText = 99;
// Exclusive upper bound: a scale of 1e100 itself is refused in OnKillActive.
constexpr double kLargestScale = 1e100;

} // namespace

CQUORLtypePropertyPage::CQUORLtypePropertyPage(CLayerLtypeCtrlDlg& run, CQUOR& document)
    : CQUORLayerLtypePropertyPage(run, document, kTemplate, qor::LoadStr(Str::DlgPageLtype))
{
    // Returns the widget with its own type, so creating it, numbering it and storing it fit in one
    // expression.
    const auto control = [](auto* widget, std::uint32_t id) {
        krt::GDlg::SetControlId(widget, id);
        return widget;
    };
    m_list = control(
        new CTableItemList(
            this, {QStr(Str::ColPageLtypeName), QStr(Str::ColPageLtypeLook), QStr(Str::ColPageLtypeDescription)},
            [](const CTableItemList::Cell& cell) {
                // The cast relies on FillList, which puts nothing but linetypes into the rows.
                const CLtype& ltype = static_cast<const CLtype&>(cell.item);
                cell.painter.fillRect(cell.rect, cell.palette.color(QPalette::Base));
                cell.painter.setPen(cell.palette.color(QPalette::Text));
                if (cell.column == 0) {
                    if (cell.selected) {
                        // The bar hugs the name instead of filling the cell: a 60 pixel name gives
                        // a 64 pixel bar from left + 2, which leaves 2 pixels on each side of text
                        // drawn at left + 4. A long name is capped at the cell's width.
                        const int width =
                            std::min(cell.painter.fontMetrics().horizontalAdvance(QStr(ltype.GetFullName())) + 4,
                                     cell.rect.width());
                        cell.painter.fillRect(QRect(cell.rect.left() + 2, cell.rect.top(), width, cell.rect.height()),
                                              cell.palette.color(QPalette::Highlight));
                        cell.painter.setPen(cell.palette.color(QPalette::HighlightedText));
                    }
                    cell.painter.drawText(cell.rect.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                                          QStr(ltype.GetFullName()));
                } else if (cell.column == 1) {
                    // QRect::bottom() is the last row inside the rectangle, so one is added to
                    // pass the edge below it.
                    DrawLtypeSample(cell.painter, &ltype, cell.rect.left(), cell.rect.right(), cell.rect.top(),
                                    cell.rect.bottom() + 1, 2);
                } else if (!ltype.IsByLayer() && !ltype.IsByBlock()) {
                    cell.painter.drawText(cell.rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                                          QStr(ltype.GetDescription()));
                }
            },
            false),
        kList);
    m_list->setMinimumHeight(180);
    m_list->setColumnWidth(0, 180);
    m_list->setColumnWidth(1, 180);
    // Asks for the verdict on the typed name without a report, unlike OnKillActive, which wants
    // one.
    m_list->SetSelectionGuard([this] { return ValidateName(false); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });

    m_filter = control(new QComboBox(this), kFilter);
    FillFilter();
    auto* show = new QLabel(QStr(Str::DlgShow), this);
    show->setBuddy(m_filter);
    auto* makeCurrent = control(new QPushButton(QStr(Str::DlgLtypeCurrent), this), kMakeCurrent);
    m_current = control(new QLabel(this), kCurrent);
    m_current->setMinimumWidth(120);
    auto* load = control(new QPushButton(QStr(Str::DlgLoad), this), kLoad);
    m_delete = control(new QPushButton(QStr(Str::DlgDelete), this), kDelete);
    auto* edit = control(new QPushButton(QStr(Str::DlgEdit), this), kEdit);
    m_nameLabel = control(new QLabel(QStr(Str::DlgName), this), kNameLabel);
    m_name = control(new CEditLLDlg(*this, this), kName);
    m_nameLabel->setBuddy(m_name);
    m_descriptionLabel = control(new QLabel(QStr(Str::DlgDescription), this), kDescriptionLabel);
    m_description = control(new QLineEdit(this), kDescription);
    m_description->setMaxLength(kMaxText);
    m_descriptionLabel->setBuddy(m_description);
    m_scale = control(new QLineEdit(this), kScale);
    m_scale->setMaxLength(kMaxText);
    auto* scaleLabel = new QLabel(QStr(Str::DlgGlobalScale), this);
    scaleLabel->setBuddy(m_scale);

    auto* top = new QHBoxLayout;
    top->addWidget(show);
    top->addWidget(m_filter);
    top->addStretch(1);
    top->addWidget(makeCurrent);
    top->addWidget(m_current, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {load, m_delete, edit})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(buttons);
    auto* details = new QGroupBox(this);
    auto* grid = new QGridLayout(details);
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(m_descriptionLabel, 1, 0);
    grid->addWidget(m_description, 1, 1);
    grid->addWidget(scaleLabel, 2, 0);
    grid->addWidget(m_scale, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(details);
    QWidget* previous = m_filter;
    // Each call links one pair, so previous has to move along to form a single chain from the
    // filter to the scale.
    for (QWidget* w :
         std::initializer_list<QWidget*>{makeCurrent, m_list, load, m_delete, edit, m_name, m_description, m_scale}) {
        setTabOrder(previous, w);
        previous = w;
    }

    // activated comes from the user's choice alone, so filling the combo in code does not refill
    // the list.
    connect(m_filter, qOverload<int>(&QComboBox::activated), this, [this] { FillList(); });
    connect(makeCurrent, &QPushButton::clicked, this, [this] {
        if (Run().MakeSelectedLtypeCurrent())
            m_current->setText(QStr(Run().GetCurrentLtype()->GetFullName()));
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (Run().DeleteSelectedLtype()) {
            UpdateDetails();
            FillList();
        }
    });
    connect(edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
    // textEdited is not emitted by setText, so UpdateDetails can load the fields without writing
    // back into the linetype.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        CLtype* ltype = Run().GetSelectedLtype();
        if (!CLayerLtypeCtrlDlg::IsLtypeEditable(ltype))
            return;
        // The name is stored at each keystroke, even one that ValidateName will refuse; 120 pasted
        // characters would be stored as the first 99.
        ltype->SetName(KStr(text.left(kMaxText)));
        // The label of the current linetype holds a copied text and must follow the renaming.
        if (ltype == Run().GetCurrentLtype())
            m_current->setText(QStr(ltype->GetFullName()));
        m_list->RedrawRows();
    });
    connect(m_description, &QLineEdit::textEdited, this, [this](const QString& text) {
        CLtype* ltype = Run().GetSelectedLtype();
        if (!CLayerLtypeCtrlDlg::IsLtypeEditable(ltype))
            return;
        // Name and flags are passed back as they are, because SetLtype takes all three together
        // and only the description changes.
        ltype->SetLtype(ltype->GetName(), ltype->GetFlags(), KStr(text.left(kMaxText)));
        m_list->RedrawRows();
    });
    // No range check here: on the way to 0.5 the field passes through 0, which must not be refused
    // while typing. OnKillActive checks the final value.
    connect(m_scale, &QLineEdit::textEdited, this,
            [this](const QString& text) { Run().SetNewLtypeScale(krt::krt_atof(text.left(kMaxText).toStdString())); });

    if (const CLtype* current = Run().GetCurrentLtype())
        m_current->setText(QStr(current->GetFullName()));
    // Shows six decimals, but the run keeps its exact scale until the user edits the field.
    m_scale->setText(QStr(krt::krt_sprintf("%lf", Run().GetNewLtypeScale())));
    // Comes last, since it reads the filter and ends in UpdateDetails, which uses the name and
    // description fields.
    FillList();
}

void CQUORLtypePropertyPage::FillList()
{
    // Keeps SelectionChanged quiet while the rows are exchanged, so that it does not select a
    // linetype or reload the details halfway.
    m_filling = true;
    m_list->ClearRowSelection();
    Run().SetSelectedLtypeItem(nullptr);
    std::vector<qor::ITableItem*> rows;
    qor::CData::CLtypeIterator ltypes(Run().GetData());
    const TableFilter filter = Filter();
    // Private linetypes are left out under every filter, All included.
    while (CLtype* ltype = ltypes.GetNext())
        if (!ltype->IsPrivate() && PassesFilter(*ltype, filter))
            rows.push_back(ltype);
    m_list->SetRows(std::move(rows));
    m_filling = false;
    // Needed explicitly, because the selection signals were ignored during the fill; with nothing
    // selected it empties the fields.
    UpdateDetails();
}

void CQUORLtypePropertyPage::SelectionChanged()
{
    if (m_filling)
        return;
    const std::vector<qor::ITableItem*> selected = m_list->SelectedItems();
    // An empty selection is passed on as null, so later edits do not reach the linetype chosen
    // before.
    Run().SetSelectedLtypeItem(selected.empty() ? nullptr : static_cast<CLtype*>(selected.front()));
    UpdateDetails();
}

void CQUORLtypePropertyPage::UpdateDetails()
{
    // Null when no row is selected; both fields are then emptied.
    const CLtype* ltype = Run().GetSelectedLtype();
    const bool editable = CLayerLtypeCtrlDlg::IsLtypeEditable(ltype);
    // The enabled state set here also decides whether ValidateName checks anything.
    for (QWidget* w : std::initializer_list<QWidget*>{m_nameLabel, m_name, m_descriptionLabel, m_description})
        w->setEnabled(editable);
    m_name->setText(ltype ? QStr(ltype->GetFullName()) : QString());
    m_description->setText(ltype ? QStr(ltype->GetDescription()) : QString());
    if (editable)
        m_name->setFocus();
}

bool CQUORLtypePropertyPage::ValidateName(bool report)
{
    // A disabled field means that the linetype cannot be edited, so its name is not the user's to
    // correct and must not block the page.
    if (!m_name->isEnabled())
        return true;
    // The typed name is already stored in the linetype, so CheckLtypeName counts that linetype too
    // and objects from the second match on.
    return RefuseName(CheckLtypeName(Run(), m_name->text().toStdString()), report);
}

void CQUORLtypePropertyPage::OnSetActive()
{
    // The rows are not filled again here; under Used or Unused the details are reloaded from the
    // selection.
    if (Filter() != TableFilter::All)
        UpdateDetails();
    CQUORLayerLtypePropertyPage::OnSetActive();
}

bool CQUORLtypePropertyPage::OnKillActive()
{
    // The name goes first, so a single problem is reported at a time; false refuses to leave the
    // page.
    if (!ValidateName(true))
        return false;
    // Positive, and bounded as every typed number is: an overflowing exponent must not give an infinite scale.
    const double scale = Run().GetNewLtypeScale();
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // along with 0 and negative values.
    if (!(scale > 0.0 && scale < kLargestScale)) {
        krt::MessageBox(this, qor::LoadStr(Str::LtypeScaleInvalid), qor::LoadStr(Str::Warning), kExclamation);
        m_scale->setFocus();
        return false;
    }
    return true;
}

void CQUORLtypePropertyPage::OnEdit()
{
    CLtype* ltype = Run().GetSelectedLtype();
    // A missing selection and a linetype that may not be edited get separate messages, and the
    // null test has to come first.
    if (!ltype) {
        krt::MessageBox(this, qor::LoadStr(Str::LtypeSelectToEdit), qor::LoadStr(Str::Warning), kExclamation);
        return;
    }
    if (!CLayerLtypeCtrlDlg::IsLtypeEditable(ltype)) {
        krt::MessageBox(this, qor::LoadStr(Str::LtypeNotEditable), qor::LoadStr(Str::Warning), kExclamation);
        return;
    }
    CLtypeTableCollection collection(*qor::GetMainLtypeTable(Run().GetData()));
    CEditLtypeDialog dialog(m_document, collection, *ltype, this);
    // Compares the object, not the name, since the dialog may have renamed it.
    if (dialog.doModal() == krt::id::Ok && ltype == Run().GetCurrentLtype())
        m_current->setText(QStr(ltype->GetFullName()));
    UpdateDetails();
    // Runs after Cancel too, and leaves no row selected.
    FillList();
}

void CQUORLtypePropertyPage::OnLoad()
{
    CLtypeLoadDialog dialog(m_document, this);
    // Results are taken over on OK alone, while the selection is dropped and the list refilled in
    // either case.
    if (dialog.doModal() == krt::id::Ok)
        for (const krt::Ref<CLtype>& ltype : dialog.GetResult())
            Run().AddLoadedLtype(ltype.get());
    Run().SetSelectedLtypeItem(nullptr);
    FillList();
}
