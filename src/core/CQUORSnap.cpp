/*
 * Connects object snap and the digitizer tablet to the running operation. A snap mask is purified
 * first, then offered to the operation, and what it accepts becomes a snapper or a typed point.
 * The digitizer and its on flag are shared by the whole process, while its notifications go to one
 * controller at a time. Tablet input reaches the active view through OnDigitMove and OnButtDown;
 * the Notify methods then turn tablet coordinates into world points for the operation. Since a
 * point may finish an operation, the code holds a reference to it across such calls.
 */
#include "core/CQUOR.h"

#include "core/IEventNotify.h"
#include "core/digit/CDigit.h"
#include "operations/base/IOperation.h"
#include "platform/window/Messages.h"
#include "select/snap/CSnapperMulti.h"
#include "view/CQUORView.h"

#include <memory>

namespace {

namespace snap {
constexpr std::uint32_t FreeDrawing = 0x10000;
constexpr std::uint32_t CoordinateInput = 0x20000;
constexpr std::uint32_t None = 0x8000000;
// Kinds 1 to 3 and 5 to 11 and the three special bits: apparent intersection (kind 4) is never kept.
constexpr std::uint32_t Kept = 0x80707F7;
} // namespace snap

// The process's digitizer and whether it is on.
std::unique_ptr<CDigit>& Digitizer()
{
    static std::unique_ptr<CDigit> digit;
    return digit;
}
// True only while a calibrated digitizer exists: SetDigitOn checks this before setting it, and
// shutDown clears both together.
bool s_digitOn = false;

} // namespace

// --- object snap

std::uint32_t CQUOR::PurifySnapMask(std::uint32_t mask) noexcept
{
    // The order gives the priority: None beats everything and FreeDrawing beats the snap kinds, so
    // 0x10001 becomes 0x10000. Otherwise the unknown bits and kind 4 are cut: 0xF becomes 0x7.
    if (mask & snap::None)
        return snap::None;
    if (mask & snap::FreeDrawing)
        return snap::FreeDrawing;
    return mask & snap::Kept;
}

krt::Ref<ISnapper> CQUOR::CreateSnapper(std::uint32_t mask) const
{
    return CSnapperMulti::Create(mask);
}

void CQUOR::SetOSnapper(bool on, std::uint32_t mask)
{
    // Held so that Resume reaches the same operation that was suspended, even if m_current changes
    // in between.
    const krt::Ref<IOperation> current = m_current;
    if (m_activeView)
        current->Suspend();
    m_osnapOn = on;
    const std::uint32_t purified = PurifySnapMask(mask);
    // None is stored as an empty mask. The mask is kept even when snapping is off, but then no
    // snapper is built.
    m_osnapMask = purified == snap::None ? 0 : purified;
    m_snapper.reset();
    // Free drawing and coordinate input do not search for points on entities, so m_snapper stays
    // null for them.
    if (on && m_osnapMask != snap::FreeDrawing && (m_osnapMask & snap::CoordinateInput) == 0)
        m_snapper = CreateSnapper(m_osnapMask);
    if (m_activeView)
        current->Resume();
}

std::uint32_t CQUOR::AcceptTemporayOSnapper(std::uint32_t mask)
{
    const std::uint32_t purified = PurifySnapMask(mask);
    const krt::Ref<IOperation> current = m_current;
    // Masked again so that an operation's answer cannot add kinds that were not offered.
    return current->AcceptTemporayOSnapper(purified) & purified;
}

