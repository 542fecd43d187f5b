/*
 * Paints the grips of the current selection in one view. Draw pairs the handler's grips with the
 * view's positions by index, paints each in the unselected colour, then paints the hot one again
 * on top in the selected colour. Colours and grip size are read from the system variables on each
 * call. DrawGrip turns one position into whole pixels and picks the shape by the grip's type.
 */
#include "operations/grips/CGripMark.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "operations/grips/CGripHandler.h"
#include "operations/grips/IGrip.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/WndVpt.h"
#include "platform/render/RenderTypes.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <algorithm>
#include <cmath>

using krt::geom::PNT_2D;

namespace {
constexpr std::uint32_t kDefaultUnselectedColour = 5;
constexpr std::uint32_t kDefaultSelectedColour = 1;

// The palette colour of the index (the default one for an index outside the palette). Both families take colours
// in the palette's byte order, so grips look alike in either.
std::uint32_t GripColour(std::uint32_t index, std::uint32_t fallback)
{
    const CSystemVars& settings = CSystemVars::GetInstance();
    return settings.GetClrNo(index < CSystemVars::kPaletteSize ? index : fallback).Ref();
}

// A point grip as a square (filled when hot), a directional one as its marker; nothing when the view does not
// show it.
void DrawGrip(CQuorViewDrawMgr& drawer, const krt::geom::CWndVpt& viewport, const IGrip& grip, const PNT_2D& p,
              std::uint32_t n, bool hot)
{
    // A position whose x is not finite, or one outside the window, is dropped before the
    // conversion to whole pixels.
    if (!std::isfinite(p.x) || !viewport.GetWindowRect().inside(p))
        return;
    const std::int32_t x = viewport.GetViewXInt(p.x);
    const std::int32_t y = viewport.GetViewYInt(p.y);
    const auto size = static_cast<std::int32_t>(n);
    switch (static_cast<IGrip::Type>(grip.GetType())) {
    case IGrip::Type::Point:
        if (hot) {
            // The far edges lie one past the outline's: with x = 100 and size 5 the quad is given
            // 95 to 106, the outline 95 to 105.
            drawer.DoDrawQuad({x - size, y - size, x + size + 1, y + size + 1});
        } else {
            // The offsets are worked out signed and cast afterwards. A corner past the left or top
            // edge wraps modulo 2^32: 2 - 5 = -3 is passed as 4294967293.
            const auto px = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
            drawer.DoDrawLine(px(x - size), px(y - size), px(x + size), px(y - size));
            drawer.DoDrawLine(px(x + size), px(y - size), px(x + size), px(y + size));
            drawer.DoDrawLine(px(x + size), px(y + size), px(x - size), px(y + size));
            drawer.DoDrawLine(px(x - size), px(y + size), px(x - size), px(y - size));
        }
        break;
    case IGrip::Type::Directional: {
        // The grip gives a world angle, so it goes through the view's projection first; otherwise
        // the marker would ignore how the view is turned.
        const double a = WorldAngleToViewAngle(grip.GetDirAngle(), drawer.GetProjSys());
        const auto t = DirGripMarkerTriangle(x, y, a, n);
        drawer.DoDrawTriangle(t[0][0], t[0][1], t[1][0], t[1][1], t[2][0], t[2][1]);
        break;
    }
    default:
        break;
    }
}
} // namespace

void CGripMark::Draw(CQUORView* view, std::uint32_t flags)
{
    (void)flags; // drawn the same way whatever the flags say
    if (!view || !view->GetWndVpt() || !view->GetViewDrawMgr())
        return;
    const CSystemVars& settings = CSystemVars::GetInstance();
    const krt::geom::CWndVpt& viewport = *view->GetWndVpt();
    CGripHandler& handler = view->GetQUOR().GetGripHandler();
    CQuorViewDrawMgr& drawer = *view->GetViewDrawMgr();
    const std::uint32_t n = settings.GetGripsDim();
    // The two lists can differ in length, and the smaller count keeps i valid in both: 5 grips
    // with 3 positions draw 3.
    const std::uint32_t count = std::min(handler.GetNoGrips(), view->GetNoGrips());

    drawer.DoBeginDraw(false, true, true);
    drawer.DoSetColor(GripColour(settings.GetUnSelGripsColorIndex(), kDefaultUnselectedColour), 0, false, false);
    for (std::uint32_t i = 0; i < count; ++i)
        DrawGrip(drawer, viewport, *handler.GetGrip(i), view->GetGripPos(i), n, false);
    const std::uint32_t hot = handler.GetHotGrip();
    // This one test covers both a missing hot grip, when its index is not below count, and the two
    // lookups that follow.
    if (hot < count) {
        drawer.DoSetColor(GripColour(settings.GetSelGripsColorIndex(), kDefaultSelectedColour), 0, false, false);
        DrawGrip(drawer, viewport, *handler.GetGrip(hot), view->GetGripPos(hot), n, true);
    }
    drawer.DoEndDraw(true);
}
