// The text, fit and units pages of the dimension-style sheet.
#include "core/CQUOR.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/dimstyle/CDlgDimStyleSheet.h"
#include "platform/kit/Numbers.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using qor::Str;

namespace {

// One line of a fixed list: the text shown and the code the record holds for it. The order of the
// entries is the order on screen and need not follow the codes.
struct ComboEntry
{
    Str text;
    int data;
};

// The code goes in as int item data. Handlers read it back with currentData and SelectData looks
// it up, so entries can be reordered without changing what is stored.
QComboBox* Combo(QWidget* parent, std::uint32_t id, std::initializer_list<ComboEntry> entries)
{
    auto* combo = new QComboBox(parent);
    krt::GDlg::SetControlId(combo, id);
    for (const ComboEntry& entry : entries)
        combo->addItem(QStr(entry.text), entry.data);
    return combo;
}

QRadioButton* Radio(QWidget* parent, Str text, std::uint32_t id)
{
    auto* radio = new QRadioButton(QStr(text), parent);
    krt::GDlg::SetControlId(radio, id);
    return radio;
}

// Selects by code, not by row. The cast to int matches the type Combo and FillPrecision store. A
// code that is not in the list gives -1 from findData, which leaves the list with nothing
// selected. The handlers on this file's lists listen to activated, which Qt sends for a user's
// choice only, so loading does not store anything back.
void SelectData(QComboBox& combo, std::int64_t data)
{
    const QSignalBlocker quiet(&combo);
    combo.setCurrentIndex(combo.findData(QVariant::fromValue(static_cast<int>(data))));
}

// A sample of zero in the given format, where the star takes the number of decimals: "%.*f" with 2
// gives "0.00".
QString Printed(std::string_view format, int decimals)
{
    return QStr(krt::krt_sprintf(format, decimals, 0.0));
}

// Zero suppression as two checks: leading (codes 0 and 3) and trailing (codes 0 and 2).
void LoadZeros(std::uint32_t code, QCheckBox* const* checks)
{
    checks[0]->setChecked(code == 0 || code == 3);
    checks[1]->setChecked(code == 0 || code == 2);
}

// The inverse of LoadZeros: both checked give 0, neither 1, trailing alone 2, leading alone 3. A
// code above 3 loads as two clear checks and so comes back as 1 at the next store.
std::uint32_t StoreZeros(QCheckBox* const* checks)
{
    const bool leading = checks[0]->isChecked(), trailing = checks[1]->isChecked();
    return leading && trailing ? 0u : leading ? 3u : trailing ? 2u : 1u;
}

} // namespace

// --- text

