#pragma once

#include "dialogs/tables/CQUORLayerLtypePropertySheet.h"

#include <QtCore/QItemSelection>

class CLineWidthCombo;
class CQUORColorCombo;
class CQUORLtypeCombo;
class CTableItemList;
class CTriStateCheck;

// The layer page: the drawing's layers with their states, colour, linetype and width, filtered by use and
// sorted by any column; a details area edits the selected layers; clicks into the state, colour, linetype
// and width columns change every selected layer at once.
class CQUORLayerPropertyPage : public CQUORLayerLtypePropertyPage
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10245,
        kFilter = 2120,
        kMakeCurrent = 2121,
        kCurrent = 2122,
        kList = 2123,
        kNew = 2124,
        kDelete = 2125,
        kImport = 2126,
        kExport = 2127,
        kNameLabel = 2128,
        kColorLabel = 2129,
        kLtypeLabel = 2130,
        kName = 2131,
        kColor = 2132,
        kLtype = 2133,
        kOn = 2134,
        kFreeze = 2135,
        kLock = 2136,
        kLineWidthLabel = 2137,
        kLineWidth = 2138,
    };

    CQUORLayerPropertyPage(CLayerLtypeCtrlDlg& run, CQUOR& document);

    bool ValidateName(bool report) override;
    void OnSetActive() override;
    bool OnKillActive() override;

    CTableItemList& List() const noexcept { return *m_list; }
    // Fills the list again from the drawing, with the filter and the sort.
    void FillList();
    // Sorting as a click on a column header does it.
    void SortByColumn(LayerColumn column);
    // A click into a cell of the list, as the mouse gives it.
    void ClickCell(int row, LayerColumn column);

private:
    void UpdateDetails();
    void FillColorCombo();
    void UpdateChecks();
    void Sort();
    void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void Rename(const QString& text);
    void OnNew();
    void OnDelete();
    void OnImport();
    void OnExport();
    void OnColorChosen();
    void OnLtypeChosen();
    void OnLineWidthChosen();
    void OnCheck(LayerColumn which, bool checked);
    void ChangeColorByDialog();
    void Report(const CLayerLtypeCtrlDlg::FileOutcome& outcome);

    CTableItemList* m_list;
    QLabel* m_colorLabel;
    QLabel* m_ltypeLabel;
    QLabel* m_lineWidthLabel;
    CQUORColorCombo* m_color;
    CQUORLtypeCombo* m_ltype;
    CLineWidthCombo* m_lineWidth;
    CTriStateCheck* m_on;
    CTriStateCheck* m_freeze;
    CTriStateCheck* m_lock;
    LayerSort m_sort;
    bool m_filling = false;
};
