/*
 * Runs a modal sheet of four pages that edit one shared copy of a dimension style, each page with
 * a live view of the same preview samples. Edits and checks travel from the controls through Store
 * into the shared record, while colours, arrows and spin steps are written to it directly; either
 * way UpdatePreview then redraws the samples. Load goes the other way, from record to controls.
 * Pages and views refer to data held by the sheet, so they must be destroyed before it. The
 * caller's style is replaced only when the sheet closes with OK.
 */
#include "dialogs/dimstyle/CDlgDimStyleSheet.h"

#include "core/CQUOR.h"
#include "core/api/PickZoomSelect.h"
#include "dialogs/blocks/BlockListDialog.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/common/EntryDialogs.h"
#include "dialogs/dimstyle/DimArrowIcons.h"
#include "platform/kit/Numbers.h"
#include "platform/model/build/DimensionBuilder.h"
#include "platform/model/tables/CBlock.h"
#include "view/CQUORView.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using qor::Str;

namespace {

constexpr double kSpinStep = 0.05;
constexpr std::uint16_t kNoColour = 65534; // the entry of no height that stands for differing colours
// The code by which ChangeColor knows that the colour dialog is wanted.
constexpr std::uint16_t kChooseColour = 65535;

// Spin steps are decimal: 0.1 + 0.05 reads 0.15, not 0.15000000000000002.
double Tidy(double value)
{
    // Ten decimals survive: 0.123456789012 plus one step becomes 0.173456789.
    return std::round(value * 1e10) / 1e10;
}

QString NumberText(double value)
{
    return QStr(krt::ExactDoubleText(value));
}

} // namespace

CDimStyleSheetData::CDimStyleSheetData(CQUOR& owner, const qor::TDimStyle& edited)
    : record(edited), document(owner), preview(owner)
{
    // The samples take on the style here, before any page creates its view of them.
    preview.ShowDimStyle(record);
}

CPreviewFrame::CPreviewFrame(QWidget* parent) : krt::GWnd(parent)
{
    setMinimumSize(240, 180);
}

void CPreviewFrame::OnSize(std::uint32_t type, int cx, int cy)
{
    krt::GWnd::OnSize(type, cx, cy);
    // Only direct children are stretched; widgets inside the view keep the geometry the view gives
    // them.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->setGeometry(rect());
        // The zoom fits the samples to the view's size, so it has to follow setGeometry.
        if (auto* view = dynamic_cast<CQUORView*>(child))
            CDimStylePreview::ZoomToSamples(*view);
    }
}

// --- the page base

CDlgDimStylePage::CDlgDimStylePage(CDimStyleSheetData& data, std::uint32_t templateId, std::uint32_t frameId,
                                   qor::Str title)
    : krt::GPropertyPage(qor::LoadStr(title)), m_data(data), m_templateId(templateId), m_frame(new CPreviewFrame(this))
{
    krt::GDlg::SetControlId(m_frame, frameId);
    m_view = m_data.preview.CreateView(m_frame, m_frame->rect());
}

// Qt would delete the view with its parent frame only after this body has run. Deleting it here
// also detaches it from the frame, so it is not deleted twice.
CDlgDimStylePage::~CDlgDimStylePage()
{
    delete m_view; // before the preview's document goes
}

// UpdatePreview zooms just the view of the page where the change was made, so a page fits its own
// view again when it is shown.
void CDlgDimStylePage::OnSetActive()
{
    CDimStylePreview::ZoomToSamples(*m_view);
}

bool CDlgDimStylePage::OnKillActive()
{
    // The refusal's message box takes the focus from the edit, whose leaving must not store (and refuse) again.
    QWidget* focused = QApplication::focusWidget();
    // The blocker acts only on a focused widget inside this page; given null it blocks nothing.
    const QSignalBlocker quiet(focused && isAncestorOf(focused) ? focused : nullptr);
    // Stores the whole page, not just the focused edit, so a number that does not read keeps the
    // page active.
    OnFieldChanged();
    return !m_refused;
}

void CDlgDimStylePage::UpdatePreview()
{
    m_data.preview.ShowDimStyle(m_data.record);
    CDimStylePreview::ZoomToSamples(*m_view);
}

// After a refusal the record and the preview keep their last good state, and the flag stays set
// until a later Store succeeds. The sheet's OnOK reads that flag too.
void CDlgDimStylePage::OnFieldChanged()
{
    m_refused = !Store();
    if (!m_refused)
        UpdatePreview();
}

