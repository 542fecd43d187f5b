// The pens of a printer page, one for each colour index, from the application's plotter-pen table.
#pragma once

#include "platform/render/RenderTypes.h"

#include <array>

class CPrinterProperty;

namespace view {

// Entry 0 stands for no colour and stays clear. A pen that overrides the entity's width plots with its width
// divided by scale (truncated); any other pen is one device unit wide. With forceBlack every pen is black.
// scale must be positive (the printer set-up refuses any other).
std::array<render::TPrinterPen, 256> BuildPrinterPens(const CPrinterProperty& table, bool forceBlack, double scale);

} // namespace view
