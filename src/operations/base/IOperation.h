#pragma once
#include "core/IEventNotify.h"
#include "operations/base/OperationTypes.h"
#include "platform/geometry/Point.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "prompt/protocol/PromptTypes.h"
#include "resources/strings/Str.h"
#include "select/snap/ISnapper.h"
#include "select/snap/SnapKinds.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

class CEntAutoCmdExecuted;
class COperationSkeletonMark;
class CPromptInterface;
class CQUOR;
class CQUORView;
class IMark;
class IProjector;
namespace krt {
class GWnd;
class ICmdExecuted;
} // namespace krt
namespace krt::geom {
class CWndVpt;
}
namespace qor {
class CBlock;
class CData;
class CEnt;
class CEntCollection;
class CEntTable;
} // namespace qor

// The base of every interactive command. It belongs to one document, is attached to at most one view, receives
// that view's input after the host's sink let it through, keeps up to four accepted points, a logical and a
// physical state and the options addressed by value ids, asks for input through the prompt protocol, and tells
// the controller that it is done by setting its finished bit. Reference-counted; an operation that may end in
// its own handler is kept alive by its caller until the handler returns.
//
// A command is a short state machine; it reads like this:
//
//     enum class Action { FirstPoint = 1, NextPoint = 3, Close = 4, Undo = 102 };
//     Ask(Action::NextPoint, Str::SpecifyNextPoint, {{Action::Close, Str::Close}, {Action::Undo, Str::Undo}});
//
// and receives the answer as DoAction with the action id, then reads the value (GetPntByDlgPrompt, ...).
class IOperation : public krt::IRefCounter
{
public:
    static constexpr std::uint32_t kMaxPickedPoints = 4;
    static constexpr std::uint32_t kNoTemporarySnap = 0x8000000;
    // The cursor parameters that AdjustPosition fills and MoveCursor and InsertPoint read.
    struct CCursorParam
    {
        int gripIndex = -1;
        bool applicable = false;
        bool temporary = false;
        bool snapped = false;
        TSnapResult result;
    };

    // One option of a prompt as commands write it: an action id of the command's own enumeration and a string.
    template <class A>
    struct TOption
    {
        A id;
        qor::Str text;
    };

    // A copy is a new operation with the same fields; it takes its own reference on the temporary snapper.
    IOperation(const IOperation& other) = default;
    IOperation& operator=(const IOperation& other) = default;

    // --- accessors
    CQUOR& GetQUOR() const noexcept { return *m_quor; }
    CQUORView* GetActiveView() const noexcept { return m_view; }
    long GetNoOperation() const noexcept { return m_number; }
    std::int64_t GetParam() const noexcept { return m_param; }
    short GetNoState() const noexcept { return m_logicalState; }
    short GetPhysicalState() const noexcept { return m_physicalState; }
    std::uint32_t GetNoPntSelected() const noexcept { return m_pickedCount; }
    // Picked point i; the no-value point for an index of 4 or more.
    const krt::geom::PNT_3D& GetPntSelected(std::uint32_t i) const noexcept;
    // Stores picked point i without changing the count; false for an index of 4 or more.
    bool SetPntSelected(std::uint32_t i, const krt::geom::PNT_3D& point) noexcept;
    long GetFlags() const noexcept { return m_flags; }
    bool AcceptDigit() const noexcept { return (m_flags & AcceptsDigitizer) != 0; }
    std::uint32_t GetStatus() const noexcept { return m_status; }
    void SetStatus(std::uint32_t set, std::uint32_t clear) noexcept { m_status = (m_status & ~clear) | set; }
    bool IsFinished() const noexcept { return (m_status & StatusFinished) != 0; }
    bool IsTerminating() const noexcept { return (m_status & StatusTerminating) != 0; }
    bool IsStatusSelecting() const noexcept { return (m_status & StatusSelecting) != 0; }
    bool IsStatusMenuVisible() const noexcept { return (m_status & StatusMenuVisible) != 0; }
    void SetTerminating() noexcept { m_status |= StatusTerminating; }
    void SetMenuVisible(bool on) noexcept
    {
        const std::uint32_t bit = StatusMenuVisible;
        SetStatus(on ? bit : 0u, on ? 0u : bit);
    }
    bool IsSuspended() const noexcept { return m_suspended; }
    bool IsDetached() const noexcept { return m_detached; }
    std::uint32_t GetTemporarySnapMask() const noexcept { return m_temporaryMask; }
    ISnapper* GetTemporarySnapper() const noexcept { return m_temporarySnapper.get(); }
    const IProjector* GetProjector() const noexcept { return m_projector; }
    // The half size in pixels of the box that picks and snaps search.
    int GetSnapAperture() const noexcept { return m_snapAperture; }
    // The view's destructor clears the projector when it is that view's.
    void ForgetProjector(const IProjector* projector) noexcept;
    // The view's destructor: an operation that worked in it keeps no pointer to it or to its viewport.
    void ForgetView(const CQUORView* view) noexcept;
    // The view's sink when the operation has a view, else the controller's.
    IEventNotify& GetEventNotify() const;

