/*
 * Shows the drawing's text styles and writes the user's edits straight into the selected style,
 * leaving OK and Cancel to the controller. The current style is held by the controller; the style
 * list mirrors it, and ShowStyle fills the other fields from it. The Store methods take a field
 * when its editing ends and silently pass over a bad value, while OnOK checks the three numbers
 * again, reports the first bad one and then calls Apply. Cancel calls Revert. ShowTextStyleDlg
 * owns the controller and admits one dialog at a time.
 */
#include "dialogs/textstyle/CTextStyleDialog.h"

#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/EntryDialogs.h"
#include "dialogs/textstyle/CStyleCtrlDlg.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/Numbers.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/fonts/CFontTable.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"
#include "view/CQUORView.h"
#include "view/fonts/IFontQUOR.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <numbers>
#include <vector>

using qor::Str;

namespace {

// 85 degrees: a steeper slant makes texts unreadable.
constexpr double kMaxOblique = 1.4835298641949;
// The smallest height accepted besides 0, which the checks let through separately.
constexpr double kMinHeight = 1e-50;
constexpr double kMinWidth = 0.01, kMaxWidth = 100.0;

// Set by the constructor and cleared by the destructor; ShowTextStyleDlg asks for it through
// IsRunning before it opens another dialog.
CTextStyleDialog* g_running = nullptr;

// The pictures of the font list, 16 by 14: a TrueType outline "T" pair, or a stroked vector "A".
QIcon FontIcon(bool trueType)
{
    QPixmap picture(16, 14);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (trueType) {
        QFont font(QStringLiteral("Serif"));
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(128, 128, 128));
        // The grey letter goes first, so that the blue one, 4 right and 2 down, overlaps it.
        p.drawText(QRect(0, 0, 12, 12), Qt::AlignCenter, QStringLiteral("T"));
        p.setPen(QColor(0, 0, 160));
        p.drawText(QRect(4, 2, 12, 12), Qt::AlignCenter, QStringLiteral("T"));
    } else {
        p.setPen(QPen(QColor(0, 96, 0), 1.4));
        p.drawPolyline(QPolygonF({QPointF(3, 12.5), QPointF(8, 1.5), QPointF(13, 12.5)}));
        p.drawLine(QPointF(5.2, 8), QPointF(10.8, 8));
    }
    // Painting has to end before the pixmap is handed to the icon, since a pixmap with an active
    // painter should not be copied.
    p.end();
    return QIcon(picture);
}

QString Lf(double value)
{
    // %lf writes six decimals: 2.5 shows as 2.500000.
    return QStr(krt::krt_sprintf("%lf", value));
}

std::optional<double> Number(const QLineEdit& edit)
{
    return ReadFieldNumber(edit.text().toStdString());
}

qor::CStyle* StyleOf(const QComboBox& combo, int index)
{
    // The entry was stored as an ITableItem pointer, so the void pointer must go back to that type
    // before the cast down to CStyle. A direct cast would give a wrong address if the base part
    // does not lie at the start of the object.
    return static_cast<qor::CStyle*>(static_cast<qor::ITableItem*>(combo.itemData(index).value<void*>()));
}

QPushButton* Button(QWidget* parent, Str text, std::uint32_t id)
{
    auto* button = new QPushButton(QStr(text), parent);
    krt::GDlg::SetControlId(button, id);
    // Otherwise Enter in a field could press this button instead of OK.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* Edit(QWidget* parent, std::uint32_t id)
{
    auto* edit = new QLineEdit(parent);
    krt::GDlg::SetControlId(edit, id);
    return edit;
}

} // namespace

// --- the name dialog

