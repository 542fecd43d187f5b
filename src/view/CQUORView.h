#pragma once
#include "operations/grips/CGripHandler.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/IMementable.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "platform/window/GWnd.h"
#include "view/marks/CMouseCursorMark.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

class CDisplayListManager;
class CGripLocator;
class CGripMark;
class CQUOR;
class CQUORImage;
class CQuorViewDrawMgr;
class IDisplayEntIterator;
class IEventNotify;
class IMark;
class IMarkDrawer;
class IOperation;
class IProjector;
class IQUORViewStrategy;
struct QUOR_VIEW_DIGIT_INFO;
namespace krt {
class GThread;
namespace geom {
class CWndVpt;
}
} // namespace krt
namespace qor {
class CQuorSourceEvent;
}

// One drawing view of a document: a window that shows the drawing through its strategy and drawing manager,
// offers every input to the host's sink and then to the current operation, and keeps what belongs to one
// window: its operations, marks, cursor, grip positions, tool tip, the nesting of view changes and the stack of
// previous views. A slave view (its drawing manager has a master view) hands button presses and wheel events
// straight to its operation and forwards its keys to the master's window.
//
// The members the controller calls are virtual: the controller reaches its views through them alone.
//
// Handlers draw at once, outside paint events (marks, cursor, exclusive-or); the picture lives in the window's
// GSurface and a paint only copies it. Marks never cost a repaint of the model.
class CQUORView : public krt::GWnd,
                  public krt::IMementable,
                  private krt::CSourceEvent::IEvent,
                  private CGripHandler::INotifier
{
public:
    // The zoom-previous stack keeps at most this many views.
    static constexpr std::size_t kMaxMementos = 10;
    // The tool tip's one tool.
    static constexpr std::uint32_t kToolTipId = 100;

    // Attaches the view to the controller, makes its mark drawer over the controller's global marks, registers
    // on the document's source event, attaches the strategy (the view keeps the caller's reference) and makes
    // the idle operation current. The window itself is made by Create (OnCreate).
    CQUORView(CQUOR* quor, IQUORViewStrategy* strategy, bool noRedrawAtCreation, bool gdiOnly, krt::GWnd* parent,
              const krt::GModule* module, krt::GThread* thread);
    // Leaves the active view, clears the operation's projector when it is this view's, gives the controller its
    // default sink back when the own sink was current, releases marks, idle operation, projector, strategy and
    // the previous views, then detaches from the controller.
    ~CQUORView() override;
    CQUORView(const CQUORView&) = delete;
    CQUORView& operator=(const CQUORView&) = delete;

    // --- the document, the strategy and what it made
    CQUOR& GetQUOR() const;
    IQUORViewStrategy* GetViewStrategy() const noexcept { return m_strategy.get(); }
    IProjector* GetProjector() const noexcept { return m_projector.get(); }
    qor::CQuorSourceEvent& GetQuorSourceEvent() const;
    // The detail view driven while Shift is held (a slave of this view), or null.
    CQUORView* GetSlaveView() const noexcept { return m_detailView; }
    std::uint32_t GetFlags() const noexcept { return m_flags; }
    // flags = (flags & ~mask) | (mask & value): bits kept for the host.
    void ModifyFlags(std::uint32_t mask, std::uint32_t value) noexcept { m_flags = (m_flags & ~mask) | (mask & value); }

    // --- operation and sink
    // The operation that receives this view's input; null gives the idle one. Attach(view) follows, and a
    // finished operation is ended at once (CQUOR::operationTerminated).
    virtual void SetOperation(IOperation* op);
    IOperation* GetOperation() const noexcept { return m_operation; }
    // After the operation changed or took a typed answer: its cursor and preview come where the mouse rests in the
    // view, as at a move, once the current handler has returned; nothing while the mouse is out or a button held.
    void FollowRestingMouse();
    IOperation* GetViewOperation() const noexcept { return m_operation; }
    // The own sink when set, else the controller's default sink (not its current one).
    virtual IEventNotify& GetEventNotify() const;
    // Stores the own sink and answers the previous one; with null, a previous own sink that was the
    // controller's current sink gives the controller its default back.
    IEventNotify* SetEventNotify(IEventNotify* sink);

    // --- activation and focus
    // CQUOR::SetActiveView(this, active), unless a dynamic-input field has the keyboard focus.
    void ActivateView(bool active);
    void EnableFocus() noexcept { m_focusOnMove = true; }
    // A view without a master view records whether the focus is in a command edit; false gives it the window.
    void FocusInEditCommand(bool inEdit);
    virtual void SetKeyboardFocus();

    // --- coordinates: in detail mode the cursor moves f times slower about the detail anchor
    void TransformMouseCoord(int x, int y, krt::geom::PNT_2D& out) const;

    // --- marks and the cursor (IMarkDrawer, CMouseCursorMark)
    virtual void AddMark(IMark* mark, std::uint32_t flags);
    virtual void RemoveMark(IMark* mark);
    IMarkDrawer& GetMarkDrawer() const noexcept { return *m_markDrawer; }
    // Replaces the cursor mark; type 0x10000 (CursorKind::None) only removes it.
    void DrawMouseCursor(std::uint32_t cursorType, const krt::geom::PNT_3D& position);
    // The same, only while the view shows cursors.
    void DrawMouseCursor(IOperation* op, std::uint32_t cursorType, const krt::geom::PNT_3D& position);
    void ClearMouseCursor();
    void ShowCursor(bool show) noexcept { m_showCursor = show; }
    bool IsCursorShowed() const noexcept { return m_showCursor; }
    // Width-to-height ratio of the cursor's box shapes; below 1, or not finite, becomes 1.
    void SetMouseCursorAxisRatio(double ratio) noexcept
    {
        m_cursorAxisRatio = ratio >= 1.0 && std::isfinite(ratio) ? ratio : 1.0;
    }
    double GetMouseCursorAxisRatio() const noexcept { return m_cursorAxisRatio; }
    CMouseCursorMark::CViewRepository& GetCursorMarkViewRepository() noexcept { return m_saveUnder; }

    // --- tool tip (the window layer's, shown near the cursor)
    void ShowToolTip(const krt::String& text);
    void HideToolTip();

    // --- grips of the controller's grip handler, projected into the view plane (x = +infinity: not shown)
    std::uint32_t GetNoGrips() const noexcept { return static_cast<std::uint32_t>(m_gripPositions.size()); }
    // Tested against the count.
    const krt::geom::PNT_2D& GetGripPos(std::uint32_t index) const;
    // Recomputes every position when the handler is enabled; also after every projection change (preset view,
    // SetViewSys, previous view) of this view and its slaves, so that grips stay on their entities.
    void RecalcGripPos();
    void MoveGripPos(const krt::geom::PNT_2D& delta);
    // The spatial index over the grip positions, rebuilt on first use after they changed.
    const CGripLocator& GetGripLocator() const;

    // --- view changes and previous views
    // Opens a view change; the outermost one saves the state when store and StoreMemento allow it.
    void BeginViewTransform(bool store);
    // Closes one; the outermost pushes the saved state when it changed and the view is drawable, and repaints.
    void EndViewTransform();
    void StoreMemento(bool store) noexcept { m_storeMementos = store; }
    void PushMemento();
    void PushMemento(krt::IMemento* memento);
    // Restores the latest previous view; callers test GetNoMementos first.
    virtual void PopMemento();
    void ClearMementoStack();
    std::uint32_t GetNoMementos() const noexcept { return static_cast<std::uint32_t>(m_mementos.size()); }
    // An empty outermost change: the view paints again (a GDI view also redraws in full unless a sliced draw
    // waits to resume).
    virtual void RedrawView();
    // The display lists follow the current window first, then as RedrawView.
    virtual void RegenView();

    // --- visibility
    void SetGraphVisible(bool visible, bool redraw);
    void SetImageVisible(bool visible, bool redraw);
    // The view's switch and the controller's global one. While graphics are hidden no entity is drawn.
    bool IsGraphVisible() const;
    bool IsImageVisible() const;
    void SetValidateViewControl(bool on);
    bool GetValidateViewControl() const noexcept { return m_validateViewControl; }
    // The view has painted since its last change (read by the mark drawer and the drawing manager).
    bool IsValidatedView() const noexcept { return m_validated; }
    bool IsDrawable() const noexcept { return m_drawable; }

    // --- images
    // The one raster image shown instead of the document's; the view holds a reference.
    void SetOverlayImage(CQUORImage* image);
    CQUORImage* GetOverlayImage() const noexcept { return m_overlayImage.get(); }
    // The overlay image when on (appended), else the document's images that are on, drawing by drawing in the
    // drawing manager's order, last image first, up to the data's maximum of visible images.
    void GetVisibleImages(std::vector<CQUORImage*>& out) const;

    // --- drawing manager pass-throughs
    CQuorViewDrawMgr* GetViewDrawMgr() const;
    CDisplayListManager* GetDisplayListManager() const;
    krt::geom::CWndVpt* GetWndVpt() const;
    void SetWndVpt(const krt::geom::CWndVpt& viewport);
    void ResyncWndVpt();
    void DoEnableResync(bool enable);
    krt::geom::RECT_2D GetExtentBdry() const;
    // A new iterator over the view's display lists, built first when out of date; one reference for the caller.
    krt::Ref<IDisplayEntIterator> GetDisplayEntIterator() const;
    bool IsComputationEnabled() const;
    void EnableComputation();
    void DisableComputation();
    // The strategy's ChangeWindowRect with the viewport's window; a view without a master view then copies its
    // viewport into its display-list manager.
    void OnChangeWndVptRectDL(bool resync);
    void DoEnableOpenGL(bool enable) noexcept { m_openGLEnabled = enable; }
    bool IsOpenGLEnabled() const noexcept { return m_openGLEnabled; }
    bool HasOnlyGDI() const noexcept { return m_gdiOnly; }

    // --- digitizer (messages wm::DigitizerMove and wm::DigitizerButton): handed to the controller
    virtual void OnDigitMove(const QUOR_VIEW_DIGIT_INFO& info);
    virtual void OnDigitButton(const QUOR_VIEW_DIGIT_INFO& info);
    // A right-button press at the cursor, as the digitizer's Enter button gives it.
    virtual void PostRightButtonDown();

    // --- krt::IMementable: the strategy's state
    krt::Ref<krt::IMemento> CreateMemento() const override;
    bool HasChanged(const krt::IMemento& memento) const override;

protected:
    // Restores through the strategy inside a change that saves nothing (restoring never pushes), shade mode
    // included (SetViewShadeMode), then recomputes the grip positions.
    void OnSetMemento(const krt::IMemento& memento) override;

    // --- window handlers; see the routing rule: sink first, then the operation, then the finished check
    int OnCreate() override;
    void OnDestroy() override;
    bool OnSetCursor() override;
    void OnMouseMove(std::uint32_t flags, QPoint point) override;
    void OnMouseLeave() override;
    // Every leave the window system reports, whether or not one was asked for; an enter (also back from under a
    // dialog or a menu) shows the cursor where the mouse came in, before it moves.
    void leaveEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    bool OnMouseWheel(std::uint32_t flags, short delta, QPoint screenPoint) override;
    void OnLButtonDown(std::uint32_t flags, QPoint point) override;
    void OnLButtonUp(std::uint32_t flags, QPoint point) override;
    void OnRButtonDown(std::uint32_t flags, QPoint point) override;
    void OnRButtonUp(std::uint32_t flags, QPoint point) override;
    void OnMButtonDown(std::uint32_t flags, QPoint point) override;
    void OnMButtonUp(std::uint32_t flags, QPoint point) override;
    void OnLButtonDblClk(std::uint32_t flags, QPoint point) override;
    void OnRButtonDblClk(std::uint32_t flags, QPoint point) override;
    void OnMButtonDblClk(std::uint32_t flags, QPoint point) override;
    // Control (vk 17) down: SetCtrlPressed(true) and no key-down for it (but for operations 33 and 34).
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    // Only the release of Control itself clears "control down".
    void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
    void OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnSysChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
    void OnCaptureChanged(krt::GWnd* newCapture) override;
    // A zero size makes the view not drawable: it neither paints nor pushes previous views.
    void OnSize(std::uint32_t type, int cx, int cy) override;
    void OnMove(int x, int y) override;
    void OnSetFocus(krt::GWnd* previous) override;
    void OnKillFocus(krt::GWnd* next) override;
    bool OnEraseBkgnd() override;
    // The paint sequence: sink OnPaint, BeginPaint, erase, OnPaintBegin, picture with OnPaintPreEnd, the
    // operation's OnPaint, the marks, OnPaintEnd, operationTerminated, OnPaintTerminated; an interrupted
    // sliced draw invalidates the window again.
    void OnPaint() override;
    // The digitizer's private messages.
    std::intptr_t OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    // The view's constructor joins the document's views; its destructor reports the view going and leaves.
    void AttachToDocument(CQUOR& quor);
    void DetachFromDocument(CQUOR& quor);

private:
    // krt::CSourceEvent::IEvent: the document's change bracket, forwarded to the strategy; OnEnd recomputes
    // the grip positions first when entities were modified.
    void OnBegin(krt::CSourceEvent* source) override;
    void OnEnd(krt::CSourceEvent* source) override;

    // CGripHandler::INotifier
    void OnAddGrips(std::uint32_t first) override;
    void OnRemovedEntGrips(std::uint32_t index) override;
    void OnRemovedGrips(std::span<const TGripRange> ranges) override;
    void OnRemoveAllGrips() override;
    void OnSelectGrip(std::uint32_t index) override;
    void OnUnselectGrip() override;

    // Removes and releases the grip mark, then adds a new one (flags 0) when there are grips.
    void ChangeGripMark();
    // Projects the grips from first on (x = +infinity for a grip that does not project).
    void ProjectGrips(std::uint32_t first);
    // What OnDestroy leaves: the grip handler, the controller's view list notice, the strategy, the source event.
    void LeaveWindowServices();
    // The view's drawing manager has a master view.
    bool IsSlave() const;
    // A button press offered to the sink; the operation gets a mouse move instead right after a focus change.
    template <class OperationCall>
    void RoutePress(std::uint32_t message, std::uint32_t flags, QPoint point, OperationCall call);
    void ForwardKeyToMaster(std::uint32_t message, std::uint32_t key, std::uint32_t flags);
    // Shift: the first other view that has this one as master and shows its cursor becomes the detail view.
    void BeginDetailMode();
    // The cursor mark for the type and the flags to add it with; null when the format draws no cursor.
    krt::Ref<CMouseCursorMark> GetMouseCursorMark(std::uint32_t cursorType, const krt::geom::PNT_3D& position,
                                                  std::uint32_t& flags) const;
    // The operation's finished bit after a button, key or character handler.
    void CheckOperationFinished();
    // What the last processed mouse move saw; an identical move is dropped entirely.
    bool IsMouseMoved(QPoint point);

    struct TLastMove
    {
        QPoint point{-1, -1};
        QRect clientRect{-1, -1, 0, 0};
        const IOperation* operation = nullptr;
        long operationNumber = -1;
        short logicalState = -1;
        short physicalState = -1;
        long pickedPoints = -1;
    };

    CQUOR* m_quor;
    krt::Ref<IQUORViewStrategy> m_strategy; // owns the drawing manager
    krt::Ref<IMarkDrawer> m_markDrawer;
    std::vector<krt::Ref<krt::IMemento>> m_mementos; // oldest first, at most kMaxMementos
    krt::Ref<IProjector> m_projector;                // made at window creation
    IOperation* m_operation = nullptr;               // the current one; the idle one by default
    krt::Ref<IOperation> m_idleOperation;
    krt::Ref<CMouseCursorMark> m_cursorMark;
    std::uint32_t m_changeDepth = 0;
    krt::Ref<krt::IMemento> m_pendingMemento;
    bool m_storeMementos = true;
    bool m_justFocused = false;
    bool m_drawable = false;
    bool m_validated = false;
    bool m_imagesVisible = true;
    bool m_graphVisible = true;
    bool m_noRedrawAtCreation;
    bool m_validateViewControl = false;
    bool m_showCursor = true;
    bool m_gdiOnly;
    bool m_openGLEnabled = true;
    double m_cursorAxisRatio = 1.0;
    std::uint32_t m_flags = 0;
    std::vector<krt::geom::PNT_2D> m_gripPositions;      // in the grip handler's order
    mutable std::unique_ptr<CGripLocator> m_gripLocator; // made on first use
    mutable bool m_gripLocatorStale = true;
    krt::Ref<CGripMark> m_gripMark;
    IEventNotify* m_ownSink = nullptr;
    krt::Ref<CQUORImage> m_overlayImage;
    CMouseCursorMark::CViewRepository m_saveUnder;
    bool m_focusOnMove = false;
    bool m_focusInEditCommand = false;
    bool m_controlDown = false;
    bool m_detailMode = false;
    TLastMove m_lastMove;
    bool m_leaveTracked = false;
    bool m_mouseInView = false;     // from a move in the view to its leave
    QPoint m_restingPoint;          // where the mouse was last seen in the view, in client pixels
    bool m_followPosted = false;    // FollowRestingMouse is on its way
    bool m_created = false;         // between OnCreate and OnDestroy
    bool m_strategyAttached = true; // until the strategy's Detach
    QPoint m_detailAnchor;
    CQUORView* m_detailView = nullptr;
};