void CQUOR::SetTemporayOSnapper(std::uint32_t mask)
{
    const krt::Ref<IOperation> current = m_current;
    const std::uint32_t purified = PurifySnapMask(mask);
    const std::uint32_t accepted = purified & current->AcceptTemporayOSnapper(purified);
    if (accepted == 0)
        return;
    if (accepted & snap::CoordinateInput) {
        // Coordinate input acts at once: the operation is asked for a point and no temporary
        // snapper is set, even if other kinds were accepted with it.
        current->InsertPoint();
        // The operation may already have been replaced during InsertPoint; ending the current one
        // then would stop the wrong command.
        if (current->IsFinished() && current == m_current)
            operationTerminated();
        return;
    }
    krt::Ref<ISnapper> snapper;
    if (accepted != snap::FreeDrawing && accepted != snap::None)
        snapper = CreateSnapper(accepted);
    // For FreeDrawing and None the snapper is null and the mask alone tells the operation what was
    // chosen.
    current->SetTemporayOSnapper(accepted, snapper.get());
}

// --- digitizer

const CDigit* CQUOR::GetDigit() noexcept
{
    return Digitizer().get();
}

bool CQUOR::isDigitOn() noexcept
{
    return s_digitOn;
}

void CQUOR::DirectDigitizerTo(CQUOR* controller)
{
    if (CDigit* digit = Digitizer().get())
        digit->SetCommNotificationTo(controller ? static_cast<CDigitNtfy*>(controller) : nullptr);
}

void CQUOR::StopDigitizerFor(const CQUOR* controller)
{
    CDigit* digit = Digitizer().get();
    // Another controller may have taken over the digitizer since; its notifications must go on.
    if (digit && digit->GetCommNotification() == static_cast<const CDigitNtfy*>(controller))
        digit->StopCommNotification();
}

void CQUOR::shutDown()
{
    Digitizer().reset();
    s_digitOn = false;
}

void CQUOR::SetDigitOn(bool on)
{
    CDigit* digit = Digitizer().get();
    // Without a calibrated digitizer the request is refused whatever the argument, and the flag
    // ends up false.
    if (!digit || !digit->IsCalibrato()) {
        s_digitOn = false;
        if (digit)
            digit->StopCommNotification();
        return;
    }
    s_digitOn = on;
    if (!on)
        digit->StopCommNotification();
    else
        digit->SetCommNotificationTo(this);
}

void CQUOR::initDigit(const TDataDigit* data)
{
    // Creates the digitizer on first use. Null data leaves an existing one unchanged, which is how
    // GetDataDigit makes sure there is one to ask.
    std::unique_ptr<CDigit>& digit = Digitizer();
    if (!digit)
        digit = data ? std::make_unique<CDigit>(*data) : std::make_unique<CDigit>();
    else if (data)
        digit->SetDataDigit(*data);
}

void CQUOR::SetDataDigit(const TDataDigit& data)
{
    initDigit(&data);
}

void CQUOR::GetDataDigit(TDataDigit& data)
{
    initDigit(nullptr);
    Digitizer()->GetDataDigit(data);
}

void CQUOR::RunDigitizerSetUp(krt::GWnd* parent)
{
    TDataDigit data;
    GetDataDigit(data);
    // GetDataDigit has just created the digitizer if there was none, so the dialog gets a valid
    // pointer. A result other than 1 leaves data and state unchanged.
    if (configDigit(parent, Digitizer().get(), data) != 1)
        return;
    SetDataDigit(data);
    SetDigitOn(true);
}

void CQUOR::RunDigitizerGridCalibration(krt::GWnd* parent)
{
    if (CDigit* digit = Digitizer().get()) {
        digit->CalibraGriglia(parent);
        SetDigitOn(true);
    }
}

void CQUOR::RunDigitizerPointsCalibration(krt::GWnd* parent)
{
    if (CDigit* digit = Digitizer().get()) {
        digit->CalibraPtSparsi(parent);
        SetDigitOn(true);
    }
}

void CQUOR::OnDigitMove(int x, int y)
{
    // The -1 stands in the place of a button function, as a move has none.
    if (m_activeView && s_digitOn && m_current->AcceptDigit())
        m_activeView->OnDigitMove(QUOR_VIEW_DIGIT_INFO{x, y, -1});
}

