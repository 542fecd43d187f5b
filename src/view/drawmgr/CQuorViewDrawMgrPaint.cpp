// The paint of a view: preparing the picture, the passes over grid, drawings and UCS icon, and the GDI draw
// that stops on its time budget and resumes at the next paint.
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "core/api/ViewApi.h"
#include "displaylist/draw/CFlatDisplayEntDrawer.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/factory/CFlatDisplayEntFactory.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/util/EntAttributes.h"
#include "displaylist/util/PixelPoints.h"
#include "displaylist/util/TDrawContext.h"
#include "displaylist/util/ThreadCpuTime.h"
#include "displaylist/visitor/CDisplayListVisitor.h"
#include "platform/image/CQUORImage.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "platform/render/gl/CVertexData.h"
#include "view/CLightModel.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/grid/GridDrawing.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {
// A parallel view looks straight down when its view Z axis is -Z within this.
constexpr double kPlanTopTolerance = 2e-12;

bool IsPlanTopView(const krt::geom::CProjSys& sys)
{
    return !sys.IsPerspective() && std::abs(sys.GetZAxis().z + 1.0) <= kPlanTopTolerance;
}

bool IsFixedInsert(const qor::CEnt& ent)
{
    return ent.IsEntFixed() && ent.GetType() == qor::EntType::FixedInsert;
}

// How far, in pixels of the view that records them, the vertex buffers reach from their origin: a rasteriser
// given coordinates much beyond the window draws them wrong, whatever the floats hold.
constexpr double kVertexReachPixels = 1 << 23;

bool SameRect(const krt::geom::RECT_2D& a, const krt::geom::RECT_2D& b)
{
    return a.xmin == b.xmin && a.ymin == b.ymin && a.xmax == b.xmax && a.ymax == b.ymax;
}
} // namespace

bool CQuorViewDrawMgr::BeginPaint(bool prepare)
{
    if (m_view == nullptr || !m_view->IsValidatedView() || m_rendition == nullptr || m_renderer == nullptr)
        return false;
    // The setting changed while another view was active (the options, or the undo of them): the view takes the
    // family it now uses before it draws, as it would on getting the focus, and never draws with the other's.
    if (UsesOpenGL() != m_lastOpenGL) {
        SetViewShadeMode(ViewShadeMode());
        m_dirty = true;
        ResetDrawState();
    }
    if (m_window != nullptr && m_window->Surface().Generation() != m_surfaceGeneration) {
        ForEachRendition([&](render::IRendition& r) { BindRenditionToWindow(r); });
        m_dirty = true;
        ResetDrawState();
    }
    const bool images = m_view->IsImageVisible();
    if (images != m_imagesVisible) {
        m_imagesVisible = images;
        m_dirty = true;
        ResetDrawState();
    }
    const bool grid = m_view->GetViewStrategy() != nullptr && m_view->GetViewStrategy()->GetGrid().gridOn;
    if (grid != m_gridOn) {
        if (!m_dirty) {
            m_dirty = true;
            ResetDrawState();
        }
        m_gridOn = grid;
    }
    // A draw waiting to resume keeps the order of display entities it had reached. Lists that were built again
    // or freed entities since (a regeneration, an invalidation by another view sharing them) have made that
    // order meaningless and its pointers dangling: the draw starts over on the lists as they are now.
    if (m_resumeDrawing != -1 && m_lists && (!m_lists->IsValid() || m_lists->GetGeneration() != m_resume.generation)) {
        m_dirty = true;
        ResetDrawState();
    }
    BeginRender(false, nullptr);

    const auto familyRenderers = [&] {
        return std::array<render::IRenderer*, 3>{FamilyRenderer(), FamilyFlatRenderer(), FamilyDirectRenderer()};
    };
    if (m_direct) {
        for (render::IRenderer* r : familyRenderers())
            if (r != nullptr)
                r->SetClippingOff(false);
    } else {
        m_renderer->SetClippingOff(false);
    }
    if (!m_picturePrepared) {
        PreparePicture();
        m_viewValidatedAtBegin = true;
        m_picturePrepared = true;
    }
    if (prepare) {
        if (m_dirty || m_direct) {
            if (!m_direct) {
                m_renderer->Clear(*m_rendition, {});
            } else {
                FamilyRenderer()->Clear(*m_rendition, {});
                if (FamilyFlatRenderer() != nullptr)
                    FamilyFlatRenderer()->Clear(*m_rendition, {});
            }
            if (FamilyDirectRenderer() != nullptr)
                FamilyDirectRenderer()->Clear(*m_rendition, {});
        }
        const double depth = GetSceneDepth();
        if (m_dirty || m_direct)
            (m_direct ? FamilyRenderer() : m_renderer)->SetSceneDepth(depth);
    }
    return true;
}

