/*
 * Implements the shared behaviour of interactive commands: attaching to a view, taking typed or
 * clicked points, moving between states and ending. InitTheOp attaches the view, announces the
 * operation and runs Init; after that, input handlers and prompt answers drive it until Finish
 * sets the finished bit. State setters change the logical and physical state together with the
 * picked count, refresh the selecting bit and report progress to the event sink. The prompt is one
 * shared instance, so an operation keeps its own action ids to ask again after Suspend and Resume.
 * Preview marks are erased through cancel, which does nothing while the operation is detached.
 */
#include "operations/base/IOperation.h"

#include "core/CQUOR.h"
#include "core/CQuorViewNotifier.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "operations/base/PointInput.h"
#include "platform/kit/CPolyValue.h"
#include "platform/kit/ICmdExecuted.h"
#include "platform/kit/Numbers.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/window/GWnd.h"
#include "platform/window/Messages.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

#include <string>

namespace {

constexpr std::uint32_t kEsc = 27;
constexpr std::uint32_t kEnter = '\r';
constexpr long kPolylineEditor = 32;

// The byte option of a value id, or -1 when the id has none.
constexpr int OptionIndex(int id) noexcept
{
    // Ids 1 to 10 map to slots 0 to 9, so id 4 uses slot 3; slot 10 is left for Flag301. The
    // eleven entries of m_options must stay in step with this mapping.
    if (id >= 1 && id <= 10)
        return id - 1;
    return id == static_cast<int>(ValueId::Flag301) ? 10 : -1;
}

// GetPntSelected returns this by reference, so it has to outlive the call; a local value could not
// take its place.
const krt::geom::PNT_3D kNoPoint{kNoValue, kNoValue, kNoValue};

} // namespace

// A null quor is tolerated during construction and gives a null m_data, but methods such as
// InitTheOp and SetColorTrace use m_quor without a test, so an operation that is to run needs one.
IOperation::IOperation(CQUOR* quor, long number, std::int64_t param, short logical, short physical, long flags)
    : m_logicalState(logical), m_physicalState(physical), m_quor(quor), m_data(quor ? quor->GetData() : nullptr),
      m_prompt(&CPromptInterface::GetInstance()), m_flags(flags), m_number(number), m_param(param)
{
    // The document's setting replaces the built-in default of this option; SetValueLong can still
    // change it later.
    if (quor)
        m_options[OptionIndex(static_cast<int>(ValueId::DropSnapperAfterClick))] = quor->doDestroySnapAccept() ? 1 : 0;
    // Decided once, at construction: switching the digitizer on or off later does not change the
    // flag of a running operation.
    if ((m_flags & AcceptsDigitizer) && CQUOR::isDigitOn())
        m_flags |= DrivenByDigitizer;
    if (quor && !(m_flags & KeepsLastDraw))
        quor->ClearLastDraw();
    if (quor && (m_flags & DeselectAllAtStart))
        NtfyDeselectAll(*quor);
}

// Copying an operation copies m_flags as well, so a copy with DeselectAllAtEnd deselects again
// when it is destroyed. The controller must still exist at that moment.
IOperation::~IOperation()
{
    if (m_quor && (m_flags & DeselectAllAtEnd))
        NtfyDeselectAll(*m_quor);
}

const krt::geom::PNT_3D& IOperation::GetPntSelected(std::uint32_t i) const noexcept
{
    // The limit is the number of slots, not the picked count: with one point held, index 2 still
    // returns whatever that slot last stored. Callers that want only accepted points compare with
    // GetNoPntSelected first.
    return i < kMaxPickedPoints ? m_picked[i] : kNoPoint;
}

bool IOperation::SetPntSelected(std::uint32_t i, const krt::geom::PNT_3D& point) noexcept
{
    if (i >= kMaxPickedPoints)
        return false;
    m_picked[i] = point;
    return true;
}

void IOperation::ForgetProjector(const IProjector* projector) noexcept
{
    if (m_projector == projector)
        m_projector = nullptr;
}

