/*
 * Calibrates a map image from the ticks of its frame, as a chain of callbacks. Init opens the
 * grid-data dialog, whose answer arrives in OnGridData; that builds the tick list and opens the
 * frame dialog in its place. From then on a click in the view stores a pixel on the current tick
 * and moves on to an open one, until ExecuteFrame fits the picks and hands the result over for
 * rectification. The list and its current index are shared by reference with the frame dialog.
 * Object snapping is off while the operation lives, and the destructor puts it back.
 */
#include "imagecalib/frame/COperationImageCalibraCornice.h"

#include "core/CQUOR.h"
#include "core/api/ViewApi.h"
#include "imagecalib/grid/COperationImageCalibraGrid.h"
#include "imagecalib/rectify/Rectification.h"
#include "platform/geometry/fits/CalibrationFits.h"
#include "platform/image/CQUORImage.h"
#include "platform/window/MessageBox.h"
#include "view/CQUORView.h"

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using qor::Str;
using qor::TFramePoint;

int NextUnsetFramePoint(const std::vector<TFramePoint>& points, int current)
{
    // The current tick is tested in neither loop, so getting it back means that no other tick is
    // open. With four ticks of which only tick 1 is open, a current index of 2 finds nothing at 3
    // and wraps round to 1.
    const int n = static_cast<int>(points.size());
    for (int i = current + 1; i < n; ++i)
        if (!points[static_cast<std::size_t>(i)].IsPicked())
            return i;
    for (int i = 0; i < current && i < n; ++i)
        if (!points[static_cast<std::size_t>(i)].IsPicked())
            return i;
    return current;
}

COperationImageCalibraCornice::COperationImageCalibraCornice(CQUOR* quor, std::int64_t param)
    : IOperation(quor, kNumber, param, 0, 0, DeselectAllAtStart), m_savedSnapOn(quor->IsOSnapperOn()),
      m_savedSnapMask(quor->GetOSnapperMask())
{
    // The initialisers have already read the user's snap settings; read after this call, they
    // would be saved as off.
    quor->SetOSnapper(false, 0);
}

COperationImageCalibraCornice::~COperationImageCalibraCornice()
{
    // Both dialogs hold a reference to this operation as their owner, so they are closed before it
    // goes.
    CloseDialogs();
    GetQUOR().SetOSnapper(m_savedSnapOn, m_savedSnapMask);
}

void COperationImageCalibraCornice::Init(CQUORView* view)
{
    IOperation::Init(view);
    if (!CurrentImageOrMessage(GetQUOR(), view)) {
        Finish();
        return;
    }
    // The out argument is a plain pointer, while the member is a QPointer, which turns null by
    // itself when the dialog is deleted elsewhere, for instance along with its parent widget.
    CImageCalibraGrigliaDialog* grid = nullptr;
    CreateGridDataDialog(view, GetQUOR(), *this, true, grid);
    m_gridDialog = grid;
    SetState(10);
}

void COperationImageCalibraCornice::BuildFramePoints()
{
    m_points.points.clear();
    const auto side = [this](int which, std::uint32_t count, double first, double step) {
        double value = first;
        for (std::uint32_t k = 0; k < count; ++k, value += step)
            m_points.points.push_back({which, TFramePoint::kNotPicked, TFramePoint::kNotPicked, value});
    };
    // Sides 2 and 3 carry the values of sides 0 and 1 in reverse, starting from the last one. With
    // start1 100, step1 10 and count1 3, side 0 gets 100, 110, 120 and side 2 gets 120, 110, 100.
    // The list ends up with 2 * (count1 + count2) ticks.
    side(0, count1, start1, step1);
    side(1, count2, start2, step2);
    side(2, count1, start1 + (double(count1) - 1.0) * step1, -step1);
    side(3, count2, start2 + (double(count2) - 1.0) * step2, -step2);
    m_points.currentIndex = 0;
}