void CQuorViewDrawMgr::BeginRender(bool direct, const render::TPixelRect* /*rect*/)
{
    krt::geom::RECT_2D clip;
    UpdateClipRect(clip);
    SelectDrawTargets();
    InitializeLights(GetDocument());

    const CSystemVars& vars = CSystemVars::GetInstance();
    const render::TLineWidthSettings widths{static_cast<std::int32_t>(vars.GetScaleLw()),
                                            static_cast<std::uint32_t>(vars.GetDefaultLineWidth()),
                                            vars.GetDisplayLw()};
    ForEachRendition([&](render::IRendition& r) { r.SetLineWidthSettings(widths); });

    render::IRenderer* renderer = direct ? FamilyDirectRenderer() : m_renderer;
    if (renderer == nullptr)
        return;
    renderer->SetLightsManager(m_lights);
    const krt::geom::RECT_2D region = direct ? m_rendition->GetWndVpt()->GetWindowRect() : clip;
    // A draw that resumes where its last slice stopped goes on in the pass that slice began: a new pass would
    // clear the depths of what is drawn already, and a shaded entity drawn after the cut would then cover a
    // nearer one drawn before it, unlike in a draw made at once.
    if (!direct && m_resumeDrawing != -1)
        renderer->ClearClipRegions(*m_rendition);
    else
        renderer->BeginPass(*m_rendition, {});
    if (region.validRegion())
        renderer->AddClipRegion(*m_rendition, region, true);
}

bool CQuorViewDrawMgr::UpdateClipRect(krt::geom::RECT_2D& out)
{
    out = m_rendition->GetWndVpt()->GetWindowRect();
    bool limited = false;
    if (m_masterView == nullptr && m_view != nullptr && IsPlanTopView(m_rendition->GetProjSys()))
        limited = ClipWindowRect(*m_view, out);
    if (limited != m_clipLimited || (limited && !SameRect(out, m_lastClipRect))) {
        m_dirty = true;
        ResetDrawState();
    }
    m_clipLimited = limited;
    m_lastClipRect = out;
    const bool graphVisible = m_view == nullptr || m_view->IsGraphVisible();
    return graphVisible && out.xmax >= out.xmin && out.ymax >= out.ymin;
}

std::unique_ptr<CDisplayListVisitor> CQuorViewDrawMgr::MakePassVisitor()
{
    const bool flat =
        m_visitorTarget != nullptr && (m_visitorTarget == FamilyFlatDrawer() ||
                                       m_visitorTarget == static_cast<IDisplayEntFactory*>(m_lists->GetFlatFactory()));
    const bool build = m_visitorTarget != nullptr && m_visitorTarget == m_lists->GetFactory();
    auto visitor = std::make_unique<CDisplayListVisitor>(this, m_rendition->GetWndVpt(), m_lists->GetProjector(), flat,
                                                         build, m_visitorTarget, m_indexColours);
    visitor->SetDrawHost(this);
    return visitor;
}

