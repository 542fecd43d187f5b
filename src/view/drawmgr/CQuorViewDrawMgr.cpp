// Life cycle, renderers and drawers, shade mode, lights, palette and the views that share display lists.
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "displaylist/draw/CFlatDisplayEntDrawer.h"
#include "displaylist/draw/CWFDisplayEntDrawer.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/factory/CFlatDisplayEntFactory.h"
#include "displaylist/factory/CWFDisplayEntFactory.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/util/CLocalOriginStack.h"
#include "displaylist/visitor/CDisplayListVisitor.h"
#include "platform/model/data/CData.h"
#include "platform/model/fonts/CFontTable.h"
#include "platform/model/tables/CStyle.h"
#include "platform/render/CLightsManager.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "platform/render/gl/CGLContext.h"
#include "platform/render/gl/CVertexData.h"
#include "platform/window/GDC.h"
#include "platform/window/GWnd.h"
#include "select/extents/CEntVolumeComputer.h"
#include "view/CLightModel.h"
#include "view/CQUORView.h"
#include "view/drawmgr/PixelShapes.h"
#include "view/drawmgr/TextVectInfos.h"
#include "view/fonts/IFontQUOR.h"
#include "view/projector/C3DProjector.h"
#include "view/strategy/CQUORViewSetter.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <algorithm>
#include <cmath>

