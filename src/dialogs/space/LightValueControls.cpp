/*
 * Keeps a colour and an intensity together with the bars, numbers and swatch that show them.
 * SetValues and OnBar change the working values and then call Show, which refreshes the controls
 * from them. The m_showing flag separates bar movements made by Show from those made by the user.
 */
#include "dialogs/space/LightValueControls.h"

#include "dialogs/common/CQUORDialog.h"
#include "dialogs/common/ColorControls.h"
#include "platform/kit/Numbers.h"
#include "platform/window/GDlg.h"

#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

#include <cmath>

using qor::Str;

namespace {

// The row order is shared with the id arrays, the positions in Show and the channel index in
// OnBar.
constexpr Str kRowLabels[4] = {Str::LightsIntensity, Str::LightsRed, Str::LightsGreen, Str::LightsBlue};
constexpr int kIntensityRow = 0;

} // namespace

// Rounds to the nearest step. In binary arithmetic 0.29 * 100 falls just below 29, and plain
// truncation would give 28; adding 0.5 first gives 29.
int IntensityBarPosition(double intensity) noexcept
{
    return static_cast<int>(std::floor(intensity * 100.0 + 0.5));
}

CLightValueControls::CLightValueControls(QWidget* parent, QGridLayout& grid, int first, const TIds& ids)
{
    for (int row = 0; row < 4; ++row) {
        m_labels[row] = new QLabel(QStr(kRowLabels[row]), parent);
        if (ids.labels[row] != 0)
            krt::GDlg::SetControlId(m_labels[row], ids.labels[row]);
        m_bars[row] = new QScrollBar(Qt::Horizontal, parent);
        krt::GDlg::SetControlId(m_bars[row], ids.bars[row]);
        m_bars[row]->setRange(0, row == kIntensityRow ? 100 : 255);
        m_bars[row]->setMinimumWidth(160);
        m_values[row] = new QLabel(parent);
        krt::GDlg::SetControlId(m_values[row], ids.values[row]);
        m_values[row]->setMinimumWidth(36);
        m_values[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid.addWidget(m_labels[row], first + row, 0);
        grid.addWidget(m_bars[row], first + row, 1);
        grid.addWidget(m_values[row], first + row, 2);
        // The connection captures this object's address, so it must neither move nor be destroyed
        // while the bars can still send signals.
        QObject::connect(m_bars[row], &QScrollBar::valueChanged, parent,
                         [this, row](int position) { OnBar(row, position); });
    }
    m_swatch = new CQUORColorStatic(parent);
    krt::GDlg::SetControlId(m_swatch, ids.swatch);
    m_swatch->setMinimumSize(48, 48);
    grid.addWidget(m_swatch, first, 3, 4, 1);
}

void CLightValueControls::SetValues(krt::GColor colour, double intensity)
{
    m_colour = colour;
    m_intensity = intensity;
    Show();
}

void CLightValueControls::OnBar(int row, int position)
{
    // Setting a bar in Show comes back here. Without this test an intensity of 0.756 would be
    // replaced by its bar position, 0.76, just by being displayed.
    if (m_showing)
        return;
    if (row == kIntensityRow) {
        m_intensity = position / 100.0;
    } else {
        std::uint8_t channels[3] = {m_colour.Red(), m_colour.Green(), m_colour.Blue()};
        // Row 0 is the intensity, so green in row 2 is channel 1. The bar's range of 0 to 255 fits
        // the byte.
        channels[row - 1] = static_cast<std::uint8_t>(position);
        m_colour = krt::GColor(channels[0], channels[1], channels[2]);
    }
    Show();
}

void CLightValueControls::Show()
{
    m_showing = true;
    // A bar holds its position within its range, but the working value is not limited: an
    // intensity of 1.5 puts the bar at 100 and still reads back as 1.5.
    const int positions[4] = {IntensityBarPosition(m_intensity), m_colour.Red(), m_colour.Green(), m_colour.Blue()};
    for (int row = 0; row < 4; ++row) {
        m_bars[row]->setValue(positions[row]);
        m_values[row]->setText(row == kIntensityRow
                                   ? QString::fromStdString(krt::StringDaDouble(m_intensity, 0, 2).str())
                                   : QString::number(positions[row]));
    }
    m_swatch->SetColor(m_colour);
    m_showing = false;
}

// The working values are left alone, so disabled controls still return their colour and intensity.
void CLightValueControls::SetEnabled(bool enabled)
{
    m_swatch->setEnabled(enabled);
    for (int row = 0; row < 4; ++row) {
        m_labels[row]->setEnabled(enabled);
        m_bars[row]->setEnabled(enabled);
        m_values[row]->setEnabled(enabled);
    }
}