void CDlgDimStylePage::OnSpin(int delta, double& field)
{
    const double before = field;
    if (delta < 0)
        field = Tidy(field + kSpinStep);
    else
        field = field <= kSpinStep ? 0.0 : Tidy(field - kSpinStep);
    // Stepping down from zero changes nothing, so the redraw is spared.
    if (field == before)
        return;
    // The step went straight into the record without passing through Store, so Load is needed to
    // bring the edit's text into line.
    UpdatePreview();
    Load();
}

// The field is written only when the text reads as a number. The message is shown here, so a Store
// that chains these calls with || stops at the first bad edit and reports just that one.
bool CDlgDimStylePage::StoreNumber(QLineEdit& edit, double& field)
{
    const std::optional<double> value = krt::ParseDouble(edit.text().toStdString());
    if (!value) {
        RefuseField(edit, qor::LoadStr(Str::ValueNotValid), qor::LoadStr(Str::Warning));
        return false;
    }
    field = *value;
    return true;
}

// The arrow buttons keep a reference to the field for as long as they live, so it must be part of
// the sheet's shared record and not of a temporary copy. The edit itself is not bound to the
// field: the page's Load and Store have to connect the two.
QLineEdit* CDlgDimStylePage::NumberEdit(std::uint32_t id, std::uint32_t spinId, double& field)
{
    auto* edit = new QLineEdit(this);
    krt::GDlg::SetControlId(edit, id);
    edit->setMaximumWidth(80);
    connect(edit, &QLineEdit::editingFinished, this, [this] { OnFieldChanged(); });
    // The up-down pair beside the edit: up grows the value.
    auto* spin = new QWidget(this);
    krt::GDlg::SetControlId(spin, spinId);
    spin->setFixedSize(16, 22); // the two arrows stay together beside the edit however tall its row
    auto* spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    for (const auto& [arrow, delta] : {std::pair{Qt::UpArrow, -1}, std::pair{Qt::DownArrow, 1}}) {
        auto* button = new QToolButton(spin);
        button->setArrowType(arrow);
        button->setObjectName(delta < 0 ? "up" : "down");
        button->setFixedSize(16, 11);
        // Without focus, a click on an arrow does not take the focus from the edit, which would
        // emit editingFinished and run Store before the step.
        button->setFocusPolicy(Qt::NoFocus);
        spinLayout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, delta = delta, &field] { OnSpin(delta, field); });
    }
    // AddRow finds the spin through this property and places it beside the edit.
    edit->setProperty("spin", QVariant::fromValue(static_cast<QObject*>(spin)));
    return edit;
}

void CDlgDimStylePage::AddRow(QGridLayout& grid, int row, QWidget* parent, qor::Str label, QWidget* field)
{
    grid.addWidget(new QLabel(QStr(label), parent), row, 0);
    auto* cell = new QHBoxLayout;
    cell->setSpacing(2);
    cell->addWidget(field);
    // A field without the property, such as a combo box, gives a null pointer here and gets no
    // spin.
    if (auto* spin = qobject_cast<QWidget*>(field->property("spin").value<QObject*>()))
        cell->addWidget(spin);
    cell->addStretch(1);
    grid.addLayout(cell, row, 1);
}

QCheckBox* CDlgDimStylePage::Check(qor::Str text, std::uint32_t id)
{
    auto* check = new QCheckBox(QStr(text), this);
    krt::GDlg::SetControlId(check, id);
    // The clicked signal comes from the user and not from setChecked, so Load can set the boxes
    // without starting a Store.
    connect(check, &QCheckBox::clicked, this, [this] { OnFieldChanged(); });
    return check;
}

void CDlgDimStylePage::FillColorCombo(CQUORColorCombo& combo, std::uint16_t colour)
{
    const QSignalBlocker quiet(&combo);
    combo.clear();
    // A colour outside the fixed entries gets its own entry at the top, so that the search below
    // can select it. Colour 30 gives 30, 256, 0, 1 to 7 and the dialog entry; colour 5 adds
    // nothing.
    if (colour != qor::color::ByLayer && colour != qor::color::ByBlock && colour >= 8)
        combo.AddItemData(colour);
    for (const std::int64_t code : {256, 0, 1, 2, 3, 4, 5, 6, 7})
        combo.AddItemData(code);
    combo.AddItemData(itemdata::ColorOther);
    combo.setCurrentIndex(combo.FindItemData(colour));
}

