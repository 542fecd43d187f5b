// The colour, axis, dynamic-input and performance pages of the options sheet.
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "dialogs/options/CClickColorStatic.h"
#include "dialogs/options/COptPropertySheet.h"
#include "platform/window/MessageBox.h"
#include "platform/window/ModalSeam.h"
#include "prompt/dyninput/CDynWindowSet.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

using krt::GDlg;
using qor::Str;

namespace {

// Builds a control of type T, gives it its caption from the string table and tags it with its
// control id in one step. The Qt parent owns the result, so callers keep a plain pointer and don't
// delete it.
template <class T>
T* Make(QWidget* parent, std::uint32_t id, qor::Str text)
{
    auto* control = new T(QStr(text), parent);
    GDlg::SetControlId(control, id);
    return control;
}

// A palette click reaches the page through this filter.
class CPaletteClicks : public QObject
{
public:
    // The Qt parent owns the filter. The callback usually captures the page, so the filter must
    // not outlive it; parenting the filter to the palette control on that page ensures this.
    CPaletteClicks(QObject* parent, std::function<void(QPoint)> click) : QObject(parent), m_click(std::move(click)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type check has to come first, since it is what makes the cast to QMouseEvent valid.
        // Any mouse button counts, and the position is relative to the watched widget.
        if (event->type() == QEvent::MouseButtonPress)
            m_click(static_cast<QMouseEvent*>(event)->position().toPoint());
        // The base filter returns false, so the press still goes on to the palette control after
        // the callback has run.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QPoint)> m_click;
};

// Size of one palette cell in pixels, without the gap to its neighbour.
struct PaletteCell
{
    int width;
    int height;
};
// Shared by painting and hit testing, so the two can't drift apart. The 21 is seven gaps of 3
// between eight columns and the 2 is the single gap between two rows: a client of 237 x 46 gives
// (237 - 21) / 8 = 27 by (46 - 2) / 2 = 22. A very small client gives zero or negative sizes,
// which callers have to expect.
PaletteCell CellOf(QSize client)
{
    return {(client.width() - 21) / 8, (client.height() - 2) / 2};
}

} // namespace

// --- colours

const krt::GColor CDlgOptColors::kBasePalette[2][8] = {
    {{128, 128, 128},
     {255, 0, 0},
     {0, 255, 0},
     {255, 255, 0},
     {0, 0, 255},
     {255, 0, 255},
     {0, 255, 255},
     {255, 255, 255}},
    {{0, 0, 0}, {128, 0, 0}, {0, 128, 0}, {128, 128, 0}, {0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {192, 192, 192}},
};

CDlgOptColors::CDlgOptColors(const CQUOR&, COptData& data) : COptPage(data, kTemplate, Str::OptTitleColours)
{
    auto* layout = new QVBoxLayout(this);
    auto* element = new QHBoxLayout;
    element->addWidget(new QLabel(QStr(Str::OptElement), this));
    m_element = new QComboBox(this);
    GDlg::SetControlId(m_element, kElement);
    element->addWidget(m_element, 1);
    layout->addLayout(element);

    auto* base = new QGroupBox(QStr(Str::OptBaseColours), this);
    m_palette = new CPaintedStatic(base, [this](QPainter& p, QRect area) { PaintPalette(p, area); });
    GDlg::SetControlId(m_palette, kPalette);
    // Eight cells of 27 plus the column gaps, and two cells of 22 plus the row gap: the inverse of
    // CellOf, so at the minimum size a cell comes out as exactly 27 x 22.
    m_palette->setMinimumSize(8 * 27 + 21, 2 * 22 + 2);
    m_palette->installEventFilter(new CPaletteClicks(m_palette, [this](QPoint p) { ClickPalette(p); }));
    (new QVBoxLayout(base))->addWidget(m_palette);
    layout->addWidget(base);

    auto* custom = new QGroupBox(QStr(Str::OptCustomColours), this);
    auto* grid = new QGridLayout(custom);
    const Str names[3] = {Str::OptRed, Str::OptGreen, Str::OptBlue};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QStr(names[i]), custom), i, 0);
        m_bars[i] = new QScrollBar(Qt::Horizontal, custom);
        GDlg::SetControlId(m_bars[i], kRed + i);
        m_bars[i]->setRange(0, 255);
        // Must stay equal to the page amount of 10 in Scroll, which works out page moves itself
        // instead of taking them from the bar.
        m_bars[i]->setPageStep(10);
        m_bars[i]->setMinimumWidth(200);
        grid->addWidget(m_bars[i], i, 1);
        m_values[i] = new QLabel(custom);
        GDlg::SetControlId(m_values[i], 4227 + i);
        m_values[i]->setMinimumWidth(30);
        grid->addWidget(m_values[i], i, 2);
        // actionTriggered is emitted after the slider position has moved but before the bar's
        // value follows. Scroll ends in ShowColour, which sets the value and with it the position,
        // so the bar settles on the number Scroll worked out. Programmatic setValue calls don't
        // emit this signal, so they don't loop back here.
        connect(m_bars[i], &QScrollBar::actionTriggered, this, [this, i](int action) {
            // Qt's actions (none, step add, step sub, page add, page sub, to minimum, to maximum, move) as the
            // scroll codes Scroll takes.
            static constexpr int kCodes[] = {-1, 1, 0, 3, 2, 6, 7, 5};
            // Action 0 means no action and maps to -1, so it is left out. The upper bound keeps
            // the index inside the eight entries of the table.
            if (action > 0 && action < 8)
                Scroll(i, kCodes[action], m_bars[i]->sliderPosition());
        });
    }
    m_swatch = new CQUORColorStatic(custom);
    GDlg::SetControlId(m_swatch, kSwatch);
    m_swatch->setMinimumSize(48, 48);
    grid->addWidget(m_swatch, 0, 3, 3, 1);
    layout->addWidget(custom);

    auto* restore = new QPushButton(QStr(Str::OptRestoreColours), this);
    GDlg::SetControlId(restore, kRestore);
    layout->addWidget(restore, 0, Qt::AlignLeft);
    m_colourSelected = Make<QCheckBox>(this, kColourSelected, Str::OptColourSelected);
    layout->addWidget(m_colourSelected);
    layout->addStretch(1);

    // The guard keeps index changes made before the page is ready from selecting an element;
    // InitPage does that itself once the list is filled.
    connect(m_element, &QComboBox::currentIndexChanged, this, [this] {
        if (IsInitialised())
            SelectElement();
    });
    // Resets all four colours, not just the one on show, and leaves the colour-selected switch
    // alone. The edited pointer aims at one of these fields, so ShowColour picks up the new value
    // without selecting again.
    connect(restore, &QPushButton::clicked, this, [this] {
        m_data.background = {0, 0, 0};
        m_data.crossHair = {255, 255, 255};
        m_data.selected = {255, 0, 0};
        m_data.grid = {255, 255, 255};
        ShowColour();
    });
    connect(m_colourSelected, &QCheckBox::clicked, this, [this](bool on) { m_data.colourSelected = on; });
}

