#pragma once
#include "imagecalib/points/CDlgImageCalibration.h"
#include "operations/base/IOperation.h"
#include <QtCore/QPointer>

#include <vector>

class IMark;

// Rectifies the current image from scattered control points ("_ImmCalPt", op 52): the host supplies the world
// coordinates through its point request, the user clicks each point in the image, and the dialog runs the fit and
// the rectification. The parameter is the address of a TCalibPointRequestRecord; without one the command does not
// start.
class COperationImageCalibraPtiSparsi final : public IOperation, public IImageCalibrationNotify
{
public:
    static constexpr long kNumber = 52;
    enum class State : short
    {
        Image = 0,   // clicks give pixels to the dialog
        Request = 10 // the next click answers the point request
    };
    enum Value : int
    {
        RowCount = 201,
        Done = 209,
    };

    explicit COperationImageCalibraPtiSparsi(CQUOR* quor, std::int64_t param = 0);
    ~COperationImageCalibraPtiSparsi() override;

    void Init(CQUORView* view) override;
    void DoPick() override;
    void OnEnter() override;
    void OnMouseMove(std::uint32_t flags, TViewPixel point) override;
    void NotifyViewDestroy(CQUORView* view) override;
    std::uint32_t GetCursorType() const override;
    long GetValueLong(int id) const override;

    CDlgImageCalibration* GetDialog() const noexcept { return m_dialog; }

    // IImageCalibrationNotify
    void CenterOnImagePoint(const krt::geom::PNT_2D& pixel) override;
    void EndCalibration() override;
    void ShowPointMark(int row, const krt::geom::PNT_2D& pixel) override;
    void RemovePointMark(int row) override;
    void ExecuteCalibration(const krt::TOmographicParams& params, const CQUORImage::TCalibInfo& info) override;

protected:
    void OnDrawOperationSkeleton(COperationSkeletonMark*) override {}
    using IOperation::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void CloseDialogAndMarks();
    void End();

    std::unique_ptr<TCalibPointRequestRecord> m_record;
    QPointer<CDlgImageCalibration> m_dialog;
    std::vector<krt::Ref<IMark>> m_marks;
    std::uint32_t m_done = 0;
    bool m_savedSnapOn;
    std::uint32_t m_savedSnapMask;
};