namespace {
// The vector font that stands in when the standard style's font is a TrueType one.
constexpr const char* kFallbackVectorFont = "Txt";

// The clamp comes before the cast because converting a double outside the byte range is undefined.
// 300.7 gives 255, -4.0 gives 0, and 99.9 loses its fraction and gives 99.
std::uint8_t Channel(double value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

// A light's colour (0x00BBGGRR) times its intensity, each channel truncated.
std::uint32_t ScaledColour(std::uint32_t colour, double intensity)
{
    // A red of 200 gives 100 at intensity 0.5. At 1.5 the product is 300, which Channel holds at
    // 255 so that it cannot spill into the neighbouring channel.
    const krt::GColor c = krt::GColor::FromRef(colour);
    return krt::GColor(Channel(std::trunc(c.Red() * intensity)), Channel(std::trunc(c.Green() * intensity)),
                       Channel(std::trunc(c.Blue() * intensity)))
        .Ref();
}
} // namespace

// m_ltypeDrawer is made first and gets this manager as its owner. The drawers of both families
// borrow its raw pointer later, so the destructor releases it after them.
CQuorViewDrawMgr::CQuorViewDrawMgr(bool direct)
    : m_ltypeDrawer(std::make_unique<view::CLTypeDrawer>(static_cast<view::CLTypeDrawer::IOwner*>(this))),
      m_direct(direct)
{}

// The manager returned here cannot draw yet: Initialize has to attach it to a view and display
// lists, then CreateRenderers makes the renderers and drawers.
std::unique_ptr<CQuorViewDrawMgr> CreateViewDrawMgr(bool direct)
{
    return std::make_unique<CQuorViewDrawMgr>(direct);
}

CQuorViewDrawMgr::~CQuorViewDrawMgr()
{
    // A view without a master hands its viewport back to the display lists, the reverse of what
    // Initialize does. It has to happen while the rendition still exists. A slave leaves the
    // lists' viewport alone.
    if (m_rendition != nullptr && m_lists && m_masterView == nullptr)
        m_lists->GetWndVpt() = *m_rendition->GetWndVpt();

    // m_renderer and m_rendition only borrow what the owning pointers hold, so both are cleared
    // along with them and nothing later in the destructor can follow them.
    m_renderer = nullptr;
    m_gdiRenderer.reset();
    m_gdiFlatRenderer.reset();
    m_gdiRendition.reset();
    m_gdiDirectRenderer.reset();
    m_openGLRenderer.reset();
    m_openGLFlatRenderer.reset();
    m_openGLRendition.reset();
    m_openGLDirectRenderer.reset();
    m_rendition = nullptr;

    // SetViewShadeMode records a failed start at the first use of OpenGL. Getting as far as this
    // teardown with OpenGL as the last family turns that record into a success and ends the test.
    if (m_lastOpenGL) {
        CSystemVars& vars = CSystemVars::GetInstance();
        vars.SetOpenGLSuccess(true);
        vars.SetTestStarted(false);
    }

    // m_drawer and m_visitorTarget point at objects owned elsewhere and are cleared first. The
    // visitors hold raw pointers to the wire and direct drawers, so they go before those drawers
    // do.
    m_drawer = nullptr;
    m_visitorTarget = nullptr;
    m_directVisitors = {};
    m_gdiDirectDrawer.reset();
    m_gdiWireDrawer.reset();
    m_gdiFlatDrawer.reset();
    m_openGLDirectDrawer.reset();
    m_openGLWireDrawer.reset();
    m_openGLFlatDrawer.reset();
    m_ltypeDrawer.reset();

    // An off-screen manager may have neither display lists nor a view.
    if (m_lists) {
        // The user count is kept apart from the reference count and is what FindSharingViews
        // reads. It has to be lowered while the reference is still held.
        m_lists->RemoveUser();
        m_lists.reset();
    }
    if (m_view != nullptr)
        m_view->DoEnableOpenGL(true);
}

// Attaches the manager to its view and display lists. Lists passed in are shared, with master
// naming the view they are shared with; a null pointer makes a manager of lists for this view
// alone. Only the GDI rendition is made here: renderers and drawers wait for CreateRenderers,
// which brings the window.
void CQuorViewDrawMgr::Initialize(CQUORView* view, CDisplayListManager* lists, CQUORView* master, LocalOriginMode mode)
{
    m_masterView = master;
    if (lists != nullptr) {
        m_lists = krt::Ref<CDisplayListManager>(lists);
    } else {
        // Without a view the new lists have no document, so GetDocument answers null and the text
        // and palette set-up is skipped.
        CQUOR* quor = view != nullptr ? &view->GetQUOR() : nullptr;
        m_lists = krt::Ref<CDisplayListManager>::Adopt(new CDisplayListManager(quor, UseOpenGL(view), 1.0, 0));
    }
    // Each AddUser is matched by one RemoveUser, in the destructor or when RebindSlave moves to
    // other lists.
    m_lists->AddUser();
    m_view = view;
    InitTextVectInfos();
    m_localOrigin = m_lists->GetLocalOriginStack();
    m_lights = m_lists->GetLightsManager();

    m_gdiRendition = render::CreateGDIRendition(m_lists->GetProjector());
    // The OpenGL rendition comes with the OpenGL family (CreateOpenGLFamily).
    m_openGLRendition.reset();
    m_rendition = m_gdiRendition.get();
    for (render::IRendition* rendition : {m_gdiRendition.get(), m_openGLRendition.get()})
        if (rendition != nullptr)
            rendition->SetWndVpt(m_lists->GetWndVpt());
    m_localOriginMode = mode;
}

// Sends the output of a rendition to the window's surface. A direct manager draws on the front
// image and needs no present hook; a buffered one draws on the back image, and its hook brings
// finished rectangles forward. The hooks hold the surface by reference, so the surface must live
// as long as they can be called. Without a window the rendition is left as it is.
void CQuorViewDrawMgr::BindRenditionToWindow(render::IRendition& rendition)
{
    if (m_window == nullptr)
        return;
    krt::GSurface& surface = m_window->Surface();
    m_surfaceGeneration = surface.Generation();
    if (m_direct) {
        rendition.SetTarget(&surface.Front(), nullptr, surface.DevicePixelRatio());
        rendition.SetPresentHook({});
    } else {
        rendition.SetTarget(&surface.Back(), &surface.Front(), surface.DevicePixelRatio());
        // A QRect built from two points includes both corners: left 0 and right 9 cover ten
        // columns. Empty rectangles are therefore filtered out before the conversion.
        rendition.SetPresentHook([&surface](const render::TPixelRect& r) {
            if (!r.IsEmpty())
                surface.PresentBack(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
        });
    }
    rendition.SetDamageHook([&surface](const render::TPixelRect& r) {
        if (!r.IsEmpty())
            surface.Damage(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
    });
}

// Builds the GDI renderers and drawers for a window, then the OpenGL ones if the view uses them.
// Once a picture is prepared and a renderer is current, further calls keep the existing objects. A
// null window is accepted: the renderers are made, but no target is set.
bool CQuorViewDrawMgr::CreateRenderers(krt::GWnd* window)
{
    if (m_picturePrepared && m_renderer != nullptr && m_rendition != nullptr)
        return true;
    if (!m_lists || !m_gdiRendition)
        return true; // not initialised: nothing to draw with yet
    m_window = window;
    if (window != nullptr)
        m_dc = std::make_unique<krt::GDC>(*window, m_direct ? krt::GDC::Target::Front : krt::GDC::Target::Back);

    m_gdiRenderer = render::CreateRendererGDI();
    m_gdiFlatRenderer = m_direct ? render::CreateRendererGDIFlatNoBuffer() : render::CreateRendererGDIFlat();
    BindRenditionToWindow(*m_gdiRendition);
    m_gdiDirectRenderer = render::CreateRendererGDIDirect();
    // The drawers take raw pointers to the three renderers, so these have to exist by now.
    MakeFamilyDrawers(false);
    for (render::IRenderer* renderer : {m_gdiRenderer.get(), m_gdiFlatRenderer.get(), m_gdiDirectRenderer.get()})
        renderer->Bind(*m_gdiRendition);
    // Set before the OpenGL step, because CreateOpenGLFamily refuses to work while this flag is
    // clear.
    m_renderersCreated = true;
    // The OpenGL family is made for a view that uses it (its context is made with it), now or when the view
    // first switches to it.
    if (UseOpenGL(m_view))
        CreateOpenGLFamily();

    // CreateOpenGLFamily makes the visitors only when it gets to its end, so a view that stays
    // with GDI gets them from this call.
    MakeDirectVisitors();
    // On the first run no renderer is current yet; ApplyProjection selects one through
    // SetViewShadeMode.
    if (m_renderer == nullptr)
        ApplyProjection(true);
    return true;
}

// Makes the OpenGL rendition, its renderers and its drawers as a whole or not at all. If one of
// the parts is missing, the others are released too, so UsesOpenGL stays false and the Family
// functions keep answering with the GDI objects. A finished family is kept and the call returns
// true. Before CreateRenderers has run the call returns false, since the viewport is copied from
// the GDI rendition.
bool CQuorViewDrawMgr::CreateOpenGLFamily()
{
    if (m_openGLRenderer && m_openGLRendition)
        return true;
    if (!m_lists || !m_renderersCreated)
        return false;
    if (!m_openGLRendition) {
        m_openGLRendition = render::CreateOGLRendition(m_lists->GetProjector());
        if (m_openGLRendition)
            m_openGLRendition->SetWndVpt(*m_gdiRendition->GetWndVpt());
        // A view switched to OpenGL after its picture was prepared records its buffers at the next draw, before
        // any picture is prepared again: the new rendition takes the document's palette, background and colouring
        // of the selection now, or those buffers keep the defaults (an uncoloured selection) until recorded anew.
        if (m_openGLRendition)
            if (CQUOR* quor = GetDocument())
                SetPaletteColors(quor, GetClrGrphWndBkGrnd(*quor));
    }
    render::CVertexData* vertexData = m_lists->GetVertexData();
    if (m_openGLRendition) {
        m_openGLRenderer = render::CreateRendererOGL(vertexData);
        m_openGLFlatRenderer =
            m_direct ? render::CreateRendererOGLFlatNoBuffer(vertexData) : render::CreateRendererOGLFlat(vertexData);
        m_openGLDirectRenderer = render::CreateRendererOGLDirect(vertexData);
    }
    if (!m_openGLRendition || !m_openGLRenderer || !m_openGLFlatRenderer || !m_openGLDirectRenderer) {
        // No usable context: the view keeps the raster family, and the user is told at the next paint.
        m_openGLRenderer.reset();
        m_openGLFlatRenderer.reset();
        m_openGLDirectRenderer.reset();
        m_openGLRendition.reset();
        ReportMissingOpenGL();
        return false;
    }
    BindRenditionToWindow(*m_openGLRendition);
    MakeFamilyDrawers(true);
    for (render::IRenderer* r : {m_openGLRenderer.get(), m_openGLFlatRenderer.get(), m_openGLDirectRenderer.get()})
        r->SetLightsManager(m_lights);
    // The visitors hold pointers to the drawers, so the OpenGL slots can be filled only now that
    // those drawers exist.
    MakeDirectVisitors();
    return true;
}

// The wire and the direct drawer are of one class and differ in the renderer they draw with; the
// flat one also takes the lights. All borrow the renderer, the rendition and m_ltypeDrawer, and
// must be made again when one of these is replaced. The family's rendition must exist. The new
// drawers have no host until HostDrawersAndVisitors runs.
void CQuorViewDrawMgr::MakeFamilyDrawers(bool openGL)
{
    render::IRendition* rendition = openGL ? m_openGLRendition.get() : m_gdiRendition.get();
    render::IRenderer* wire = openGL ? m_openGLRenderer.get() : m_gdiRenderer.get();
    render::IRenderer* flat = openGL ? m_openGLFlatRenderer.get() : m_gdiFlatRenderer.get();
    render::IRenderer* direct = openGL ? m_openGLDirectRenderer.get() : m_gdiDirectRenderer.get();
    const double pixel = rendition->GetWndVpt()->GetPixelSize();
    (openGL ? m_openGLWireDrawer : m_gdiWireDrawer) =
        std::make_unique<CWFDisplayEntDrawer>(wire, rendition, m_ltypeDrawer.get(), m_window, pixel);
    (openGL ? m_openGLFlatDrawer : m_gdiFlatDrawer) =
        std::make_unique<CFlatDisplayEntDrawer>(flat, rendition, m_ltypeDrawer.get(), m_window, pixel, m_lights);
    (openGL ? m_openGLDirectDrawer : m_gdiDirectDrawer) =
        std::make_unique<CWFDisplayEntDrawer>(direct, rendition, m_ltypeDrawer.get(), m_window, pixel);
}

void CQuorViewDrawMgr::ReportMissingOpenGL() const
{
    // A view that asks for OpenGL where no usable context can be had keeps the raster family; the user is told
    // once, at the next paint, as after a failed start.
    static bool reported = false;
    // The flag is one for the whole process, not one for each view: a second view that gets no
    // context stays silent.
    if (reported)
        return;
    reported = true;
    CSystemVars::GetInstance().SetShowOpenGLMessage(true);
}

// Fills four slots in a fixed order: 0 GDI direct, 1 GDI wire, 2 OpenGL direct, 3 OpenGL wire.
// FamilyDirectVisitor and FamilyWireVisitor index by these numbers, so both arrays below must keep
// that order.
void CQuorViewDrawMgr::MakeDirectVisitors()
{
    render::C3DRndProjector* projector = m_lists->GetProjector();
    const CWFDisplayEntDrawer* drawers[4] = {m_gdiDirectDrawer.get(), m_gdiWireDrawer.get(), m_openGLDirectDrawer.get(),
                                             m_openGLWireDrawer.get()};
    const render::IRendition* renditions[4] = {m_gdiRendition.get(), m_gdiRendition.get(), m_openGLRendition.get(),
                                               m_openGLRendition.get()};
    for (std::size_t i = 0; i < m_directVisitors.size(); ++i) {
        // A family that has not been made leaves its slots empty, which also drops a visitor that
        // would still point at released drawers.
        if (drawers[i] == nullptr || renditions[i] == nullptr) {
            m_directVisitors[i].reset();
            continue;
        }
        m_directVisitors[i] = std::make_unique<CDisplayListVisitor>(
            this, const_cast<render::IRendition*>(renditions[i])->GetWndVpt(), projector, false, false,
            const_cast<CWFDisplayEntDrawer*>(drawers[i]), m_indexColours);
    }
    HostDrawersAndVisitors();
}

// Tells the drawers and visitors that this manager is their host. It has to run again whenever one
// of them is replaced, because a new object starts without that link. Members of a family that was
// not made are null and are skipped.
void CQuorViewDrawMgr::HostDrawersAndVisitors()
{
    for (CWFDisplayEntDrawer* drawer :
         {m_gdiWireDrawer.get(), static_cast<CWFDisplayEntDrawer*>(m_gdiFlatDrawer.get()), m_gdiDirectDrawer.get(),
          m_openGLWireDrawer.get(), static_cast<CWFDisplayEntDrawer*>(m_openGLFlatDrawer.get()),
          m_openGLDirectDrawer.get()})
        if (drawer != nullptr)
            drawer->SetDrawHost(this);
    for (const std::unique_ptr<CDisplayListVisitor>& visitor : m_directVisitors)
        if (visitor)
            visitor->SetDrawHost(this);
}

// Disabling nests. With the count at 2 the first call lowers it to 1 and changes nothing else; the
// second reaches 0 and invalidates the picture. A call with the count already at 0 does nothing.
void CQuorViewDrawMgr::EnableComputation() noexcept
{
    if (m_computationDisabled > 0 && --m_computationDisabled == 0)
        InvalidateAll();
}

void CQuorViewDrawMgr::InvalidateAll()
{
    // Only a picture that was prepared asks for its buffers to be rebuilt. The test has to come
    // before the flag is cleared below, or it would never succeed.
    if (m_picturePrepared)
        m_buffersToRebuild = true;
    m_picturePrepared = false;
    m_dirty = true;
    ResetDrawState();
}

// Discards the picture, and with it the content of the lists if this view has no master; a slave
// must not invalidate lists that it draws from together with its master. With listsFollow the
// lists keep their content and are only noted as followed.
void CQuorViewDrawMgr::RegenerateLists(bool listsFollow)
{
    if (m_masterView == nullptr && m_lists) {
        if (!listsFollow)
            m_lists->Invalidate();
        NoteListsFollowed();
    }
    InvalidateAll();
}

// Forgets an interrupted drawing, so that the next one starts from the beginning. Output that is
// drawn but not yet shown is finished and presented first, because the pending flag is cleared
// here and would no longer call for it.
void CQuorViewDrawMgr::ResetDrawState()
{
    if (m_flushPending && m_rendition != nullptr) {
        // A direct manager flushes the family's plain renderer whichever one is current, and
        // presents the flat one as well; a buffered manager flushes just the current renderer.
        render::IRenderer* buffered = m_direct ? FamilyRenderer() : m_renderer;
        if (buffered != nullptr) {
            buffered->FinishBuffer(*m_rendition, {});
            buffered->PresentBuffer(*m_rendition, {});
        }
        if (m_direct && FamilyFlatRenderer() != nullptr)
            FamilyFlatRenderer()->PresentBuffer(*m_rendition, {});
    }
    m_resumeDrawing = -1;
    m_resume = {};
    m_interrupted = false;
    m_flushPending = false;
    m_orderVector.clear();
    m_fixedInserts.clear();
}

void CQuorViewDrawMgr::ReleaseViewDC()
{
    m_dc.reset();
}

// The document is reached through the display lists, so the answer is null before Initialize and
// for lists made without a view.
CQUOR* CQuorViewDrawMgr::GetDocument() const
{
    return m_lists ? m_lists->GetQUOR() : nullptr;
}

krt::GDC* CQuorViewDrawMgr::GetDC() const
{
    return m_rendition != nullptr ? m_dc.get() : nullptr;
}

const krt::geom::CProjSys& CQuorViewDrawMgr::GetProjSys() const
{
    // The function returns a reference and needs an object even when there is no rendition. A
    // static default one serves for that, as it outlives the call.
    static const krt::geom::CProjSys kNone;
    return m_rendition != nullptr ? m_rendition->GetProjSys() : kNone;
}

krt::geom::CWndVpt* CQuorViewDrawMgr::GetWndVpt() const
{
    return m_rendition != nullptr ? m_rendition->GetWndVpt() : nullptr;
}

// Answers for the family asked for, not the one in use. For OpenGL the result is null until
// CreateOpenGLFamily has made the rendition.
krt::geom::CWndVpt* CQuorViewDrawMgr::GetFamilyWndVpt(bool openGL) const
{
    render::IRendition* rendition = openGL ? m_openGLRendition.get() : m_gdiRendition.get();
    return rendition != nullptr ? rendition->GetWndVpt() : nullptr;
}

double CQuorViewDrawMgr::GetLtypeScale() const
{
    const CQUOR* quor = GetDocument();
    return quor != nullptr ? quor->GetData()->GetDataTables().GetLtypeScale() : 1.0;
}

// --- the families

bool CQuorViewDrawMgr::UsesOpenGL() const
{
    // Without a usable OpenGL context the family is not made, and the view keeps to GDI.
    return UseOpenGL(m_view) && m_openGLRenderer && m_openGLRendition;
}

// The Family functions decide anew at each call, so their answer changes as soon as the view
// switches or the OpenGL family appears. m_renderer and m_rendition keep the earlier choice until
// SetViewShadeMode or RebindSlave updates them.
render::IRenderer* CQuorViewDrawMgr::FamilyRenderer() const
{
    return UsesOpenGL() ? m_openGLRenderer.get() : m_gdiRenderer.get();
}

render::IRenderer* CQuorViewDrawMgr::FamilyFlatRenderer() const
{
    return UsesOpenGL() ? m_openGLFlatRenderer.get() : m_gdiFlatRenderer.get();
}

render::IRenderer* CQuorViewDrawMgr::FamilyDirectRenderer() const
{
    return UsesOpenGL() ? m_openGLDirectRenderer.get() : m_gdiDirectRenderer.get();
}

render::IRendition* CQuorViewDrawMgr::FamilyRendition() const
{
    return UsesOpenGL() ? m_openGLRendition.get() : m_gdiRendition.get();
}

CDisplayListVisitor* CQuorViewDrawMgr::FamilyDirectVisitor() const
{
    return m_directVisitors[UsesOpenGL() ? 2 : 0].get();
}

CDisplayListVisitor* CQuorViewDrawMgr::FamilyWireVisitor() const
{
    return m_directVisitors[UsesOpenGL() ? 3 : 1].get();
}

IDisplayEntFactory* CQuorViewDrawMgr::FamilyDirectDrawer() const
{
    return UsesOpenGL() ? static_cast<IDisplayEntFactory*>(m_openGLDirectDrawer.get()) : m_gdiDirectDrawer.get();
}

IDisplayEntFactory* CQuorViewDrawMgr::FamilyFlatDrawer() const
{
    return UsesOpenGL() ? static_cast<IDisplayEntFactory*>(m_openGLFlatDrawer.get()) : m_gdiFlatDrawer.get();
}

// The view's projector receives the address of a projection that belongs to the lists. This has to
// be repeated when the lists are replaced, as RebindSlave does, or the address would point into
// the former ones. A projector of another class is left alone.
void CQuorViewDrawMgr::PointViewProjector()
{
    if (m_view == nullptr)
        return;
    if (auto* projector = dynamic_cast<C3DProjector*>(m_view->GetProjector()))
        projector->SetProjSys(&m_lists->GetProjector()->GetProjSys());
}

bool CQuorViewDrawMgr::IsNordOriented() const
{
    return m_lists && m_lists->IsLocked();
}

// --- shade mode

bool CQuorViewDrawMgr::SetViewShadeMode(std::uint16_t shade)
{
    // A mode the renderers cannot draw changes nothing.
    if (shade != static_cast<std::uint16_t>(ShadeMode::Wireframe) &&
        shade != static_cast<std::uint16_t>(ShadeMode::Flat))
        return false;
    const bool flat = shade == static_cast<std::uint16_t>(ShadeMode::Flat);
    const render::TPixelRect viewportRect{0, 0, static_cast<std::int32_t>(m_viewportWidth),
                                          static_cast<std::int32_t>(m_viewportHeight)};
    // The family has to be made before UsesOpenGL is asked, since that answers false until both
    // renderer and rendition exist. If it cannot be made, the rest of the function carries on with
    // GDI.
    if (UseOpenGL(m_view))
        CreateOpenGLFamily();
    const bool openGL = UsesOpenGL();
    m_openGLTested = openGL;
    if (openGL) {
        CSystemVars& vars = CSystemVars::GetInstance();
        // The first use notes a failure in advance and opens a test. The destructor notes the
        // success, so a process that ends before then leaves the failure on record.
        if (vars.IsFirstUseOpenGL()) {
            vars.SetOpenGLSuccess(false);
            vars.SetFirstUseOpenGL(false);
            vars.SetTestStarted(true);
        }
    }
    render::IRenderer* oldRenderer = m_renderer;
    if (openGL) {
        m_renderer = flat ? m_openGLFlatRenderer.get() : m_openGLRenderer.get();
        m_rendition = m_openGLRendition.get();
        m_renderer->EnableDisplayList(*m_rendition, false);
        m_renderer->SetFlatShading(*m_rendition, flat);
        // A width of ~0u means that no size has been set; as a signed coordinate it would become
        // -1, so the rectangle is not passed on.
        if (m_viewportWidth != ~0u) {
            m_renderer->SetViewportRect(*m_rendition, viewportRect);
            m_openGLDirectRenderer->SetViewportRect(*m_rendition, viewportRect);
        }
        m_exactDrawing = true;
        // Wireframe and flat record different primitives: the buffers are recorded again.
        if (m_renderer != oldRenderer && m_lists && m_lists->GetVertexData() != nullptr)
            m_lists->GetVertexData()->SetNeedsFullDraw(true);
    } else {
        m_renderer = flat ? m_gdiFlatRenderer.get() : m_gdiRenderer.get();
        m_rendition = m_gdiRendition.get();
        m_exactDrawing = false;
    }
    // A change between wire and flat within one family ends here. m_lastOpenGL still tells which
    // family was used before this call.
    if (openGL == m_lastOpenGL)
        return true;
    // Each family measures its lists' regions its own way (the OpenGL one at its picks): the view that changes
    // family builds them again before it draws or picks from them.
    if (m_masterView == nullptr && m_lists)
        m_lists->Invalidate();
    m_regionsStale = true;
    m_dirty = true;
    ResetDrawState();

    // m_rendition already points at the new family, so the previous rendition has to be found
    // through m_lastOpenGL.
    render::IRendition* oldRendition = m_lastOpenGL ? m_openGLRendition.get() : m_gdiRendition.get();
    if (!openGL && oldRenderer != nullptr && oldRendition != nullptr) {
        oldRenderer->DiscardBuffers(*oldRendition);
        oldRenderer->Bind(*m_rendition);
    }
    // The new rendition takes over viewport, projection and clip rectangle, so that the view shows
    // the same part of the drawing after the switch.
    if (oldRendition != nullptr && oldRendition != m_rendition) {
        m_rendition->SetWndVpt(*oldRendition->GetWndVpt());
        m_rendition->SetProjSys(oldRendition->GetProjSys());
        m_rendition->SetClipRect(oldRendition->GetClipRect());
    }
    if (openGL && m_masterView == nullptr) {
        ResyncWndVpt(false, true);
        m_regionsStale = true;
    }
    // Written last, because the steps above read the old value to find the family being left.
    m_lastOpenGL = openGL;
    return true;
}

std::uint16_t CQuorViewDrawMgr::ViewShadeMode() const
{
    return m_view != nullptr && m_view->GetViewStrategy() != nullptr ? m_view->GetViewStrategy()->GetShadeMode() : 0;
}

// Takes the mode from the view's strategy and returns false if it cannot be drawn. When the lists
// report a change, a view without a master changes them and passes the mode on to its slaves; a
// slave changes only its own renderer and lights.
bool CQuorViewDrawMgr::ApplyShadeMode()
{
    const std::uint16_t shade = ViewShadeMode();
    // A refused mode is refused before anything changes, whether or not the picture is prepared.
    if (shade != static_cast<std::uint16_t>(ShadeMode::Wireframe) &&
        shade != static_cast<std::uint16_t>(ShadeMode::Flat))
        return false;
    // A strategy checks its mode while it is constructed, before the manager has display lists.
    const bool changed = m_lists && m_lists->IsShadeModeChanged(shade);
    if (changed) {
        UnshareDisplayList();
        SetViewShadeMode(shade);
        // Has to follow SetViewShadeMode: InitializeLights does nothing unless the flat renderer
        // is the current one.
        InitializeLights(GetDocument());
        if (m_masterView == nullptr) {
            const bool openGL = UsesOpenGL();
            m_lists->ChangeShadeMode(openGL, shade);
            if (openGL)
                m_buffersToRebuild = true;
            // The slaves draw from these lists, so they must not stay in the old mode. Each gets
            // the mode through its own view first and is then bound to the lists again, which
            // renews its drawers and lights.
            std::vector<CQuorViewDrawMgr*> slaves;
            FindSharingViews(m_lists.get(), slaves);
            for (CQuorViewDrawMgr* slave : slaves) {
                CQUORViewSetter setter(slave->m_view, false);
                setter.SetViewShadeMode(shade);
                slave->RebindSlave(m_lists.get());
            }
            if (m_view != nullptr)
                m_view->GetEventNotify().DoResetSlaveView(m_view);
            if (openGL)
                m_regenerateAfterPaint = true;
        }
    }
    bool result = true;
    // While no picture is prepared, selecting the renderer is enough. A prepared one goes through
    // ApplyProjection, which selects the renderer and then also renews the origin, the draw
    // targets and the projection of the renditions.
    if (!m_picturePrepared)
        result = m_view == nullptr || SetViewShadeMode(shade);
    else
        ApplyProjection(true);
    return result;
}

// Brings renderer, local origin, draw targets and renditions in line with the current projection.
// The renderer comes first because SelectDrawTargets derives the drawer from it. Before
// Initialize, or when the view's mode is refused, nothing further happens.
void CQuorViewDrawMgr::ApplyProjection(bool /*unused*/)
{
    if (!m_lists || !m_gdiRendition)
        return;
    if (m_view != nullptr && !SetViewShadeMode(ViewShadeMode()))
        return;
    if (m_renderer == nullptr)
        SetViewShadeMode(0);
    RecentreLocalOrigin(m_rendition->GetWndVpt()->GetWindowRect());
    SelectDrawTargets();
    // A copy, not a reference: the loop writes to the renditions, among them the one this
    // projection is read from.
    const krt::geom::CProjSys sys = m_rendition->GetProjSys();
    ForEachRendition([&](render::IRendition& r) {
        r.SetViewSys(sys.GetOrigin(), sys.GetXAxis(), sys.GetYAxis(), sys.IsPerspective(), sys.GetTargetDistance(),
                     sys.GetFrontPlane(), sys.GetBackPlane());
    });
    // A GDI picture was drawn with the old projection and has to be made again. With OpenGL the
    // picture stays prepared and no rebuild of the buffers is requested from here.
    if (!UsesOpenGL())
        InvalidateAll();
}

// Gives the lists a new projection; one that the lists do not report as changed returns before
// anything is disturbed. Computation is off while the projection is exchanged, and the view change
// stays open until the grips have followed, since the guard below closes it at the end of the
// function. The lists must exist.
void CQuorViewDrawMgr::ChangeProjSys(const krt::geom::CProjSys& proj)
{
    if (!m_lists->IsProjSysChanged(proj))
        return;
    if (m_view != nullptr) {
        m_view->DisableComputation();
        m_view->BeginViewTransform(true);
    }
    // The view change closes also when something below throws.
    struct Close
    {
        CQUORView* view;
        ~Close()
        {
            if (view != nullptr)
                view->EndViewTransform();
        }
    } close{m_view};
    // The projection is stored in the display lists, so setting it on shared ones would turn the
    // other views too. That is why this call comes before SetProjSys.
    UnshareDisplayList();
    if (m_masterView == nullptr)
        m_lists->SetProjSys(proj);
    if (m_view != nullptr)
        m_view->EnableComputation();
    ApplyProjection(true);
    // Grips are kept in the projection plane: they follow the new projection, in this view and its slaves.
    if (m_view != nullptr) {
        m_view->RecalcGripPos();
        CQUOR& quor = m_view->GetQUOR();
        for (std::uint32_t i = 0; i < quor.GetNoViews(); ++i) {
            CQUORView* other = quor.GetView(i);
            if (other != m_view && other->GetViewDrawMgr() != nullptr &&
                other->GetViewDrawMgr()->GetMasterView() == m_view)
                other->RecalcGripPos();
        }
    }
}

// Chooses where entities go. With computation enabled, the lists' factory gets the target and
// fills the lists; with it disabled, the current drawer gets the target and draws without them.
// m_drawingWithoutLists remembers the second state, so that the way back can be recognised.
void CQuorViewDrawMgr::SelectDrawTargets()
{
    if (m_renderer == nullptr)
        return;
    const bool flat = m_renderer == FamilyFlatRenderer();
    IDisplayEntFactory* drawer =
        flat ? FamilyFlatDrawer()
             : static_cast<IDisplayEntFactory*>(UsesOpenGL() ? m_openGLWireDrawer.get() : m_gdiWireDrawer.get());
    if (drawer != nullptr)
        m_drawer = drawer;
    const CDisplayListManager::TTarget target = m_lists->GetTarget();
    if (IsComputationEnabled()) {
        m_lists->SelectFactory(flat);
        m_lists->GetFactory()->SetTarget(target.list, target.map);
        // The factory was not in use while the view drew without lists, so their content cannot be
        // relied on: the origin is recentred and the lists are regenerated.
        if (m_drawingWithoutLists) {
            RecentreLocalOrigin(m_rendition->GetWndVpt()->GetWindowRect());
            RegenerateLists();
            if (UsesOpenGL())
                m_regenerateAfterPaint = true;
        }
        m_drawingWithoutLists = false;
    } else if (m_drawer != nullptr) {
        m_drawer->SetTarget(target.list, target.map);
        m_visitorTarget = m_drawer;
        m_drawingWithoutLists = true;
    }
}

void CQuorViewDrawMgr::SetVisitorTarget(IDisplayEntFactory* target, CDisplayListVisitor* visitor)
{
    m_visitorTarget = target;
    // The family's direct visitor is not redirected; for it, and for a null visitor, only
    // m_visitorTarget changes.
    if (visitor == nullptr || visitor == FamilyDirectVisitor())
        return;
    // The visitor has to know whether it fills lists or draws, and whether the shapes are flat. If
    // the flat factory is the lists' current factory, both values are true; for the flat drawer
    // only flat is true, and for a wire drawer neither.
    const bool build = target == m_lists->GetFactory();
    const bool flat =
        target == FamilyFlatDrawer() || target == static_cast<IDisplayEntFactory*>(m_lists->GetFlatFactory());
    visitor->SetTarget(target, build, flat);
}

void CQuorViewDrawMgr::SelectVisitorTarget(bool useDrawer, CDisplayListVisitor* visitor)
{
    SetVisitorTarget(useDrawer ? m_drawer : m_lists->GetFactory(), visitor);
}

// --- lights, palette, texts

void CQuorViewDrawMgr::InitializeLights(CQUOR* quor)
{
    // Only flat shading uses these lights. With another renderer current, the stored lights stay
    // as they are until the function is called again in flat mode.
    if (quor == nullptr || m_lights == nullptr || m_renderer == nullptr || m_renderer != FamilyFlatRenderer())
        return;
    const CLightModel* model = quor->GetLightModel();
    // The old lights go first, or each further call would add the same ones again.
    m_lights->ClearLights();
    if (model != nullptr) {
        const krt::GColor ambient = krt::GColor::FromRef(model->GetAmbientLightColor());
        const double a = model->GetAmbientLightIntensity();
        m_lights->SetAmbientLight(Channel(std::trunc(ambient.Red() * a)), Channel(std::trunc(ambient.Green() * a)),
                                  Channel(std::trunc(ambient.Blue() * a)));
        if (model->IsCameraLightEnabled()) {
            // The camera light points against the projection's Z axis: for an axis of (0, 0, 1)
            // its direction is (0, 0, -1). The axis is read once, at the time of this call.
            const krt::geom::VECTOR_3D z = m_rendition->GetProjSys().GetZAxis();
            m_lights->AddDirectionalLight(
                {-z.x, -z.y, -z.z}, ScaledColour(model->GetCameraLightColor(), model->GetCameraLightIntensity()), 1);
        }
        for (std::uint32_t n = 0; n < model->GetNoLights(); ++n) {
            const ILight& light = *model->GetLight(n);
            m_lights->AddPointLight(light.GetPosition(), ScaledColour(light.GetColor(), light.GetIntensity()),
                                    light.GetFlags());
        }
    }
    // Reached without a light model as well, so that the emptied list replaces the lights stored
    // earlier.
    m_lights->StoreLights();
}

// Loads the document's colours into the renditions of both families, not just the current one, so
// a later switch finds them in place. Without a rendition or a document nothing is set.
void CQuorViewDrawMgr::SetPaletteColors(CQUOR* quor, const krt::GColor& background)
{
    if (m_rendition == nullptr || quor == nullptr)
        return;
    const krt::GColor selected = GetClrEntSelected(*quor);
    ForEachRendition([&](render::IRendition& r) {
        // Entries 1 to 255 are the document's numbered colours; entry 256, just past them, carries
        // the colour of the selection.
        for (int i = 1; i <= 255; ++i) {
            const krt::GColor& c = GetClrNo(*quor, i);
            r.SetColor(i, c.Red(), c.Green(), c.Blue());
        }
        r.SetColor(256, selected.Red(), selected.Green(), selected.Blue());
        r.SetBkColor(background.Ref());
        r.DoColorSelectedEnts(quor->DoColorSelectedEnts(), selected.Ref());
    });
}

void CQuorViewDrawMgr::InitTextVectInfos()
{
    const CQUOR* quor = GetDocument();
    if (quor == nullptr)
        return;
    const qor::CStyle* style = quor->GetData()->GetDataTables().GetStyleStandard();
    // The cast gives null for a font that is not an IFontQUOR, and the name passed on is then that
    // of the fallback font. A missing style counts as horizontal.
    const auto* font = style != nullptr ? dynamic_cast<const view::IFontQUOR*>(style->GetFont()) : nullptr;
    const auto* fallback =
        dynamic_cast<const view::IFontQUOR*>(qor::CFontTable::GetInstance().Get(kFallbackVectorFont));
    m_textInfos = view::MakeTextVectInfos(font, fallback, style == nullptr || style->IsHoriz(),
                                          font != nullptr ? font->GetName() : krt::String(kFallbackVectorFont));
}

double CQuorViewDrawMgr::GetSceneDepth() const
{
    // Only OpenGL draws with a depth; GDI gets 0.
    if (!UsesOpenGL() || m_rendition == nullptr)
        return 0.0;
    const krt::geom::RECT_2D& w = m_rendition->GetWndVpt()->GetWindowRect();
    const std::array<krt::geom::PNT_2D, 4> corners{
        {{w.xmin, w.ymin}, {w.xmax, w.ymin}, {w.xmax, w.ymax}, {w.xmin, w.ymax}}};
    const krt::geom::CProjSys& projection = m_lists->GetProjector()->GetProjSys();
    CQUOR* quor = GetDocument();
    // The range comes from the bounds of the document's entities. Without a document there is
    // none, and SceneDepth gets an empty optional.
    const auto zRange =
        quor != nullptr ? view::SceneZRange(projection, quor->GetVolumeComputer().GetBdry()) : std::nullopt;
    return view::SceneDepth(projection, corners, zRange);
}

void CQuorViewDrawMgr::OnSetFocus()
{
    if (m_view == nullptr)
        return;
    // The family in use may have changed since the last drawing. Setting the mode again carries
    // viewport and projection over to the new one; if nothing changed, gaining the focus costs no
    // redraw.
    if (UsesOpenGL() != m_lastOpenGL)
        SetViewShadeMode(ViewShadeMode());
}

// --- views that share display lists

bool CQuorViewDrawMgr::FindSharingViews(CDisplayListManager* lists, std::vector<CQuorViewDrawMgr*>& slaves) const
{
    if (lists == nullptr || lists->GetNoUsers() < 2 || GetDocument() == nullptr)
        return false;
    // The result tells whether another view without a master uses these lists; slaves of this view
    // are appended to the vector and do not count. With one such view and two slaves the answer is
    // true and two managers are added. Slaves of a different master count in neither.
    bool shared = false;
    const CQUOR& quor = *GetDocument();
    for (std::uint32_t i = 0; i < quor.GetNoViews(); ++i) {
        CQuorViewDrawMgr* other = quor.GetView(i)->GetViewDrawMgr();
        if (other == nullptr || other == this || other->m_lists.get() != lists)
            continue;
        if (other->m_masterView == nullptr)
            shared = true;
        else if (m_view != nullptr && other->m_masterView == m_view)
            slaves.push_back(other);
    }
    return shared;
}

// Moves a slave to the given lists; a view without a master ignores the call. Projector, local
// origin and lights belong to the lists and are fetched again, since the old ones may be released
// with the former lists.
void CQuorViewDrawMgr::RebindSlave(CDisplayListManager* lists)
{
    if (m_masterView == nullptr || lists == nullptr)
        return;
    // The user is taken off before the reference is replaced, as the assignment may release the
    // old lists. If the same lists are passed in, the count falls by one and rises again.
    m_lists->RemoveUser();
    m_lists = krt::Ref<CDisplayListManager>(lists);
    m_lists->AddUser();
    InitTextVectInfos();
    m_rendition = FamilyRendition();
    ForEachRendition([&](render::IRendition& r) { r.SetProjection(lists->GetProjector()); });
    PointViewProjector();
    m_localOrigin = lists->GetLocalOriginStack();
    m_lights = lists->GetLightsManager();
    // Must come after m_lists and m_lights are set, because the new drawers and visitors are built
    // from them.
    RepointDrawers();
    m_useDisplayLists = true;
    m_exactDrawing = UsesOpenGL();
    m_dirty = true;
    ResetDrawState();
}

void CQuorViewDrawMgr::RepointDrawers()
{
    // Every drawer and renderer follows the new lists: a stale one would keep the lights of a released manager.
    const double gdiPixel = m_gdiRendition->GetWndVpt()->GetPixelSize();
    // Noted before the flat drawers are replaced. Afterwards m_drawer would still hold the address
    // of the released one and could no longer be compared.
    const bool flatCurrent = m_drawer != nullptr && m_drawer == FamilyFlatDrawer();
    if (m_gdiFlatRenderer)
        m_gdiFlatDrawer = std::make_unique<CFlatDisplayEntDrawer>(m_gdiFlatRenderer.get(), m_gdiRendition.get(),
                                                                  m_ltypeDrawer.get(), m_window, gdiPixel, m_lights);
    if (m_openGLFlatRenderer && m_openGLRendition)
        m_openGLFlatDrawer = std::make_unique<CFlatDisplayEntDrawer>(
            m_openGLFlatRenderer.get(), m_openGLRendition.get(), m_ltypeDrawer.get(), m_window,
            m_openGLRendition->GetWndVpt()->GetPixelSize(), m_lights);
    for (render::IRenderer* r : {m_gdiRenderer.get(), m_gdiFlatRenderer.get(), m_gdiDirectRenderer.get(),
                                 m_openGLRenderer.get(), m_openGLFlatRenderer.get(), m_openGLDirectRenderer.get()})
        if (r != nullptr)
            r->SetLightsManager(m_lights);
    // The OpenGL renderers record into the new lists' vertex buffers, which the next draw fills.
    if (render::CVertexData* data = m_lists ? m_lists->GetVertexData() : nullptr) {
        // A renderer that already records into these buffers is left alone, so binding to the same
        // lists again does not force a full draw.
        for (render::IRenderer* r : {m_openGLRenderer.get(), m_openGLFlatRenderer.get(), m_openGLDirectRenderer.get()})
            if (r != nullptr && r->GetVertexData() != data) {
                r->SetVertexData(data);
                data->SetNeedsFullDraw(true);
            }
    }
    if (flatCurrent)
        m_drawer = FamilyFlatDrawer();
    if (m_renderer != nullptr)
        MakeDirectVisitors();
    // MakeDirectVisitors does this too, but it is skipped while no renderer is current, and the
    // new flat drawers need their host in that case as well.
    HostDrawersAndVisitors();
}

// From here on the view counts as one without a master: it may invalidate the lists and set their
// projection. The lists themselves are kept; only the drawing state starts afresh.
void CQuorViewDrawMgr::ForgetMasterView()
{
    if (m_masterView == nullptr)
        return;
    m_masterView = nullptr;
    m_dirty = true;
    ResetDrawState();
}

void CQuorViewDrawMgr::InvalidateSlaveViews()
{
    if (m_masterView != nullptr || m_view == nullptr)
        return;
    CQUOR& quor = m_view->GetQUOR();
    for (std::uint32_t i = 0; i < quor.GetNoViews(); ++i) {
        CQUORView* other = quor.GetView(i);
        CQuorViewDrawMgr* drawer = other->GetViewDrawMgr();
        if (drawer == nullptr || drawer == this || drawer->m_masterView != m_view)
            continue;
        // The slave is marked and its unfinished drawing dropped before the event goes out, so a
        // redraw that the event starts does not resume the old picture.
        drawer->m_dirty = true;
        drawer->ResetDrawState();
        m_view->GetEventNotify().DoRedrawSlaveView(m_view);
        return;
    }
}
