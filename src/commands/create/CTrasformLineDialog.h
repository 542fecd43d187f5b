#pragma once
#include "platform/window/GDlg.h"

class QRadioButton;

// Asks whether a picked line becomes a 2D or a 3D polyline: "Si" with the kind chosen, "No" keeps looking for a
// polyline, "Annulla" ends the command. A flat line proposes the 2D polyline, a sloping one the 3D polyline.
class CTrasformLineDialog final : public krt::GDlg
{
public:
    static constexpr std::uint32_t kTemplate = 10593;
    static constexpr std::uint32_t kYes = 1, kNo = 2, kCancel = 4862, kPolyline2D = 4859, kPolyline3D = 4860;

    CTrasformLineDialog(QWidget* parent, bool flat);

    // 0: 2D polyline, 1: 3D polyline (read on "Si").
    int GetRadio() const noexcept { return m_radio; }
    bool IsAnnulled() const noexcept { return m_annulled; }

    void setupWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    int m_radio = 0;
    bool m_flat;
    bool m_annulled = false;
    QRadioButton* m_2D = nullptr;
    QRadioButton* m_3D = nullptr;
};
