/*
 * Lets the user pick attributes of block inserts, by point or by window, and then moves or turns
 * them with the cursor. The shared base class collects the picks, and once placing begins it gives
 * each one a preview: a clone of the insert that carries just the picked attribute. The derived
 * commands change only these previews, so the drawing's own attributes keep their text until
 * Commit copies the result back. The physical state leads from picking, with an optional second
 * window corner, to placing, and it decides what clicks, Enter and redraws do.
 */
#include "commands/text/AttribPlaceCommands.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "dialogs/text/TextPlacement.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/RefSys.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/window/Messages.h"
#include "prompt/protocol/CPromptInterface.h"
#include "select/filter/CEntSelectorStrategies.h"
#include "select/pick/CEntWindowSelector.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

#include <cmath>
#include <optional>

namespace {

constexpr short kPick = 1;
constexpr short kSecondCorner = 2;
constexpr std::uint32_t kControlKey = 17;
// For unit vectors this allows a tilt of about 0.8 degrees between the two normals; a normal
// pointing the opposite way gives -1 and fails.
constexpr double kUcsPlaneDot = 0.9999;
constexpr double kSamePointTolerance = 1e-12;

// An entity without an extrusion of its own counts as facing along Z, so callers need no separate
// case for it.
const krt::geom::VECTOR_3D& ExtrusionOf(const qor::CEnt& ent)
{
    return ent.HasExtrusion() ? ent.GetExtrusion() : krt::geom::VECTOR_3D::VctZAxis;
}

bool Same(double a, double b)
{
    // The tolerance grows with the size of b: at 1000 it is about 1e-9, near zero 1e-12. An
    // infinite b would make the tolerance infinite and match every finite a, so non-finite values
    // are compared exactly.
    return std::isfinite(b) ? std::abs(a - b) <= std::abs(b) * kSamePointTolerance + kSamePointTolerance : a == b;
}

// Compares addresses, not contents: an identical attribute that belongs to another insert does not
// count.
bool Owns(const qor::CEntBlockInsert& insert, const qor::CEntAttrib& attrib)
{
    qor::CAttribIterator walk(insert);
    while (const qor::CEntAttrib* own = walk.GetNext())
        if (own == &attrib)
            return true;
    return false;
}

// A displacement in world units as the attribute's frame counts it: in the block's coordinates of its insert,
// and in the attribute's own system there when it lies off the block's plane.
krt::geom::VECTOR_3D ToAttribDirection(const qor::CEntBlockInsert& insert, const qor::CEntAttrib& attrib,
                                       const krt::geom::VECTOR_3D& world, double pixelSize)
{
    // The inverse takes the insert's scale and rotation out of the displacement: under an insert
    // scaled by 2, a world step of 10 becomes 5. A placement that cannot be inverted leaves the
    // displacement in world axes.
    const std::optional<krt::geom::Matrix44> toBlock = insert.GetPlacement(pixelSize).Inverse();
    krt::geom::VECTOR_3D d = toBlock ? toBlock->TransformVector(world) : world;
    const krt::geom::VECTOR_3D& extrusion = ExtrusionOf(attrib);
    // A unit extrusion has z equal to 1 only when it points straight along Z, so this test catches
    // every tilted or reversed attribute.
    if (extrusion.z < 1.0)
        d = krt::geom::CEcs(extrusion).VectorToRefSys(d);
    return d;
}

void UpdatePrompt()
{
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

} // namespace

COperationBaseAttrib::COperationBaseAttrib(CQUOR* quor, long number, std::int64_t param)
    : IOperationSelect(quor, number, param, kPick, kPick, DeselectAllAtStart, true)
{}

// Every way out leaves the attributes unmarked and their inserts as they were shown.
COperationBaseAttrib::~COperationBaseAttrib()
{
    ReleasePreviewInserts();
    UnhighlightOwnerInserts();
    for (const TPickedAttrib& picked : m_picked)
        picked.attrib->Select(false);
}

long COperationBaseAttrib::GetValueLong(int id) const
{
    switch (static_cast<Option>(id)) {
    case Option::CtrlKeepsPicking:
        return m_ctrlKeepsPicking ? 1 : 0;
    case Option::KeepPicking:
        return m_keepPicking ? 1 : 0;
    }
    return IOperationSelect::GetValueLong(id);
}

void COperationBaseAttrib::SetValueLong(int id, long value)
{
    switch (static_cast<Option>(id)) {
    case Option::CtrlKeepsPicking:
        m_ctrlKeepsPicking = value != 0;
        return;
    case Option::KeepPicking:
        m_keepPicking = value != 0;
        return;
    }
    IOperationSelect::SetValueLong(id, value);
}

bool COperationBaseAttrib::AcceptAction(long id) const
{
    switch (static_cast<Action>(id)) {
    case Action::Select:
    case Action::Point:
    case Action::Start:
        return true;
    }
    return IOperation::AcceptAction(id);
}

void COperationBaseAttrib::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    switch (static_cast<Action>(id)) {
    case Action::Select:
        // With picks at hand this action does the same as Enter; without any it does nothing, so
        // it cannot end the command.
        if (!m_picked.empty() && !CPromptInterface::GetInstance().IsInputRejected())
            OnEnter();
        return;
    case Action::Point:
        GetPntByDlgPrompt(2, 3);
        return;
    case Action::Start:
        SetDlgPromptNextState(-1);
        UpdatePrompt();
        return;
    }
    IOperation::DoAction(id);
}

