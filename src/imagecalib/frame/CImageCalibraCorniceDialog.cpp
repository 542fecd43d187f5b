/*
 * Lets the user walk round the points of an image frame and see which are picked, with a picture
 * of the frame beside the current point's values. Picture and dialog work on one TFramePoints,
 * whose currentIndex is the selection: the buttons and a click in the picture change it and then
 * tell the owner to go there. A pick is made elsewhere and reported through OnFramePointPicked,
 * which keeps the count that enables Run. CreateFrameDialog builds and shows the dialog;
 * setupWindow sets its first state.
 */
#include "imagecalib/frame/CImageCalibraCorniceDialog.h"

#include "imagecalib/ModelessDialog.h"

#include "imagecalib/rectify/Rectification.h"
#include "platform/kit/Numbers.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cmath>

using qor::Str;

namespace {

// Windows colour values 0x00BBGGRR of the picture and the legend.
const QColor kCurrent(0xFF, 0x00, 0x00);
// QColor takes red, green, blue in that order, so picked points are green and unpicked ones light
// blue.
const QColor kPicked(0x3F, 0xFF, 0x00);
const QColor kUnpicked(0x00, 0xBF, 0xFF);
constexpr int kMargin = 8;
constexpr int kCross = 5;
constexpr int kHit = 8;

// Callers draw this three times, shifted by one pixel in x, to get thick strokes from a 1-pixel
// pen.
void DrawCross(QPainter& painter, int x, int y, int s)
{
    painter.drawLine(x - s, y - s, x + s + 1, y + s + 1);
    painter.drawLine(x - s, y + s, x + s + 1, y - s - 1);
}

// Anything above the limit, the same number as CAdapt2DSolver::kUndefinedLimit, means "no value"
// and shows as a dash.
QString Format(double value)
{
    return value > 8.5e199 ? QStringLiteral("-") : QStr(krt::krt_sprintf("%.1f", value));
}

// A legend sample: a filled box, or a thick cross.
class CLegendSample final : public QWidget
{
public:
    CLegendSample(QWidget* parent, QColor colour, bool box) : QWidget(parent), m_colour(colour), m_box(box)
    {
        setFixedSize(16, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_box) {
            painter.fillRect(rect(), m_colour);
            return;
        }
        painter.setPen(QPen(m_colour, 1));
        // At the fixed width of 16, s is 7 and the three crosses are centred at x = 7, 8 and 9.
        const int s = width() / 2 - 1;
        for (int dx = -1; dx <= 1; ++dx)
            DrawCross(painter, s + 1 + dx, s, s);
    }

private:
    QColor m_colour;
    bool m_box;
};

} // namespace

// --- picture

CCalibCorniceGraph::CCalibCorniceGraph(QWidget* parent, CImageCalibraCorniceDialog& dialog, TFramePoints& points,
                                       int count1, int count2)
    : QWidget(parent), m_dialog(dialog), m_points(points), m_count1(std::max(count1, 1)), m_count2(std::max(count2, 1))
{
    setMinimumSize(220, 160);
    setCursor(Qt::PointingHandCursor);
}

// Gives one position per point, in the order of m_points.points, so an index into the result is
// also a point index; painting and hit testing both rely on that. The sides run counter-clockwise:
// bottom rightwards, right upwards, top leftwards, left downwards.
std::vector<QPoint> CCalibCorniceGraph::Layout() const
{
    const int left = kMargin, top = kMargin, right = width() - 1 - kMargin, bottom = height() - 1 - kMargin;
    // The constructor raises both counts to at least 1, so neither division can fail. With a width
    // of 220 and four points along the bottom, sx = 203 / 4 = 50 and the points stand at x = 33,
    // 83, 133 and 183.
    const int sx = (right - left) / m_count1, sy = (bottom - top) / m_count2;
    std::vector<QPoint> at;
    at.reserve(m_points.points.size());
    int index[4] = {0, 0, 0, 0};
    for (const qor::TFramePoint& p : m_points.points) {
        // Counts the points met so far on this side, so a point's slot follows from its order in
        // the vector. The mask keeps the subscript within the four counters.
        const int k = index[p.side & 3]++;
        switch (p.side) {
        case 0:
            at.emplace_back(int(left + sx / 2.0) + k * sx, bottom);
            break;
        case 1:
            at.emplace_back(right, int(bottom - sy / 2.0) - k * sy);
            break;
        case 2:
            at.emplace_back(int(right - sx / 2.0) - k * sx, top);
            break;
        default:
            at.emplace_back(left, int(top + sy / 2.0) + k * sy);
            break;
        }
    }
    return at;
}