void CDlgOptColors::InitPage()
{
    {
        // Adding the first item to an empty combo box moves its current index from -1 to 0, which
        // would emit a change signal. The blocker holds that back until the list is complete.
        const QSignalBlocker quiet(m_element);
        // The four captions have consecutive string ids, and each item stores its index as data.
        // That index is what SelectElement looks up, so the captions must keep the order of its
        // field table.
        for (int i = 0; i < 4; ++i)
            m_element->addItem(QStr(static_cast<Str>(10397 + i)), i);
        m_element->setCurrentIndex(0);
    }
    m_colourSelected->setChecked(m_data.colourSelected);
    SelectElement();
}

// Points m_edited at the chosen field of m_data itself, so later edits by scroll bar or palette
// write straight into the page's data with no copying back. The table order is that of the combo
// items: 0 background, 1 cross hair, 2 selected, 3 grid.
void CDlgOptColors::SelectElement()
{
    krt::GColor* fields[4] = {&m_data.background, &m_data.crossHair, &m_data.selected, &m_data.grid};
    // With no current item the data is an invalid variant and toInt gives 0, which selects the
    // background. The clamp keeps any other value inside the table.
    m_edited = fields[std::clamp(m_element->currentData().toInt(), 0, 3)];
    ShowColour();
}

