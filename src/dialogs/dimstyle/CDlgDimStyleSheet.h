#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "dialogs/dimstyle/CDimStylePreview.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/window/GPropertySheet.h"
#include "platform/window/GWnd.h"

#include <cstdint>
#include <memory>

class CQUOR;
class CQUORColorCombo;
class CQUORView;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QRadioButton;

// What the four pages share: the record being edited, the document its tables belong to, and the preview.
struct CDimStyleSheetData
{
    CDimStyleSheetData(CQUOR& document, const qor::TDimStyle& record);

    qor::TDimStyle record;
    CQUOR& document;
    CDimStylePreview preview;
};

// The window a page's preview view lives in; the view fills it.
class CPreviewFrame final : public krt::GWnd
{
public:
    explicit CPreviewFrame(QWidget* parent);
    void OnSize(std::uint32_t type, int cx, int cy) override;
};

// One page of the dimension-style sheet, with its own view of the shared preview. Edits are stored when they
// lose the focus, checks and radio buttons when clicked; every stored change redraws the preview.
class CDlgDimStylePage : public krt::GPropertyPage
{
public:
    CDlgDimStylePage(CDimStyleSheetData& data, std::uint32_t templateId, std::uint32_t frameId, qor::Str title);
    ~CDlgDimStylePage() override;

    void OnSetActive() override;
    // A page whose numbers do not all read is not left: the record would keep the old values while the page
    // went on showing the refused text. False after the refusal's message.
    bool OnKillActive() override;
    std::uint32_t TemplateId() const noexcept { return m_templateId; }
    CQUORView* PreviewView() const noexcept { return m_view; }

    // The controls into the record: false, with the record untouched, when a number is refused.
    virtual bool Store() = 0;
    // The record into the controls.
    virtual void Load() = 0;

    // An edit left or a check clicked: the page is stored and, when that succeeds, the preview redrawn.
    void OnFieldChanged();
    // An up-down step on a field: a negative delta grows it by 0.05, another shrinks it (to 0 at the last step).
    void OnSpin(int delta, double& field);
    // Whether the last stored edit was refused (its text is not a number).
    bool IsRefused() const noexcept { return m_refused; }

protected:
    // The frame of the preview, to be placed in the page's layout.
    CPreviewFrame* Frame() const noexcept { return m_frame; }
    void UpdatePreview();
    // The colour list of the page: the colour when it is a palette colour past the first seven, then by layer,
    // by block, the seven standard colours and the entry that opens the colour dialog.
    static void FillColorCombo(CQUORColorCombo& combo, std::uint16_t colour);
    void ChangeColor(CQUORColorCombo& combo, std::uint16_t& field);
    // A number edit with its up-down pair; the edit is stored on focus loss.
    QLineEdit* NumberEdit(std::uint32_t id, std::uint32_t spinId, double& field);
    QCheckBox* Check(qor::Str text, std::uint32_t id);
    // A label and a field (with its up-down pair when it has one) on one row of a grid.
    static void AddRow(QGridLayout& grid, int row, QWidget* parent, qor::Str label, QWidget* field);
    // A number read from the edit into the field; false (with a message) when the text is not a number.
    bool StoreNumber(QLineEdit& edit, double& field);

    CDimStyleSheetData& m_data;

private:
    std::uint32_t m_templateId;
    CPreviewFrame* m_frame;
    CQUORView* m_view = nullptr;
    bool m_refused = false;
};

// Dimension lines, extension lines and arrowheads.
class CDlgDimStylePageLnArr final : public CDlgDimStylePage
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10300,
        kDimColor = 4340,
        kDimExtension = 4341,
        kDimExtensionSpin = 4342,
        kSuppressDim1 = 4343,
        kSuppressDim2 = 4344,
        kExtColor = 4345,
        kExtExtension = 4346,
        kExtExtensionSpin = 4347,
        kExtOffset = 4348,
        kExtOffsetSpin = 4349,
        kSuppressExt1 = 4350,
        kSuppressExt2 = 4351,
        kArrow1 = 4352,
        kArrow2 = 4353,
        kArrowSize = 4354,
        kArrowSizeSpin = 4355,
        kFrame = 4356,
    };
    // The entry of the arrowhead list that opens the block list.
    static constexpr int kUserArrowEntry = 21;

    explicit CDlgDimStylePageLnArr(CDimStyleSheetData& data);
    bool Store() override;
    void Load() override;

    void OnArrow1();
    void OnArrow2();