CDlgDimStylePageText::CDlgDimStylePageText(CDimStyleSheetData& data)
    : CDlgDimStylePage(data, kTemplate, kFrame, Str::DstyPageText), m_style(new QComboBox(this)),
      m_color(new CQUORColorCombo(&data.document, this)),
      m_height(NumberEdit(kHeight, kHeightSpin, data.record.textHeight)),
      m_vertical(Combo(this, kVertical,
                       {{Str::DstyTextVertCentred, 0}, {Str::DstyTextVertAbove, 1}, {Str::DstyTextVertOutside, 2}})),
      m_horizontal(Combo(this, kHorizontal,
                         {{Str::DstyTextHorzCentred, 0},
                          {Str::DstyTextHorzAtExt1, 1},
                          {Str::DstyTextHorzAtExt2, 2},
                          {Str::DstyTextHorzOverExt1, 3},
                          {Str::DstyTextHorzOverExt2, 4}})),
      m_gap(NumberEdit(kGap, kGapSpin, data.record.textGap)), m_align{Radio(this, Str::DstyAlignHorizontal,
                                                                            kAlignHorizontal),
                                                                      Radio(this, Str::DstyAlignDimLine, kAlignDimLine),
                                                                      Radio(this, Str::DstyAlignIso, kAlignIso)}
{
    krt::GDlg::SetControlId(m_style, kStyle);
    krt::GDlg::SetControlId(m_color, kColor);
    // Every text style of the drawing, sorted by name.
    const qor::CStyleTable& styles = *qor::GetMainStyleTable(*data.document.GetData());
    // The list is built once, here: a style added to the table later does not appear in this page.
    // It holds the table's own pointers, which the page does not own.
    std::vector<qor::CStyle*> sorted;
    for (qor::ITableItem* item = styles.GetFirst(); item; item = qor::CTableImp::GetNext(item))
        sorted.push_back(static_cast<qor::CStyle*>(item));
    // As a sorted list orders them: without regard to case.
    std::sort(sorted.begin(), sorted.end(), [](const qor::CStyle* a, const qor::CStyle* b) {
        // Names that differ only in case compare equal, and std::sort leaves such a pair in no
        // particular order.
        return QStr(a->GetName()).compare(QStr(b->GetName()), Qt::CaseInsensitive) < 0;
    });
    // The item data is the style's pointer, not its name: Load finds the record's style by it and
    // the handler below writes it into the record.
    for (qor::CStyle* style : sorted)
        m_style->addItem(QStr(style->GetName()), QVariant::fromValue(static_cast<void*>(style)));

    auto* text = new QGroupBox(QStr(Str::DstyPageText), this);
    auto* textGrid = new QGridLayout(text);
    AddRow(*textGrid, 0, text, Str::DstyTextStyle, m_style);
    AddRow(*textGrid, 1, text, Str::DstyTextColour, m_color);
    AddRow(*textGrid, 2, text, Str::DstyTextHeight, m_height);
    auto* placement = new QGroupBox(QStr(Str::DstyGroupTextPlacement), this);
    auto* placementGrid = new QGridLayout(placement);
    AddRow(*placementGrid, 0, placement, Str::DstyTextVertical, m_vertical);
    AddRow(*placementGrid, 1, placement, Str::DstyTextHorizontal, m_horizontal);
    AddRow(*placementGrid, 2, placement, Str::DstyTextGap, m_gap);
    auto* align = new QGroupBox(QStr(Str::DstyGroupTextAlign), this);
    auto* alignLayout = new QVBoxLayout(align);
    // Adding a radio button to the box's layout moves it from the page to the box. Qt makes radio
    // buttons with the same parent exclude one another, so the three form a group of their own.
    for (QRadioButton* radio : m_align)
        alignLayout->addWidget(radio);

    auto* layout = new QGridLayout(this);
    layout->addWidget(text, 0, 0);
    layout->addWidget(placement, 1, 0);
    layout->addWidget(Frame(), 0, 1);
    layout->addWidget(align, 1, 1);
    layout->setRowStretch(2, 1);

    // Lists and radio buttons on this page write straight into the shared record and redraw the
    // preview themselves; only the two number edits go through Store.
    connect(m_color, &QComboBox::activated, this, [this] { ChangeColor(*m_color, m_data.record.textColor); });
    connect(m_style, &QComboBox::activated, this, [this] {
        auto* style = static_cast<qor::CStyle*>(m_style->currentData().value<void*>());
        if (style == m_data.record.textStyle)
            return;
        m_data.record.textStyle = style;
        UpdatePreview();
    });
    connect(m_vertical, &QComboBox::activated, this, [this] { StoreCombo(*m_vertical, m_data.record.textVertical); });
    connect(m_horizontal, &QComboBox::activated, this,
            [this] { StoreCombo(*m_horizontal, m_data.record.textHorizontal); });
    // Each button stands for a pair of flags, inside and outside the extension lines: horizontal
    // sets both, along the dimension line clears both, and the ISO one sets the outside flag only.
    connect(m_align[0], &QRadioButton::clicked, this, [this] { Align(true, true); });
    connect(m_align[1], &QRadioButton::clicked, this, [this] { Align(false, false); });
    connect(m_align[2], &QRadioButton::clicked, this, [this] { Align(false, true); });
    // Last, because Load selects by data: the lists must be filled or it would find nothing. The
    // base constructor could not do this, as Load is pure virtual there.
    Load();
}

