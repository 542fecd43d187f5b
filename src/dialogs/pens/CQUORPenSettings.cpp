/*
 * Edits the widths of 255 plot pens and the black-output switch on a working copy. setupWindow
 * copies the default printer's pens into m_pens; the handlers then change that copy, rewrite the
 * pen's row and refill the width combo. Widths are held in millimetres, and inches appear in shown
 * or typed text. The selected pen number, 0 for none, decides what the combo edits. OnOK checks
 * the whole copy for negative widths before it writes anything to the settings, so a refused OK
 * leaves them unchanged.
 */
#include "dialogs/pens/CQUORPenSettings.h"

#include "core/CSystemVars.h"
#include "dialogs/common/EntryDialogs.h"
#include "dialogs/common/ItemPainters.h"
#include "dialogs/common/LineWidthNames.h"
#include "platform/kit/Numbers.h"
#include "platform/model/tables/CColors.h"
#include "platform/window/MessageBox.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <cstdio>

using qor::Str;

namespace {

// Divides a stored width for display in inches and multiplies a typed one back: 0.254 mm is listed
// as 0.010000, and 0.01 typed becomes 0.254 mm.
constexpr double kMmPerInch = 25.4;
// ShowRow writes the colour into column 2 by a literal index, so that index and this constant have
// to move together.
constexpr int kColourColumn = 2;

// Formats one double into a fixed buffer; snprintf cuts a result longer than 63 characters to fit.
QString Printf(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

// The colour column: a 12 by 12 swatch in the middle of the cell, when the column is wide enough.
class CPenColourDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class paints the background and selection first; the swatch goes on top, so a
        // selected row does not cover it.
        QStyledItemDelegate::paint(painter, option, index);
        if (option.rect.width() <= 16)
            return;
        // In a cell 100 pixels wide that starts at x 0, center() gives 49, so the swatch covers x
        // 43 to 54.
        const QRect swatch(option.rect.center() - QPoint(6, 6), QSize(12, 12));
        painter->fillRect(swatch, krt::GColor::FromRef(index.data(Qt::UserRole).toUInt()).ToQColor());
    }
};

} // namespace

// The index is the line-width code that the combo stores as item data, so the order carries
// meaning. The count 24 is repeated in StandardIndex, fillComboLineWidth and selectComboLineWidth.
const double CQUORPenSettings::kStandardWidths[24] = {0.00, 0.05, 0.09, 0.13, 0.15, 0.18, 0.20, 0.25,
                                                      0.30, 0.35, 0.40, 0.50, 0.53, 0.60, 0.70, 0.80,
                                                      0.90, 1.00, 1.06, 1.20, 1.40, 1.58, 2.00, 2.11};

// Starts without rows; setupWindow adds them. Selection is one whole row at a time, which lets the
// dialog take the pen number from the top row of the selected range.
CQUORPenSettingsPenList::CQUORPenSettingsPenList(QWidget* parent) : QTableWidget(0, 4, parent)
{
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A view does not take ownership of a column delegate; as a child of the table it is deleted
    // with it.
    setItemDelegateForColumn(kColourColumn, new CPenColourDelegate(this));
}

