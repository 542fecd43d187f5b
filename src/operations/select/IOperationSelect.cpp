/*
 * Runs the selection of entities by mouse: single picks, windows of two corners, and cycling
 * through entities that lie under the cursor. doLButtonDown sends a click to PickAtCursor or
 * SelectWindow by the physical state; a click that selects nothing can open a window, and its
 * second corner returns the operation to Pick. m_cycle holds the candidates of a cycle and
 * m_cycleIndex the one shown, -1 for none. The host is asked through entitySelect before a picked
 * entity is selected, and a selection is notified first and then passed to OnEntsSelected.
 */
#include "operations/select/IOperationSelect.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "operations/grips/CGripHandler.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntGroup.h"
#include "platform/window/Messages.h"
#include "prompt/protocol/CPromptInterface.h"
#include "select/filter/IEntSelectorStrategy.h"
#include "select/pick/CEntWindowSelector.h"
#include "view/projector/IProjector.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace {
// The commands echoed when a cycle starts and ends ("<Cycle on>", "<Cycle off>").
constexpr std::uint32_t kCycleOnCommand = 140;
constexpr std::uint32_t kCycleOffCommand = 141;
// The host's own selection command, which reports no count.
constexpr long kUserSearchOperation = 49;
// A cycle runs through at most this many entities under the cursor, nearest first.
constexpr int kMaxCycleCandidates = 20;

// "trovato(i) n".
krt::String FoundText(std::uint32_t count)
{
    return qor::LoadStr(qor::Str::Found) + " " + std::string_view(std::to_string(count));
}
} // namespace

IOperationSelect::IOperationSelect(CQUOR* quor, long number, std::int64_t param, short logical, short physical,
                                   long flags, bool multiple)
    : IOperation(quor, number, param, logical, physical, flags), m_multiple(multiple)
{
    SetValueLong(static_cast<int>(ValueId::Ortho), 0);
    reflectSelectingState();
}

IOperationSelect::~IOperationSelect() = default;

// Command is answered from m_multiple and never reaches the base. SetValueLong stores any non-zero
// value as true, so a 5 written there reads back as 1.
long IOperationSelect::GetValueLong(int id) const
{
    return id == static_cast<int>(ValueId::Command) ? (m_multiple ? 1 : 0) : IOperation::GetValueLong(id);
}

void IOperationSelect::SetValueLong(int id, long value)
{
    if (id == static_cast<int>(ValueId::Command))
        m_multiple = value != 0;
    else
        IOperation::SetValueLong(id, value);
}

bool IOperationSelect::AcceptAction(long id) const
{
    (void)id;
    return false;
}

void IOperationSelect::DoAction(long id)
{
    (void)id;
}

void IOperationSelect::OnEnter() {}

void IOperationSelect::OnLButtonDown(std::uint32_t flags, TViewPixel point)
{
    // Recorded before the base handles the press, so that a pick made in the course of it sees the
    // key in PickAtCursor.
    m_ctrlPressed = (flags & krt::mk::Control) != 0;
    IOperation::OnLButtonDown(flags, point);
}

bool IOperationSelect::IsASelectingState(short logical, short physical) const
{
    (void)logical;
    return physical == static_cast<short>(State::Pick) || physical == static_cast<short>(State::SecondCorner);
}

std::uint32_t IOperationSelect::GetCursorType() const
{
    if (ImCycling())
        return static_cast<std::uint32_t>(CursorType::Drawing);
    return static_cast<std::uint32_t>(m_physicalState == static_cast<short>(State::Pick) ? CursorType::Select
                                                                                         : CursorType::None);
}

void IOperationSelect::SetCtrlPressed(bool pressed)
{
    m_ctrlPressed = pressed;
}

bool IOperationSelect::ImCycling() const
{
    // A single candidate is no cycle, as there is nothing to step to.
    return m_cycle.size() >= 2;
}

krt::Ref<IEntSelectorStrategy> IOperationSelect::GetSelectFilterStrategy() const
{
    return {};
}

void IOperationSelect::OnEntsSelected(const qor::CEntCollection& ents)
{
    (void)ents;
}

void IOperationSelect::OnEntsDeselected(const qor::CEntCollection& ents)
{
    (void)ents;
}

void IOperationSelect::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    if (mark && m_physicalState == static_cast<short>(State::SecondCorner) && GetNoPntSelected() > 0)
        mark->AddSelectionRect(GetPntSelected(0), GetCurrentPoint());
}

qor::enumSelectLayersLockedStatus IOperationSelect::LockMode() const
{
    return static_cast<qor::enumSelectLayersLockedStatus>(GetValueLong(static_cast<int>(ValueId::PickLockedLayers)));
}

bool IOperationSelect::GetPickBox(krt::geom::PNT_2D& point, double& dx, double& dy) const
{
    const krt::geom::CWndVpt* viewport = GetViewport();
    const IProjector* projector = GetProjector();
    if (!GetActiveView() || !viewport || !projector || !projector->to2D(GetCurrentPoint(), point))
        return false;
    double fx = 0.0;
    double fy = 0.0;
    viewport->GetScaleFactors(fx, fy);
    if (!(fx > 0.0) || !(fy > 0.0))
        return false;
    // Pixels divided by pixels per unit: an aperture of 10 at a factor of 4 gives 2.5 units.
    dx = GetSnapAperture() / fx;
    dy = GetSnapAperture() / fy;
    return true;
}

