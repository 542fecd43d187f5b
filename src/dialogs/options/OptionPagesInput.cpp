// The options sheet, its page base, and the mouse, snap, grip and cursor pages.
#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/options/CClickColorStatic.h"
#include "dialogs/options/COptPropertySheet.h"
#include "platform/window/MessageBox.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

#include <cstdlib>

using krt::GDlg;
using qor::Str;

namespace {

// T needs a constructor taking a text and a parent; the parent then owns the control.
template <class T>
T* Make(QWidget* parent, std::uint32_t id, qor::Str text)
{
    auto* control = new T(QStr(text), parent);
    GDlg::SetControlId(control, id);
    return control;
}

QSlider* MakeSlider(QWidget* parent, std::uint32_t id)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    GDlg::SetControlId(slider, id);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

// The pattern also accepts an empty field, which ReadCount later turns into 0. The limit of 63
// characters matches the part ReadCount looks at.
QLineEdit* MakeDigitsEdit(QWidget* parent, std::uint32_t id)
{
    auto* edit = new QLineEdit(parent);
    GDlg::SetControlId(edit, id);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    edit->setMaxLength(63);
    return edit;
}

// The black preview area of the marker and grip pages, shrunk by 2 on each side.
QRect FillPreviewArea(QPainter& painter, QRect area)
{
    painter.fillRect(area, Qt::black);
    // A 60 by 60 area leaves 56 by 56, with the same centre.
    return area.adjusted(2, 2, -2, -2);
}

// Lines joining the points in order, one pixel wide, as a polyline with mitred joins.
void Outline(QPainter& painter, krt::GColor colour, std::initializer_list<QPoint> points)
{
    QPen pen(colour.ToQColor(), 1);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // A polyline does not close itself, so a caller drawing a box repeats its first point at the
    // end.
    painter.drawPolyline(std::data(points), static_cast<int>(points.size()));
}

// A colour combo's choice into a colour index of the snapshot; true when it changed.
bool PickIndex(QWidget* parent, const CQUOR& document, CQUORColorCombo& combo, std::uint32_t& index)
{
    // The combo works on a short of its own, so the snapshot's index is written only when the
    // choice really changed.
    short colour = static_cast<short>(index);
    if (!PickColorFromCombo(parent, document, combo, colour))
        return false;
    index = static_cast<std::uint32_t>(colour);
    return true;
}

} // namespace

// --- shared pieces

CPaintedStatic::CPaintedStatic(QWidget* parent, Painter painter) : QWidget(parent), m_painter(std::move(painter))
{
    // Just a lower bound for a preview given no size of its own; the snap and grip pages replace
    // it with a fixed 60 by 60 and 40 by 40.
    setMinimumSize(60, 40);
}

// The function gets the whole widget area at each paint and reads the snapshot afresh, so after a
// change a page needs only to call update(). An empty function would throw here.
void CPaintedStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_painter(painter, rect());
}

CClickColorStatic::CClickColorStatic(QWidget* parent, krt::GColor colour) : CQUORColorStatic(parent, colour)
{
    setMinimumSize(40, 20);
    setCursor(Qt::PointingHandCursor);
}

void CClickColorStatic::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts on release and only inside the swatch, so dragging off it before letting go
    // cancels. Until a page sets onClick, a click does nothing.
    if (rect().contains(event->position().toPoint()) && onClick)
        onClick();
}

// Keeps a reference and no copy: the snapshot must outlive the page, and what one page changes is
// seen by the others at once.
COptPage::COptPage(COptData& data, std::uint32_t templateId, qor::Str title)
    : GPropertyPage(qor::LoadStr(title)), m_data(data)
{
    GDlg::SetControlId(this, templateId);
}

void COptPage::OnSetActive()
{
    if (m_initialised)
        return;
    // Set before InitPage runs, so handlers that test IsInitialised already let changes through
    // while the controls are being filled. That is why the pages block the signals of their
    // sliders and list there. Later visits find the controls as the user left them.
    m_initialised = true;
    InitPage();
}

// --- mouse

