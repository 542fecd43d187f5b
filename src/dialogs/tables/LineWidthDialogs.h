#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "dialogs/tables/TableDialogs.h"

class CLineWidthCombo;
class CQUOR;
class CQUORLineWidthList;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;
namespace qor {
class CLayer;
}

// Picks one line width; the starting code stays named until another is chosen.
class CDlgLineWidth : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10310,
        kList = 4799,
        kOriginal = 4802,
        kLabel = 4805,
        kNew = 4806,
    };

    CDlgLineWidth(QWidget* parent, const CQUOR& document, const qor::CLayer* layer, int initial);

    int GetNewCode() const noexcept { return m_new; }
    CQUORLineWidthList& List() const noexcept { return *m_list; }

    void setupWindow() override;
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    const CQUOR& m_document;
    const qor::CLayer* m_layer;
    QLabel* m_newText = nullptr;
    QLabel* m_original = nullptr;
    CQUORLineWidthList* m_list = nullptr;
    int m_new;
    int m_start;
};

// The line-width settings: the document's current width, and the application's default width, display
// switch, unit of the lists and display scale. Stored only on OK.
class CQUORLineWidthDialogDefault : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10311,
        kList = 4800,
        kCurrent = 4801,
        kUnitGroup = 4802,
        kWidthGroup = 4803,
        kMillimetres = 4804,
        kInches = 4805,
        kScaleGroup = 4806,
        kDisplay = 4807,
        kDefaultLabel = 4810,
        kSlider = 4811,
        kMin = 4812,
        kMax = 4813,
        kDefault = 4814,
    };

    CQUORLineWidthDialogDefault(QWidget* parent, CQUOR& document, const qor::CLayer* layer);

    int GetCurrentCode() const noexcept { return m_current; }
    double GetDisplayScale() const noexcept { return m_scale; }

    void setupWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ShowCurrent();
    void PassDisplay();

    CQUOR& m_document;
    const qor::CLayer* m_layer;
    QLabel* m_currentText = nullptr;
    CQUORLineWidthList* m_list = nullptr;
    CLineWidthCombo* m_default = nullptr;
    QSlider* m_slider = nullptr;
    QCheckBox* m_display = nullptr;
    QRadioButton* m_mm = nullptr;
    QRadioButton* m_in = nullptr;
    int m_position;
    double m_scale;
    int m_current;
    int m_start;
    int m_defaultCode;
    bool m_displayOn;
    bool m_millimetres;
};
