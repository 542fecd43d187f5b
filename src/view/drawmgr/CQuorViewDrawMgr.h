#pragma once
#include "displaylist/util/CRecordedShapes.h"
#include "displaylist/util/IDrawHost.h"
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/render/RenderTypes.h"
#include "platform/window/GDrawTools.h"
#include "view/linetype/CLTypeDrawer.h"

#include <QtGui/QImage>

class QPainter;

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

class CDisplayEnt;
class CDisplayList;
class CDisplayListManager;
class CDisplayListVisitor;
class CFlatDisplayEntDrawer;
class CQUOR;
class CQUORImage;
class CQUORView;
class CWFDisplayEntDrawer;
class IDisplayEntFactory;
namespace krt {
class CSourceEvent;
class GDC;
class GWnd;
} // namespace krt
namespace qor {
class CBlock;
class CDrawing;
class CEnt;
class CEntCollection;
class CEntInsert;
class CLayer;
class CLtype;
class TEXT_3D;
class CQuorSourceEvent;
} // namespace qor
namespace render {
class CLightsManager;
class IRenderer;
class IRendition;
} // namespace render
namespace displaylist {
class CLocalOriginStack;
class CPixelPointBuffer;
struct TDrawContext;
} // namespace displaylist
namespace view {
struct TChangeDecision;
} // namespace view

// The drawing engine of one view, or of an off-screen picture or a printer page (no view). It owns the GDI and
// OpenGL renditions, the seven renderers, the six display-entity drawers, the four direct visitors and the
// linetype drawer; it chooses per view between GDI and OpenGL, wireframe and flat, and between drawing from the
// display lists and visiting the entities.
//
// Speed: a paint draws from the display lists and never rebuilds a list that is still valid; the lists' spatial
// index gives the entities that meet the clip rectangle, in display order, so a zoomed-in redraw costs what is
// visible. A GDI draw longer than 200 ms of thread time is cut into slices and resumed at the next paint.
class CQuorViewDrawMgr final : private view::CLTypeDrawer::IOwner, public displaylist::IDrawHost
{
public:
    // How window changes treat the local-origin window.
    enum class LocalOriginMode : std::uint32_t
    {
        KeepWhilePossible = 1, // recentred when the mouse wheel is enabled, else kept while possible
        RecentreAlways = 2
    };

    explicit CQuorViewDrawMgr(bool direct);
    // Releases renderers, renditions, drawers, visitors and the linetype drawer; the view's OpenGL switch and
    // the display-list manager only when the manager has them (an off-screen manager has neither).
    ~CQuorViewDrawMgr();
    CQuorViewDrawMgr(const CQuorViewDrawMgr&) = delete;
    CQuorViewDrawMgr& operator=(const CQuorViewDrawMgr&) = delete;

    // --- life cycle
    // Binds the manager to a view with the shared display lists (or its own when null) and its master view.
    void Initialize(CQUORView* view, CDisplayListManager* lists, CQUORView* master, LocalOriginMode mode);
    // The renderers, drawers and visitors for the window; always true.
    bool CreateRenderers(krt::GWnd* window);
    void DisableComputation() noexcept { ++m_computationDisabled; }
    void EnableComputation() noexcept;
    bool IsComputationEnabled() const noexcept { return m_computationDisabled == 0; }
    // A full redraw at the next paint. The display lists stay: they follow the document entity by entity.
    void InvalidateAll();
    // The window paints again over the picture kept, when that is the model's whole picture (what was drawn
    // over it, a mark, goes); otherwise the view is redrawn.
    void RepaintOverPicture();
    // A raster picture complete and true, to paint over or draw a part of again.
    bool KeepsPicture() const;
    // The display lists built again from the model at their next use (those of a master view, which its slaves
    // share), and a full redraw; with listsFollow the lists have applied the change already and stay.
    void RegenerateLists(bool listsFollow = false);
    // Forgets an interrupted draw, finishing and presenting the partial buffer first.
    void ResetDrawState();
    void ReleaseViewDC();

