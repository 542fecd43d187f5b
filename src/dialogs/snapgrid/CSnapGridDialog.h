#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "view/grid/CGrid.h"

class CQUOR;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "Snap e griglia": edits a working copy of a view's snap and grid settings. The caller compares the copy with
// the view's settings after OK and records the change.
class CSnapGridDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10265, kSnapOn = 2920, kSpacingX = 2922, kSpacingY = 2924, kAngle = 2926,
                                   kBaseX = 2928, kBaseY = 2930, kGridOn = 2931, kFreeGrid = 2932, kGridBySnap = 2933,
                                   kGridX = 2935, kGridY = 2937;

    CSnapGridDialog(QWidget* parent, const CQUOR& document, const CGrid& grid);

    const CGrid& Grid() const noexcept { return m_grid; }

    void OnOK() override;

private:
    void ShowSnap();
    void ShowGrid();
    void ShowBoth()
    {
        ShowSnap();
        ShowGrid();
    }
    // The two grid edits, or 10 by 10 when either is empty.
    void ReadGridEdits(double& x, double& y) const;
    void StoreEdit(QLineEdit& edit);
    void OnSnapOn(bool on);
    void OnGridOn(bool on);

    CGrid m_grid;
    QCheckBox* m_snapOn;
    QCheckBox* m_gridOn;
    QRadioButton* m_free;
    QRadioButton* m_bySnap;
    QLineEdit* m_snapEdits[5]; // spacing X, spacing Y, angle, base X, base Y
    QLabel* m_snapLabels[5];
    QLineEdit* m_gridEdits[2];
    QLabel* m_gridLabels[2];
};
