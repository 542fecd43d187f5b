/*
 * Edits a linetype's name, description and dashes, with a second dialog for a single text dash.
 * Dash edits go straight into the linetype: a copy of the sequence is changed and set back, and
 * Rebuild lists it again. A memento taken at construction lets Cancel undo them, while the name
 * and description are written only when OnOK has passed its checks. The collection classes let the
 * same name check run against a linetype table or a loader. The text dash dialog works the other
 * way round and leaves the caller's text alone until its own OK.
 */
#include "dialogs/tables/CEditLtypeDialog.h"

#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/EntryDialogs.h"
#include "platform/exchange/linetypes/CLtypeLoader.h"
#include "platform/exchange/linetypes/LtypePattern.h"
#include "platform/kit/Numbers.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/MessageBox.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <numbers>

using qor::CLtype;
using qor::Str;

namespace {

constexpr std::uint32_t kExclamation = 0x30;

// Sets the control id and returns the widget with its own type, so that creating, numbering and
// storing it fit in one expression.
template <class W>
W* Named(W* widget, std::uint32_t id)
{
    krt::GDlg::SetControlId(widget, id);
    return widget;
}

QString FirstLine(const QString& text)
{
    // Text without a line break comes back whole, "A\nB" gives "A", and a leading break gives an
    // empty string.
    return text.section(QLatin1Char('\n'), 0, 0);
}

} // namespace

// --- collections

CLtype* CLtypeTableCollection::Find(const krt::String& name)
{
    // OnOK uses this to look for a name clash; the hit may be the very linetype being edited.
    return m_table.Find(name);
}

void CLtypeTableCollection::Add(CLtype* ltype)
{
    m_table.Add(ltype);
}

void CLtypeTableCollection::Remove(CLtype* ltype)
{
    m_table.Remove(ltype);
}

// The same interface over the linetypes of a loader, so the dialog need not know which of the two
// it works on.
CLtype* CLoadLtypeCollection::Find(const krt::String& name)
{
    return m_loader.FindLtype(name);
}

void CLoadLtypeCollection::Add(CLtype* ltype)
{
    m_loader.AddLtype(ltype);
}

void CLoadLtypeCollection::Remove(CLtype* ltype)
{
    m_loader.RemoveLtype(ltype);
}

// --- the linetype

CEditLtypeDialog::CEditLtypeDialog(CQUOR& document, ILtypeCollection& collection, CLtype& ltype, QWidget* parent)
    : CQUORDialog(parent, kTemplate), m_document(document), m_collection(collection), m_ltype(ltype),
      m_start(ltype.CreateMemento())
{
    setWindowTitle(QStr(Str::DlgEditLtypeTitle));
}

bool CEditLtypeDialog::HasLtypeChanged() const
{
    // Compares with the state at construction. Dash edits count at once, but text typed into the
    // name or description does not until OnOK has stored it.
    return m_ltype.HasChanged(*m_start);
}