CDlgOptMouse::CDlgOptMouse(COptData& data) : COptPage(data, kTemplate, Str::OptTitleMouse)
{
    auto* layout = new QVBoxLayout(this);
    // Each group numbers its controls upwards from its first id, 4260 and 4261 for the first one.
    // The radios land in m_radios in the same order: 0 and 1, 2 and 3, then 4 to 6, and the
    // handlers and InitPage rely on these positions.
    const struct
    {
        Str title;
        std::uint32_t first;
        std::initializer_list<Str> labels;
    } groups[] = {
        {Str::OptRBtnNoSel, 4260, {Str::OptRepeatLast, Str::OptContextMenu}},
        {Str::OptRBtnSel, 4262, {Str::OptRepeatLast, Str::OptContextMenu}},
        {Str::OptMiddle, 4264, {Str::OptPanRealtime, Str::OptToolsMenu, Str::OptBoth}},
    };
    int r = 0;
    for (const auto& group : groups) {
        // Radio buttons exclude each other among siblings, so each group needs a box as its own
        // parent; under one parent all seven would form a single choice.
        auto* box = new QGroupBox(QStr(group.title), this);
        auto* inner = new QVBoxLayout(box);
        std::uint32_t id = group.first;
        for (Str label : group.labels) {
            m_radios[r] = Make<QRadioButton>(box, id++, label);
            inner->addWidget(m_radios[r++]);
        }
        layout->addWidget(box);
    }
    auto* renderer = new QGroupBox(QStr(Str::OptNewRenderer), this);
    m_wheel = Make<QCheckBox>(renderer, 4863, Str::OptWheelRegen);
    (new QVBoxLayout(renderer))->addWidget(m_wheel);
    layout->addWidget(renderer);
    layout->addStretch(1);

    // clicked comes from the user and not from setChecked, so filling the page in InitPage does
    // not write back into the snapshot.
    connect(m_radios[0], &QRadioButton::clicked, this, [this] { m_data.rBtnNoSelShowMenu = false; });
    connect(m_radios[1], &QRadioButton::clicked, this, [this] { m_data.rBtnNoSelShowMenu = true; });
    connect(m_radios[2], &QRadioButton::clicked, this, [this] { m_data.rBtnSelShowMenu = false; });
    connect(m_radios[3], &QRadioButton::clicked, this, [this] { m_data.rBtnSelShowMenu = true; });
    // Modes 1 to 3 belong to m_radios[4] to m_radios[6]; the mode is captured by value because the
    // loop variable is gone when the click arrives.
    for (int mode = 1; mode <= 3; ++mode)
        connect(m_radios[3 + mode], &QRadioButton::clicked, this,
                [this, mode] { m_data.mBtnMode = static_cast<enumQuorMBtnMode>(mode); });
    connect(m_wheel, &QCheckBox::clicked, this, [this](bool on) { m_data.mouseWheel = on; });
}

void CDlgOptMouse::InitPage()
{
    // In each pair the second radio stands for the menu, so true picks index 1 here and index 3
    // for the pair below.
    m_radios[m_data.rBtnNoSelShowMenu ? 1 : 0]->setChecked(true);
    m_radios[m_data.rBtnSelShowMenu ? 3 : 2]->setChecked(true);
    const int mode = static_cast<int>(m_data.mBtnMode);
    // A mode outside 1 to 3 leaves the three radios clear.
    for (int i = 1; i <= 3; ++i) {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted
        // for the call and restored right after it. Mode 2 checks m_radios[5] and clears its two
        // neighbours.
        m_radios[3 + i]->setAutoExclusive(false);
        m_radios[3 + i]->setChecked(i == mode);
        m_radios[3 + i]->setAutoExclusive(true);
    }
    m_wheel->setChecked(m_data.mouseWheel);
}

// --- object snap