void IOperationSelect::doLButtonDown(IOperationAdjustment adjustment)
{
    (void)adjustment;
    if (m_physicalState == static_cast<short>(State::Pick))
        PickAtCursor();
    else if (m_physicalState == static_cast<short>(State::SecondCorner))
        SelectWindow();
}

void IOperationSelect::PickAtCursor()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    const bool enabled = GetQUOR().IsSelectionEnabled();
    // Must be read before the next line resets the index: Ctrl starts a cycle only while no
    // candidate is shown.
    const bool startCycle = m_ctrlPressed && m_cycleIndex < 0;
    m_cycleIndex = -1;
    if (startCycle)
        prompt.EchoCommand(kCycleOnCommand);

    krt::geom::PNT_2D point;
    double dx = 0.0;
    double dy = 0.0;
    // With selection disabled or no usable pick box nothing is picked, and the click counts as one
    // on empty ground.
    const bool boxed = enabled && GetPickBox(point, dx, dy);
    const krt::Ref<IEntSelectorStrategy> filter = GetSelectFilterStrategy();
    qor::CEnt* picked = nullptr;
    if (startCycle) {
        m_cycle.clear();
        if (boxed)
            PickEntities(*GetActiveView(), point, dx, dy, filter.get(), LockMode(), true, kMaxCycleCandidates, m_cycle);
        // Candidates the host refuses are erased from the back, so the indices still to be visited
        // do not shift.
        for (std::size_t i = m_cycle.size(); i-- > 0;)
            if (!GetEventNotify().entitySelect(*this, *m_cycle[i]))
                m_cycle.erase(m_cycle.begin() + static_cast<std::ptrdiff_t>(i));
        if (m_cycle.size() < 2) {
            picked = m_cycle.empty() ? nullptr : m_cycle.front();
            SetCycleOff(true);
            // SetCycleOff echoes the end itself for one candidate but not for none, so this covers
            // the empty case and the command is echoed once either way.
            if (!picked)
                prompt.EchoCommand(kCycleOffCommand);
            m_cycle.clear();
        } else {
            rejectPoint(); // the click that starts a cycle is no point
            SelectNextEntInCycle();
        }
    } else if (boxed) {
        picked = PickEntity(*GetActiveView(), point, dx, dy, filter.get(), LockMode(), true);
    }

    if (!ImCycling()) {
        // The result is false for no entity and also for one the host refuses; with m_multiple
        // either opens a window and the point stays as its first corner. Otherwise the point is
        // rejected.
        if (!SelectPickedEnt(picked) && m_multiple)
            SetPhysicalState(static_cast<short>(State::SecondCorner)); // the first corner of a window
        else
            rejectPoint();
    }
    if (picked) {
        krt::String text;
        // Counts the whole selection, whereas SelectWindow reports just what its window added.
        if (GetNoOperation() != kUserSearchOperation && prompt.GetExecuteMode(&GetQUOR().GetDlgPromptState()) != 0)
            text = FoundText(GetSelectedEntCollection(GetQUOR()).GetNoEnts());
        prompt.AppendToPrompt(text, false);
    }
}

