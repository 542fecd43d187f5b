// What a drawing pass hands to the display entities it draws: here, how stored cells become window pixels
// (the engine's draw loop adds its own fields) and the pass's scratch buffer of pixel points.
#pragma once

namespace displaylist {

class CPixelPointBuffer;

struct TDrawContext
{
    double pixelOriginX = 0.0; // the cell at the window's upper-left pixel
    double pixelOriginY = 0.0;
    double scaleX = 1.0; // cells per pixel
    double scaleY = 1.0;
    double depthOffset = 0.0;
    CPixelPointBuffer* points = nullptr;
};

} // namespace displaylist