// A record with no text style, or with one that is not in the list, leaves the style list without
// a selection; the record itself is not changed by loading.
void CDlgDimStylePageText::Load()
{
    const qor::TDimStyle& record = m_data.record;
    {
        const QSignalBlocker quiet(m_style);
        // The record's own style, not the first whose name merely begins like it ("Testo" and "TESTO2").
        m_style->setCurrentIndex(
            record.textStyle ? m_style->findData(QVariant::fromValue(static_cast<void*>(record.textStyle))) : -1);
    }
    FillColorCombo(*m_color, record.textColor);
    m_height->setText(QStr(krt::ExactDoubleText(record.textHeight)));
    m_gap->setText(QStr(krt::ExactDoubleText(record.textGap)));
    SelectData(*m_vertical, record.textVertical);
    SelectData(*m_horizontal, record.textHorizontal);
    // Two flags make four pairs but there are three buttons. Inside 1 with outside 0 also shows as
    // the ISO one; the record keeps that pair until a button is clicked, since setChecked does not
    // emit clicked.
    const int align = record.textInsideHorizontal && record.textOutsideHorizontal     ? 0
                      : !record.textInsideHorizontal && !record.textOutsideHorizontal ? 1
                                                                                      : 2;
    m_align[align]->setChecked(true);
}

bool CDlgDimStylePageText::Store()
{
    // Works on a copy, so that a good height followed by a refused gap leaves the record as it
    // was. The copy starts from the live record and so carries along what the handlers have
    // already written. After a refused height the gap is not read, so one store gives at most one
    // message.
    qor::TDimStyle record = m_data.record;
    if (!StoreNumber(*m_height, record.textHeight) || !StoreNumber(*m_gap, record.textGap))
        return false;
    // Assigned into the same object, so references to the record and its plain fields stay valid.
    m_data.record = record;
    return true;
}

// Qt sends activated even when the current entry is picked again; the comparison spares the
// preview a redraw then.
void CDlgDimStylePageText::StoreCombo(QComboBox& combo, std::uint32_t& field)
{
    const auto value = static_cast<std::uint32_t>(combo.currentData().toInt());
    if (value == field)
        return;
    field = value;
    UpdatePreview();
}

// Both flags change together before the redraw, so the preview does not see a half-changed pair.
// Going from horizontal (1, 1) to ISO writes (0, 1) and redraws once.
void CDlgDimStylePageText::Align(bool inside, bool outside)
{
    qor::TDimStyle& record = m_data.record;
    const std::uint8_t in = inside ? 1 : 0, out = outside ? 1 : 0;
    if (record.textInsideHorizontal == in && record.textOutsideHorizontal == out)
        return;
    record.textInsideHorizontal = in;
    record.textOutsideHorizontal = out;
    UpdatePreview();
}

// --- fit

CDlgDimStylePageFit::CDlgDimStylePageFit(CDimStyleSheetData& data)
    : CDlgDimStylePage(data, kTemplate, kFrame, Str::DstyPageFit), m_fit{Radio(this, Str::DstyFitBest, kBestFit),
                                                                         Radio(this, Str::DstyFitArrows, kArrows),
                                                                         Radio(this, Str::DstyFitText, kText),
                                                                         Radio(this, Str::DstyFitBoth, kBoth)},
      m_manual(Check(Str::DstyFitManual, kManual)), m_alwaysDimLine(Check(Str::DstyFitAlwaysDimLine, kAlwaysDimLine))
{
    auto* options = new QGroupBox(QStr(Str::DstyGroupFitOptions), this);
    auto* optionsLayout = new QVBoxLayout(options);
    // Unlike the alignment buttons, these go through OnFieldChanged and so through Store, which
    // reads the whole page. The layout also moves them into the box, where they exclude one
    // another.
    for (QRadioButton* radio : m_fit) {
        optionsLayout->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, [this] { OnFieldChanged(); });
    }
    auto* tuning = new QGroupBox(QStr(Str::DstyGroupFitTuning), this);
    auto* tuningLayout = new QVBoxLayout(tuning);
    tuningLayout->addWidget(m_manual);
    tuningLayout->addWidget(m_alwaysDimLine);

    auto* layout = new QGridLayout(this);
    layout->addWidget(options, 0, 0);
    layout->addWidget(tuning, 1, 0);
    layout->addWidget(Frame(), 0, 1, 2, 1);
    layout->setRowStretch(2, 1);
    Load();
}

