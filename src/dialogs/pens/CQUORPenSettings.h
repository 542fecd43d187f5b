#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "dialogs/common/OwnerDraw.h"

#include <QtWidgets/QTableWidget>

#include <array>
#include <cstdint>
#include <optional>

class CQUOR;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// One pen as the dialog edits it.
struct TPenRecord
{
    std::int16_t number = 0;
    std::uint32_t colour = 0;
    double width = 0.0;    // millimetres
    bool override = false; // false: the pen takes the entity's width
};

// The list of the 255 pens: number, colour name, colour and width.
class CQUORPenSettingsPenList final : public QTableWidget
{
public:
    explicit CQUORPenSettingsPenList(QWidget* parent);
};

// The width combo of the pen dialog: "Da entità", the standard widths, a width of its own, "Inserisci...".
class CQUORLineWidthComboPen final : public COwnerDrawCombo
{
public:
    static constexpr std::int64_t kByEntity = -10, kOther = -20, kEnter = -30;
    explicit CQUORLineWidthComboPen(const CQUOR& document, QWidget* parent);
    // The width the kOther entry shows, in millimetres.
    double OtherWidth() const noexcept { return m_other; }
    void SetOtherWidth(double width) noexcept { m_other = width; }

private:
    double m_other = 0.0;
};

// "Imposta attributi pennini di stampa": the width of each plotter pen or the entity's, and the black and
// white output. OK writes the pens into the application settings; there is no undo step.
class CQUORPenSettings : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10280, kList = 3520, kName = 3521, kWidth = 4909, kSetAll = 4910,
                                   kBlackWhite = 4827;
    // The 24 standard widths in millimetres, the line-width codes 0 to 23.
    static const double kStandardWidths[24];

    CQUORPenSettings(CQUOR* document, QWidget* parent);

    const TPenRecord& Pen(int number) const { return m_pens.at(static_cast<std::size_t>(number)); }
    int SelectedPen() const noexcept { return m_selected; }
    CQUORPenSettingsPenList& List() const noexcept { return *m_list; }
    CQUORLineWidthComboPen& WidthCombo() const noexcept { return *m_width; }
    // The standard width index matching a width within a thousandth, if any.
    static std::optional<int> StandardIndex(double width);

    void setupWindow() override;
    void OnOK() override;
    void OnSetAllPenWidth();
    void OnForce2Black();
    void fillComboLineWidth(double width, bool override);
    void selectComboLineWidth();
    void selectionChanged();

private:
    void ShowRow(int number);
    krt::String ColourName(int number) const;

    CQUOR* m_document;
    CQUORPenSettingsPenList* m_list;
    QLineEdit* m_name;
    CQUORLineWidthComboPen* m_width;
    QCheckBox* m_blackWhite;
    int m_selected = 0;
    bool m_forceBlack = false;
    std::array<TPenRecord, 256> m_pens{};
    int m_remembered = 0;
    bool m_millimetres = true;
};

// A width in the unit of the line-width settings, or, for all pens, the choice of the entity's width (then
// the value becomes -1). Refused texts keep the dialog open with the text selected.
class CPenWidthDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kOneTemplate = 10831, kAllTemplate = 10830, kEdit = 3000, kByEntity = 4911,
                                   kEnterValue = 4912;
    // `value` in millimetres; empty for none (the edit stays empty).
    CPenWidthDialog(QWidget* parent, bool allPens, const krt::String& caption, bool millimetres,
                    std::optional<double> value);
    // After OK: the width in millimetres, or -1 for the entity's width.
    double Value() const noexcept { return m_value; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool m_allPens;
    bool m_millimetres;
    double m_value = -1.0;
    QLineEdit* m_edit;
    QRadioButton* m_byEntity = nullptr;
    QRadioButton* m_enter = nullptr;
};

// The plot-pen command over the document.
void RunPenSettings(CQUOR& document, QWidget* parent);