void COperationBaseAttrib::OnEnter()
{
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return; // the pending text was the answer
    cancel();
    // Read after cancel(), so the branches go by the state that call leaves. Enter while picking
    // starts placing, or ends the command if nothing is picked; Enter while placing gives up and
    // writes nothing back.
    const short physical = GetPhysicalState();
    if (physical == kPick) {
        if (!m_picked.empty())
            GoPlacing();
        else
            End();
    } else if (physical == kPlacing) {
        ReleasePreviewInserts();
        UnhighlightOwnerInserts();
        // Enter can come before the first preview, when HighlightOwnerInserts has not yet taken
        // the marks off, so they are removed here too. It must happen before End, which empties
        // the list.
        for (const TPickedAttrib& picked : m_picked)
            picked.attrib->Select(false);
        End();
    }
}

void COperationBaseAttrib::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    // Control only says how the next pick counts; every other key goes on to the command line, which gets
    // the view's keys only through the running command.
    if (key == kControlKey) {
        m_ctrl = true;
        return;
    }
    IOperation::OnKeyDown(key, repeat, flags);
}

void COperationBaseAttrib::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    if (key == kControlKey) {
        m_ctrl = false;
        return;
    }
    IOperation::OnKeyUp(key, repeat, flags);
}

void COperationBaseAttrib::SetCtrlPressed(bool pressed)
{
    m_ctrl = pressed;
}

void COperationBaseAttrib::OnLButtonDown(std::uint32_t flags, TViewPixel point)
{
    // Picks up a Control press that OnKeyDown did not receive. It only sets the flag; clearing it
    // is left to OnKeyUp and SetCtrlPressed.
    if ((flags & krt::mk::Control) != 0)
        m_ctrl = true;
    IOperationSelect::OnLButtonDown(flags, point);
}

std::uint32_t COperationBaseAttrib::GetCursorType() const
{
    if (GetPhysicalState() == kPlacing)
        return static_cast<std::uint32_t>(CursorType::None);
    return IOperationSelect::GetCursorType();
}

krt::Ref<IEntSelectorStrategy> COperationBaseAttrib::GetSelectFilterStrategy() const
{
    // Inserts must be permitted along with attributes, because both kinds of picking reach an
    // attribute through its insert. Types not named here keep their zero entry.
    CEntPermissionArray permissions{};
    for (const qor::EntType kind : {qor::EntType::Insert, qor::EntType::Attrib, qor::EntType::FixedInsert})
        permissions[qor::ToCode(kind)] = 1;
    return CEntSelectorPermissionStrategy::Create(permissions);
}