// The callback draws an entry from its item data and keeps a reference to the document, which must
// therefore outlive the combo. It reads m_other while painting, so the entry shows whatever
// SetOtherWidth stored last.
CQUORLineWidthComboPen::CQUORLineWidthComboPen(const CQUOR& document, QWidget* parent)
    : COwnerDrawCombo(
          [this, &document](const TDrawItem& item) {
              if (item.data >= 0 && item.data <= 31) {
                  DrawItemLineWidth(item, &document, nullptr, 0);
                  return;
              }
              if (!item.enabled)
                  return;
              QPainter& painter = item.painter;
              painter.fillRect(item.rect, item.palette.color(item.selected ? QPalette::Highlight : QPalette::Base));
              const QColor ink = item.palette.color(item.selected ? QPalette::HighlightedText : QPalette::Text);
              painter.setPen(ink);
              const bool mm = CSystemVars::GetInstance().GetUnitLw();
              QString text;
              QRect textRect = item.rect.adjusted(2, 0, 0, 0);
              if (item.data == kOther) {
                  const int middle = item.rect.left() + item.rect.width() / 2;
                  // The inner cast drops fractions of a hundredth of a millimetre before scaling:
                  // 0.254 mm gives 25, and a scale of 100 leaves it at 25.
                  const int hundredths = static_cast<int>(static_cast<int>(m_other * 100.0) *
                                                          CSystemVars::GetInstance().GetScaleLw() / 100);
                  // The sample is held between 1 and 14 pixels, so a zero width still draws a
                  // visible line.
                  QPen sample(item.selected ? QColor(Qt::white) : ink,
                              std::min(14, std::max(1, HundredthsMmToPixels(hundredths))));
                  sample.setCapStyle(Qt::FlatCap);
                  sample.setJoinStyle(Qt::MiterJoin);
                  painter.setPen(sample);
                  const int y = item.rect.center().y();
                  painter.drawLine(item.rect.left() + 2, y, middle - 2, y);
                  painter.setPen(ink);
                  text = mm ? Printf("%.2f mm", m_other) : Printf("%.3f''", m_other / kMmPerInch);
                  // The sample line fills the left half of the entry, so the text starts just
                  // right of the middle.
                  textRect.setLeft(middle + 6);
              } else if (item.data == kByEntity) {
                  text = QStr(Str::PenByEntity);
              } else if (item.data == kEnter) {
                  text = QStr(Str::PenEnter);
              }
              painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                               painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
          },
          std::nullopt, parent)
{}

CQUORPenSettings::CQUORPenSettings(CQUOR* document, QWidget* parent)
    : CQUORDialog(parent, kTemplate), m_document(document), m_list(new CQUORPenSettingsPenList(this)),
      m_name(new QLineEdit(this)), m_width(new CQUORLineWidthComboPen(*document, this)),
      m_blackWhite(new QCheckBox(QStr(Str::PenBlackWhite), this))
{
    setWindowTitle(QStr(Str::PenTitle));
    SetControlId(m_list, kList);
    SetControlId(m_name, kName);
    SetControlId(m_width, kWidth);
    SetControlId(m_blackWhite, kBlackWhite);
    m_name->setReadOnly(true);
    auto* setAll = new QPushButton(QStr(Str::PenSetAll), this);
    SetControlId(setAll, kSetAll);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    auto* pen = new QGroupBox(QStr(Str::PenGroup), this);
    auto* penLayout = new QFormLayout(pen);
    penLayout->addRow(QStr(Str::PenName), m_name);
    penLayout->addRow(QStr(Str::PenWidth), m_width);
    layout->addWidget(pen);
    layout->addWidget(setAll, 0, Qt::AlignLeft);
    layout->addWidget(m_blackWhite);
    layout->addWidget(CreateOkCancel());
    m_list->setMinimumSize(500, 300);
    resize(560, 580);

    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
        // Row 0 is pen 1. The value 0 stands for no selection, which the handlers test before they
        // index m_pens.
        m_selected = ranges.isEmpty() ? 0 : ranges.front().topRow() + 1;
        selectionChanged();
    });
    // activated is emitted for a user's choice and not for setCurrentIndex, so fillComboLineWidth
    // can set the entry without re-entering this handler.
    connect(m_width, &QComboBox::activated, this, [this] { selectComboLineWidth(); });
    connect(m_blackWhite, &QCheckBox::clicked, this, [this] { OnForce2Black(); });
    connect(setAll, &QPushButton::clicked, this, [this] { OnSetAllPenWidth(); });
}

// Pens 1 to 6 take their name from the colour table and 7 has its own text; a higher number is its
// own name, so pen 30 reads "30".
krt::String CQUORPenSettings::ColourName(int number) const
{
    if (number >= 1 && number <= 6)
        return qor::CColors::GetInstance()[number];
    if (number == 7)
        return qor::LoadStr(Str::ColourBlack);
    return krt::String::ValueOf(number);
}