void CEditLtypeDialog::setupWindow()
{
    m_name = Named(new QLineEdit(this), kName);
    m_name->setMaxLength(255);
    m_description = Named(new QLineEdit(this), kDescription);
    m_dashes = Named(new QTableWidget(0, 2, this), kDashes);
    m_dashes->setHorizontalHeaderLabels({QStr(Str::ColDash), QStr(Str::ColDashInfo)});
    // Whole rows and one at a time: SelectedDash relies on this when it takes the row of the first
    // selected cell.
    m_dashes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dashes->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are formatted text, not the values themselves, so changes have to go through
    // EditDash.
    m_dashes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dashes->verticalHeader()->hide();
    m_dashes->horizontalHeader()->setStretchLastSection(true);
    m_dashes->setMinimumSize(360, 180);
    m_dashes->setColumnWidth(0, 90);
    auto* addLine = Named(new QPushButton(QStr(Str::DlgAddLine), this), kAddLine);
    auto* addPoint = Named(new QPushButton(QStr(Str::DlgAddPoint), this), kAddPoint);
    auto* addSpace = Named(new QPushButton(QStr(Str::DlgAddSpace), this), kAddSpace);
    auto* addText = Named(new QPushButton(QStr(Str::DlgAddText), this), kAddText);
    m_edit = Named(new QPushButton(QStr(Str::DlgEditDash), this), kEdit);
    m_delete = Named(new QPushButton(QStr(Str::DlgDeleteDash), this), kDelete);

    auto* form = new QFormLayout;
    form->addRow(QStr(Str::DlgName), m_name);
    form->addRow(QStr(Str::DlgDescription), m_description);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {addLine, addPoint, addSpace, addText, m_edit, m_delete}) {
        // Keeps Enter for the dialog's default button when one of these has the focus.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* dashRow = new QHBoxLayout;
    dashRow->addWidget(m_dashes, 1);
    dashRow->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStr(Str::DlgDashes), this));
    layout->addLayout(dashRow, 1);
    layout->addWidget(CreateOkCancel());

    connect(m_dashes, &QTableWidget::itemSelectionChanged, this, [this] { RowSelected(); });
    // Lines and spaces share one prompt for a length; the factor sets the stored sign, positive
    // for a line and negative for a space.
    connect(addLine, &QPushButton::clicked, this, [this] { AddLength(Str::DashLengthTitle, 1.0); });
    connect(addSpace, &QPushButton::clicked, this, [this] { AddLength(Str::DashLengthTitle, -1.0); });
    connect(addPoint, &QPushButton::clicked, this, [this] {
        qor::CLtypeComplexDashSeq dashes = m_ltype.GetDashSeq();
        // A simple dash of length zero stands for a point, so there is nothing to ask for.
        dashes.AddDashDouble(0.0);
        m_ltype.SetDashSeq(dashes);
        Rebuild();
    });
    connect(addText, &QPushButton::clicked, this, [this] {
        qor::TEXT_3D text(qor::CTextContext({}, 0.1, 0.0, 1.0, 0.0), qor::GetStyleStandard(*m_document.GetData()),
                          krt::geom::PNT_3D{});
        // The dialog edits the local text, so leaving it without OK adds no dash.
        CEditLtypeTestDashDialog dialog(m_document, text, this);
        if (dialog.doModal() != krt::id::Ok)
            return;
        qor::CLtypeComplexDashSeq dashes = m_ltype.GetDashSeq();
        dashes.AddDashText(text);
        m_ltype.SetDashSeq(dashes);
        Rebuild();
    });
    connect(m_edit, &QPushButton::clicked, this, [this] { EditDash(); });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // Without a selection the row is -1, which must not reach the unsigned index.
        if (const int row = SelectedDash(); row >= 0) {
            qor::CLtypeComplexDashSeq dashes = m_ltype.GetDashSeq();
            dashes.RemoveDash(static_cast<std::uint32_t>(row));
            m_ltype.SetDashSeq(dashes);
            Rebuild();
        }
    });
}

bool CEditLtypeDialog::OnInitDialog()
{
    m_name->setText(QStr(m_ltype.GetName()));
    m_description->setText(QStr(m_ltype.GetDescription()));
    Rebuild();
    return true;
}

void CEditLtypeDialog::Rebuild()
{
    // The table is filled anew with one row for each dash in sequence order, so a row number
    // serves directly as a dash index. Sorting the table would break that.
    m_dashes->setRowCount(0);
    for (std::uint32_t i = 0; i < m_ltype.GetNoDashes(); ++i) {
        const qor::ILtypeComplexDash& dash = m_ltype.GetDash(i);
        QString kind;
        QString info;
        // Text is tested before the length because a text dash has a length too and would
        // otherwise be listed as a line, point or space.
        if (!dash.IsSimple()) {
            const qor::TEXT_3D& text = *dash.GetText();
            kind = QStr(Str::DashText);
            info = QStr(krt::krt_sprintf("%s %s %.3f (%.3f,%.3f)", text.GetText(),
                                         text.GetStyle() ? text.GetStyle()->GetName() : krt::String(),
                                         text.Context().GetHeight(), text.GetBasePoint().x, text.GetBasePoint().y));
        } else if (dash.GetLength() > 0) {
            kind = QStr(Str::DashLine);
            info = QStr(krt::krt_sprintf("%f", dash.GetLength()));
        } else if (dash.GetLength() == 0) {
            kind = QStr(Str::DashPoint);
        } else {
            kind = QStr(Str::DashSpace);
            // A space is stored as a negative length and shown without its sign: -0.5 appears as
            // 0.5.
            info = QStr(krt::krt_sprintf("%f", std::fabs(dash.GetLength())));
        }
        const int row = m_dashes->rowCount();
        m_dashes->insertRow(row);
        m_dashes->setItem(row, 0, new QTableWidgetItem(kind));
        m_dashes->setItem(row, 1, new QTableWidgetItem(info));
    }
    // Refilling the table drops the selection, so there is nothing to edit or delete until a row
    // is chosen again.
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);
}

int CEditLtypeDialog::SelectedDash() const
{
    // A selected row yields an item for each of its cells, all with the same row number, so the
    // first is enough. The result is -1 when nothing is selected.
    const QList<QTableWidgetItem*> selected = m_dashes->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->row();
}

