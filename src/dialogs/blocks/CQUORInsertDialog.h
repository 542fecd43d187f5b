#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/geometry/Point.h"

class CQUOR;
class QLabel;
class QLineEdit;
class QPushButton;

// "Inserisci": the block, insertion point, scale factors and rotation (radians) of a new insert, edited in the
// insert command's variables. A coordinate of 1e100 is one not given yet and shows empty. The variables are
// written on OK and on the pick button, so that a dialog opened again shows what was typed.
class CQUORInsertDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10259, kBlockButton = 2660, kName = 2661, kPickPoint = 2662, kX = 2663,
                                   kY = 2664, kZ = 2665, kScaleX = 2666, kScaleY = 2667, kScaleZ = 2668,
                                   kRotation = 2669, kXLabel = 2670, kScaleXLabel = 2673;
    static constexpr double kNotGiven = 1e100;

    // What reading the fields found first; a scale of 0 would collapse the insert, so it is refused too.
    enum class FieldError
    {
        None,
        Name,
        X,
        Y,
        Z,
        ScaleX,
        ScaleY,
        ScaleZ,
    };

    CQUORInsertDialog(QWidget* parent, CQUOR& document, krt::geom::PNT_3D* point, krt::String* name, double* scaleX,
                      double* scaleY, double* scaleZ, double* rotation);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    FieldError ReadFields();
    void ChooseBlock();

    CQUOR& m_document;
    krt::geom::PNT_3D* m_point;
    krt::String* m_name;
    double* m_scales[3];
    double* m_rotation;
    QLineEdit* m_nameEdit;
    QLineEdit* m_axes[3];
    QLineEdit* m_scaleEdits[3];
    QLineEdit* m_rotationEdit;
    QLabel* m_axisLabels[3];
    QLabel* m_scaleLabels[3];
};
