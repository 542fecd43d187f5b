// The immediate primitives that marks, grips, previews and the host draw outside the draw loop.
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/text/TextDrawing.h"
#include "displaylist/util/EntAttributes.h"
#include "platform/image/CQUORImage.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/tables/CLtype.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "platform/render/RenderImage.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/drawmgr/PixelShapes.h"

#include <cmath>
#include <limits>

namespace {
// Axes closer than this (dot product) count as the window's: the image is drawn without turning it.
constexpr double kAlignedAxes = 0.9999999;
// The default colour of what has none (white on the usual black background).
constexpr std::uint16_t kDefaultColour = 7;
} // namespace

// --- colours

std::uint32_t CQuorViewDrawMgr::PenState() const
{
    // Inside an immediate pass the pen is for the direct renderer, which holds the pass's exclusive-or mode.
    const render::IRenderer* renderer = InDirectPass() ? FamilyDirectRenderer() : m_renderer;
    // With no renderer to ask, the state is plain 0, so the colour setters can pass the result on
    // without a test of their own.
    return renderer != nullptr ? renderer->GetDrawState() : 0;
}

// The pen is kept by the renditions, not by the renderer: the setter reads the draw state of the
// renderer in charge and hands it over together with the colour. A pen set before DoBeginDraw
// therefore carries the state of that moment; set it after the pass has begun if it is to match
// the pass's mode.
void CQuorViewDrawMgr::DoSetColor(std::uint32_t rgb, std::uint32_t lineWidth, bool flag, bool forcedLineWidth)
{
    if (m_rendition == nullptr)
        return;
    // Read once before the loop, so that the renditions all get the same state.
    const std::uint32_t state = PenState();
    ForEachRendition([&](render::IRendition& r) { r.SetRGBColor(rgb, lineWidth, flag, forcedLineWidth, state); });
}

// Takes the same path as DoSetColor but ends in the renditions' mark colour, and has no forced
// line width to pass.
void CQuorViewDrawMgr::DoSetMarkColor(std::uint32_t rgb, std::uint32_t lineWidth, bool flag)
{
    if (m_rendition == nullptr)
        return;
    const std::uint32_t state = PenState();
    ForEachRendition([&](render::IRendition& r) { r.SetMarkColor(rgb, lineWidth, flag, state); });
}

// The index is resolved to a colour first and only the resolved index reaches the renditions.
// Resolving it once, outside the loop, gives them all the same colour.
void CQuorViewDrawMgr::DoSetColorIndex(std::uint16_t index, std::uint32_t lineWidth, bool flag, bool forcedLineWidth)
{
    if (m_rendition == nullptr)
        return;
    // Without a document there is no layer 0 to resolve against; a null layer is passed on and
    // kDefaultColour goes with it.
    const CQUOR* quor = GetDocument();
    const qor::CLayer* layer0 = quor != nullptr ? quor->GetData()->GetDataTables().GetLayer0() : nullptr;
    const std::uint16_t resolved = displaylist::ResolveEntColor(
        nullptr, nullptr, nullptr, static_cast<std::int16_t>(index), layer0, kDefaultColour);
    const std::uint32_t state = PenState();
    ForEachRendition(
        [&](render::IRendition& r) { r.SetIndexColor(resolved, lineWidth, flag, forcedLineWidth, state); });
}

void CQuorViewDrawMgr::SetBackgroundFillColor(std::uint32_t rgb)
{
    ForEachRendition([&](render::IRendition& r) { r.SetBackgroundFillColor(rgb); });
}

// --- passes

void CQuorViewDrawMgr::DoBeginDraw(bool xorMode, bool clipOff, bool direct)
{
    // Counted even without a rendition, so that its end closes this pass and not the one around it.
    m_passes.push_back({direct, xorMode, clipOff});
    if (m_rendition == nullptr)
        return;
    BeginRender(direct, nullptr);
    // What the host draws on the back picture stays there until the next whole draw.
    if (!direct)
        m_pictureKept = false;
    // Mode and clipping are set on the direct renderer whichever kind of pass begins. They replace
    // those of the pass around it, which EndPass can put back because each pass has its own entry
    // in m_passes.
    if (render::IRenderer* renderer = FamilyDirectRenderer()) {
        renderer->SetMode(xorMode);
        renderer->SetClippingOff(clipOff);
    }
}

