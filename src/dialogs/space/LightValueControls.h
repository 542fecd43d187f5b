#pragma once

#include "platform/window/GDrawTools.h"

#include <cstdint>

class CQUORColorStatic;
class QGridLayout;
class QLabel;
class QScrollBar;
class QWidget;

// The controls of one light's colour and intensity: a bar from 0 to 100 for the intensity and one from 0 to 255
// for each channel, each with the number beside it, and a swatch of the colour. Moving a bar changes the working
// value and the texts at once.
class CLightValueControls
{
public:
    // The control ids: the swatch, then per row (intensity, red, green, blue) the number and the bar; label ids
    // may be 0 for labels without one.
    struct TIds
    {
        std::uint32_t swatch;
        std::uint32_t values[4];
        std::uint32_t bars[4];
        std::uint32_t labels[4];
    };

    // Adds the four rows and the swatch to the grid from row `first` on.
    CLightValueControls(QWidget* parent, QGridLayout& grid, int first, const TIds& ids);

    void SetValues(krt::GColor colour, double intensity);
    krt::GColor GetColour() const noexcept { return m_colour; }
    double GetIntensity() const noexcept { return m_intensity; }
    void SetEnabled(bool enabled);

private:
    void OnBar(int row, int position);
    void Show();

    CQUORColorStatic* m_swatch = nullptr;
    QLabel* m_values[4] = {};
    QLabel* m_labels[4] = {};
    QScrollBar* m_bars[4] = {};
    krt::GColor m_colour;
    double m_intensity = 0.0;
    bool m_showing = false;
};

// The bar position of an intensity: floor(intensity x 100 + 0.5).
int IntensityBarPosition(double intensity) noexcept;
