#pragma once
#include "platform/geometry/Point.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"

#include <cstdint>

class CQUOR;
class CQUORView;
class ISnapper;

// An interactive command of a document: what the controller starts, suspends, resumes, finishes and retires,
// and what the active view hands its input to. Reference-counted; the controller holds its current, suspended
// and default operations. The members here are those the controller calls; the operation framework adds the
// input handlers and the prompt protocol.
class IOperation : public krt::IRefCounter
{
public:
    // Bits of the status word.
    enum Status : std::uint32_t
    {
        StatusFinished = 1,
        StatusTerminating = 2
    };
    // Bits of the flags word given by each operation class.
    enum Flags : long
    {
        AcceptsDigitizer = 1,
        KeepsLastDraw = 4,
        DeselectAllAtStart = 8,
        DeselectAllAtEnd = 16
    };
    // The temporary snap mask of an operation without a one-shot override.
    static constexpr std::uint32_t kNoTemporarySnap = 0x8000000;
    // MoveCursor and InsertPoint with every adjustment (snap, ortho, grid).
    static constexpr std::uint32_t kAllAdjustments = 65535;

    CQUOR& GetQUOR() const noexcept { return *m_quor; }
    long GetOperationNumber() const noexcept { return m_number; }
    long GetFlags() const noexcept { return m_flags; }
    bool AcceptsTheDigitizer() const noexcept { return (m_flags & AcceptsDigitizer) != 0; }
    bool IsFinished() const noexcept { return (m_status & StatusFinished) != 0; }
    bool IsTerminating() const noexcept { return (m_status & StatusTerminating) != 0; }
    void SetTerminating() noexcept { m_status |= StatusTerminating; }
    bool IsSuspended() const noexcept { return m_suspended; }
    bool IsDetached() const noexcept { return m_detached; }
    CQUORView* GetView() const noexcept { return m_view; }
    std::uint32_t GetTemporarySnapMask() const noexcept { return m_temporaryMask; }
    ISnapper* GetTemporarySnapper() const noexcept { return m_temporarySnapper.get(); }

    // Starts the operation on the view (may be null): Attach, the sink's operationInit, then Init.
    void InitTheOp(CQUORView* view);

    // --- what the controller calls
    virtual void Attach(CQUORView* view);
    // With no view: only marks the operation detached.
    virtual void Detach(CQUORView* view);
    virtual void OperationReplaced() {}
    virtual void NotifyViewDestroy(CQUORView* view);
    virtual void Suspend();
    virtual void Resume();
    // Sets the finished bit.
    virtual void Finish();
    virtual void cancel() {}
    virtual void DoPick() {}
    virtual void DisplayFirstMsgOnDlgPrompt() {}
    virtual void SetDlgPromptNextState(int state);
    virtual bool AcceptAction(long action);
    virtual void DoAction(long action);
    // The part of the mask the operation accepts: by default all but tangent and perpendicular.
    virtual std::uint32_t AcceptTemporayOSnapper(std::uint32_t mask);
    // Installs a one-shot snap override; the operation takes its own reference on the snapper.
    virtual void SetTemporayOSnapper(std::uint32_t mask, ISnapper* snapper);
    virtual void DeselectEntsAndRemoveGrips() {}
    // Stops cycling through overlapping candidates; true when a right click is consumed by it.
    virtual bool SetCycleOff(bool off);
    virtual bool IsASelectingState() const { return false; }
    // The point of the coordinate dialog, or a given point with the adjustments asked for.
    virtual void InsertPoint();
    virtual void InsertPoint(const krt::geom::PNT_3D& point, std::uint32_t adjustments);
    virtual void MoveCursor(const krt::geom::PNT_3D& point, std::uint32_t adjustments);

protected:
    IOperation(CQUOR* quor, long number, short state, long flags);
    ~IOperation() override;

    virtual void Init(CQUORView* view);
    void SetFinished() noexcept { m_status |= StatusFinished; }

    short m_logicalState;
    short m_physicalState;

private:
    CQUOR* m_quor;
    long m_number;
    long m_flags;
    std::uint32_t m_status = 0;
    CQUORView* m_view = nullptr;
    bool m_suspended = false;
    bool m_detached = false;
    std::uint32_t m_temporaryMask = kNoTemporarySnap;
    krt::Ref<ISnapper> m_temporarySnapper;
};