// Brings the numbers, bars and swatch in line with the edited colour, without changing that
// colour. Each path that alters the colour ends here; before an element is selected there is
// nothing to show.
void CDlgOptColors::ShowColour()
{
    if (!m_edited)
        return;
    const int parts[3] = {m_edited->Red(), m_edited->Green(), m_edited->Blue()};
    for (int i = 0; i < 3; ++i) {
        m_values[i]->setText(QString::number(parts[i]));
        // Setting the value from code would emit valueChanged; the blocker keeps this refresh
        // silent while the bar itself still moves.
        const QSignalBlocker quiet(m_bars[i]);
        m_bars[i]->setValue(parts[i]);
    }
    m_swatch->SetColor(*m_edited);
}

// Applies one scroll action to one component (0 red, 1 green, 2 blue) and stores the result in the
// edited field. Steps and pages start from the stored colour, and thumb counts just for codes 4
// and 5. Results stay within 0 to 255, so the narrowing to a byte below loses nothing: a page
// forward from 250 gives min(255, 260) = 255.
void CDlgOptColors::Scroll(int bar, int code, int thumb)
{
    if (!m_edited || bar < 0 || bar > 2)
        return;
    int parts[3] = {m_edited->Red(), m_edited->Green(), m_edited->Blue()};
    int& value = parts[bar];
    switch (code) {
    case 0:
        if (value > 0)
            --value;
        break;
    case 1:
        if (value < 255)
            ++value;
        break;
    case 2:
        value = std::max(0, value - 10);
        break;
    case 3:
        value = std::min(255, value + 10);
        break;
    // Both thumb codes are handled alike; the table in the constructor produces 5 for a move and
    // has no entry for 4.
    case 4:
    case 5:
        value = std::clamp(thumb, 0, 255);
        break;
    case 6:
        value = 0;
        break;
    case 7:
        value = 255;
        break;
    default:
        break;
    }
    *m_edited = krt::GColor(static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                            static_cast<std::uint8_t>(parts[2]));
    ShowColour();
}

// Finds the base colour under a point, or nothing if it falls in a gap or outside the cells. With
// 27 x 22 cells the pitch is 30 x 24: point (65, 30) gives column 2, row 1 with remainders 5 and
// 6, so dark green {0, 128, 0}. Point (28, 5) has remainder 28, past the 27 pixels of the cell,
// and hits nothing.
std::optional<krt::GColor> CDlgOptColors::PaletteColourAt(QSize client, QPoint point)
{
    const PaletteCell cell = CellOf(client);
    // Negative coordinates need their own test because integer division rounds towards zero: -1 /
    // 30 would otherwise count as column 0.
    if (cell.width <= 0 || cell.height <= 0 || point.x() < 0 || point.y() < 0)
        return std::nullopt;
    const int column = point.x() / (cell.width + 3);
    const int row = point.y() / (cell.height + 2);
    // CellOf rounds down, so a wider client can leave a strip on the right that divides to column
    // 8. At width 244 the cells are still 27 wide and x = 240 lands there; this test must run
    // before the table is indexed.
    if (column > 7 || row > 1 || point.x() % (cell.width + 3) >= cell.width ||
        point.y() % (cell.height + 2) >= cell.height)
        return std::nullopt;
    return kBasePalette[row][column];
}

// A click in a gap, or one made before an element is selected, changes nothing. Otherwise the
// field in m_data is overwritten at once and the bars follow.
void CDlgOptColors::ClickPalette(QPoint point)
{
    if (const auto colour = PaletteColourAt(m_palette->size(), point); colour && m_edited) {
        *m_edited = *colour;
        ShowColour();
    }
}