void CQUORPenSettings::setupWindow()
{
    const CSystemVars& vars = CSystemVars::GetInstance();
    // The unit is read once here and must be set before the header and the first ShowRow, which
    // both depend on it.
    m_millimetres = vars.GetUnitLw();
    const int u = (m_list->viewport()->width() - m_list->verticalScrollBar()->sizeHint().width() - 30) / 7;
    // The name and colour columns get two units each, at least 120 pixels. With a viewport of 540
    // and a scroll bar of 16, (540 - 16 - 30) / 7 is 70, so each gets 140.
    const int unit = std::max(u, 60);
    m_list->setHorizontalHeaderLabels(
        {QStr(Str::PenColNumber), QStr(Str::PenColName), QStr(Str::PenColColour),
         QStr(Str::PenColWidth) + (m_millimetres ? QStringLiteral(" [") + QStr(Str::PenMm) + "]"
                                                 : QStringLiteral(" [") + QStr(Str::PenInches) + "]")});
    m_list->setColumnWidth(0, 40);
    m_list->setColumnWidth(1, 2 * unit);
    m_list->setColumnWidth(2, 2 * unit);
    m_list->horizontalHeader()->setStretchLastSection(true);
    const CPrinterProperty& pens = *CSystemVars::GetInstance().GetDefaultPrinter();
    // The rows must exist before ShowRow, because setItem does not add any.
    m_list->setRowCount(255);
    for (int n = 1; n <= 255; ++n) {
        const PlotterPen& pen = pens.Pen(static_cast<std::size_t>(n));
        // m_pens is indexed by pen number, so its element 0 stays unused.
        m_pens[static_cast<std::size_t>(n)] = {static_cast<std::int16_t>(n), pen.colour, pen.width, pen.overrideWidth};
        ShowRow(n);
    }
    m_forceBlack = vars.GetForceBlackColor();
    m_blackWhite->setChecked(m_forceBlack);
    selectionChanged();
}

// Rebuilds the four cells of a pen from m_pens. It has to run after a change to the record, since
// the table holds copies of the values as text.
void CQUORPenSettings::ShowRow(int n)
{
    const TPenRecord& pen = m_pens[static_cast<std::size_t>(n)];
    const int row = n - 1;
    const auto cell = [this, row](int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        // setItem takes ownership of the new item and deletes the one it replaces, so repeated
        // calls do not pile up items.
        m_list->setItem(row, column, item);
        return item;
    };
    cell(0, QString::number(n));
    cell(1, QStr(ColourName(n)).left(19));
    cell(2, QString())->setData(Qt::UserRole, pen.colour);
    cell(3, pen.override ? Printf("%lf", m_millimetres ? pen.width : pen.width / kMmPerInch) : QStr(Str::PenByEntity));
}

// Finds the code of a standard width. The tolerance is 0.001 mm plus a thousandth of the width:
// 0.2508 differs from 0.25 by 0.0008, within 0.00125, and gives 7. Neighbouring entries lie at
// least 0.02 apart, so two cannot match at once.
std::optional<int> CQUORPenSettings::StandardIndex(double width)
{
    for (int k = 0; k < 24; ++k) {
        const double w = kStandardWidths[k];
        // An infinite width would make the tolerance infinite and match entry 0; the exact
        // comparison finds nothing for it, nor for NaN.
        if (std::isfinite(width) ? std::fabs(w - width) <= std::fabs(width) * 0.001 + 0.001 : w == width)
            return k;
    }
    return std::nullopt;
}

// Rebuilds the combo for one pen: the entity entry, the 24 standard widths, the pen's own width if
// it is not standard, and the entry that opens the width dialog. Without an override the entity
// entry is selected, yet a non-standard stored width is still offered.
void CQUORPenSettings::fillComboLineWidth(double width, bool override)
{
    const std::optional<int> k = StandardIndex(width);
    m_width->clear();
    m_width->setEnabled(true);
    int select = m_width->AddItemData(CQUORLineWidthComboPen::kByEntity);
    for (int code = 0; code < 24; ++code) {
        const int index = m_width->AddItemData(code);
        if (override && k == code)
            select = index;
    }
    if (!k) {
        // The entry reads back the width it shows, three decimals.
        m_width->SetOtherWidth(krt::krt_atof(Printf("%.3f", width).toStdString()));
        const int index = m_width->AddItemData(CQUORLineWidthComboPen::kOther);
        if (override)
            select = index;
    }
    m_width->AddItemData(CQUORLineWidthComboPen::kEnter);
    m_width->setCurrentIndex(select);
    // selectComboLineWidth returns to this entry when the width dialog is cancelled.
    m_remembered = select;
}

