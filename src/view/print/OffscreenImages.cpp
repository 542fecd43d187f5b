// Pictures of a document drawn without a view window, and the set-up of a printer page: a drawing manager that
// visits the entities of the visible drawings straight from the model.
#include "view/print/OffscreenImages.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "displaylist/draw/CFlatDisplayEntDrawer.h"
#include "displaylist/draw/CWFDisplayEntDrawer.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/util/CLocalOriginStack.h"
#include "displaylist/visitor/CDisplayListVisitor.h"
#include "platform/image/CQUORImage.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/render/C3DRndProjector.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/print/PrinterPens.h"
#include "view/strategy/IQUORViewStrategy.h"

namespace {
// The shade mode of the active view that makes RenderViewToDib draw flat; every other mode gives
// the wire drawer.
constexpr std::uint16_t kFlatShade = 3;

// Prefers the active view, then the first one, and gives null for a document without views, so
// callers must be ready for null.
CQUORView* ReferenceView(const CQUOR& quor)
{
    if (quor.GetActiveView() != nullptr)
        return quor.GetActiveView();
    return quor.GetNoViews() > 0 ? quor.GetView(0) : nullptr;
}
} // namespace

// Pixel centres lie on the window's edges, hence the division by size minus one, and half a pixel
// is added on each side to cover whole pixels. A window from 0 to 100 over 101 pixels has px 1 and
// grows to -0.5 to 100.5, exactly 101 pixels wide.
void CQuorViewDrawMgr::SetUpLocalOrigin(const krt::geom::RECT_2D& window, int width, int height)
{
    // A width or height of 1 would divide by zero below; the local origin then stays as it was.
    if (m_localOrigin == nullptr || width < 2 || height < 2)
        return;
    const double px = window.width() / (width - 1);
    const double py = window.height() / (height - 1);
    krt::geom::RECT_2D grown = window;
    grown.xmin -= px / 2;
    grown.xmax += px / 2;
    grown.ymin -= py / 2;
    grown.ymax += py / 2;
    bool reset = false;
    m_localOrigin->UpdateLocalOriginWindow(grown, px, py, true, reset);
}

// The last step of both set-ups, for images and for the printer. m_renderer, m_rendition and
// m_lights must already be chosen, and the projection must be set, since it is read back from the
// rendition here.
void CQuorViewDrawMgr::BeginOffscreenRendering(const krt::geom::RECT_2D& clip, int width, int height)
{
    // Kept as a local copy, because the loop writes the view system of the renditions while these
    // values are still being read.
    const krt::geom::CProjSys sys = m_rendition->GetProjSys();
    ForEachRendition([&](render::IRendition& r) {
        r.SetViewSys(sys.GetOrigin(), sys.GetXAxis(), sys.GetYAxis(), sys.IsPerspective(), sys.GetTargetDistance(),
                     sys.GetFrontPlane(), sys.GetBackPlane());
    });
    m_renderer->Bind(*m_rendition);
    m_renderer->SetViewportRect(*m_rendition, {0, 0, width, height});
    m_picturePrepared = true;
    const CSystemVars& vars = CSystemVars::GetInstance();
    m_rendition->SetLineWidthSettings({static_cast<std::int32_t>(vars.GetScaleLw()),
                                       static_cast<std::uint32_t>(vars.GetDefaultLineWidth()), vars.GetDisplayLw()});
    m_renderer->SetLightsManager(m_lights);
    m_renderer->BeginPass(*m_rendition, {});
    // An invalid rectangle adds no clip region, so drawing is then not limited by it.
    if (clip.validRegion())
        m_renderer->AddClipRegion(*m_rendition, clip, true);
    m_renderer->SetSceneDepth(GetSceneDepth());
}

