#include "palette/quicksel/CDlgQuickSel.h"

#include "core/CQUOR.h"
#include "palette/window/PaletteChoosers.h"
#include "palette/window/PaletteIcons.h"
#include "platform/window/Messages.h"
#include "platform/window/propertygrid/CPropertyTypeClass.h"

#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using krt::CPolyValue;
using qor::Str;

namespace {

QString Text(const krt::String& text)
{
    return QString::fromUtf8(text.c_str());
}

// Draws the entries of the drawn value list through the chosen row's type.
class CDrawnValue final : public QStyledItemDelegate
{
public:
    CDrawnValue(const krt::CPropertyTypeClass& type, QObject* parent) : QStyledItemDelegate(parent), m_type(type) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        m_type.DrawItem(*painter, option.rect, index.data(Qt::UserRole).toLongLong(),
                        option.state & QStyle::State_Selected);
        painter->restore();
    }

private:
    const krt::CPropertyTypeClass& m_type;
};

const Str kOperatorTexts[] = {Str::QsOpEqual, Str::QsOpNotEqual, Str::QsOpGreater, Str::QsOpLess};

} // namespace

CDlgQuickSel::CDlgQuickSel(CQUOR* document, QWidget* parent)
    : CQUORDialog(parent, kTemplate), m_document(*document), m_model(*document)
{}

CDlgQuickSel::~CDlgQuickSel() = default;

void CDlgQuickSel::setupWindow()
{
    setWindowTitle(QStr(Str::QsTitle));
    auto* layout = new QVBoxLayout(this);

    auto* group = new QGroupBox(QStr(Str::QsGroupCriteria), this);
    auto* form = new QFormLayout(group);
    m_applyTo = new QComboBox(group);
    SetControlId(m_applyTo, kApplyTo);
    m_pick = new QToolButton(group);
    SetControlId(m_pick, kPickButton);
    m_pick->setIcon(QIcon(PaletteIcons::PickObjects()));
    auto* applyRow = new QHBoxLayout;
    applyRow->addWidget(m_applyTo, 1);
    applyRow->addWidget(m_pick);
    form->addRow(QStr(Str::QsApplyTo), applyRow);
    m_type = new QComboBox(group);
    SetControlId(m_type, kType);
    form->addRow(QStr(Str::QsObjectType), m_type);
    layout->addWidget(group);

    auto* criteria = new QGroupBox(QStr(Str::QsGroupObjects), this);
    auto* criteriaLayout = new QVBoxLayout(criteria);
    m_selectAll = new QRadioButton(QStr(Str::QsSelectAll), criteria);
    SetControlId(m_selectAll, kSelectAll);
    m_byProperty = new QRadioButton(QStr(Str::QsByProperty), criteria);
    SetControlId(m_byProperty, kByProperty);
    m_selectAll->setChecked(true);
    m_properties = new QListWidget(criteria);
    SetControlId(m_properties, kProperties);
    m_operatorLabel = new QLabel(QStr(Str::QsOperator), criteria);
    SetControlId(m_operatorLabel, kOperatorLabel);
    m_operator = new QComboBox(criteria);
    SetControlId(m_operator, kOperator);
    m_valueLabel = new QLabel(QStr(Str::QsValue), criteria);
    SetControlId(m_valueLabel, kValueLabel);
    m_valueEdit = new QLineEdit(criteria);
    SetControlId(m_valueEdit, kValueEdit);
    m_valueList = new QComboBox(criteria);
    SetControlId(m_valueList, kValueList);
    m_drawnValueList = new QComboBox(criteria);
    SetControlId(m_drawnValueList, kDrawnValueList);
    for (QWidget* control :
         {static_cast<QWidget*>(m_selectAll), static_cast<QWidget*>(m_byProperty), static_cast<QWidget*>(m_properties),
          static_cast<QWidget*>(m_operatorLabel), static_cast<QWidget*>(m_operator),
          static_cast<QWidget*>(m_valueLabel), static_cast<QWidget*>(m_valueEdit), static_cast<QWidget*>(m_valueList),
          static_cast<QWidget*>(m_drawnValueList)})
        criteriaLayout->addWidget(control);
    layout->addWidget(criteria);

    auto* action = new QGroupBox(QStr(Str::QsGroupAction), this);
    auto* actionLayout = new QVBoxLayout(action);
    m_include = new QRadioButton(QStr(Str::QsInclude), action);
    SetControlId(m_include, kInclude);
    m_exclude = new QRadioButton(QStr(Str::QsExclude), action);
    SetControlId(m_exclude, kExclude);
    m_include->setChecked(true);
    m_addToCurrent = new QCheckBox(QStr(Str::QsAddToCurrent), action);
    SetControlId(m_addToCurrent, kAddToCurrent);
    actionLayout->addWidget(m_include);
    actionLayout->addWidget(m_exclude);
    actionLayout->addWidget(m_addToCurrent);
    layout->addWidget(action);
    layout->addWidget(CreateOkCancel());
    m_ok = Control<QPushButton>(krt::id::Ok);

    connect(m_applyTo, &QComboBox::activated, this, [this] {
        m_model.SetLookInSelection(m_applyTo->currentData().toInt() == 0);
        FillTypes();
    });
    connect(m_type, &QComboBox::activated, this, [this] { RebuildCandidates(); });
    connect(m_selectAll, &QRadioButton::clicked, this, [this] { RebuildCandidates(); });
    connect(m_byProperty, &QRadioButton::clicked, this, [this] { RebuildCandidates(); });
    connect(m_properties, &QListWidget::currentRowChanged, this, [this] { FillOperatorsAndValue(); });
    connect(m_addToCurrent, &QCheckBox::clicked, this, [this] {
        m_model.SetAddToCurrent(m_addToCurrent->isChecked());
        FillApplyTo();
    });
    connect(m_include, &QRadioButton::clicked, this, [this] { m_pick->setEnabled(!m_addToCurrent->isChecked()); });
    connect(m_exclude, &QRadioButton::clicked, this, [this] { m_pick->setEnabled(false); });
    connect(m_valueEdit, &QLineEdit::textChanged, this, [this] { m_ok->setEnabled(true); });
    connect(m_drawnValueList, &QComboBox::activated, this, [this] { OnDrawnValueChosen(); });
    connect(m_pick, &QToolButton::clicked, this, [this] { EndDialog(kPickButton); });
}

