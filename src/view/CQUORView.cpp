/*
 * Routes window input to the event sink and the current operation, and keeps a view's picture,
 * marks, grips and saved windows in step with the document. Most mouse and key handlers hold the
 * operation, ask the sink, pass the event on if the sink returns true, and finally check whether
 * the operation has ended. Drawing goes through the strategy and its drawing manager.
 * BeginViewTransform and EndViewTransform share a depth counter that decides when a previous view
 * is saved and a repaint requested. A view that has a master sends its keys there and bypasses the
 * sink for left and right presses and the wheel.
 */
#include "view/CQUORView.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "displaylist/iter/IDisplayEntIterator.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "operations/base/IOperation.h"
#include "operations/grips/CGripMark.h"
#include "operations/grips/IGrip.h"
#include "platform/geometry/WndVpt.h"
#include "platform/image/CQUORImage.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/window/GDC.h"
#include "platform/window/InputRouter.h"
#include "prompt/dyninput/CDynInput.h"
#include "prompt/protocol/CPromptInterface.h"
#include "resources/strings/Str.h"
#include "select/iter/CSelectedEntTable.h"
#include "view/IMark.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/marks/IMarkDrawer.h"
#include "view/projector/IProjector.h"
#include "view/strategy/CQUORViewSetter.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCursor>
#include <QtGui/QEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace wm = krt::wm;
namespace vk = krt::vk;
namespace mb = krt::mb;

namespace {

// The first click on a view that is not active is posted again once; this says that the click coming back is
// that one. One flag for every view: they all run on the GUI thread.
bool s_activationClick = false;

// The operations that see the Control key itself (attribute edit and attribute move).
constexpr long kAttributeEdit = 33;
constexpr long kAttributeMove = 34;
// The erase command that the Delete key runs on a selection.
constexpr long kEraseCommand = 35;

// OnMouseWheel uses the reciprocals of these to undo a step, about 0.73 and 1.59. The old window
// comes back only if they equal the factors with which the step was made.
constexpr double kWheelInFactor = 1.37;
constexpr double kWheelOutFactor = 0.63;

// A view that owns its display lists hands them its viewport after every change of window: lists built before the
// next paint (for a pick, a snap or a mark) are then tessellated at the zoom the view shows.
void HandViewportToLists(CQuorViewDrawMgr& drawMgr)
{
    if (!drawMgr.GetMasterView())
        if (CDisplayListManager* lists = drawMgr.GetDisplayListManager())
            lists->GetWndVpt() = *drawMgr.GetWndVpt();
}

TViewPixel ToPixel(QPoint point)
{
    // View pixels are 16-bit signed values, so a position left of or above the view keeps its
    // negative sign.
    return {static_cast<std::int16_t>(point.x()), static_cast<std::int16_t>(point.y())};
}

// Keeps the view's operation alive while one of its handlers runs (the handler may end it).
krt::Ref<IOperation> Hold(IOperation* op)
{
    return krt::Ref<IOperation>(op);
}

// The dynamic input's windows follow the cursor at this client point of the view.
void TellDynInputCursor(const CQUORView& view, CDynInput& dynInput, QPoint point)
{
    const int size = static_cast<int>(GetMouseCursorInfo().GetSize());
    // The windows sit below the cursor and half its size to the left: size 20 at (100, 50) gives
    // (90, 70) before the change to screen coordinates.
    const QPoint screen = view.clientToScreen(QPoint(point.x() - size / 2, point.y() + size));
    dynInput.OnMouseMove(screen.x(), screen.y());
}

} // namespace

// The strategy's reference is adopted, so the caller gives it up. The document is a plain pointer
// that the destructor still uses, so it must outlive the view. Renderers and projector are missing
// until OnCreate, because they need the window.
CQUORView::CQUORView(CQUOR* quor, IQUORViewStrategy* strategy, bool noRedrawAtCreation, bool gdiOnly, krt::GWnd* parent,
                     const krt::GModule* module, krt::GThread* /*thread*/)
    : krt::GWnd(parent, module ? *module : krt::GModule::Library()), m_quor(quor),
      m_strategy(krt::Ref<IQUORViewStrategy>::Adopt(strategy)), m_noRedrawAtCreation(noRedrawAtCreation),
      m_gdiOnly(gdiOnly)
{
    // PushMemento drops the oldest entry at this limit, so the vector does not have to grow again.
    m_mementos.reserve(kMaxMementos);
    // The view's window class asks for no double clicks: two quick clicks are two points.
    SetDoubleClicks(false);
    AttachToDocument(*m_quor);
    m_markDrawer = krt::Ref<IMarkDrawer>::Adopt(new IMarkDrawer(this, m_quor->GetMarkVector()));
    m_quor->GetQuorSourceEvent()->Register(this);
    m_strategy->Attach(this);
    m_idleOperation = m_quor->createIdle();
    // The current operation is a plain pointer. Between commands it points to the idle operation,
    // which the view owns.
    m_operation = m_idleOperation.get();
    if (m_operation)
        m_operation->Attach(this);
}

CQUORView::~CQUORView()
{
    // A view deleted without DestroyWindow still leaves everything it joined.
    if (m_created)
        LeaveWindowServices();
    if (m_quor->GetActiveView() == this)
        m_quor->SetActiveView(this, false);
    // No other view keeps this one as its master or its detail view.
    for (std::uint32_t i = 0; i < m_quor->GetNoViews(); ++i) {
        CQUORView* other = m_quor->GetView(i);
        if (other == this)
            continue;
        if (CQuorViewDrawMgr* drawMgr = other->GetViewDrawMgr(); drawMgr && drawMgr->GetMasterView() == this)
            drawMgr->ForgetMasterView();
        // A view that was showing its detail through this one leaves detail mode and gets its
        // cursor back; otherwise it would keep a dangling pointer and a hidden cursor.
        if (other->m_detailView == this) {
            other->m_detailView = nullptr;
            other->m_detailMode = false;
            other->m_showCursor = true;
        }
    }
    // The active operation may still refer to this view's projector, which is destroyed further
    // down, so it has to let go first.
    if (IOperation* current = m_quor->GetActiveOperation(); current && m_projector)
        current->ForgetProjector(m_projector.get());
    m_quor->ForgetViewInOperations(this);
    // The document would keep using the sink installed by this view; null takes it off.
    if (m_ownSink && &m_quor->GetEventNotify() == m_ownSink)
        m_quor->SetEventNotify(nullptr);
    if (m_gripMark) {
        // The drawer is given plain pointers to marks, so the mark is taken out before its
        // reference is released.
        m_markDrawer->Remove(m_gripMark.get());
        m_gripMark.reset();
    }
    m_operation = nullptr;
    m_idleOperation.reset();
    m_projector.reset();
    // LeaveWindowServices has already detached the strategy when the window was destroyed in the
    // normal way; the flag prevents a second Detach.
    if (m_strategyAttached) {
        m_strategy->Detach();
        m_strategyAttached = false;
    }
    m_quor->GetQuorSourceEvent()->Unregister(this);
    // From here on GetViewDrawMgr returns null, so nothing below may use the drawing manager.
    m_strategy.reset();
    ClearMementoStack();
    m_pendingMemento.reset();
    m_markDrawer.reset();
    m_overlayImage.reset();
    m_cursorMark.reset();
    DetachFromDocument(*m_quor);
}

