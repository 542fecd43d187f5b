#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "palette/quicksel/CQuickSelModel.h"

class CQUOR;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

// "Selezione rapida": builds a new selection from the entity type and a property criterion, over the
// current selection or the whole drawing. The pick button ends the dialog with 4794 so that the user can
// pick objects first; the palette then opens it again.
class CDlgQuickSel final : public CQUORDialog
{
public:
    enum ControlId : std::uint32_t
    {
        kApplyTo = 4780,
        kType = 4781,
        kSelectAll = 4782,
        kByProperty = 4783,
        kProperties = 4784,
        kOperator = 4785,
        kValueEdit = 4786,
        kValueList = 4787,
        kInclude = 4788,
        kExclude = 4789,
        kAddToCurrent = 4790,
        kOperatorLabel = 4791,
        kValueLabel = 4792,
        kDrawnValueList = 4793,
        kPickButton = 4794,
    };
    static constexpr std::uint32_t kTemplate = 10569;

    CDlgQuickSel(CQUOR* document, QWidget* parent);
    ~CDlgQuickSel() override;

    CQuickSelModel& Model() noexcept { return m_model; }

protected:
    void setupWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void FillApplyTo();
    void FillTypes();
    void RebuildCandidates();
    void FillOperatorsAndValue();
    void OnDrawnValueChosen();
    bool ByProperty() const;
    QComboBox* ActiveValueList() const;

    CQUOR& m_document;
    CQuickSelModel m_model;
    QComboBox* m_applyTo = nullptr;
    QComboBox* m_type = nullptr;
    QToolButton* m_pick = nullptr;
    QRadioButton* m_selectAll = nullptr;
    QRadioButton* m_byProperty = nullptr;
    QListWidget* m_properties = nullptr;
    QLabel* m_operatorLabel = nullptr;
    QComboBox* m_operator = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLineEdit* m_valueEdit = nullptr;
    QComboBox* m_valueList = nullptr;
    QComboBox* m_drawnValueList = nullptr;
    QRadioButton* m_include = nullptr;
    QRadioButton* m_exclude = nullptr;
    QCheckBox* m_addToCurrent = nullptr;
    QPushButton* m_ok = nullptr;
    std::int32_t m_chosenValue = 0;
};