void CQUOR::OnButtDown(int button, int x, int y)
{
    // The digitizer can be used without a test here, because the flag is true only while it
    // exists.
    if (m_activeView && s_digitOn)
        m_activeView->OnDigitButton(QUOR_VIEW_DIGIT_INFO{x, y, Digitizer()->GetFunzButt(button)});
}

void CQUOR::OnDigitMoveNotify(const QUOR_VIEW_DIGIT_INFO* info, IOperation* op)
{
    const CDigit* digit = Digitizer().get();
    krt::geom::PNT_3D world;
    // World is filled by the transformation, so a point that cannot be converted moves nothing.
    if (info && op && digit && digit->CalcoloCoordTrasfCalibrFine(info->x, info->y, world))
        op->MoveCursor(world, AdjustAll);
}

void CQUOR::StartOperation(long number, std::int64_t param)
{
    execute(number, param, 0);
}

void CQUOR::InsertDigitPoint(const QUOR_VIEW_DIGIT_INFO& info)
{
    // Held: the point may end the command inside its own call.
    const krt::Ref<IOperation> op = m_current;
    const CDigit* digit = Digitizer().get();
    krt::geom::PNT_3D world;
    if (op == nullptr || !op->AcceptDigit() || digit == nullptr ||
        !digit->CalcoloCoordTrasfCalibrFine(info.x, info.y, world))
        return;
    op->InsertPoint(world, AdjustAll);
    if (op->IsFinished() && op == m_current)
        operationTerminated();
}

void CQUOR::OnDigitButtonNotify(const QUOR_VIEW_DIGIT_INFO* info, IOperation* op)
{
    if (info == nullptr)
        return;
    // Buttons 2 and 5 start a line or a 2D polyline drawn freely from the tablet point; 4 and 6 continue one
    // from an end point, or from the last drawn point when no such command runs.
    constexpr long kLine = 2;
    constexpr long kPolyline2D = 74;
    const auto running = [op](long number) { return op != nullptr && op->GetNoOperation() == number; };
    const auto startFree = [&](long number) {
        // A different running command is replaced: function 5 during a line (2) starts command 74.
        // If the polyline already runs, the point is added to it.
        if (!running(number))
            StartOperation(number, 0);
        SetTemporayOSnapper(0x10000);
        InsertDigitPoint(*info);
    };
    const auto continueFromEnd = [&](long number) {
        if (running(number)) {
            // Kind 1 is set before the cursor moves to the tablet point, so that both the move and
            // the insertion work with it.
            SetTemporayOSnapper(1);
            OnDigitMoveNotify(info, m_current.get());
            InsertDigitPoint(*info);
            return;
        }
        krt::geom::PNT_3D last;
        // Checked before the start, so without a last drawn point no command is begun.
        if (!GetLastDraw(last))
            return;
        StartOperation(number, 0);
        // The stored point is inserted as it is, without adjustment. The tablet point that
        // triggered the call is not inserted on this path.
        if (m_current)
            m_current->InsertPoint(last, AdjustNone);
    };
    switch (info->function) {
    case 2:
        startFree(kLine);
        break;
    case 4:
        continueFromEnd(kLine);
        break;
    case 5:
        startFree(kPolyline2D);
        break;
    case 6:
        continueFromEnd(kPolyline2D);
        break;
    case 8:
        if (m_current && m_current->AcceptDigit()) {
            krt::Ref<IOperation> current = m_current;
            if (m_activeView != nullptr)
                m_activeView->sendMessage(krt::wm::RButtonDown);
            if (current->IsFinished())
                operationTerminated();
        }
        break;
    default:
        InsertDigitPoint(*info);
        break;
    }
}

void CQUOR::DoDigitMove(IOperation* op, const krt::geom::PNT_3D& point)
{
    if (op)
        op->MoveCursor(point, AdjustAll);
}

void CQUOR::DoDigitButton(IOperation* op, const krt::geom::PNT_3D& point)
{
    if (op)
        op->InsertPoint(point, AdjustAll);
}
