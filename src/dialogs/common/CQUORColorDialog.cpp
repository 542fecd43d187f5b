/*
 * Lets the user pick a colour index from painted palette cells or two logical-colour buttons. The
 * palette controls turn a mouse press into an index and pass it to the dialog's SetColor, which
 * the buttons call too, so the current index, the swatch and the name change together. The choice
 * stays in the dialog until the caller reads it. ShowColorDlg wraps this for values that may be
 * empty, with -1 inside the dialog for none.
 */
#include "dialogs/common/CQUORColorDialog.h"

#include "core/api/PickZoomSelect.h"
#include "dialogs/common/ColorControls.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/tables/CColors.h"
#include "platform/window/GWnd.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using qor::Str;

namespace {

// A palette cell is 10 dialog units; on screen about 16 pixels.
constexpr int kCellPixels = 16;

} // namespace

// --- the palette control

CQUORMultiColorStatic::CQUORMultiColorStatic(CQUORColorDialog* owner, int id, short first, short count)
    : QWidget(owner), m_owner(owner), m_first(first), m_count(count), m_rowMode(true)
{
    krt::GDlg::SetControlId(this, static_cast<std::uint32_t>(id));
    // The fixed size keeps the cell width whole: 9 cells give 144 pixels, and painting and hit
    // testing divide that back to 16.
    setFixedSize(count * kCellPixels, kCellPixels);
}

CQUORMultiColorStatic::CQUORMultiColorStatic(CQUORColorDialog* owner, int id, bool upperHalf)
    : QWidget(owner), m_owner(owner), m_rowMode(false), m_upperHalf(upperHalf)
{
    krt::GDlg::SetControlId(this, static_cast<std::uint32_t>(id));
    setFixedSize(kColumns * kCellPixels, kRows * kCellPixels);
}

// Columns step by 10 and rows by 2. The upper grid's first column runs down from 18 to 10 and its
// last ends with 240; the lower grid's runs from 11 to 19 and its last ends with 249. Painting and
// hit testing share this formula, so a click gives the colour shown.
int CQUORMultiColorStatic::GridIndex(int row, int column) const
{
    return m_upperHalf ? 18 - 2 * row + 10 * column : 11 + 2 * row + 10 * column;
}

int CQUORMultiColorStatic::IndexAt(QPoint point) const
{
    if (!rect().contains(point))
        return -1;
    if (m_rowMode) {
        // At least 1 pixel per cell, so a very narrow control does not divide by zero. In the grey
        // row x = 37 is cell 2, index 252.
        const int cell = point.x() / std::max(1, width() / m_count);
        return cell < m_count ? m_first + cell : -1;
    }
    // Multiplied before dividing, as x / width() alone would be 0. At 384 by 80 pixels, point (37,
    // 70) gives column 888 / 384 = 2 and row 350 / 80 = 4, index 30 in the upper grid.
    const int column = point.x() * kColumns / width();
    const int row = point.y() * kRows / height();
    return GridIndex(row, column);
}

void CQUORMultiColorStatic::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    const CQUOR* document = m_owner->GetQUOR();
    const auto cell = [&](const QRect& r, long index) {
        painter.setBrush(PaletteColor(document, index).ToQColor());
        painter.drawRect(r);
    };
    if (m_rowMode) {
        const int w = width() / m_count;
        // The outline reaches one pixel past the rectangle's size, so the height is one less to
        // keep the bottom line inside.
        for (int i = 0; i < m_count; ++i)
            cell(QRect(i * w, 0, w, height() - 1), m_first + i);
        return;
    }
    const int w = width() / kColumns;
    const int h = height() / kRows;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            cell(QRect(column * w, row * h, w, h), GridIndex(row, column));
    // The right and bottom outlines of the last cells fall just outside the control, so a frame
    // one pixel smaller closes the grid.
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, kColumns * w, kRows * h).adjusted(0, 0, -1, -1));
}

void CQUORMultiColorStatic::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const int index = IndexAt(event->position().toPoint()); index >= 0)
        m_owner->SetColor(static_cast<short>(index));
}

// --- the dialog

CQUORColorDialog::CQUORColorDialog(QWidget* parent, const CQUOR* document, short colour, short byLayerColour,
                                   short byBlockColour, bool logical)
    : CQUORDialog(parent, kTemplate), m_document(document), m_colour(colour), m_initial(colour),
      m_byLayerColour(byLayerColour), m_byBlockColour(byBlockColour), m_logical(logical)
{
    setWindowTitle(QStr(Str::DlgColorTitle));
}