void IOperation::ForgetView(const CQUORView* view) noexcept
{
    // Only the view in use is forgotten. Its viewport and projector came from that view in Attach,
    // so all three pointers go together.
    if (m_view != view)
        return;
    m_view = nullptr;
    m_viewport = nullptr;
    m_projector = nullptr;
}

IEventNotify& IOperation::GetEventNotify() const
{
    return m_view ? m_view->GetEventNotify() : m_quor->GetEventNotify();
}

void IOperation::InitTheOp(CQUORView* view)
{
    if (view)
        Attach(view);
    // The selecting bit is set here and not in the constructor, because IsASelectingState is
    // virtual and a base constructor would not reach the command's override.
    reflectSelectingState();
    // This goes to the controller's sink even when a view is attached, unlike GetEventNotify,
    // which prefers the view's.
    m_quor->GetEventNotify().operationInit(*this);
    if (view)
        Init(view);
}

void IOperation::cancel()
{
    // m_detached starts as true, so before the first Attach with a view this does nothing.
    if (!m_detached)
        OnClearOperationSkeleton();
}

double IOperation::GetCurElavation() const noexcept
{
    // Without an elevation of its own, the operation reads the document's value afresh on each
    // call and so follows later changes to it.
    return m_elevationSet ? m_elevation : GetElevation(*m_quor);
}

void IOperation::SetCurElevation(double elevation) noexcept
{
    m_elevation = elevation;
    m_elevationSet = true;
}

krt::String IOperation::ToString() const
{
    return krt::String("IOperation (Operation: " + std::to_string(m_number) + ", State: " +
                       std::to_string(m_physicalState) + ", PntSel: " + std::to_string(m_pickedCount) + ")");
}

bool IOperation::Option(ValueId id) const noexcept
{
    // There is no test for an index of -1 as in GetValueLong: pass only ids 1 to 10 or 301.
    return m_options[OptionIndex(static_cast<int>(id))] != 0;
}

long IOperation::GetValueLong(int id) const
{
    if (const int index = OptionIndex(id); index >= 0)
        return m_options[index];
    return id == static_cast<int>(ValueId::PickLockedLayers) ? m_lockedLayers : -1;
}

double IOperation::GetValueDouble(int id) const
{
    (void)id;
    return kNoValue;
}

krt::geom::PNT_3D IOperation::GetValuePoint(int id) const
{
    switch (id) {
    case static_cast<int>(PointId::Cursor):
        // The cursor is reported with z 0 whatever height m_cursor holds; the current and picked
        // points keep theirs.
        return {m_cursor.x, m_cursor.y, 0.0};
    case static_cast<int>(PointId::Current):
        return m_current;
    case static_cast<int>(PointId::First):
    case static_cast<int>(PointId::Second):
    case static_cast<int>(PointId::Third):
        // The values of First, Second and Third serve directly as indices into m_picked, so
        // renumbering PointId would read the wrong slots.
        return m_picked[id];
    default:
        return kNoPoint;
    }
}

qor::CEnt* IOperation::GetValueEnt(int id) const
{
    (void)id;
    return nullptr;
}

void IOperation::SetValueLong(int id, long value)
{
    if (const int index = OptionIndex(id); index >= 0) {
        switch (static_cast<ValueId>(id)) {
        case ValueId::DrawCursorMark:
        case ValueId::DrawPreview:
        case ValueId::CursorMarkInEveryView:
        case ValueId::Flag7:
        case ValueId::Flag8:
            // These options affect what is drawn, so the marks shown under the old setting are
            // erased before the value changes.
            cancel();
            break;
        default:
            break;
        }
        // Any value other than zero is stored as 1, so setting 5 reads back as 1.
        m_options[index] = value != 0 ? 1 : 0;
    } else if (id == static_cast<int>(ValueId::PickLockedLayers)) {
        m_lockedLayers = value;
    } else if (id == static_cast<int>(ValueId::TargetBlock)) {
        m_targetBlock = reinterpret_cast<qor::CBlock*>(value);
    }
}

void IOperation::SetValueDouble(int id, double value)
{
    (void)id, (void)value;
}