bool COperationBaseAttrib::AcceptAttrib(const qor::CEntBlockInsert&, const qor::CEntAttrib&) const
{
    return true;
}

void COperationBaseAttrib::SetDlgPromptNextState(int state)
{
    // The start action stands for whatever the physical state calls for: a point while placing, a
    // selection in any state other than the first pick. During the first pick it is left as it is.
    if (GetCurrentAction() == action::kStart) {
        if (GetPhysicalState() == kPlacing)
            SetCurrentAction(static_cast<long>(Action::Point));
        else if (GetPhysicalState() != kPick)
            SetCurrentAction(static_cast<long>(Action::Select));
    }
    // -1 means "prompt for the current action again"; any other value is itself the action to
    // prompt for.
    const long id = state == -1 ? GetCurrentAction() : state;
    switch (static_cast<Action>(id)) {
    case Action::Start:
        Ask(Action::Select, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber, true, false);
        return;
    case Action::Select:
    case Action::Point:
        Ask(Action::Point, PointPrompt(), {}, answer::kPoint, answer::kAnyNumber, true, false);
        return;
    }
    IOperationSelect::SetDlgPromptNextState(state);
}

// Adds the attribute if it is not yet picked and takes it out if it is. Returns true for both, and
// false only when the attribute is refused, by the command or by the host, in which case nothing
// has changed.
bool COperationBaseAttrib::TogglePickedAttrib(qor::CEntBlockInsert& insert, qor::CEntAttrib& attrib)
{
    if (!Owns(insert, attrib) || !AcceptAttrib(insert, attrib))
        return false;
    const auto found = std::find_if(m_picked.begin(), m_picked.end(),
                                    [&attrib](const TPickedAttrib& picked) { return picked.attrib == &attrib; });
    // The host is asked before any mark or list entry changes, so its refusal needs no undoing.
    if (!GetEventNotify().entitySelect(*this, attrib))
        return false;
    if (found == m_picked.end()) {
        attrib.Select(true);
        m_picked.push_back({&insert, &attrib, {}, nullptr});
    } else {
        attrib.Select(false);
        m_picked.erase(found);
    }
    // Sent whether the attribute was added or removed: while picking, the attributes carry the
    // marks, and their inserts are shown selected only once placing starts.
    NtfyDeselectedEnt(GetQUOR(), &insert);
    return true;
}

void COperationBaseAttrib::DropPicks()
{
    // The inserts are gathered before the list is emptied, so that one notification can cover them
    // together.
    qor::CEntCollection inserts;
    for (const TPickedAttrib& picked : m_picked) {
        picked.attrib->Select(false);
        inserts.Add(picked.insert);
    }
    m_picked.clear();
    if (!inserts.IsEmpty())
        NtfyDeselectedEnt(GetQUOR(), inserts);
}

void COperationBaseAttrib::doLButtonDown(IOperationAdjustment)
{
    const short physical = GetPhysicalState();
    if (physical == kPlacing) {
        Commit();
        return;
    }
    if (physical != kPick && physical != kSecondCorner)
        return;
    // Control is judged at each click, the second window corner included: letting it go between
    // the corners drops the earlier picks. A Control click with the option on sets m_keepPicking,
    // which later plain clicks do not reset, so from then on Enter is what starts placing.
    if (!m_ctrl)
        DropPicks();
    else if (m_ctrlKeepsPicking)
        m_keepPicking = true;
    if (physical == kPick)
        PickOne();
    else
        PickWindow();
}