void CQUORView::AttachToDocument(CQUOR& quor)
{
    quor.Attach(this);
}

void CQUORView::DetachFromDocument(CQUOR& quor)
{
    quor.Detach(this);
}

CQUOR& CQUORView::GetQUOR() const
{
    return *m_quor;
}

qor::CQuorSourceEvent& CQUORView::GetQuorSourceEvent() const
{
    return *m_quor->GetQuorSourceEvent();
}

// --- operation and sink

void CQUORView::SetOperation(IOperation* op)
{
    // Null stands for the end of a command and brings back the idle operation.
    m_operation = op ? op : m_idleOperation.get();
    if (!m_operation)
        return;
    const krt::Ref<IOperation> hold = Hold(m_operation);
    m_operation->Attach(this);
    // An operation may be complete as soon as it is attached, without input that would lead to the
    // usual check.
    if (m_operation->IsFinished())
        m_quor->operationTerminated();
    FollowRestingMouse();
}

void CQUORView::FollowRestingMouse()
{
    // One posted move is enough however often the operation changes before it runs, and without
    // the mouse in the view there is no point to send.
    if (m_followPosted || !m_mouseInView)
        return;
    m_followPosted = true;
    // The move the mouse would make, through the window layer as any other; it is dropped with the view.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the move is sent, so that an operation started by the move can ask
            // for another one.
            m_followPosted = false;
            const krt::InputRouter& input = krt::InputRouter::Instance();
            // A dialog or a menu that a handler runs blocks the view's input, and so this move.
            if (!m_mouseInView || input.Buttons() != Qt::NoButton || QApplication::activeModalWidget() ||
                QApplication::activePopupWidget())
                return;
            const double ratio = devicePixelRatioF();
            // The resting point is kept in physical pixels while Qt events use logical ones: at a
            // ratio of 1.5, pixel 300 becomes 200.
            const QPointF at(m_restingPoint.x() / ratio, m_restingPoint.y() / ratio);
            QMouseEvent move(QEvent::MouseMove, at, mapToGlobal(at), Qt::NoButton, Qt::NoButton, input.Modifiers());
            // Not the user's move: the keyboard focus stays where it is.
            const bool focusOnMove = std::exchange(m_focusOnMove, false);
            const bool focusInEdit = std::exchange(m_focusInEditCommand, false);
            QCoreApplication::sendEvent(this, &move);
            // A handler may have asked for the focus during the move, so the saved flags are
            // merged with the present ones instead of overwriting them.
            m_focusOnMove = m_focusOnMove || focusOnMove;
            m_focusInEditCommand = m_focusInEditCommand || focusInEdit;
        },
        Qt::QueuedConnection);
}

IEventNotify& CQUORView::GetEventNotify() const
{
    return m_ownSink ? *m_ownSink : m_quor->GetDefaultEventNotify();
}

IEventNotify* CQUORView::SetEventNotify(IEventNotify* sink)
{
    IEventNotify* previous = std::exchange(m_ownSink, sink);
    // If the document is using the sink that is being taken away, it must drop it as well. The
    // previous sink is returned so that the caller can put it back.
    if (!sink && previous && &m_quor->GetEventNotify() == previous)
        m_quor->SetEventNotify(nullptr);
    return previous;
}

// --- activation and focus

void CQUORView::ActivateView(bool active)
{
    // While the dynamic input holds the focus, the change of focus between it and the view must
    // not change the active view, in either direction.
    if (CPromptInterface::GetInstance().HasDynInputFocus())
        return;
    m_quor->SetActiveView(this, active);
}

void CQUORView::FocusInEditCommand(bool inEdit)
{
    if (GetViewDrawMgr()->GetMasterView())
        return;
    // Entering the edit command only sets the flag, and the next mouse move in the view takes the
    // focus back. Leaving it takes the focus at once.
    m_focusInEditCommand = inEdit;
    if (!inEdit)
        setFocus();
}

void CQUORView::SetKeyboardFocus()
{
    setFocus();
}

void CQUORView::TransformMouseCoord(int x, int y, krt::geom::PNT_2D& out) const
{
    if (!m_detailMode) {
        out = {static_cast<double>(x), static_cast<double>(y)};
        return;
    }
    const QPoint anchor = screenToClient(m_detailAnchor);
    // In detail mode movement is slowed around the anchor: with factor 4 and the anchor at x =
    // 100, a mouse at 140 counts as 110. The anchor is stored in screen coordinates and has to be
    // converted first.
    const double f = GetEventNotify().GetDetailsZoomFactor();
    out = {(x - anchor.x()) / f + anchor.x(), (y - anchor.y()) / f + anchor.y()};
}

// --- marks and the cursor

void CQUORView::AddMark(IMark* mark, std::uint32_t flags)
{
    m_markDrawer->Add(mark, flags);
}

void CQUORView::RemoveMark(IMark* mark)
{
    m_markDrawer->Remove(mark);
}

void CQUORView::DrawMouseCursor(std::uint32_t cursorType, const krt::geom::PNT_3D& position)
{
    // A view has one cursor mark at a time, so the old one goes first; the kind None therefore
    // just clears the cursor.
    ClearMouseCursor();
    if (cursorType == CursorKind::None)
        return;
    std::uint32_t flags = 0;
    m_cursorMark = GetMouseCursorMark(cursorType, position, flags);
    if (m_cursorMark)
        m_markDrawer->Add(m_cursorMark.get(), flags | MarkFlag::Kept | MarkFlag::ErasableInPlace);
}