private:
    void FillArrowCombo(QComboBox& combo, qor::CBlock* block);
    void ChooseArrow(QComboBox& combo, qor::CBlock*& field);
    void EnableDimLineExtension();

    CQUORColorCombo* m_dimColor;
    CQUORColorCombo* m_extColor;
    QComboBox* m_arrow1;
    QComboBox* m_arrow2;
    QLineEdit* m_dimExtension;
    QLineEdit* m_extExtension;
    QLineEdit* m_extOffset;
    QLineEdit* m_arrowSize;
    QCheckBox* m_checks[4];
};

// The text: style, colour, height, placement, gap and alignment.
class CDlgDimStylePageText final : public CDlgDimStylePage
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10302,
        kStyle = 4420,
        kColor = 4421,
        kHeight = 4422,
        kHeightSpin = 4423,
        kVertical = 4424,
        kHorizontal = 4425,
        kGap = 4426,
        kGapSpin = 4427,
        kAlignHorizontal = 4428,
        kAlignDimLine = 4429,
        kAlignIso = 4430,
        kFrame = 4431,
    };
    explicit CDlgDimStylePageText(CDimStyleSheetData& data);
    bool Store() override;
    void Load() override;

private:
    void StoreCombo(QComboBox& combo, std::uint32_t& field);
    void Align(bool inside, bool outside);

    QComboBox* m_style;
    CQUORColorCombo* m_color;
    QLineEdit* m_height;
    QComboBox* m_vertical;
    QComboBox* m_horizontal;
    QLineEdit* m_gap;
    QRadioButton* m_align[3];
};

// What moves outside the extension lines when space is short.
class CDlgDimStylePageFit final : public CDlgDimStylePage
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10301,
        kBestFit = 4380,
        kArrows = 4381,
        kText = 4382,
        kBoth = 4383,
        kManual = 4384,
        kAlwaysDimLine = 4385,
        kFrame = 4386,
    };
    explicit CDlgDimStylePageFit(CDimStyleSheetData& data);
    bool Store() override;
    void Load() override;

private:
    QRadioButton* m_fit[4];
    QCheckBox* m_manual;
    QCheckBox* m_alwaysDimLine;
};

// Linear and angular units.
class CDlgDimStylePagePrUni final : public CDlgDimStylePage
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10303,
        kLinearFormat = 4460,
        kLinearPrecision = 4461,
        kSeparator = 4462,
        kIncrement = 4463,
        kIncrementSpin = 4464,
        kPrefix = 4465,
        kSuffix = 4466,
        kScale = 4467,
        kScaleSpin = 4468,
        kLinearLeading = 4469,
        kLinearTrailing = 4470,
        kAngularFormat = 4471,
        kAngularPrecision = 4472,
        kAngularLeading = 4473,
        kAngularTrailing = 4474,
        kFrame = 4475,
    };
    explicit CDlgDimStylePagePrUni(CDimStyleSheetData& data);
    bool Store() override;
    void Load() override;

    // The texts of the precision lists, data 0 to 8.
    static QStringList LinearPrecisions(std::uint32_t format);
    static QStringList AngularPrecisions(std::uint32_t format);

private:
    void FillLinearPrecision();
    void FillAngularPrecision();
    void StoreData(QComboBox& combo, std::uint32_t& field);

    QComboBox* m_linearFormat;
    QComboBox* m_linearPrecision;
    QComboBox* m_separator;
    QLineEdit* m_increment;
    QLineEdit* m_prefix;
    QLineEdit* m_suffix;
    QLineEdit* m_scale;
    QCheckBox* m_linearZeros[2];
    QComboBox* m_angularFormat;
    QComboBox* m_angularPrecision;
    QCheckBox* m_angularZeros[2];
    std::int64_t m_lastLinearFormat = -1;
    std::int64_t m_lastAngularFormat = -1;
};

// The four pages over one record; OK hands the edited record back.
class CDlgDimStyleSheet final : public CQUORDialog
{
public:
    CDlgDimStyleSheet(QWidget* parent, CQUOR& document, const qor::TDimStyle& record, const krt::String& caption,
                      int startPage);
    ~CDlgDimStyleSheet() override;

    const qor::TDimStyle& Record() const noexcept { return m_data.record; }
    CDimStylePreview& Preview() noexcept { return m_data.preview; }
    krt::GPropertySheet& Sheet() const noexcept { return *m_sheet; }
    CDlgDimStylePage& Page(int index) const { return static_cast<CDlgDimStylePage&>(*m_sheet->Page(index)); }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    CDimStyleSheetData m_data;
    krt::String m_caption;
    krt::GPropertySheet* m_sheet;
    int m_startPage;
};

// Edits the record in the sheet; true, with the record replaced, after OK.
bool ShowDimStyleSheet(CQUOR& document, const krt::String& caption, qor::TDimStyle& record, QWidget* parent = nullptr);