bool CDlgQuickSel::OnInitDialog()
{
    FillApplyTo();
    return true;
}

bool CDlgQuickSel::ByProperty() const
{
    return m_byProperty->isChecked();
}

void CDlgQuickSel::FillApplyTo()
{
    const QSignalBlocker block(m_applyTo);
    m_applyTo->clear();
    m_applyTo->addItem(QStr(Str::QsWholeDrawing), 1);
    if (m_model.OffersCurrentSelection()) {
        m_applyTo->addItem(QStr(Str::QsCurrentSelection), 0);
        m_applyTo->setCurrentIndex(1);
        m_model.SetLookInSelection(true);
    } else {
        m_applyTo->setCurrentIndex(0);
        m_model.SetLookInSelection(false);
    }
    FillTypes();
}

void CDlgQuickSel::FillTypes()
{
    const QSignalBlocker block(m_type);
    m_type->clear();
    for (const auto& [description, code] : m_model.TypeEntries())
        m_type->addItem(Text(description), static_cast<int>(code));
    m_type->setCurrentIndex(0);
    RebuildCandidates();
}

void CDlgQuickSel::RebuildCandidates()
{
    const bool byProperty = ByProperty();
    m_model.SetType(static_cast<std::uint32_t>(std::max(0, m_type->currentData().toInt())));
    m_properties->setEnabled(byProperty);
    m_operator->setEnabled(byProperty);
    m_operatorLabel->setEnabled(byProperty);
    m_ok->setEnabled(!byProperty);
    m_valueLabel->setVisible(byProperty);
    m_valueLabel->setEnabled(byProperty);
    if (!byProperty) {
        m_valueEdit->hide();
        m_valueList->hide();
        m_drawnValueList->hide();
    }
    {
        const QSignalBlocker block(m_properties);
        m_properties->clear();
        for (std::size_t row = 0; row < m_model.Rows().size(); ++row) {
            auto* item = new QListWidgetItem(Text(m_model.RowLabel(row)), m_properties);
            item->setData(Qt::UserRole, static_cast<int>(row));
        }
        if (m_properties->count() > 0)
            m_properties->setCurrentRow(0);
    }
    m_pick->setEnabled(m_include->isChecked() && !m_addToCurrent->isChecked());
    FillOperatorsAndValue();
}

QComboBox* CDlgQuickSel::ActiveValueList() const
{
    if (m_valueList->isVisibleTo(this))
        return m_valueList;
    if (m_drawnValueList->isVisibleTo(this))
        return m_drawnValueList;
    return nullptr;
}