namespace {
// The fit option of each radio button, in the order shown.
constexpr std::uint32_t kFitOptions[4] = {3, 1, 2, 0};
} // namespace

// A fit option outside 0 to 3 matches no button, so a newly built page shows none checked.
void CDlgDimStylePageFit::Load()
{
    const qor::TDimStyle& record = m_data.record;
    for (int i = 0; i < 4; ++i)
        m_fit[i]->setChecked(kFitOptions[i] == record.fitOption);
    m_manual->setChecked(record.placeTextManually != 0);
    m_alwaysDimLine->setChecked(record.alwaysDrawDimLine != 0);
}

bool CDlgDimStylePageFit::Store()
{
    // Written in place, without a copy: this page has no numbers, so nothing can be refused
    // halfway.
    qor::TDimStyle& record = m_data.record;
    // Button 0 stores 3 and button 3 stores 0. With no button checked the record keeps the option
    // it had.
    for (int i = 0; i < 4; ++i)
        if (m_fit[i]->isChecked())
            record.fitOption = kFitOptions[i];
    record.placeTextManually = m_manual->isChecked() ? 1 : 0;
    record.alwaysDrawDimLine = m_alwaysDimLine->isChecked() ? 1 : 0;
    return true;
}

// --- units

CDlgDimStylePagePrUni::CDlgDimStylePagePrUni(CDimStyleSheetData& data)
    : CDlgDimStylePage(data, kTemplate, kFrame, Str::DstyPageUnits),
      m_linearFormat(Combo(this, kLinearFormat, {{Str::DstyUnitScientific, 0}, {Str::DstyUnitDecimal, 1}})),
      m_linearPrecision(Combo(this, kLinearPrecision, {})),
      m_separator(Combo(this, kSeparator,
                        {{Str::DstySeparatorPoint, 1}, {Str::DstySeparatorComma, 0}, {Str::DstySeparatorSpace, 2}})),
      m_increment(NumberEdit(kIncrement, kIncrementSpin, data.record.valueIncrement)), m_prefix(new QLineEdit(this)),
      m_suffix(new QLineEdit(this)), m_scale(NumberEdit(kScale, kScaleSpin, data.record.linearScale)),
      m_linearZeros{Check(Str::DstyZerosLeading, kLinearLeading), Check(Str::DstyZerosTrailing, kLinearTrailing)},
      m_angularFormat(Combo(this, kAngularFormat,
                            {{Str::DstyAngleDecimalDegrees, 0},
                             {Str::DstyAngleDms, 1},
                             {Str::DstyAngleGrads, 2},
                             {Str::DstyAngleRadians, 3}})),
      m_angularPrecision(Combo(this, kAngularPrecision, {})), m_angularZeros{
                                                                  Check(Str::DstyZerosLeading, kAngularLeading),
                                                                  Check(Str::DstyZerosTrailing, kAngularTrailing)}
{
    krt::GDlg::SetControlId(m_prefix, kPrefix);
    krt::GDlg::SetControlId(m_suffix, kSuffix);
    // Free text, so these are not made by NumberEdit and need their own connection.
    // editingFinished comes on Enter or on loss of focus, not at each key.
    for (QLineEdit* edit : {m_prefix, m_suffix}) {
        edit->setMaximumWidth(80);
        connect(edit, &QLineEdit::editingFinished, this, [this] { OnFieldChanged(); });
    }

    auto* linear = new QGroupBox(QStr(Str::DstyGroupLinearUnits), this);
    auto* linearGrid = new QGridLayout(linear);
    AddRow(*linearGrid, 0, linear, Str::DstyUnitFormat, m_linearFormat);
    AddRow(*linearGrid, 1, linear, Str::DstyPrecision, m_linearPrecision);
    AddRow(*linearGrid, 2, linear, Str::DstySeparator, m_separator);
    AddRow(*linearGrid, 3, linear, Str::DstyIncrement, m_increment);
    AddRow(*linearGrid, 4, linear, Str::DstyPrefix, m_prefix);
    AddRow(*linearGrid, 5, linear, Str::DstySuffix, m_suffix);
    AddRow(*linearGrid, 6, linear, Str::DstyLinearScale, m_scale);
    auto* linearZeros = new QGroupBox(QStr(Str::DstyGroupZeros), linear);
    auto* linearZerosLayout = new QHBoxLayout(linearZeros);
    for (QCheckBox* check : m_linearZeros)
        linearZerosLayout->addWidget(check);
    // One row high and two columns wide, under both the labels and the fields.
    linearGrid->addWidget(linearZeros, 7, 0, 1, 2);

    auto* angular = new QGroupBox(QStr(Str::DstyGroupAngularUnits), this);
    auto* angularGrid = new QGridLayout(angular);
    AddRow(*angularGrid, 0, angular, Str::DstyUnitFormat, m_angularFormat);
    AddRow(*angularGrid, 1, angular, Str::DstyPrecision, m_angularPrecision);
    auto* angularZeros = new QGroupBox(QStr(Str::DstyGroupZeros), angular);
    auto* angularZerosLayout = new QHBoxLayout(angularZeros);
    for (QCheckBox* check : m_angularZeros)
        angularZerosLayout->addWidget(check);
    angularGrid->addWidget(angularZeros, 2, 0, 1, 2);

    auto* layout = new QGridLayout(this);
    layout->addWidget(linear, 0, 0, 2, 1);
    layout->addWidget(Frame(), 0, 1);
    layout->addWidget(angular, 1, 1);
    layout->setRowStretch(2, 1);

    // The format goes into the record first, because FillLinearPrecision reads it from there and
    // not from the list. The precision number stays the same and only its sample changes: with
    // precision 2, "0.00" becomes "0.00E+00".
    connect(m_linearFormat, &QComboBox::activated, this, [this] {
        const std::uint32_t before = m_data.record.linearFormat;
        m_data.record.linearFormat = static_cast<std::uint32_t>(m_linearFormat->currentData().toInt());
        if (m_data.record.linearFormat == before)
            return;
        FillLinearPrecision();
        UpdatePreview();
    });
    // The same order as for the linear format: record, then precision list, then preview.
    connect(m_angularFormat, &QComboBox::activated, this, [this] {
        const std::uint32_t before = m_data.record.angularFormat;
        m_data.record.angularFormat = static_cast<std::uint32_t>(m_angularFormat->currentData().toInt());
        if (m_data.record.angularFormat == before)
            return;
        FillAngularPrecision();
        UpdatePreview();
    });
    connect(m_linearPrecision, &QComboBox::activated, this, [this] {
        std::uint32_t precision = m_data.record.linearPrecision;
        StoreData(*m_linearPrecision, precision);
        m_data.record.linearPrecision = static_cast<std::uint16_t>(precision);
    });
    connect(m_angularPrecision, &QComboBox::activated, this, [this] {
        std::uint32_t precision = m_data.record.angularPrecision;
        StoreData(*m_angularPrecision, precision);
        m_data.record.angularPrecision = static_cast<std::uint16_t>(precision);
    });
    connect(m_separator, &QComboBox::activated, this,
            [this] { StoreData(*m_separator, m_data.record.decimalSeparator); });
    Load();
}

