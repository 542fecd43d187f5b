/*
 * Works with frame ticks, each of which knows only one world coordinate, X or Y depending on its
 * side. Two independent predictors estimate the pixel of a given tick: one fits a conformal
 * transform to the picked ticks by least squares, the other steps linearly along a single side.
 * The remaining functions build the calibration record, first completing each tick's missing
 * coordinate from conformal coefficients, then computing residuals from the world-to-pixel
 * parameters.
 */
#include "imagecalib/transforms/FrameModel.h"

#include "imagecalib/fit/Hypot.h"

#include <Eigen/Dense>

#include <cmath>
#include <ctime>

namespace qor {

using krt::geom::PNT_2D;

// Both axes must be represented: three X ticks and one Y tick are enough, four X ticks alone are
// not. The count is filled in even when the answer is false.
bool HasEnoughFramePoints(const std::vector<TFramePoint>& points, int& count)
{
    int xCount = 0, yCount = 0;
    for (const TFramePoint& p : points)
        if (p.IsPicked())
            ++(IsFrameSideX(p.side) ? xCount : yCount);
    count = xCount + yCount;
    return xCount > 0 && yCount > 0 && count >= 4;
}

bool PredictFramePointLSQ(const std::vector<TFramePoint>& points, int current, PNT_2D& pixel)
{
    if (current < 0 || current >= static_cast<int>(points.size()))
        return false;
    // Pixels and values are taken about their means, so that ticks at map coordinates fit as well as small ones.
    int offsetOf[4] = {-1, -1, -1, -1};
    int m = 0, mx = 0, my = 0;
    double mpx = 0.0, mpy = 0.0, mX = 0.0, mY = 0.0;
    for (const TFramePoint& p : points) {
        if (!p.IsPicked() || p.side < 0 || p.side > 3)
            continue;
        ++m;
        mpx += p.px;
        mpy += p.py;
        if (IsFrameSideX(p.side)) {
            ++mx;
            mX += p.value;
        } else {
            ++my;
            mY += p.value;
        }
        // Zero only marks the side as used; the loop below turns it into a column number.
        offsetOf[p.side] = 0;
    }
    if (m == 0)
        return false;
    mpx /= m;
    mpy /= m;
    mX = mx ? mX / mx : 0.0;
    mY = my ? mY / my : 0.0;
    // Columns 0 to 3 hold a, b, c and d, and each used side adds one for its unknown constant
    // coordinate. With sides 0 and 2 in use they get columns 4 and 5, and n is 6.
    int n = 4;
    for (int& offset : offsetOf)
        if (offset == 0)
            offset = n++;
    // Each tick gives two equations, one for X and one for Y, hence two rows.
    Eigen::MatrixXd A = Eigen::MatrixXd::Zero(Eigen::Index{2} * m, n);
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(Eigen::Index{2} * m);
    int row = 0;
    for (const TFramePoint& p : points) {
        if (!p.IsPicked() || p.side < 0 || p.side > 3)
            continue;
        const double u = p.px - mpx, v = p.py - mpy;
        A(row, 0) = u; // X = a u + b v + c
        A(row, 1) = v;
        A(row, 2) = 1.0;
        A(row + 1, 0) = -v; // Y = b u - a v + d
        A(row + 1, 1) = u;
        A(row + 1, 3) = 1.0;
        if (IsFrameSideX(p.side)) {
            rhs(row) = p.value - mX;
            A(row + 1, offsetOf[p.side]) = -1.0; // Y is the side's constant
        } else {
            A(row, offsetOf[p.side]) = -1.0; // X is the side's constant
            rhs(row + 1) = p.value - mY;
        }
        row += 2;
    }
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(A);
    // Too few or badly placed ticks leave unknowns undetermined: two ticks give four rows for at
    // least five columns, so the rank falls short.
    if (qr.rank() < n)
        return false;
    const Eigen::VectorXd u = qr.solve(rhs);
    if (!u.allFinite())
        return false;
    const TFramePoint& target = points[static_cast<std::size_t>(current)];
    // The target's side needs a fitted constant, so at least one tick on that side must have been
    // picked.
    if (target.side < 0 || target.side > 3 || offsetOf[target.side] < 0)
        return false;
    const double t = u(offsetOf[target.side]);
    // One coordinate is the tick's own value about the mean, the other the fitted constant of its
    // side.
    const double X = IsFrameSideX(target.side) ? target.value - mX : t;
    const double Y = IsFrameSideX(target.side) ? t : target.value - mY;
    const double a = u(0), b = u(1), c = u(2), d = u(3);
    const double h = Hypot(a, b);
    if (!(h > 1e-12) || !std::isfinite(h))
        return false;
    // Inverts the two equations: the matrix (a, b; b, -a) is its own inverse once divided by a² +
    // b². The means are added back to return to image pixels.
    pixel.x = (a * (X - c) + b * (Y - d)) / (h * h) + mpx;
    pixel.y = (b * (X - c) - a * (Y - d)) / (h * h) + mpy;
    return std::isfinite(pixel.x) && std::isfinite(pixel.y);
}

bool PredictFramePointLinear(const std::vector<TFramePoint>& points, int current, PNT_2D& pixel)
{
    if (current < 0 || current >= static_cast<int>(points.size()))
        return false;
    const int side = points[static_cast<std::size_t>(current)].side;
    int first[2] = {-1, -1};
    int found = 0;
    for (int i = 0; i < static_cast<int>(points.size()) && found < 2; ++i)
        if (points[static_cast<std::size_t>(i)].side == side && points[static_cast<std::size_t>(i)].IsPicked())
            first[found++] = i;
    if (found < 2)
        return false;
    const TFramePoint& p0 = points[static_cast<std::size_t>(first[0])];
    const TFramePoint& p1 = points[static_cast<std::size_t>(first[1])];
    // Takes ticks as evenly spaced by index. With picks at 2 and 4 and current 8, k is 3, so x
    // values 100 and 140 predict 220. The second index is always larger, so the divisor is not
    // zero.
    const double k = double(current - first[0]) / double(first[1] - first[0]);
    pixel.x = (p1.px - p0.px) * k + p0.px;
    pixel.y = (p1.py - p0.py) * k + p0.py;
    return true;
}

void FillCalibResiduals(CQUORImage::TCalibInfo& info, const krt::TOmographicParams& worldToPixel, int m,
                        const double x[], const double y[], const double px[], const double py[])
{
    info.points.clear();
    info.meanResidual = 0.0;
    // With no points the record is left cleared, not holding earlier residuals.
    if (m <= 0)
        return;
    const krt::TFitResiduals residuals = krt::CalcResiduals(worldToPixel, m, x, y, px, py);
    for (int i = 0; i < m; ++i)
        info.points.push_back(
            {PNT_2D(x[i], y[i]), PNT_2D(px[i], py[i]), residuals.residuals[static_cast<std::size_t>(i)]});
    info.meanResidual = residuals.mean;
}

CQUORImage::TCalibInfo BuildFrameCalibInfo(int n, const double px[], const double py[], const double value[],
                                           const int side[], const krt::TConformalCoefs& coefs,
                                           const krt::TOmographicParams& worldToPixel)
{
    CQUORImage::TCalibInfo info;
    info.kind = CQUORImage::TCalibInfo::Conformal;
    std::vector<double> x(static_cast<std::size_t>(std::max(n, 0)));
    std::vector<double> y(x.size());
    for (int i = 0; i < n; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // The known coordinate is taken as it is and the other computed from the coefficients,
        // which apply here to raw pixels, not to centred ones.
        if (IsFrameSideX(side[i])) {
            x[k] = value[i];
            y[k] = coefs.b * px[i] - coefs.a * py[i] + coefs.d;
        } else {
            y[k] = value[i];
            x[k] = coefs.a * px[i] + coefs.b * py[i] + coefs.c;
        }
    }
    FillCalibResiduals(info, worldToPixel, n, x.data(), y.data(), px, py);
    info.time = static_cast<std::int64_t>(std::time(nullptr));
    return info;
}

} // namespace qor