// Builds the whole GDI chain over the image: lists, renderers, rendition, drawers and visitor. The
// caller owns the returned visitor and must keep it for as long as it draws, because the drawer
// has it as its target; the image must stay alive as well, being the rendition's target.
std::unique_ptr<CDisplayListVisitor> CQuorViewDrawMgr::InitDibDrawer(CQUOR& quor, CQUORView* view, QImage& dib,
                                                                     const krt::geom::CWndVpt& viewport,
                                                                     const krt::geom::RECT_2D& clip,
                                                                     const krt::geom::CProjSys& proj, bool flat)
{
    m_lists = krt::Ref<CDisplayListManager>::Adopt(
        new CDisplayListManager(&quor, view != nullptr && view->IsOpenGLEnabled() && !view->HasOnlyGDI(),
                                viewport.GetPixelSize(), flat ? 1 : 0));
    m_lists->AddUser();
    // Has to be set before BeginOffscreenRendering, which takes the projection from the rendition
    // created over this projector.
    m_lists->GetProjector()->SetProjSys(proj);
    m_view = view;
    // Borrowed from m_lists; while it is null, SetUpLocalOrigin does nothing.
    m_localOrigin = m_lists->GetLocalOriginStack();
    InitTextVectInfos();

    m_gdiRenderer = render::CreateRendererGDI();
    m_gdiFlatRenderer = render::CreateRendererGDIFlat();
    m_gdiRendition = render::CreateGDIRendition(m_lists->GetProjector());
    m_gdiRendition->SetTarget(&dib, nullptr, 1.0);
    // m_renderer and m_rendition only point at objects held by the gdi members, so replacing one
    // of those means choosing again here.
    m_renderer = flat ? m_gdiFlatRenderer.get() : m_gdiRenderer.get();
    m_rendition = m_gdiRendition.get();
    m_renderer->SetFlatShading(*m_rendition, flat);
    m_rendition->SetWndVpt(viewport);

    // Fetched before the flat drawer is built, which takes the lights in its constructor.
    m_lights = m_lists->GetLightsManager();
    InitializeLights(&quor);
    const double pixel = viewport.GetPixelSize();
    m_gdiWireDrawer =
        std::make_unique<CWFDisplayEntDrawer>(m_gdiRenderer.get(), m_rendition, m_ltypeDrawer.get(), nullptr, pixel);
    m_gdiFlatDrawer = std::make_unique<CFlatDisplayEntDrawer>(m_gdiFlatRenderer.get(), m_rendition, m_ltypeDrawer.get(),
                                                              nullptr, pixel, m_lights);
    // The two drawers are of different classes, so one arm is cast to give the conditional a
    // common type.
    m_drawer = flat ? static_cast<IDisplayEntFactory*>(m_gdiFlatDrawer.get()) : m_gdiWireDrawer.get();

    auto visitor = std::make_unique<CDisplayListVisitor>(this, m_rendition->GetWndVpt(), m_lists->GetProjector(), flat,
                                                         false, m_drawer, m_indexColours);
    HostDrawersAndVisitors();
    visitor->SetDrawHost(this);
    SetVisitorTarget(m_drawer, visitor.get());

    int width = 0;
    int height = 0;
    viewport.GetViewportSize(width, height);
    SetUpLocalOrigin(viewport.GetWindowRect(), width, height);
    // The background is read from the document at this point, so a replacement colour must be set
    // before this method is called, as RenderViewToDib does for a block preview.
    SetPaletteColors(&quor, GetClrGrphWndBkGrnd(quor));
    m_renderer->Clear(*m_rendition, {});
    BeginOffscreenRendering(clip, width, height);
    m_lockColour = false;
    return visitor;
}