// Picks the renderer whose buffer a pass finishes and presents when it ends. The argument must be
// the one the pass was begun with, or another renderer's buffer is presented.
render::IRenderer* CQuorViewDrawMgr::PassRenderer(bool direct) const
{
    if (direct)
        return FamilyDirectRenderer();
    return m_direct ? FamilyRenderer() : m_renderer;
}

// Closes the innermost pass and gives the direct renderer the settings of the direct pass around
// it. With an exclusive-or pass begun first and a plain one inside it, ending the inner one pops
// its entry, finds xorMode true on the outer one and switches the renderer back to exclusive-or.
void CQuorViewDrawMgr::EndPass()
{
    // Popped before the renderer and rendition are tested, because DoBeginDraw pushes its entry
    // even without a rendition. The test for an empty stack lets a surplus end pass by without
    // popping from an empty vector.
    if (!m_passes.empty())
        m_passes.pop_back();
    render::IRenderer* renderer = FamilyDirectRenderer();
    if (renderer == nullptr || m_rendition == nullptr)
        return;
    // Reading back() relies on InDirectPass being true only while a pass is still open.
    if (InDirectPass()) {
        renderer->SetMode(m_passes.back().xorMode);
        renderer->SetClippingOff(m_passes.back().clipOff);
    } else {
        renderer->SetClippingOff(false);
    }
}

// Finishes the buffer, then presents it, and only then takes the pass off the stack. Either branch
// below removes one entry, or none from an empty stack, so begins and ends stay paired.
void CQuorViewDrawMgr::DoEndDraw(bool direct)
{
    render::IRenderer* renderer = PassRenderer(direct);
    if (renderer != nullptr && m_rendition != nullptr) {
        renderer->FinishBuffer(*m_rendition, {});
        renderer->PresentBuffer(*m_rendition, {});
    }
    if (direct)
        EndPass();
    else if (!m_passes.empty())
        m_passes.pop_back();
}

// As DoEndDraw for a pass on the back picture, but finishing and presenting just the rectangle.
// With restoreClip the end goes through EndPass, which also sets the direct renderer's clipping
// again; without it the entry is merely dropped.
void CQuorViewDrawMgr::DoEndDrawRect(const render::TPixelRect& rect, bool restoreClip)
{
    render::IRenderer* renderer = PassRenderer(false);
    if (renderer != nullptr && m_rendition != nullptr) {
        renderer->FinishBuffer(*m_rendition, rect);
        renderer->PresentBuffer(*m_rendition, rect);
    }
    if (restoreClip)
        EndPass();
    else if (!m_passes.empty())
        m_passes.pop_back();
}

// Changes the renderer but not the entry in m_passes: once a nested direct pass has ended,
// clipping is again as the outer pass was begun with, and this call has to be repeated if it is
// still wanted.
void CQuorViewDrawMgr::DoDisableClipping()
{
    if (m_renderer != nullptr && m_rendition != nullptr && FamilyDirectRenderer() != nullptr)
        FamilyDirectRenderer()->SetClippingOff(true);
}

void CQuorViewDrawMgr::AddClipRegion(const krt::geom::RECT_2D& region, bool add)
{
    if (m_renderer != nullptr && m_rendition != nullptr)
        m_renderer->AddClipRegion(*m_rendition, region, add);
}

// Returns the earlier setting so that a caller can put it back with a second call, as DoDrawLine2D
// does. Without OpenGL nothing is switched and the answer is true, which makes that second call
// harmless.
bool CQuorViewDrawMgr::DoEnableDisplayList(bool on)
{
    if (!UsesOpenGL())
        return true;
    // Both renderers are switched together, but the setting reported is the direct renderer's:
    // putting it back gives the two the same value.
    const bool previous = m_openGLDirectRenderer->EnableDisplayList(*m_openGLRendition, on);
    m_renderer->EnableDisplayList(*m_rendition, on);
    return previous;
}