    CQUORView* GetView() const noexcept { return m_view; }
    CQUORView* GetMasterView() const noexcept { return m_masterView; }
    // The master view is going: this view stands on its own from now, on the lists it shares.
    void ForgetMasterView();
    CQUOR* GetDocument() const;
    CDisplayListManager* GetDisplayListManager() const noexcept { return m_lists.get(); }
    krt::GDC* GetDC() const;
    const krt::geom::CProjSys& GetProjSys() const;
    krt::geom::CWndVpt* GetWndVpt() const;
    // The window viewport of the GDI or of the OpenGL rendition; null when that rendition does not exist.
    krt::geom::CWndVpt* GetFamilyWndVpt(bool openGL) const;
    render::IRendition* GetRendition() const noexcept { return m_rendition; }
    render::IRenderer* GetRenderer() const noexcept { return m_renderer; }
    std::uint16_t GetByBlockColor() const noexcept { return m_byBlockColour; }
    void DoEnableResync(bool enable) noexcept { m_resyncEnabled = enable; }
    // A GDI draw that ran out of time waits to resume (IOperation::MoveCursor checks it).
    bool IsDrawInterrupted() const noexcept { return m_resumeDrawing != -1; }

    // --- the resumable list draw (the display-list manager's draw loop)
    TResumePosition GetListResumePosition() const override { return m_resume; }
    void SetListResumePosition(TResumePosition position) override { m_resume = position; }
    std::vector<CDisplayEnt*>& GetListOrderVector() override { return m_orderVector; }
    void SetListInterrupted(bool interrupted) override { m_interrupted = interrupted; }
    bool IsInterrupted() const noexcept { return m_interrupted; }

    // --- paint
    // Prepares the picture: a full redraw when dirty or a switch changed; returns false when nothing is drawn.
    bool BeginPaint(bool prepare);
    void Paint(krt::GDC& dc);
    // Grid, images, the drawings (display lists or entities), the UCS icon; from the drawing at which an
    // interrupted draw stopped. No entity is drawn while the view's graphics are hidden (IsGraphVisible); images are.
    void DrawView();
    void FinishPaint();
    // The view's window rectangle, limited by the host in a plan view seen from the top; false when nothing is
    // to be drawn (graphics hidden or an empty rectangle).
    bool UpdateClipRect(krt::geom::RECT_2D& out);
    // The images in order, the window around the first one drawn filled with the background unless it is
    // painted already; true when the caller must still clear the window (nothing drawn, nothing painted).
    bool DrawImages(const std::vector<CQUORImage*>& images, const krt::geom::CProjSys& proj,
                    const krt::geom::CWndVpt& viewport, bool backgroundPainted);

    // --- document changes
    void OnBegin(krt::CSourceEvent* source);
    // Nothing, a redraw, an update of the OpenGL buffers for the entities concerned, or a regeneration.
    void OnEnd(krt::CSourceEvent* source);
    static void RemoveCommonEnts(const qor::CEntCollection& from, qor::CEntCollection& to);