void IOperation::SetValuePoint(int id, const krt::geom::PNT_3D& point)
{
    switch (id) {
    case static_cast<int>(PointId::Cursor):
        m_cursor = point;
        break;
    case static_cast<int>(PointId::Current):
        m_current = point;
        break;
    case static_cast<int>(PointId::First):
    case static_cast<int>(PointId::Second):
    case static_cast<int>(PointId::Third):
        // Writes the slot only; m_pickedCount stays as it was, so the point does not count as
        // picked until the count is raised.
        m_picked[id] = point;
        break;
    default:
        break;
    }
}

void IOperation::SetValueEnt(int id, qor::CEnt* ent)
{
    (void)id, (void)ent;
}

void IOperation::SetNextState(const std::vector<TAction>& actions, const TShortRange& counts, const TDoubleRange& range,
                              bool zeroAllowed, bool acceptEmpty)
{
    // The first entry is the prompt itself, and its id becomes the current action. If the current
    // action is 1 and the list starts with 3, the previous action becomes 1 and the current one 3.
    // An empty list leaves both ids alone but is still passed to the prompt.
    if (!actions.empty()) {
        m_previousAction = m_currentAction;
        m_currentAction = actions.front().id;
    }
    CPromptInterface::GetInstance().SetNextState(actions, counts, range, zeroAllowed, acceptEmpty);
}

void IOperation::SetDlgPromptNextState(int state)
{
    (void)state;
    const std::vector<TAction> actions{{action::kDefault, qor::LoadStr(qor::Str::CmdComando)}};
    CPromptInterface::GetInstance().SetNextState(actions, answer::kKeywords, answer::kAnyNumber, true, false);
    // The prompt was set directly, bypassing this class's SetNextState, so the action ids are
    // reset by hand. That includes the saved one, which leaves Resume nothing to ask again.
    m_currentAction = m_previousAction = m_savedAction = 0;
}

bool IOperation::AcceptAction(long id) const
{
    (void)id;
    return false;
}

void IOperation::DoAction(long id)
{
    (void)id;
}

void IOperation::OnEnter()
{
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
    // The finished bit is set before the sink hears of the right button, so a listener already
    // sees IsFinished as true.
    Finish();
    GetEventNotify().OnMouseRButtonDown(*this);
}

std::uint32_t IOperation::AcceptTemporayOSnapper(std::uint32_t mask) const
{
    // Tangent and perpendicular snaps are built from an earlier point, so they are masked out
    // until one has been picked. Other bits pass unchanged.
    return m_pickedCount == 0 ? mask & ~snapmask::kTangentPerpendicular : mask;
}

std::uint32_t IOperation::AcceptGlobalOSnapper(std::uint32_t mask) const
{
    // The base refuses the coordinate dialog as a global snap, which makes Init return at once. A
    // command that wants its points from the dialog has to override this and let that bit through.
    return mask & ~snapmask::kCoordDialog;
}

void IOperation::OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message)
{
    (void)hitTest, (void)message;
    // The views draw the operation's own cursor; the system's shows only over the operation's popup menu.
    if (wnd && !IsStatusMenuVisible())
        wnd->setCursor(Qt::BlankCursor);
}

void IOperation::OnMouseLeave(std::uint64_t wParam, std::int64_t lParam)
{
    (void)wParam, (void)lParam;
}

void IOperation::OnRButtonDown(std::uint32_t flags, TViewPixel point)
{
    (void)flags, (void)point;
    // During a middle-button pan the right button only ends the pan; otherwise the same click
    // would act as Enter and could end the command.
    if (m_panning || m_mButtonDown)
        EndMButtonPan();
    else
        OnEnter();
}

void IOperation::OnLButtonUp(std::uint32_t flags, TViewPixel point)
{
    (void)flags, (void)point;
}

void IOperation::OnRButtonUp(std::uint32_t flags, TViewPixel point)
{
    (void)flags, (void)point;
}