void CQUORPenSettings::selectionChanged()
{
    if (m_selected > 0) {
        const TPenRecord& pen = m_pens[static_cast<std::size_t>(m_selected)];
        m_name->setText(QStr(ColourName(m_selected)).left(19));
        m_name->setEnabled(true);
        fillComboLineWidth(pen.width, pen.override);
        return;
    }
    m_list->setFocus();
    m_name->clear();
    m_name->setEnabled(false);
    m_width->setEnabled(false);
}

void CQUORPenSettings::selectComboLineWidth()
{
    if (m_selected <= 0)
        return;
    TPenRecord& pen = m_pens[static_cast<std::size_t>(m_selected)];
    const std::int64_t data = m_width->CurrentData();
    std::optional<double> width;
    if (data == CQUORLineWidthComboPen::kByEntity) {
        // Just the flag changes; the stored width stays, so the combo can still offer it later. No
        // refill happens on this path, hence the update of m_remembered by hand.
        pen.override = false;
        ShowRow(m_selected);
        m_remembered = m_width->currentIndex();
        return;
    }
    if (data == CQUORLineWidthComboPen::kEnter) {
        CPenWidthDialog dialog(this, false, qor::LoadStr(Str::PenWidthCaption), m_millimetres, pen.width);
        if (dialog.doModal() != krt::id::Ok) {
            // The combo already shows the entry that opened the dialog, which is not a width, so
            // the previous entry is put back.
            m_width->setCurrentIndex(m_remembered);
            return;
        }
        width = dialog.Value();
    } else if (data == CQUORLineWidthComboPen::kOther) {
        // This is the figure rounded to three decimals: a pen of 1.23456 mm picked again here is
        // stored as 1.235.
        width = m_width->OtherWidth();
    } else if (data >= 0 && data < 24) {
        width = kStandardWidths[data];
    }
    if (!width)
        return;
    pen.override = true;
    pen.width = *width;
    ShowRow(m_selected);
    // The refill turns a typed width into a proper entry: 0.5 selects standard code 11, while
    // 0.254 adds an entry of its own.
    fillComboLineWidth(*width, true);
}

// Applies one choice to the 255 pens. A negative value from the dialog means the entity's width
// and clears the flags but keeps the stored widths.
void CQUORPenSettings::OnSetAllPenWidth()
{
    std::optional<double> current;
    if (m_selected > 0)
        current = m_pens[static_cast<std::size_t>(m_selected)].width;
    CPenWidthDialog dialog(this, true, qor::LoadStr(Str::PenAllWidthCaption), m_millimetres, current);
    if (dialog.doModal() != krt::id::Ok)
        return;
    const double value = dialog.Value();
    for (int n = 1; n <= 255; ++n) {
        TPenRecord& pen = m_pens[static_cast<std::size_t>(n)];
        if (value < 0) {
            pen.override = false;
        } else {
            pen.width = value;
            pen.override = true;
        }
        ShowRow(n);
    }
    // Without a selected pen the width combo has nothing to show and stays disabled.
    if (m_selected > 0) {
        const TPenRecord& pen = m_pens[static_cast<std::size_t>(m_selected)];
        fillComboLineWidth(pen.width, value >= 0);
    }
}

void CQUORPenSettings::OnForce2Black()
{
    m_forceBlack = m_blackWhite->isChecked();
}