// Lays the cells out from (0, 0) with the same gaps that PaletteColourAt divides by; a change to
// the spacing has to be made in both and in CellOf.
void CDlgOptColors::PaintPalette(QPainter& painter, QRect area) const
{
    const PaletteCell cell = CellOf(area.size());
    painter.setPen(palette().color(QPalette::WindowText));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 8; ++c) {
            const QRect box(c * (cell.width + 3), r * (cell.height + 2), cell.width, cell.height);
            painter.fillRect(box, kBasePalette[r][c].ToQColor());
            // A one-pixel pen draws the right and bottom edges just outside the given size, so the
            // rectangle is shrunk by one to keep the outline within its cell.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
}

// --- axes

CDlgOptUnits::CDlgOptUnits(COptData& data) : COptPage(data, kTemplate, Str::OptTitleAxes)
{
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QStr(Str::OptAxisNames), this);
    auto* inner = new QVBoxLayout(box);
    const Str labels[3] = {Str::OptAxesXYZ, Str::OptAxesYXZ, Str::OptAxesENZ};
    // The loop index serves three purposes: offset of the control id, index into the labels and
    // the value stored as axis scheme. Reordering the labels would therefore change the meaning of
    // stored values.
    for (std::uint32_t i = 0; i < 3; ++i) {
        m_radios[i] = Make<QRadioButton>(box, kXYZ + i, labels[i]);
        inner->addWidget(m_radios[i]);
        connect(m_radios[i], &QRadioButton::clicked, this, [this, i] { m_data.axisScheme = i; });
    }
    layout->addWidget(box);
    layout->addStretch(1);
}

void CDlgOptUnits::InitPage()
{
    const std::uint32_t scheme = m_data.axisScheme;
    // Anything other than 1 or 2 shows the first scheme. setChecked doesn't emit clicked, so an
    // unexpected value stays in m_data until the user picks a button.
    m_radios[scheme == 1 || scheme == 2 ? scheme : 0]->setChecked(true);
}

// --- dynamic input