void IOperation::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    // The prompt has first claim on each character; Esc and Enter are handled below only when it
    // declines.
    if (CPromptInterface::GetInstance().OnChar(ch, repeat, flags))
        return;
    // No prompt took the key (the command line is hidden): Esc and Enter still end or confirm as there.
    if (ch == kEsc)
        Finish();
    else if (ch == kEnter)
        OnEnter();
}

void IOperation::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    CPromptInterface::GetInstance().OnKeyDown(key, repeat, flags);
}

void IOperation::OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    (void)key, (void)repeat, (void)flags;
}

void IOperation::OnSize(std::uint32_t type, int cx, int cy)
{
    (void)type;
    // Marks are erased before the new client rectangle is stored as left, top, right and bottom.
    cancel();
    m_client[0] = 0;
    m_client[1] = 0;
    m_client[2] = cx;
    m_client[3] = cy;
}

void IOperation::Init(CQUORView* view)
{
    (void)view;
    // With coordinate input running, every point of a command that takes it comes from the dialog.
    if (!m_quor->IsOSnapperOn() || (m_quor->GetOSnapperMask() & snapmask::kCoordDialog) == 0 ||
        AcceptTemporayOSnapper(snapmask::kCoordDialog) == 0 || AcceptGlobalOSnapper(snapmask::kCoordDialog) == 0)
        return;
    // A point or an Enter inside the loop can finish the operation and release it elsewhere, yet
    // the loop goes on reading its status; this reference keeps the object valid.
    const krt::Ref<IOperation> alive(this);
    bool cancelledBefore = false;
    while (!IsFinished()) {
        if (InsertPoint()) {
            // An accepted point breaks the run of cancels: cancel, point, cancel sends two Enters
            // and the loop continues, while cancel, cancel leaves it.
            cancelledBefore = false;
            continue;
        }
        // A cancelled dialog is an Enter; cancelled twice in a row with the command still running, the user
        // goes on with the mouse and the keyboard instead of meeting the dialog again.
        if (cancelledBefore)
            break;
        cancelledBefore = true;
        if (!IsFinished())
            OnEnter();
    }
}

void IOperation::Attach(CQUORView* view)
{
    m_view = view;
    // A null view marks the operation detached and clears m_view, but the viewport and projector
    // keep their earlier values.
    m_detached = view == nullptr;
    if (view) {
        m_viewport = view->GetWndVpt();
        m_projector = view->GetProjector();
    }
    // Read again on each attach, so a changed search size takes effect when the view next makes
    // the operation current.
    m_snapAperture = static_cast<int>(CSystemVars::GetInstance().GetMouseCursorInfo().GetSearchSize());
    SetColorTrace();
    if (view) {
        // OnSize erases the marks through cancel, which works here because m_detached is already
        // false. A client area of 800 by 600 is passed as 801 by 601.
        const QRect client = view->rect();
        OnSize(0, client.width() + 1, client.height() + 1);
    }
}

void IOperation::Detach(CQUORView* view)
{
    (void)view;
    // From here on cancel and Finish no longer erase marks. ForgetView, not this method, drops the
    // pointers.
    m_detached = true;
}

void IOperation::NotifyViewDestroy(CQUORView* view)
{
    (void)view;
}

void IOperation::Suspend()
{
    m_suspended = true;
    // What is kept is the previous action, not the current one; it must be saved before Resume can
    // pass it to SetDlgPromptNextState.
    m_savedAction = m_previousAction;
    cancel();
}

void IOperation::Resume()
{
    // A Resume without a Suspend changes nothing, so extra calls are harmless to the prompt.
    if (!m_suspended)
        return;
    m_suspended = false;
    // The search size and colours may have changed while another operation ran, so both are read
    // again.
    m_snapAperture = static_cast<int>(CSystemVars::GetInstance().GetMouseCursorInfo().GetSearchSize());
    SetColorTrace();
    // A saved id of 0 means there is no prompt to ask again. The polyline editor is left out, and
    // without an active view the prompt stays untouched.
    if (m_quor->GetActiveView() && m_savedAction != 0 && m_number != kPolylineEditor) {
        SetDlgPromptNextState(static_cast<int>(m_savedAction));
        m_savedAction = 0;
        CPromptInterface::GetInstance().UpdatePrompt(true);
    }
}