CDlgOptSnapper::CDlgOptSnapper(const CQUOR& document, COptData& data)
    : COptPage(data, kTemplate, Str::OptTitleSnappers), m_document(document)
{
    auto* layout = new QVBoxLayout(this);
    const Str labels[5] = {Str::OptShowMarker, Str::OptMagnet, Str::OptShowTooltip, Str::OptAcceptNone,
                           Str::OptInsertPoints};
    // Same order as the labels above and the values in InitPage; an entry moved in one list must
    // move in all three, or a box would edit another setting.
    bool* fields[5] = {&data.osnapShowMarker, &data.osnapMagnet, &data.osnapTooltip, &data.osnapAcceptNone,
                       &data.insertVertexOnSnap};
    for (int i = 0; i < 5; ++i) {
        m_checks[i] = Make<QCheckBox>(this, 4100 + i, labels[i]);
        layout->addWidget(m_checks[i]);
        // Captures the pointer into the snapshot, not the local array, which ends with the
        // constructor.
        connect(m_checks[i], &QCheckBox::clicked, this, [field = fields[i]](bool on) { *field = on; });
    }
    layout->addWidget(new QLabel(QStr(Str::OptMarkerColour), this));
    m_colour = new CQUORColorCombo(&document, this);
    GDlg::SetControlId(m_colour, kColour);
    layout->addWidget(m_colour);
    auto* sizeBox = new QGroupBox(QStr(Str::OptMarkerSize), this);
    auto* sizeLayout = new QHBoxLayout(sizeBox);
    m_preview = new CPaintedStatic(sizeBox, [this](QPainter& p, QRect area) { PaintPreview(p, area); });
    m_preview->setFixedSize(60, 60);
    GDlg::SetControlId(m_preview, kPreview);
    m_slider = MakeSlider(sizeBox, kSlider);
    // The largest size still fits the preview: around the centre at 29, a size of 21 reaches from
    // 8 to 50 in the 60 pixels. The smallest leaves 1 for the inner square.
    m_slider->setRange(2, 21);
    sizeLayout->addWidget(m_preview);
    sizeLayout->addWidget(m_slider, 1);
    layout->addWidget(sizeBox);
    layout->addStretch(1);

    connect(m_colour, &QComboBox::activated, this, [this] {
        if (PickIndex(this, m_document, *m_colour, m_data.osnapColour))
            m_preview->update();
    });
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        // Until the page has been shown, the slider's position says nothing about the snapshot and
        // must not overwrite it.
        if (!IsInitialised())
            return;
        m_data.osnapSize = static_cast<std::uint32_t>(value);
        m_preview->update();
    });
}

void CDlgOptSnapper::InitPage()
{
    const bool values[5] = {m_data.osnapShowMarker, m_data.osnapMagnet, m_data.osnapTooltip, m_data.osnapAcceptNone,
                            m_data.insertVertexOnSnap};
    for (int i = 0; i < 5; ++i)
        m_checks[i]->setChecked(values[i]);
    FillColorCombo(*m_colour, static_cast<short>(m_data.osnapColour));
    // The page already counts as initialised, so the handler would store what the slider reports.
    // A size of 30 would be clamped to 21 and written back, a change the user never made; with the
    // signal blocked the snapshot keeps 30.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(static_cast<int>(m_data.osnapSize));
}

void CDlgOptSnapper::PaintPreview(QPainter& painter, QRect area) const
{
    // Mutable, since painting is const. This counts paints carried out, whereas the grip page
    // counts the repaints it asks for.
    ++m_paints;
    const QRect inner = FillPreviewArea(painter, area);
    const krt::GColor colour = GetClrNo(m_document, static_cast<long>(m_data.osnapColour));
    // In the 60 by 60 preview the centre is 29, so a size of 5 draws one square from 24 to 34 and
    // one inside it from 25 to 33.
    const QPoint c = inner.center();
    // Two squares one pixel apart: the marker shows two pixels thick.
    for (const int s : {static_cast<int>(m_data.osnapSize), static_cast<int>(m_data.osnapSize) - 1})
        Outline(painter, colour,
                {{c.x() - s, c.y() - s},
                 {c.x() + s, c.y() - s},
                 {c.x() + s, c.y() + s},
                 {c.x() - s, c.y() + s},
                 {c.x() - s, c.y() - s}});
}

// --- grips

