#include "dialogs/tables/LineWidthDialogs.h"

#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/LineWidthControls.h"
#include "dialogs/common/LineWidthNames.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

using qor::Str;

namespace {

constexpr int kSliderLast = 16;

template <class W>
W* Named(W* widget, std::uint32_t id)
{
    krt::GDlg::SetControlId(widget, id);
    return widget;
}

} // namespace

// --- one width

CDlgLineWidth::CDlgLineWidth(QWidget* parent, const CQUOR& document, const qor::CLayer* layer, int initial)
    : CQUORDialog(parent, kTemplate), m_document(document), m_layer(layer), m_new(initial), m_start(initial)
{
    setWindowTitle(QStr(Str::DlgLineWidthTitle));
}

void CDlgLineWidth::setupWindow()
{
    auto* label = Named(new QLabel(QStr(Str::DlgLineWidths), this), kLabel);
    m_list = Named(new CQUORLineWidthList(&m_document, m_layer, this), kList);
    m_list->setMinimumSize(220, 240);
    label->setBuddy(m_list);
    m_original = Named(new QLabel(this), kOriginal);
    m_newText = Named(new QLabel(this), kNew);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_original);
    layout->addWidget(m_newText);
    layout->addWidget(CreateOkCancel());
    // Only a row the user selects is a choice: the list makes its first row current, unselected, as soon as it
    // gets the focus, and the starting code (differing widths among them) must survive that.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        if (selected.isEmpty())
            return;
        const std::int64_t code = m_list->GetItemData(m_list->row(selected.front()));
        if (code == m_new)
            return;
        m_new = static_cast<int>(code);
        m_newText->setText(QStr(Str::DlgLwChosen) + QStr(GetEnumStringLw(static_cast<std::uint32_t>(m_new))));
    });
}

bool CDlgLineWidth::OnInitDialog()
{
    m_new = m_start;
    m_list->clear();
    AddLineWidthCodes(*m_list, {qor::lwDefault}, true);
    m_list->setCurrentRow(-1);
    const QString name = QStr(GetEnumStringLw(static_cast<std::uint32_t>(m_start)));
    m_newText->setText(QStr(Str::DlgLwNew) + name);
    m_original->setText(QStr(Str::DlgLwOriginal) + name);
    return true;
}

void CDlgLineWidth::OnCancel()
{
    m_new = m_start;
    CQUORDialog::OnCancel();
}

int RunDlgLineWidth(QWidget* parent, const CQUOR& document, const qor::CLayer* layer, int initial, int& code)
{
    CDlgLineWidth dialog(parent, document, layer, initial);
    const int end = dialog.doModal();
    if (end == krt::id::Ok)
        code = dialog.GetNewCode();
    return end;
}

// --- the settings

CQUORLineWidthDialogDefault::CQUORLineWidthDialogDefault(QWidget* parent, CQUOR& document, const qor::CLayer* layer)
    : CQUORDialog(parent, kTemplate), m_document(document), m_layer(layer)
{
    setWindowTitle(QStr(Str::DlgLwSettingsTitle));
    const CSystemVars& settings = CSystemVars::GetInstance();
    m_current = m_start = GetCurLineWidth(document);
    m_millimetres = settings.GetUnitLw();
    m_scale = settings.GetScaleLw();
    m_defaultCode = settings.GetDefaultLineWidth();
    m_displayOn = settings.GetDisplayLw();
    m_position = LwScaleToSliderPos(m_scale);
}

