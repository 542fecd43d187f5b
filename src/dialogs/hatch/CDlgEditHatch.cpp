#include "dialogs/hatch/CDlgEditHatch.h"

#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/EntryDialogs.h"
#include "dialogs/hatch/HatchIcon.h"
#include "platform/kit/Numbers.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/model/entities/HatchLegacyTable.h"
#include "platform/window/GWnd.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <array>
#include <charconv>

using qor::Str;

namespace {

constexpr std::array<Str, CHatchChooser::TabCount> kTabNames{Str::HatchTabOthers, Str::HatchTabIso, Str::HatchTabAnsi,
                                                             Str::HatchTabAec, Str::HatchTabUser};
constexpr std::uint32_t kUserIcon = 500;
constexpr int kIconPixels = 32;
constexpr int kColumns = 6;

const qor::CHatchTypeProvider& Provider()
{
    return qor::CHatchTypeProvider::GetInstance();
}

// The built-in number of a pattern the provider holds, or nothing for any other pattern.
std::optional<std::int32_t> LegacyNumberOf(const qor::CHatchType* type)
{
    for (std::int32_t number = qor::CHatchTypeProvider::kFirstLegacyType;
         number <= qor::CHatchTypeProvider::kLastLegacyType; ++number)
        if (type && Provider().GetLegacyHatchType(number) == type)
            return number;
    return std::nullopt;
}

// The cell of the icon list: at least three icons wide, wider when a single word of a name needs it, and as
// tall as the tallest name wrapped to that width needs, measured the way the list's style lays its items out,
// so that no name of any tab is cut whatever the font.
QSize IconCell(const QListWidget& list, const CHatchChooser& chooser)
{
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.font = list.font();
    option.features =
        QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.decorationSize = list.iconSize();
    option.displayAlignment = Qt::AlignCenter;
    QStyle* style = list.style();
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, &list) + 1);
    // A user's name of one long word is not allowed to widen every cell past this; it is cut instead.
    const int widest = 4 * kIconPixels;

    QStringList names;
    for (int tab = 0; tab < CHatchChooser::TabCount; ++tab)
        for (const CHatchChooser::Item& item : chooser.Items(static_cast<CHatchChooser::Tab>(tab)))
            names.push_back(QStr(item.name));
    int width = 3 * kIconPixels;
    for (const QString& name : names)
        for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            width = std::max(width, std::min(widest, option.fontMetrics.horizontalAdvance(word) + margin + 4));
    int height = kIconPixels;
    for (const QString& name : names) {
        option.text = name;
        option.rect = QRect(0, 0, width, 1 << 16);
        height = std::max(height, style->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &list).height());
    }
    // A user's long name is not allowed to make every cell tall either: past four lines it is cut.
    const int tallest = kIconPixels + 4 * option.fontMetrics.lineSpacing() + 8;
    return {width, std::min(height, tallest) + 4};
}

} // namespace

CHatchChooser::CHatchChooser(const qor::CHatchType* current) : m_current(current) {}

CHatchChooser::Tab CHatchChooser::CurrentTab() const
{
    if (m_current && m_current->IsRedefined())
        return User;
    const std::optional<std::int32_t> number = LegacyNumberOf(m_current);
    return number ? static_cast<Tab>(qor::GetLegacyHatchTab(qor::GetLegacyHatchStringId(*number))) : Others;
}

std::vector<CHatchChooser::Item> CHatchChooser::Items(Tab tab) const
{
    std::vector<Item> items;
    if (tab == User) {
        for (const qor::CHatchType* type : Provider().GetUserHatches())
            items.push_back({type, type->GetName(), kUserIcon});
        return items;
    }
    for (const qor::TLegacyHatchRow& row : qor::GetLegacyHatchRows())
        if (qor::GetLegacyHatchTab(row.stringId) == static_cast<std::uint32_t>(tab))
            items.push_back({Provider().GetLegacyHatchType(row.number), krt::String(row.name), row.stringId});
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.iconId < b.iconId; });
    return items;
}

bool CHatchChooser::HasLines() const
{
    return m_current && !m_current->IsSolid() && !m_current->GetLines().empty();
}

