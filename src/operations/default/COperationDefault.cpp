/*
 * Runs the work between commands as a state machine with a logical and a physical state. Clicks
 * arrive in doLButtonDown: on a grip they start a drag, which a second click commits, and
 * elsewhere the base class selects. The selection callbacks add and remove grips, and the grip
 * handler's notices come back here to drop dragged grips and reset the state, so grips have to be
 * removed before a new state is entered. The palette's picks start in DoAction, and the picked
 * point goes out through g_palette.
 */
#include "operations/default/COperationDefault.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CPropCmdExecuted.h"
#include "operations/grips/IGrip.h"
#include "operations/menus/PopupMenus.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/tables/CLayer.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

#include <QtWidgets/QMenu>

#include <set>

namespace {

constexpr long kDefaultNumber = 0;
constexpr std::uint32_t kEsc = 27;
constexpr std::uint32_t kEnter = '\r';

// Not owned, and null while no palette is registered, so each call through it is tested first.
COperationDefault::IPalettePick* g_palette = nullptr;

// The context menu's items and the commands they run.
namespace item {
constexpr std::uint32_t kCopy = 40001, kErase = 40002, kMove = 40003, kRotate = 40004, kScale = 40005;
constexpr std::uint32_t kProperties = 40007, kHideLayer = 40008, kPaste = 40009, kDeselect = 40026;
} // namespace item
struct TMenuCommand
{
    std::uint32_t item;
    long command;
};
// Items that simply run a command: kMove (40003) executes 37. Hiding layers and deselecting have
// no row, as ShowContextMenu handles them itself.
constexpr TMenuCommand kMenuCommands[] = {
    {item::kPaste, 156}, {item::kCopy, 36},  {item::kErase, 35},      {item::kMove, 37},
    {item::kRotate, 39}, {item::kScale, 38}, {item::kProperties, 30},
};

} // namespace

void COperationDefault::SetPalettePick(IPalettePick* palette) noexcept
{
    g_palette = palette;
}

COperationDefault::IPalettePick* COperationDefault::GetPalettePick() noexcept
{
    return g_palette;
}

COperationDefault::COperationDefault(CQUOR* quor)
    : IOperationSelect(quor, kDefaultNumber, 0, static_cast<short>(State::Selecting),
                       static_cast<short>(State::Selecting), 0, true)
{
    // The handler keeps this pointer until the destructor takes it back; without that it would
    // notify a destroyed object.
    quor->GetGripHandler().AddNotifier(this);
}

COperationDefault::~COperationDefault()
{
    GetQUOR().GetGripHandler().RemoveNotifier(this);
}

void COperationDefault::SetValuePoint(int id, const krt::geom::PNT_3D& point)
{
    // The palette's base point has to arrive here before DoAction(PickPoint), which inserts it as
    // the first point.
    if (id == static_cast<int>(ValueId::Command))
        m_paletteBase = point;
    else
        IOperation::SetValuePoint(id, point);
}

void COperationDefault::DeselectAll()
{
    NtfyDeselectAll(GetQUOR());
    if (GetQUOR().GetGripHandler().GetNoGrips() > 0) {
        GetQUOR().GetGripHandler().RemoveAllGrips(); // the handler's notice takes the state back to selecting
    } else if (m_physicalState == static_cast<short>(IOperationSelect::State::SecondCorner)) {
        // Without grips nothing else would: a window's first corner goes with the selection.
        cancel();
        SetState(static_cast<short>(State::Selecting));
        purgePoints(0);
    }
    // RemoveAllGrips already clears the drag through OnRemoveAllGrips; this covers the paths
    // without grips.
    m_drag.Clear();
}

void COperationDefault::DoAction(long id)
{
    CGripHandler& grips = GetQUOR().GetGripHandler();
    switch (static_cast<Action>(id)) {
    case Action::PickEntity:
        // The grips go first: their removal resets the state, which must then be the entity pick's.
        NtfyDeselectAll(GetQUOR());
        if (grips.GetNoGrips() > 0)
            grips.RemoveAllGrips();
        m_drag.Clear();
        SetStateAndPurgePoints(static_cast<short>(State::PalettePickEnt), static_cast<short>(State::Selecting));
        break;
    case Action::PickPoint:
        SetStateAndPurgePoints(static_cast<short>(State::PalettePickPoint));
        // The base becomes point one, unadjusted, so the user's click makes two, the count
        // doLButtonDown waits for.
        InsertPoint(m_paletteBase, AdjustNone);
        break;
    case Action::BackToSelecting:
        SetStateAndPurgePoints(static_cast<short>(State::Selecting));
        break;
    case Action::RebuildGrips:
        SetStateAndPurgePoints(static_cast<short>(State::Selecting));
        if (grips.GetNoGrips() > 0)
            grips.RemoveAllGrips();
        if (CSystemVars::GetInstance().GetEnableGrips())
            grips.AddGrips(GetSelectedEntCollection(GetQUOR()));
        break;
    default:
        IOperationSelect::DoAction(id);
        break;
    }
}

