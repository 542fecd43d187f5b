#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "dialogs/options/COptData.h"
#include "platform/window/GPropertySheet.h"

#include <QtWidgets/QTableWidget>
#include <QtWidgets/QWidget>

#include <functional>

class CQUOR;
class CQUORColorCombo;
class CQUORColorStatic;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QScrollBar;
class QSlider;

// A static area painted by a function: the previews of the option pages.
class CPaintedStatic : public QWidget
{
public:
    using Painter = std::function<void(QPainter& painter, QRect area)>;
    CPaintedStatic(QWidget* parent, Painter painter);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_painter;
};

// A colour swatch that reports clicks.
class CClickColorStatic;

// A page of the options sheet: it edits the sheet's snapshot in place, and reads it into its controls only
// when first shown, so that a page never visited leaves its part of the snapshot untouched.
class COptPage : public krt::GPropertyPage
{
public:
    COptPage(COptData& data, std::uint32_t templateId, qor::Str title);
    void OnSetActive() override;
    bool IsInitialised() const noexcept { return m_initialised; }

protected:
    virtual void InitPage() = 0;
    COptData& m_data;

private:
    bool m_initialised = false;
};

// Right and middle buttons and the wheel.
class CDlgOptMouse final : public COptPage
{
public:
    static constexpr std::uint32_t kTemplate = 10298;
    explicit CDlgOptMouse(COptData& data);

private:
    void InitPage() override;
    QRadioButton* m_radios[7]{};
    QCheckBox* m_wheel = nullptr;
};

// How object snap behaves, with the marker's colour and size.
class CDlgOptSnapper final : public COptPage
{
public:
    static constexpr std::uint32_t kTemplate = 10294, kColour = 4105, kPreview = 4106, kSlider = 4107;
    CDlgOptSnapper(const CQUOR& document, COptData& data);
    // Paints the marker preview into the area (public for the preview and for tests).
    void PaintPreview(QPainter& painter, QRect area) const;
    int PreviewPaints() const noexcept { return m_paints; }

private:
    void InitPage() override;
    const CQUOR& m_document;
    QCheckBox* m_checks[5]{};
    CQUORColorCombo* m_colour = nullptr;
    CPaintedStatic* m_preview = nullptr;
    QSlider* m_slider = nullptr;
    mutable int m_paints = 0;
};

// Grips: on or off, their colours and size.
class CDlgOptGrips final : public COptPage
{
public:
    static constexpr std::uint32_t kTemplate = 10295, kEnable = 4140, kUnselected = 4141, kSelected = 4142,
                                   kPreview = 4143, kSlider = 4144;
    CDlgOptGrips(const CQUOR& document, COptData& data);
    void PaintPreview(QPainter& painter, QRect area) const;
    // Repaints asked for the preview (a repaint request, counted so that tests see which changes repaint).
    int PreviewUpdates() const noexcept { return m_updates; }

private:
    void InitPage() override;
    void UpdatePreview();
    const CQUOR& m_document;
    QCheckBox* m_enable = nullptr;
    CQUORColorCombo* m_unselected = nullptr;
    CQUORColorCombo* m_selected = nullptr;
    CPaintedStatic* m_preview = nullptr;
    QSlider* m_slider = nullptr;
    int m_updates = 0;
};

// The cursor's shape, colour and sizes; it refuses to be left while the sizes do not fit the shape.
class CDlgOptMouseCursor final : public COptPage
{
public:
    static constexpr std::uint32_t kTemplate = 10292, kList = 4020, kSwatch = 4021, kSize = 4022, kAllScreen = 4023,
                                   kPenWeight = 4024, kAperture = 4025, kSearch = 4026;
    CDlgOptMouseCursor(const CQUOR& document, COptData& data);
    bool OnKillActive() override;

private:
    void InitPage() override;
    void UpdateFormat();
    void PickColour();
    const CQUOR& m_document;
    QListWidget* m_list = nullptr;
    CClickColorStatic* m_swatch = nullptr;
    QLineEdit* m_size = nullptr;
    QCheckBox* m_allScreen = nullptr;
    QLineEdit* m_penWeight = nullptr;
    QLineEdit* m_aperture = nullptr;
    QLineEdit* m_search = nullptr;
};

// The four document colours with an RGB editor and a base palette.
class CDlgOptColors final : public COptPage
{
public:
    static constexpr std::uint32_t kTemplate = 10297, kElement = 4220, kPalette = 4221, kRed = 4222, kGreen = 4223,
                                   kBlue = 4224, kSwatch = 4225, kRestore = 4226, kColourSelected = 4828;
    static const krt::GColor kBasePalette[2][8];
    CDlgOptColors(const CQUOR& document, COptData& data);
    // The palette cell under a point of the palette static, if any.
    static std::optional<krt::GColor> PaletteColourAt(QSize client, QPoint point);
    void ClickPalette(QPoint point);
    // A scroll-bar code (as the system sends them: 0 line left, 1 line right, 2 page left, 3 page right,
    // 4 thumb position, 5 thumb track, 6 left end, 7 right end) on one of the three bars.
    void Scroll(int bar, int code, int thumb = 0);

private:
    void InitPage() override;
    void SelectElement();
    void ShowColour();
    void PaintPalette(QPainter& painter, QRect area) const;
    krt::GColor* m_edited = nullptr;
    QComboBox* m_element = nullptr;
    QScrollBar* m_bars[3]{};
    QLabel* m_values[3]{};
    CQUORColorStatic* m_swatch = nullptr;
    CPaintedStatic* m_palette = nullptr;
    QCheckBox* m_colourSelected = nullptr;
};