CDlgOptDyn::CDlgOptDyn(const CQUOR&, COptData& data) : COptPage(data, kTemplate, Str::OptTitleDyn)
{
    auto* layout = new QGridLayout(this);
    auto* enable = new QGroupBox(QStr(Str::OptDynEnable), this);
    auto* enableLayout = new QVBoxLayout(enable);
    const std::uint32_t checkIds[3] = {kCommands, kPoints, kLengths};
    const Str checkLabels[3] = {Str::OptDynCommands, Str::OptDynPoints, Str::OptDynLengths};
    // The click handlers copy these pointers, not the array, which is gone when the constructor
    // returns. The data object must live as long as the page's check boxes.
    bool* checkFields[3] = {&data.dynCommands, &data.dynPoints, &data.dynLengths};
    for (int i = 0; i < 3; ++i) {
        m_checks[i] = Make<QCheckBox>(enable, checkIds[i], checkLabels[i]);
        enableLayout->addWidget(m_checks[i]);
        connect(m_checks[i], &QCheckBox::clicked, this, [field = checkFields[i]](bool on) { *field = on; });
    }
    layout->addWidget(enable, 0, 0);

    auto* next = new QGroupBox(QStr(Str::OptDynNextPoints), this);
    auto* nextLayout = new QGridLayout(next);
    const std::uint32_t radioIds[4] = {kCartesian, kPolar, kAbsolute, kRelative};
    const Str radioLabels[4] = {Str::OptDynCartesian, Str::OptDynPolar, Str::OptDynAbsolute, Str::OptDynRelative};
    auto* format = new QWidget(next); // each pair is its own exclusive group
    auto* kind = new QWidget(next);
    auto* formatLayout = new QHBoxLayout(format);
    auto* kindLayout = new QHBoxLayout(kind);
    formatLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    // Indices 0 and 1 form the format pair, 2 and 3 the kind pair. InitPage and the handlers below
    // address the buttons by these fixed positions.
    for (int i = 0; i < 4; ++i) {
        m_radios[i] = Make<QRadioButton>(i < 2 ? format : kind, radioIds[i], radioLabels[i]);
        (i < 2 ? formatLayout : kindLayout)->addWidget(m_radios[i]);
    }
    nextLayout->addWidget(new QLabel(QStr(Str::OptDynFormat), next), 0, 0);
    nextLayout->addWidget(format, 0, 1);
    nextLayout->addWidget(new QLabel(QStr(Str::OptDynType), next), 1, 0);
    nextLayout->addWidget(kind, 1, 1);
    layout->addWidget(next, 0, 1);
    connect(m_radios[0], &QRadioButton::clicked, this, [this] { m_data.dynCartesian = true; });
    connect(m_radios[1], &QRadioButton::clicked, this, [this] { m_data.dynCartesian = false; });
    connect(m_radios[2], &QRadioButton::clicked, this, [this] { m_data.dynAbsolute = true; });
    connect(m_radios[3], &QRadioButton::clicked, this, [this] { m_data.dynAbsolute = false; });

    auto* colours = new QGroupBox(QStr(Str::OptDynColour), this);
    auto* colourLayout = new QFormLayout(colours);
    m_text = new CClickColorStatic(colours);
    GDlg::SetControlId(m_text, kTextColour);
    m_fill = new CClickColorStatic(colours);
    GDlg::SetControlId(m_fill, kFillColour);
    colourLayout->addRow(QStr(Str::OptDynText), m_text);
    colourLayout->addRow(QStr(Str::OptDynFill), m_fill);
    layout->addWidget(colours, 1, 0);
    m_text->onClick = [this] { PickColour(m_data.dynTextColour, *m_text); };
    m_fill->onClick = [this] { PickColour(m_data.dynFillColour, *m_fill); };

    auto* size = new QGroupBox(QStr(Str::OptDynSize), this);
    auto* sizeLayout = new QVBoxLayout(size);
    m_size = new QSlider(Qt::Horizontal, size);
    GDlg::SetControlId(m_size, kSize);
    // Ten steps, the same 0 to 9 that PaintPreview allows as index into the field heights.
    m_size->setRange(0, 9);
    m_preview = new CPaintedStatic(size, [this](QPainter& p, QRect area) { PaintPreview(p, area); });
    GDlg::SetControlId(m_preview, kPreview);
    m_preview->setMinimumSize(160, 50);
    sizeLayout->addWidget(m_size);
    sizeLayout->addWidget(m_preview);
    layout->addWidget(size, 1, 1);

    auto* transparency = new QGroupBox(QStr(Str::OptDynTransparency), this);
    auto* transparencyLayout = new QHBoxLayout(transparency);
    m_transparency = new QSlider(Qt::Horizontal, transparency);
    GDlg::SetControlId(m_transparency, kTransparency);
    // The slider runs against opacity: position 20 stands for opacity 100 and position 100 for
    // opacity 20, converted in both directions as 120 minus the other. The range thus stops the
    // user from choosing an opacity below 20.
    m_transparency->setRange(20, 100);
    m_transparencyLabel = new QLabel(transparency);
    GDlg::SetControlId(m_transparencyLabel, kTransparencyLabel);
    m_transparencyLabel->setMinimumWidth(40);
    transparencyLayout->addWidget(m_transparency, 1);
    transparencyLayout->addWidget(m_transparencyLabel);
    layout->addWidget(transparency, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);

    // valueChanged also fires for changes made by code, so nothing is stored until the page is
    // initialised. Otherwise setting up the slider could overwrite the data being loaded.
    connect(m_transparency, &QSlider::valueChanged, this, [this](int position) {
        if (!IsInitialised())
            return;
        ShowTransparency(position);
        m_data.dynOpacity = 120 - position;
        m_preview->update();
    });
    connect(m_size, &QSlider::valueChanged, this, [this](int position) {
        if (!IsInitialised())
            return;
        m_data.dynSizeIndex = position;
        m_preview->update();
    });
}