void IOperation::Finish()
{
    cancel();
    // Held dynamic input is tested as well as the pan flags, so that it is switched back on even
    // if the pan itself is already over.
    if (m_panning || m_mButtonDown || m_dynInputHeld)
        EndMButtonPan();
    // Set last, so code that polls IsFinished sees the operation as done only after its marks and
    // pan are cleaned up.
    SetFinished();
}

void IOperation::OnPaint(CQUORView* view)
{
    (void)view;
}

bool IOperation::IsASelectingState(short logical, short physical) const
{
    (void)logical, (void)physical;
    return false;
}

std::uint32_t IOperation::GetCursorType() const
{
    return static_cast<std::uint32_t>(CursorType::None);
}

void IOperation::SetCtrlPressed(bool pressed)
{
    (void)pressed;
}

bool IOperation::SetCycleOff(bool reset)
{
    (void)reset;
    return false;
}

bool IOperation::ImCycling() const
{
    return false;
}

void IOperation::SelectNextEntInCycle() {}

void IOperation::OnEntsRemoved(const qor::CEntCollection& removed)
{
    (void)removed;
}

void IOperation::AddCmdExecuted(krt::ICmdExecuted* record)
{
    // Ownership passes in either case: the controller takes the record or it is deleted here. The
    // caller must have allocated it with new and must not use it afterwards.
    if (Option(ValueId::RecordUndo))
        m_quor->AddChange(record);
    else
        delete record;
}

void IOperation::AddAutoCmdExecuted(CEntAutoCmdExecuted* record)
{
    // Recording stops before the record is asked whether anything happened, so the answer covers
    // the finished change and nothing is added while it is filed.
    record->StopRecording();
    if (record->SomethingHappened())
        AddCmdExecuted(record);
    else
        delete record;
}

void IOperation::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    (void)mark;
}

void IOperation::OnClearOperationSkeleton()
{
    m_quor->GetViewNotifier().ClearOperationMarks();
}

void IOperation::doLButtonDown(IOperationAdjustment adjustment)
{
    (void)adjustment;
}

bool IOperation::AdjustCurrentPosition(krt::geom::PNT_3D& current) const
{
    (void)current;
    return false;
}

void IOperation::SetState(short state)
{
    SetState(state, state);
}

void IOperation::SetState(short logical, short physical)
{
    m_logicalState = logical;
    m_physicalState = physical;
    // Both states are stored first, because the selecting bit is computed from them and the
    // progress listener reads them.
    reflectSelectingState();
    GetEventNotify().operationProgress(*this, m_pickedCount);
}

void IOperation::SetPhysicalState(short physical)
{
    // The logical state follows only while the two are equal: from 2 and 2, setting 3 gives 3 and
    // 3; from logical 5 and physical 2 it gives 5 and 3.
    SetState(m_logicalState == m_physicalState ? physical : m_logicalState, physical);
}

void IOperation::SetStateAndPurgePoints(short state)
{
    SetStateAndPurgePoints(state, state);
}

void IOperation::SetStateAndPurgePoints(short logical, short physical)
{
    // Cleared before SetState so that its single progress event already reports 0 points. The
    // coordinates remain in their slots.
    m_pickedCount = 0;
    SetState(logical, physical);
}

void IOperation::reflectSelectingState() noexcept
{
    const std::uint32_t bit = StatusSelecting;
    // The bit is always cleared and then set again if the state selects, so the finished,
    // terminating and menu bits are not disturbed.
    SetStatus(IsASelectingState(m_logicalState, m_physicalState) ? bit : 0u, bit);
}

void IOperation::purgePoints(long count)
{
    // The argument is the number of points to keep, not to remove: -2 gives 0, 2 gives 2 and 9
    // gives 4. It can also raise the count, as nothing compares it with the present one.
    m_pickedCount = count <= 0 ? 0 : std::min<std::uint32_t>(static_cast<std::uint32_t>(count), kMaxPickedPoints);
    GetEventNotify().operationProgress(*this, m_pickedCount);
}

