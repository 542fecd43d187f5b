#pragma once
#include "platform/geometry/Point.h"
#include "platform/kit/String.h"
#include "platform/window/DigitizerInput.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace krt {
class GWnd;
}

// What the digitizer messages of a view carry: tablet coordinates and the button's function (-1 for a move).
struct QUOR_VIEW_DIGIT_INFO
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t function = -1;
};

// The digitizer's settings, kept by the set-up dialog: which buttons do what, and the calibration that maps
// tablet units to world coordinates (an affine fit, refined by the scattered points when there are any).
struct TDataDigit
{
    static constexpr std::size_t kButtons = 16;
    // Function code of each tablet button (index = button number): 2 line, 4 line from the last point,
    // 5 polyline, 6 polyline from the last point, 8 Enter, anything else a plain point.
    std::array<std::int32_t, kButtons> buttonFunction{};
    // Tablet -> world: x' = a0 + a1 x + a2 y, y' = b0 + b1 x + b2 y.
    std::array<double, 3> a{0.0, 1.0, 0.0};
    std::array<double, 3> b{0.0, 0.0, 1.0};
    bool calibrated = false;
    // Pairs of tablet and world points of the scattered-point calibration, used for the fine correction.
    std::vector<std::pair<krt::geom::PNT_2D, krt::geom::PNT_2D>> finePoints;

    bool operator==(const TDataDigit&) const = default;
};

// Who hears the digitizer: the document controller whose view is active.
class CDigitNtfy
{
public:
    virtual ~CDigitNtfy() = default;
    virtual void OnDigitMove(int x, int y) = 0;
    virtual void OnButtDown(int button, int x, int y) = 0;
};

// The process's digitizer tablet: its points and buttons come from the window layer's tablet input (tests
// inject them), its calibration turns tablet units into world coordinates. It tells one listener at a time.
class CDigit
{
public:
    CDigit();
    explicit CDigit(const TDataDigit& data);
    CDigit(const CDigit&) = delete;
    CDigit& operator=(const CDigit&) = delete;
    ~CDigit();

    void GetDataDigit(TDataDigit& data) const { data = m_data; }
    void SetDataDigit(const TDataDigit& data) { m_data = data; }
    bool IsCalibrato() const noexcept { return m_data.calibrated; }

    // Directs the tablet's notifications to the listener (none with null); StopCommNotification ends them.
    void SetCommNotificationTo(CDigitNtfy* listener);
    void StopCommNotification();
    CDigitNtfy* GetCommNotification() const noexcept { return m_listener; }

    // The function of a tablet button, 0 for a button with none.
    std::int32_t GetFunzButt(int button) const noexcept;
    // Tablet units to world coordinates through the calibration; false when not calibrated.
    bool CalcoloCoordTrasfCalibrFine(int x, int y, krt::geom::PNT_3D& world) const;

    // The two calibrations: a grid of known points, or scattered points; each asks its points with a dialog on
    // the parent and stores the fit. False when cancelled or when the points give no fit.
    bool CalibraGriglia(krt::GWnd* parent);
    bool CalibraPtSparsi(krt::GWnd* parent);
    // Fits the calibration to pairs of tablet and world points (at least three not on one line); the scattered
    // points also keep the pairs for the fine correction. False, and nothing changed, without a fit.
    bool Calibrate(const std::vector<std::pair<krt::geom::PNT_2D, krt::geom::PNT_2D>>& pairs, bool keepFine);

private:
    void OnInput(const krt::DigitizerEvent& event);
    bool RunCalibration(krt::GWnd* parent, bool grid);

    TDataDigit m_data;
    CDigitNtfy* m_listener = nullptr;
    krt::DigitizerInput::Connection m_connection;
};

// The digitizer set-up dialog on the parent; 1 on OK with the edited settings written back.
int configDigit(krt::GWnd* parent, CDigit* digit, TDataDigit& data);