bool CQuorViewDrawMgr::PreparePicture()
{
    if (m_masterView == nullptr && (m_view == nullptr || !m_view->IsValidatedView())) {
        InvalidateAll();
        return false;
    }
    std::unique_ptr<CDisplayListVisitor> visitor = MakePassVisitor();
    if (IsComputationEnabled() && !m_exactDrawing) {
        SetVisitorTarget(m_lists->GetFactory(), visitor.get());
        if (m_direct) {
            for (render::IRenderer* r : {FamilyRenderer(), FamilyFlatRenderer(), FamilyDirectRenderer()})
                if (r != nullptr)
                    r->EnableDisplayList(*m_rendition, false);
        } else {
            m_renderer->EnableDisplayList(*m_rendition, false);
        }
    } else {
        SetVisitorTarget(m_drawer, visitor.get());
    }
    visitor.reset();

    if (FamilyDirectRenderer() != nullptr) {
        FamilyDirectRenderer()->Bind(*m_rendition);
        FamilyDirectRenderer()->SetViewportRect(*m_rendition, ViewportRect());
    }
    if (m_direct) {
        FamilyRenderer()->Bind(*m_rendition);
        FamilyRenderer()->Clear(*m_rendition, {});
        if (FamilyFlatRenderer() != nullptr)
            FamilyFlatRenderer()->Bind(*m_rendition);
    } else {
        m_renderer->Bind(*m_rendition);
        m_renderer->Clear(*m_rendition, {});
    }
    if (CQUOR* quor = GetDocument())
        SetPaletteColors(quor, GetClrGrphWndBkGrnd(*quor));
    m_picturePrepared = true;
    m_dirty = true;
    ResetDrawState();
    return true;
}

render::TPixelRect CQuorViewDrawMgr::ViewportRect() const
{
    int width = 0;
    int height = 0;
    if (m_rendition != nullptr)
        m_rendition->GetWndVpt()->GetViewportSize(width, height);
    return {0, 0, width, height};
}

void CQuorViewDrawMgr::Paint(krt::GDC& /*dc*/)
{
    if (m_view == nullptr || m_rendition == nullptr || m_renderer == nullptr)
        return;
    IEventNotify& sink = m_view->GetEventNotify();
    if (m_direct)
        sink.OnPaintPreEnd(m_view, *this);
    const bool drew = m_dirty || m_direct || (!UsesOpenGL() && m_resumeDrawing != -1) || m_part != nullptr;
    if (drew) {
        DrawView();
        if (!UsesOpenGL())
            InvalidateSlaveViews();
    }
    FinishPaint();
    if (UsesOpenGL() && drew)
        InvalidateSlaveViews();
    m_dirty = false;
    if (!m_direct)
        sink.OnPaintPreEnd(m_view, *this);
    if (m_regenerateAfterPaint) {
        m_regenerateAfterPaint = false;
        m_view->RegenView();
    }
}

void CQuorViewDrawMgr::FillDrawContext(displaylist::TDrawContext& ctx, CDisplayListVisitor& visitor,
                                       displaylist::CPixelPointBuffer& points)
{
    const krt::geom::CWndVpt& viewport = *m_rendition->GetWndVpt();
    ctx.drawMgr = this;
    ctx.host = this;
    ctx.visitor = &visitor;
    ctx.window = m_localOrigin;
    ctx.rendition = m_rendition;
    ctx.renderer = m_renderer;
    ctx.viewport = &viewport;
    const krt::geom::RECT_2D& w = viewport.GetWindowRect();
    if (m_localOrigin != nullptr && m_localOrigin->IsValid()) {
        displaylist::TPixelPoint origin;
        displaylist::WorldToPixelPoint(*m_localOrigin, {w.xmin, w.ymax, 0.0}, origin);
        ctx.pixelOriginX = origin.x;
        ctx.pixelOriginY = origin.y;
        double cellWidth = 0.0;
        double cellHeight = 0.0;
        m_localOrigin->GetCellSize(cellWidth, cellHeight);
        double sx = 1.0;
        double sy = 1.0;
        viewport.GetScaleFactors(sx, sy);
        ctx.scaleX = 1.0 / (sx * cellWidth);
        ctx.scaleY = 1.0 / (sy * cellHeight);
    }
    ctx.depthOffset = 0.0;
    ctx.clipRect = IsNordOriented() ? m_nordWindow : w;
    ctx.exact = m_exactDrawing || !IsComputationEnabled() || UsesOpenGL();
    ctx.lists = !UsesOpenGL() && IsComputationEnabled() && m_useDisplayLists;
    ctx.resumable = !UsesOpenGL();
    ctx.points = &points;
    ctx.countdown = static_cast<std::int32_t>(displaylist::CDrawSlice::kEntitiesPerCheck);
}