void CQUORView::DrawMouseCursor(IOperation* /*op*/, std::uint32_t cursorType, const krt::geom::PNT_3D& position)
{
    // During detail mode the request is ignored, and an existing cursor mark stays where it is.
    if (m_showCursor)
        DrawMouseCursor(cursorType, position);
}

void CQUORView::ClearMouseCursor()
{
    // Moving the reference out empties the member first and keeps the mark alive until the drawer
    // has removed it.
    if (const krt::Ref<CMouseCursorMark> old = std::move(m_cursorMark))
        m_markDrawer->Remove(old.get());
}

krt::Ref<CMouseCursorMark> CQUORView::GetMouseCursorMark(std::uint32_t cursorType, const krt::geom::PNT_3D& position,
                                                         std::uint32_t& flags) const
{
    bool inverted = false;
    const CMouseCursorMark::ShapeDrawer drawer =
        CMouseCursorMark::SelectShape(cursorType, GetMouseCursorInfo().GetFormat(), inverted);
    if (!drawer)
        return {};
    // With non-inverted cursors switched off in the document, the cursor is inverted whatever its
    // shape asked for.
    if (!m_quor->AreNotXORredMouseCursorEnabled())
        inverted = true;
    flags = inverted ? MarkFlag::Invertible : 0u;
    return krt::MakeRef<CMouseCursorMark>(drawer, position);
}

// --- tool tip

void CQUORView::ShowToolTip(const krt::String& text)
{
    krt::GWnd::ShowToolTip(text);
}

void CQUORView::HideToolTip()
{
    krt::GWnd::HideToolTip();
}

// --- grips

const krt::geom::PNT_2D& CQUORView::GetGripPos(std::uint32_t index) const
{
    // An infinite x marks a grip that is not shown; an index out of range gets the same answer.
    static const krt::geom::PNT_2D kNotShown{std::numeric_limits<double>::infinity(), 0.0};
    return index < m_gripPositions.size() ? m_gripPositions[index] : kNotShown;
}

void CQUORView::ProjectGrips(std::uint32_t first)
{
    CGripHandler& handler = m_quor->GetGripHandler();
    // Positions run parallel to the handler's grips: entry i belongs to grip i. Entries before
    // first are kept as they are.
    m_gripPositions.resize(handler.GetNoGrips());
    for (std::uint32_t i = first; i < m_gripPositions.size(); ++i) {
        krt::geom::PNT_2D& projected = m_gripPositions[i];
        // Starting from the hidden value covers a missing grip and a missing projector. It is set
        // again after a failed projection, which may have written to the point.
        projected = {std::numeric_limits<double>::infinity(), 0.0};
        const IGrip* grip = handler.GetGrip(i);
        krt::geom::PNT_3D position;
        if (grip && m_projector && !m_projector->To2D(grip->GetPos(position), projected))
            projected.x = std::numeric_limits<double>::infinity();
    }
}

void CQUORView::RecalcGripPos()
{
    if (!m_quor->GetGripHandler().IsEnabled())
        return;
    ProjectGrips(0);
    if (!m_gripPositions.empty())
        ChangeGripMark();
}

void CQUORView::MoveGripPos(const krt::geom::PNT_2D& delta)
{
    if (!m_quor->GetGripHandler().IsEnabled())
        return;
    // Shifting replaces a new projection when the whole picture moves by a pixel offset. An
    // infinite x stays infinite, so hidden grips remain hidden.
    for (krt::geom::PNT_2D& position : m_gripPositions) {
        position.x += delta.x;
        position.y += delta.y;
    }
    if (!m_gripPositions.empty())
        ChangeGripMark();
}

void CQUORView::OnAddGrips(std::uint32_t first)
{
    // New grips can be added only to a list that holds exactly those before them: with 3 positions
    // held, first must be 3. Otherwise the indexes would no longer match the handler's.
    if (first != m_gripPositions.size())
        return;
    ProjectGrips(first);
    if (!m_gripPositions.empty())
        ChangeGripMark();
}

void CQUORView::OnRemovedEntGrips(std::uint32_t index)
{
    if (index >= m_gripPositions.size())
        return;
    CGripHandler& handler = m_quor->GetGripHandler();
    // The handler is still asked for the grip at this index, so the call has to come before the
    // handler drops it.
    const IGrip* removed = handler.GetGrip(index);
    const qor::CEnt* ent = removed ? removed->GetEnt() : nullptr;
    const std::uint32_t last = std::min<std::uint32_t>(handler.GetNoGrips(), GetNoGrips()) - 1;
    // Walks from the back down to index, so an erased entry does not shift those still to be
    // visited: with index 2 and last 5 the order is 5, 4, 3, 2.
    for (std::uint32_t i = last + 1; i-- > index;)
        if (const IGrip* grip = handler.GetGrip(i); grip && grip->GetEnt() == ent)
            m_gripPositions.erase(m_gripPositions.begin() + i);
    ChangeGripMark();
}

void CQUORView::OnRemovedGrips(std::span<const TGripRange> ranges)
{
    // The runs are ascending and disjoint: one pass keeps what lies between them.
    std::size_t write = 0;
    std::size_t read = 0;
    for (const TGripRange& range : ranges) {
        // For example, seven positions with the runs {1, 2} and {5, 1} keep entries 0, 3, 4 and 6.
        // Clamping to the size held leaves runs beyond the end without effect.
        const std::size_t first = std::min<std::size_t>(range.first, m_gripPositions.size());
        while (read < first)
            m_gripPositions[write++] = m_gripPositions[read++];
        read = std::min<std::size_t>(first + range.count, m_gripPositions.size());
    }
    while (read < m_gripPositions.size())
        m_gripPositions[write++] = m_gripPositions[read++];
    m_gripPositions.resize(write);
    ChangeGripMark();
}

const CGripLocator& CQUORView::GetGripLocator() const
{
    if (!m_gripLocator)
        m_gripLocator = std::make_unique<CGripLocator>();
    // The locator is rebuilt at the first query after a change, so several changes in a row cost
    // one rebuild.
    if (m_gripLocatorStale) {
        m_gripLocator->Rebuild(m_gripPositions);
        m_gripLocatorStale = false;
    }
    return *m_gripLocator;
}

void CQUORView::OnRemoveAllGrips()
{
    m_gripPositions.clear();
    m_gripLocatorStale = true;
    if (const krt::Ref<CGripMark> old = std::move(m_gripMark))
        m_markDrawer->Remove(old.get());
}

void CQUORView::OnSelectGrip(std::uint32_t index)
{
    if (index < m_gripPositions.size())
        ChangeGripMark();
}

