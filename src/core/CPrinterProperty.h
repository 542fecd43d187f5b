#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One plotter pen: the width a colour index plots with, unless the entity's own width counts.
struct PlotterPen
{
    double width = 0.2;         // millimetres
    std::uint32_t colour = 0;   // 0x00BBGGRR
    bool overrideWidth = false; // false: the pen takes the entity's width
};

// The plotter-pen table of the application: a pen per colour index 1 to 255 (entry 0 is not used).
class CPrinterProperty
{
public:
    static constexpr std::size_t kPens = 256;

    PlotterPen& Pen(std::size_t index) { return m_pens.at(index); }
    const PlotterPen& Pen(std::size_t index) const { return m_pens.at(index); }

private:
    std::array<PlotterPen, kPens> m_pens{};
};