void CQuorViewDrawMgr::DrawView()
{
    if (m_masterView == nullptr && (m_view == nullptr || !m_view->IsValidatedView()))
        return;
    std::unique_ptr<CDisplayListVisitor> visitor = MakePassVisitor();
    displaylist::CPixelPointBuffer points;
    displaylist::TDrawContext ctx;
    FillDrawContext(ctx, *visitor, points);
    if (m_dirty)
        m_part.reset();
    const PartDraw drawn = m_part != nullptr ? BeginPartDraw(ctx) : PartDraw::Whole;
    if (drawn == PartDraw::Nothing) {
        m_part.reset();
        return;
    }
    const bool part = drawn == PartDraw::Part;
    // A whole draw begins on a cleared picture, which holds nothing of the host's until the host draws on it again:
    // what a host pass (or a mark's image) puts on it between the slices of a sliced draw stays in it after the
    // last slice, so the picture is the model's alone only if nothing did.
    if (!part && m_resumeDrawing == -1)
        m_pictureKept = !UsesOpenGL();

    if (m_resumeDrawing == -1 && m_view != nullptr) {
        const bool previous = m_renderer->EnableDisplayList(*m_rendition, true);
        DrawGrid(m_renderer, m_rendition, m_view, m_rendition->GetProjSys());
        m_renderer->EnableDisplayList(*m_rendition, previous);
    }

    CQUOR* quor = GetDocument();
    if (quor != nullptr) {
        if (UsesOpenGL())
            CheckVertexReach();
        const bool recording = m_renderer->EnableDisplayList(*m_rendition, false);
        if (ctx.resumable) {
            const displaylist::TThreadTimes start = displaylist::GetThreadTimes();
            ctx.startUser = start.user;
            ctx.startKernel = start.kernel;
        }
        qor::CDrawingManager& drawings = quor->GetData()->GetDrawingManager();
        const std::uint32_t first = m_resumeDrawing == -1 ? 0u : static_cast<std::uint32_t>(m_resumeDrawing);
        // The flag tells of this slice only; where a list stopped is kept in the resume position.
        m_interrupted = false;
        for (std::uint32_t i = first; i < drawings.GetNoDrawings(); ++i) {
            m_resumeDrawing = -1;
            DrawDrawing(drawings.GetDrawingAtPos(i), ctx, false, true, i != first, nullptr);
            if (ctx.resumable && m_interrupted) {
                m_resumeDrawing = static_cast<std::int32_t>(i);
                break;
            }
        }
        if (UsesOpenGL())
            DrawFixedInserts(ctx);
        m_renderer->EnableDisplayList(*m_rendition, recording);
    }

    if (m_view != nullptr && IsViewUcsOn(*m_view))
        DrawUcsIcon(m_renderer, m_rendition, m_view, m_rendition->GetProjSys());
    if (part)
        EndPartDraw();
    if (m_resumeDrawing == -1)
        m_part.reset();
    // An OpenGL draw is never cut short: every visible drawing is in the buffers now.
    // Hidden graphics recorded nothing: the buffers wait for the graphics to be shown.
    const bool graphVisible = m_view == nullptr || m_view->IsGraphVisible();
    if (UsesOpenGL() && quor != nullptr && graphVisible && m_lists->GetVertexData() != nullptr) {
        m_lists->GetVertexData()->SetNeedsFullDraw(false);
        m_lists->GetVertexData()->SetLitDirection(m_rendition->GetProjSys().GetZAxis());
    }
    m_buffersToRebuild = false;
}