    // Starts the operation on the view (may be null): Attach, the selecting bit, the controller sink's
    // operationInit, then Init.
    void InitTheOp(CQUORView* view);
    // Clears the marks unless detached.
    void cancel();
    void Seen();
    double GetCurElavation() const noexcept;
    void SetCurElevation(double elevation) noexcept;
    // Back to the document's elevation.
    void UnsetCurElevation() noexcept { m_elevationSet = false; }
    // The z of the first picked point in the current UCS, when a point is picked.
    void SetCurElevation();
    bool CopyUserType(qor::CEnt& target, const qor::CEnt& source) const;

    // --- point input
    void AdjustPosition(const krt::geom::PNT_3D& position, IOperationAdjustment adjustment, krt::geom::PNT_3D& cursor,
                        krt::geom::PNT_3D& current, CCursorParam& param) const;
    void MoveCursor(const krt::geom::PNT_3D& position, std::uint32_t adjustment, CCursorParam* param = nullptr);
    // The marks drawn again from where the cursor stands, as a move there would: for a change of what they show.
    void RedrawMarks();
    // A middle-button pan moves the view: the marks wait for its end.
    bool IsPanning() const noexcept { return m_panning; }
    // A fifth point is refused while four are held. A point snapped on a polyline segment inserts its vertex
    // only after the point was accepted, asking entityModify, in one change bracket with one undo record.
    void InsertPoint(const krt::geom::PNT_3D& position, std::uint32_t adjustment, CCursorParam* param = nullptr);
    // The point of the coordinate-entry dialog; false when the dialog was cancelled.
    bool InsertPoint();
    void SetTemporayOSnapper(std::uint32_t mask, ISnapper* snapper);
    void GetActiveSnapperInfo(std::uint32_t& mask, krt::Ref<ISnapper>& snapper, bool& temporary) const;
    bool IsSnapperApplicable(std::uint32_t& mask, krt::Ref<ISnapper>& snapper, bool& temporary) const;

    // --- slots, in the order the Parts give them
    virtual void AssertValid() const {}
    virtual krt::String ToString() const;
    virtual void DoPick() {}
    virtual long GetValueLong(int id) const;
    virtual double GetValueDouble(int id) const;
    virtual krt::geom::PNT_3D GetValuePoint(int id) const;
    virtual qor::CEnt* GetValueEnt(int id) const;
    virtual void SetValueLong(int id, long value);
    virtual void SetValueDouble(int id, double value);
    virtual void SetValuePoint(int id, const krt::geom::PNT_3D& point);
    virtual void SetValueEnt(int id, qor::CEnt* ent);
    virtual void DisplayFirstMsgOnDlgPrompt() {}
    // The number that a click at point gives the number prompt now shown, as the command measures it (a radius
    // from the centre, say), so that the history can show the answer; false when the command takes none from it.
    virtual bool GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const
    {
        (void)point;
        (void)value;
        return false;
    }
    // The controller calls it with -1 to show the operation's prompt again.
    virtual void SetDlgPromptNextState(int state);
    virtual bool AcceptAction(long id) const;
    virtual void DoAction(long id);
    // An empty answer the state does not accept, and the right button: the base ends the command.
    virtual void OnEnter();
    virtual std::uint32_t AcceptTemporayOSnapper(std::uint32_t mask) const;
    virtual std::uint32_t AcceptGlobalOSnapper(std::uint32_t mask) const;
    virtual void OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message);
    virtual void OnMouseMove(std::uint32_t flags, TViewPixel point);
    virtual void OnMouseLeave(std::uint64_t wParam, std::int64_t lParam);
    virtual void OnLButtonDown(std::uint32_t flags, TViewPixel point);
    virtual void OnRButtonDown(std::uint32_t flags, TViewPixel point);
    virtual void OnMButtonDown(std::uint32_t flags, TViewPixel point);
    virtual void OnLButtonUp(std::uint32_t flags, TViewPixel point);
    virtual void OnRButtonUp(std::uint32_t flags, TViewPixel point);
    virtual void OnMButtonUp(std::uint32_t flags, TViewPixel point);
    // The point is in screen coordinates.
    virtual void OnMouseWheel(std::uint32_t flags, short delta, TViewPixel screenPoint);
    virtual void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    virtual void OnSize(std::uint32_t type, int cx, int cy);
    // --- what the controller calls
    virtual void Init(CQUORView* view);
    // Tolerates repeated calls: the view attaches its operation each time it makes it current.
    virtual void Attach(CQUORView* view);
    // Only marks the operation detached; the view pointer stays.
    virtual void Detach(CQUORView* view);
    virtual void OperationReplaced() {}
    virtual void NotifyViewDestroy(CQUORView* view);
    virtual void Suspend();
    virtual void Resume();
    // Clears the marks unless detached, ends a middle-button pan (capture released, dynamic input restored),
    // then sets the finished bit.
    virtual void Finish();
    virtual void DeselectEntsAndRemoveGrips() {}
    virtual void OnPaint(CQUORView* view);
    virtual bool IsASelectingState(short logical, short physical) const;
    virtual std::uint32_t GetCursorType() const;
    virtual void SetCtrlPressed(bool pressed);
    // Stops cycling through overlapping candidates; true when a right click is consumed by it.
    virtual bool SetCycleOff(bool reset);
    virtual bool ImCycling() const;
    virtual void SelectNextEntInCycle();
    // Told at the end of a change that removed entities, so that nothing keeps pointers to them.
    virtual void OnEntsRemoved(const qor::CEntCollection& removed);

    // --- undo
    // With value RecordUndo on, hands the record to the controller; otherwise destroys it.
    void AddCmdExecuted(krt::ICmdExecuted* record);
    // Stops the automatic record and files it as AddCmdExecuted does; a record of nothing is discarded.
    void AddAutoCmdExecuted(CEntAutoCmdExecuted* record);