CNewStyle_StyleNameDialog::CNewStyle_StyleNameDialog(qor::CData&, const qor::CStyleTable& table,
                                                     const krt::String& proposed, const qor::CStyle* renamed,
                                                     QWidget* parent)
    : CQUORDialog(parent, kTemplate), m_table(table), m_renamed(renamed), m_edit(new QLineEdit(this))
{
    setWindowTitle(QStr(renamed ? Str::TstyRenameTitle : Str::TstyNewTitle));
    SetControlId(m_edit, kName);
    m_edit->setMaxLength(kMaxName);
    m_edit->setText(QStr(proposed));
    m_edit->setMinimumWidth(220);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStr(Str::TstyNameLabel), this));
    row->addWidget(m_edit, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(CreateOkCancel());
}

void CNewStyle_StyleNameDialog::OnOK()
{
    const krt::String name = KStr(m_edit->text().left(kMaxName));
    std::optional<Str> refusal;
    if (name.IsEmpty() || !qor::is_valid_table_name14(name.view(), false))
        refusal = Str::TstyNameInvalid;
    else if (const qor::ITableItem* found = m_table.Find(name.view()); found && found != m_renamed)
        refusal = Str::TstyNameExists;
    if (refusal) {
        messageBox(qor::LoadStr(*refusal), qor::LoadStr(Str::Warning), krt::mb::IconWarning);
        m_edit->setFocus();
        // Returning before the base OnOK keeps the dialog open with the typed name, and m_name
        // stays unset.
        return;
    }
    m_name = name;
    CQUORDialog::OnOK();
}

// --- the dialog