// With a null only, draws the visible drawings and their images; otherwise just that insert.
// Returns false for a zero size or an image that cannot be created, and true in all other cases,
// even when the clip leaves nothing of the model to draw.
bool CQuorViewDrawMgr::RenderViewToDib(CQUOR& quor, const krt::geom::CProjSys& proj, const krt::geom::RECT_2D& window,
                                       std::uint32_t width, std::uint32_t height, QImage& dib,
                                       const qor::CEntInsert* only)
{
    if (width == 0 || height == 0)
        return false;
    // A size beyond the int range turns negative in the cast, and Qt answers that with a null
    // image, as it does when memory runs out.
    dib = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (dib.isNull())
        return false;
    const krt::geom::CWndVpt viewport(window, static_cast<int>(width), static_cast<int>(height));
    krt::geom::RECT_2D clip = window;
    CQUORView* reference = ReferenceView(quor);

    const krt::GColor background = GetClrGrphWndBkGrnd(quor);
    // A block preview is drawn on black; the document's colour comes back however the drawing ends.
    struct RestoreBackground
    {
        CQUOR& quor;
        krt::GColor colour;
        // Locals are destroyed in reverse order, so this runs after the visitor is gone. When no
        // preview was drawn it sets the same colour again.
        ~RestoreBackground() { SetClrGrphWndBkGrnd(quor, colour); }
    } restore{quor, background};
    if (only != nullptr) {
        SetClrGrphWndBkGrnd(quor, krt::GColor(0, 0, 0));
    } else if (reference != nullptr) {
        krt::geom::RECT_2D answered;
        // The host can only narrow the picture: a window from 0 to 100 and an answer from 50 to
        // 200 leave 50 to 100. Without an answer the whole window is kept.
        if (reference->GetEventNotify().OnQueryClipRect(reference, answered))
            clip = window.intersection(answered);
    }
    // Asks the active view, not the reference view, so a document whose views are all inactive is
    // drawn in wire, as is every block preview.
    const bool flat = only == nullptr && quor.GetActiveView() != nullptr &&
                      quor.GetActiveView()->GetViewStrategy() != nullptr &&
                      quor.GetActiveView()->GetViewStrategy()->GetShadeMode() == kFlatShade;
    std::unique_ptr<CDisplayListVisitor> visitor = InitDibDrawer(quor, reference, dib, viewport, clip, proj, flat);
    // A host area that misses the window leaves nothing of the model to show; an empty clip region would
    // clip nothing at all.
    const bool modelShown = clip.validRegion();

    qor::CDrawingManager& drawings = quor.GetData()->GetDrawingManager();
    if (modelShown && only == nullptr && quor.IsImageVisible() && !proj.IsPerspective()) {
        std::vector<CQUORImage*> images;
        const std::uint32_t limit = quor.GetData()->GetNoMaxVisibImages();
        // The limit holds across all drawings together. With a limit of 3 and two visible drawings
        // of 2 and 4 switched-on images, both images of the first are taken and only the last of
        // the second.
        for (std::uint32_t d = 0; d < drawings.GetNoDrawings() && images.size() < limit; ++d) {
            const qor::CDrawing* drawing = drawings.GetDrawingAtPos(d);
            if (!drawing->IsVisible())
                continue;
            // The test reads i before the decrement, so the body runs from the last index down to
            // 0 and not at all for a drawing without images.
            for (std::uint32_t i = drawing->GetNoImages(); i-- > 0 && images.size() < limit;)
                if (auto* image = dynamic_cast<CQUORImage*>(drawing->GetImage(i)); image != nullptr && image->IsOn())
                    images.push_back(image);
        }
        // Images go in before the entities, so that the entities lie over them.
        DrawImages(images, proj, viewport, true);
    }

    if (modelShown && only == nullptr) {
        qor::CEntCollection all;
        qor::GetEntireEntCollection(*quor.GetData(), all);
        qor::CEntCollection::Walk walk(all);
        while (qor::CEnt* ent = walk.GetNext()) {
            // Entities of hidden drawings stay out, as their images do.
            const qor::CDrawing* drawing = ent->GetDrawing();
            // An entity that belongs to no drawing is still drawn.
            if (drawing != nullptr && !drawing->IsVisible())
                continue;
            DoDrawEntSimple(ent, visitor.get());
        }
    } else if (modelShown) {
        // The cast is needed because DoDrawEnt takes a pointer to a non-const entity.
        DoDrawEnt(const_cast<qor::CEntInsert*>(only), visitor.get(), false);
    }
    if (m_view != nullptr) {
        // Clipping ends before the host is called, so that what it paints is not cut to the
        // model's clip. The calls are made even if no model was shown.
        DoDisableClipping();
        m_view->GetEventNotify().OnPaintPreEnd(m_view, *this);
        m_view->GetEventNotify().OnPaintEnd(m_view, *this);
    }
    // Comes after the host's events, which receive this manager and may still draw with it.
    DoEndDraw(false);
    return true;
}

bool CreateViewDib(CQUOR& quor, const krt::geom::CProjSys& proj, const krt::geom::RECT_2D& window, std::uint32_t width,
                   std::uint32_t height, QImage& out)
{
    return CreateViewDib(CreateViewDrawMgr(false), quor, proj, window, width, height, out);
}

// Takes over the manager. A null one gives false and leaves out untouched.
bool CreateViewDib(std::unique_ptr<CQuorViewDrawMgr> drawer, CQUOR& quor, const krt::geom::CProjSys& proj,
                   const krt::geom::RECT_2D& window, std::uint32_t width, std::uint32_t height, QImage& out)
{
    if (!drawer)
        return false;
    return drawer->RenderViewToDib(quor, proj, window, width, height, out, nullptr);
}