void COperationBaseAttrib::PickOne()
{
    krt::geom::PNT_2D point;
    double dx = 0.0, dy = 0.0;
    bool toggled = false;
    if (GetPickBox(point, dx, dy)) {
        const krt::Ref<IEntSelectorStrategy> filter = GetSelectFilterStrategy();
        const auto locked =
            static_cast<qor::enumSelectLayersLockedStatus>(GetValueLong(static_cast<int>(ValueId::PickLockedLayers)));
        qor::CEnt* hit = nullptr;
        unsigned code = 0;
        // Returns the top-level entity and puts the part under the cursor into hit. The pick
        // counts only if these are an insert and an attribute; TogglePickedAttrib then checks that
        // they belong together.
        qor::CEnt* picked = PickEntity(*GetActiveView(), point, dx, dy, filter.get(), locked, true, hit, code);
        auto* insert = dynamic_cast<qor::CEntBlockInsert*>(picked);
        auto* attrib = dynamic_cast<qor::CEntAttrib*>(hit);
        if (insert && attrib)
            toggled = TogglePickedAttrib(*insert, *attrib);
    }
    // A click that toggled nothing becomes the first corner of a window, provided the command
    // takes multiple selections.
    if (!toggled && IsMultiple()) {
        SetPntSelected(0, GetCurrentPoint());
        SetPhysicalState(kSecondCorner);
    }
    if (GetNoPntSelected() > 1)
        purgePoints(1);
    if (toggled && !m_keepPicking)
        GoPlacing();
}

void COperationBaseAttrib::PickWindow()
{
    const IProjector* projector = GetProjector();
    krt::geom::PNT_2D a, b;
    bool toggled = false;
    if (GetActiveView() && projector && projector->to2D(GetPntSelected(0), a) &&
        projector->to2D(GetPntSelected(1), b)) {
        // Dragging from right to left makes a crossing window. Corners at (80, 10) and (20, 50)
        // give crossing true and the sorted bounds 20, 10, 80, 50.
        const bool crossing = a.x > b.x;
        const krt::geom::RECT_2D window(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        const krt::Ref<IEntSelectorStrategy> filter = GetSelectFilterStrategy();
        const auto locked =
            static_cast<qor::enumSelectLayersLockedStatus>(GetValueLong(static_cast<int>(ValueId::PickLockedLayers)));
        CEntWindowSelector selector(GetActiveView(), window, crossing, filter.get(), locked, true);
        while (qor::CEnt* ent = selector.Select()) {
            auto* insert = dynamic_cast<qor::CEntBlockInsert*>(ent);
            if (!insert)
                continue;
            // The selector returns inserts, so each attribute of a found insert is offered in
            // turn. Those already marked are passed over, since toggling them would take them out
            // of the picks.
            qor::CAttribIterator walk(*insert);
            while (qor::CEntAttrib* attrib = walk.GetNext())
                if (!attrib->IsSelected() && TogglePickedAttrib(*insert, *attrib))
                    toggled = true;
        }
    }
    purgePoints(1);
    if (toggled && !m_keepPicking)
        GoPlacing();
    else
        SetPhysicalState(kPick);
}

void COperationBaseAttrib::GoPlacing()
{
    // The state has to change first, because SetDlgPromptNextState reads it to choose the prompt.
    SetState(kPlacing);
    SetDlgPromptNextState(-1);
    UpdatePrompt();
}

void COperationBaseAttrib::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    if (!mark)
        return;
    if (GetPhysicalState() == kSecondCorner) {
        IOperationSelect::OnDrawOperationSkeleton(mark);
        return;
    }
    if (GetPhysicalState() != kPlacing || m_picked.empty())
        return;
    // Redraws drive the previews: each one brings them to the current point before they are added
    // to the skeleton.
    UpdatePreviews(GetCurrentPoint());
    for (const TPickedAttrib& picked : m_picked)
        if (picked.preview)
            mark->AddEntity(*picked.preview, false);
    DrawGuide(*mark, GetCurrentPoint());
}

// The first call after picking only builds the previews and records the starting point; later
// calls move or turn them. The first pick's preview stands for all of them, which holds because
// they are created together and released together.
void COperationBaseAttrib::UpdatePreviews(const krt::geom::PNT_3D& at)
{
    if (!m_picked.empty() && !m_picked.front().preview) {
        HighlightOwnerInserts();
        CreatePreviewInserts();
        StartPlacing(at);
        return;
    }
    FollowTo(at);
}

