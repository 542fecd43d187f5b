/*
 * Turns the plotter-pen table into an array that printer renditions index by colour, with forced
 * black and width scaling already applied.
 */
#include "view/print/PrinterPens.h"

#include "core/CPrinterProperty.h"
#include "platform/render/IRendition.h"

namespace view {

std::array<render::TPrinterPen, 256> BuildPrinterPens(const CPrinterProperty& table, bool forceBlack, double scale)
{
    std::array<render::TPrinterPen, 256> pens{};
    for (std::size_t i = 1; i < pens.size(); ++i) {
        const PlotterPen& pen = table.Pen(i);
        pens[i].colour = forceBlack ? 0u : render::ColourToRgb(pen.colour);
        pens[i].overrides = pen.overrideWidth;
        // A width of 25 at scale 2 gives 12; one below the scale gives 0.
        pens[i].width = pen.overrideWidth ? static_cast<std::int32_t>(pen.width / scale) : 1;
    }
    return pens;
}

} // namespace view