void CQUORView::OnUnselectGrip()
{
    ChangeGripMark();
}

void CQUORView::ChangeGripMark()
{
    // Callers have usually just changed positions, so the locator is marked stale together with
    // the mark. A new mark replaces the old one, and with no positions left none is made.
    m_gripLocatorStale = true;
    if (const krt::Ref<CGripMark> old = std::move(m_gripMark))
        m_markDrawer->Remove(old.get());
    if (!m_gripPositions.empty()) {
        m_gripMark = krt::MakeRef<CGripMark>();
        m_markDrawer->Add(m_gripMark.get(), 0);
    }
}

// --- view changes and previous views

void CQUORView::BeginViewTransform(bool store)
{
    const std::uint32_t depth = m_changeDepth++;
    // Only the outermost change saves the starting window. A nested one that asks for storing is
    // ignored, so a compound change becomes one previous view.
    if (depth == 0 && store && m_storeMementos)
        m_pendingMemento = CreateMemento();
}

void CQUORView::EndViewTransform()
{
    // An end without a beginning is ignored, and inner ends only lower the count; the rest runs
    // once, at the outermost end.
    if (m_changeDepth == 0 || --m_changeDepth != 0)
        return;
    if (const krt::Ref<krt::IMemento> pending = std::move(m_pendingMemento)) {
        // The window is saved only if it really differs, so going back does not step through
        // identical views. A view that is not drawable saves nothing.
        if (m_drawable && HasChanged(*pending))
            PushMemento(pending.get());
    }
    m_validated = false;
    Invalidate(true);
}

void CQUORView::PushMemento(krt::IMemento* memento)
{
    if (!memento)
        return;
    if (m_mementos.size() >= kMaxMementos)
        m_mementos.erase(m_mementos.begin());
    m_mementos.emplace_back(memento);
}

void CQUORView::PushMemento()
{
    const krt::Ref<krt::IMemento> memento = CreateMemento();
    PushMemento(memento.get());
}

void CQUORView::PopMemento()
{
    if (m_mementos.empty())
        return;
    const krt::Ref<krt::IMemento> memento = std::move(m_mementos.back());
    // The entry leaves the stack before it is applied, so anything that happens during the restore
    // finds the stack already shortened.
    m_mementos.pop_back();
    SetMemento(*memento); // applies the restored window to the display lists too
}

void CQUORView::ClearMementoStack()
{
    m_mementos.clear();
}

void CQUORView::RedrawView()
{
    // Raises the depth directly to open a change that saves no previous view. Inside a running
    // change EndViewTransform only lowers the count again, and the outer end requests the repaint.
    ++m_changeDepth;
    EndViewTransform();
    // GDI only: the picture is drawn again in full unless a sliced draw waits to resume.
    CQuorViewDrawMgr& drawMgr = m_strategy->GetDrawMgr();
    if (!drawMgr.IsDrawInterrupted())
        drawMgr.InvalidateAll();
}

void CQUORView::RegenView()
{
    GetViewDrawMgr()->RefreshLocalOrigin();
    RedrawView();
}

krt::Ref<krt::IMemento> CQUORView::CreateMemento() const
{
    return m_strategy->CreateMemento();
}

bool CQUORView::HasChanged(const krt::IMemento& memento) const
{
    return m_strategy->HasChanged(memento);
}

void CQUORView::OnSetMemento(const krt::IMemento& memento)
{
    ++m_changeDepth; // a change without a pending memento: restoring saves nothing
    m_strategy->SetMemento(memento);
    // Grips are projected after the window is restored, since their positions depend on it.
    RecalcGripPos();
    EndViewTransform();
    // The strategy puts the saved viewport back as it stands, and the picture kept need not know: the lists'
    // window still fits the restored one, so nothing marks it for drawing again. Told of the window as after
    // any change of it, the view shows the restored window and not the one it left, whoever restores it (the
    // previous views, or a command going back to where it started).
    m_strategy->ChangeWindowRect(GetWndVpt()->GetWindowRect(), true);
}

// --- visibility

void CQUORView::SetGraphVisible(bool visible, bool redraw)
{
    if (visible == m_graphVisible)
        return;
    m_graphVisible = visible;
    if (m_created && redraw)
        RedrawView();
}

void CQUORView::SetImageVisible(bool visible, bool redraw)
{
    m_imagesVisible = visible;
    if (m_created && redraw)
        RedrawView();
}

bool CQUORView::IsGraphVisible() const
{
    // The view's switch and the document's must both be on; the images below follow the same rule.
    return m_graphVisible && m_quor->IsGraphVisible();
}

bool CQUORView::IsImageVisible() const
{
    return m_imagesVisible && m_quor->IsImageVisible();
}

void CQUORView::SetValidateViewControl(bool on)
{
    m_validateViewControl = on;
    if (on)
        RedrawView();
}

// --- images

void CQUORView::SetOverlayImage(CQUORImage* image)
{
    m_overlayImage = krt::Ref<CQUORImage>(image);
    Invalidate(true);
}

void CQUORView::GetVisibleImages(std::vector<CQUORImage*>& out) const
{
    if (m_overlayImage) {
        if (m_overlayImage->IsOn())
            out.push_back(m_overlayImage.get());
        // An overlay image replaces the document's images altogether. Even when it is switched
        // off, none of the others is listed.
        return;
    }
    const std::uint32_t count = m_quor->GetNoImages();
    if (count == 0)
        return;
    out.clear();
    out.reserve(count);
    qor::CData& data = *m_quor->GetData();
    const std::uint32_t maximum = data.GetNoMaxVisibImages();
    const qor::CDrawingManager& drawings = data.GetDrawingManager();
    for (std::uint32_t d = 0; d < drawings.GetNoDrawings(); ++d) {
        const qor::CDrawing& drawing = *drawings.GetDrawingAtPos(d);
        // Images are taken from the last to the first, and the limit counts across all drawings.
        // With a limit of 2 and images 0, 1 and 2 switched on, the list is 2, 1. An image that is
        // off or of another class does not use up a place.
        for (std::uint32_t i = drawing.GetNoImages(); i-- > 0;) {
            if (out.size() >= maximum)
                return;
            auto* image = dynamic_cast<CQUORImage*>(drawing.GetImage(i));
            if (image && image->IsOn())
                out.push_back(image);
        }
    }
}

// --- drawing manager pass-throughs

CQuorViewDrawMgr* CQUORView::GetViewDrawMgr() const
{
    // Null once the destructor has released the strategy, which is why the destructor tests the
    // result for other views. Other callers here use it untested and rely on a living strategy.
    return m_strategy ? &m_strategy->GetDrawMgr() : nullptr;
}