void CreateBlockImage(CQUOR& quor, const krt::geom::CProjSys& proj, const krt::geom::RECT_2D& window,
                      std::uint32_t width, std::uint32_t height, QImage& dib, const qor::CEntInsert& insert,
                      QImage& out)
{
    // Cleared first, so a failed rendering cannot leave an earlier picture in out.
    out = QImage();
    // The temporary manager is destroyed at the end of this condition, before the thumbnail is
    // copied from dib.
    if (!CreateViewDrawMgr(false)->RenderViewToDib(quor, proj, window, width, height, dib, &insert))
        return;
    CopyBlockThumbnail(dib, out);
}

// --- printing

void CQuorViewDrawMgr::InitPrinterDrawer(const krt::geom::CProjSys& proj, QPainter& printer, double dotsPerMm,
                                         krt::GWnd* window, const krt::geom::CWndVpt& viewport,
                                         const krt::geom::RECT_2D& clip, CQUORView& view, double scale,
                                         const krt::GColor& background)
{
    // A printer page always takes the GDI path.
    view.DoEnableOpenGL(false);
    m_window = window;

    auto* lists = new CDisplayListManager(&view.GetQUOR(), false, viewport.GetPixelSize(), 0);
    lists->GetProjector()->SetProjSys(proj);
    // From here on the lists are reached through m_lists; the local pointer is not used again once
    // its reference is dropped below.
    Initialize(&view, lists, nullptr, LocalOriginMode::KeepWhilePossible);
    lists->SubReference(); // Initialize holds its own reference

    m_gdiDirectRenderer = render::CreateRendererGDIDirect();
    const std::array<render::TPrinterPen, 256> pens = view::BuildPrinterPens(
        *CSystemVars::GetInstance().GetDefaultPrinter(), CSystemVars::GetInstance().GetForceBlackColor(), scale);
    m_gdiRendition = render::CreateGDIRenditionPrinter(m_lists->GetProjector(), pens);
    m_gdiRendition->SetPainter(&printer, dotsPerMm);
    m_openGLRendition = render::CreateOGLRenditionPrinter(m_lists->GetProjector(), pens);

    m_gdiWireDrawer = std::make_unique<CWFDisplayEntDrawer>(m_gdiDirectRenderer.get(), m_gdiRendition.get(),
                                                            m_ltypeDrawer.get(), window, viewport.GetPixelSize());
    m_gdiFlatDrawer.reset();
    // Both renderer members share the direct renderer, so code that picks either one still plots
    // to the page.
    m_gdiRenderer = m_gdiDirectRenderer;
    m_gdiFlatRenderer = m_gdiDirectRenderer;
    m_renderer = m_gdiDirectRenderer.get();
    m_rendition = m_gdiRendition.get();
    m_drawer = m_gdiWireDrawer.get();
    // Must be set before the visitors are built, as they take it in their constructors; the
    // printer pens are looked up by colour index.
    m_indexColours = true;

    // The visitors below take their viewport from the rendition, so it is set first.
    ForEachRendition([&](render::IRendition& r) { r.SetWndVpt(viewport); });
    m_lists->GetWndVpt() = viewport;
    m_directVisitors[0] = std::make_unique<CDisplayListVisitor>(this, m_rendition->GetWndVpt(), m_lists->GetProjector(),
                                                                false, false, m_drawer, m_indexColours);
    m_directVisitors[1] = std::make_unique<CDisplayListVisitor>(this, m_rendition->GetWndVpt(), m_lists->GetProjector(),
                                                                false, false, m_drawer, m_indexColours);
    HostDrawersAndVisitors();
    // Both visitors use the same drawer, but only the first becomes its target here.
    SetVisitorTarget(m_drawer, m_directVisitors[0].get());

    int width = 0;
    int height = 0;
    viewport.GetViewportSize(width, height);
    SetUpLocalOrigin(viewport.GetWindowRect(), width, height);
    // The background comes from the caller, not from the document as for images, and the page is
    // not cleared here.
    SetPaletteColors(&view.GetQUOR(), background);
    BeginOffscreenRendering(clip, width, height);
}