void CDlgDimStylePage::ChangeColor(CQUORColorCombo& combo, std::uint16_t& field)
{
    std::uint16_t code = static_cast<std::uint16_t>(combo.CurrentData());
    if (code == kNoColour)
        return;
    if (code == kChooseColour) {
        CQUORColorDialog dialog(this, &m_data.document, static_cast<short>(field), 7, 7, true);
        // Cancelling gives back the present colour, which then takes the unchanged path below.
        code = dialog.doModal() == krt::id::Ok ? static_cast<std::uint16_t>(dialog.GetColor()) : field;
        if (code == kChooseColour) {
            combo.setCurrentIndex(-1);
            FillColorCombo(combo, field);
        }
    }
    // Nothing to redraw, but the list may still stand on the dialog entry; refilling it selects
    // the real colour again.
    if (code == field) {
        FillColorCombo(combo, field);
        return;
    }
    field = code;
    FillColorCombo(combo, field);
    UpdatePreview();
}

// --- lines and arrows

namespace {

QGroupBox* Group(QWidget* parent, qor::Str title)
{
    return new QGroupBox(QStr(title), parent);
}

} // namespace

// The spins are bound to fields of data.record, so the sheet's data must exist before the page.
// The order of m_checks, dimension lines first and then extension lines, must match the flag
// arrays in Load and Store.
CDlgDimStylePageLnArr::CDlgDimStylePageLnArr(CDimStyleSheetData& data)
    : CDlgDimStylePage(data, kTemplate, kFrame, Str::DstyPageLinesArrows),
      m_dimColor(new CQUORColorCombo(&data.document, this)), m_extColor(new CQUORColorCombo(&data.document, this)),
      m_arrow1(new QComboBox(this)), m_arrow2(new QComboBox(this)),
      m_dimExtension(NumberEdit(kDimExtension, kDimExtensionSpin, data.record.dimLineExtension)),
      m_extExtension(NumberEdit(kExtExtension, kExtExtensionSpin, data.record.extLineExtension)),
      m_extOffset(NumberEdit(kExtOffset, kExtOffsetSpin, data.record.extLineOffset)),
      m_arrowSize(NumberEdit(kArrowSize, kArrowSizeSpin, data.record.arrowSize)),
      m_checks{Check(Str::DstySuppressLine1, kSuppressDim1), Check(Str::DstySuppressLine2, kSuppressDim2),
               Check(Str::DstySuppressLine1, kSuppressExt1), Check(Str::DstySuppressLine2, kSuppressExt2)}
{
    krt::GDlg::SetControlId(m_dimColor, kDimColor);
    krt::GDlg::SetControlId(m_extColor, kExtColor);
    krt::GDlg::SetControlId(m_arrow1, kArrow1);
    krt::GDlg::SetControlId(m_arrow2, kArrow2);
    for (QComboBox* arrow : {m_arrow1, m_arrow2})
        arrow->setIconSize(DimArrowIconSize());

    auto* dimLines = Group(this, Str::DstyGroupDimLines);
    auto* dimGrid = new QGridLayout(dimLines);
    AddRow(*dimGrid, 0, dimLines, Str::DstyColour, m_dimColor);
    AddRow(*dimGrid, 1, dimLines, Str::DstyLineExtension, m_dimExtension);
    dimGrid->addWidget(m_checks[0], 2, 0);
    dimGrid->addWidget(m_checks[1], 2, 1);
    auto* extLines = Group(this, Str::DstyGroupExtLines);
    auto* extGrid = new QGridLayout(extLines);
    AddRow(*extGrid, 0, extLines, Str::DstyColour, m_extColor);
    AddRow(*extGrid, 1, extLines, Str::DstyExtLineExtension, m_extExtension);
    AddRow(*extGrid, 2, extLines, Str::DstyExtLineOffset, m_extOffset);
    extGrid->addWidget(m_checks[2], 3, 0);
    extGrid->addWidget(m_checks[3], 3, 1);
    auto* arrows = Group(this, Str::DstyGroupArrows);
    auto* arrowGrid = new QGridLayout(arrows);
    AddRow(*arrowGrid, 0, arrows, Str::DstyArrowFirst, m_arrow1);
    AddRow(*arrowGrid, 1, arrows, Str::DstyArrowSecond, m_arrow2);
    AddRow(*arrowGrid, 2, arrows, Str::DstyArrowSize, m_arrowSize);

    auto* layout = new QGridLayout(this);
    layout->addWidget(dimLines, 0, 0);
    layout->addWidget(extLines, 1, 0);
    layout->addWidget(arrows, 0, 1);
    layout->addWidget(Frame(), 1, 1);
    layout->setRowStretch(2, 1);

    // The activated signal is also emitted when the user picks the entry that is already current,
    // so a list can be used again without a change of selection.
    connect(m_dimColor, &QComboBox::activated, this, [this] { ChangeColor(*m_dimColor, m_data.record.dimLineColor); });
    connect(m_extColor, &QComboBox::activated, this, [this] { ChangeColor(*m_extColor, m_data.record.extLineColor); });
    connect(m_arrow1, &QComboBox::activated, this, [this] { OnArrow1(); });
    connect(m_arrow2, &QComboBox::activated, this, [this] { OnArrow2(); });
    // Comes last because it fills every control created above.
    Load();
}