// Loads the controls from m_data. The slider signals are blocked meanwhile, which is why the
// percentage label has to be filled by an explicit call.
void CDlgOptDyn::InitPage()
{
    const bool checks[3] = {m_data.dynCommands, m_data.dynPoints, m_data.dynLengths};
    for (int i = 0; i < 3; ++i)
        m_checks[i]->setChecked(checks[i]);
    m_radios[m_data.dynCartesian ? 0 : 1]->setChecked(true);
    m_radios[m_data.dynAbsolute ? 2 : 3]->setChecked(true);
    m_text->SetColor(m_data.dynTextColour);
    m_fill->SetColor(m_data.dynFillColour);
    const QSignalBlocker quietTransparency(m_transparency);
    const QSignalBlocker quietSize(m_size);
    m_transparency->setValue(120 - m_data.dynOpacity);
    // Reads the value back from the slider instead of using the data, so the label agrees with the
    // thumb even after clamping: an opacity of 10 asks for position 110, the slider stops at 100
    // and the label says 100%.
    ShowTransparency(m_transparency->value());
    m_size->setValue(m_data.dynSizeIndex);
}

// Stretches the positions 20 to 100 over 0 to 100 percent, rounding halves up. Position 50 gives
// 30 * 1.25 + 0.5 = 38, shown as 38%.
void CDlgOptDyn::ShowTransparency(int position)
{
    const int percent = static_cast<int>(std::floor((position - 20) * 1.25 + 0.5));
    m_transparencyLabel->setText(QStringLiteral("%1%").arg(percent));
}

// Lets the user choose a colour and writes it through the reference into the page's data, then
// refreshes swatch and preview. Cancelling leaves all three as they were.
void CDlgOptDyn::PickColour(krt::GColor& colour, CClickColorStatic& swatch)
{
    // The system's colour chooser, full and with any colour, as the swatches of the page have always used.
    QColorDialog dialog(colour.ToQColor(), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog, false);
    krt::ModalRequest request;
    request.widget = &dialog;
    // The chooser runs through the modal seam, so its Qt result is translated into the seam's
    // codes first. Here 2 just has to differ from Ok.
    const int code =
        krt::ModalSeam::Run(request, [&dialog] { return dialog.exec() == QDialog::Accepted ? krt::id::Ok : 2; });
    if (code != krt::id::Ok)
        return;
    colour = krt::GColor::FromRgb(dialog.currentColor().rgb());
    swatch.SetColor(colour);
    m_preview->update();
}

// Mixes each component as colour * a + background * (1 - a) and cuts off the fraction. With
// opacity 75, a component of 200 over 100 gives 150 + 25 = 175; opacity 100 returns the colour
// itself and 0 the background.
krt::GColor CDlgOptDyn::Blend(krt::GColor colour, krt::GColor background, int opacity)
{
    const double a = opacity / 100.0;
    const auto mix = [a](int c, int b) {
        return static_cast<std::uint8_t>(std::min(255, static_cast<int>(c * a + b * (1.0 - a))));
    };
    return {mix(colour.Red(), background.Red()), mix(colour.Green(), background.Green()),
            mix(colour.Blue(), background.Blue())};
}

// Draws a sample field from the current m_data, so a handler needs no more than an update() after
// changing a value. Transparency is imitated by blending text and fill with the background colour
// before painting opaquely.
void CDlgOptDyn::PaintPreview(QPainter& painter, QRect area) const
{
    painter.fillRect(area, m_data.background.ToQColor());
    const int mx = area.left() + area.width() / 2;
    const int my = area.top() + area.height() / 2;
    // The stored index may lie outside the table, so it is clamped before it selects a font and a
    // height.
    const int sizeIndex = std::clamp(m_data.dynSizeIndex, 0, 9);
    // The very font of the fields, so that the preview is as wide as what the view will show.
    painter.setFont(CDynWindowSet::FieldFont(sizeIndex));
    const QString sample = QStringLiteral("1.32");
    // Must follow setFont, since the metrics belong to the painter's current font.
    const int wt = painter.fontMetrics().horizontalAdvance(sample);
    const int ht = kFieldHeights[sizeIndex];
    const int top = my - (ht >> 1);
    // The frame is the text width plus 8 pixels, centred on the middle. For a width of 30 and mx =
    // 80, left is 80 - 19 = 61 and right is 61 + 37 = 98, which covers 38 pixels.
    const int left = mx - ((wt + 8) >> 1);
    const int right = left + wt + 7;
    const int bottom = top + ht - 2;
    const krt::GColor text = Blend(m_data.dynTextColour, m_data.background, m_data.dynOpacity);
    const krt::GColor fill = Blend(m_data.dynFillColour, m_data.background, m_data.dynOpacity);
    painter.setPen(QPen(text.ToQColor(), 1));
    painter.drawPolyline(QPolygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}}));
    // The corners are inclusive, so this is the area just within the frame line; filling it leaves
    // the frame intact. It is 6 pixels wider than the text.
    const QRect inside(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1));
    painter.fillRect(inside, fill.ToQColor());
    painter.drawText(inside, Qt::AlignCenter, painter.fontMetrics().elidedText(sample, Qt::ElideRight, inside.width()));
}