CDlgOptGrips::CDlgOptGrips(const CQUOR& document, COptData& data)
    : COptPage(data, kTemplate, Str::OptTitleGrips), m_document(document)
{
    auto* layout = new QVBoxLayout(this);
    m_enable = Make<QCheckBox>(this, kEnable, Str::OptEnableGrips);
    layout->addWidget(m_enable);
    auto* colours = new QFormLayout;
    m_unselected = new CQUORColorCombo(&document, this);
    GDlg::SetControlId(m_unselected, kUnselected);
    m_selected = new CQUORColorCombo(&document, this);
    GDlg::SetControlId(m_selected, kSelected);
    colours->addRow(QStr(Str::OptGripsUnselected), m_unselected);
    colours->addRow(QStr(Str::OptGripsSelected), m_selected);
    layout->addLayout(colours);
    auto* sizeBox = new QGroupBox(QStr(Str::OptGripSize), this);
    auto* sizeLayout = new QHBoxLayout(sizeBox);
    m_preview = new CPaintedStatic(sizeBox, [this](QPainter& p, QRect area) { PaintPreview(p, area); });
    m_preview->setFixedSize(40, 40);
    GDlg::SetControlId(m_preview, kPreview);
    m_slider = MakeSlider(sizeBox, kSlider);
    // A size of 10 is the most the slider gives: around the centre at 19 the box then reaches from
    // 9 to 30 in the 40 pixels.
    m_slider->setRange(1, 10);
    sizeLayout->addWidget(m_preview);
    sizeLayout->addWidget(m_slider, 1);
    layout->addWidget(sizeBox);
    layout->addStretch(1);

    connect(m_enable, &QCheckBox::clicked, this, [this](bool on) { m_data.gripsEnabled = on; });
    // activated reports choices made by the user, so filling the combo in InitPage does not come
    // through here.
    connect(m_unselected, &QComboBox::activated, this, [this] {
        if (PickIndex(this, m_document, *m_unselected, m_data.gripsUnselectedColour))
            UpdatePreview();
    });
    // The preview shows unselected grips only: the selected colour does not repaint it.
    connect(m_selected, &QComboBox::activated, this,
            [this] { PickIndex(this, m_document, *m_selected, m_data.gripsSelectedColour); });
    // Moving the slider asks for a repaint at each step, before the sheet is closed; the painter
    // takes the new size from the snapshot.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (!IsInitialised())
            return;
        m_data.gripsSize = static_cast<std::uint32_t>(value);
        UpdatePreview();
    });
}

void CDlgOptGrips::InitPage()
{
    m_enable->setChecked(m_data.gripsEnabled);
    FillColorCombo(*m_unselected, static_cast<short>(m_data.gripsUnselectedColour));
    FillColorCombo(*m_selected, static_cast<short>(m_data.gripsSelectedColour));
    // Blocked for the same reason as on the snap page: a stored size above 10 would come back
    // clamped. It also keeps the first filling out of the repaint count.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(static_cast<int>(m_data.gripsSize));
}

// Qt may merge several update() calls into one paint, so the count tells how many changes asked
// for a repaint, not how many were painted.
void CDlgOptGrips::UpdatePreview()
{
    ++m_updates;
    m_preview->update();
}

void CDlgOptGrips::PaintPreview(QPainter& painter, QRect area) const
{
    const QRect inner = FillPreviewArea(painter, area);
    const QPoint c = inner.center();
    // The box reaches one pixel further right and down than left and up: with a size of 3 and the
    // centre at 19 it runs from 16 to 23, eight pixels across.
    const int s = static_cast<int>(m_data.gripsSize);
    Outline(painter, GetClrNo(m_document, static_cast<long>(m_data.gripsUnselectedColour)),
            {{c.x() - s, c.y() - s},
             {c.x() + s + 1, c.y() - s},
             {c.x() + s + 1, c.y() + s + 1},
             {c.x() - s, c.y() + s + 1},
             {c.x() - s, c.y() - s}});
}

// --- cursor