void CQuorViewDrawMgr::DrawDrawing(qor::CDrawing* drawing, displaylist::TDrawContext& ctx, bool highlightAll, bool cull,
                                   bool notFirst, CDisplayList* list)
{
    if (drawing == nullptr || !drawing->IsVisible())
        return;
    // An OpenGL view visits its entities again only when its vertex buffers no longer hold them (a
    // regeneration, a new shade mode or background): a redraw, a pan, a zoom or an orbit replays them.
    const render::CVertexData* data = m_lists->GetVertexData();
    const bool fullDraw = UsesOpenGL() ? data == nullptr || data->NeedsFullDraw() : true;
    // Pictures are laid over each OpenGL frame anew: they are drawn at every draw of either family. A drawing
    // whose list resumes where the last slice stopped has its images in the buffer already, under the entities
    // drawn since: laid again, they and the background around them would cover those entities.
    const bool resumesList = !UsesOpenGL() && ctx.resumable && GetListResumePosition().index != 0;
    if (m_view != nullptr && !resumesList) {
        std::vector<CQUORImage*> images;
        const std::uint32_t limit = GetDocument()->GetData()->GetNoMaxVisibImages();
        for (std::uint32_t i = drawing->GetNoImages(); i-- > 0 && images.size() < limit;)
            if (auto* image = dynamic_cast<CQUORImage*>(drawing->GetImage(i)); image != nullptr && image->IsOn())
                images.push_back(image);
        if (!images.empty())
            DrawImages(images, m_rendition->GetProjSys(), *m_rendition->GetWndVpt(), notFirst);
    }
    // Hidden graphics draw no entity; the images keep their own switch.
    if (m_view != nullptr && !m_view->IsGraphVisible())
        return;

    if (!UsesOpenGL() && ctx.lists) {
        const bool recording = ctx.renderer->EnableDisplayList(*m_rendition, true);
        SetVisitorTarget(m_lists->GetFactory(), ctx.visitor);
        m_lists->DrawDrawing(drawing, ctx, highlightAll, cull, list);
        ctx.renderer->EnableDisplayList(*m_rendition, recording);
        return;
    }
    if (fullDraw && !UsesOpenGL()) {
        SetVisitorTarget(m_drawer, ctx.visitor);
        for (qor::CEnt* ent = drawing->GetEntTable().GetFirst(); ent != nullptr; ent = qor::CEntTable::GetNext(ent)) {
            ctx.renderer->SetCurrentEntity(ent, drawing);
            DrawEntDirect(ent, ctx.visitor, false);
        }
        ctx.renderer->SetCurrentEntity(nullptr, nullptr);
        return;
    }
    if (UsesOpenGL())
        DrawDrawingBuffers(drawing, ctx, fullDraw);
}