void CCalibCorniceGraph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(QRect(QPoint(kMargin, kMargin), QPoint(width() - 1 - kMargin, height() - 1 - kMargin)));
    const std::vector<QPoint> at = Layout();
    for (std::size_t i = 0; i < at.size(); ++i) {
        const QPoint p = at[i];
        // The box goes down before the cross, which would otherwise be hidden under it. QRect
        // includes both corners, making it 15 by 13 pixels.
        if (static_cast<int>(i) == m_points.currentIndex)
            painter.fillRect(QRect(QPoint(p.x() - 7, p.y() - 6), QPoint(p.x() + 7, p.y() + 6)), kCurrent);
        painter.setPen(QPen(m_points.points[i].IsPicked() ? kPicked : kUnpicked, 1));
        for (int dx = -1; dx <= 1; ++dx)
            DrawCross(painter, p.x() + dx, p.y(), kCross);
    }
}

// Recomputes the layout from the current size, so hits match the picture after a resize. A hit is
// at most 7 pixels off in both x and y; where marks overlap the lowest index wins, and a click
// elsewhere does nothing.
void CCalibCorniceGraph::mousePressEvent(QMouseEvent* event)
{
    const QPoint click = event->position().toPoint();
    const std::vector<QPoint> at = Layout();
    for (std::size_t i = 0; i < at.size(); ++i)
        if (std::abs(at[i].x() - click.x()) < kHit && std::abs(at[i].y() - click.y()) < kHit) {
            m_dialog.OnGraphSelected(static_cast<int>(i));
            return;
        }
}

// --- dialog