void CQuorViewDrawMgr::UpdateDisplayEntRegions()
{
    // Regions are recomputed on demand: the flag makes repeated calls cheap, and is cleared only
    // after the work is done. Without OpenGL the flag is left as it stands.
    if (UsesOpenGL() && m_regionsStale) {
        m_lists->RecalcRegions();
        m_regionsStale = false;
    }
}

// --- viewport and projection

void CQuorViewDrawMgr::SetWndVpt(const krt::geom::CWndVpt& viewport)
{
    ForEachRendition([&](render::IRendition& r) { r.SetWndVpt(viewport); });
    // The lists keep a viewport of their own, which has to follow that of the renditions. A
    // manager whose view has a master leaves the lists' viewport alone.
    if (m_masterView == nullptr && m_lists)
        m_lists->GetWndVpt() = viewport;
}

// Overwrites the viewport of the manager's own rendition in place and then hands the same viewport
// to the view; the lists are not touched here, as they are in SetWndVpt.
void CQuorViewDrawMgr::SetWndVptRect(const krt::geom::CWndVpt& viewport)
{
    if (m_rendition == nullptr)
        return;
    *m_rendition->GetWndVpt() = viewport;
    if (m_view != nullptr)
        m_view->SetWndVpt(viewport);
}

void CQuorViewDrawMgr::SetProjSys(const krt::geom::CProjSys& proj)
{
    if (m_rendition != nullptr)
        m_rendition->SetProjSys(proj);
}

// Pushes a matrix on the rendition, so each call needs its ResetDrawTransform once the drawing
// under it is done. Nested transforms come off in reverse order, and one left on would move
// whatever is drawn next.
void CQuorViewDrawMgr::SetDrawTransform(const krt::geom::PNT_3D& base, double sx, double sy, double sz, double angle,
                                        const krt::geom::PNT_3D& target)
{
    if (m_rendition != nullptr)
        m_rendition->PushMatrix(view::DrawTransformMatrix(base, sx, sy, sz, angle, target));
}

void CQuorViewDrawMgr::ResetDrawTransform()
{
    if (m_rendition != nullptr)
        m_rendition->PopMatrix();
}

// --- primitives

void CQuorViewDrawMgr::DoDrawPixel(std::int32_t x, std::int32_t y)
{
    if (render::IRenderer* r = FamilyDirectRenderer(); r != nullptr && m_rendition != nullptr) {
        // A single point passed as a run of length one; it lives on the stack, so it is valid for
        // the length of the call.
        const render::TPixelPoint p{x, y, 0.0};
        r->DrawPoints(*m_rendition, {&p, 1});
    }
}

// The corners come in unsigned but are turned back to signed, so a point left of or above the
// window survives the trip: -1 passed as 4294967295 becomes -1 again.
void CQuorViewDrawMgr::DoDrawLine(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1)
{
    if (render::IRenderer* r = FamilyDirectRenderer(); r != nullptr && m_rendition != nullptr) {
        const render::TPixelPoint points[2] = {{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0), 0.0},
                                               {static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1), 0.0}};
        r->DrawPolyline(*m_rendition, points);
    }
}

void CQuorViewDrawMgr::DoDrawLine2D(const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b)
{
    if (render::IRenderer* r = FamilyDirectRenderer(); r != nullptr && m_rendition != nullptr) {
        // Display lists are switched on for this one line under OpenGL and put back right after
        // it, so that the caller's setting holds for what follows.
        const bool previous = DoEnableDisplayList(true);
        r->DrawLine3D(*m_rendition, krt::geom::PNT_3D(a), krt::geom::PNT_3D(b));
        DoEnableDisplayList(previous);
    }
}

void CQuorViewDrawMgr::DrawLine3D(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b)
{
    if (render::IRenderer* r = FamilyDirectRenderer(); r != nullptr && m_rendition != nullptr)
        r->DrawLine3D(*m_rendition, a, b);
}

void CQuorViewDrawMgr::DoDrawLine3D(double x0, double y0, double x1, double y1)
{
    DrawLine3D({x0, y0, 0.0}, {x1, y1, 0.0});
}