void CEditLtypeDialog::RowSelected()
{
    const int row = SelectedDash();
    m_delete->setEnabled(row >= 0);
    // A point has no length to change and can only be deleted, while a text dash can be edited
    // whatever its length. The row test comes first because -1 would turn into the index
    // 4294967295.
    const bool editable = row >= 0 && (!m_ltype.GetDash(static_cast<std::uint32_t>(row)).IsSimple() ||
                                       m_ltype.GetDash(static_cast<std::uint32_t>(row)).GetLength() != 0);
    m_edit->setEnabled(editable);
}

void CEditLtypeDialog::AddLength(Str title, double sign)
{
    // The prompt starts from 1.0 and gives back the length without regard to the kind of dash.
    // Entering 2.5 stores 2.5 for a line and -2.5 for a space; leaving the prompt without OK
    // changes nothing.
    double value = 1.0;
    if (DlgGetDouble(this, qor::LoadStr(title), &value, false, false, true) != krt::id::Ok)
        return;
    qor::CLtypeComplexDashSeq dashes = m_ltype.GetDashSeq();
    dashes.AddDashDouble(sign * value);
    m_ltype.SetDashSeq(dashes);
    Rebuild();
}

void CEditLtypeDialog::EditDash()
{
    const int row = SelectedDash();
    if (row < 0)
        return;
    const auto index = static_cast<std::uint32_t>(row);
    // This is a reference, while the edits below go to a copy of the sequence. The old sign and
    // length therefore have to be read before SetDashSeq replaces what the linetype holds.
    const qor::ILtypeComplexDash& dash = m_ltype.GetDash(index);
    if (dash.IsSimple()) {
        // RowSelected disables the button for a point as well; this covers a call that comes
        // another way.
        if (dash.GetLength() == 0)
            return;
        double value = std::fabs(dash.GetLength());
        if (DlgGetDouble(this, qor::LoadStr(Str::DashLengthTitle), &value, false, false, true) != krt::id::Ok)
            return;
        qor::CLtypeComplexDashSeq dashes = m_ltype.GetDashSeq();
        dashes.RemoveDash(index);
        // The prompt showed the absolute value, so the sign is put back from the old dash: a space
        // of -0.5 changed to 0.75 becomes -0.75. Removing and inserting at the same index keeps
        // its place in the pattern.
        dashes.InsertDashDouble(index, dash.GetLength() > 0 ? value : -value);
        m_ltype.SetDashSeq(dashes);
    } else {
        // A copy, so that cancelling leaves the dash as it was.
        qor::TEXT_3D text = *dash.GetText();
        CEditLtypeTestDashDialog dialog(m_document, text, this);
        if (dialog.doModal() != krt::id::Ok)
            return;
        qor::CLtypeComplexDashSeq dashes = m_ltype.GetDashSeq();
        // The text dialog has no field for the dash length, so the old one is carried over to the
        // new dash.
        const double length = dash.GetLength();
        dashes.RemoveDash(index);
        dashes.InsertDashText(index, text, length);
        m_ltype.SetDashSeq(dashes);
    }
    Rebuild();
}

bool CEditLtypeDialog::Refuse(Str text)
{
    messageBox(qor::LoadStr(text), qor::LoadStr(Str::Error), kExclamation);
    return false;
}

// Each failed check shows its error and returns with the dialog still open and the edits kept. The
// dashes are checked before the name.
void CEditLtypeDialog::OnOK()
{
    // This also makes sure that the first dash read below exists.
    if (m_ltype.GetNoDashes() < 2) {
        Refuse(Str::LtypeNeedsTwoDashes);
        return;
    }
    const qor::ILtypeComplexDash& first = m_ltype.GetDash(0);
    if (!first.IsSimple()) {
        Refuse(Str::LtypeFirstDashText);
        return;
    }
    // Zero passes, so a pattern may begin with a point as well as with a line.
    if (first.GetLength() < 0) {
        Refuse(Str::LtypeFirstDashSpace);
        return;
    }
    const krt::String name = KStr(FirstLine(m_name->text()));
    if (name.IsEmpty()) {
        Refuse(Str::LtypeNameEmpty);
        return;
    }
    // Finding the edited linetype itself is no clash, so OK with an unchanged name goes through.
    if (const CLtype* other = m_collection.Find(name); other && other != &m_ltype) {
        Refuse(Str::LtypeNameUsed);
        return;
    }
    // The dashes are already in the linetype; only the name and description are left to store,
    // with the flags passed through unchanged.
    m_ltype.SetLtype(name, m_ltype.GetFlags(), KStr(FirstLine(m_description->text())));
    CQUORDialog::OnOK();
}

void CEditLtypeDialog::OnCancel()
{
    // The buttons changed the linetype directly, so its first state has to be put back before the
    // dialog closes.
    m_ltype.SetMemento(*m_start);
    CQUORDialog::OnCancel();
}