void COperationBaseAttrib::CreatePreviewInserts()
{
    qor::CData* data = GetData();
    if (!m_nullBlock)
        m_nullBlock = qor::CBlock::Create("*NULL", {}, qor::itemflag::Anonymous, data);
    for (TPickedAttrib& picked : m_picked) {
        // A copy of the insert on an empty block, holding only its copy of the picked attribute.
        picked.preview = picked.insert->CloneAs<qor::CEntBlockInsert>(data ? data->GetObjectFactory() : nullptr);
        picked.preview->SetBlock(m_nullBlock.get());
        // The clone's attributes are matched to the original's by position. If no counterpart is
        // found, previewAttrib stays null, and both FollowTo and Commit pass over that pick.
        std::uint32_t index = 0;
        while (index < picked.insert->GetNoAttribs() && picked.insert->GetAttrib(index) != picked.attrib)
            ++index;
        picked.previewAttrib = index < picked.preview->GetNoAttribs() ? picked.preview->GetAttrib(index) : nullptr;
        // Runs from the last index down so that a removal does not shift those still to be
        // visited: with three attributes and the second one picked, it removes 2, keeps 1 and
        // removes 0.
        for (std::uint32_t i = picked.preview->GetNoAttribs(); i-- > 0;)
            if (picked.preview->GetAttrib(i) != picked.previewAttrib)
                picked.preview->RemoveAttrib(picked.preview->GetAttrib(i));
    }
}

void COperationBaseAttrib::HighlightOwnerInserts()
{
    // Remembers that there is something to take back, so UnhighlightOwnerInserts can be called
    // from Enter, Commit and the destructor alike and acts only once.
    m_insertsHighlighted = true;
    const krt::CEventBracket change(GetQUOR().GetQuorSourceEvent());
    for (const TPickedAttrib& picked : m_picked) {
        picked.attrib->Select(false);
        m_highlighted.insert(picked.insert);
    }
    for (qor::CEntBlockInsert* insert : m_highlighted)
        NtfySelectedEnt(GetQUOR(), insert);
}

void COperationBaseAttrib::UnhighlightOwnerInserts()
{
    if (!m_insertsHighlighted)
        return;
    m_insertsHighlighted = false;
    const krt::CEventBracket change(GetQUOR().GetQuorSourceEvent());
    for (qor::CEntBlockInsert* insert : m_highlighted)
        NtfyDeselectedEnt(GetQUOR(), insert);
    m_highlighted.clear();
}

void COperationBaseAttrib::ReleasePreviewInserts()
{
    for (TPickedAttrib& picked : m_picked) {
        picked.preview = {};
        picked.previewAttrib = nullptr;
    }
}

// The frames are brought to the clicked point first: a typed point, or a click right after Enter, has had no
// preview frame yet.
void COperationBaseAttrib::Commit()
{
    CQUOR& quor = GetQUOR();
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    UpdatePreviews(GetCurrentPoint());
    UnhighlightOwnerInserts();
    // Created after the highlighting is taken back and stopped after the last attribute is
    // written, so it spans just the text changes.
    auto* record = new CEntAutoCmdExecuted(&quor);
    IEventNotify& host = GetEventNotify();
    for (const TPickedAttrib& picked : m_picked) {
        if (!picked.previewAttrib || !host.entityModify(*this, *picked.attrib))
            continue;
        // The text can be copied as it is, because the preview is a clone of the same insert and
        // its coordinates count in the same frame.
        picked.attrib->DoSetText(picked.previewAttrib->GetText());
        host.entityModified(*this, *picked.attrib);
    }
    record->StopRecording();
    AddCmdExecuted(record);
    ReleasePreviewInserts();
    // The attributes need no unmarking here: UpdatePreviews has made sure that
    // HighlightOwnerInserts ran, and that cleared their marks.
    m_picked.clear();
    End();
}

void COperationBaseAttrib::End()
{
    m_picked.clear();
    Finish();
    SetDlgPromptNextState(-1);
    UpdatePrompt();
}

// --- move

COperationMoveAttrib::COperationMoveAttrib(CQUOR* quor, std::int64_t param) : COperationBaseAttrib(quor, kNumber, param)
{
    CQUOR::DeselectUnmodifiableEnts(*quor);
}