void CDlgDimStylePageLnArr::Load()
{
    const qor::TDimStyle& record = m_data.record;
    FillColorCombo(*m_dimColor, record.dimLineColor);
    FillColorCombo(*m_extColor, record.extLineColor);
    FillArrowCombo(*m_arrow1, record.arrowBlock1);
    FillArrowCombo(*m_arrow2, record.arrowBlock2);
    m_dimExtension->setText(NumberText(record.dimLineExtension));
    m_extExtension->setText(NumberText(record.extLineExtension));
    m_extOffset->setText(NumberText(record.extLineOffset));
    m_arrowSize->setText(NumberText(record.arrowSize));
    const std::uint8_t flags[4] = {record.suppressDimLine1, record.suppressDimLine2, record.suppressExtLine1,
                                   record.suppressExtLine2};
    for (int i = 0; i < 4; ++i)
        m_checks[i]->setChecked(flags[i] != 0);
    EnableDimLineExtension();
}

// Reads into a copy, so one bad number leaves the whole record as it was: with a valid extension
// and an unreadable arrow size, neither is kept. Colours and arrows are not read here, since their
// handlers have already written them.
bool CDlgDimStylePageLnArr::Store()
{
    qor::TDimStyle record = m_data.record;
    if (!StoreNumber(*m_dimExtension, record.dimLineExtension) ||
        !StoreNumber(*m_extExtension, record.extLineExtension) || !StoreNumber(*m_extOffset, record.extLineOffset) ||
        !StoreNumber(*m_arrowSize, record.arrowSize))
        return false;
    std::uint8_t* flags[4] = {&record.suppressDimLine1, &record.suppressDimLine2, &record.suppressExtLine1,
                              &record.suppressExtLine2};
    for (int i = 0; i < 4; ++i)
        *flags[i] = m_checks[i]->isChecked() ? 1 : 0;
    // Assigning into the existing record keeps its address, on which the references held by the
    // spins depend.
    m_data.record = record;
    return true;
}

// One arrow that uses the extension is enough to enable the edit. While disabled it keeps its
// text, and Store still reads it.
void CDlgDimStylePageLnArr::EnableDimLineExtension()
{
    m_dimExtension->setEnabled(qor::UseExtendBeyondThickness(qor::GetDimArrowBlockType(m_data.record.arrowBlock1)) ||
                               qor::UseExtendBeyondThickness(qor::GetDimArrowBlockType(m_data.record.arrowBlock2)));
}

void CDlgDimStylePageLnArr::FillArrowCombo(QComboBox& combo, qor::CBlock* block)
{
    const QSignalBlocker quiet(&combo);
    combo.clear();
    const qor::IDimStyle::enumDimArrowType type = qor::GetDimArrowBlockType(block);
    // A user block has no place among the built-in types, so it is listed first under its own
    // name, with the type code that the final search looks for.
    if (type == qor::IDimStyle::arrowUserBlock)
        combo.addItem(QStr(block->GetName()), static_cast<int>(qor::IDimStyle::arrowUserBlock));
    // The text is found by adding the code to the first arrow's string id, so the ids must run
    // without gaps in the order of the arrow types. Code 0 shows ArrowClosedFilled, code 1 the id
    // after it.
    for (int code = 0; code < static_cast<int>(qor::IDimStyle::arrowUserBlock); ++code)
        combo.addItem(DimArrowIcon(static_cast<qor::IDimStyle::enumDimArrowType>(code)),
                      QStr(static_cast<Str>(static_cast<std::uint32_t>(Str::ArrowClosedFilled) +
                                            static_cast<std::uint32_t>(code))),
                      code);
    combo.addItem(QStr(Str::ArrowUser), kUserArrowEntry);
    combo.setCurrentIndex(combo.findData(static_cast<int>(type)));
}