CDisplayListManager* CQUORView::GetDisplayListManager() const
{
    return GetViewDrawMgr()->GetDisplayListManager();
}

krt::geom::CWndVpt* CQUORView::GetWndVpt() const
{
    return GetViewDrawMgr()->GetWndVpt();
}

void CQUORView::SetWndVpt(const krt::geom::CWndVpt& viewport)
{
    GetViewDrawMgr()->SetWndVpt(viewport);
}

void CQUORView::ResyncWndVpt()
{
    CQUORViewSetter setter(this, true);
    setter.ResyncWndVpt();
}

void CQUORView::DoEnableResync(bool enable)
{
    GetViewDrawMgr()->DoEnableResync(enable);
}

krt::geom::RECT_2D CQUORView::GetExtentBdry() const
{
    krt::geom::RECT_2D extent;
    GetViewDrawMgr()->GetExtentBdry(extent);
    return extent;
}

krt::Ref<IDisplayEntIterator> CQUORView::GetDisplayEntIterator() const
{
    CDisplayListManager* lists = GetDisplayListManager();
    return lists ? lists->GetDisplayEntIterator() : krt::Ref<IDisplayEntIterator>();
}

bool CQUORView::IsComputationEnabled() const
{
    return GetViewDrawMgr()->IsComputationEnabled();
}

void CQUORView::EnableComputation()
{
    GetViewDrawMgr()->EnableComputation();
}

void CQUORView::DisableComputation()
{
    GetViewDrawMgr()->DisableComputation();
}

void CQUORView::OnChangeWndVptRectDL(bool resync)
{
    CQuorViewDrawMgr& drawMgr = *GetViewDrawMgr();
    m_strategy->ChangeWindowRect(drawMgr.GetWndVpt()->GetWindowRect(), resync);
    // Done after the strategy has taken the window, so the lists receive the viewport as it stands
    // then.
    HandViewportToLists(drawMgr);
}

// --- digitizer

void CQUORView::OnDigitMove(const QUOR_VIEW_DIGIT_INFO& info)
{
    m_quor->OnDigitMoveNotify(&info, m_operation);
}

void CQUORView::OnDigitButton(const QUOR_VIEW_DIGIT_INFO& info)
{
    m_quor->OnDigitButtonNotify(&info, m_operation);
}

void CQUORView::PostRightButtonDown()
{
    const QPoint cursor = screenToClient(CurrentMessage().pt);
    // The position is packed as in a mouse message, x in the low and y in the high 16 bits: (10,
    // 20) becomes 0x14000A. The masks keep a negative x from spilling into y.
    postMessage(wm::RButtonDown, 0, static_cast<std::intptr_t>((cursor.y() & 0xFFFF) << 16 | (cursor.x() & 0xFFFF)));
}

std::intptr_t CQUORView::OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (message == wm::DigitizerMove || message == wm::DigitizerButton) {
        // The message carries a pointer to the sender's data, which must stay valid until the
        // handler returns. A null pointer is ignored, and the message still counts as handled.
        const auto* info = reinterpret_cast<const QUOR_VIEW_DIGIT_INFO*>(lParam);
        if (info) {
            if (message == wm::DigitizerMove)
                OnDigitMove(*info);
            else
                OnDigitButton(*info);
        }
        return 0;
    }
    return krt::GWnd::OnMessage(message, wParam, lParam);
}

// --- window life

int CQUORView::OnCreate()
{
    const int result = krt::GWnd::OnCreate();
    // The projector reads the projection of the renditions that CreateRenderers makes.
    m_strategy->CreateRenderers(*this);
    m_projector = m_strategy->CreateProjector();
    if (!m_noRedrawAtCreation)
        GetViewDrawMgr()->InvalidateAll();
    m_quor->GetGripHandler().AddNotifier(this);
    // From now on OnDestroy or the destructor has services to leave; LeaveWindowServices clears
    // the flag, so that happens once.
    m_created = true;
    TrackMouseLeave();
    return result;
}

void CQUORView::OnDestroy()
{
    if (m_created)
        LeaveWindowServices();
    krt::GWnd::OnDestroy();
}

void CQUORView::LeaveWindowServices()
{
    // Cleared first, so that a destruction triggered by one of the notices below does not run
    // these steps again.
    m_created = false;
    m_validated = false;
    m_quor->GetGripHandler().RemoveNotifier(this);
    m_quor->NotifyViewDestroy(this);
    // The device context is given back while the strategy is still attached to the view.
    m_strategy->ReleaseViewDC();
    m_strategy->Detach();
    m_strategyAttached = false;
    m_quor->GetQuorSourceEvent()->Unregister(this);
    HideToolTip();
}

// --- document changes

void CQUORView::OnBegin(krt::CSourceEvent* source)
{
    m_strategy->OnBegin(source);
}

void CQUORView::OnEnd(krt::CSourceEvent* source)
{
    // Grips are projected again only if entities were modified, and before the strategy handles
    // the end of the change.
    if (!GetQuorSourceEvent().GetModifiedEnts().IsEmpty())
        RecalcGripPos();
    m_strategy->OnEnd(source);
}

// --- input routing: the sink first, then the operation, then the finished check

bool CQUORView::IsSlave() const
{
    return GetViewDrawMgr()->GetMasterView() != nullptr;
}

void CQUORView::CheckOperationFinished()
{
    // Asks the present operation, not the one a handler held at its start, because a handler may
    // have replaced it.
    if (m_operation && m_operation->IsFinished())
        m_quor->operationTerminated();
}

bool CQUORView::IsMouseMoved(QPoint point)
{
    const IOperation* op = m_quor->GetActiveOperation();
    TLastMove now;
    now.point = point;
    now.clientRect = getClientRect();
    now.operation = op;
    // A move to the same pixel is still passed on if the operation, its state or its number of
    // picked points has changed. That lets the move posted by FollowRestingMouse reach a new
    // operation although the mouse has not moved.
    if (op) {
        now.operationNumber = op->GetNoOperation();
        now.logicalState = op->GetNoState();
        now.physicalState = op->GetPhysicalState();
        now.pickedPoints = op->GetNoPntSelected();
    }
    if (now.point == m_lastMove.point && now.clientRect == m_lastMove.clientRect &&
        now.operation == m_lastMove.operation && now.operationNumber == m_lastMove.operationNumber &&
        now.logicalState == m_lastMove.logicalState && now.physicalState == m_lastMove.physicalState &&
        now.pickedPoints == m_lastMove.pickedPoints)
        return false;
    m_lastMove = now;
    return true;
}