// Draws through the manager's linetype drawer, and draws nothing when there is none. The drawer
// keeps what SetLtype gives it, so that call has to come before DrawLine.
void CQuorViewDrawMgr::DrawLtypeLine3D(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, qor::CLtype& ltype,
                                       double scale)
{
    render::IRenderer* r = FamilyDirectRenderer();
    if (r == nullptr || m_rendition == nullptr || !m_ltypeDrawer)
        return;
    m_ltypeDrawer->SetLtype(r, m_rendition, &ltype, nullptr, false, scale);
    m_ltypeDrawer->DrawLine(displaylist::GetStdLtypeIndex(ltype.GetFullName()), a, b, UsesOpenGL(), nullptr, 1.0);
}

// Filled triangles and quads choose their renderer here, while lines and outlines go to the direct
// renderer regardless. With m_direct set, the fill goes to m_renderer instead.
render::IRenderer* CQuorViewDrawMgr::FillRenderer() const
{
    return m_direct ? m_renderer : FamilyDirectRenderer();
}

void CQuorViewDrawMgr::DoDrawTriangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                      std::int32_t x2, std::int32_t y2)
{
    if (render::IRenderer* r = FillRenderer(); r != nullptr && m_rendition != nullptr) {
        const render::TPixelPoint points[3] = {{x0, y0, 0.0}, {x1, y1, 0.0}, {x2, y2, 0.0}};
        r->DrawFilledPolygon(*m_rendition, points);
    }
}

void CQuorViewDrawMgr::DoDrawQuad(const render::TPixelRect& rect)
{
    if (render::IRenderer* r = FillRenderer(); r != nullptr && m_rendition != nullptr) {
        // At the front clip plane the quad lies ahead of the scene's depths; FillRectAtBackPlane
        // does the opposite for what must lie behind.
        const double depth = m_rendition->GetFrontClipPlane();
        const render::TPixelPoint points[4] = {{rect.left, rect.top, depth},
                                               {rect.right, rect.top, depth},
                                               {rect.right, rect.bottom, depth},
                                               {rect.left, rect.bottom, depth}};
        r->DrawFilledPolygon(*m_rendition, points);
    }
}

// The corners are turned into whole pixels here, through the rendition's viewport, and the outline
// is drawn as a pixel polyline. DoDrawQuad3D leaves that conversion to the renderer.
void CQuorViewDrawMgr::DoDrawQuad2D(double x0, double y0, double x1, double y1)
{
    render::IRenderer* r = FamilyDirectRenderer();
    if (r == nullptr || m_rendition == nullptr || m_view == nullptr)
        return;
    const krt::geom::CWndVpt& viewport = *m_rendition->GetWndVpt();
    const std::int32_t px0 = viewport.GetViewXInt(x0);
    const std::int32_t py0 = viewport.GetViewYInt(y0);
    const std::int32_t px1 = viewport.GetViewXInt(x1);
    const std::int32_t py1 = viewport.GetViewYInt(y1);
    // Four corners and the first again: a polyline does not close itself, so without the fifth
    // point the left side would be missing.
    const render::TPixelPoint points[5] = {
        {px0, py0, 0.0}, {px1, py0, 0.0}, {px1, py1, 0.0}, {px0, py1, 0.0}, {px0, py0, 0.0}};
    r->DrawPolyline(*m_rendition, points);
}

void CQuorViewDrawMgr::DoDrawQuad3D(double x0, double y0, double x1, double y1)
{
    if (render::IRenderer* r = FamilyDirectRenderer(); r != nullptr && m_rendition != nullptr) {
        const krt::geom::PNT_3D points[5] = {{x0, y0, 0.0}, {x1, y0, 0.0}, {x1, y1, 0.0}, {x0, y1, 0.0}, {x0, y0, 0.0}};
        r->DrawPolyline3D(*m_rendition, points);
    }
}

void CQuorViewDrawMgr::DrawCircle(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom,
                                  bool filled)
{
    // No polygon comes back for some bounds; the strokes of a cross then stand in for the circle,
    // and filled plays no part.
    const auto polygon = view::CirclePolygon(left, top, right, bottom);
    if (!polygon) {
        for (const auto& stroke : view::CircleCross(left, top, right, bottom))
            DoDrawLine(stroke[0], stroke[1], stroke[2], stroke[3]);
        return;
    }
    render::IRenderer* r = FamilyDirectRenderer();
    if (r == nullptr || m_rendition == nullptr)
        return;
    if (filled)
        r->DrawFilledPolygon(*m_rendition, *polygon);
    else
        r->DrawPolyline(*m_rendition, *polygon);
}

