#pragma once

#include "dialogs/common/CQUORDialog.h"

#include <cstdint>

class CQUOR;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace qor {
class CAdapt2DSolver;
}

// What the adaptation dialog tells the command that owns it. Each change has been given to the solver first.
class IDlgAdapt2DNotification
{
public:
    virtual void OnModeChanged(int mode) = 0;
    // A pair was switched on or off, or an active pair was deleted.
    virtual void OnPairsChanged() = 0;
    virtual void OnKeepElevationChanged(bool keep) = 0;
    virtual void OnDialogCancel() = 0;
    // OK, after the warning about entities off the user plane was answered yes.
    virtual void OnDialogOK() = 0;

protected:
    ~IDlgAdapt2DNotification() = default;
};

// The modeless dialog beside the 2D adaptation: the control-point pairs of the command's solver, row i being
// pair i, with their on/off check boxes and, while the fit is redundant, their residuals; the kind of transform;
// the option to keep the elevation; the fitted scale and rotation. It changes the solver directly and never
// closes itself: its owner destroys it with DestroyDlgAdapt2D.
class CDlgAdapt2D final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10563;
    enum ControlId : std::uint32_t
    {
        Mode = 4775,
        Pairs = 4776,
        KeepElevation = 4777,
        DeleteRow = 4778,
        Scale = 4907,
        Rotation = 4908,
    };
    enum Column
    {
        ColActive,
        ColSourceX,
        ColSourceY,
        ColTargetX,
        ColTargetY,
        ColDeltaX,
        ColDeltaY,
        ColumnCount
    };

    CDlgAdapt2D(QWidget* parent, qor::CAdapt2DSolver& solver, IDlgAdapt2DNotification& owner, bool allCoplanar);

    // A row for the solver's newest pair, checked.
    void AddLastPair();
    // The read-outs of the fit; a rotation above the undefined limit empties both.
    void ShowScaleRotation(const CQUOR& document, double rotation, double scale);
    // The residual columns of every row: filled for the active pairs of a redundant fit, empty otherwise.
    void RefreshResiduals();

    void setupWindow() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    // The list's columns follow its width.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Points are typed and picked in the view: showing the dialog leaves it the keyboard.
    void showEvent(QShowEvent* event) override;

private:
    void OnModeSelected(int index);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnSelectionChanged();
    void OnDeleteRow();
    void FitColumns();

    qor::CAdapt2DSolver& m_solver;
    IDlgAdapt2DNotification& m_owner;
    bool m_allCoplanar;
    QComboBox* m_mode;
    QTreeWidget* m_pairs;
    QCheckBox* m_keepElevation;
    QPushButton* m_delete;
    QLabel* m_scale;
    QLabel* m_rotation;
    // Rows are written by the dialog itself: their check boxes must not read as the user's.
    bool m_filling = false;
};

// Creates the dialog on the heap and shows it modeless; true.
bool CreateDlgAdapt2D(QWidget* parent, qor::CAdapt2DSolver& solver, IDlgAdapt2DNotification& owner, bool allCoplanar,
                      CDlgAdapt2D*& dialog);
// Hides the dialog and deletes it once control is back in the event loop, since it may be destroyed from inside one
// of its own handlers (OK and Annulla end the command). Null is allowed.
void DestroyDlgAdapt2D(CDlgAdapt2D* dialog);
