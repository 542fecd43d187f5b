#pragma once

#include <platform/geometry/Rect.h>

#include <QtWidgets/QDialog>

class CQUOR;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace host {

// The document settings the small settings dialog edits: coordinate precision, the angle system, the limits
// and the polyline-squaring settings.
struct DocumentSettings
{
    unsigned precision = 3;
    short angleFormat = 2;
    double angleStart = 0;
    bool clockWise = true;
    krt::geom::RECT_2D limits;
    bool squareActive = true;
    double squareRange = 0; // radians
    double squareTolZ = 5.0;
    bool square2D = false;
    bool squareFlatRoof = true;

    static DocumentSettings Read(const CQUOR& cad);
    // Writes what differs from `before`; each setting announces its own change. True when something changed
    // that the drawing file keeps.
    bool Apply(CQUOR& cad, const DocumentSettings& before) const;
};

class CSettingsDialog final : public QDialog
{
    Q_OBJECT

public:
    CSettingsDialog(const DocumentSettings& settings, QWidget* parent);
    DocumentSettings Settings() const;

private:
    DocumentSettings m_initial;
    QSpinBox* m_precision;
    QComboBox* m_angleUnit;
    QComboBox* m_angleStart;
    QCheckBox* m_clockWise;
    QDoubleSpinBox* m_limits[4];
    QCheckBox* m_squareActive;
    QDoubleSpinBox* m_squareRange;
    QDoubleSpinBox* m_squareTolZ;
    QCheckBox* m_square2D;
    QCheckBox* m_squareFlatRoof;
};

// Runs the dialog on the document (through the modal seam); true when the drawing's settings changed.
bool EditDocumentSettings(CQUOR& cad, QWidget* parent);

} // namespace host
