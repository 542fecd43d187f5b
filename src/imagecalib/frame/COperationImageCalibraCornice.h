#pragma once
#include "imagecalib/frame/CImageCalibraCorniceDialog.h"
#include "imagecalib/grid/CImageCalibraGrigliaDialog.h"
#include "operations/base/IOperation.h"
#include <QtCore/QPointer>

// Rectifies a scanned map sheet by the graduated ticks of its frame ("_ImmCalCornice", op 151): the ticks are
// stated in the grid-data dialog, picked in the image one after the other (the view centred where the next is
// expected), and "Esegui" fits a similarity with one constant per side and has the image resampled and replaced.
class COperationImageCalibraCornice final : public IOperation,
                                            public IImageCalibGridDataNotify,
                                            public IImageCalibCorniceNotify
{
public:
    static constexpr long kNumber = 151;
    enum Value : int
    {
        GridDialogOpen = 201,
        Done = 202,
        Start1 = GridStart1,
        Start2 = GridStart2,
        Step1 = GridStep1,
        Step2 = GridStep2,
    };

    explicit COperationImageCalibraCornice(CQUOR* quor, std::int64_t param = 0);
    ~COperationImageCalibraCornice() override;

    void Init(CQUORView* view) override;
    void OnGridData(bool ok, double start1, double start2, double step1, double step2, std::uint32_t count1,
                    std::uint32_t count2) override;
    void OnEnter() override;
    void OnMouseMove(std::uint32_t flags, TViewPixel point) override;
    void NotifyViewDestroy(CQUORView* view) override;
    std::uint32_t GetCursorType() const override;
    long GetValueLong(int id) const override;
    double GetValueDouble(int id) const override;

    // IImageCalibCorniceNotify
    void CancelFrame() override;
    void ExecuteFrame() override;
    void GoToCurrentFramePoint() override;

    CImageCalibraGrigliaDialog* GetGridDialog() const noexcept { return m_gridDialog; }
    CImageCalibraCorniceDialog* GetFrameDialog() const noexcept { return m_frameDialog; }
    const TFramePoints& GetFramePoints() const noexcept { return m_points; }

protected:
    void OnDrawOperationSkeleton(COperationSkeletonMark*) override {}
    using IOperation::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void BuildFramePoints();
    void CloseDialogs();
    void End();

    TFramePoints m_points;
    std::uint32_t m_done = 0;
    bool m_savedSnapOn;
    std::uint32_t m_savedSnapMask;
    QPointer<CImageCalibraGrigliaDialog> m_gridDialog;
    QPointer<CImageCalibraCorniceDialog> m_frameDialog;
};

// The first unpicked tick after the current one, else the first from the start, else the current one.
int NextUnsetFramePoint(const std::vector<qor::TFramePoint>& points, int current);
