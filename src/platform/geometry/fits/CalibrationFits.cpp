#include "platform/geometry/fits/CalibrationFits.h"

#include <Eigen/Dense>

#include <cmath>
#include <limits>
#include <optional>

namespace krt {

namespace {

// Below this, a residual or a mean residual is shown and stored as zero.
constexpr double kNegligibleResidual = 1e-8;
// Relative pivot below which a least-squares system counts as undetermined. The inputs are normalised to unit
// spread, so it separates collinear points from merely close ones.
constexpr double kRankThreshold = 1e-9;

// Moves a point set's centroid to the origin and scales its mean distance to sqrt(2), so that the normal
// equations of every fit are well conditioned whatever the coordinates' magnitude.
struct Normaliser
{
    double cx = 0.0, cy = 0.0, k = 1.0;

    static std::optional<Normaliser> Of(int n, const double x[], const double y[])
    {
        Normaliser result;
        for (int i = 0; i < n; ++i) {
            if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
                return std::nullopt;
            result.cx += x[i];
            result.cy += y[i];
        }
        result.cx /= n;
        result.cy /= n;
        double squares = 0.0;
        for (int i = 0; i < n; ++i)
            squares += (x[i] - result.cx) * (x[i] - result.cx) + (y[i] - result.cy) * (y[i] - result.cy);
        const double rms = std::sqrt(squares / n);
        if (!(rms > 0.0) || !std::isfinite(rms))
            return std::nullopt;
        result.k = std::sqrt(2.0) / rms;
        return result;
    }
    double X(double v) const { return (v - cx) * k; }
    double Y(double v) const { return (v - cy) * k; }
    // Original coordinates to normalised ones, and back, as homogeneous matrices.
    Eigen::Matrix3d Forward() const
    {
        Eigen::Matrix3d m;
        m << k, 0.0, -k * cx, 0.0, k, -k * cy, 0.0, 0.0, 1.0;
        return m;
    }
    Eigen::Matrix3d Backward() const
    {
        Eigen::Matrix3d m;
        m << 1.0 / k, 0.0, cx, 0.0, 1.0 / k, cy, 0.0, 0.0, 1.0;
        return m;
    }
};

// The least-squares solution of a * u = b, or nothing when the columns are dependent.
std::optional<Eigen::VectorXd> SolveFull(const Eigen::MatrixXd& a, const Eigen::VectorXd& b)
{
    if (a.rows() < a.cols())
        return std::nullopt;
    Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(a);
    qr.setThreshold(kRankThreshold);
    if (qr.rank() < a.cols())
        return std::nullopt;
    Eigen::VectorXd u = qr.solve(b);
    if (!u.allFinite())
        return std::nullopt;
    return u;
}

constexpr int kMinimumPoints[] = {2, 3, 4}; // by enumMethodUsed

// The fit of one method on normalised points, as a homogeneous matrix, or nothing when undetermined.
std::optional<Eigen::Matrix3d> FitNormalised(enumMethodUsed method, int n, const double x[], const double y[],
                                             const double px[], const double py[], bool pixelYUp)
{
    if (n < kMinimumPoints[method])
        return std::nullopt;
    Eigen::Matrix3d h = Eigen::Matrix3d::Identity();
    if (method == Conformal) {
        Eigen::MatrixXd a = Eigen::MatrixXd::Zero(Eigen::Index{2} * n, 4);
        Eigen::VectorXd b(Eigen::Index{2} * n);
        for (Eigen::Index i = 0; i < n; ++i) {
            if (pixelYUp) {
                a.row(2 * i) << x[i], -y[i], 1.0, 0.0;
                a.row(2 * i + 1) << y[i], x[i], 0.0, 1.0;
            } else {
                a.row(2 * i) << x[i], y[i], 1.0, 0.0;
                a.row(2 * i + 1) << -y[i], x[i], 0.0, 1.0;
            }
            b(2 * i) = px[i];
            b(2 * i + 1) = py[i];
        }
        const auto u = SolveFull(a, b);
        if (!u)
            return std::nullopt;
        const double s = pixelYUp ? -1.0 : 1.0;
        h << (*u)(0), s * (*u)(1), (*u)(2), (*u)(1), -s * (*u)(0), (*u)(3), 0.0, 0.0, 1.0;
        return h;
    }
    if (method == Affine) {
        Eigen::MatrixXd a(n, 3);
        Eigen::VectorXd bx(n), by(n);
        for (int i = 0; i < n; ++i) {
            a.row(i) << x[i], y[i], 1.0;
            bx(i) = px[i];
            by(i) = py[i];
        }
        const auto ux = SolveFull(a, bx);
        const auto uy = SolveFull(a, by);
        if (!ux || !uy)
            return std::nullopt;
        h << (*ux)(0), (*ux)(1), (*ux)(2), (*uy)(0), (*uy)(1), (*uy)(2), 0.0, 0.0, 1.0;
        return h;
    }
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(Eigen::Index{2} * n, 8);
    Eigen::VectorXd b(Eigen::Index{2} * n);
    for (Eigen::Index i = 0; i < n; ++i) {
        a.row(2 * i) << x[i], y[i], 1.0, 0.0, 0.0, 0.0, -px[i] * x[i], -px[i] * y[i];
        a.row(2 * i + 1) << 0.0, 0.0, 0.0, x[i], y[i], 1.0, -py[i] * x[i], -py[i] * y[i];
        b(2 * i) = px[i];
        b(2 * i + 1) = py[i];
    }
    const auto u = SolveFull(a, b);
    if (!u)
        return std::nullopt;
    h << (*u)(0), (*u)(1), (*u)(2), (*u)(3), (*u)(4), (*u)(5), (*u)(6), (*u)(7), 1.0;
    return h;
}

// The matrix as eight parameters with a constant term of 1, or nothing when that term vanishes.
std::optional<TOmographicParams> ToParams(const Eigen::Matrix3d& h)
{
    const double w = h(2, 2);
    if (!std::isfinite(w) || std::abs(w) <= 1e-14 * h.cwiseAbs().maxCoeff())
        return std::nullopt;
    TOmographicParams params;
    const double values[8] = {h(0, 0), h(0, 1), h(0, 2), h(1, 0), h(1, 1), h(1, 2), h(2, 0), h(2, 1)};
    for (int i = 0; i < 8; ++i) {
        params.a[i] = values[i] / w;
        if (!std::isfinite(params.a[i]))
            return std::nullopt;
    }
    return params;
}

Eigen::Matrix3d ToMatrix(const TOmographicParams& p)
{
    Eigen::Matrix3d h;
    h << p.a[0], p.a[1], p.a[2], p.a[3], p.a[4], p.a[5], p.a[6], p.a[7], 1.0;
    return h;
}

} // namespace

void OmographicToPixel(const TOmographicParams& params, double x, double y, double& px, double& py)
{
    const double* a = params.a;
    const double w = a[6] * x + a[7] * y + 1.0;
    px = (a[0] * x + a[1] * y + a[2]) / w;
    py = (a[3] * x + a[4] * y + a[5]) / w;
}

bool OmographicToWorld(const TOmographicParams& params, double px, double py, double& x, double& y)
{
    const double* a = params.a;
    const double p = a[0] - a[6] * px, q = a[1] - a[7] * px;
    const double r = a[3] - a[6] * py, s = a[4] - a[7] * py;
    const double e1 = a[2] - px, e2 = a[5] - py;
    const double d = p * s - r * q;
    if (d == 0.0 || !std::isfinite(d))
        return false;
    x = (q * e2 - s * e1) / d;
    y = (r * e1 - p * e2) / d;
    return true;
}

bool CalcCoefs(int n, const double x[], const double y[], const double px[], const double py[], bool pixelYUp,
               enumMethodUsed requested, enumMethodUsed& used, TOmographicParams& params)
{
    if (n < 2 || requested < Conformal || requested > Omographic)
        return false;
    const auto world = Normaliser::Of(n, x, y);
    const auto pixel = Normaliser::Of(n, px, py);
    if (!world || !pixel)
        return false;
    std::vector<double> xn(n), yn(n), pxn(n), pyn(n);
    for (int i = 0; i < n; ++i) {
        xn[i] = world->X(x[i]);
        yn[i] = world->Y(y[i]);
        pxn[i] = pixel->X(px[i]);
        pyn[i] = pixel->Y(py[i]);
    }
    for (int method = requested; method >= Conformal; --method) {
        const auto m = static_cast<enumMethodUsed>(method);
        const auto h = FitNormalised(m, n, xn.data(), yn.data(), pxn.data(), pyn.data(), pixelYUp);
        if (!h)
            continue;
        const auto result = ToParams(pixel->Backward() * *h * world->Forward());
        if (!result)
            continue;
        used = m;
        params = *result;
        return true;
    }
    return false;
}

int CalcConformalCoefs(int n, const double px[], const double py[], const double value[], const int side[],
                       bool pixelYUp, TConformalCoefs& coefs)
{
    if (n < 3)
        return -1;
    const auto pixel = Normaliser::Of(n, px, py);
    if (!pixel)
        return -1;
    // The values of each coordinate are centred on their own mean and share one scale. Each side used gets an
    // unknown of its own, its constant coordinate, after a, b, c and d.
    double sum[2] = {0.0, 0.0};
    int count[2] = {0, 0};
    int column[4] = {-1, -1, -1, -1};
    int unknowns = 4;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(value[i]) || side[i] < 0 || side[i] > 3)
            return -1;
        const int kind = side[i] % 2; // 0: carries X
        sum[kind] += value[i];
        ++count[kind];
        if (column[side[i]] < 0)
            column[side[i]] = unknowns++;
    }
    if (count[0] == 0 || count[1] == 0)
        return -1;
    const double centre[2] = {sum[0] / count[0], sum[1] / count[1]};
    double spread = 0.0;
    for (int i = 0; i < n; ++i)
        spread = std::max(spread, std::abs(value[i] - centre[side[i] % 2]));
    const double kv = spread > 0.0 ? 1.0 / spread : 1.0;
    // Two rows a tick: its X equation and its Y equation, one observing the value, the other the side's constant.
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(Eigen::Index{2} * n, unknowns);
    Eigen::VectorXd b = Eigen::VectorXd::Zero(Eigen::Index{2} * n);
    for (Eigen::Index i = 0; i < n; ++i) {
        const double u = pixel->X(px[i]), v = pixel->Y(py[i]);
        a.row(2 * i).head(4) << u, pixelYUp ? -v : v, 1.0, 0.0;
        a.row(2 * i + 1).head(4) << (pixelYUp ? v : -v), u, 0.0, 1.0;
        const bool carriesX = side[i] % 2 == 0;
        const int valueRow = carriesX ? 2 * i : 2 * i + 1;
        const int constantRow = carriesX ? 2 * i + 1 : 2 * i;
        b(valueRow) = (value[i] - centre[carriesX ? 0 : 1]) * kv;
        a(constantRow, column[side[i]]) = -1.0;
    }
    const auto sol = SolveFull(a, b);
    if (!sol)
        return -1;
    const double k = pixel->k / kv;
    const double ca = (*sol)(0) * k, cb = (*sol)(1) * k;
    const double hyp2 = ca * ca + cb * cb;
    if (!(hyp2 > 0.0) || !std::isfinite(hyp2))
        return -1;
    const double sx = pixelYUp ? -1.0 : 1.0; // sign of b in the X equation
    const double sy = pixelYUp ? 1.0 : -1.0; // sign of a in the Y equation
    coefs.a = ca;
    coefs.b = cb;
    coefs.c = centre[0] + (*sol)(2) / kv - ca * pixel->cx - sx * cb * pixel->cy;
    coefs.d = centre[1] + (*sol)(3) / kv - cb * pixel->cx - sy * ca * pixel->cy;
    coefs.e = ca / hyp2;
    coefs.f = -cb / hyp2;
    return 0;
}

