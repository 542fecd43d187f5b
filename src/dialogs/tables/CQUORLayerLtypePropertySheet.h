#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "dialogs/tables/CLayerLtypeCtrlDlg.h"
#include "dialogs/tables/LayerManagerRules.h"
#include "dialogs/tables/TableDialogs.h"
#include "platform/kit/Ref.h"
#include "platform/window/GPropertySheet.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

class CQUOR;
class CQUORLayerLtypePropertyPage;
class QComboBox;
class QLabel;
class QPushButton;

// The name edit of both pages: losing the focus to another control of the sheet checks the name first, and a
// refused name keeps the focus here. Moving to Cancel, or out of the application, checks nothing.
class CEditLLDlg : public QLineEdit
{
public:
    explicit CEditLLDlg(CQUORLayerLtypePropertyPage& page, QWidget* parent);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    CQUORLayerLtypePropertyPage& m_page;
};

// A three-state box that a click only ever checks or clears: a checked box clears, any other checks.
class CTriStateCheck : public QCheckBox
{
public:
    CTriStateCheck(const QString& text, QWidget* parent);

protected:
    void nextCheckState() override;
};

// What both pages share: the run, the filter, the pending current item, and the name edit with its check.
class CQUORLayerLtypePropertyPage : public krt::GPropertyPage, public CLayerLtypeCtrlDlg::IMsgNotification
{
public:
    CQUORLayerLtypePropertyPage(CLayerLtypeCtrlDlg& run, CQUOR& document, std::uint32_t templateId,
                                const krt::String& title);

    // Checks the name being typed; a refusal is shown (when `report`) and puts the focus back into the edit.
    virtual bool ValidateName(bool report) = 0;
    bool ValidateName() { return ValidateName(true); }

    // CLayerLtypeCtrlDlg::IMsgNotification: a message box of the page.
    void ShowMessage(const krt::String& caption, const krt::String& text, std::uint32_t flags) override;

    void OnSetActive() override;
    CLayerLtypeCtrlDlg& Run() const noexcept { return *m_run; }
    TableFilter Filter() const;

protected:
    // Refuses the name with the message of `refusal` (when `report`); false when refused.
    bool RefuseName(const std::optional<qor::Str>& refusal, bool report);
    // The filter combo with its three entries, "Tutti" selected.
    void FillFilter();

    CQUOR& m_document;
    QComboBox* m_filter = nullptr;
    QLabel* m_current = nullptr;
    QLabel* m_nameLabel = nullptr;
    QPushButton* m_delete = nullptr;
    CEditLLDlg* m_name = nullptr;

private:
    krt::Ref<CLayerLtypeCtrlDlg> m_run;
};

// The modal sheet of the layer page and the linetype page over one run. OK asks the shown page first.
class CQUORLayerLtypePropertySheet : public CQUORDialog
{
public:
    CQUORLayerLtypePropertySheet(QWidget* parent, CQUOR& document, CLayerLtypeCtrlDlg& run, int startPage);

    krt::GPropertySheet& Sheet() const noexcept { return *m_sheet; }
    CQUORLayerLtypePropertyPage& Page(int index) const;

    bool OnInitDialog() override;
    void OnOK() override;

private:
    krt::GPropertySheet* m_sheet;
    int m_startPage;
};