// Nine samples, where the position is the precision itself. Only format 0 is scientific; any other
// code gets plain decimals.
QStringList CDlgDimStylePagePrUni::LinearPrecisions(std::uint32_t format)
{
    QStringList texts;
    for (int precision = 0; precision <= 8; ++precision)
        texts << Printed(format == 0 ? "%.*E" : "%.*f", precision);
    return texts;
}

QStringList CDlgDimStylePagePrUni::AngularPrecisions(std::uint32_t format)
{
    QStringList texts;
    // Degrees, minutes and seconds also need nine texts, so that position and precision agree. The
    // repeated ones are wanted: 1 and 2 both show minutes, 3 and 4 both show whole seconds, and 5
    // to 8 add one to four decimals, 5 being "0d00'00.0''". Dropping a repeat would shift every
    // later precision.
    if (format == 1) {
        texts << "0d"
              << "0d00'"
              << "0d00'"
              << "0d00'00''"
              << "0d00'00''";
        for (int decimals = 1; decimals <= 4; ++decimals)
            texts << Printed("0d00'0%.*f''", decimals);
        return texts;
    }
    // Format 2 ends in g and 3 in r; all others that get here are shown as bare decimals.
    const std::string_view pattern = format == 2 ? "%.*fg" : format == 3 ? "%.*fr" : "%.*f";
    for (int precision = 0; precision <= 8; ++precision)
        texts << Printed(pattern, precision);
    return texts;
}