void COperationMoveAttrib::FollowTo(const krt::geom::PNT_3D& at)
{
    // Only the step since the last followed point is added, as the previews already hold the
    // earlier ones: going from 10 to 14 and then to 20 adds 4 and then 6.
    const krt::geom::VECTOR_3D world{at.x - m_last.x, at.y - m_last.y, at.z - m_last.z};
    const krt::geom::CWndVpt* viewport = GetViewport();
    const double pixelSize = viewport ? viewport->GetPixelSize() : 1.0;
    for (const TPickedAttrib& picked : Picked()) {
        if (!picked.previewAttrib)
            continue;
        // Worked out for each pick, since inserts with different scales or rotations need
        // different local steps for the same cursor movement.
        const krt::geom::VECTOR_3D d = ToAttribDirection(*picked.preview, *picked.previewAttrib, world, pixelSize);
        qor::TEXT_3D text = picked.previewAttrib->GetText();
        const krt::geom::PNT_3D& base = text.GetBasePoint();
        text.SetBasePoint({base.x + d.x, base.y + d.y, base.z + d.z});
        picked.previewAttrib->DoSetText(text);
    }
    // Updated after the loop, so every preview gets the same world step.
    m_last = at;
}

// --- rotate

COperationRotateAttrib::COperationRotateAttrib(CQUOR* quor, std::int64_t param)
    : COperationBaseAttrib(quor, kNumber, param)
{}

// Only flat attributes of a single insert lying in the UCS plane turn in that plane.
bool COperationRotateAttrib::AcceptAttrib(const qor::CEntBlockInsert& insert, const qor::CEntAttrib& attrib) const
{
    const krt::geom::VECTOR_3D& own = ExtrusionOf(attrib);
    if (own.x != 0.0 || own.y != 0.0 || own.z != 1.0)
        return false;
    if (insert.GetNoCells() != 1)
        return false;
    return ExtrusionOf(insert).Dot(GetCurUcsRefSys(GetQUOR()).GetZAxis()) >= kUcsPlaneDot;
}

void COperationRotateAttrib::StartPlacing(const krt::geom::PNT_3D& at)
{
    m_start = at;
    m_angle = 0.0;
}

void COperationRotateAttrib::FollowTo(const krt::geom::PNT_3D& at)
{
    const krt::geom::CRefSys& ucs = GetCurUcsRefSys(GetQUOR());
    const krt::geom::PNT_3D from = ucs.ToRefSys(m_start);
    const krt::geom::PNT_3D to = ucs.ToRefSys(at);
    // On the start point the direction is undefined: the turn stays as it was.
    if (Same(from.x, to.x) && Same(from.y, to.y))
        return;
    // The direction from the start point is measured in the UCS plane, and only its change since
    // the last call is applied. Directions of 0.5 and then 0.8 turn the previews by 0.5 and then
    // 0.3, so their total turn equals m_angle.
    const double angle = krt::geom::PNT_2D{from.x, from.y}.angle({to.x, to.y});
    const double turn = angle - m_angle;
    m_angle = angle;
    for (const TPickedAttrib& picked : Picked()) {
        if (!picked.previewAttrib)
            continue;
        qor::TEXT_3D text = picked.previewAttrib->GetText();
        krt::geom::PNT_3D base = text.GetBasePoint();
        // The base point turns about the origin of the coordinates it is stored in, not about the
        // clicked start point, which serves only to measure the angle.
        base.rotate(turn, krt::geom::PNT_3D::Origin);
        text.SetBasePoint(base);
        // The text's own rotation takes the same turn, so it keeps its attitude to the line from
        // that origin; wrapping stops the angle from growing over repeated turns.
        text.Context().SetRotate(WrapAngle(text.Context().GetRotate() + turn));
        picked.previewAttrib->DoSetText(text);
    }
}

void COperationRotateAttrib::DrawGuide(COperationSkeletonMark& mark, const krt::geom::PNT_3D& at)
{
    mark.AddConstructionLine(m_start, at);
}
