/*
 * Runs an interactive 3D view command: it owns six mode objects, sends the view's input to the one
 * m_mode points at, and changes mode, projection, fill or view from a right-button menu. Attach
 * remembers the first view and its start memento and turns the view's computation off; the
 * destructor turns it on again. The handlers pass input to the current mode, which changes the
 * view directly. Finish and OperationReplaced first drop a running drag, then file the run through
 * FileRun, then hand over to the base. After NotifyViewDestroy has flagged the view, neither
 * FileRun nor the destructor touches it.
 */
#include "commands/space/orbit/COperation3DOrbit.h"

#include "commands/space/orbit/OrbitModes.h"
#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "dialogs/space/CQUOR3DViewDialog.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/WndVpt.h"
#include "platform/window/GWnd.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"
#include "view/strategy/CQUORView3DStrategy.h"
#include "view/strategy/CQUORViewSetter.h"

#include <QtWidgets/QMenu>

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

using krt::geom::CLeftRefSys;
using krt::geom::PNT_3D;
using qor::Str;

namespace {

using Item = COperation3DOrbit::MenuItem;

// Shade mode numbers of the view. The menu ticks Shaded for 3 alone; a view in another mode gets
// the tick at Wireframe.
constexpr std::uint16_t kWireframe = 0;
constexpr std::uint16_t kShaded = 3;
// Half the side of the window a new perspective starts with: sqrt(3) x 0.1.
const double kPerspectiveHalfWindow = std::sqrt(3.0) * 0.1;

// One row gives one menu entry. OnRButtonDown switches on the same ids, so tables and switch must
// stay in step. A separator's text is not loaded.
struct TMenuEntry
{
    std::uint32_t id; // 0: a separator
    Str text;
};

constexpr TMenuEntry kModeEntries[] = {
    {Item::Exit, Str::OrbitExit},
    {0, Str::OrbitExit},
    {Item::PanItem, Str::OrbitPan},
    {Item::ZoomItem, Str::OrbitZoom},
    {Item::OrbitItem, Str::OrbitOrbit},
    {Item::OrientItem, Str::OrbitOrient},
    {Item::NavigateItem, Str::OrbitNavigate},
};
constexpr TMenuEntry kProjectionEntries[] = {{Item::Parallel, Str::OrbitParallel},
                                             {Item::Perspective, Str::OrbitPerspective}};
constexpr TMenuEntry kFillEntries[] = {{Item::Wireframe, Str::OrbitWireframe}, {Item::Shaded, Str::OrbitShaded}};
// The ids must stay without a gap from FirstPreset to LastPreset, because OnRButtonDown works out
// the preset number from the id.
constexpr TMenuEntry kPresetEntries[] = {
    {40101, Str::OrbitViewTop},   {40102, Str::OrbitViewBottom}, {40103, Str::OrbitViewFront},
    {40104, Str::OrbitViewBack},  {40105, Str::OrbitViewLeft},   {40106, Str::OrbitViewRight},
    {40107, Str::OrbitViewSWIso}, {40108, Str::OrbitViewSEIso},  {40109, Str::OrbitViewNEIso},
    {40110, Str::OrbitViewNWIso},
};

QString Text(Str id)
{
    return QString::fromUtf8(qor::LoadStr(id).c_str());
}

void AddEntries(QMenu& menu, std::span<const TMenuEntry> entries, bool checkable)
{
    for (const TMenuEntry& entry : entries) {
        if (entry.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(Text(entry.text));
        // The id travels in the action's data, where FindItem looks for it.
        action->setData(static_cast<int>(entry.id));
        action->setCheckable(checkable);
    }
}

// The command's menu: the modes, the projection and fill submenus, the start view, the preset views and the view
// parameters.
std::unique_ptr<QMenu> BuildOrbitMenu()
{
    // The menu owns the actions and submenus made through it, so this one unique_ptr frees them
    // too.
    auto menu = std::make_unique<QMenu>();
    AddEntries(*menu, kModeEntries, true);
    // The front action is Exit, which has no state to tick. This relies on Exit staying first in
    // kModeEntries.
    menu->actions().front()->setCheckable(false);
    menu->addSeparator();
    AddEntries(*menu->addMenu(Text(Str::OrbitProjection)), kProjectionEntries, true);
    AddEntries(*menu->addMenu(Text(Str::OrbitFillModel)), kFillEntries, true);
    menu->addSeparator();
    QAction* restore = menu->addAction(Text(Str::OrbitRestoreView));
    restore->setData(static_cast<int>(Item::RestoreView));
    AddEntries(*menu->addMenu(Text(Str::OrbitPresetViews)), kPresetEntries, false);
    QAction* position = menu->addAction(Text(Str::OrbitSpecifyPosition));
    position->setData(static_cast<int>(Item::SpecifyPosition));
    return menu;
}

// The action of the id anywhere in the menu or its submenus.
QAction* FindItem(const QMenu& menu, std::uint32_t id)
{
    for (QAction* action : menu.actions()) {
        // A submenu's own action carries no id, so its menu is searched instead. The first match
        // in menu order wins; nullptr means the id is nowhere in the tree.
        if (action->menu()) {
            if (QAction* inner = FindItem(*action->menu(), id))
                return inner;
        } else if (!action->isSeparator() && action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

void Check(const QMenu& menu, std::uint32_t id, bool on)
{
    if (QAction* action = FindItem(menu, id))
        action->setChecked(on);
}

// A view without a strategy counts as not 3D, because dynamic_cast of a null pointer gives null.
bool Is3DView(const CQUORView& view)
{
    return dynamic_cast<const CQUORView3DStrategy*>(view.GetViewStrategy()) != nullptr;
}

} // namespace

COperation3DOrbit::COperation3DOrbit(CQUOR* quor, long number)
    : IOperation(quor, number, 0, static_cast<short>(State::Orbit), static_cast<short>(State::Orbit), 0),
      m_menu(BuildOrbitMenu()), m_roll(std::make_unique<COperationRollState>(*this)),
      m_orbit(std::make_unique<COperationOrbitState>(*this)), m_pan(std::make_unique<COperationPanState>(*this)),
      m_zoom(std::make_unique<COperationZoomState>(*this)),
      m_distance(std::make_unique<COperationDistanceState>(*this)),
      m_navigate(std::make_unique<COperationNavigateState>(*this))
{
    SetValueLong(static_cast<int>(ValueId::Ortho), 0);
    // m_mode borrows one of the objects held by the unique_ptrs. Later only SwitchMode replaces
    // it, with another member's pointer, so the handlers use it without a null test.
    m_mode = m_orbit.get();
}

COperation3DOrbit::~COperation3DOrbit()
{
    // Pairs with the DisableComputation in Attach, which runs once, for the start view.
    if (m_startView && !m_viewDestroyed)
        m_startView->EnableComputation();
}

void COperation3DOrbit::DisplayFirstMsgOnDlgPrompt()
{
    CPromptInterface::GetInstance().ShowText(qor::LoadStr(Str::ZoomRealtimeHelp), true);
}

void COperation3DOrbit::OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message)
{
    (void)wnd, (void)hitTest, (void)message;
    // While the menu is open the arrow set in OnRButtonDown stays; the mode would put its own
    // cursor in its place.
    if (!IsStatusMenuVisible())
        m_mode->OnSetCursor();
}

void COperation3DOrbit::OnMouseMove(std::uint32_t flags, TViewPixel point)
{
    // The base carries out the middle-button pan. If the mode got these moves too, a left drag
    // held at the same time would act on them as well.
    if (m_middlePan) {
        IOperation::OnMouseMove(flags, point);
        return;
    }
    m_mode->OnMouseMove(flags, point);
}

void COperation3DOrbit::OnLButtonDown(std::uint32_t flags, TViewPixel point)
{
    m_mode->OnLButtonDown(flags, point);
}

void COperation3DOrbit::OnLButtonUp(std::uint32_t flags, TViewPixel point)
{
    m_mode->OnLButtonUp(flags, point);
}

void COperation3DOrbit::OnMButtonDown(std::uint32_t flags, TViewPixel point)
{
    (void)flags;
    // The middle button always pans, whatever its setting says.
    StartMButtonPress(point, true);
    m_middlePan = true;
}

void COperation3DOrbit::OnMButtonUp(std::uint32_t flags, TViewPixel point)
{
    m_middlePan = false;
    IOperation::OnMButtonUp(flags, point);
}

void COperation3DOrbit::OnMouseWheel(std::uint32_t flags, short delta, TViewPixel screenPoint)
{
    (void)flags, (void)delta, (void)screenPoint;
    m_mode->OnMouseWheel();
}

void COperation3DOrbit::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    // The base may end the command on this character. The reference keeps the object alive until
    // the method returns, and the IsFinished test keeps the mode from acting after the end.
    const krt::Ref<IOperation> alive(this);
    IOperation::OnChar(ch, repeat, flags);
    if (!IsFinished())
        m_mode->OnChar(ch, repeat, flags);
}

void COperation3DOrbit::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    const krt::Ref<IOperation> alive(this);
    m_mode->OnKeyDown(key, repeat, flags);
    CPromptInterface::GetInstance().OnKeyDown(key, repeat, flags);
}

void COperation3DOrbit::OnPaint(CQUORView* view)
{
    m_mode->Draw(view);
}

void COperation3DOrbit::OnRButtonDown(std::uint32_t flags, TViewPixel point)
{
    (void)flags;
    CQUORView* view = GetActiveView();
    if (!view)
        return;
    // Exit, chosen from the popup, finishes the command while this method is still running, so the
    // reference holds the object until it returns.
    const krt::Ref<IOperation> alive(this);
    SetMenuVisible(true);
    view->setCursor(Qt::ArrowCursor);
    // The ids from PanItem to Shaded are consecutive and cover modes, projection and fill. Their
    // ticks are cleared first, then one is set in each of the three groups from the present state
    // of the command and the view.
    for (std::uint32_t id = Item::PanItem; id <= Item::Shaded; ++id)
        Check(*m_menu, id, false);
    Check(*m_menu, m_menuChoice, true);
    Check(*m_menu, IsViewPerspective(*view) ? Item::Perspective : Item::Parallel, true);
    Check(*m_menu, GetViewShadeMode(*view) == kShaded ? Item::Shaded : Item::Wireframe, true);
    const auto chosen =
        static_cast<std::uint32_t>(krt::TrackPopupMenu(*m_menu, view->clientToScreen(QPoint(point.x, point.y))));
    SetMenuVisible(false);
    switch (chosen) {
    case Item::Exit:
        Finish();
        break;
    case Item::PanItem:
        SwitchMode(m_pan.get(), chosen, State::Pan);
        break;
    case Item::ZoomItem:
        SwitchMode(m_zoom.get(), chosen, State::Zoom);
        break;
    case Item::OrbitItem:
        SwitchMode(m_orbit.get(), chosen, State::Orbit);
        break;
    case Item::OrientItem:
        SwitchMode(m_roll.get(), chosen, State::Orient);
        break;
    case Item::NavigateItem:
        SwitchMode(m_navigate.get(), chosen, State::Navigate);
        break;
    case Item::Parallel:
        SwitchToParallel(*view);
        break;
    case Item::Perspective:
        SwitchToPerspective(*view);
        break;
    case Item::Wireframe:
        SetViewShadeMode(*view, kWireframe);
        break;
    case Item::Shaded:
        SetViewShadeMode(*view, kShaded);
        break;
    case Item::RestoreView:
        if (m_startMemento)
            view->SetMemento(*m_startMemento);
        break;
    case Item::SpecifyPosition:
        RunViewDialog(*view);
        break;
    default:
        // The ids 40101 to 40110 become presets 1 to 10: 40103 gives 40103 - 40101 + 1 = 3. An id
        // outside the range, 0 included, changes nothing.
        if (chosen >= Item::FirstPreset && chosen <= Item::LastPreset)
            SetPresetView(*view, chosen - Item::FirstPreset + 1);
        break;
    }
}

// The old mode lets go first: Abandon ends its drag and releases the mouse, then Leave runs while
// m_mode still points at it. The operation's state is set after Enter, so the state given here is
// the one that stands, and m_menuChoice gives the tick for the next menu.
void COperation3DOrbit::SwitchMode(IOperationState* mode, std::uint32_t item, State state)
{
    CQUORView* view = GetActiveView();
    m_mode->Abandon();
    m_mode->Leave(view);
    m_mode = mode;
    m_mode->Enter(view);
    SetState(static_cast<short>(state));
    m_menuChoice = item;
}

void COperation3DOrbit::ReenterMode(CQUORView& view)
{
    m_mode->Leave(&view);
    m_mode->Enter(&view);
}

void COperation3DOrbit::SwitchToParallel(CQUORView& view)
{
    // Choosing the projection already in use does nothing; without this test it would still zoom
    // to the extents.
    if (!IsViewPerspective(view))
        return;
    // Projection, zoom and the mode's re-entry form one bracketed change, so a path added below
    // must still reach EndViewTransform.
    view.BeginViewTransform(true);
    SetViewPerspective(view, false);
    ZoomExtents(view);
    ReenterMode(view);
    view.EndViewTransform();
}

void COperation3DOrbit::SwitchToPerspective(CQUORView& view)
{
    if (IsViewPerspective(view))
        return;
    view.BeginViewTransform(false);
    {
        // The inner braces end the setter's life before EndViewTransform is called.
        CQUORViewSetter setter(&view, false);
        // The middle of the parallel picture stays in the middle of the perspective one, also when the window is
        // far from the view origin (a drawing at map coordinates).
        const krt::geom::PNT_2D middle = GetViewWndVpt(view).GetWindowRect().center();
        // The middle is read first, because SetWindowBdry below replaces the window it comes from.
        SetViewPerspective(view, true);
        setter.ResyncWndVpt();
        const double h = kPerspectiveHalfWindow;
        // The new window is centred on the view origin and about 0.346 on a side, so the old
        // middle stays in the picture only if the origin moves to it, as the Pan below does.
        setter.SetWindowBdry(krt::geom::RECT_2D(-h, -h, h, h));
        const krt::geom::RECT_3D volume = GetDataVolume(GetQUOR());
        if (volume.validRegion()) {
            // The nearest corner of the drawing comes to lie in the view plane.
            CLeftRefSys sys = GetViewSys(view);
            // With a parallel window centred on (5000, 3000), the origin moves 5000 along X and
            // 3000 along Y, which brings that point to the centre of the new window.
            sys.Pan(middle.x, middle.y);
            PNT_3D corners[8];
            volume.corners(corners);
            double nearest = std::numeric_limits<double>::infinity();
            for (const PNT_3D& corner : corners)
                nearest = std::min(nearest, sys.ToRefSys(corner).z);
            // nearest is the least view z of the eight corners. If they span -40 to 60, the origin
            // moves by -40 along Z and they then span 0 to 100. Without a valid volume the system
            // stays where it was.
            setter.SetViewSys(sys.GetOrigin() + nearest * sys.GetZAxis(), sys.GetXAxis(), sys.GetYAxis());
        }
        ReenterMode(view);
    }
    view.EndViewTransform();
}

void COperation3DOrbit::RunViewDialog(CQUORView& view)
{
    const CLeftRefSys sys = GetViewSys(view);
    krt::geom::CProjSys proj(sys.GetOrigin(), sys.GetXAxis(), sys.GetYAxis());
    CQUORViewSetter setter(&view, false);
    const double focus = GetFocusDistance(view);
    const krt::geom::RECT_2D& window = GetViewWndVpt(view).GetWindowRect();
    const double side = std::min(window.width(), window.height());
    // The full opening angle in degrees over the shorter window side: side 20 at focus 10 gives 2
    // x atan(10 / 10) = 90.
    double angle = 2.0 * std::atan2(side / 2.0, focus) * 180.0 / std::numbers::pi;
    proj.SetTargetDistance(focus);
    proj.SetClipPlanes(GetFrontClipPlane(view), proj.GetBackPlane());
    // The dialog works on the local proj and angle, so a cancel returns before anything is written
    // to the view.
    if (!Run3DViewDialog(&view, &proj, &angle))
        return;
    SetViewSys(view, proj);
    // Only a perspective takes over the target distance; a parallel view gets just the new system.
    if (IsViewPerspective(view))
        setter.SetPerspective(proj.GetTargetDistance(), GetFrontClipPlane(view), GetBackClipPlane(view));
}

// Binds the command to a view, possibly again after a detach. The first view accepted is the start
// view for the rest of the run, and a different one later ends the command. Memento and
// DisableComputation belong to that first time only, so RestoreView and FileRun go by the true
// start.
void COperation3DOrbit::Attach(CQUORView* view)
{
    if (!view)
        return;
    if (m_startView && view != m_startView) {
        Finish();
        return;
    }
    if (CQUORView* bound = GetActiveView(); bound && bound != view && !IsDetached())
        return;
    // Only a view with the 3D strategy has the projection this command turns.
    if (!Is3DView(*view)) {
        Finish();
        return;
    }
    // The view stops recording its own changes until FileRun, so the many small moves of a run do
    // not fill the zoom-previous history.
    view->StoreMemento(false);
    IOperation::Attach(view);
    if (!m_startView) {
        m_startView = view;
        m_startMemento = view->CreateMemento();
        view->DisableComputation();
    }
    m_mode->Enter(view);
}

void COperation3DOrbit::Detach(CQUORView* view)
{
    // Kept in a local, since the redraw needs it after the base has detached.
    CQUORView* bound = GetActiveView();
    if (!bound || IsDetached())
        return;
    IOperation::Detach(view);
    if (view && view != bound)
        Finish();
    bound->RedrawView();
}

void COperation3DOrbit::NotifyViewDestroy(CQUORView* view)
{
    if (view && (view == GetActiveView() || view == m_startView))
        m_viewDestroyed = true;
}

void COperation3DOrbit::FileRun()
{
    // The memento is moved out, so a later call has none to push. A run that was refused its first
    // view has a null m_startView and returns below.
    const krt::Ref<krt::IMemento> start = std::move(m_startMemento);
    CQUORView* view = m_startView;
    if (m_viewDestroyed || !view)
        return;
    // A run that left the view as it was adds no entry to the history.
    if (start && view->HasChanged(*start))
        view->PushMemento(start.get());
    view->StoreMemento(true);
}

void COperation3DOrbit::OperationReplaced()
{
    m_mode->Abandon();
    FileRun();
    IOperation::OperationReplaced();
}

void COperation3DOrbit::Finish()
{
    m_mode->Abandon();
    FileRun();
    IOperation::Finish();
}