    // --- primitives: RGB colours, pixels or world points as named
    void DoSetColor(std::uint32_t rgb, std::uint32_t lineWidth, bool flag, bool forcedLineWidth);
    void DoSetMarkColor(std::uint32_t rgb, std::uint32_t lineWidth, bool flag);
    void DoSetColorIndex(std::uint16_t index, std::uint32_t lineWidth, bool flag, bool forcedLineWidth);
    void SetBackgroundFillColor(std::uint32_t rgb);
    void DoBeginDraw(bool xorMode, bool clipOff, bool direct);
    void DoEndDraw(bool direct);
    void DoEndDrawRect(const render::TPixelRect& rect, bool restoreClip);
    void DoDisableClipping();
    void AddClipRegion(const krt::geom::RECT_2D& region, bool add);
    // OpenGL recording on or off; answers the previous state (true for a GDI view or no view).
    bool DoEnableDisplayList(bool on) override;
    // Brings the display entities' 2D regions up to date before a pick (OpenGL views only, when stale).
    void UpdateDisplayEntRegions();
    void SetWndVpt(const krt::geom::CWndVpt& viewport);
    void SetWndVptRect(const krt::geom::CWndVpt& viewport);
    void SetProjSys(const krt::geom::CProjSys& proj);
    void SetDrawTransform(const krt::geom::PNT_3D& base, double sx, double sy, double sz, double angle,
                          const krt::geom::PNT_3D& target);
    void ResetDrawTransform();
    void DoDrawPixel(std::int32_t x, std::int32_t y);
    void DoDrawLine(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1);
    void DoDrawLine2D(const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b);
    void DrawLine3D(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b);
    void DoDrawLine3D(double x0, double y0, double x1, double y1);
    // A world line dashed with the linetype at the scale (1 stands for the document's), through the pass's
    // renderer: natively under OpenGL, walked in the view plane otherwise.
    void DrawLtypeLine3D(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, qor::CLtype& ltype, double scale);
    void DoDrawTriangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                        std::int32_t y2);
    void DoDrawQuad(const render::TPixelRect& rect);
    void DoDrawQuad2D(double x0, double y0, double x1, double y1);
    void DoDrawQuad3D(double x0, double y0, double x1, double y1);
    // A circle inscribed in the pixel box: a cross up to radius 1, else 33 points, 65 above radius 200.
    void DrawCircle(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom, bool filled);
    void DoDrawText(const qor::TEXT_3D& text);
    void DoDrawText2D(const qor::TEXT_3D& text);
    // A raster image through the drawer (the current renderer when null); out receives its window pixels.
    // False for an image that is off, or that does not reach into the bounds.
    bool DoDrawImage(const render::TPixelRect& bounds, const krt::geom::CProjSys& proj, CQUORImage* image,
                     const qor::CEnt* entity, render::TPixelRect& out, render::IRenderer* drawer);
    // An image in the current projection (image marks, image display entities).
    bool DrawImageInView(render::IRenderer* drawer, CQUORImage* image, const qor::CEnt* entity);
    // An image entity of the lists or of a direct visit, through the pass's renderer.
    void DrawImageInView(const qor::CEnt* imageEntity, bool xorMode) override;
    // A pixel rectangle filled at the depth of the back clip plane (the background around images).
    static void FillRectAtBackPlane(const render::TPixelRect& rect, render::IRenderer& drawer,
                                    render::IRendition& rendition, const krt::GColor& colour);

    // --- renderers, shade mode and lights
    // Wireframe (0) or flat (3); any other mode is refused with false and changes nothing.
    bool SetViewShadeMode(std::uint16_t shade);
    // The view's shade mode on renderers and display lists; false, before anything changes, for a mode the
    // renderers cannot draw.
    bool ApplyShadeMode();
    void ApplyProjection(bool unused);
    // A new projection when it differs; the view's grip positions (and its slaves') follow.
    void ChangeProjSys(const krt::geom::CProjSys& proj);
    void SelectDrawTargets();
    void SetVisitorTarget(IDisplayEntFactory* target, CDisplayListVisitor* visitor);
    void SelectVisitorTarget(bool useDrawer, CDisplayListVisitor* visitor);
    void InitializeLights(CQUOR* quor);
    void SetPaletteColors(CQUOR* quor, const krt::GColor& background);
    // From the standard text style; a missing or placeholder vector font gives an empty glyph set of non-zero
    // height, never a division by zero.
    void InitTextVectInfos();
    double GetSceneDepth() const;
    void OnSetFocus();
    bool FindSharingViews(CDisplayListManager* lists, std::vector<CQuorViewDrawMgr*>& slaves) const;
    void RebindSlave(CDisplayListManager* lists);
    void InvalidateSlaveViews();

    // --- view size, window, local origin
    void OnViewSize(std::uint32_t x, std::uint32_t y);
    void SetViewportSize(std::uint32_t width, std::uint32_t height);
    bool OnWindowChanged(const krt::geom::RECT_2D& window, bool tryKeep, bool resync);
    bool CheckLocalOriginWindow(const krt::geom::RECT_2D& window, bool allowReset, bool& reset);
    void RecentreLocalOrigin(const krt::geom::RECT_2D& window);
    void RefreshLocalOrigin();
    void ResyncWndVpt(bool moveGrips, bool force);
    void ResyncIfMoved(bool enabled, const krt::geom::RECT_2D& window);
    void FitNordWindow();

    // --- immediate drawing of entities
    void DrawEntDirect(qor::CEnt* ent, CDisplayListVisitor* visitor, bool highlight) override;
    // Makes the OpenGL rendition, renderers and drawers once the window exists; false without a usable context
    // (the view then keeps the raster family and the user is told).
    bool CreateOpenGLFamily();
    // The wireframe, flat and direct drawers of one family on its renderers and rendition.
    void MakeFamilyDrawers(bool openGL);
    void ReportMissingOpenGL() const;
    void UpdateVertexBuffers(qor::CQuorSourceEvent& event);
    void DrawFixedInserts(displaylist::TDrawContext& ctx);
    void SyncVertexOrigin();
    // Has the vertex buffers recorded again when the view is too far from their origin for floats.
    void CheckVertexReach();
    // An OpenGL view's drawing: recorded again on a full draw, then replayed from the vertex buffers.
    void DrawDrawingBuffers(qor::CDrawing* drawing, displaylist::TDrawContext& ctx, bool fullDraw);
    bool LightFollowsView() const;
    void DrawTextEntDirect(qor::CEnt* ent, CDisplayListVisitor* visitor) override;
    void DrawEntByVisitor(qor::CEnt* ent, CDisplayListVisitor* visitor);
    void DrawEntIfVisible(qor::CEnt* ent, CDisplayListVisitor* visitor);
    void DrawEntWithColor(qor::CEnt* ent, std::uint32_t rgb, CDisplayListVisitor* visitor);
    void DrawEntWithColorIndex(qor::CEnt* ent, std::uint16_t index, CDisplayListVisitor* visitor);
    // The entities moved from base to target, in one colour, replayed from what the display lists recorded of
    // them. The cells are copied out once for a selection and drawn again at every move, until the document,
    // the lists or the projection change: a drag costs a pass over one compact copy, never a visit of the model
    // or the lists. Answers the entities the copy does not hold (drawn from the model, curves, fills, not
    // recorded), for the caller to draw under the displacement; null, with nothing drawn, where the lists
    // cannot serve (OpenGL, exact drawing, a perspective, lists out of date and nothing copied yet).
    const std::vector<qor::CEnt*>* DrawDisplacedFromLists(const qor::CEntCollection& ents,
                                                          const krt::geom::PNT_3D& base,
                                                          const krt::geom::PNT_3D& target, std::uint32_t rgb);
    // fine: circles and arcs are drawn with the most points a curve gets, whatever the view's scale.
    void DoDrawEnt(qor::CEnt* ent, CDisplayListVisitor* visitor, bool fine);
    // Set while DoDrawEnt draws fine curves.
    bool IsFineCurves() const noexcept { return m_fineCurves; }
    void DoDrawEntSimple(qor::CEnt* ent, CDisplayListVisitor* visitor);
    // A text entity (projected) or an embedded linetype text (in the view plane).
    void DrawText(qor::CEnt* textEnt, const qor::TEXT_3D& text, CDisplayListVisitor* visitor, bool highlight,
                  bool projected);
    // A text entity of the lists, drawn projected.
    void DrawText(qor::CEnt* textEnt, const qor::TEXT_3D& text, CDisplayListVisitor* visitor, bool highlight) override;
    void DrawDecomposedEnt(qor::CEnt* insert, std::int32_t word, CDisplayListVisitor* visitor,
                           qor::CLayer* byBlockLayer);
    void DrawPntCld(qor::CEnt* cloud, render::IRenderer* renderer) override;
    void DrawTris(qor::CEnt* tris, render::IRenderer* renderer) override;
    void DrawComplexLineEnt(qor::CEnt* line, CDisplayListVisitor* visitor, bool highlight) override;
    // The polyline's world points through the visitor target's complex-polyline operation.
    void DrawComplexPolylineEnt(qor::CEnt* polyline, std::span<const krt::geom::PNT_3D> points,
                                std::uint8_t linetypeFlag, bool highlight, CDisplayListVisitor* visitor) override;
    void GetExtentBdry(krt::geom::RECT_2D& out) const;
    void SetDoColorSelectedEnts(bool on);
    void AddFixedInserts(const std::vector<qor::CEnt*>& inserts) override;

    // --- off-screen pictures and printing
    // The set-up of a printer page on the view's document: a GDI printer rendition on the painter with the
    // plotter pens (widths divided by scale, which must be positive), entities drawn with their colour indices.
    // The view's OpenGL switch is turned off.
    void InitPrinterDrawer(const krt::geom::CProjSys& proj, QPainter& printer, double dotsPerMm, krt::GWnd* window,
                           const krt::geom::CWndVpt& viewport, const krt::geom::RECT_2D& clip, CQUORView& view,
                           double scale, const krt::GColor& background);
    // Draws the data's visible drawings (or the insert alone, on black) into a new width x height picture; the
    // entities of hidden drawings are left out, as their images are. False when no picture can be made.
    bool RenderViewToDib(CQUOR& quor, const krt::geom::CProjSys& proj, const krt::geom::RECT_2D& window,
                         std::uint32_t width, std::uint32_t height, QImage& dib, const qor::CEntInsert* only);

    // --- paper panel, north orientation, boundary
    void DoDrawPlotPanel(const krt::geom::PNT_2D& corner, double width, double height);
    // A call that does not change the state is ignored.
    void SetViewNordOriented(bool on);
    krt::geom::RECT_2D GetBdryOfEnt(const qor::CEnt* ent, const krt::geom::CProjSys& proj);

    // --- separating shared display lists: true when the lists were shared with another independent view
    bool UnshareDisplayList();

    // The view draws through the OpenGL family now (colours are then given with red and blue exchanged).
    bool UsesOpenGL() const;