void COperationDefault::OnEnter()
{
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return;
    IOperation::OnEnter();
}

std::uint32_t COperationDefault::AcceptGlobalOSnapper(std::uint32_t mask) const
{
    // Running snaps apply just to a grip drag; in the other states, the palette's point pick
    // included, the result is 0.
    return m_physicalState == static_cast<short>(State::DraggingGrips) ? IOperation::AcceptGlobalOSnapper(mask) : 0;
}

void COperationDefault::CancelDrag()
{
    cancel();
    m_drag.Cancel();
    // Reverses StartDrag: the grip's elevation is given up and the click that began the drag is
    // purged, so later picks start afresh.
    UnsetCurElevation();
    SetState(static_cast<short>(State::Selecting));
    purgePoints(0);
}

void COperationDefault::OnRButtonDown(std::uint32_t flags, TViewPixel point)
{
    (void)flags;
    // The order matters: the button first ends a palette entity pick, then a drag, and only in
    // other states opens the menu or goes to the host.
    if (m_logicalState == static_cast<short>(State::PalettePickEnt)) {
        SetStateAndPurgePoints(static_cast<short>(State::Selecting));
        if (g_palette)
            g_palette->ResumeQuickSelect();
        return;
    }
    if (m_physicalState == static_cast<short>(State::DraggingGrips)) {
        CancelDrag();
        return;
    }
    const CSystemVars& settings = CSystemVars::GetInstance();
    const bool menu =
        GetNoSelectedEnts(GetQUOR()) > 0 ? settings.IsRBtnDefSelShowMenu() : settings.IsRBtnDefNoSelShowMenu();
    if (menu && GetActiveView())
        ShowContextMenu(point);
    else
        GetEventNotify().OnMouseRButtonDown(*this);
}

void COperationDefault::ShowContextMenu(TViewPixel point)
{
    cancel();
    bool copy = false;
    bool erase = false;
    bool modifiable = true;
    const qor::CEntCollection& selection = GetSelectedEntCollection(GetQUOR());
    // One copyable or erasable entity is enough for its item, but one unmodifiable entity counts
    // for the whole selection. The loop stops once copy and erase are true and modifiable is
    // false, as nothing can change after that.
    for (std::uint32_t i = 0; i < selection.GetNoEnts() && !(copy && erase && !modifiable); ++i) {
        const qor::CEnt* ent = selection.GetEnt(i);
        copy = copy || CanCopyEnt(ent);
        erase = erase || CanEraseEnt(ent);
        modifiable = modifiable && IsEntModifiable(ent);
    }
    const std::unique_ptr<QMenu> menu = LoadPopupMenu(popupmenu::kContext);
    const auto grey = [&](std::uint32_t id, bool off) {
        if (QAction* action = FindMenuItem(*menu, id); action && off)
            action->setEnabled(false);
    };
    grey(item::kPaste, !IsPasteEnabled());
    // With nothing selected, copy and erase are both false and their items grey, while modifiable
    // stays true and adds no greying.
    grey(item::kCopy, !copy);
    grey(item::kErase, !erase);
    grey(item::kHideLayer, selection.IsEmpty());
    if (!modifiable)
        for (const std::uint32_t id :
             {item::kCopy, item::kErase, item::kMove, item::kRotate, item::kScale, item::kProperties})
            grey(id, true);

    CQUORView* view = GetActiveView();
    // Keeps this operation alive to the end of the method, as the menu and the executed command
    // may drop other references to it.
    const krt::Ref<IOperation> alive(this);
    SetMenuVisible(true);
    view->setCursor(Qt::ArrowCursor);
    const auto chosen =
        static_cast<std::uint32_t>(krt::TrackPopupMenu(*menu, view->clientToScreen(QPoint(point.x, point.y))));
    SetMenuVisible(false);
    if (chosen == item::kHideLayer) {
        HideSelectionLayers();
        return;
    }
    if (chosen == item::kDeselect) {
        DeselectAll();
        return;
    }
    for (const TMenuCommand& row : kMenuCommands)
        if (row.item == chosen)
            GetQUOR().execute(row.command, 0, -1);
}

