/*
 * Runs the scattered-points calibration in the view, between the host's point request and the
 * modeless dialog. In the Image state a click becomes a pixel for the dialog's selected row; in
 * the Request state, entered through DoPick, the next click instead goes to the host as a proposed
 * world point. The dialog calls back to centre the view, to keep one cross mark for a row and to
 * run or end the calibration. On ending, the dialog and marks are closed first and the operation
 * is finished after them.
 */
#include "imagecalib/points/COperationImageCalibraPtiSparsi.h"

#include "imagecalib/ModelessDialog.h"

#include "core/CQUOR.h"
#include "core/api/ViewApi.h"
#include "imagecalib/grid/COperationImageCalibraGrid.h"
#include "imagecalib/rectify/Rectification.h"
#include "platform/image/CQUORImage.h"
#include "platform/window/MessageBox.h"
#include "view/CQUORView.h"
#include "view/marks/Marks.h"

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using qor::Str;

namespace {

constexpr std::uint32_t kMarkColour = 255;
constexpr std::uint32_t kMarkFlags = 2;

// The record the host handed over, owned from now on; none for a parameter of 0 (the typed command).
std::unique_ptr<TCalibPointRequestRecord> TakeRecord(std::int64_t param)
{
    return std::unique_ptr<TCalibPointRequestRecord>(reinterpret_cast<TCalibPointRequestRecord*>(param));
}

} // namespace

// The base class is built before the members, so param is read from the record before m_record
// takes ownership of it. The snapper's state is saved in the initialisers, ahead of the body that
// switches it off; the destructor puts it back.
COperationImageCalibraPtiSparsi::COperationImageCalibraPtiSparsi(CQUOR* quor, std::int64_t param)
    : IOperation(quor, kNumber, param ? reinterpret_cast<TCalibPointRequestRecord*>(param)->param : 0,
                 static_cast<short>(State::Request), static_cast<short>(State::Request), DeselectAllAtStart),
      m_record(TakeRecord(param)), m_savedSnapOn(quor->IsOSnapperOn()), m_savedSnapMask(quor->GetOSnapperMask())
{
    quor->SetOSnapper(false, 0);
    SetState(static_cast<short>(State::Image));
}

COperationImageCalibraPtiSparsi::~COperationImageCalibraPtiSparsi()
{
    GetQUOR().SetOSnapper(m_savedSnapOn, m_savedSnapMask);
    CloseDialogAndMarks();
}

// Without a current image or a host request there is nothing to calibrate, and the operation
// finishes before a dialog is made.
void COperationImageCalibraPtiSparsi::Init(CQUORView* view)
{
    IOperation::Init(view);
    if (!CurrentImageOrMessage(GetQUOR(), view) || !m_record || !m_record->request) {
        Finish();
        return;
    }
    CDlgImageCalibration* dialog = nullptr;
    const bool created = CreateDlgImageCalibration(view, GetQUOR(), *this, *m_record->request, dialog);
    // Stored before the result is checked, so that CloseDialogAndMarks also reaches a dialog that
    // failed to open.
    m_dialog = dialog;
    if (!created)
        CloseDialogAndMarks();
}

void COperationImageCalibraPtiSparsi::DoPick()
{
    SetState(static_cast<short>(State::Request));
}

void COperationImageCalibraPtiSparsi::doLButtonDown(IOperationAdjustment)
{
    // The last selected point is used if there is one, else the current point. It is copied before
    // rejectPoint takes it off the selection.
    const PNT_3D world = GetNoPntSelected() != 0 ? GetPntSelected(GetNoPntSelected() - 1) : GetCurrentPoint();
    if (GetNoPntSelected() != 0)
        rejectPoint();
    if (GetNoState() == static_cast<short>(State::Request)) {
        // Back to Image before the request goes out: the host may answer at once, and the next
        // click must then count as a pixel.
        SetState(static_cast<short>(State::Image));
        if (m_record && m_record->request)
            m_record->request->RequestPoint(world.x, world.y, world.z, std::string());
        return;
    }
    CQUORImage* image = GetQUOR().GetCurImage();
    if (!image || !m_dialog)
        return;
    PNT_2D pixel;
    // A click outside the image only brings up the message; the selected row keeps the pixel it
    // had.
    if (!WorldToImagePixel(*image, world, pixel)) {
        krt::MessageBox(GetActiveView(), static_cast<std::uint32_t>(Str::ImagePointOutside),
                        static_cast<std::uint32_t>(Str::Error), krt::mb::IconError);
        return;
    }
    m_dialog->SetImagePoint(pixel);
}

// While a pick is pending, Enter gives it up and repeats the stored request with its proposed
// values and prompt. Otherwise it ends the calibration, if the user confirms.
void COperationImageCalibraPtiSparsi::OnEnter()
{
    if (GetNoState() == static_cast<short>(State::Request)) {
        cancel();
        SetState(static_cast<short>(State::Image));
        if (GetNoPntSelected() != 0)
            rejectPoint();
        if (CCalibPointRequest* request = m_record ? m_record->request : nullptr)
            request->RequestPoint(request->x, request->y, request->z, request->text);
        return;
    }
    if (ConfirmCalibrationEnd(GetQUOR(), GetActiveView())) {
        CloseDialogAndMarks();
        IOperation::OnEnter();
    }
}