void CQuorViewDrawMgr::DoDrawText(const qor::TEXT_3D& text)
{
    if (render::IRenderer* r = FamilyDirectRenderer(); r != nullptr && m_rendition != nullptr)
        displaylist::DrawTextEnt(text, r, m_rendition, UsesOpenGL(), true, true);
}

void CQuorViewDrawMgr::DoDrawText2D(const qor::TEXT_3D& text)
{
    if (m_rendition == nullptr)
        return;
    // A copy, taken before the renditions are given the plan system, since the old one has to
    // outlive that change.
    const krt::geom::CProjSys kept = m_rendition->GetProjSys();
    // Origin at zero with the plain X and Y axes: the text is laid out flat in the window's plane,
    // however the view is turned.
    const krt::geom::CProjSys plan(krt::geom::PNT_3D::Origin, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, false, 0.1, -0.09,
                                   std::numeric_limits<double>::infinity());
    ForEachRendition([&](render::IRendition& r) { r.SetProjSys(plan); });
    DoDrawText(text);
    // Every rendition gets back the system that m_rendition had, so nothing between the two loops
    // may return early.
    ForEachRendition([&](render::IRendition& r) { r.SetProjSys(kept); });
}

// Places and draws one image, and tells whether it came out within the view. It returns false
// before drawing for an image that is missing or switched off, for a missing rendition or
// renderer, or for a placement that is not finite; out is then left as the caller passed it.
bool CQuorViewDrawMgr::DoDrawImage(const render::TPixelRect& bounds, const krt::geom::CProjSys& proj, CQUORImage* image,
                                   const qor::CEnt* entity, render::TPixelRect& out, render::IRenderer* drawer)
{
    if (image == nullptr || !image->IsOn() || m_rendition == nullptr)
        return false;
    // A null drawer means m_renderer, so callers need not choose one themselves.
    render::IRenderer* renderer = drawer != nullptr ? drawer : m_renderer;
    if (renderer == nullptr)
        return false;
    // An image that a mark puts up on the back picture stays there until the next whole draw.
    if (renderer == m_renderer && InDirectPass())
        m_pictureKept = false;
    // While a display list is being drawn, the rendition's own system counts and the one passed in
    // is ignored.
    const krt::geom::CProjSys& projection = m_lists && m_lists->IsDrawingList() ? m_rendition->GetProjSys() : proj;
    // An image entity places its image itself; an image of the drawing's own list lies where its system puts it.
    const auto* placer = dynamic_cast<const qor::CEntImage*>(entity);
    const render::TRenderImage placed =
        placer != nullptr ? render::RenderImageOf(*image, *placer) : render::RenderImageOf(*image);
    // A placement read from a file may be rubbish: it draws nothing.
    const auto finite = [](const auto& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
    if (!finite(placed.origin) || !finite(placed.xStep) || !finite(placed.yStep))
        return false;
    // The steps are normalized, so only their direction counts, not the image's scale. With unit
    // axes the limit of 0.9999999 allows a turn of about 0.026 degrees, which shifts the far end
    // of a 1000 pixel edge by less than half a pixel. A mirrored image has a dot product near -1
    // and takes the general way.
    const bool fast = !UsesOpenGL() && !m_drawingFixedInsert &&
                      placed.xStep.Normalized().Dot(projection.GetXAxis()) >= kAlignedAxes &&
                      placed.yStep.Normalized().Dot(projection.GetYAxis()) >= kAlignedAxes;
    if (entity == nullptr)
        renderer->SetCurrentEntity(nullptr, nullptr);
    const pix::enumInterpMode mode = static_cast<pix::enumInterpMode>(CSystemVars::GetInstance().GetImageInterpMode());
    // An image with a clip outline goes through DrawImage even when its axes are aligned.
    if (fast && placed.clip.empty()) {
        // The corner where the rendition puts it and where the given projection does: the axis-aligned draw is
        // moved by the difference (none while the two agree).
        krt::geom::PNT_3D byRendition;
        m_rendition->ProjectPoint3D(placed.origin, byRendition);
        const krt::geom::PNT_3D byProjection = projection.ToRefSys(placed.origin);
        const krt::geom::CWndVpt& viewport = *m_rendition->GetWndVpt();
        // Worked in pixels: if the given projection puts the corner at column 120 and the
        // rendition at column 100, the image is moved 20 pixels to the right.
        const QPointF offset(viewport.GetViewX(byProjection.x) - viewport.GetViewX(byRendition.x),
                             viewport.GetViewY(byProjection.y) - viewport.GetViewY(byRendition.y));
        renderer->DrawImageAligned(*m_rendition, placed, offset, mode, out);
    } else {
        renderer->DrawImage(*m_rendition, placed, mode, out);
    }
    // The view is taken to start at pixel 0. An image whose last column is -1 lies wholly to the
    // left and gives false; with bounds.right at 800, one starting at column 799 still counts and
    // one starting at 800 does not. The answer does not undo the draw.
    return out.right >= 0 && out.bottom >= 0 && out.left < bounds.right && out.top < bounds.bottom;
}

bool CQuorViewDrawMgr::DrawImageInView(render::IRenderer* drawer, CQUORImage* image, const qor::CEnt* entity)
{
    if (m_rendition == nullptr)
        return false;
    // A projection system is read back out of the matrix: its first two rows are the X and Y axes,
    // and the fourth row negated is the origin, so (-50, -20, 0) there gives an origin of (50, 20,
    // 0).
    const krt::geom::Matrix44& m = m_rendition->GetMatProjection();
    const krt::geom::CProjSys proj({-m[3][0], -m[3][1], -m[3][2]}, {m[0][0], m[0][1], m[0][2]},
                                   {m[1][0], m[1][1], m[1][2]});
    render::TPixelRect local = ViewportRect();
    return DoDrawImage(local, proj, image, entity, local, drawer);
}

void CQuorViewDrawMgr::DrawImageInView(const qor::CEnt* imageEntity, bool xorMode)
{
    // A null entity, one that is not an image, or an image of another class all end as a null
    // pointer, and nothing is drawn.
    const auto* ent = dynamic_cast<const qor::CEntImage*>(imageEntity);
    auto* image = ent != nullptr ? dynamic_cast<CQUORImage*>(ent->GetImage()) : nullptr;
    if (image == nullptr)
        return;
    // Images hidden in the view or the document are hidden whichever way they are placed.
    const CQUOR* quor = GetDocument();
    // Either switch alone hides the image; a view or document that is absent hides nothing.
    if ((m_view != nullptr && !m_view->IsImageVisible()) || (quor != nullptr && !quor->IsImageVisible()))
        return;
    render::IRenderer* drawer = xorMode ? FamilyDirectRenderer() : m_renderer;
    DrawImageInView(drawer, image, imageEntity);
}

void CQuorViewDrawMgr::FillRectAtBackPlane(const render::TPixelRect& rect, render::IRenderer& drawer,
                                           render::IRendition& rendition, const krt::GColor& colour)
{
    // The pen comes first, as the polygon is filled with it. The state is asked of the drawer
    // passed in, not through PenState, because that drawer need not be the one the current pass
    // uses. The rendition keeps this colour afterwards.
    rendition.SetRGBColor(colour.Ref(), 0, false, false, drawer.GetDrawState());
    const double depth = rendition.GetBackClipPlane();
    // The rectangle's last column and row are its own: the polygon runs to the far edges of those pixels.
    const render::TPixelPoint points[4] = {{rect.left, rect.top, depth},
                                           {rect.right + 1, rect.top, depth},
                                           {rect.right + 1, rect.bottom + 1, depth},
                                           {rect.left, rect.bottom + 1, depth}};
    // For a rectangle from column 0 to column 9 the corners lie at 0 and 10, so that ten columns
    // are covered.
    drawer.DrawFilledPolygon(rendition, points);
}
