#pragma once

class CQUORView;
namespace krt::geom {
class CProjSys;
}
namespace render {
class IRenderer;
class IRendition;
} // namespace render

// The two overlays the draw loop draws itself: the grid of dots (before the drawings, when a draw starts from
// the beginning) and the icon of the current UCS (after them). Neither draws in a perspective projection. The
// grid skips dots closer than 4 pixels (plan) or 8 pixels (general), so its cost is bounded by the window.
void DrawGrid(render::IRenderer* renderer, render::IRendition* rendition, CQUORView* view,
              const krt::geom::CProjSys& proj);
void DrawUcsIcon(render::IRenderer* renderer, render::IRendition* rendition, CQUORView* view,
                 const krt::geom::CProjSys& proj);