// --- performance

CDlgOptPerformance::CDlgOptPerformance(COptData& data) : COptPage(data, kTemplate, Str::OptTitlePerformance)
{
    auto* layout = new QVBoxLayout(this);
    auto* hardware = new QGroupBox(QStr(Str::OptHardware), this);
    auto* hardwareLayout = new QHBoxLayout(hardware);
    m_openGL = Make<QCheckBox>(hardware, kOpenGL, Str::OptUseOpenGL);
    m_warning = new QLabel(hardware);
    GDlg::SetControlId(m_warning, kWarning);
    // The icon starts hidden and InitPage decides whether it is shown.
    m_warning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    m_warning->hide();
    hardwareLayout->addWidget(m_openGL, 1);
    hardwareLayout->addWidget(m_warning);
    layout->addWidget(hardware);
    auto* text = new QGroupBox(QStr(Str::OptTrueType), this);
    m_fastText = Make<QCheckBox>(text, kFastText, Str::OptFastText);
    (new QVBoxLayout(text))->addWidget(m_fastText);
    layout->addWidget(text);
    auto* images = new QGroupBox(QStr(Str::OptImages), this);
    m_imageMulti = Make<QCheckBox>(images, kImageMulti, Str::OptImageMulti);
    (new QVBoxLayout(images))->addWidget(m_imageMulti);
    layout->addWidget(images);
    layout->addStretch(1);

    // These handlers use clicked, which setChecked doesn't emit, so neither InitPage nor the reset
    // in OnOpenGL runs them again.
    connect(m_openGL, &QCheckBox::clicked, this, [this](bool on) { OnOpenGL(on); });
    connect(m_fastText, &QCheckBox::clicked, this, [this](bool on) { m_data.drawTTFast = on; });
    connect(m_imageMulti, &QCheckBox::clicked, this, [this](bool on) { m_data.imageMulti = on; });
}

namespace {

// A test still marked as started doesn't count as failed, even though it has no success recorded.
bool LastOpenGLTestFailed()
{
    const CSystemVars& vars = CSystemVars::GetInstance();
    return !vars.IsTestOpenGLSuccess() && !vars.IsTestStarted();
}

} // namespace

void CDlgOptPerformance::InitPage()
{
    m_imageMulti->setChecked(m_data.imageMulti);
    m_fastText->setChecked(m_data.drawTTFast);
    m_openGL->setChecked(m_data.useOpenGL);
    // The first-use check holds the warning icon back in that state; the question in OnOpenGL
    // makes no such exception.
    if (LastOpenGLTestFailed() && !CSystemVars::GetInstance().IsFirstUseOpenGL())
        m_warning->show();
    // Fast text can be changed just while OpenGL is on. Disabling the box keeps its tick and the
    // stored value.
    m_fastText->setEnabled(m_data.useOpenGL);
}

void CDlgOptPerformance::OnOpenGL(bool checked)
{
    // The order matters: the question appears only when the box is being ticked and the last test
    // failed. On No the tick is taken back and the method returns before m_data or the fast-text
    // box is touched.
    if (checked && LastOpenGLTestFailed() &&
        krt::MessageBox(this, qor::LoadStr(Str::OpenGLTestFailedContinue), qor::LoadStr(Str::Warning),
                        krt::mb::YesNo | krt::mb::IconWarning) == krt::id::No) {
        m_openGL->setChecked(false);
        return;
    }
    m_data.useOpenGL = checked;
    m_fastText->setEnabled(checked);
}