void COperationImageCalibraCornice::OnGridData(bool ok, double s1, double s2, double d1, double d2, std::uint32_t c1,
                                               std::uint32_t c2)
{
    // End may stop the operation, so this reference keeps the object alive until the method
    // returns.
    const krt::Ref<IOperation> keep(this);
    // The values are stored first, because BuildFramePoints and the frame dialog take them from
    // the members.
    IImageCalibGridDataNotify::OnGridData(ok, s1, s2, d1, d2, c1, c2);
    if (ok) {
        BuildFramePoints();
        CImageCalibraCorniceDialog* frame = nullptr;
        const bool created = CreateFrameDialog(GetActiveView(), GetQUOR(), m_points, static_cast<int>(count1),
                                               static_cast<int>(count2), *this, frame);
        m_frameDialog = frame;
        if (!created)
            CloseDialogs();
    }
    // The member is emptied before the dialog is destroyed, so code reached meanwhile finds no
    // dialog. After a failed creation it is already null, which the call accepts.
    DestroyGridDataDialog(std::exchange(m_gridDialog, nullptr));
    if (!ok)
        End();
}

void COperationImageCalibraCornice::doLButtonDown(IOperationAdjustment)
{
    const PNT_3D world = GetNoPntSelected() != 0 ? GetPntSelected(GetNoPntSelected() - 1) : GetCurrentPoint();
    rejectPoint();
    // Picks count only while the frame dialog is there: after a failed fit it is gone, and so are the ticks' owner.
    if (!hasData || !m_frameDialog || m_points.points.empty())
        return;
    CQUORImage* image = GetQUOR().GetCurImage();
    if (!image)
        return;
    PNT_2D pixel;
    if (!WorldToImagePixel(*image, world, pixel)) {
        krt::MessageBox(GetActiveView(), static_cast<std::uint32_t>(Str::ImagePointOutside),
                        static_cast<std::uint32_t>(Str::Error), krt::mb::IconError);
        return;
    }
    TFramePoint& tick = m_points.points[static_cast<std::size_t>(m_points.currentIndex)];
    // This has to be read before the pixel is written, since afterwards the tick counts as picked.
    // It lets the dialog tell a new pick from a corrected one.
    const bool wasPicked = tick.IsPicked();
    tick.px = pixel.x;
    tick.py = pixel.y;
    // The index moves first, so that the view and the dialog both turn to the next tick.
    m_points.currentIndex = NextUnsetFramePoint(m_points.points, m_points.currentIndex);
    GoToCurrentFramePoint();
    m_frameDialog->OnFramePointPicked(wasPicked);
}

void COperationImageCalibraCornice::GoToCurrentFramePoint()
{
    const std::vector<TFramePoint>& points = m_points.points;
    const int k = m_points.currentIndex;
    CQUORImage* image = GetQUOR().GetCurImage();
    if (k < 0 || k >= static_cast<int>(points.size()) || !image || !GetActiveView())
        return;
    const TFramePoint& tick = points[static_cast<std::size_t>(k)];
    PNT_2D pixel(tick.px, tick.py);
    // A picked tick is shown at its own pixel; an open one has to be predicted from the others.
    if (!tick.IsPicked()) {
        int all = 0, onSide = 0;
        for (const TFramePoint& p : points)
            if (p.IsPicked()) {
                ++all;
                onSide += p.side == tick.side;
            }
        // A prediction needs two picks in all and one on the tick's own side. Two picks on side 0
        // therefore move the view for a third tick there, but not for the first tick of side 1.
        if (all < 2 || onSide == 0)
            return;
        // The linear prediction is tried only when the least-squares one fails; if both fail, the
        // view stays put.
        if (!qor::PredictFramePointLSQ(points, k, pixel) && !qor::PredictFramePointLinear(points, k, pixel))
            return;
    }
    CenterView(*GetActiveView(), ImagePixelToWorld(*image, pixel), false);
}