void CQuorViewDrawMgr::DrawDrawingBuffers(qor::CDrawing* drawing, displaylist::TDrawContext& ctx, bool fullDraw)
{
    // A full draw records every entity of the drawing into the vertex buffers (fixed inserts stay out: they
    // keep their screen size and are drawn at each frame); every draw then replays the buffers.
    render::CVertexData* data = m_lists->GetVertexData();
    if (fullDraw && data != nullptr) {
        SyncVertexOrigin();
        data->RemoveDrawing(drawing);
        SetVisitorTarget(m_drawer, ctx.visitor);
        SetVisitorTarget(m_drawer, m_directVisitors[3].get());
        for (qor::CEnt* ent = drawing->GetEntTable().GetFirst(); ent != nullptr; ent = qor::CEntTable::GetNext(ent)) {
            if (IsFixedInsert(*ent))
                continue;
            ctx.renderer->SetCurrentEntity(ent, drawing);
            DrawEntDirect(ent, ctx.visitor, false);
        }
        ctx.renderer->SetCurrentEntity(nullptr, nullptr);
    } else if (data != nullptr && data->GetLitDirection() != m_rendition->GetProjSys().GetZAxis()) {
        // Faces lit by the light at the eye take another colour from another direction, and bands laid across
        // the line of sight turn to face it: only they are recorded again, everything else is replayed as it is.
        const bool relight = LightFollowsView();
        std::vector<const void*> again = relight ? data->LitEntities(drawing) : std::vector<const void*>();
        const std::set<const void*> lit(again.begin(), again.end());
        for (const void* ent : data->FacingEntities(drawing))
            if (!lit.contains(ent))
                again.push_back(ent);
        if (relight)
            SyncVertexOrigin();
        if (relight || !again.empty()) {
            SetVisitorTarget(m_drawer, ctx.visitor);
            for (const void* ent : again) {
                ctx.renderer->SetCurrentEntity(ent, drawing);
                DrawEntDirect(const_cast<qor::CEnt*>(static_cast<const qor::CEnt*>(ent)), ctx.visitor, false);
            }
            ctx.renderer->SetCurrentEntity(nullptr, nullptr);
        }
    }
    ctx.renderer->DrawVertexBuffers(*m_rendition, drawing);
    // Fixed inserts keep their size on the screen: the fixed-insert pass draws them at each frame.
    m_lists->CollectFixedInserts(drawing, ctx, nullptr);
    // What depends on the view (TrueType texts, images in entities) is drawn over the replay, in the frame that
    // recorded it as in every later one.
    if (data != nullptr) {
        SetVisitorTarget(m_drawer, ctx.visitor);
        for (const void* ent : data->ViewDependentEntities(drawing))
            DrawEntDirect(const_cast<qor::CEnt*>(static_cast<const qor::CEnt*>(ent)), ctx.visitor, false);
    }
}

bool CQuorViewDrawMgr::LightFollowsView() const
{
    const CQUOR* quor = GetDocument();
    const CLightModel* model = quor != nullptr ? quor->GetLightModel() : nullptr;
    return m_renderer != nullptr && m_renderer == FamilyFlatRenderer() && model != nullptr &&
           model->IsCameraLightEnabled();
}

void CQuorViewDrawMgr::SyncVertexOrigin()
{
    // What a full draw records counts from the world point at the window's centre, so that the floats in the
    // buffers stay small at map coordinates; edits are recorded from the same origin until the view leaves its
    // reach (CheckVertexReach). Not the local origin of the lists: a zoom may keep that far from the window.
    render::CVertexData* data = m_lists ? m_lists->GetVertexData() : nullptr;
    if (data == nullptr || m_rendition == nullptr)
        return;
    const krt::geom::PNT_2D centre = m_rendition->GetWndVpt()->GetWindowRect().center();
    data->SetOrigin(m_rendition->GetProjSys().ToWorld({centre.x, centre.y, 0.0}));
    data->SetReach(kVertexReachPixels * m_rendition->GetWndVpt()->GetPixelSize());
}

