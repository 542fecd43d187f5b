/*
 * Turns tablet units into world coordinates and passes tablet input on to one listener. Input
 * arrives through OnInput in raw tablet units; a caller that wants world coordinates converts them
 * with CalcoloCoordTrasfCalibrFine, which refuses until Calibrate has stored a fit. RunCalibration
 * collects the point pairs in a modal dialog and hands them to Calibrate through a callback.
 */
#include "core/digit/CDigit.h"

#include "core/digit/CDlgDigitCalibration.h"
#include "platform/window/GWnd.h"

#include <Eigen/Dense>

#include <cmath>
#include <utility>

namespace {

// Residuals of the scattered points fade with the square of the distance.
double Weight(const krt::geom::PNT_2D& a, const krt::geom::PNT_2D& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    // Equal points would divide by zero, so the caller takes an exact match before asking for a
    // weight.
    return 1.0 / (dx * dx + dy * dy);
}

} // namespace

// The default coefficients map units one to one, but calibrated is false, so conversions fail
// until a fit or settings are stored.
CDigit::CDigit() : CDigit(TDataDigit{}) {}

CDigit::CDigit(const TDataDigit& data) : m_data(data)
{
    // The handler keeps this object's address, which holds because the class cannot be copied.
    m_connection = krt::DigitizerInput::Listen([this](const krt::DigitizerEvent& event) { OnInput(event); });
}

CDigit::~CDigit() = default;

void CDigit::SetCommNotificationTo(CDigitNtfy* listener)
{
    // The pointer is kept but not owned: the listener must be detached before it is destroyed.
    m_listener = listener;
}

void CDigit::StopCommNotification()
{
    m_listener = nullptr;
}

void CDigit::OnInput(const krt::DigitizerEvent& event)
{
    if (!m_listener)
        return;
    // A negative button marks a move; releases are dropped.
    if (event.button < 0)
        m_listener->OnDigitMove(event.x, event.y);
    else if (event.pressed)
        m_listener->OnButtDown(event.button, event.x, event.y);
}

std::int32_t CDigit::GetFunzButt(int button) const noexcept
{
    if (button < 0 || static_cast<std::size_t>(button) >= TDataDigit::kButtons)
        return 0;
    return m_data.buttonFunction[static_cast<std::size_t>(button)];
}

// Example: a = {10, 2, 0} takes tablet (5, 5) to x = 20. Fine points 10 and 20 units away with x
// residuals 1 and 4 weigh 0.01 and 0.0025, so x moves by 0.02 / 0.0125 = 1.6 to 21.6.
bool CDigit::CalcoloCoordTrasfCalibrFine(int x, int y, krt::geom::PNT_3D& world) const
{
    if (!m_data.calibrated)
        return false;
    const auto affine = [this](double tx, double ty) {
        return krt::geom::PNT_2D{m_data.a[0] + m_data.a[1] * tx + m_data.a[2] * ty,
                                 m_data.b[0] + m_data.b[1] * tx + m_data.b[2] * ty};
    };
    const krt::geom::PNT_2D tablet{static_cast<double>(x), static_cast<double>(y)};
    krt::geom::PNT_2D result = affine(tablet.x, tablet.y);
    // The fine correction: the residuals of the scattered points, weighted by closeness.
    double total = 0.0, cx = 0.0, cy = 0.0;
    for (const auto& [from, to] : m_data.finePoints) {
        const krt::geom::PNT_2D fitted = affine(from.x, from.y);
        if (from.x == tablet.x && from.y == tablet.y) {
            result = to;
            // A zero total skips the correction below and discards the sums gathered so far.
            total = 0.0;
            break;
        }
        const double w = Weight(from, tablet);
        total += w;
        cx += w * (to.x - fitted.x);
        cy += w * (to.y - fitted.y);
    }
    if (total > 0.0) {
        result.x += cx / total;
        result.y += cy / total;
    }
    if (!std::isfinite(result.x) || !std::isfinite(result.y))
        return false;
    world = krt::geom::PNT_3D{result.x, result.y, 0.0};
    return true;
}

// Solves two least-squares fits, one per world axis, over the same tablet points. The stored data
// is written only after both pass, so a refusal keeps the old calibration.
bool CDigit::Calibrate(const std::vector<std::pair<krt::geom::PNT_2D, krt::geom::PNT_2D>>& pairs, bool keepFine)
{
    if (pairs.size() < 3)
        return false;
    Eigen::MatrixXd design(static_cast<Eigen::Index>(pairs.size()), 3);
    Eigen::VectorXd wx(static_cast<Eigen::Index>(pairs.size())), wy(static_cast<Eigen::Index>(pairs.size()));
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto row = static_cast<Eigen::Index>(i);
        design(row, 0) = 1.0;
        design(row, 1) = pairs[i].first.x;
        design(row, 2) = pairs[i].first.y;
        wx(row) = pairs[i].second.x;
        wy(row) = pairs[i].second.y;
    }
    const Eigen::ColPivHouseholderQR<Eigen::MatrixXd> qr(design);
    if (qr.rank() < 3)
        return false; // the tablet points lie on one line
    const Eigen::Vector3d a = qr.solve(wx), b = qr.solve(wy);
    if (!a.allFinite() || !b.allFinite())
        return false;
    m_data.a = {a(0), a(1), a(2)};
    m_data.b = {b(0), b(1), b(2)};
    m_data.calibrated = true;
    if (keepFine)
        m_data.finePoints = pairs;
    else
        m_data.finePoints.clear();
    return true;
}

bool CDigit::RunCalibration(krt::GWnd* parent, bool grid)
{
    // The tablet's presses are calibration points while the dialog runs, not points of the document.
    CDigitNtfy* const listener = std::exchange(m_listener, nullptr);
    CDlgDigitCalibration dialog(parent, grid ? CDlgDigitCalibration::Mode::Grid : CDlgDigitCalibration::Mode::Points,
                                [this, grid](const CDlgDigitCalibration::Pairs& pairs) {
                                    // A refused fit leaves the calibration as it was, and the dialog open.
                                    return Calibrate(pairs, !grid);
                                });
    const bool ok = dialog.doModal() == krt::id::Ok;
    m_listener = listener;
    return ok;
}

bool CDigit::CalibraGriglia(krt::GWnd* parent)
{
    return RunCalibration(parent, true);
}

bool CDigit::CalibraPtSparsi(krt::GWnd* parent)
{
    return RunCalibration(parent, false);
}
