/*
 * Calibrates an image from the nodes of a grid, clicked one by one in a fixed order. OnGridData
 * sizes the arrays and starts at node (0, 0); each accepted click is stored both per node and per
 * adjoining cell, after which Predict centres the view where the next node should lie. The node
 * arrays feed that prediction, while the cell arrays feed Rectify, which runs on the last node.
 * Both rely on the second index running fastest. Snapping is off from the constructor to the
 * destructor.
 */
#include "imagecalib/grid/COperationImageCalibraGrid.h"

#include "core/CQUOR.h"
#include "core/api/ViewApi.h"
#include "imagecalib/rectify/Rectification.h"
#include "platform/geometry/fits/CalibrationFits.h"
#include "platform/image/CQUORImage.h"
#include "platform/window/MessageBox.h"
#include "view/CQUORView.h"

#include <cmath>
#include <ctime>

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using qor::Str;

bool WorldToImagePixel(const CQUORImage& image, const PNT_3D& world, PNT_2D& pixel)
{
    // The world point is brought into the image's own reference system first; its z is then
    // dropped. Callers take a false result as a point outside the image.
    const PNT_3D plane = image.GetRefSys().ToRefSys(world);
    return image.Plane2Pixel(plane.x, plane.y, pixel.x, pixel.y);
}

PNT_3D ImagePixelToWorld(const CQUORImage& image, const PNT_2D& pixel)
{
    const PNT_2D plane = image.Pixel2Plane(pixel.x, pixel.y);
    // The pixel is placed at height 0 of the image plane before it goes back to world coordinates.
    return image.GetRefSys().ToWorld(PNT_3D(plane.x, plane.y, 0.0));
}

COperationImageCalibraGrid::COperationImageCalibraGrid(CQUOR* quor, std::int64_t param)
    : IOperation(quor, kNumber, param, 0, 0, DeselectAllAtStart), m_savedSnapOn(quor->IsOSnapperOn()),
      m_savedSnapMask(quor->GetOSnapperMask())
{
    quor->SetOSnapper(false, 0);
}

COperationImageCalibraGrid::~COperationImageCalibraGrid()
{
    GetQUOR().SetOSnapper(m_savedSnapOn, m_savedSnapMask);
    DestroyGridDataDialog(std::exchange(m_dialog, nullptr));
}

void COperationImageCalibraGrid::Init(CQUORView* view)
{
    IOperation::Init(view);
    if (!CurrentImageOrMessage(GetQUOR(), view)) {
        Finish();
        return;
    }
    CImageCalibraGrigliaDialog* dialog = nullptr;
    CreateGridDataDialog(view, GetQUOR(), *this, false, dialog);
    m_dialog = dialog;
}

void COperationImageCalibraGrid::OnGridData(bool ok, double s1, double s2, double d1, double d2, std::uint32_t c1,
                                            std::uint32_t c2)
{
    // Stopping the operation below may release it, so it is held until the method returns.
    const krt::Ref<IOperation> keep(this);
    IImageCalibGridDataNotify::OnGridData(ok, s1, s2, d1, d2, c1, c2);
    if (ok) {
        SetState(static_cast<short>(State::Nodes));
        // Each cell has four corner entries, and nodes outnumber cells by one in each direction. A
        // grid of 2 by 3 gives 24 entries and 12 nodes. The counts are widened before multiplying,
        // so the products are not formed in 32 bits.
        const std::size_t cells = 4 * std::size_t(count1) * count2;
        const std::size_t nodes = (std::size_t(count1) + 1) * (std::size_t(count2) + 1);
        m_pixelXCells.assign(cells, 0);
        m_pixelYCells.assign(cells, 0);
        for (std::vector<double>* v : {&m_nodeX, &m_nodeY, &m_nodePX, &m_nodePY})
            v->assign(nodes, 0.0);
        m_nodeI = m_nodeJ = 0;
    }
    DestroyGridDataDialog(std::exchange(m_dialog, nullptr));
    if (!ok && GetQUOR().GetActiveOperation() == this)
        GetQUOR().stopExecute();
}

void COperationImageCalibraGrid::OnEnter()
{
    if (ConfirmCalibrationEnd(GetQUOR(), GetActiveView()))
        IOperation::OnEnter();
}

void COperationImageCalibraGrid::doLButtonDown(IOperationAdjustment)
{
    // The command keeps no picked points: every click is rejected, also while the grid is still being stated.
    const PNT_3D world = GetNoPntSelected() != 0 ? GetPntSelected(GetNoPntSelected() - 1) : GetCurrentPoint();
    rejectPoint();
    if (!hasData || GetNoState() != static_cast<short>(State::Nodes))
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
    const std::uint32_t i = m_nodeI, j = m_nodeJ;
    // Cells keep whole pixels, while the node arrays keep the fractions for the prediction.
    const auto x = static_cast<std::int32_t>(std::lround(pixel.x));
    const auto y = static_cast<std::int32_t>(std::lround(pixel.y));
    // Corner 0 is the cell's first node, 1 is one step along the second coordinate, 2 one step
    // along the first, and 3 both. Rectify lists the world corners in the same order, and the two
    // must agree.
    const auto store = [&](std::uint32_t ci, std::uint32_t cj, int corner) {
        const std::size_t at = 4 * (std::size_t(ci) * count2 + cj) + corner;
        m_pixelXCells[at] = x;
        m_pixelYCells[at] = y;
    };
    // A node belongs to up to four cells, and the tests leave out those beyond the grid's edge. In
    // a 2 by 3 grid, node (1, 1) fills entries 3, 6, 13 and 16.
    if (i > 0 && j > 0)
        store(i - 1, j - 1, 3);
    if (i > 0 && j < count2)
        store(i - 1, j, 2);
    if (i < count1 && j > 0)
        store(i, j - 1, 1);
    if (i < count1 && j < count2)
        store(i, j, 0);
    // This index equals the number of nodes clicked before this one, so k + 1 nodes are known
    // afterwards. With count2 3, node (1, 2) gets 4 + 2 = 6.
    const std::size_t k = (std::size_t(count2) + 1) * i + j;
    m_nodeX[k] = i * step1 + start1;
    m_nodeY[k] = j * step2 + start2;
    m_nodePX[k] = pixel.x;
    m_nodePY[k] = pixel.y;
    // The last node returns before the indices advance, so they stay on it.
    if (i == count1 && j == count2) {
        Rectify();
        return;
    }
    if (++m_nodeJ > count2) {
        m_nodeJ = 0;
        ++m_nodeI;
    }
    Predict(static_cast<int>(k + 1));
}