void CQuorViewDrawMgr::CheckVertexReach()
{
    // Floats keep 24 bits: a vertex counted from an origin this many pixels away is an eighth of a pixel out.
    // A view that has gone farther from the origin of its buffers (a pan far away, or a deep zoom away from the
    // middle of where they were recorded) has them recorded again around itself.
    constexpr double kReachPixels = 1 << 21;
    static_assert(kVertexReachPixels >= 2 * kReachPixels);
    render::CVertexData* data = m_lists ? m_lists->GetVertexData() : nullptr;
    if (data == nullptr || data->NeedsFullDraw() || m_rendition == nullptr)
        return;
    const krt::geom::CWndVpt& viewport = *m_rendition->GetWndVpt();
    if (!(viewport.GetPixelSize() > 0.0))
        return;
    const krt::geom::RECT_2D& w = viewport.GetWindowRect();
    const krt::geom::PNT_3D o = m_rendition->GetProjSys().ToRefSys(data->GetOrigin());
    const double dx = std::max(std::abs(w.xmin - o.x), std::abs(w.xmax - o.x));
    const double dy = std::max(std::abs(w.ymin - o.y), std::abs(w.ymax - o.y));
    // A window zoomed out far enough to come near where the recorded lines were cut is recorded again too.
    const double far = std::sqrt(dx * dx + dy * dy + o.z * o.z);
    if (far > kReachPixels * viewport.GetPixelSize() || far > data->GetReach() / 2)
        data->SetNeedsFullDraw(true);
}

void CQuorViewDrawMgr::DrawFixedInserts(displaylist::TDrawContext& ctx)
{
    // Beyond kFullFixedInserts, the first ones in list order are drawn as a point each, at their insertion point
    // in their resolved colour, so that a frame stays quick however many there are.
    constexpr std::size_t kFullFixedInserts = 500;
    if (m_fixedInserts.empty())
        return;
    m_fixedInsertPass = true;
    m_renderer->SetFixedInsertMode(true);
    m_renderer->SetCurrentEntity(nullptr, nullptr);
    const std::size_t points =
        m_fixedInserts.size() > kFullFixedInserts ? m_fixedInserts.size() - kFullFixedInserts : 0;
    const CQUOR* quor = GetDocument();
    for (std::size_t i = 0; i < m_fixedInserts.size(); ++i) {
        qor::CEnt* ent = m_fixedInserts[i];
        if (i >= points) {
            SetVisitorTarget(m_drawer, ctx.visitor);
            DrawEntDirect(ent, ctx.visitor, false);
            continue;
        }
        const auto* insert = dynamic_cast<const qor::CEntBlockInsert*>(ent);
        if (insert == nullptr || quor == nullptr)
            continue;
        const std::uint16_t index =
            displaylist::ResolveEntColor(ent->GetDrawing(), ent, nullptr, ent->GetColor(), ent->GetLayer(), 0);
        const std::uint32_t colour = GetClrNo(*quor, index).Ref();
        ForEachRendition(
            [&](render::IRendition& r) { r.SetRGBColor(colour, 0, false, false, m_renderer->GetDrawState()); });
        m_renderer->DrawPoint3D(*m_rendition, insert->GetInsertPnt());
    }
    m_renderer->SetFixedInsertMode(false);
    m_fixedInsertPass = false;
    m_fixedInserts.clear();
}

void CQuorViewDrawMgr::FinishPaint()
{
    const bool interrupted = !UsesOpenGL() && m_resumeDrawing != -1;
    m_flushPending = interrupted;
    render::IRenderer* buffered = m_direct ? FamilyRenderer() : m_renderer;
    if (buffered == nullptr || m_rendition == nullptr)
        return;
    if (!interrupted) {
        buffered->FinishBuffer(*m_rendition, {});
        m_flushPending = false;
    }
    buffered->PresentBuffer(*m_rendition, {});
    if (m_direct && FamilyFlatRenderer() != nullptr)
        FamilyFlatRenderer()->PresentBuffer(*m_rendition, {});
}

void CQuorViewDrawMgr::AddFixedInserts(const std::vector<qor::CEnt*>& inserts)
{
    m_fixedInserts.reserve(m_fixedInserts.size() + inserts.size());
    m_fixedInserts.insert(m_fixedInserts.end(), inserts.begin(), inserts.end());
}
