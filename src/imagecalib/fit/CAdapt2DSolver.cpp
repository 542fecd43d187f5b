/*
 * Adding a pair, or changing the mode or the set of active pairs, reruns Solve, which rebuilds the
 * coefficients and the valid flag from scratch, so queries need no separate compute step. The map
 * is X = a*x + b*y + c, Y = a*y - b*x + d, and e, f hold the linear part of its inverse.
 * GetResidual and GetRedundancy check the valid flag; GetParams and InverseTransform read the
 * coefficients as they stand.
 */
#include "imagecalib/fit/CAdapt2DSolver.h"

#include "imagecalib/fit/Hypot.h"

#include <algorithm>
#include <cmath>

namespace qor {

using krt::geom::PNT_2D;
using krt::geom::VECTOR_2D;

namespace {

// Spreads below this fraction of the coordinates' size are rounding noise: the points count as one.
constexpr double kCoincident = 1e-12;

// The limit grows with the coordinates: 5e-6 around 5,000,000, but never below 1e-12 near the
// origin. The negated comparison makes a NaN spread count as collapsed too.
bool Collapsed(double spread, double cx, double cy)
{
    return !(spread > kCoincident * std::max({1.0, std::abs(cx), std::abs(cy)}));
}

} // namespace

void CAdapt2DSolver::AddPointPair(const PNT_2D& source, const PNT_2D& target)
{
    m_pairs.push_back({true, source, target});
    Solve();
}

void CAdapt2DSolver::RemovePointPair(int index)
{
    // Read before the erase; an inactive pair is in none of the sums, so removing it leaves the
    // fit as it was.
    const bool wasActive = GetPair(index).active;
    m_pairs.erase(m_pairs.begin() + index);
    if (wasActive)
        Solve();
}

void CAdapt2DSolver::SetPairActive(int index, bool active)
{
    TAdapt2DPair& pair = m_pairs[static_cast<std::size_t>(index)];
    if (pair.active == active)
        return;
    pair.active = active;
    Solve();
}

void CAdapt2DSolver::SetMode(std::uint32_t mode)
{
    m_mode = mode;
    Solve();
}

int CAdapt2DSolver::CountActivePairs() const noexcept
{
    return static_cast<int>(
        std::count_if(m_pairs.begin(), m_pairs.end(), [](const TAdapt2DPair& p) { return p.active; }));
}

void CAdapt2DSolver::Solve()
{
    m_coefs = {};
    m_valid = false;
    int n = 0;
    double sx = 0.0, sy = 0.0, tx = 0.0, ty = 0.0;
    for (auto it = m_pairs.rbegin(); it != m_pairs.rend(); ++it)
        if (it->active) {
            ++n;
            sx += it->source.x;
            sy += it->source.y;
            tx += it->target.x;
            ty += it->target.y;
        }
    // NaN or infinity in any sum survives the addition (opposite infinities give NaN), so one test
    // covers all four.
    if (n == 0 || !std::isfinite(sx + sy + tx + ty))
        return;
    const double xm = sx / n, ym = sy / n, Xm = tx / n, Ym = ty / n;
    // The translation of the centroids: the whole fit for one pair or mode 0, and what an undetermined fit keeps.
    m_coefs.c = Xm - xm;
    m_coefs.d = Ym - ym;
    if (m_mode == kTranslation || n == 1) {
        m_valid = true;
        return;
    }

    // Sources (0,0), (2,0) with targets (0,0), (0,2) give S = 2, P = 0, Q = -2, hence a = 0, b =
    // -1: a quarter turn counter-clockwise at scale 1.
    double S = 0.0, P = 0.0, Q = 0.0;
    for (auto it = m_pairs.rbegin(); it != m_pairs.rend(); ++it)
        if (it->active) {
            const double dx = it->source.x - xm, dy = it->source.y - ym;
            const double DX = it->target.x - Xm, DY = it->target.y - Ym;
            S += dx * dx + dy * dy;
            P += DX * dx + DY * dy;
            Q += DX * dy - DY * dx;
        }
    // Root mean square distance from the centroid, in coordinate units as Collapsed expects. The
    // return below also keeps S = 0 out of the divisions.
    const double sourceSpread = std::sqrt(S / n);
    if (Collapsed(sourceSpread, xm, ym))
        return;

    double a = P / S;
    double b = m_mode == kTranslationScale ? 0.0 : Q / S;
    const double h = Hypot(a, b);
    // All targets at one point: the scale would be 0 and flatten whatever is moved.
    if (Collapsed(h * sourceSpread, Xm, Ym))
        return;
    if (m_mode == kTranslationScale) {
        m_coefs.e = 1.0 / a;
        m_coefs.f = 0.0;
    } else if (m_mode == kSimilarity) {
        m_coefs.e = a / (h * h);
        m_coefs.f = -(b / (h * h));
    } else { // rotation only: the direction of the free fit, at scale 1
        a /= h;
        b /= h;
        m_coefs.e = a;
        m_coefs.f = -b;
    }
    m_coefs.a = a;
    m_coefs.b = b;
    // Replaces the provisional translation, so that the source centroid still lands on the target
    // centroid after the turn and scale.
    m_coefs.c = Xm - a * xm - b * ym;
    m_coefs.d = Ym - a * ym + b * xm;
    m_valid = true;
}

int CAdapt2DSolver::GetRedundancy() const noexcept
{
    if (!m_valid)
        return 0;
    // Each active pair gives one equation in x and one in y. For a similarity two pairs give 4
    // against 4, so 1; three give 6 against 4, so 2.
    const int equations = 2 * CountActivePairs();
    const int unknowns = m_mode == kTranslation ? 2 : m_mode == kSimilarity ? 4 : 3;
    return equations < unknowns ? 0 : equations == unknowns ? 1 : 2;
}

bool CAdapt2DSolver::GetResidual(int index, VECTOR_2D& residual) const
{
    residual = VECTOR_2D();
    const TAdapt2DPair& pair = GetPair(index);
    if (!m_valid || !pair.active)
        return false;
    const krt::TConformalCoefs& k = m_coefs;
    const double x = pair.source.x, y = pair.source.y;
    // The large terms of the target cancel first, so the residual keeps its digits at map coordinates.
    residual.x = std::fma(k.a, x, std::fma(k.b, y, k.c - pair.target.x));
    residual.y = std::fma(k.a, y, std::fma(-k.b, x, k.d - pair.target.y));
    return true;
}

bool CAdapt2DSolver::GetParams(PNT_2D& translation, double& scale, double& rotation) const
{
    return krt::ConformalCoefsToParam(m_coefs, scale, rotation, translation.x, translation.y) != -1;
}

void CAdapt2DSolver::GetParamsOrUndefined(double& rotation, double& scale, PNT_2D& translation) const
{
    if (!GetParams(translation, scale, rotation)) {
        rotation = scale = kUndefined;
        translation = PNT_2D(kUndefined, kUndefined);
    }
}

void CAdapt2DSolver::InverseTransform(const PNT_2D& target, PNT_2D& source) const
{
    const krt::TConformalCoefs& k = m_coefs;
    const double X = target.x - k.c, Y = target.y - k.d;
    source = PNT_2D(k.e * X + k.f * Y, k.e * Y - k.f * X);
}

} // namespace qor