protected:
    IOperation(CQUOR* quor, long number, std::int64_t param, short logical, short physical, long flags);
    ~IOperation() override;

    virtual void OnDrawOperationSkeleton(COperationSkeletonMark* mark);
    // Builds the preview mark, lets the command fill it and shows it in every view.
    virtual void OnDrawOperationSkeleton();
    // Erases the cursor mark, the snap marker and the preview in every view.
    virtual void OnClearOperationSkeleton();
    // The command's reaction to an accepted point.
    virtual void doLButtonDown(IOperationAdjustment adjustment);
    // The command's own last adjustment of the current point.
    virtual bool AdjustCurrentPosition(krt::geom::PNT_3D& current) const;

    // --- states: each setter recomputes the selecting bit and sends one operationProgress
    void SetState(short state);
    void SetState(short logical, short physical);
    void SetPhysicalState(short physical);
    void SetStateAndPurgePoints(short state);
    void SetStateAndPurgePoints(short logical, short physical);
    void reflectSelectingState() noexcept;
    void purgePoints(long count);
    // Counts the current point as a new picked point (the caller has stored it); false when four are held.
    bool CountNewPoint() noexcept;
    // Never lowers the count below 0.
    void rejectPoint();
    void SetFinished() noexcept { m_status |= StatusFinished; }
    // A command that serves two numbers switches between them (the real-time pan and zoom).
    void SetNumber(long number) noexcept { m_number = number; }

    // --- prompt glue
    void SetNextState(const std::vector<TAction>& actions, const TShortRange& counts, const TDoubleRange& range,
                      bool zeroAllowed, bool acceptEmpty);
    // Asks for the next answer: the prompt with its action id, then the keyword options, in order.
    template <class A>
    void Ask(A action, qor::Str prompt, std::initializer_list<TOption<A>> options = {},
             const TShortRange& counts = answer::kPoint, const TDoubleRange& range = answer::kAnyNumber,
             bool zeroAllowed = false, bool acceptEmpty = false)
    {
        std::vector<std::pair<long, qor::Str>> entries;
        entries.reserve(options.size() + 1);
        entries.emplace_back(static_cast<long>(action), prompt);
        for (const TOption<A>& option : options)
            entries.emplace_back(static_cast<long>(option.id), option.text);
        AskEntries(entries, counts, range, zeroAllowed, acceptEmpty);
    }
    void AskEntries(std::span<const std::pair<long, qor::Str>> entries, const TShortRange& counts,
                    const TDoubleRange& range, bool zeroAllowed, bool acceptEmpty);
    static void InsertInActionsVector(std::vector<TAction>& actions, std::span<const std::pair<long, qor::Str>> pairs);
    static void SetActionWithDouble(std::vector<TAction>& actions, long id, qor::Str text, double value);
    static void SetActionWithPnt3d(std::vector<TAction>& actions, long id, qor::Str text,
                                   const krt::geom::PNT_3D& point, bool fromUcs);
    static void SetActionWithOptDef(std::vector<TAction>& actions, long id, qor::Str text, long defaultId);
    // Inserts the typed point when it has min to max + 1 components; a 2D answer keeps the whole world point.
    bool GetPntByDlgPrompt(std::uint32_t min, std::uint32_t max);
    bool GetDoubleByDlgPrompt(double& value) const;

    // --- mouse helpers
    void StartMButtonPress(TViewPixel point, bool pan);
    // Ends a middle-button pan: capture released and the dynamic input switched back on when it was held.
    void EndMButtonPan();
    void ShowTempOSnapperMenu(TViewPixel point);
    void DrawOperationMarks(IMark* snapMarker);

    // The target block's table, else the active drawing's; null when there is neither.
    qor::CEntTable* GetTargetEntTable() const;
    qor::CData* GetData() const noexcept { return m_data; }
    // The attached view's window viewport; null without a view.
    krt::geom::CWndVpt* GetViewport() const noexcept { return m_viewport; }
    std::uint32_t GetTraceColour() const noexcept { return m_traceColour; }
    const krt::geom::PNT_3D& GetCurrentPoint() const noexcept { return m_current; }
    const krt::geom::PNT_3D& GetCursorPoint() const noexcept { return m_cursor; }
    // The grip the cursor was attracted to when the last point went in; -1 none.
    int GetLastGrip() const noexcept { return m_lastGrip; }
    long GetCurrentAction() const noexcept { return m_currentAction; }
    void SetCurrentAction(long id) noexcept { m_currentAction = id; }
    // True when the command came from the command line or a menu: prompt-only keywords are offered then.
    bool IsPromptExecuted() const;

    short m_logicalState;
    short m_physicalState;