void COperationImageCalibraCornice::ExecuteFrame()
{
    const krt::Ref<IOperation> keep(this);
    QWidget* view = GetActiveView();
    int count = 0;
    if (!qor::HasEnoughFramePoints(m_points.points, count)) {
        krt::MessageBox(view, static_cast<std::uint32_t>(Str::FrameAligned), static_cast<std::uint32_t>(Str::Error),
                        krt::mb::IconWarning);
        return;
    }
    // Entry k of all four arrays comes from the same tick, and open ticks are left out.
    std::vector<double> px, py, value;
    std::vector<int> side;
    for (const TFramePoint& p : m_points.points)
        if (p.IsPicked()) {
            px.push_back(p.px);
            py.push_back(p.py);
            value.push_back(p.value);
            side.push_back(p.side);
        }
    const int n = static_cast<int>(px.size());
    // The fit is made before the dialogs go: ticks that leave it undetermined are told, and can be picked again.
    krt::TConformalCoefs coefs;
    krt::TOmographicParams pixelToWorld, worldToPixel;
    // Zero means success here. The fit runs from pixel to world, while the rectification is given
    // the inverse, so a map that cannot be inverted is refused like a failed fit.
    const bool fitted = krt::CalcConformalCoefs(n, px.data(), py.data(), value.data(), side.data(), false, coefs) == 0;
    if (fitted)
        krt::ConformalCoefsToOmographicCoefsInImgRefSys(false, coefs, pixelToWorld);
    if (!fitted || !krt::OmographicParamsToInvParams(pixelToWorld, worldToPixel)) {
        krt::MessageBox(view, static_cast<std::uint32_t>(Str::FrameWrongPoints), static_cast<std::uint32_t>(Str::Error),
                        krt::mb::IconWarning);
        return;
    }
    CloseDialogs();
    const CQUORImage::TCalibInfo record =
        qor::BuildFrameCalibInfo(n, px.data(), py.data(), value.data(), side.data(), coefs, worldToPixel);
    // The operation ends whether or not the image was rectified; only m_done tells the two apart.
    if (RectifyCurrentImage(GetQUOR(), GetActiveView(), &worldToPixel, nullptr, record))
        m_done = 1;
    End();
}

void COperationImageCalibraCornice::CancelFrame()
{
    CloseDialogs();
    End();
}

void COperationImageCalibraCornice::CloseDialogs()
{
    DestroyFrameDialog(std::exchange(m_frameDialog, nullptr));
    DestroyGridDataDialog(std::exchange(m_gridDialog, nullptr));
}

void COperationImageCalibraCornice::End()
{
    const krt::Ref<IOperation> keep(this);
    Finish();
    // Stopping is left out when another operation has already become the active one.
    if (GetQUOR().GetActiveOperation() == this)
        GetQUOR().stopExecute();
}

void COperationImageCalibraCornice::OnEnter()
{
    // If the user declines, Enter has no effect and the dialogs stay open.
    if (ConfirmCalibrationEnd(GetQUOR(), GetActiveView())) {
        CloseDialogs();
        IOperation::OnEnter();
    }
}

void COperationImageCalibraCornice::OnMouseMove(std::uint32_t flags, TViewPixel point)
{
    // A modeless dialog can hold the keyboard focus, so the view takes it back as soon as the
    // mouse moves over it.
    if (CQUORView* view = GetActiveView(); view && !view->hasFocus())
        view->setFocus();
    IOperation::OnMouseMove(flags, point);
}

void COperationImageCalibraCornice::NotifyViewDestroy(CQUORView* view)
{
    // Only the loss of the active view ends the operation; the base class is told about each view.
    if (view == GetActiveView()) {
        CloseDialogs();
        Finish();
    }
    IOperation::NotifyViewDestroy(view);
}

std::uint32_t COperationImageCalibraCornice::GetCursorType() const
{
    return static_cast<std::uint32_t>(CursorType::Drawing);
}

long COperationImageCalibraCornice::GetValueLong(int id) const
{
    switch (id) {
    case GridDialogOpen:
        return m_gridDialog ? 1 : 0;
    case Done:
        return static_cast<long>(m_done);
    default:
        return IOperation::GetValueLong(id);
    }
}

double COperationImageCalibraCornice::GetValueDouble(int id) const
{
    if (const std::optional<double> value = GridValueOf(id))
        return *value;
    return IOperation::GetValueDouble(id);
}