CImageCalibraCorniceDialog::CImageCalibraCorniceDialog(QWidget* parent, CQUOR& document, TFramePoints& points,
                                                       int count1, int count2, IImageCalibCorniceNotify& owner)
    : CQUORDialog(parent, kTemplate), m_document(document), m_points(points), m_owner(owner)
{
    setWindowTitle(QStr(Str::FrameTitle));
    auto* layout = new QHBoxLayout(this);
    // The picture only stores the reference to this dialog, still under construction, and first
    // uses it on a click.
    m_graph = new CCalibCorniceGraph(this, *this, points, count1, count2);
    SetControlId(m_graph, Graph);
    layout->addWidget(m_graph, 1);
    auto* side = new QVBoxLayout;
    auto* current = new QGroupBox(QStr(Str::FrameCurrentGroup), this);
    SetControlId(current, CurrentGroup);
    auto* grid = new QGridLayout(current);
    m_imageX = new QLabel(current);
    m_imageY = new QLabel(current);
    m_valueLabel = new QLabel(current);
    m_value = new QLabel(current);
    SetControlId(m_imageX, ImageX);
    SetControlId(m_imageY, ImageY);
    SetControlId(m_valueLabel, ValueLabel);
    SetControlId(m_value, Value);
    for (QLabel* value : {m_imageX, m_imageY, m_value}) {
        value->setMinimumWidth(90);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    grid->addWidget(new QLabel(QStr(Str::FrameImageX), current), 0, 0);
    grid->addWidget(m_imageX, 0, 1);
    grid->addWidget(new QLabel(QStr(Str::FrameImageY), current), 1, 0);
    grid->addWidget(m_imageY, 1, 1);
    grid->addWidget(m_valueLabel, 2, 0);
    grid->addWidget(m_value, 2, 1);
    auto* moves = new QHBoxLayout;
    auto* previous = new QPushButton(QStr(Str::FramePrevious), current);
    auto* next = new QPushButton(QStr(Str::FrameNext), current);
    SetControlId(previous, Previous);
    SetControlId(next, Next);
    moves->addWidget(previous);
    moves->addWidget(next);
    grid->addLayout(moves, 3, 0, 1, 2);
    m_forget = new QPushButton(QStr(Str::FrameForgetPoint), current);
    SetControlId(m_forget, ForgetPoint);
    grid->addWidget(m_forget, 4, 0, 1, 2);
    side->addWidget(current);

    auto* legend = new QGroupBox(QStr(Str::FrameLegend), this);
    SetControlId(legend, LegendGroup);
    auto* legendGrid = new QGridLayout(legend);
    const std::tuple<std::uint32_t, QColor, bool, Str> samples[] = {
        {LegendCurrent, kCurrent, true, Str::FrameLegendCurrent},
        {LegendPicked, kPicked, false, Str::FrameLegendPicked},
        {LegendUnpicked, kUnpicked, false, Str::FrameLegendUnpicked}};
    int row = 0;
    for (const auto& [id, colour, box, text] : samples) {
        auto* sample = new CLegendSample(legend, colour, box);
        SetControlId(sample, id);
        legendGrid->addWidget(sample, row, 0);
        legendGrid->addWidget(new QLabel(QStr(text), legend), row++, 1);
    }
    side->addWidget(legend);
    side->addStretch(1);
    m_run = new QPushButton(QStr(Str::CalibRun), this);
    SetControlId(m_run, Run);
    auto* cancel = new QPushButton(QStr(Str::DlgCancelAmp), this);
    SetControlId(cancel, krt::id::Cancel);
    side->addWidget(m_run);
    side->addWidget(cancel);
    layout->addLayout(side);
    // Auto-default would let Enter press a button in a QDialog, and so start or cancel the run by
    // accident.
    for (QPushButton* button : {previous, next, m_forget, m_run, cancel})
        button->setAutoDefault(false);

    connect(previous, &QPushButton::clicked, this, [this] { Step(-1); });
    connect(next, &QPushButton::clicked, this, [this] { Step(1); });
    connect(m_forget, &QPushButton::clicked, this, [this] { ForgetCurrent(); });
    connect(m_run, &QPushButton::clicked, this, [this] { m_owner.ExecuteFrame(); });
    connect(cancel, &QPushButton::clicked, this, [this] { RunCancel(); });
}

// The read-out call fills the labels but leaves the buttons alone; UpdateFrameButtons takes them
// over from the first pick or move.
void CImageCalibraCorniceDialog::setupWindow()
{
    m_graph->setEnabled(true);
    m_forget->setEnabled(false);
    m_run->setEnabled(false);
    ShowCurrentFramePoint();
}

// With no valid current point the labels and the picture stay as they were. Otherwise the picture
// is repainted as well, since the box marking the current point may have moved.
void CImageCalibraCorniceDialog::ShowCurrentFramePoint()
{
    const int k = m_points.currentIndex;
    if (k < 0 || k >= static_cast<int>(m_points.points.size()))
        return;
    const qor::TFramePoint& p = m_points.points[static_cast<std::size_t>(k)];
    m_imageX->setText(Format(p.px));
    m_imageY->setText(Format(p.py));
    m_value->setText(Format(p.value));
    m_valueLabel->setText(QStr(qor::IsFrameSideX(p.side) ? Str::FrameValueX : Str::FrameValueY));
    m_graph->update();
}

// Forget depends on the current point alone, Run on the total: after three picks, stepping onto a
// picked point enables Forget while Run stays off.
void CImageCalibraCorniceDialog::UpdateFrameButtons()
{
    const int k = m_points.currentIndex;
    const bool picked = k >= 0 && k < static_cast<int>(m_points.points.size()) &&
                        m_points.points[static_cast<std::size_t>(k)].IsPicked();
    m_forget->setEnabled(picked);
    m_run->setEnabled(m_pickedCount >= 4);
}

// Call it once the coordinates are stored in the current point, because the labels are read from
// there. wasPicked tells whether that point already had a pick: repeating one must not raise the
// count, or Run would be enabled with fewer than four points.
void CImageCalibraCorniceDialog::OnFramePointPicked(bool wasPicked)
{
    if (!wasPicked)
        ++m_pickedCount;
    UpdateFrameButtons();
    ShowCurrentFramePoint();
}

void CImageCalibraCorniceDialog::Step(int delta)
{
    const int n = static_cast<int>(m_points.points.size());
    if (n == 0)
        return;
    // Adding n keeps the dividend from going negative, as % would then give a negative index: with
    // 8 points, a step back from 0 gives (0 - 1 + 8) % 8 = 7, and a step on from 7 gives 16 % 8 =
    // 0.
    m_points.currentIndex = (m_points.currentIndex + delta + n) % n;
    // The call carries no index, so currentIndex has to be set before it.
    m_owner.GoToCurrentFramePoint();
    ShowCurrentFramePoint();
    UpdateFrameButtons();
}

// The counterpart of OnFramePointPicked. Leaving early on an unpicked point keeps the count from
// dropping twice for one pick; side and value are kept, so the point can be picked again.
void CImageCalibraCorniceDialog::ForgetCurrent()
{
    const int k = m_points.currentIndex;
    if (k < 0 || k >= static_cast<int>(m_points.points.size()))
        return;
    qor::TFramePoint& p = m_points.points[static_cast<std::size_t>(k)];
    if (!p.IsPicked())
        return;
    p.px = p.py = qor::TFramePoint::kNotPicked;
    --m_pickedCount;
    m_owner.GoToCurrentFramePoint();
    UpdateFrameButtons();
    ShowCurrentFramePoint();
}

// The index comes from Layout, which has one entry per point, so it needs no range check here.
void CImageCalibraCorniceDialog::OnGraphSelected(int index)
{
    m_points.currentIndex = index;
    UpdateFrameButtons();
    ShowCurrentFramePoint();
    m_owner.GoToCurrentFramePoint();
}

// Does not close the dialog itself: the owner is told, and only if ConfirmCalibrationEnd answers
// true.
void CImageCalibraCorniceDialog::OnCancel()
{
    if (ConfirmCalibrationEnd(m_document, this))
        m_owner.CancelFrame();
}

bool CreateFrameDialog(QWidget* parent, CQUOR& document, TFramePoints& points, int count1, int count2,
                       IImageCalibCorniceNotify& owner, CImageCalibraCorniceDialog*& dialog)
{
    // The caller's pointer is set before the dialog is shown, so it is filled in even when the
    // answer is false.
    dialog = new CImageCalibraCorniceDialog(parent, document, points, count1, count2, owner);
    return dialog->doModeless();
}

void DestroyFrameDialog(CImageCalibraCorniceDialog* dialog)
{
    CloseModelessDialog(dialog);
}