void COperationImageCalibraGrid::Predict(int known)
{
    // Along the first column a similarity, then a projective map: it follows the scan's distortion.
    const bool early = m_nodeI == 0 || (m_nodeI == 1 && m_nodeJ == 0);
    const krt::enumMethodUsed method = early ? krt::Conformal : krt::Omographic;
    krt::enumMethodUsed used = method;
    krt::TOmographicParams params;
    CQUORImage* image = GetQUOR().GetCurImage();
    // Unlike CalcConformalCoefs, this call reports success as true. Without a fit the view stays
    // where it is, and the stored click still counts.
    if (!image || !GetActiveView() ||
        !krt::CalcCoefs(known, m_nodeX.data(), m_nodeY.data(), m_nodePX.data(), m_nodePY.data(), false, method, used,
                        params))
        return;
    PNT_2D next;
    krt::OmographicToPixel(params, m_nodeI * step1 + start1, m_nodeJ * step2 + start2, next.x, next.y);
    // A projective map divides, and can send a point to infinity.
    if (std::isfinite(next.x) && std::isfinite(next.y))
        CenterView(*GetActiveView(), ImagePixelToWorld(*image, next), false);
}

void COperationImageCalibraGrid::Rectify()
{
    const krt::Ref<IOperation> keep(this);
    std::vector<double> worldX(m_pixelXCells.size()), worldY(m_pixelXCells.size());
    for (std::uint32_t i = 0; i < count1; ++i)
        for (std::uint32_t j = 0; j < count2; ++j) {
            const std::size_t at = 4 * (std::size_t(i) * count2 + j);
            const double x0 = i * step1 + start1, y0 = j * step2 + start2;
            // With start1 100 and step1 10, cell row 2 gets the first coordinates 120, 120, 130,
            // 130.
            const double xs[] = {x0, x0, x0 + step1, x0 + step1};
            const double ys[] = {y0, y0 + step2, y0, y0 + step2};
            for (int c = 0; c < 4; ++c) {
                worldX[at + c] = xs[c];
                worldY[at + c] = ys[c];
            }
        }
    CQUORImage::TCalibInfo record;
    record.kind = CQUORImage::TCalibInfo::Grid;
    for (std::uint32_t i = 0; i <= count1; ++i)
        for (std::uint32_t j = 0; j <= count2; ++j) {
            // The last row and column have no cell of their own and borrow a far corner of the
            // cell before. In a 2 by 3 grid, node (2, 3) uses cell 5, corner 3, which is entry 23,
            // the last. The counts must be at least 1, or the subtraction would wrap.
            const std::size_t cell = std::size_t(std::min(i, count1 - 1)) * count2 + std::min(j, count2 - 1);
            const int corner = (i == count1 ? 2 : 0) + (j == count2 ? 1 : 0);
            record.points.push_back({PNT_2D(i * step1 + start1, j * step2 + start2),
                                     PNT_2D(m_pixelXCells[4 * cell + corner], m_pixelYCells[4 * cell + corner]),
                                     PNT_2D(0.0, 0.0)});
        }
    record.time = static_cast<std::int64_t>(std::time(nullptr));
    // This structure only points into the vectors, so they have to stay alive and unchanged during
    // the call below.
    TGridCells grid;
    grid.count1 = static_cast<int>(count1);
    grid.count2 = static_cast<int>(count2);
    grid.start1 = start1;
    grid.start2 = start2;
    grid.step1 = step1;
    grid.step2 = step2;
    grid.pixelX = m_pixelXCells.data();
    grid.pixelY = m_pixelYCells.data();
    grid.worldX = worldX.data();
    grid.worldY = worldY.data();
    if (RectifyCurrentImage(GetQUOR(), GetActiveView(), nullptr, &grid, record))
        m_done = 1;
    // The operation finishes even if the image was not rectified; m_done then stays 0.
    Finish();
}

std::uint32_t COperationImageCalibraGrid::GetCursorType() const
{
    return static_cast<std::uint32_t>(CursorType::Drawing);
}

long COperationImageCalibraGrid::GetValueLong(int id) const
{
    switch (id) {
    case Count2:
        return static_cast<long>(count2);
    case Count1:
        return static_cast<long>(count1);
    case NodeI:
        return static_cast<long>(m_nodeI);
    case NodeJ:
        return static_cast<long>(m_nodeJ);
    case Done:
        return static_cast<long>(m_done);
    default:
        return IOperation::GetValueLong(id);
    }
}

double COperationImageCalibraGrid::GetValueDouble(int id) const
{
    if (const std::optional<double> value = GridValueOf(id))
        return *value;
    return IOperation::GetValueDouble(id);
}