namespace {

// The picture of a cursor format (1 to 6), drawn in 32 by 32 pixels; the selected picture is drawn in the
// highlight colour on a dark ground.
QIcon CursorPicture(std::uint32_t format, bool selected)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(selected ? QColor(0, 0, 96) : QColor(Qt::transparent));
    QPainter painter(&pixmap);
    // Smoothing is for the circle of format 5 alone; the other formats are made of straight lines
    // that should stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, format == 5);
    painter.setPen(QPen(selected ? QColor(255, 255, 255) : QColor(0, 0, 0), 1));
    const QPoint c(16, 16);
    // Returns early because the cross hair has a larger box of its own and must not get the small
    // one drawn below.
    if (format == 1) {
        painter.drawLine(2, 16, 30, 16);
        painter.drawLine(16, 2, 16, 30);
        painter.drawRect(13, 13, 6, 6);
        return QIcon(pixmap);
    }
    // The small centre box is common to formats 2 to 6. Format 2 consists of nothing else and
    // falls through to the default case.
    painter.drawRect(c.x() - 1, c.y() - 1, 2, 2);
    switch (format) {
    case 3:
        painter.drawLine(4, 16, 11, 16);
        painter.drawLine(21, 16, 28, 16);
        painter.drawLine(16, 4, 16, 11);
        painter.drawLine(16, 21, 16, 28);
        break;
    case 4:
        painter.drawLine(6, 6, 12, 12);
        painter.drawLine(26, 6, 20, 12);
        painter.drawLine(6, 26, 12, 20);
        painter.drawLine(26, 26, 20, 20);
        break;
    case 5:
        painter.drawEllipse(c, 10, 10);
        break;
    case 6:
        for (const QPoint corner : {QPoint(6, 6), QPoint(26, 6), QPoint(6, 26), QPoint(26, 26)}) {
            // Both strokes run inwards from the corner: (26, 6) gets dx -6 and dy 6, so its lines
            // end at (20, 6) and (26, 12).
            const int dx = corner.x() < 16 ? 6 : -6;
            const int dy = corner.y() < 16 ? 6 : -6;
            painter.drawLine(corner, corner + QPoint(dx, 0));
            painter.drawLine(corner, corner + QPoint(0, dy));
        }
        break;
    default:
        break;
    }
    return QIcon(pixmap);
}

// An empty field reads as 0, which OnKillActive then judges like any other number.
std::uint32_t ReadCount(const QLineEdit& edit)
{
    return static_cast<std::uint32_t>(std::atoi(edit.text().left(63).toLatin1().constData()));
}

} // namespace

CDlgOptMouseCursor::CDlgOptMouseCursor(const CQUOR& document, COptData& data)
    : COptPage(data, kTemplate, Str::OptTitleCursor), m_document(document)
{
    auto* layout = new QHBoxLayout(this);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStr(Str::CursorTypes), this));
    m_list = new QListWidget(this);
    GDlg::SetControlId(m_list, kList);
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(32, 32));
    m_list->setGridSize(QSize(120, 64));
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumWidth(260);
    listColumn->addWidget(m_list, 1);
    layout->addLayout(listColumn, 1);

    auto* fields = new QFormLayout;
    m_swatch = new CClickColorStatic(this);
    GDlg::SetControlId(m_swatch, kSwatch);
    m_size = MakeDigitsEdit(this, kSize);
    m_allScreen = Make<QCheckBox>(this, kAllScreen, Str::OptAllScreen);
    m_penWeight = MakeDigitsEdit(this, kPenWeight);
    m_aperture = MakeDigitsEdit(this, kAperture);
    m_search = MakeDigitsEdit(this, kSearch);
    fields->addRow(QStr(Str::OptCursorColour), m_swatch);
    fields->addRow(QStr(Str::OptCursorSize), m_size);
    fields->addRow(QString(), m_allScreen);
    fields->addRow(QStr(Str::OptPenWeight), m_penWeight);
    fields->addRow(QStr(Str::OptAperture), m_aperture);
    fields->addRow(QStr(Str::OptSearch), m_search);
    layout->addLayout(fields);

    // Row i stands for format i + 1, and its label is the string with id 10474 + i. The rest of
    // the page converts between row and format by this offset of one, so the items must stay in
    // format order.
    for (std::uint32_t i = 0; i < 6; ++i) {
        auto* item = new QListWidgetItem(CursorPicture(i + 1, false), QStr(static_cast<Str>(10474 + i)), m_list);
        item->setData(Qt::UserRole, static_cast<int>(i + 1));
    }
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 means that no item is current and must not become format 0. Choosing the
        // format already in the snapshot needs no update.
        if (IsInitialised() && row >= 0 && static_cast<std::uint32_t>(row + 1) != m_data.cursor.GetFormat())
            UpdateFormat();
    });
    m_swatch->onClick = [this] { PickColour(); };
}