CTextStyleDialog::CTextStyleDialog(CQUOR& document, CStyleCtrlDlg& controller, QWidget* parent)
    : CQUORDialog(parent, kTemplate), m_document(document), m_controller(controller), m_data(*document.GetData()),
      m_styles(new QComboBox(this)), m_rename(Button(this, Str::TstyRename, kRename)),
      m_delete(Button(this, Str::TstyDelete, kDelete)), m_fonts(new QComboBox(this)), m_fontStyles(new QComboBox(this)),
      m_height(Edit(this, kHeight)), m_width(Edit(this, kWidth)), m_oblique(Edit(this, kOblique)),
      m_vertical(new QCheckBox(QStr(Str::TstyVertical), this))
{
    // Registered before the fields are filled, so IsRunning is true from here until the
    // destructor.
    g_running = this;
    setWindowTitle(QStr(Str::TstyTitle));
    SetControlId(m_styles, kStyle);
    SetControlId(m_fonts, kFont);
    SetControlId(m_fontStyles, kFontStyle);
    SetControlId(m_vertical, kVertical);
    auto* newButton = Button(this, Str::TstyNew, kNew);

    // The styles, sorted, shown in upper case; shape styles are not text styles.
    const qor::CStyleTable& table = *qor::GetMainStyleTable(m_data);
    for (qor::ITableItem* item = table.GetFirst(); item; item = qor::CTableImp::GetNext(item))
        if (auto* style = static_cast<qor::CStyle*>(item); !style->IsShape())
            AddStyleEntry(*style);
    // The fonts of the process, by name.
    const qor::CFontTable& fonts = qor::CFontTable::GetInstance();
    // The pointers are sorted in a list of their own, which leaves the order of the process-wide
    // font table as it is.
    std::vector<qor::ICADFont*> sorted;
    for (std::size_t i = 0; i < fonts.Size(); ++i)
        sorted.push_back(fonts[i]);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const qor::ICADFont* a, const qor::ICADFont* b) { return CompareFonts(*a, *b) < 0; });
    const QIcon trueTypeIcon = FontIcon(true), vectorIcon = FontIcon(false);
    m_fonts->setIconSize(QSize(16, 14));
    for (qor::ICADFont* font : sorted)
        m_fonts->addItem(IsTrueType(*font) ? trueTypeIcon : vectorIcon, QStr(font->GetName()),
                         QVariant::fromValue(static_cast<void*>(font)));
    m_fonts->setMaxVisibleItems(16);
    // Wide enough for the longest face, also while the list is empty.
    m_fontStyles->setMinimumWidth(m_fontStyles->fontMetrics().horizontalAdvance(QStr(Str::TstyFontBoldItalic)) + 40);

    auto* nameGroup = new QGroupBox(QStr(Str::TstyNameGroup), this);
    auto* nameLayout = new QHBoxLayout(nameGroup);
    nameLayout->addWidget(m_styles, 1);
    for (QPushButton* button : {newButton, m_rename, m_delete})
        nameLayout->addWidget(button);
    auto* fontGroup = new QGroupBox(QStr(Str::TstyFontGroup), this);
    auto* fontGrid = new QGridLayout(fontGroup);
    fontGrid->addWidget(new QLabel(QStr(Str::TstyFontName), fontGroup), 0, 0);
    fontGrid->addWidget(new QLabel(QStr(Str::TstyFontStyle), fontGroup), 0, 1);
    fontGrid->addWidget(new QLabel(QStr(Str::TstyHeight), fontGroup), 0, 2);
    fontGrid->addWidget(m_fonts, 1, 0);
    fontGrid->addWidget(m_fontStyles, 1, 1);
    fontGrid->addWidget(m_height, 1, 2);
    fontGrid->setColumnStretch(0, 2);
    fontGrid->setColumnStretch(1, 1);
    fontGrid->setColumnStretch(2, 1);
    auto* effects = new QGroupBox(QStr(Str::TstyEffects), this);
    auto* effectsGrid = new QGridLayout(effects);
    effectsGrid->addWidget(new QLabel(QStr(Str::TstyWidthFactor), effects), 0, 0);
    effectsGrid->addWidget(m_width, 0, 1);
    effectsGrid->addWidget(new QLabel(QStr(Str::TstyOblique), effects), 1, 0);
    effectsGrid->addWidget(m_oblique, 1, 1);
    effectsGrid->addWidget(m_vertical, 0, 2);
    effectsGrid->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameGroup);
    layout->addWidget(fontGroup);
    layout->addWidget(effects);
    layout->addWidget(CreateOkCancel());

    // activated, clicked and editingFinished come from the user's actions, not from
    // setCurrentIndex, setChecked or setText. ShowStyle can therefore fill the fields without
    // writing the values back into the style.
    connect(m_styles, &QComboBox::activated, this, [this](int index) {
        m_controller.SetCurrent(StyleOf(*m_styles, index));
        ShowStyle(Current());
    });
    connect(newButton, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(m_rename, &QPushButton::clicked, this, [this] { OnRename(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteStyle(); });
    connect(m_fonts, &QComboBox::activated, this, [this] { OnFont(); });
    // editingFinished comes on Enter or when the field loses the focus, so a half-typed number is
    // not stored.
    connect(m_height, &QLineEdit::editingFinished, this, [this] { StoreHeight(); });
    connect(m_width, &QLineEdit::editingFinished, this, [this] { StoreWidth(); });
    connect(m_oblique, &QLineEdit::editingFinished, this, [this] { StoreOblique(); });
    connect(m_vertical, &QCheckBox::clicked, this, [this](bool ticked) {
        // The box says vertical while the style takes horizontal, hence the negation.
        if (qor::CStyle* style = Current())
            style->SetHoriz(!ticked);
    });
    connect(m_fontStyles, &QComboBox::activated, this, [this] {
        const int data = m_fontStyles->currentData().toInt();
        if (qor::CStyle* style = Current()) {
            // The entry's data is a set of flags, so bold and italic are tested separately and
            // both are written, which also clears a flag the new choice lacks.
            style->SetBold((data & kBold) != 0);
            style->SetItalic((data & kItalic) != 0);
        }
    });

    // Selecting the entry from code does not emit activated, so ShowStyle has to be called as
    // well.
    SelectStyleEntry(m_controller.GetCurrent());
    ShowStyle(m_controller.GetCurrent());
}

CTextStyleDialog::~CTextStyleDialog()
{
    // A dialog that is not the registered one leaves the pointer alone.
    if (g_running == this)
        g_running = nullptr;
}

bool CTextStyleDialog::IsRunning() noexcept
{
    return g_running != nullptr;
}

int CTextStyleDialog::CompareFonts(const qor::ICADFont& a, const qor::ICADFont& b)
{
    const std::string_view x = a.GetName().view(), y = b.GetName().view();
    // Compares the bytes both names have, so capitals come before small letters: "Zeta" precedes
    // "arial", as 90 is less than 97. If these bytes are equal, the shorter name comes first:
    // "Arial" precedes "Arial Black".
    const int order = std::memcmp(x.data(), y.data(), std::min(x.size(), y.size())); // unsigned bytes
    if (order != 0)
        return order < 0 ? -1 : 1;
    return x.size() == y.size() ? 0 : x.size() < y.size() ? -1 : 1;
}

bool CTextStyleDialog::IsTrueType(const qor::ICADFont& font)
{
    const auto* own = dynamic_cast<const view::IFontQUOR*>(&font);
    // A font that does not implement IFontQUOR counts as a vector font.
    return own && own->IsTrueType();
}

qor::CStyle* CTextStyleDialog::Current() const
{
    return m_controller.GetCurrent();
}

void CTextStyleDialog::AddStyleEntry(qor::CStyle& style)
{
    // Sorted by the shown (upper-case) text.
    const QString text = QStr(style.GetName()).toUpper();
    int at = 0;
    // Stops at the first entry not less than the new text. With ARIAL and STANDARD in the list,
    // "notes" becomes NOTES and goes in at index 1.
    while (at < m_styles->count() && m_styles->itemText(at) < text)
        ++at;
    // Converted to ITableItem first, because StyleOf takes the void pointer for one.
    m_styles->insertItem(at, text, QVariant::fromValue(static_cast<void*>(static_cast<qor::ITableItem*>(&style))));
}

void CTextStyleDialog::SelectStyleEntry(const qor::CStyle* style)
{
    if (!style)
        return;
    const QString name = QStr(style->GetName());
    for (int i = 0; i < m_styles->count(); ++i)
        if (m_styles->itemText(i).startsWith(name, Qt::CaseInsensitive)) {
            m_styles->setCurrentIndex(i);
            return;
        }
}

void CTextStyleDialog::ShowStyle(qor::CStyle* style)
{
    if (!style)
        return;
    const bool fixed = m_controller.IsFixed(*style);
    m_rename->setEnabled(!fixed);
    // The same conditions as in DeleteCurrent, so the button is enabled just when the deletion
    // would be carried out.
    m_delete->setEnabled(!fixed && style->GetNoRef() == 0);
    const QSignalBlocker quiet(m_fonts);
    // The font has to be selected before FillFontStyles, which reads it from this list. A font
    // that is not listed gives -1, which leaves the list without a selection and the face list
    // disabled.
    m_fonts->setCurrentIndex(m_fonts->findData(QVariant::fromValue(static_cast<void*>(style->GetFont()))));
    FillFontStyles(style->IsBold(), style->IsItalic());
    m_height->setText(Lf(style->GetHeight()));
    m_width->setText(Lf(style->GetWidthFactor()));
    m_oblique->setText(QStr(GetAngleConverter(m_document).RadLenAngleToString(style->GetOblique())));
    m_vertical->setChecked(!style->IsHoriz());
}

void CTextStyleDialog::FillFontStyles(bool bold, bool italic)
{
    const QSignalBlocker quiet(m_fontStyles);
    m_fontStyles->clear();
    const auto* font = static_cast<const qor::ICADFont*>(m_fonts->currentData().value<void*>());
    const bool trueType = font && IsTrueType(*font);
    m_fontStyles->setEnabled(trueType);
    // A vector font, or no font at all, leaves the face list empty and disabled.
    if (!trueType)
        return;
    m_fontStyles->addItem(QStr(Str::TstyFontNormal), kRegular);
    m_fontStyles->addItem(QStr(Str::TstyFontBold), kBold);
    m_fontStyles->addItem(QStr(Str::TstyFontBoldItalic), kBoldItalic);
    m_fontStyles->addItem(QStr(Str::TstyFontItalic), kItalic);
    // The flags are added up in the same form as the entries' data, so the sum finds the matching
    // face.
    m_fontStyles->setCurrentIndex(m_fontStyles->findData((bold ? kBold : 0) + (italic ? kItalic : 0)));
}

void CTextStyleDialog::OnFont()
{
    qor::CStyle* style = Current();
    const auto* font = static_cast<const qor::ICADFont*>(m_fonts->currentData().value<void*>());
    if (!style || !font)
        return;
    style->SetFont(font->GetName());
    // The faces depend on the kind of font: changing from a vector to a TrueType font fills and
    // enables the list, the other way empties it.
    FillFontStyles(style->IsBold(), style->IsItalic());
}

void CTextStyleDialog::OnNew()
{
    const qor::CStyleTable& table = *qor::GetMainStyleTable(m_data);
    CNewStyle_StyleNameDialog ask(m_data, table, table.GetProgName("STYLE"), nullptr, this);
    if (ask.doModal() != krt::id::Ok)
        return;
    // The old style must still be current here, because NewStyle copies its font and settings. The
    // new one becomes current only after it is in the table and in the list.
    qor::CStyle* style = m_controller.NewStyle(ask.GetName());
    if (!style)
        return;
    AddStyleEntry(*style);
    m_controller.SetCurrent(style);
    SelectStyleEntry(style);
    ShowStyle(style);
}

void CTextStyleDialog::OnRename()
{
    qor::CStyle* style = Current();
    if (!style || m_controller.IsFixed(*style))
        return;
    const qor::CStyleTable& table = *qor::GetMainStyleTable(m_data);
    CNewStyle_StyleNameDialog ask(m_data, table, style->GetName(), style, this);
    if (ask.doModal() != krt::id::Ok)
        return;
    // The entry is taken out and inserted again because the new name may sort elsewhere. Removal
    // goes by the current row, so it has to come before the reselection.
    m_styles->removeItem(m_styles->currentIndex());
    style->SetName(ask.GetName());
    AddStyleEntry(*style);
    SelectStyleEntry(style);
}

void CTextStyleDialog::OnDeleteStyle()
{
    // The row is noted before the deletion, after which the controller's current style is already
    // the standard one. Removing the row can make a neighbour current in the list, so the standard
    // style is then selected explicitly.
    const int index = m_styles->currentIndex();
    if (!m_controller.DeleteCurrent())
        return;
    m_styles->removeItem(index);
    SelectStyleEntry(Current());
    ShowStyle(Current());
}

void CTextStyleDialog::StoreHeight()
{
    const std::optional<double> h = Number(*m_height);
    qor::CStyle* style = Current();
    // Takes 0 or a height of at least kMinHeight. Anything else leaves the style as it was and the
    // text in place, for OnOK to refuse.
    if (!h || !style || !(*h == 0.0 || *h >= kMinHeight))
        return;
    style->SetFixedHeight(*h);
    m_height->setText(Lf(*h));
}

void CTextStyleDialog::StoreWidth()
{
    const std::optional<double> w = Number(*m_width);
    qor::CStyle* style = Current();
    // Both limits are themselves accepted: 0.01 and 100 pass, 0 does not.
    if (!w || !style || *w < kMinWidth || *w > kMaxWidth)
        return;
    style->SetWidthScale(*w);
    m_width->setText(Lf(*w));
}

std::optional<double> CTextStyleDialog::ReadOblique(double& typed) const
{
    const std::optional<double> v = Number(*m_oblique);
    if (!v)
        return std::nullopt;
    // The number is handed out before the range check, as typed, so that StoreOblique can show it
    // again in the user's units.
    typed = *v;
    // A slant, not a direction: the units' size counts, not their start angle or sense.
    double radians = GetAngleConverter(m_document).LenUnitsToRadians(*v);
    // Angles beyond half a turn become negative slants: in degrees, 350 is 6.1087 radians, less
    // 6.2832 gives -0.1745, a slant of -10. A value of 90 stays at 1.5708, exceeds kMaxOblique and
    // is refused.
    if (radians > std::numbers::pi)
        radians -= 2 * std::numbers::pi;
    if (radians < -kMaxOblique || radians > kMaxOblique)
        return std::nullopt;
    return radians;
}

void CTextStyleDialog::StoreOblique()
{
    double typed = 0.0;
    const std::optional<double> radians = ReadOblique(typed);
    qor::CStyle* style = Current();
    if (!radians || !style)
        return;
    style->SetOblique(*radians);
    // Shows the number as typed, not the folded angle: 350 stays 350.000000 although the style now
    // holds -10 degrees.
    m_oblique->setText(Lf(typed));
}

void CTextStyleDialog::OnOK()
{
    const krt::String caption = qor::LoadStr(Str::Warning);
    const std::optional<double> w = Number(*m_width);
    // The three fields are checked before OnOK stores any of them, so a refusal writes nothing to
    // the style. An empty optional means the text is no number, and a present one that it is out
    // of range; the message follows from that.
    if (!w || *w < kMinWidth || *w > kMaxWidth) {
        RefuseField(*m_width, qor::LoadStr(w ? Str::TstyWidthFactorInvalid : Str::TstyValueNotValid), caption);
        return;
    }
    const std::optional<double> h = Number(*m_height);
    if (!h || *h < 0.0 || (*h != 0.0 && *h < kMinHeight)) {
        RefuseField(*m_height, qor::LoadStr(h ? Str::TstyHeightInvalid : Str::TstyValueNotValid), caption);
        return;
    }
    double typed = 0.0;
    const std::optional<double> oblique = ReadOblique(typed);
    if (!oblique) {
        // ReadOblique gives nothing in both cases, so the text is parsed again to choose the
        // message.
        RefuseField(*m_oblique, qor::LoadStr(Number(*m_oblique) ? Str::TstyObliqueInvalid : Str::TstyValueNotValid),
                    caption);
        return;
    }
    // The three values as validated, also when the last one typed never lost the focus.
    if (qor::CStyle* style = Current()) {
        style->SetWidthScale(*w);
        style->SetFixedHeight(*h);
        style->SetOblique(*oblique);
    }
    {
        krt::CEventBracket bracket(m_data.GetSourceEvent());
        // Apply compares the styles with their mementos, so the values above must already be
        // stored to enter the undo step. The bracket closes with this block, before the dialog
        // ends.
        m_controller.Apply();
    }
    CQUORDialog::OnOK();
}

void CTextStyleDialog::OnCancel()
{
    // Undoes the edits already made in the table, the new, renamed and deleted styles included,
    // before the dialog closes.
    m_controller.Revert();
    CQUORDialog::OnCancel();
}

int ShowTextStyleDlg(CQUORView* view, CQUOR& document)
{
    // Gives 0, as a cancelled dialog does.
    if (CTextStyleDialog::IsRunning())
        return 0;
    qor::CData& data = *document.GetData();
    // The bracket spans the dialog's whole run, as the table is edited while it is open.
    // Declaration order matters here: the dialog refers to the controller and is destroyed first,
    // then the controller's reference, and the bracket last.
    krt::CEventBracket bracket(data.GetDataTables().GetDataTablesSourceEvent());
    const krt::Ref<CStyleCtrlDlg> controller = krt::MakeRef<CStyleCtrlDlg>(document);
    CTextStyleDialog dialog(document, *controller, view);
    return dialog.doModal() == krt::id::Ok ? 1 : 0;
}