void CQUORView::OnMouseMove(std::uint32_t flags, QPoint point)
{
    CDynInput* dynInput = IsSlave() ? nullptr : CDynInput::GetInstance();
    if (dynInput && !dynInput->AcceptsMouseMove())
        return;
    m_mouseInView = true;
    // Recorded before the repeat test, so the resting point is known even if the move is then
    // dropped.
    m_restingPoint = point;
    if (!IsMouseMoved(point))
        return;
    if (m_focusOnMove || m_focusInEditCommand) {
        setFocus();
        m_focusOnMove = m_focusInEditCommand = false;
    }
    const krt::Ref<IOperation> op = Hold(m_operation);
    CQuorViewDrawMgr& drawMgr = *GetViewDrawMgr();
    // The sink and the operation may draw while they handle the move, so both calls stand between
    // DoBeginDraw and DoEndDraw.
    drawMgr.DoBeginDraw(false, true, true);
    krt::GWnd::OnMouseMove(flags, point);
    if (GetEventNotify().OnMouseMove(this, m_quor->GetActiveOperation(), flags, ToPixel(point)) && op)
        op->OnMouseMove(flags, ToPixel(point));
    m_justFocused = false;
    drawMgr.DoEndDraw(true);
    if (!m_leaveTracked)
        TrackMouseLeave();
    else
        m_leaveTracked = false;
    if (dynInput)
        TellDynInputCursor(*this, *dynInput, point);
}

void CQUORView::leaveEvent(QEvent* event)
{
    m_mouseInView = false;
    krt::GWnd::leaveEvent(event);
}

void CQUORView::enterEvent(QEnterEvent* event)
{
    krt::GWnd::enterEvent(event);
    const double ratio = devicePixelRatioF();
    // Qt reports logical positions, and rounding down selects the physical pixel that contains the
    // point: 10.4 at a ratio of 1.5 is 15.6, so pixel 15.
    m_restingPoint = QPoint(static_cast<int>(std::floor(event->position().x() * ratio)),
                            static_cast<int>(std::floor(event->position().y() * ratio)));
    m_mouseInView = true;
    // A view that appears under a resting mouse gets no move of its own, so one is posted.
    FollowRestingMouse();
}

void CQUORView::OnMouseLeave()
{
    m_mouseInView = false;
    krt::GWnd::OnMouseLeave();
    // The operation is told once; a later mouse move clears the flag, and the next leave counts
    // again.
    if (m_leaveTracked)
        return;
    m_leaveTracked = true;
    if (const krt::Ref<IOperation> op = Hold(m_operation))
        op->OnMouseLeave(0, 0);
}

bool CQUORView::OnMouseWheel(std::uint32_t flags, short delta, QPoint screenPoint)
{
    const bool result = krt::GWnd::OnMouseWheel(flags, delta, screenPoint);
    const krt::Ref<IOperation> op = Hold(m_operation);
    if (IsSlave()) {
        if (op)
            op->OnMouseWheel(flags, delta, ToPixel(screenPoint));
        return result;
    }
    // The wheel's position is passed on in screen coordinates, unlike the client points of the
    // other mouse handlers.
    if (GetEventNotify().OnMouseWheel(this, m_quor->GetActiveOperation(), flags, delta, ToPixel(screenPoint)) && op)
        op->OnMouseWheel(flags, delta, ToPixel(screenPoint));
    if (!m_strategy->UpdateWindowRect(GetWndVpt()->GetWindowRect(), true)) {
        // The display lists cannot follow: the zoom is undone.
        const double factor = delta > 0 ? 1.0 / kWheelInFactor : 1.0 / kWheelOutFactor;
        // ZoomWindow works around a client point, so the wheel's screen position is converted to
        // leave the same spot fixed as the undone step.
        const QPoint client = screenToClient(screenPoint);
        {
            // The inner block ends the setter's life before the message is shown.
            CQUORViewSetter setter(this, false);
            setter.ZoomWindow(client.x(), client.y(), factor);
        }
        // The factor is that of the undoing step, so a value below 1 means the user was zooming
        // in: a positive delta gives 1 / 1.37, about 0.73.
        const qor::Str message = factor < 1.0 ? qor::Str::CannotZoomInFurther : qor::Str::CannotZoomOutFurther;
        CPromptInterface::GetInstance().ShowMessage(static_cast<std::uint32_t>(message));
    }
    HandViewportToLists(*GetViewDrawMgr());
    return result;
}

template <class OperationCall>
void CQUORView::RoutePress(std::uint32_t message, std::uint32_t flags, QPoint point, OperationCall call)
{
    const krt::Ref<IOperation> op = Hold(m_operation);
    IEventNotify& sink = GetEventNotify();
    IOperation* current = m_quor->GetActiveOperation();
    bool accepted = false;
    switch (message) {
    case wm::LButtonDown:
        accepted = sink.OnLButtonDown(this, current, flags, ToPixel(point));
        break;
    case wm::RButtonDown:
        accepted = sink.OnRButtonDown(this, current, flags, ToPixel(point));
        break;
    default:
        accepted = sink.OnMButtonDown(this, current, flags, ToPixel(point));
        break;
    }
    if (accepted && op) {
        // The press that follows gaining the focus is given to the operation as a move: it places
        // the cursor and picks nothing.
        if (m_justFocused)
            op->OnMouseMove(flags, ToPixel(point));
        else
            call(*op);
    }
    m_justFocused = false;
    CheckOperationFinished();
}

void CQUORView::OnLButtonDown(std::uint32_t flags, QPoint point)
{
    const krt::Ref<IOperation> op = Hold(m_operation);
    if (IsSlave()) {
        krt::GWnd::OnLButtonDown(flags, point);
        if (op)
            op->OnLButtonDown(flags, ToPixel(point));
        return;
    }
    krt::GWnd::OnLButtonDown(flags, point);
    const std::intptr_t lParam = static_cast<std::intptr_t>((point.y() & 0xFFFF) << 16 | (point.x() & 0xFFFF));
    // In an inactive view the first click sets the flag and is posted back. When it returns, it
    // takes the focus and is turned into a move, so activating a view picks no point. The flag has
    // to be tested before the active view, or the returning click would be posted again and again.
    if (s_activationClick) {
        s_activationClick = false;
        setFocus();
        postMessage(wm::MouseMove, flags, lParam);
        return;
    }
    if (m_quor->GetActiveView() != this) {
        s_activationClick = true;
        postMessage(wm::LButtonDown, flags, lParam);
        return;
    }
    RoutePress(wm::LButtonDown, flags, point, [&](IOperation& o) { o.OnLButtonDown(flags, ToPixel(point)); });
}

