#pragma once
#include "core/digit/CDigit.h"
#include "platform/window/GDlg.h"

#include <array>

class QComboBox;
class QLabel;

// The digitizer's set-up: what each tablet button does, and whether the tablet is calibrated.
class CDlgConfigDigit final : public krt::GDlg
{
public:
    static constexpr std::uint32_t kTemplate = 4840;
    static constexpr std::uint32_t kFirstButtonCombo = 4841; // then one id per button
    static constexpr std::uint32_t kCalibrationState = 4860;
    // The buttons a tablet pen reports: the tip, the two barrel buttons and two more.
    static constexpr int kShownButtons = 5;

    CDlgConfigDigit(QWidget* parent, const TDataDigit& data);
    const TDataDigit& GetData() const noexcept { return m_data; }
    void OnOK() override;

private:
    TDataDigit m_data;
    std::array<QComboBox*, kShownButtons> m_functions{};
};