namespace {

// Replaces the whole list, with each row's number as its data. Qt makes the first entry current
// when an empty list is filled, so the caller has to select the right precision afterwards.
void FillPrecision(QComboBox& combo, const QStringList& texts)
{
    const QSignalBlocker quiet(&combo);
    combo.clear();
    for (int i = 0; i < texts.size(); ++i)
        combo.addItem(texts[i], i);
}

} // namespace

void CDlgDimStylePagePrUni::FillLinearPrecision()
{
    // Refilled only when the format has changed. The remembered format is a signed 64-bit number
    // starting at -1, which no 32-bit unsigned format equals, so the first call always fills the
    // list.
    if (m_lastLinearFormat != m_data.record.linearFormat) {
        m_lastLinearFormat = m_data.record.linearFormat;
        FillPrecision(*m_linearPrecision, LinearPrecisions(m_data.record.linearFormat));
    }
    // Runs on every call, refilled or not, since Load may bring another precision under the same
    // format. A precision above 8 is shown as 8, while the record keeps its own number.
    SelectData(*m_linearPrecision, std::min<std::uint16_t>(m_data.record.linearPrecision, 8));
}

void CDlgDimStylePagePrUni::FillAngularPrecision()
{
    if (m_lastAngularFormat != m_data.record.angularFormat) {
        m_lastAngularFormat = m_data.record.angularFormat;
        FillPrecision(*m_angularPrecision, AngularPrecisions(m_data.record.angularFormat));
    }
    SelectData(*m_angularPrecision, std::min<std::uint16_t>(m_data.record.angularPrecision, 8));
}

void CDlgDimStylePagePrUni::StoreData(QComboBox& combo, std::uint32_t& field)
{
    const auto value = static_cast<std::uint32_t>(combo.currentData().toInt());
    if (value == field)
        return;
    field = value;
    UpdatePreview();
}

// Formats, precisions and separator are found by code, so a format the list does not offer shows
// as no selection, though its precision list is still filled.
void CDlgDimStylePagePrUni::Load()
{
    const qor::TDimStyle& record = m_data.record;
    SelectData(*m_linearFormat, record.linearFormat);
    FillLinearPrecision();
    // The separators are listed as point 1, comma 0 and space 2: a stored 0 selects the second
    // row, not the first.
    SelectData(*m_separator, record.decimalSeparator);
    m_increment->setText(QStr(krt::ExactDoubleText(record.valueIncrement)));
    m_prefix->setText(QStr(record.prefix));
    m_suffix->setText(QStr(record.suffix));
    m_scale->setText(QStr(krt::ExactDoubleText(record.linearScale)));
    LoadZeros(record.linearZeros, m_linearZeros);
    SelectData(*m_angularFormat, record.angularFormat);
    FillAngularPrecision();
    LoadZeros(record.angularZeros, m_angularZeros);
}

bool CDlgDimStylePagePrUni::Store()
{
    // Formats, precisions and separator are not read here: their handlers write them into the
    // record, and the copy brings them along. The numbers come first because only they can be
    // refused, and a refusal then drops the copy with prefix, suffix and zero checks unread.
    qor::TDimStyle record = m_data.record;
    if (!StoreNumber(*m_increment, record.valueIncrement) || !StoreNumber(*m_scale, record.linearScale))
        return false;
    record.prefix = KStr(m_prefix->text());
    record.suffix = KStr(m_suffix->text());
    record.linearZeros = StoreZeros(m_linearZeros);
    record.angularZeros = StoreZeros(m_angularZeros);
    m_data.record = record;
    return true;
}
