#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/geometry/Point.h"

#include <QtCore/QString>

#include <memory>

class CLightValueControls;
class CQUOR;
class ILight;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Punto di luce": a point light's name, colour, intensity, position (typed in the current UCS, or picked in the
// view) and attenuation. Ends with 1 (OK, the fields written into the light), 2 (Cancel, the light untouched) or
// 3990 (pick the position: the fields written first).
class CQUORLightsPointDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10291;
    static constexpr std::uint32_t kName = 3980, kSwatch = 3989, kPick = 3990, kPositionX = 3991, kPositionY = 3992,
                                   kPositionZ = 3993, kNone = 3994, kLinear = 3995, kQuadratic = 3996, kLabelX = 4769,
                                   kLabelY = 4770, kLabelZ = 4771;
    static constexpr int kPickCode = 3990;
    static constexpr int kMaxName = 127;

    CQUORLightsPointDialog(CQUOR& document, ILight& light, QWidget* parent);
    ~CQUORLightsPointDialog() override;

    void setupWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // A coordinate edit that lost the focus with a new text the converter reads moves that UCS coordinate.
    void OnPositionEdited(int axis);
    void ShowPosition();
    void WriteFields();

    CQUOR& m_document;
    ILight& m_light;
    krt::geom::PNT_3D m_position; // world
    std::uint32_t m_attenuation = kNone;
    std::unique_ptr<CLightValueControls> m_values;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_coords[3] = {};
    QLabel* m_axisLabels[3] = {};
    QString m_shown[3];
    QRadioButton* m_attenuations[3] = {};
};