void COperationDefault::HideSelectionLayers()
{
    CQUOR& quor = GetQUOR();
    const qor::CEntCollection& selection = GetSelectedEntCollection(quor);
    if (selection.IsEmpty())
        return;
    // Held by the unique_ptr until AddChange takes it over, so the early returns destroy an unused
    // record.
    std::unique_ptr<CPropLayerLtypeCmdExecuted> record(CreateLLCmdExecutedForOnlyModify(&quor, nullptr, nullptr));
    if (!record)
        return;
    const qor::CLayer* current = GetCurLayer(quor);
    bool asked = false;
    bool currentAllowed = false;
    std::set<const qor::CLayer*> done;
    for (std::uint32_t i = 0; i < selection.GetNoEnts(); ++i) {
        qor::CLayer* layer = selection.GetEnt(i)->GetLayer();
        // The insert comes last, so done holds just the non-private layers that were on when first
        // met: ten entities on two such layers lead to two passes, not ten.
        if (!layer || layer->IsPrivate() || layer->IsOff() || !done.insert(layer).second)
            continue;
        if (layer == current) {
            if (!asked) {
                asked = true;
                currentAllowed =
                    krt::MessageBox(GetActiveView(), static_cast<std::uint32_t>(qor::Str::LayerTurnOffCurrentAsk),
                                    static_cast<std::uint32_t>(qor::Str::CurrentLayerSelected),
                                    krt::mb::YesNo) == krt::id::Yes;
            }
            if (!currentAllowed)
                continue;
        }
        // The memento has to be taken before SetOff, or undo would restore the layer as already
        // off.
        krt::Ref<krt::IMemento> before = layer->CreateMemento();
        layer->SetOff(true);
        record->Changed(layer, std::move(before));
    }
    // Nothing changed, for example when the answer was No for the sole layer, so no undo step is
    // added.
    if (!record->HasChanges())
        return;
    const krt::CEventBracket bracket(quor.GetData()->GetDataTables().GetDataTablesSourceEvent());
    quor.AddChange(record.release());
}

void COperationDefault::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    const krt::Ref<IOperation> alive(this);
    if (ch == kEsc) {
        // Two passes let a single Esc do two things: the first ends a drag or a point pick, and
        // the second, now in the selecting state, clears the selection. While a pick cycle runs,
        // the first pass does nothing and the second ends the cycle.
        for (int pass = 0; pass < 2; ++pass) {
            if (m_physicalState == static_cast<short>(State::DraggingGrips))
                CancelDrag();
            else if (m_physicalState == static_cast<short>(State::PalettePickPoint))
                SetStateAndPurgePoints(static_cast<short>(State::Selecting));
            else if (!IsCycleRunning())
                DeselectAll();
            else if (pass == 1)
                EndShortCycle();
        }
    }
    // With the command line hidden, Enter at the bare command prompt is the host's as it is there (it repeats
    // the last command).
    if (!CPromptInterface::GetInstance().OnChar(ch, repeat, flags) && ch == kEnter)
        GetEventNotify().OnMouseRButtonDown(*this);
}

void COperationDefault::Suspend()
{
    // A palette pick outlives the suspension: its state and points stay, and the base's Suspend is
    // not called.
    if (m_logicalState == static_cast<short>(State::PalettePickEnt) ||
        m_logicalState == static_cast<short>(State::PalettePickPoint))
        return;
    if (GetQUOR().GetGripHandler().GetNoGrips() > 0)
        GetQUOR().GetGripHandler().RemoveAllGrips();
    m_drag.Clear();
    purgePoints(0);
    m_logicalState = m_physicalState = static_cast<short>(State::Selecting);
    reflectSelectingState();
    UnsetCurElevation();
    IOperationSelect::Suspend();
}

void COperationDefault::DeselectEntsAndRemoveGrips()
{
    if (m_logicalState == static_cast<short>(State::PalettePickEnt) ||
        m_logicalState == static_cast<short>(State::PalettePickPoint))
        return;
    DeselectAll();
}

std::uint32_t COperationDefault::GetCursorType() const
{
    switch (static_cast<State>(m_physicalState)) {
    case State::Selecting:
        // The entity pick shares physical state 1 with plain selecting, so the logical state tells
        // them apart.
        return static_cast<std::uint32_t>(m_logicalState == static_cast<short>(State::PalettePickEnt)
                                              ? CursorType::Select
                                              : CursorType::SelectDefault);
    case State::DraggingGrips:
    case State::PalettePickPoint:
        return static_cast<std::uint32_t>(CursorType::Drawing);
    default:
        return IOperationSelect::GetCursorType();
    }
}

void COperationDefault::OnEntsSelected(const qor::CEntCollection& ents)
{
    if (CSystemVars::GetInstance().GetEnableGrips())
        GetQUOR().GetGripHandler().AddGrips(ents);
}