void CQUORView::OnRButtonDown(std::uint32_t flags, QPoint point)
{
    const krt::Ref<IOperation> op = Hold(m_operation);
    if (IsSlave()) {
        krt::GWnd::OnRButtonDown(flags, point);
        if (op)
            op->OnRButtonDown(flags, ToPixel(point));
        return;
    }
    // A right click that ends cycling is used up here; neither the window base nor the sink sees
    // it.
    if (op && op->ImCycling() && op->SetCycleOff(true))
        return;
    krt::GWnd::OnRButtonDown(flags, point);
    RoutePress(wm::RButtonDown, flags, point, [&](IOperation& o) { o.OnRButtonDown(flags, ToPixel(point)); });
}

void CQUORView::OnMButtonDown(std::uint32_t flags, QPoint point)
{
    krt::GWnd::OnMButtonDown(flags, point);
    RoutePress(wm::MButtonDown, flags, point, [&](IOperation& o) { o.OnMButtonDown(flags, ToPixel(point)); });
}

void CQUORView::OnLButtonUp(std::uint32_t flags, QPoint point)
{
    const krt::Ref<IOperation> op = Hold(m_operation);
    krt::GWnd::OnLButtonUp(flags, point);
    if (GetEventNotify().OnLButtonUp(this, m_quor->GetActiveOperation(), flags, ToPixel(point)) && op)
        op->OnLButtonUp(flags, ToPixel(point));
    CheckOperationFinished();
}

void CQUORView::OnRButtonUp(std::uint32_t flags, QPoint point)
{
    const krt::Ref<IOperation> op = Hold(m_operation);
    krt::GWnd::OnRButtonUp(flags, point);
    if (GetEventNotify().OnRButtonUp(this, m_quor->GetActiveOperation(), flags, ToPixel(point)) && op)
        op->OnRButtonUp(flags, ToPixel(point));
    CheckOperationFinished();
}

void CQUORView::OnMButtonUp(std::uint32_t flags, QPoint point)
{
    const krt::Ref<IOperation> op = Hold(m_operation);
    krt::GWnd::OnMButtonUp(flags, point);
    if (GetEventNotify().OnMButtonUp(this, m_quor->GetActiveOperation(), flags, ToPixel(point)) && op)
        op->OnMButtonUp(flags, ToPixel(point));
    CheckOperationFinished();
}

void CQUORView::OnLButtonDblClk(std::uint32_t flags, QPoint point)
{
    const krt::Ref<IOperation> op = Hold(m_operation);
    krt::GWnd::OnLButtonDblClk(flags, point);
    // A double click goes to the sink alone: its answer is not used, and the operation is not
    // told.
    GetEventNotify().OnLButtonDblClk(this, m_quor->GetActiveOperation(), flags, ToPixel(point));
    CheckOperationFinished();
}

void CQUORView::OnRButtonDblClk(std::uint32_t flags, QPoint point)
{
    const krt::Ref<IOperation> op = Hold(m_operation);
    krt::GWnd::OnRButtonDblClk(flags, point);
    GetEventNotify().OnRButtonDblClk(this, m_quor->GetActiveOperation(), flags, ToPixel(point));
    CheckOperationFinished();
}

void CQUORView::OnMButtonDblClk(std::uint32_t flags, QPoint point)
{
    const krt::Ref<IOperation> op = Hold(m_operation);
    krt::GWnd::OnMButtonDblClk(flags, point);
    GetEventNotify().OnMButtonDblClk(this, m_quor->GetActiveOperation(), flags, ToPixel(point));
    CheckOperationFinished();
}

void CQUORView::ForwardKeyToMaster(std::uint32_t message, std::uint32_t key, std::uint32_t flags)
{
    // The message is sent, not posted, so the master has handled the key before this returns. The
    // repeat count is not passed on.
    if (CQUORView* master = GetViewDrawMgr()->GetMasterView())
        master->sendMessage(message, key, static_cast<std::intptr_t>(flags));
}

void CQUORView::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    krt::GWnd::OnKeyDown(key, repeat, flags);
    if (IsSlave()) {
        ForwardKeyToMaster(wm::KeyDown, key, flags);
        return;
    }
    const krt::Ref<IOperation> op = Hold(m_operation);
    if (key == vk::Shift) {
        CDynInput* dynInput = CDynInput::GetInstance();
        // A held key repeats, so detail mode is not begun again while it is on. While the dynamic
        // input is active, Shift does not start it.
        if (!m_detailMode && !(dynInput && dynInput->IsDynInputActive(false)))
            BeginDetailMode();
    } else if (key == vk::Delete) {
        // With a selection, Delete runs the erase command and ends here, so neither sink nor
        // operation gets the key. Without one it is handled like any other key.
        if (m_quor->GetSelectedEntTable().GetNoEnts() > 0) {
            m_quor->execute(kEraseCommand, 0, 1);
            return;
        }
    } else if (key == vk::Control) {
        m_controlDown = true;
        // The operation learns the state of Control before the sink is asked, so a sink that keeps
        // the key for itself cannot leave it outdated.
        if (op)
            op->SetCtrlPressed(true);
    }
    if (GetEventNotify().OnKeyDown(this, m_quor->GetActiveOperation(), key, repeat, flags) && op) {
        const long number = op->GetNoOperation();
        if (key != vk::Control || number == kAttributeEdit || number == kAttributeMove)
            op->OnKeyDown(key, repeat, flags);
    }
    CheckOperationFinished();
}

void CQUORView::BeginDetailMode()
{
    for (std::uint32_t i = 0; i < m_quor->GetNoViews(); ++i) {
        CQUORView* other = m_quor->GetView(i);
        if (other == this || !other->IsCursorShowed())
            continue;
        // The first view with a visible cursor that has this one as its master becomes the detail
        // view. Without such a view, nothing changes.
        if (other->GetViewDrawMgr()->GetMasterView() == this) {
            m_detailView = other;
            m_showCursor = false;
            m_detailMode = true;
            // Kept in screen coordinates, as TransformMouseCoord expects.
            m_detailAnchor = CurrentMessage().pt;
            return;
        }
    }
}