// Picking the entry of the present user block matches no branch and keeps the field, as does
// cancelling the block dialog.
void CDlgDimStylePageLnArr::ChooseArrow(QComboBox& combo, qor::CBlock*& field)
{
    const int code = combo.currentData().toInt();
    if (code == kUserArrowEntry) {
        const krt::String current = field ? field->GetName() : krt::String();
        if (qor::CBlock* chosen = nullptr;
            RunSelectBlockDialog(&m_data.document, this, current.c_str(), true, &chosen) && chosen)
            field = chosen;
    } else if (code == static_cast<int>(qor::IDimStyle::arrowClosedFilled)) {
        // The closed filled arrow is stored as no block at all.
        field = nullptr;
    } else if (code != static_cast<int>(qor::IDimStyle::arrowUserBlock)) {
        field = qor::VerifyPresentDimArrowBlockType(*m_data.document.GetData(),
                                                    static_cast<qor::IDimStyle::enumDimArrowType>(code));
    }
    // Moves the selection off the dialog entry after a cancel, and drops the named entry once a
    // built-in arrow replaces a user block.
    FillArrowCombo(combo, field);
    UpdatePreview();
}

// The second arrow follows the first as long as both are the same. With A and A, choosing B gives
// B and B; with A and C it gives B and C.
void CDlgDimStylePageLnArr::OnArrow1()
{
    qor::TDimStyle& record = m_data.record;
    // Must be read before ChooseArrow, which overwrites the first arrow.
    const bool same = record.arrowBlock1 == record.arrowBlock2;
    ChooseArrow(*m_arrow1, record.arrowBlock1);
    if (same && record.arrowBlock1 != record.arrowBlock2) {
        record.arrowBlock2 = record.arrowBlock1;
        FillArrowCombo(*m_arrow2, record.arrowBlock2);
        // ChooseArrow drew the samples while the second arrow was still the old one.
        UpdatePreview();
    }
    EnableDimLineExtension();
}

// The first arrow does not follow the second, so this is how the two are made to differ.
void CDlgDimStylePageLnArr::OnArrow2()
{
    ChooseArrow(*m_arrow2, m_data.record.arrowBlock2);
    EnableDimLineExtension();
}

// --- the sheet

CDlgDimStyleSheet::CDlgDimStyleSheet(QWidget* parent, CQUOR& document, const qor::TDimStyle& record,
                                     const krt::String& caption, int startPage)
    : CQUORDialog(parent, 0), m_data(document, record), m_caption(caption), m_sheet(new krt::GPropertySheet(this)),
      m_startPage(startPage)
{
    // Every page gets the same data, so a change on one page also shows in the preview of the
    // others.
    m_sheet->AddPage(new CDlgDimStylePageLnArr(m_data));
    m_sheet->AddPage(new CDlgDimStylePageText(m_data));
    m_sheet->AddPage(new CDlgDimStylePageFit(m_data));
    m_sheet->AddPage(new CDlgDimStylePagePrUni(m_data));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_sheet, 1);
    layout->addWidget(CreateOkCancel());
}

// Left to Qt, the sheet would be deleted by the base class destructor, after m_data is already
// gone.
CDlgDimStyleSheet::~CDlgDimStyleSheet()
{
    delete m_sheet; // the pages' views go before the preview's document
}

bool CDlgDimStyleSheet::OnInitDialog()
{
    setWindowTitle(QStr(m_caption));
    // An index outside the pages opens the first one: with four pages, both -1 and 4 become 0.
    m_sheet->SetActivePage(m_startPage >= 0 && m_startPage < m_sheet->PageCount() ? m_startPage : 0);
    return true;
}

void CDlgDimStyleSheet::OnOK()
{
    // The focused edit has just been stored (a value confirmed with Enter counts); a refused one keeps the sheet,
    // and so does any other number of the page that does not read.
    CDlgDimStylePage& page = Page(m_sheet->ActiveIndex());
    // The flag is tested first so that a refusal already reported is not shown a second time.
    if (page.IsRefused() || !page.OnKillActive())
        return;
    CQUORDialog::OnOK();
}

// The record is both input and result: on any end other than OK it is left unchanged and the
// function returns false.
bool ShowDimStyleSheet(CQUOR& document, const krt::String& caption, qor::TDimStyle& record, QWidget* parent)
{
    CDlgDimStyleSheet sheet(parent, document, record, caption, 0);
    if (sheet.doModal() != krt::id::Ok)
        return false;
    record = sheet.Record();
    return true;
}