// The axis-name scheme.
class CDlgOptUnits final : public COptPage
{
public:
    static constexpr std::uint32_t kTemplate = 10309, kXYZ = 4772, kYXZ = 4773, kENZ = 4774;
    explicit CDlgOptUnits(COptData& data);

private:
    void InitPage() override;
    QRadioButton* m_radios[3]{};
};

// The alias grid: a cell being edited can be ended from outside, storing its text.
// The alias grid: a trailing input row takes a new alias (typing into it opens the next one), and Delete drops
// the rows chosen by their headers.
class CAliasGrid final : public QTableWidget
{
public:
    explicit CAliasGrid(QWidget* parent);
    void EndEdit();
    // The rows holding aliases: every row but the input row.
    int AliasRows() const { return rowCount() - (m_inputRow ? 1 : 0); }
    bool IsEditing() const { return state() == EditingState; }
    // Empty alias rows to be filled, without an input row yet.
    void SetAliasRows(int rows);
    void AddInputRow();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_inputRow = false;
};

// The command aliases in an editable grid.
class CDlgOptAlias final : public COptPage
{
public:
    static constexpr std::uint32_t kTemplate = 10587, kGrid = 1000, kSort = 4829;
    CDlgOptAlias(const CQUOR& document, COptData& data);
    bool OnKillActive() override;
    CAliasGrid& Grid() const noexcept { return *m_grid; }
    // Reads the grid into the snapshot; returns the number of bad rows.
    int Collect();
    void Sort();

private:
    void InitPage() override;
    void Fill();
    CAliasGrid* m_grid = nullptr;
};

// How dynamic input looks and behaves, with a preview of a field.
class CDlgOptDyn final : public COptPage
{
public:
    static constexpr std::uint32_t kTemplate = 10827, kCommands = 4892, kPoints = 4886, kLengths = 4891,
                                   kCartesian = 4888, kPolar = 4887, kAbsolute = 4889, kRelative = 4890,
                                   kTextColour = 4898, kFillColour = 4899, kSize = 4894, kPreview = 4893,
                                   kTransparency = 4896, kTransparencyLabel = 4895;
    // The field heights of dynamic input by size index.
    static constexpr int kFieldHeights[10] = {13, 15, 17, 18, 19, 22, 23, 24, 27, 28};
    CDlgOptDyn(const CQUOR& document, COptData& data);
    // The colour shown over a background at an opacity of 20 to 100.
    static krt::GColor Blend(krt::GColor colour, krt::GColor background, int opacity);
    void PaintPreview(QPainter& painter, QRect area) const;

private:
    void InitPage() override;
    void ShowTransparency(int position);
    void PickColour(krt::GColor& colour, CClickColorStatic& swatch);
    QCheckBox* m_checks[3]{};
    QRadioButton* m_radios[4]{};
    CClickColorStatic* m_text = nullptr;
    CClickColorStatic* m_fill = nullptr;
    QSlider* m_size = nullptr;
    QSlider* m_transparency = nullptr;
    QLabel* m_transparencyLabel = nullptr;
    CPaintedStatic* m_preview = nullptr;
};

// Hardware acceleration, fast TrueType text and image multi-resolution.
class CDlgOptPerformance final : public COptPage
{
public:
    static constexpr std::uint32_t kTemplate = 10832, kOpenGL = 4913, kWarning = 4914, kFastText = 4915,
                                   kImageMulti = 4912;
    explicit CDlgOptPerformance(COptData& data);

private:
    void InitPage() override;
    void OnOpenGL(bool checked);
    QCheckBox* m_openGL = nullptr;
    QLabel* m_warning = nullptr;
    QCheckBox* m_fastText = nullptr;
    QCheckBox* m_imageMulti = nullptr;
};

// The application's general settings: nine pages over one snapshot, OK and Cancel only.
class COptPropertySheet final : public CQUORDialog
{
public:
    COptPropertySheet(QWidget* parent, const CQUOR& document, COptData& data, const krt::String& title, int startPage);

    krt::GPropertySheet& Sheet() const noexcept { return *m_sheet; }
    bool OnInitDialog() override;
    void OnOK() override;
    bool PreTranslateMessage(krt::GMsg& msg) override;

private:
    krt::GPropertySheet* m_sheet;
    int m_startPage;
};

// The options command: runs the sheet on a snapshot of the document; after OK with a difference records the
// undo step and applies the snapshot. True after OK.
bool RunOptions(CQUOR& document, QWidget* parent, int startPage);