void IOperation::rejectPoint()
{
    if (m_pickedCount > 0)
        --m_pickedCount;
    // Sent even when there was no point to take back, so listeners can get a progress event with
    // an unchanged 0.
    GetEventNotify().operationProgress(*this, m_pickedCount);
}

void IOperation::SetTemporayOSnapper(std::uint32_t mask, ISnapper* snapper)
{
    // Erases the marker drawn for the snapper that is about to be replaced.
    cancel();
    m_temporaryMask = mask;
    m_temporarySnapper = krt::Ref<ISnapper>(snapper);
}

bool IOperation::InsertPoint()
{
    // The operation may end while the dialog runs (its view closed): it stays alive until the point is in.
    const krt::Ref<IOperation> alive(this);
    krt::geom::PNT_3D point;
    // A cancelled dialog returns before anything has changed: marks, temporary snapper and points
    // are as they were.
    if (DoSnapSelectPntDialog(*m_quor, m_view, point) != krt::id::Ok)
        return false;
    if (!m_detached)
        OnClearOperationSkeleton();
    // A typed point is not snapped to what lies near it.
    m_temporarySnapper.reset();
    // Must be set before the point goes in, as it takes the place of the snapper just dropped.
    m_temporaryMask = snapmask::kCoordDialog;
    InsertPoint(point, 0xFFFF, nullptr);
    // Tells that the dialog gave a point, not that the point was accepted: a fifth one is refused
    // without any sign here.
    return true;
}

void IOperation::Seen()
{
    m_quor->seen(m_view);
}

qor::CEntTable* IOperation::GetTargetEntTable() const
{
    // A block set through value id TargetBlock takes precedence over the active drawing, so new
    // entities go into that block.
    if (m_targetBlock)
        return &m_targetBlock->GetEntTable();
    if (!m_data)
        return nullptr;
    qor::CDrawing* drawing = m_data->GetDrawingManager().GetActiveDrawing(0);
    return drawing ? &drawing->GetEntTable() : nullptr;
}

void IOperation::InsertInActionsVector(std::vector<TAction>& actions, std::span<const std::pair<long, qor::Str>> pairs)
{
    // Entries are appended, so what the caller already put in the list keeps its place, including
    // the prompt at the front.
    actions.reserve(actions.size() + pairs.size());
    for (const auto& [id, text] : pairs)
        actions.push_back(TAction{id, qor::LoadStr(text)});
}

void IOperation::AskEntries(std::span<const std::pair<long, qor::Str>> entries, const TShortRange& counts,
                            const TDoubleRange& range, bool zeroAllowed, bool acceptEmpty)
{
    std::vector<TAction> actions;
    InsertInActionsVector(actions, entries);
    SetNextState(actions, counts, range, zeroAllowed, acceptEmpty);
}

bool IOperation::GetPntByDlgPrompt(std::uint32_t min, std::uint32_t max)
{
    krt::CPolyValue value;
    if (!CPromptInterface::GetInstance().GetInputValue(value) || value.GetType() != krt::CPolyValue::DoubleArray)
        return false;
    const std::size_t count = value.GetNoArrayElements();
    // One component more than max is allowed, for the height. With min and max both 2, two or
    // three numbers pass and four fail; two numbers get z 0. Since components 0 and 1 are read
    // below, min has to be at least 2.
    if (count < min || count > max + 1)
        return false;
    const krt::geom::PNT_3D point{value.GetDoubleValue(0), value.GetDoubleValue(1),
                                  count == 3 ? value.GetDoubleValue(2) : 0.0};
    InsertPoint(point, AdjustNone);
    return true;
}

bool IOperation::GetDoubleByDlgPrompt(double& number) const
{
    krt::CPolyValue value;
    // Exactly one number is accepted, and on failure the caller's variable keeps its value.
    if (!CPromptInterface::GetInstance().GetInputValue(value) || value.GetType() != krt::CPolyValue::DoubleArray ||
        value.GetNoArrayElements() != 1)
        return false;
    number = value.GetDoubleValue(0);
    return true;
}

