// What a drawing pass hands to the display entities it draws: how stored cells become window pixels, the pass's
// scratch buffer of pixel points, and what the draw loop reads (the drawing manager fills it once per paint; a
// block insert copies it whole to draw its block with a shifted origin).
#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"

#include <cstdint>

class CDisplayListVisitor;
class CQuorViewDrawMgr;
namespace krt::geom {
class CWndVpt;
}
namespace render {
class IRenderer;
class IRendition;
} // namespace render

namespace displaylist {

class CLocalOriginStack;
class CPixelPointBuffer;
class IDrawHost;

struct TDrawContext
{
    double pixelOriginX = 0.0; // the cell at the window's upper-left pixel
    double pixelOriginY = 0.0;
    double scaleX = 1.0; // cells per pixel
    double scaleY = 1.0;
    double depthOffset = 0.0;
    CPixelPointBuffer* points = nullptr;

    // --- the engine's part
    CQuorViewDrawMgr* drawMgr = nullptr;    // the view's drawing manager
    IDrawHost* host = nullptr;              // its immediate drawing and resume state (null: none)
    CDisplayListVisitor* visitor = nullptr; // SetEntAttributes before each entity drawn from its model entity
    const CLocalOriginStack* window = nullptr;
    render::IRendition* rendition = nullptr; // receives the pen
    render::IRenderer* renderer = nullptr;
    const krt::geom::CWndVpt* viewport = nullptr;
    krt::geom::VECTOR_3D worldOffset{0.0, 0.0, 0.0}; // added to world points drawn directly
    krt::geom::RECT_2D clipRect;                     // view plane; moved with the origin inside a block
    bool exact = false;                              // draw every display entity from its model entity
    bool lists = true;                               // draw the display lists at all
    bool resumable = false;                          // the loop may stop on time and resume at the next paint
    std::uint64_t startUser = 0;                     // thread times at the start of the paint, 100 ns
    std::uint64_t startKernel = 0;
    std::int32_t countdown = 10000; // entities before the next time check; signed, tested at <= 0
    // A part of the picture drawn again: the clip rectangle of the whole draw, whose drawing order the part keeps
    // (not valid for any other draw).
    krt::geom::RECT_2D wholeClipRect;
};

} // namespace displaylist