void COperationDefault::OnEntsDeselected(const qor::CEntCollection& ents)
{
    if (CSystemVars::GetInstance().GetEnableGrips())
        GetQUOR().GetGripHandler().RemoveEntsGrips(ents);
}

void COperationDefault::OnAddGrips(std::uint32_t first)
{
    (void)first;
}

void COperationDefault::ForgetGripsOfEntAt(std::uint32_t index)
{
    // The drag forgets by entity, so one grip is enough to find all that must go; that grip must
    // still be in the handler when the notice comes.
    if (const IGrip* grip = GetQUOR().GetGripHandler().GetGrip(index))
        m_drag.Forget(grip->GetEnt());
}

void COperationDefault::OnRemovedEntGrips(std::uint32_t first)
{
    ForgetGripsOfEntAt(first);
}

void COperationDefault::OnRemovedGrips(std::span<const TGripRange> ranges)
{
    // Relies on each range holding the grips of one entity, as just its first index is looked up.
    for (const TGripRange& range : ranges)
        ForgetGripsOfEntAt(range.first);
}

void COperationDefault::OnRemoveAllGrips()
{
    // A drag cannot go on without its grips, so this ends it completely, elevation and picked
    // points included. It also runs during the removals in DeselectAll and DoAction, and
    // overwrites a state set before them.
    m_drag.Clear();
    UnsetCurElevation();
    SetState(static_cast<short>(State::Selecting));
    purgePoints(0);
}

void COperationDefault::OnSelectGrip(std::uint32_t index)
{
    (void)index;
}

void COperationDefault::OnUnselectGrip()
{
    m_drag.Clear();
}

void COperationDefault::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    IOperationSelect::OnDrawOperationSkeleton(mark);
    if (!mark)
        return;
    if (m_physicalState == static_cast<short>(State::DraggingGrips)) {
        m_drag.DrawDrag(GetCurrentPoint(), *mark);
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
    } else if (m_physicalState == static_cast<short>(State::PalettePickPoint)) {
        mark->AddConstructionLine(m_paletteBase, GetCurrentPoint());
    }
}

void COperationDefault::StartDrag(std::uint32_t hot)
{
    CQUORView* view = GetActiveView();
    // On failure the click is purged, or it would stay as a first point for the next pick.
    if (!view || !m_drag.Start(GetQUOR().GetGripHandler(), *view, hot)) {
        purgePoints(0);
        return;
    }
    // The drag runs on the grip's plane: its height in the current UCS, not its world z.
    krt::geom::PNT_3D position;
    GetQUOR().GetGripHandler().GetGrip(hot)->GetPos(position);
    // With a UCS whose origin is at world z 5 and whose axes are parallel to the world's, a grip
    // at z 7 gives elevation 2.
    SetCurElevation(GetCurUcsRefSys(GetQUOR()).ToRefSys(position).z);
    SetState(static_cast<short>(State::Selecting), static_cast<short>(State::DraggingGrips));
}

void COperationDefault::doLButtonDown(IOperationAdjustment adjustment)
{
    const auto state = static_cast<State>(m_physicalState);
    // Pick cycles and the base's own states, such as the second window corner, are left to the
    // base even when a grip lies under the cursor.
    if (IsCycleRunning() ||
        (state != State::Selecting && state != State::DraggingGrips && state != State::PalettePickPoint)) {
        IOperationSelect::doLButtonDown(adjustment);
        return;
    }
    switch (state) {
    case State::Selecting:
        if (GetLastGrip() < 0)
            IOperationSelect::doLButtonDown(adjustment);
        else
            StartDrag(static_cast<std::uint32_t>(GetLastGrip()));
        break;
    case State::DraggingGrips:
        // Commit works on the dragged grips, so it has to come before Clear.
        m_drag.Commit(*this, GetCurrentPoint());
        m_drag.Clear();
        UnsetCurElevation();
        SetState(static_cast<short>(State::Selecting));
        purgePoints(0);
        break;
    case State::PalettePickPoint:
        // The two points are the base from DoAction and the click. The pick ends even when the
        // palette has gone, and the point is then dropped.
        if (GetNoPntSelected() == 2) {
            if (g_palette)
                g_palette->SetPickedPoint(GetCurrentPoint());
            SetStateAndPurgePoints(static_cast<short>(State::Selecting));
        }
        break;
    default:
        break;
    }
}

void NtfySelectedEnt(CQUOR& cad, qor::CEnt* ent, bool select)
{
    // The calls with two arguments choose other overloads, so this function does not call itself.
    if (select)
        NtfySelectedEnt(cad, ent);
    else
        NtfyDeselectedEnt(cad, ent);
}
