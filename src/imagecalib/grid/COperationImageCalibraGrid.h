#pragma once
#include "imagecalib/grid/CImageCalibraGrigliaDialog.h"
#include "operations/base/IOperation.h"
#include <QtCore/QPointer>

#include <cstdint>
#include <vector>

class CQUORImage;

// Rectifies the current image by a visible coordinate grid ("_ImmCalGri", op 51): the grid is stated in the
// grid-data dialog, then its nodes are clicked column by column, the view centred where the next one is expected;
// after the last node each square is resampled by its four corners and the new image replaces the old.
class COperationImageCalibraGrid final : public IOperation, public IImageCalibGridDataNotify
{
public:
    static constexpr long kNumber = 51;
    enum class State : short
    {
        GridData = 0,
        Nodes = 10,
    };
    // Value ids the host reads.
    enum Value : int
    {
        Count2 = 201,
        Count1 = 202,
        NodeI = 203,
        NodeJ = 204,
        Start1 = GridStart1,
        Start2 = GridStart2,
        Step1 = GridStep1,
        Step2 = GridStep2,
        Done = 209,
    };

    explicit COperationImageCalibraGrid(CQUOR* quor, std::int64_t param = 0);
    ~COperationImageCalibraGrid() override;

    void Init(CQUORView* view) override;
    void OnGridData(bool ok, double start1, double start2, double step1, double step2, std::uint32_t count1,
                    std::uint32_t count2) override;
    void OnEnter() override;
    std::uint32_t GetCursorType() const override;
    long GetValueLong(int id) const override;
    double GetValueDouble(int id) const override;

    CImageCalibraGrigliaDialog* GetDialog() const noexcept { return m_dialog; }

protected:
    void OnDrawOperationSkeleton(COperationSkeletonMark*) override {}
    using IOperation::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void Rectify();
    void Predict(int known);

    QPointer<CImageCalibraGrigliaDialog> m_dialog;
    std::uint32_t m_nodeI = 0;
    std::uint32_t m_nodeJ = 0;
    // Four pixel values a cell: corners (i, j), (i, j + 1), (i + 1, j), (i + 1, j + 1); cell (i, j) at i count2 + j.
    std::vector<std::int32_t> m_pixelXCells;
    std::vector<std::int32_t> m_pixelYCells;
    std::uint32_t m_done = 0;
    // Node (i, j) at (count2 + 1) i + j.
    std::vector<double> m_nodeX, m_nodeY, m_nodePX, m_nodePY;
    bool m_savedSnapOn;
    std::uint32_t m_savedSnapMask;
};

// The pixel of a world point on the current image (false outside it), and the world point of a pixel.
bool WorldToImagePixel(const CQUORImage& image, const krt::geom::PNT_3D& world, krt::geom::PNT_2D& pixel);
krt::geom::PNT_3D ImagePixelToWorld(const CQUORImage& image, const krt::geom::PNT_2D& pixel);