private:
    // view::CLTypeDrawer::IOwner
    double GetLtypeScale() const override;
    void DrawText(const qor::CEnt* entity, const qor::TEXT_3D& text, CDisplayListVisitor* ctx, bool highlight) override;

    bool PreparePicture();
    // A direct-drawing visitor on the current viewport for one pass, aimed at the visitor target.
    std::unique_ptr<CDisplayListVisitor> MakePassVisitor();
    void FillDrawContext(displaylist::TDrawContext& ctx, CDisplayListVisitor& visitor,
                         displaylist::CPixelPointBuffer& points);
    render::TPixelRect ViewportRect() const;
    // The renderer a pass ends on: the direct one, else the family's buffered one when drawing directly,
    // else the current one.
    render::IRenderer* PassRenderer(bool direct) const;
    // Filled primitives: the current renderer when drawing directly, else the family's direct one.
    render::IRenderer* FillRenderer() const;
    // The draw state a pen takes: the direct renderer's inside an immediate pass, else the current renderer's.
    std::uint32_t PenState() const;
    // Inside an immediate pass: the innermost pass begun is one.
    bool InDirectPass() const noexcept { return !m_passes.empty() && m_passes.back().direct; }
    // Ends the innermost pass; the direct renderer takes the mode and clipping of the immediate pass around it,
    // or draws clipped again when none is left.
    void EndPass();
    // The off-screen set-up: lists, renderers and drawers on the picture; answers the direct-drawing visitor.
    std::unique_ptr<CDisplayListVisitor> InitDibDrawer(CQUOR& quor, CQUORView* view, QImage& dib,
                                                       const krt::geom::CWndVpt& viewport,
                                                       const krt::geom::RECT_2D& clip, const krt::geom::CProjSys& proj,
                                                       bool flat);
    // The local-origin window on the viewport's window grown by half a pixel.
    void SetUpLocalOrigin(const krt::geom::RECT_2D& window, int width, int height);
    // View system, viewport rectangle and line widths, then a pass begins on the clip rectangle.
    void BeginOffscreenRendering(const krt::geom::RECT_2D& clip, int width, int height);
    // Points a visitor at the current drawer for one immediate draw and gives it back its target after: a
    // display entity that redraws itself from its model entity is drawn while the visitor builds lists.
    class CDrawerTarget
    {
    public:
        CDrawerTarget(CQuorViewDrawMgr& manager, CDisplayListVisitor* visitor);
        ~CDrawerTarget();
        CDrawerTarget(const CDrawerTarget&) = delete;
        CDrawerTarget& operator=(const CDrawerTarget&) = delete;

    private:
        CQuorViewDrawMgr& m_manager;
        CDisplayListVisitor* m_visitor;
        IDisplayEntFactory* m_managerTarget;
        IDisplayEntFactory* m_visitorTarget;
    };
    // An entity in a colour of the caller's: the visitor on the current drawer, the colour locked around it.
    template <typename SetColour>
    void DrawEntColoured(qor::CEnt* ent, CDisplayListVisitor* visitor, SetColour&& setColour);
    std::uint16_t ResolvedColour(const qor::CEnt& ent, const CDisplayListVisitor& visitor) const;
    void DrawDrawing(qor::CDrawing* drawing, displaylist::TDrawContext& context, bool highlightAll, bool cull,
                     bool notFirst, CDisplayList* list);
    void BeginRender(bool direct, const render::TPixelRect* rect);

    // The window's pictures as the rendition's targets (front only when drawing directly).
    void BindRenditionToWindow(render::IRendition& rendition);
    void MakeDirectVisitors();
    // The drawers and the direct visitors draw their immediate parts through this manager.
    void HostDrawersAndVisitors();
    // Every drawer and renderer of both families on the current lights (after the lists changed).
    void RepointDrawers();
    // The renderers, rendition, visitors and drawers of the family the view draws with.
    render::IRenderer* FamilyRenderer() const;
    render::IRenderer* FamilyFlatRenderer() const;
    render::IRenderer* FamilyDirectRenderer() const;
    render::IRendition* FamilyRendition() const;
    CDisplayListVisitor* FamilyDirectVisitor() const;
    CDisplayListVisitor* FamilyWireVisitor() const;
    IDisplayEntFactory* FamilyDirectDrawer() const;
    IDisplayEntFactory* FamilyFlatDrawer() const;
    // Both renditions that exist (the OpenGL one only with the OpenGL family).
    template <typename F>
    void ForEachRendition(F&& f)
    {
        for (render::IRendition* rendition : {m_gdiRendition.get(), m_openGLRendition.get()})
            if (rendition != nullptr)
                f(*rendition);
    }
    bool IsNordOriented() const;
    // The visitors feed a drawer instead of the display lists (computation disabled, exact drawing).
    bool DrawsWithoutLists() const;
    // The view's projector on the projection system of the current display lists.
    void PointViewProjector();
    std::uint16_t ViewShadeMode() const;

    // The selection last drawn displaced: its entities in order, the lists it was copied from, its cells, the
    // display entities drawn again from the lists (texts and block inserts), and the entities left to the model.
    // Those are only ever drawn while the caller's collection, which holds them, and the lists are the very same.
    struct TDisplacedCopy
    {
        std::vector<const qor::CEnt*> ents;
        const CDisplayListManager* lists = nullptr;
        krt::geom::PNT_2D origin;
        double cellWidth = 0.0;
        double cellHeight = 0.0;
        krt::geom::Matrix44 projection;
        displaylist::CRecordedShapes shapes;
        std::vector<std::pair<qor::CEnt*, CDisplayEnt*>> listed;
        std::vector<qor::CEnt*> fromModel;
        // The union of the entities' regions, when each of them has one that tells where it is drawn.
        krt::geom::RECT_2D region;
        bool bounded = false;
    };
    std::unique_ptr<TDisplacedCopy> m_displaced;

    // A change that alters a part of the picture only (a selection, entities edited that the lists follow) is
    // drawn again there, over the picture kept: where its entities lay before the change (read when the view
    // hears of it, before the lists follow) and where they lie after it (read at the paint). Resolved, the part
    // is the pixels drawn again and the view-plane rectangle whose entities are drawn into them.
    struct TPartRedraw
    {
        krt::geom::RECT_2D before;
        std::vector<const qor::CEnt*> after;
        bool resolved = false;
        render::TPixelRect pixels;
        krt::geom::RECT_2D cull;
    };
    // The part of the picture a change alters, merged into the one waiting for the paint; false when the
    // picture is to be drawn whole.
    bool PlanPartRedraw(const qor::CQuorSourceEvent& event, const view::TChangeDecision& decision);
    // At a draw, the waiting part resolved: the pass limited to it (Part); the part dropped and the picture
    // cleared for a whole draw, when it turns out too large or the lists were rebuilt (Whole); or nothing to
    // draw, when nothing it touches is shown (Nothing).
    enum class PartDraw
    {
        Whole,
        Part,
        Nothing
    };
    PartDraw BeginPartDraw(displaylist::TDrawContext& ctx);
    void EndPartDraw();
    // A regeneration told: the vertex buffers are to be recorded again and the host resets its slave views.
    void NoteListsFollowed();
    std::unique_ptr<TPartRedraw> m_part;
    // The back picture is what the last complete draw left: no pass of the host has drawn on it since.
    bool m_pictureKept = false;
    std::uint64_t m_listChangesAtBegin = 0;

    CQUORView* m_view = nullptr;
    krt::Ref<CDisplayListManager> m_lists; // also counted as one user
    displaylist::CLocalOriginStack* m_localOrigin = nullptr;

    // Renderers: buffered wireframe and flat of each family, the current one, and the direct ones.
    krt::Ref<render::IRenderer> m_gdiRenderer;
    krt::Ref<render::IRenderer> m_gdiFlatRenderer;
    krt::Ref<render::IRenderer> m_openGLRenderer;
    krt::Ref<render::IRenderer> m_openGLFlatRenderer;
    render::IRenderer* m_renderer = nullptr;
    krt::Ref<render::IRenderer> m_gdiDirectRenderer;
    krt::Ref<render::IRenderer> m_openGLDirectRenderer;
    std::unique_ptr<render::IRendition> m_gdiRendition;
    std::unique_ptr<render::IRendition> m_openGLRendition;
    render::IRendition* m_rendition = nullptr;

    // Drawers, one per renderer; after separating shared lists all six are re-pointed (lights, vertex data).
    IDisplayEntFactory* m_drawer = nullptr; // current: wireframe or flat of the current family
    std::unique_ptr<CWFDisplayEntDrawer> m_gdiWireDrawer;
    std::unique_ptr<CFlatDisplayEntDrawer> m_gdiFlatDrawer;
    std::unique_ptr<CWFDisplayEntDrawer> m_gdiDirectDrawer;
    std::unique_ptr<CWFDisplayEntDrawer> m_openGLWireDrawer;
    std::unique_ptr<CFlatDisplayEntDrawer> m_openGLFlatDrawer;
    std::unique_ptr<CWFDisplayEntDrawer> m_openGLDirectDrawer;
    IDisplayEntFactory* m_visitorTarget = nullptr;
    std::unique_ptr<view::CLTypeDrawer> m_ltypeDrawer;
    render::CLightsManager* m_lights = nullptr; // the display-list manager's
    // On the GDI direct, GDI wireframe, OpenGL direct and OpenGL wireframe drawers.
    std::array<std::unique_ptr<CDisplayListVisitor>, 4> m_directVisitors;
    krt::GWnd* m_window = nullptr;
    std::unique_ptr<krt::GDC> m_dc; // on the window's picture the renderers draw into
    std::uint64_t m_surfaceGeneration = 0;

    bool m_picturePrepared = false;
    bool m_buffersToRebuild = false;
    bool m_lastOpenGL = false;
    bool m_renderersCreated = false; // CreateRenderers has made the raster family
    bool m_direct;
    bool m_recentreAtResync = true;
    bool m_drawingWithoutLists = false;
    bool m_viewValidatedAtBegin = true;
    std::uint32_t m_computationDisabled = 0;
    std::uint32_t m_lastSizeX = ~0u;
    std::uint32_t m_lastSizeY = ~0u;
    std::uint32_t m_viewportWidth = ~0u;
    std::uint32_t m_viewportHeight = ~0u;
    bool m_indexColours = false;
    bool m_fineCurves = false;
    bool m_imagesVisible = false;
    bool m_gridOn = false;
    bool m_clipLimited = false;
    bool m_dirty = true;
    bool m_regenerateAfterPaint = false;
    std::uint16_t m_byBlockColour = 0;
    krt::geom::RECT_2D m_nordWindow;
    krt::geom::RECT_2D m_lastClipRect;
    bool m_nordOriented = false;
    krt::geom::CProjSys m_savedProjSys; // while north orientation is on
    krt::geom::CWndVpt m_savedViewport; // while north orientation is on
    render::TTextVectInfos m_textInfos;
    bool m_useDisplayLists = true;
    bool m_exactDrawing = false;
    bool m_drawingFixedInsert = false;
    bool m_lockColour = true;
    bool m_resyncEnabled = true;
    CQUORView* m_masterView = nullptr;
    std::int32_t m_resumeDrawing = -1; // the drawing at which an interrupted draw resumes
    std::vector<CDisplayEnt*> m_orderVector;
    TResumePosition m_resume;
    bool m_interrupted = false;
    // The passes begun and not yet ended, the innermost last: a mark's own immediate pass opens inside the pass a
    // mouse move holds for the operation's marks, and its end gives the outer pass back its mode and clipping.
    struct TPass
    {
        bool direct;
        bool xorMode;
        bool clipOff;
    };
    std::vector<TPass> m_passes;
    bool m_flushPending = false;
    bool m_fixedInsertPass = false;
    bool m_regionsStale = false;
    bool m_openGLTested = false;
    LocalOriginMode m_localOriginMode = LocalOriginMode::KeepWhilePossible;
    std::vector<qor::CEnt*> m_fixedInserts;
};

// A drawing manager without a view, not initialised (off-screen pictures).
std::unique_ptr<CQuorViewDrawMgr> CreateViewDrawMgr(bool direct);