bool IOperation::CountNewPoint() noexcept
{
    if (m_pickedCount >= kMaxPickedPoints)
        return false;
    ++m_pickedCount;
    return true;
}

bool IOperation::IsPromptExecuted() const
{
    return CPromptInterface::GetInstance().GetExecuteMode(&m_quor->GetDlgPromptState()) != 0;
}

void IOperation::SetCurElevation()
{
    // The height is measured in the current UCS, not in world coordinates: with parallel axes and
    // a UCS origin at z 10, a point at world z 12 gives an elevation of 2.
    if (m_pickedCount > 0)
        SetCurElevation(GetCurUcsRefSys(*m_quor).ToRefSys(m_picked[0]).z);
}

bool IOperation::CopyUserType(qor::CEnt& target, const qor::CEnt& source) const
{
    if (!Option(ValueId::CopyUserTypes))
        return false;
    target.SetUserType(source.GetUserType());
    return true;
}

void IOperation::SetColorTrace()
{
    constexpr short kByLayer = 256;
    constexpr short kByBlock = 0;
    constexpr short kWhiteIndex = 7;
    krt::GColor colour;
    constexpr short kPick = 1;
    constexpr short kSecondCorner = 2;
    // In these two states the preview takes the crosshair colour; in others it follows the colour
    // that new entities would get. SetState does not call this method, so the colour stays as last
    // computed by a call such as those in Attach and Resume.
    if (m_physicalState == kPick || m_physicalState == kSecondCorner) {
        colour = GetClrImpCrossHair(*m_quor);
    } else {
        short index = GetCurColor(*m_quor);
        // By-layer is resolved through the current layer: index 256 on a layer of colour 3 gives
        // 3, and 7 if there is no layer. By-block has no block to take a colour from here, so it
        // also becomes 7.
        if (index == kByLayer) {
            const qor::CLayer* layer = GetCurLayer(*m_quor);
            index = layer ? layer->GetColor() : kWhiteIndex;
        } else if (index == kByBlock) {
            index = kWhiteIndex;
        }
        colour = CSystemVars::GetInstance().GetClrNo(index);
    }
    // A black preview would vanish on the usual background.
    m_traceColour = colour.Ref() == 0 ? 0xFFFFFFu : colour.Ref();
}

namespace {

// A keyword text with its default: a blank, "<", the value(s) as "%3f" gives them, ">".
krt::String WithDefault(qor::Str text, std::initializer_list<double> values)
{
    std::string shown = qor::LoadStr(text).str() + " <";
    // Empty before the first value, so three coordinates are parted by two blanks and a single
    // number has none.
    const char* separator = "";
    for (const double value : values) {
        shown += separator;
        shown += krt::StringDaDouble(value, 3, 6).str();
        separator = " ";
    }
    return krt::String(shown + ">");
}

} // namespace

void IOperation::SetActionWithDouble(std::vector<TAction>& actions, long id, qor::Str text, double value)
{
    actions.push_back(TAction{id, WithDefault(text, {value})});
    // The prompt must receive the same value that the text shows, or an empty answer would give
    // something other than the default the user read.
    CPromptInterface::GetInstance().SetDefaultDouble(value);
}

void IOperation::SetActionWithPnt3d(std::vector<TAction>& actions, long id, qor::Str text,
                                    const krt::geom::PNT_3D& point, bool fromUcs)
{
    // The coordinates are shown as passed in; fromUcs does not convert them here and is only
    // handed on with the default point.
    actions.push_back(TAction{id, WithDefault(text, {point.x, point.y, point.z})});
    CPromptInterface::GetInstance().SetDefaultPoint(point, fromUcs);
}

void IOperation::SetActionWithOptDef(std::vector<TAction>& actions, long id, qor::Str text, long defaultId)
{
    // The default is an action id, which may differ from this entry's own, so the text is shown
    // without a value in angle brackets.
    actions.push_back(TAction{id, qor::LoadStr(text)});
    CPromptInterface::GetInstance().SetDefaultOption(defaultId);
}