private:
    void SetColorTrace();
    // The world point under a client pixel on the plane of the operation's elevation in the current UCS.
    bool MouseToWorld(TViewPixel point, krt::geom::PNT_3D& world) const;
    // The grip nearest the cursor as the view shows it (point grips by their box, directional ones by their
    // marker), found through the view's grip index; false when none attracts it.
    bool AttractToGrip(const krt::geom::PNT_3D& cursor, krt::geom::PNT_3D& attracted, int& gripIndex) const;
    // Object snap of the current point, with planimetric height, magnet and tooltip.
    void SnapCurrent(krt::geom::PNT_3D& cursor, krt::geom::PNT_3D& current, CCursorParam& param) const;
    // Clears the marks and adjusts the position into the cursor and current points; false without a projector.
    bool AdjustOwnPoints(const krt::geom::PNT_3D& position, std::uint32_t adjustment, CCursorParam& param);
    // InsertPoint; a mouse click also takes the dynamic input's locked values, last.
    void InsertAdjustedPoint(const krt::geom::PNT_3D& position, std::uint32_t adjustment, CCursorParam* param,
                             bool dynamicInputLocks);
    // A pan switches the dynamic input off and remembers it; the end of the pan (or of the operation) restores it.
    void HoldDynamicInput();
    void RestoreDynamicInput();
    bool Option(ValueId id) const noexcept;

    CQUOR* m_quor;
    qor::CData* m_data;
    CQUORView* m_view = nullptr;
    krt::geom::CWndVpt* m_viewport = nullptr;
    const IProjector* m_projector = nullptr;
    CPromptInterface* m_prompt;
    int m_client[4] = {0, 0, 2000, 2000};
    krt::Ref<ISnapper> m_temporarySnapper;
    std::uint32_t m_temporaryMask = kNoTemporarySnap;
    krt::geom::PNT_3D m_picked[kMaxPickedPoints];
    krt::geom::PNT_3D m_current;
    krt::geom::PNT_3D m_cursor;
    double m_elevation = 0;
    bool m_elevationSet = false;
    int m_lastGrip = -1;
    std::uint32_t m_pickedCount = 0;
    long m_flags;
    std::uint32_t m_status = 0;
    int m_snapAperture = 0;
    long m_number;
    long m_currentAction = action::kStart;
    long m_previousAction = 0;
    long m_savedAction = 0;
    std::int64_t m_param;
    std::uint32_t m_traceColour = 0x80000000u;
    bool m_suspended = false;
    bool m_detached = true;
    // The byte options of value ids 1 to 10 and 301.
    std::uint8_t m_options[11] = {1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 0};
    long m_lockedLayers = 0;
    TViewPixel m_mOrigin;
    bool m_panning = false;
    bool m_dynInputHeld = false;
    bool m_mButtonDown = false;
    std::uint32_t m_mButtonTick = 0;
    qor::CBlock* m_targetBlock = nullptr;
};