CDlgEditHatch::CDlgEditHatch(QWidget* parent, const CQUOR& document, const qor::CHatchType* type, bool full,
                             double scale, double rotation)
    : CQUORDialog(parent, full ? kFullTemplate : kSimpleTemplate), m_document(document), m_chooser(type), m_full(full),
      m_scale(scale), m_rotation(rotation), m_tabs(new QTabBar(this)), m_list(new QListWidget(this))
{
    setWindowTitle(QStr(Str::HatchEditTitle));
    SetControlId(m_tabs, kTabs);
    SetControlId(m_list, kList);
    for (Str name : kTabNames)
        m_tabs->addTab(QStr(name));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize({kIconPixels, kIconPixels});
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setWordWrap(true);
    const QSize cell = IconCell(*m_list, m_chooser);
    m_list->setGridSize(cell);
    // Room for the fullest built-in tab without scrolling, so that no row is shown cut at the list's edge; only
    // a long list of the user's own patterns scrolls.
    std::size_t fullest = 0;
    for (int tab = 0; tab < CHatchChooser::User; ++tab)
        fullest = std::max(fullest, m_chooser.Items(static_cast<CHatchChooser::Tab>(tab)).size());
    const int rows = static_cast<int>((fullest + kColumns - 1) / kColumns);
    // The list keeps room for a scroll bar beside its columns even while none is shown.
    const int frame = 2 * m_list->frameWidth() + 2;
    const int scrollBar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    m_list->setMinimumSize(std::max(kColumns * cell.width() + scrollBar, m_tabs->sizeHint().width()) + frame,
                           rows * cell.height() + frame);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_list);
    if (m_full) {
        m_scaleEdit = new QLineEdit(this);
        m_rotationEdit = new QLineEdit(this);
        SetControlId(m_scaleEdit, kScale);
        SetControlId(m_rotationEdit, kRotation);
        auto* fields = new QFormLayout;
        fields->addRow(QStr(Str::HatchScale), m_scaleEdit);
        fields->addRow(QStr(Str::HatchRotation), m_rotationEdit);
        layout->addLayout(fields);
    }
    layout->addWidget(CreateOkCancel());

    QObject::connect(m_tabs, &QTabBar::currentChanged, this,
                     [this](int tab) { FillTab(static_cast<CHatchChooser::Tab>(tab)); });
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
}

bool CDlgEditHatch::OnInitDialog()
{
    const CHatchChooser::Tab tab = m_chooser.CurrentTab();
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(tab);
    FillTab(tab);
    if (m_full) {
        m_rotationEdit->setText(QStr(GetAngleConverter(m_document).RadAngleToString(m_rotation)));
        m_scaleEdit->setText(QStr(krt::ExactDoubleText(m_scale)));
    }
    EnableFields();
    return true;
}

// The icons are drawn from the patterns themselves, so the user's patterns get a true picture too.
void CDlgEditHatch::FillTab(CHatchChooser::Tab tab)
{
    const QSignalBlocker block(m_list);
    m_list->clear();
    QListWidgetItem* selected = nullptr;
    for (const CHatchChooser::Item& entry : m_chooser.Items(tab)) {
        auto* item =
            new QListWidgetItem(QPixmap::fromImage(entry.type ? DrawHatchIcon(*entry.type, kIconPixels) : QImage()),
                                QStr(entry.name), m_list);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(entry.type)));
        if (entry.type && entry.type == m_chooser.Current())
            selected = item;
    }
    if (selected) {
        selected->setSelected(true);
        m_list->setCurrentItem(selected);
        m_list->scrollToItem(selected);
    }
}

void CDlgEditHatch::OnSelectionChanged()
{
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    if (items.isEmpty())
        return;
    m_chooser.Select(static_cast<const qor::CHatchType*>(items.front()->data(Qt::UserRole).value<const void*>()));
    EnableFields();
}

void CDlgEditHatch::EnableFields()
{
    if (!m_full)
        return;
    m_scaleEdit->setEnabled(m_chooser.HasLines());
    m_rotationEdit->setEnabled(m_chooser.HasLines());
}

void CDlgEditHatch::OnOK()
{
    if (!m_full) {
        CQUORDialog::OnOK();
        return;
    }
    if (!m_chooser.HasLines()) {
        m_scale = 1.0;
        m_rotation = 0.0;
        CQUORDialog::OnOK();
        return;
    }
    // The scale is reported first when both fields are wrong; a scale of 0 would collapse the pattern.
    const std::optional<double> scale = ReadFieldNumber(KStr(m_scaleEdit->text()).view());
    const std::optional<double> rotation = ReadFieldNumber(KStr(m_rotationEdit->text()).view());
    QLineEdit* refused = !scale || *scale <= 0.0 ? m_scaleEdit : !rotation ? m_rotationEdit : nullptr;
    if (refused) {
        RefuseField(*refused, qor::LoadStr(Str::HatchValueNotValid), qor::LoadStr(Str::Warning));
        return;
    }
    m_scale = *scale;
    m_rotation = GetAngleConverter(m_document).RadAngleFromString(krt::krt_sprintf("%f", *rotation).view());
    CQUORDialog::OnOK();
}

bool dialogInitHatch(CQUOR* document, krt::GWnd*, const qor::CHatchType** type, double& scale, double& rotation)
{
    CDlgEditHatch dialog(nullptr, *document, *type, true, scale, rotation);
    if (dialog.doModal() != krt::id::Ok)
        return false;
    *type = dialog.GetHatchType();
    scale = dialog.GetScale();
    rotation = dialog.GetRotation();
    return true;
}

bool dialogInitHatchSimple(CQUOR* document, krt::GWnd*, const qor::CHatchType** type)
{
    CDlgEditHatch dialog(nullptr, *document, *type, false, 1.0, 0.0);
    if (dialog.doModal() != krt::id::Ok)
        return false;
    *type = dialog.GetHatchType();
    return true;
}
