#pragma once

#include "dialogs/common/CQUORDialog.h"

#include <QtCore/QString>

class QLineEdit;
namespace krt::geom {
class CProjSys;
}

// "Parametri vista": the projection system of a 3D view in numbers: origin, X and Y axes and target distance to
// edit, the Z axis and the view angle (degrees) to look at. OK refuses an unreadable number, X and Y axes that are
// zero or parallel, and a distance not above 0; a field left as shown keeps its exact value.
class CQUOR3DViewDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10285;
    static constexpr std::uint32_t kOriginX = 3720, kXAxisX = 3723, kYAxisX = 3726, kDistance = 3729, kZAxisX = 3730,
                                   kAngle = 3733;

    CQUOR3DViewDialog(QWidget* parent, krt::geom::CProjSys* proj, double* angle);

    void setupWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The fields by id, 3720 to 3733.
    static constexpr int kFields = 14;
    QLineEdit* Field(std::uint32_t id) const { return m_edits[id - kOriginX]; }
    // The field's value: the one shown when the text is unchanged, else the number typed; nothing when refused.
    bool Read(std::uint32_t id, double shownValue, double& value) const;

    krt::geom::CProjSys* m_proj;
    double* m_angle;
    QLineEdit* m_edits[kFields] = {};
    QString m_shown[kFields];
    double m_values[kFields] = {};
};

// Runs the dialog on the projection system and the angle; true after OK, with both written.
bool Run3DViewDialog(QWidget* parent, krt::geom::CProjSys* proj, double* angle);