void CQUORLineWidthDialogDefault::setupWindow()
{
    auto* widths = Named(new QGroupBox(QStr(Str::DlgLineWidthTitle), this), kWidthGroup);
    m_list = Named(new CQUORLineWidthList(&m_document, m_layer, widths), kList);
    m_list->setMinimumSize(200, 200);
    m_currentText = Named(new QLabel(widths), kCurrent);
    auto* widthsLayout = new QVBoxLayout(widths);
    widthsLayout->addWidget(m_list, 1);
    widthsLayout->addWidget(m_currentText);

    auto* unit = Named(new QGroupBox(QStr(Str::DlgLwListUnit), this), kUnitGroup);
    m_mm = Named(new QRadioButton(QStr(Str::DlgLwMillimetres), unit), kMillimetres);
    m_in = Named(new QRadioButton(QStr(Str::DlgLwInches), unit), kInches);
    auto* unitLayout = new QVBoxLayout(unit);
    unitLayout->addWidget(m_mm);
    unitLayout->addWidget(m_in);
    m_display = Named(new QCheckBox(QStr(Str::DlgLwDisplay), this), kDisplay);
    auto* defaultLabel = Named(new QLabel(QStr(Str::LwDefault), this), kDefaultLabel);
    m_default = Named(new CLineWidthCombo(&m_document, m_layer, this), kDefault);
    defaultLabel->setBuddy(m_default);
    auto* scale = Named(new QGroupBox(QStr(Str::DlgLwScaleGroup), this), kScaleGroup);
    m_slider = Named(new QSlider(Qt::Horizontal, scale), kSlider);
    m_slider->setTickPosition(QSlider::TicksBothSides);
    auto* scaleLayout = new QHBoxLayout(scale);
    scaleLayout->addWidget(Named(new QLabel(QStr(Str::DlgMin), scale), kMin));
    scaleLayout->addWidget(m_slider, 1);
    scaleLayout->addWidget(Named(new QLabel(QStr(Str::DlgMax), scale), kMax));

    auto* right = new QVBoxLayout;
    right->addWidget(unit);
    right->addWidget(m_display);
    auto* defaultRow = new QHBoxLayout;
    defaultRow->addWidget(defaultLabel);
    defaultRow->addWidget(m_default, 1);
    right->addLayout(defaultRow);
    right->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addWidget(widths, 1);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(scale);
    layout->addWidget(CreateOkCancel());

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        const std::int64_t code = m_list->GetItemData(row);
        if (row >= 0 && code != m_current) {
            m_current = static_cast<int>(code);
            ShowCurrent();
        }
    });
    connect(m_default, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        const std::int64_t code = m_default->GetItemData(index);
        if (index >= 0 && code != m_defaultCode) {
            m_defaultCode = static_cast<int>(code);
            PassDisplay();
        }
    });
    connect(m_display, &QCheckBox::clicked, this, [this] { m_displayOn = !m_displayOn; });
    connect(m_mm, &QRadioButton::clicked, this, [this] {
        m_millimetres = true;
        PassDisplay();
    });
    connect(m_in, &QRadioButton::clicked, this, [this] {
        m_millimetres = false;
        PassDisplay();
    });
    connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
        if (position > kSliderLast)
            return;
        m_position = position;
        m_scale = SliderPosToLwScale(position);
        PassDisplay();
    });
}

bool CQUORLineWidthDialogDefault::OnInitDialog()
{
    // Filling and preselecting are not the user's choices: a combo selects its first entry as it gets it, which
    // would otherwise replace the default width with 0.00 mm.
    const QSignalBlocker quietList(m_list);
    const QSignalBlocker quiet(m_default);
    m_list->clear();
    AddLineWidthCodes(*m_list, {qor::lwDefault, qor::lwByLayer, qor::lwByBlock}, true);
    m_default->clear();
    AddLineWidthCodes(*m_default, {}, true);
    const int row = m_list->FindItemData(m_current);
    m_list->setCurrentRow(row < 0 ? 0 : row);
    const int entry = m_default->FindItemData(m_defaultCode);
    m_default->setCurrentIndex(entry < 0 ? 0 : entry);
    ShowCurrent();
    const QSignalBlocker still(m_slider);
    m_slider->setRange(0, kSliderLast);
    m_slider->setPageStep(2);
    m_slider->setValue(m_position);
    m_display->setChecked(m_displayOn);
    (m_millimetres ? m_mm : m_in)->setChecked(true);
    PassDisplay();
    return true;
}

void CQUORLineWidthDialogDefault::ShowCurrent()
{
    m_currentText->setText(QStr(Str::DlgLwCurrent) + QStr(GetEnumStringLw(static_cast<std::uint32_t>(m_current))));
}

void CQUORLineWidthDialogDefault::PassDisplay()
{
    const auto scale = static_cast<unsigned>(m_scale);
    m_list->SetLwDisplay(scale, m_millimetres, static_cast<std::uint32_t>(m_defaultCode));
    m_default->SetLwDisplay(scale, m_millimetres, static_cast<std::uint32_t>(m_defaultCode));
}

void CQUORLineWidthDialogDefault::OnOK()
{
    CSystemVars& settings = CSystemVars::GetInstance();
    settings.SetDisplayLw(m_displayOn);
    settings.SetScaleLw(static_cast<unsigned>(m_scale));
    settings.SetDefaultLineWidth(m_defaultCode);
    settings.SetUnitLw(m_millimetres);
    SetCurLineWidth(m_document, static_cast<qor::enumLineWidth>(m_current));
    CQUORDialog::OnOK();
}

void CQUORLineWidthDialogDefault::OnCancel()
{
    m_current = m_start;
    CQUORDialog::OnCancel();
}