void CDlgQuickSel::FillOperatorsAndValue()
{
    m_operator->clear();
    m_valueList->clear();
    m_drawnValueList->clear();
    m_ok->setEnabled(!ByProperty());
    if (!ByProperty())
        return;
    const int line = m_properties->currentRow();
    m_valueEdit->hide();
    m_valueList->hide();
    m_drawnValueList->hide();
    if (line < 0)
        return;
    const auto row = static_cast<std::size_t>(m_properties->item(line)->data(Qt::UserRole).toInt());
    const krt::CPropertyTypeClass& type = *m_model.Rows()[row].type;
    for (const QuickSelOp op : m_model.Operators(row))
        m_operator->addItem(QStr(kOperatorTexts[static_cast<int>(op)]), static_cast<int>(op));
    m_operator->setCurrentIndex(0);
    if (m_model.IsTextRow(row)) {
        m_valueEdit->show();
        m_ok->setEnabled(!m_valueEdit->text().isEmpty());
        return;
    }
    const bool drawn = type.GetCtrlType() == krt::ctOwnerDrawCombo;
    QComboBox* list = drawn ? m_drawnValueList : m_valueList;
    list->show();
    if (drawn)
        list->setItemDelegate(new CDrawnValue(type, list));
    bool pointers = false;
    const std::vector<std::int64_t> values = m_model.ListValues(row, pointers);
    for (const std::int64_t value : values) {
        const CPolyValue shown =
            type.GetType() == krt::ptBool ? CPolyValue(value != 0) : krt::ValueOfItemData(value, pointers);
        list->addItem(drawn ? QString() : Text(type.ToString(shown)), QVariant::fromValue<qlonglong>(value));
    }
    list->setCurrentIndex(values.empty() ? -1 : 0);
    m_chosenValue = values.empty() ? 0 : static_cast<std::int32_t>(values.front());
    m_ok->setEnabled(!values.empty());
}

void CDlgQuickSel::OnDrawnValueChosen()
{
    const int line = m_properties->currentRow();
    const int entry = m_drawnValueList->currentIndex();
    if (line < 0 || entry < 0)
        return;
    const auto row = static_cast<std::size_t>(m_properties->item(line)->data(Qt::UserRole).toInt());
    const std::int64_t value = m_drawnValueList->itemData(entry).toLongLong();
    if (m_model.Rows()[row].type != &m_model.Types().typeColors || value != propvalue::ColorChoose) {
        m_chosenValue = static_cast<std::int32_t>(value);
        return;
    }
    CPolyValue chosen;
    if (ChooseColor(m_document, this, CPolyValue(m_chosenValue), chosen) && !chosen.IsEmpty())
        m_chosenValue = chosen.GetInt32Value();
    int found = m_drawnValueList->findData(QVariant::fromValue<qlonglong>(m_chosenValue));
    if (found < 0) {
        found = m_drawnValueList->count() - 1;
        m_drawnValueList->insertItem(found, QString(), QVariant::fromValue<qlonglong>(m_chosenValue));
    }
    m_drawnValueList->setCurrentIndex(found);
}

void CDlgQuickSel::OnOK()
{
    const bool exclude = m_exclude->isChecked();
    if (!ByProperty()) {
        m_model.SelectAll(exclude);
        CQUORDialog::OnOK();
        return;
    }
    const int line = m_properties->currentRow();
    if (line < 0) {
        CQUORDialog::OnOK();
        return;
    }
    const auto row = static_cast<std::size_t>(m_properties->item(line)->data(Qt::UserRole).toInt());
    const krt::CPropertyTypeClass& type = *m_model.Rows()[row].type;
    const auto op = static_cast<QuickSelOp>(std::max(0, m_operator->currentData().toInt()));
    CPolyValue reference;
    if (m_model.IsTextRow(row)) {
        // A reference the row's type cannot read selects nothing and leaves the selection as it was.
        if (!m_model.ReadReference(row, m_valueEdit->text().toStdString(), reference)) {
            CQUORDialog::OnOK();
            return;
        }
    } else {
        QComboBox* list = ActiveValueList();
        if (!list || list->currentIndex() < 0) {
            CQUORDialog::OnOK();
            return;
        }
        bool pointers = false;
        m_model.ListValues(row, pointers);
        const std::int64_t data = list == m_drawnValueList ? m_chosenValue : list->currentData().toLongLong();
        reference = type.GetType() == krt::ptBool ? CPolyValue(data != 0) : krt::ValueOfItemData(data, pointers);
    }
    m_model.SelectByProperty(row, op, reference, exclude);
    CQUORDialog::OnOK();
}