void CQUORColorDialog::setupWindow()
{
    auto* standard = new QGroupBox(QStr(Str::DlgStandardColors), this);
    (new QHBoxLayout(standard))->addWidget(new CQUORMultiColorStatic(this, kStandardRow, 1, 9));
    auto* grey = new QGroupBox(QStr(Str::DlgGreyShades), this);
    (new QHBoxLayout(grey))->addWidget(new CQUORMultiColorStatic(this, kGreyRow, 250, 6));
    auto* logical = new QGroupBox(QStr(Str::DlgLogicalColors), this);
    auto* logicalRow = new QHBoxLayout(logical);
    for (const auto& [id, label] :
         {std::pair{kByLayer, Str::DlgByLayerButton}, std::pair{kByBlock, Str::DlgByBlockButton}}) {
        auto* button = new QPushButton(QStr(label), logical);
        SetControlId(button, id);
        // Where logical colours are not allowed, the buttons stay visible but cannot be pressed.
        button->setEnabled(m_logical);
        button->setAutoDefault(false);
        // Before C++20 a lambda cannot capture a structured binding, so the id is copied.
        const unsigned clicked = id;
        connect(button, &QPushButton::clicked, this, [this, clicked] { OnClickButton(clicked); });
        logicalRow->addWidget(button);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(standard);
    top->addWidget(grey);
    top->addWidget(logical);

    auto* full = new QGroupBox(QStr(Str::DlgFullPalette), this);
    auto* grids = new QVBoxLayout(full);
    grids->addWidget(new CQUORMultiColorStatic(this, kUpperGrid, true));
    grids->addWidget(new CQUORMultiColorStatic(this, kLowerGrid, false));

    m_name = new QLineEdit(this);
    SetControlId(m_name, kName);
    m_name->setReadOnly(true);
    m_name->setEnabled(false);
    m_swatch = new CQUOREntColorStatic(m_document, this, m_colour, m_byLayerColour, m_byBlockColour);
    SetControlId(m_swatch, kSwatch);
    m_swatch->setFixedSize(48, 20);
    auto* current = new QHBoxLayout;
    current->addWidget(new QLabel(QStr(Str::DlgColor), this));
    current->addWidget(m_name, 1);
    current->addWidget(m_swatch);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(full);
    layout->addLayout(current);
    layout->addWidget(CreateOkCancel());
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool CQUORColorDialog::OnInitDialog()
{
    m_colour = m_initial;
    SetColor(m_initial);
    return true;
}

// A negative index shows the text for varying colours and is not looked up in the colour table.
// The control pointers are null until setupWindow has run, so they are tested.
void CQUORColorDialog::SetColor(short colour)
{
    m_colour = colour;
    if (m_swatch)
        m_swatch->SetColor(colour);
    if (m_name)
        m_name->setText(colour < 0 ? QStr(Str::ColorVaries) : QStr(qor::CColors::GetInstance()[colour]));
}

void CQUORColorDialog::OnClickButton(unsigned id)
{
    SetColor(id == kByLayer ? qor::color::ByLayer : qor::color::ByBlock);
}

void CQUORColorDialog::OnCancel()
{
    m_colour = m_initial;
    CQUORDialog::OnCancel();
}

// Cancel returns false and leaves `out` untouched. The index is narrowed to short on the way in
// and widened again on the way out.
bool ShowColorDlg(CQUOR& cad, krt::GWnd* parent, const krt::CPolyValue& in, krt::CPolyValue& out)
{
    constexpr short kNone = -1;
    // No layer or block is passed in here, so white is given as the colour of both.
    constexpr short kShownForByLayerAndByBlock = qor::color::White;
    const short initial = in.IsEmpty() ? kNone : static_cast<short>(in.GetInt32Value());
    CQUORColorDialog dialog(parent, &cad, initial, kShownForByLayerAndByBlock, kShownForByLayerAndByBlock, true);
    if (dialog.doModal() != krt::id::Ok)
        return false;
    // OK without a choice leaves the value empty, as it came.
    out =
        dialog.GetColor() == kNone ? krt::CPolyValue() : krt::CPolyValue(static_cast<std::int32_t>(dialog.GetColor()));
    return true;
}