void CQUORView::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (IsSlave()) {
        ForwardKeyToMaster(wm::KeyUp, key, flags);
        return;
    }
    const krt::Ref<IOperation> op = Hold(m_operation);
    // Leaving detail mode comes before the sink is asked, so it ends even if the sink keeps the
    // key.
    if (m_detailMode && key == vk::Shift) {
        m_showCursor = true;
        m_detailMode = false;
        m_detailView = nullptr;
    }
    krt::GWnd::OnKeyUp(key, repeat, flags);
    // Only the release of Control itself says that Control is up.
    if (m_controlDown && key == vk::Control) {
        m_controlDown = false;
        if (op)
            op->SetCtrlPressed(false);
    }
    if (GetEventNotify().OnKeyUp(this, m_quor->GetActiveOperation(), key, repeat, flags) && op && key != vk::Control)
        op->OnKeyUp(key, repeat, flags);
    CheckOperationFinished();
}

void CQUORView::OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags)
{
    const krt::Ref<IOperation> op = Hold(m_operation);
    krt::GWnd::OnChar(character, repeat, flags);
    // Character 17 is offered to the sink but withheld from the operation.
    if (GetEventNotify().OnChar(this, m_operation, character, repeat, flags) && op && character != 17)
        op->OnChar(character, repeat, flags);
    CheckOperationFinished();
}

void CQUORView::OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    // For system keys the sink decides only whether the window base handles them; the operation is
    // not involved.
    if (GetEventNotify().OnSysKeyDown(this, m_quor->GetActiveOperation(), key, repeat, flags))
        krt::GWnd::OnSysKeyDown(key, repeat, flags);
}

void CQUORView::OnSysKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (GetEventNotify().OnSysKeyUp(this, m_quor->GetActiveOperation(), key, repeat, flags))
        krt::GWnd::OnSysKeyUp(key, repeat, flags);
}

void CQUORView::OnSysChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags)
{
    if (GetEventNotify().OnSysChar(this, m_quor->GetActiveOperation(), character, repeat, flags))
        krt::GWnd::OnSysChar(character, repeat, flags);
}

void CQUORView::OnCaptureChanged(krt::GWnd* newCapture)
{
    GetEventNotify().OnCaptureChanged(this, m_quor->GetActiveOperation(), newCapture);
}

void CQUORView::OnSetFocus(krt::GWnd* previous)
{
    krt::GWnd::OnSetFocus(previous);
    // A sink that refuses the activation also prevents its installation in the document and the
    // special treatment of the next press.
    if (!GetEventNotify().OnActivateView(this, m_quor->GetActiveOperation(), 1))
        return;
    // Read by RoutePress; the next handled move or press clears it.
    m_justFocused = true;
    if (m_ownSink)
        m_quor->SetEventNotify(m_ownSink);
    GetViewDrawMgr()->OnSetFocus();
}

void CQUORView::OnKillFocus(krt::GWnd* next)
{
    krt::GWnd::OnKillFocus(next);
    GetEventNotify().OnActivateView(this, m_quor->GetActiveOperation(), 0);
}

bool CQUORView::OnSetCursor()
{
    if (const krt::Ref<IOperation> op = Hold(m_operation))
        op->OnSetCursor(this, 0, wm::MouseMove);
    return true;
}

bool CQUORView::OnEraseBkgnd()
{
    // Reports the background as erased, so it is not cleared before OnPaint draws the picture,
    // which would show as flicker.
    return true;
}

void CQUORView::OnSize(std::uint32_t type, int cx, int cy)
{
    krt::GWnd::OnSize(type, cx, cy);
    if (const krt::Ref<IOperation> op = Hold(m_operation))
        op->OnSize(type, cx, cy);
    // Negative sizes are raised to 0 first, because the cast would turn them into huge unsigned
    // values.
    m_strategy->OnViewSize(static_cast<std::uint32_t>(std::max(cx, 0)), static_cast<std::uint32_t>(std::max(cy, 0)));
    double sx = 0.0;
    double sy = 0.0;
    GetWndVpt()->GetScaleFactors(sx, sy);
    // A zero width or height, as in a minimised window, makes the view undrawable only if a
    // viewport has already been set. Until then it stays drawable. While it is not, OnPaint leaves
    // the work to the base, and no previous views are saved.
    const bool viewportSet = sx != 0.0 && sy != 0.0;
    if ((cx != 0 && cy != 0) || !viewportSet)
        m_drawable = true;
    else
        m_drawable = false;
}

void CQUORView::OnMove(int x, int y)
{
    m_strategy->OnViewMove(x, y);
    krt::GWnd::OnMove(x, y);
    m_strategy->ChangeWindowRect(GetWndVpt()->GetWindowRect(), true);
}

void CQUORView::OnPaint()
{
    if (!m_drawable) {
        krt::GWnd::OnPaint();
        return;
    }
    const krt::Ref<IOperation> op = Hold(m_operation);
    // A sink that returns false takes the painting away from the view, and only the base's
    // handling runs.
    if (!GetEventNotify().OnPaint(this, m_operation)) {
        krt::GWnd::OnPaint();
        return;
    }
    {
        krt::GPaintDC dc(*this);
        m_validated = true;
        CSystemVars& settings = CSystemVars::GetInstance();
        if (settings.ShowOpenGLMessage()) {
            messageBox(static_cast<std::uint32_t>(qor::Str::OpenGLTestFailed),
                       static_cast<std::uint32_t>(qor::Str::Warning), mb::Ok | mb::IconWarning);
            // Switched off in the shared settings, so the message appears once and not at each
            // paint or in each view.
            settings.SetShowOpenGLMessage(false);
        }
        CQuorViewDrawMgr& drawMgr = *GetViewDrawMgr();
        m_strategy->BeginPaint(dc);
        GetEventNotify().OnEraseBackGround();
        if (!drawMgr.GetMasterView())
            m_strategy->OnPaintBegin(&drawMgr);
        m_strategy->Paint(dc);
        if (op)
            op->OnPaint(this);
        // Marks are drawn last, so they lie above both the picture and what the operation has
        // drawn.
        m_markDrawer->RedrawAll(dc);
        m_strategy->OnPaintEnd(&drawMgr);
        // The operation may finish while painting; it is still held here, so ending it does not
        // destroy it in the middle of the handler.
        CheckOperationFinished();
        GetEventNotify().OnPaintTerminated(this);
    }
    // A sliced GDI draw that ran out of time goes on at the next paint.
    if (GetViewDrawMgr()->IsDrawInterrupted())
        Invalidate(false);
}