void ConformalCoefsToOmographicCoefsInImgRefSys(bool pixelYUp, const TConformalCoefs& coefs, TOmographicParams& params)
{
    const double sx = pixelYUp ? -1.0 : 1.0;
    const double sy = pixelYUp ? 1.0 : -1.0;
    const double values[8] = {coefs.a, sx * coefs.b, coefs.c, coefs.b, sy * coefs.a, coefs.d, 0.0, 0.0};
    std::copy(std::begin(values), std::end(values), params.a);
}

bool OmographicParamsToInvParams(const TOmographicParams& params, TOmographicParams& inverse)
{
    const Eigen::Matrix3d h = ToMatrix(params);
    for (int i = 0; i < 8; ++i)
        if (!std::isfinite(params.a[i]))
            return false;
    const double det = h.determinant();
    if (!std::isfinite(det) || std::abs(det) <= 1e-300)
        return false;
    const auto result = ToParams(h.inverse());
    if (!result)
        return false;
    inverse = *result;
    return true;
}

int ConformalCoefsToParam(const TConformalCoefs& coefs, double& scale, double& rotation, double& tx, double& ty)
{
    if (!std::isfinite(coefs.a) || !std::isfinite(coefs.b) || !std::isfinite(coefs.c) || !std::isfinite(coefs.d))
        return -1;
    const double s = std::hypot(coefs.a, coefs.b);
    if (!(s > 0.0))
        return -1;
    scale = s;
    // X = s (cos r x - sin r y), Y = s (sin r x + cos r y): a = s cos r, b = -s sin r.
    rotation = std::atan2(-coefs.b, coefs.a);
    tx = coefs.c;
    ty = coefs.d;
    return 0;
}

TFitResiduals CalcResiduals(const TOmographicParams& params, int m, const double x[], const double y[],
                            const double px[], const double py[])
{
    TFitResiduals result;
    if (m <= 0)
        return result;
    result.residuals.reserve(m);
    double sum = 0.0;
    for (int i = 0; i < m; ++i) {
        double wx = 0.0, wy = 0.0;
        double dx = std::numeric_limits<double>::infinity(), dy = dx;
        if (OmographicToWorld(params, px[i], py[i], wx, wy)) {
            dx = wx - x[i];
            dy = wy - y[i];
        }
        sum += std::abs(dx) + std::abs(dy);
        if (std::abs(dx) <= kNegligibleResidual)
            dx = 0.0;
        if (std::abs(dy) <= kNegligibleResidual)
            dy = 0.0;
        result.residuals.emplace_back(dx, dy);
    }
    result.mean = sum / (2.0 * m);
    if (result.mean < kNegligibleResidual)
        result.mean = 0.0;
    return result;
}

} // namespace krt
