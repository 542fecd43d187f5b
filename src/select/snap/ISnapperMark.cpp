/*
 * Puts the marker of a snap point on screen. The stored world point is projected to the view
 * plane, tested against the window and turned into a pixel, and the kind's DrawShape then draws
 * around that pixel. Shapes see just lines and circles, since the sink passes these on to the
 * view's drawing manager between its begin and end calls.
 */
#include "core/CSystemVars.h"
#include "platform/geometry/WndVpt.h"
#include "platform/render/IRendition.h"
#include "select/snap/ISnapper.h"
#include "select/snap/SnapComputers.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/projector/IProjector.h"
#include "view/strategy/IQUORViewStrategy.h"

namespace {

// The view's drawing manager as a marker shape sees it.
class CDrawMgrShapeSink final : public ISnapShapeSink
{
public:
    explicit CDrawMgrShapeSink(CQuorViewDrawMgr& drawer) : m_drawer(drawer) {}
    void Line(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) override
    {
        m_drawer.DoDrawLine(x0, y0, x1, y1);
    }
    void Circle(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom) override
    {
        m_drawer.DrawCircle(left, top, right, bottom, false);
    }

private:
    CQuorViewDrawMgr& m_drawer;
};

} // namespace

void ISnapper::ISnapperMark::Draw(CQUORView* view, std::uint32_t)
{
    if (!view || !view->GetViewStrategy() || !view->GetProjector())
        return;
    CQuorViewDrawMgr& drawer = view->GetViewStrategy()->GetDrawMgr();
    render::IRendition* rendition = drawer.GetRendition();
    const krt::geom::CWndVpt* viewport = rendition ? rendition->GetWndVpt() : nullptr;
    krt::geom::PNT_2D seen;
    if (!viewport || !view->GetProjector()->to2D(m_point, seen) || !viewport->GetWindowRect().inside(seen))
        return;
    // The window test has to come before these casts: a negative pixel coordinate would wrap to a
    // huge unsigned value.
    const auto x = static_cast<std::uint32_t>(viewport->GetViewXInt(seen.x));
    const auto y = static_cast<std::uint32_t>(viewport->GetViewYInt(seen.y));
    const CSystemVars& settings = CSystemVars::GetInstance();
    drawer.DoBeginDraw(true, true, true);
    // The earlier display list state is kept here and put back before drawing ends, so a marker
    // leaves the manager as it found it.
    const bool recording = drawer.DoEnableDisplayList(true);
    drawer.DoSetColorIndex(static_cast<std::uint16_t>(settings.GetOSnapColorIndex()), 0, false, false);
    CDrawMgrShapeSink sink(drawer);
    DrawShape(sink, x, y, settings.GetOSnapDim());
    drawer.DoEnableDisplayList(recording);
    drawer.DoEndDraw(true);
}
