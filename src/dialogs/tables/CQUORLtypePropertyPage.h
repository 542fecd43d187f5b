#pragma once

#include "dialogs/tables/CQUORLayerLtypePropertySheet.h"

class CTableItemList;

// The linetype page: the drawing's linetypes with sample and description, filtered by use; one selected at a
// time is made current, deleted, edited, renamed and described; the global scale; and loading from files.
class CQUORLtypePropertyPage : public CQUORLayerLtypePropertyPage
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10243,
        kFilter = 2040,
        kMakeCurrent = 2041,
        kCurrent = 2042,
        kList = 2043,
        kLoad = 2044,
        kDelete = 2045,
        kEdit = 2046,
        kNameLabel = 2047,
        kDescriptionLabel = 2048,
        kName = 2049,
        kDescription = 2050,
        kScale = 2051,
    };

    CQUORLtypePropertyPage(CLayerLtypeCtrlDlg& run, CQUOR& document);

    bool ValidateName(bool report) override;
    void OnSetActive() override;
    bool OnKillActive() override;

    CTableItemList& List() const noexcept { return *m_list; }
    void FillList();

private:
    void UpdateDetails();
    void SelectionChanged();
    void OnLoad();
    void OnEdit();

    CTableItemList* m_list;
    QLabel* m_descriptionLabel;
    QLineEdit* m_description;
    QLineEdit* m_scale;
    bool m_filling = false;
};