// The modeless dialog may hold the keyboard focus, so the view asks for it back as soon as the
// mouse moves over it.
void COperationImageCalibraPtiSparsi::OnMouseMove(std::uint32_t flags, TViewPixel point)
{
    if (CQUORView* view = GetActiveView(); view && !view->hasFocus())
        view->setFocus();
    IOperation::OnMouseMove(flags, point);
}

// The marks are taken off while the view can still be called, before the base class handles its
// destruction.
void COperationImageCalibraPtiSparsi::NotifyViewDestroy(CQUORView* view)
{
    if (view == GetActiveView()) {
        CloseDialogAndMarks();
        m_marks.clear();
        Finish();
    }
    IOperation::NotifyViewDestroy(view);
}

void COperationImageCalibraPtiSparsi::CenterOnImagePoint(const PNT_2D& pixel)
{
    CQUORImage* image = GetQUOR().GetCurImage();
    if (image && GetActiveView())
        CenterView(*GetActiveView(), ImagePixelToWorld(*image, pixel), false);
}

// Slots are indexed by dialog row, and rows without a pixel leave empty ones: marking row 2 first
// makes three slots, with 0 and 1 null. The old mark is removed before the slot is reused, or it
// would stay in the view with nothing left to remove it.
void COperationImageCalibraPtiSparsi::ShowPointMark(int row, const PNT_2D& pixel)
{
    if (row < 0)
        return;
    if (m_marks.size() < std::size_t(row) + 1)
        m_marks.resize(std::size_t(row) + 1);
    CQUORView* view = GetActiveView();
    krt::Ref<IMark>& slot = m_marks[std::size_t(row)];
    if (slot && view)
        view->RemoveMark(slot.get());
    slot = nullptr;
    CQUORImage* image = GetQUOR().GetCurImage();
    if (!image || !view)
        return;
    slot = krt::MakeRef<CCrossMark>(ImagePixelToWorld(*image, pixel), 10, 45.0, -45.0, kMarkColour);
    view->AddMark(slot.get(), kMarkFlags);
}

// A row past the end has not been marked and needs nothing. Erasing the slot, rather than emptying
// it, moves the later marks down as the dialog does with its rows.
void COperationImageCalibraPtiSparsi::RemovePointMark(int row)
{
    if (row < 0 || std::size_t(row) >= m_marks.size())
        return;
    if (m_marks[std::size_t(row)] && GetActiveView())
        GetActiveView()->RemoveMark(m_marks[std::size_t(row)].get());
    m_marks.erase(m_marks.begin() + row);
}

void COperationImageCalibraPtiSparsi::CloseDialogAndMarks()
{
    // The dialog may be closing from inside its own handler (Esegui, Annulla).
    CloseModelessDialog(std::exchange(m_dialog, nullptr));
    if (CQUORView* view = GetActiveView())
        for (const krt::Ref<IMark>& mark : m_marks)
            if (mark)
                view->RemoveMark(mark.get());
    m_marks.clear();
}

// stopExecute may release the last other reference to this operation; keep holds it alive until
// the function returns. The check leaves alone an operation that has already taken this one's
// place.
void COperationImageCalibraPtiSparsi::End()
{
    const krt::Ref<IOperation> keep(this);
    Finish();
    if (GetQUOR().GetActiveOperation() == this)
        GetQUOR().stopExecute();
}

void COperationImageCalibraPtiSparsi::EndCalibration()
{
    CloseDialogAndMarks();
    End();
}

// Both arguments are members of the dialog, so they are copied before it is closed. The operation
// ends whether or not the rectification succeeds; only m_done tells the host the difference.
void COperationImageCalibraPtiSparsi::ExecuteCalibration(const krt::TOmographicParams& params,
                                                         const CQUORImage::TCalibInfo& info)
{
    const krt::Ref<IOperation> keep(this);
    const krt::TOmographicParams copy = params;
    // A copy: closing the dialog frees what info refers to.
    const CQUORImage::TCalibInfo record = info; // NOLINT(performance-unnecessary-copy-initialization)
    CloseDialogAndMarks();
    if (RectifyCurrentImage(GetQUOR(), GetActiveView(), &copy, nullptr, record))
        m_done = 1;
    End();
}

std::uint32_t COperationImageCalibraPtiSparsi::GetCursorType() const
{
    return static_cast<std::uint32_t>(CursorType::Drawing);
}

// The row count falls to 0 once the dialog is closed, while Done can still be read after the run.
long COperationImageCalibraPtiSparsi::GetValueLong(int id) const
{
    switch (id) {
    case RowCount:
        return m_dialog ? m_dialog->GetRowCount() : 0;
    case Done:
        return static_cast<long>(m_done);
    default:
        return IOperation::GetValueLong(id);
    }
}