void CQUORPenSettings::OnOK()
{
    // This loop runs to its end before the first write. The width dialog refuses negative input,
    // so a negative width came in with the loaded pens.
    for (int n = 1; n <= 255; ++n)
        if (m_pens[static_cast<std::size_t>(n)].width < 0) {
            krt::MessageBox(this, qor::LoadStr(Str::PenNegativeWidth), qor::LoadStr(Str::Error), krt::mb::IconWarning);
            m_list->scrollToItem(m_list->item(n - 1, 0));
            // Selecting the row runs selectionChanged, which loads the offending pen into the
            // combo for correction.
            m_list->selectRow(n - 1);
            return;
        }
    CSystemVars& vars = CSystemVars::GetInstance();
    CPrinterProperty& pens = *vars.GetDefaultPrinter();
    for (int n = 1; n <= 255; ++n) {
        // The width and its flag go back; the colour was read for display and is not written.
        PlotterPen& pen = pens.Pen(static_cast<std::size_t>(n));
        pen.width = m_pens[static_cast<std::size_t>(n)].width;
        pen.overrideWidth = m_pens[static_cast<std::size_t>(n)].override;
    }
    vars.SetForceBlackColor(m_forceBlack);
    CQUORDialog::OnOK();
}

// --- width dialogs

CPenWidthDialog::CPenWidthDialog(QWidget* parent, bool allPens, const krt::String& caption, bool millimetres,
                                 std::optional<double> value)
    : CQUORDialog(parent, allPens ? kAllTemplate : kOneTemplate), m_allPens(allPens), m_millimetres(millimetres),
      m_edit(new QLineEdit(this))
{
    setWindowTitle(QStr(caption));
    SetControlId(m_edit, kEdit);
    m_edit->setMaxLength(512);
    // Infinities, NaN and widths of 1e100 or beyond fail these comparisons and leave the edit
    // empty.
    if (value && *value > -1e100 && *value < 1e100)
        m_edit->setText(Printf("%lf", millimetres ? *value : *value / kMmPerInch));
    auto* unit = new QLabel(QStr(millimetres ? Str::PenMm : Str::PenInches), this);
    SetControlId(unit, millimetres ? 4905 : 4906);
    auto* row = new QHBoxLayout;
    auto* layout = new QVBoxLayout(this);
    if (allPens) {
        m_byEntity = new QRadioButton(QStr(Str::PenByEntity), this);
        SetControlId(m_byEntity, kByEntity);
        m_enter = new QRadioButton(QStr(Str::PenEnterValue), this);
        SetControlId(m_enter, kEnterValue);
        layout->addWidget(m_byEntity);
        row->addWidget(m_enter);
        connect(m_byEntity, &QRadioButton::clicked, this, [this] { m_edit->setEnabled(false); });
        connect(m_enter, &QRadioButton::clicked, this, [this] { m_edit->setEnabled(true); });
    } else {
        row->addWidget(new QLabel(QStr(Str::PenEnterValue), this));
    }
    row->addWidget(m_edit, 1);
    row->addWidget(unit);
    layout->addLayout(row);
    layout->addWidget(CreateOkCancel());
    // click() emits clicked, which also disables the edit; setChecked would not. It must therefore
    // follow the connections above.
    if (m_byEntity)
        m_byEntity->click();
}

bool CPenWidthDialog::OnInitDialog()
{
    m_edit->setFocus();
    m_edit->selectAll();
    return false;
}

void CPenWidthDialog::OnOK()
{
    // m_enter is null in the one-pen form, so m_allPens has to be tested first.
    if (m_allPens && !m_enter->isChecked()) {
        m_value = -1.0;
        CQUORDialog::OnOK();
        return;
    }
    const std::string text = m_edit->text().toStdString();
    const std::optional<double> value = text.empty() ? std::nullopt : ReadFieldNumber(text);
    // Negative input is refused because -1 is the answer for the entity's width; zero is accepted.
    if (!value || *value < 0.0) {
        m_edit->setFocus();
        m_edit->selectAll();
        return;
    }
    m_value = m_millimetres ? *value : *value * kMmPerInch;
    CQUORDialog::OnOK();
}

void RunPenSettings(CQUOR& document, QWidget* parent)
{
    CQUORPenSettings dialog(&document, parent);
    dialog.doModal();
}