void IOperationSelect::SelectWindow()
{
    const CQUORView* view = GetActiveView();
    const IProjector* projector = GetProjector();
    krt::geom::PNT_2D a;
    krt::geom::PNT_2D b;
    if (GetQUOR().IsSelectionEnabled() && view && projector && GetNoPntSelected() >= 2 &&
        projector->to2D(GetPntSelected(0), a) && projector->to2D(GetPntSelected(1), b)) {
        // Corners (8, 2) and (3, 6), for example, give a crossing window from (3, 2) to (8, 6).
        const bool crossing = a.x > b.x; // drawn from right to left
        const krt::geom::RECT_2D window(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        const krt::Ref<IEntSelectorStrategy> filter = GetSelectFilterStrategy();
        CEntWindowSelector selector(view, window, crossing, filter.get(), LockMode(), true);
        qor::CEntCollection found;
        std::unordered_set<const qor::CEntGroup*> groups; // each group joins once
        while (qor::CEnt* ent = selector.Select()) {
            if (ent->IsSelected() || !GetEventNotify().entitySelect(*this, *ent))
                continue;
            if (const qor::CEntGroup* group = ent->GetGroup()) {
                // The first member found brings in the whole group, less the members already
                // selected; later ones find the group in the set and add nothing.
                if (groups.insert(group).second)
                    for (std::uint32_t i = 0; i < group->GetNoEnts(); ++i)
                        if (!group->GetEnt(i)->IsSelected())
                            found.Add(group->GetEnt(i));
            } else {
                found.Add(ent);
            }
        }
        if (!found.IsEmpty()) {
            NtfySelectedEnt(GetQUOR(), found);
            OnEntsSelected(found);
            CPromptInterface::GetInstance().AppendToPrompt(FoundText(found.GetNoEnts()), false);
        }
    }
    // Done even when nothing was found or a corner did not project, so the next click begins a new
    // pick.
    purgePoints(0);
    SetPhysicalState(static_cast<short>(State::Pick));
}

bool IOperationSelect::SelectPickedEnt(qor::CEnt* ent)
{
    if (!ent)
        return false;
    bool select = true;
    if (!GetQUOR().doDoubleClickDeselect()) {
        // Counts as handled, so that the click does not open a window.
        if (ent->IsSelected())
            return true;
    } else {
        select = !ent->IsSelected(); // a click on a selected entity deselects it
    }
    // During a cycle the host is not asked again, as PickAtCursor has already put each candidate
    // to it.
    if (!ImCycling() && !GetEventNotify().entitySelect(*this, *ent))
        return false;

    qor::CEntCollection ents;
    if (const qor::CEntGroup* group = ent->GetGroup()) {
        for (std::uint32_t i = 0; i < group->GetNoEnts(); ++i)
            if (group->GetEnt(i)->IsSelected() != select)
                ents.Add(group->GetEnt(i));
    } else {
        ents.Add(ent);
    }
    if (select) {
        NtfySelectedEnt(GetQUOR(), ents);
        OnEntsSelected(ents);
    } else {
        NtfyDeselectedEnt(GetQUOR(), ents);
        OnEntsDeselected(ents);
    }
    return true;
}

void IOperationSelect::SelectNextEntInCycle()
{
    if (m_cycle.size() < 2) {
        m_cycleIndex = -1;
        return;
    }
    // From -1 the first step gives 0; with three candidates, 2 wraps round to 0.
    m_cycleIndex = (m_cycleIndex + 1) % static_cast<int>(m_cycle.size());
    // Must come before SelectPickedEnt, which for a candidate still selected would do nothing or,
    // where a click deselects, deselect it.
    NtfyDeselectAll(GetQUOR());
    GetQUOR().GetGripHandler().RemoveAllGrips();
    SelectPickedEnt(m_cycle[static_cast<std::size_t>(m_cycleIndex)]);
}

bool IOperationSelect::SetCycleOff(bool reset)
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (m_cycle.size() < 2) {
        if (m_cycle.size() == 1)
            prompt.EchoCommand(kCycleOffCommand);
        return false;
    }
    // The host is asked once whether the entity the cycle stopped at may keep its state; a refusal inverts it.
    const std::size_t index = m_cycleIndex < 0 ? 0 : static_cast<std::size_t>(m_cycleIndex) % m_cycle.size();
    qor::CEnt* ent = m_cycle[index];
    const bool selected = ent->IsSelected();
    // The state is flipped for the question and put back after it, so the host sees the entity as
    // it was before the choice.
    DoSelectEnt(GetQUOR(), ent, !selected);
    const bool accepted = GetEventNotify().entitySelect(*this, *ent);
    DoSelectEnt(GetQUOR(), ent, selected);
    if (!accepted) {
        qor::CEntCollection ents;
        ents.Add(ent);
        if (selected) {
            NtfyDeselectedEnt(GetQUOR(), ents);
            OnEntsDeselected(ents);
        } else {
            NtfySelectedEnt(GetQUOR(), ents);
            OnEntsSelected(ents);
        }
    }
    prompt.EchoCommand(kCycleOffCommand);
    m_cycle.clear();
    // Without reset an index of 0 or more stays, and PickAtCursor, which starts a cycle only at a
    // negative one, treats the next Ctrl click as a plain pick.
    if (reset)
        m_cycleIndex = -1;
    GetEventNotify().operationProgress(*this, GetNoPntSelected());
    return accepted;
}

void IOperationSelect::OnEntsRemoved(const qor::CEntCollection& removed)
{
    IOperation::OnEntsRemoved(removed);
    if (m_cycle.empty())
        return;
    // Removed candidates leave the cycle; the one shown keeps its place, so the next click goes on from it.
    int index = m_cycleIndex;
    // The candidates are plain pointers, so a removed entity must not stay among them.
    std::vector<qor::CEnt*> kept;
    kept.reserve(m_cycle.size());
    // Each candidate removed up to and including the shown one moves the index back by one. With
    // A, B, C, D and C shown at 2, removing A gives 1, still C; removing C gives 1, now B, so the
    // next step shows D.
    for (std::size_t i = 0; i < m_cycle.size(); ++i) {
        if (!removed.IsInserted(m_cycle[i]))
            kept.push_back(m_cycle[i]);
        else if (static_cast<int>(i) <= m_cycleIndex)
            --index;
    }
    m_cycle = std::move(kept);
    // With fewer than two left the cycle is over, and the index of -1 lets Ctrl start a new one.
    if (m_cycle.size() < 2) {
        m_cycle.clear();
        m_cycleIndex = -1;
    } else {
        m_cycleIndex = std::max(index, -1);
    }
}