// --- one text dash

CEditLtypeTestDashDialog::CEditLtypeTestDashDialog(CQUOR& document, qor::TEXT_3D& text, QWidget* parent)
    : CQUORDialog(parent, kTemplate), m_document(document), m_text(text)
{
    setWindowTitle(QStr(Str::DlgEditTextDashTitle));
}

void CEditLtypeTestDashDialog::setupWindow()
{
    auto* form = new QFormLayout;
    // The fields are not kept in members; OnInitDialog and OnOK find them again by the ids given
    // here.
    form->addRow(QStr(Str::DlgText), Named(new QLineEdit(this), kText));
    form->addRow(QStr(Str::DlgHeight), Named(new QLineEdit(this), kHeight));
    auto* style = Named(new QComboBox(this), kStyle);
    form->addRow(QStr(Str::DlgStyle), style);
    form->addRow(QStr(Str::DlgOffsetAlong), Named(new QLineEdit(this), kOffsetX));
    form->addRow(QStr(Str::DlgOffsetAcross), Named(new QLineEdit(this), kOffsetY));
    form->addRow(QStr(Str::DlgRotation), Named(new QLineEdit(this), kRotation));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(CreateOkCancel());
}

bool CEditLtypeTestDashDialog::OnInitDialog()
{
    // The text holds its rotation in radians, while the field shows it in the document's angle
    // units; OnOK converts it back.
    const IAngleConverter& angles = GetAngleConverter(m_document);
    Control<QLineEdit>(kText)->setText(QStr(m_text.GetText()));
    Control<QLineEdit>(kHeight)->setText(QStr(krt::ExactDoubleText(m_text.Context().GetHeight())));
    Control<QLineEdit>(kRotation)->setText(QStr(angles.RadAngleToString(m_text.Context().GetRotate())));
    Control<QLineEdit>(kOffsetX)->setText(QStr(krt::ExactDoubleText(m_text.GetBasePoint().x)));
    Control<QLineEdit>(kOffsetY)->setText(QStr(krt::ExactDoubleText(m_text.GetBasePoint().y)));
    auto* style = Control<QComboBox>(kStyle);
    style->clear();
    qor::CData::CStyleIterator styles(*m_document.GetData());
    // Each entry carries the address of its style, so OnOK needs no second search by name, and the
    // sort below moves the address along with its entry.
    while (qor::CStyle* item = styles.GetNext())
        style->addItem(QStr(item->GetName()), QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(item)));
    style->model()->sort(0);
    // The match ignores case. If the style is not in the list, the index is -1 and the box shows
    // no choice.
    if (m_text.GetStyle())
        style->setCurrentIndex(style->findText(QStr(m_text.GetStyle()->GetName()), Qt::MatchFixedString));
    return true;
}

void CEditLtypeTestDashDialog::OnOK()
{
    const QString text = FirstLine(Control<QLineEdit>(kText)->text());
    // An empty text keeps the dialog open without a message.
    if (text.isEmpty())
        return;
    double height = 0;
    double rotation = 0;
    double x = 0;
    double y = 0;
    // The checks stop at the first field that fails, before anything has been written to the text,
    // so a refused entry leaves it whole.
    if (!CheckEditDouble(*Control<QLineEdit>(kHeight), true, &height) ||
        !CheckEditDouble(*Control<QLineEdit>(kRotation), false, &rotation) ||
        !CheckEditDouble(*Control<QLineEdit>(kOffsetX), false, &x) ||
        !CheckEditDouble(*Control<QLineEdit>(kOffsetY), false, &y))
        return;
    const IAngleConverter& angles = GetAngleConverter(m_document);
    // Brings the angle into a single positive turn. fmod keeps the sign, so -90 degrees stays at
    // about -1.571 and becomes 4.712, or 270 degrees, after the addition below; 450 degrees comes
    // out as 1.571, or 90.
    double radians = std::fmod(angles.UnitsToRadians(rotation), 2 * std::numbers::pi);
    if (radians < 0)
        radians += 2 * std::numbers::pi;
    m_text.Context().SetText(KStr(text));
    m_text.Context().SetRotate(radians);
    m_text.Context().SetHeight(height);
    // The dialog shows no third coordinate, so the old one is kept.
    m_text.SetBasePoint({x, y, m_text.GetBasePoint().z});
    auto* style = Control<QComboBox>(kStyle);
    // With no entry chosen the text keeps the style it had.
    if (style->currentIndex() >= 0)
        m_text.SetStyle(reinterpret_cast<qor::CStyle*>(style->currentData().value<quintptr>()));
    CQUORDialog::OnOK();
}