void CDlgOptMouseCursor::InitPage()
{
    {
        // Silent for the selection only, as UpdateFormat is called explicitly below and has to run
        // even if the row did not change. A format outside 1 to 6 selects the first row, and
        // UpdateFormat then stores format 1.
        const QSignalBlocker quiet(m_list);
        const int format = static_cast<int>(m_data.cursor.GetFormat());
        m_list->setCurrentRow(format >= 1 && format <= 6 ? format - 1 : 0);
    }
    UpdateFormat();
    m_allScreen->setChecked(m_data.cursor.IsAllScreen());
    // From here on the typed numbers live in the fields alone; OnKillActive carries them into the
    // snapshot.
    m_size->setText(QString::number(m_data.cursor.GetSize()));
    m_penWeight->setText(QString::number(m_data.cursor.GetPenWeight()));
    m_aperture->setText(QString::number(m_data.cursor.GetAperture()));
    m_search->setText(QString::number(m_data.cursor.GetSearchSize()));
}

// Needs a current row, which InitPage and the list's handler both ensure. Unlike the typed
// numbers, the format goes into the snapshot at once.
void CDlgOptMouseCursor::UpdateFormat()
{
    const int row = m_list->currentRow();
    m_data.cursor.SetFormat(static_cast<std::uint32_t>(row + 1));
    const bool crossHair = m_data.cursor.GetFormat() == CMouseCursorInfo::kCrossHair;
    // Full-screen lines apply to the cross hair, aperture and pen weight to the other shapes.
    // Disabled fields keep their text, so switching back to another shape brings the typed values
    // up again.
    m_allScreen->setEnabled(crossHair);
    m_aperture->setEnabled(!crossHair);
    m_penWeight->setEnabled(!crossHair);
    // All pictures are redrawn, not just the chosen one, so that the one selected before loses its
    // highlight.
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setIcon(CursorPicture(static_cast<std::uint32_t>(i + 1), i == row));
    m_swatch->SetColor(m_data.cursor.GetColor());
}

void CDlgOptMouseCursor::PickColour()
{
    // The cursor holds a colour value while the dialog works with palette indices, so it opens on
    // the nearest index and the choice is turned back into a colour through the document.
    const short index = FindNearestPaletteColor(m_document, m_data.cursor.GetColor());
    CQUORColorDialog dialog(this, &m_document, index, -1, -1, false);
    if (dialog.doModal() != krt::id::Ok)
        return;
    m_data.cursor.SetColor(GetClrNo(m_document, dialog.GetColor()));
    m_swatch->SetColor(m_data.cursor.GetColor());
}

bool CDlgOptMouseCursor::OnKillActive()
{
    // A page never shown has empty fields, which would be read as zeros and replace the stored
    // sizes.
    if (!IsInitialised())
        return true;
    const std::uint32_t format = m_data.cursor.GetFormat();
    const std::uint32_t size = ReadCount(*m_size);
    // Starts from the stored values because the cross hair has these fields disabled; whatever
    // text they hold is then ignored and the snapshot keeps its numbers.
    std::uint32_t penWeight = m_data.cursor.GetPenWeight();
    std::uint32_t aperture = m_data.cursor.GetAperture();
    if (format != CMouseCursorInfo::kCrossHair) {
        penWeight = ReadCount(*m_penWeight);
        aperture = ReadCount(*m_aperture);
        std::optional<Str> refusal;
        // Sizes up to 30 pass and 31 is refused. Pen weight and aperture must be strictly smaller
        // than the size: with a size of 10, an aperture of 9 passes and 10 does not, and a size of
        // 0 can never pass. The cross hair skips these checks.
        if (size >= 31)
            refusal = Str::CursorSizeBelow30;
        else if (penWeight >= size || aperture >= size)
            refusal = Str::CursorSizeOverAperture;
        // Refusing leaves the typed text in place and the stored numbers untouched, so the user
        // can correct the fields.
        if (refusal) {
            krt::MessageBox(this, qor::LoadStr(*refusal), qor::LoadStr(Str::Error), krt::mb::IconWarning);
            return false;
        }
    }
    // The numbers are stored together, after the checks have passed. Format and colours are
    // already in the snapshot and are handed back unchanged, since Set takes the whole
    // description.
    m_data.cursor.Set(format, m_data.cursor.GetColor(), m_data.cursor.GetAlterColor(), size, ReadCount(*m_search),
                      aperture, penWeight, m_allScreen->isChecked());
    return true;
}
