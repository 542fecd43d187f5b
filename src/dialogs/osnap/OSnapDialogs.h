#pragma once

#include "dialogs/common/CQUORDialog.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>

#include <array>
#include <cstdint>

class CQUOR;
class CQUORColorCombo;
class CPaintedStatic;
class QCheckBox;
class QRadioButton;
class QSlider;

// "Impostazione snap ad oggetto": running snap off, in coordinate-input mode, or with the chosen snap kinds,
// and the plan-only flag. The caller applies the values after OK.
class CQUOROSnapDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10279, kFree = 3480, kCoordInput = 3481, kTool = 3482, kFirstKind = 3483,
                                   kPlanOnly = 3493;
    // The bit of coordinate-input mode in the mask.
    static constexpr std::uint32_t kCoordInputBit = 0x20000;
    // The one-shot free-drawing bit, which a new document's mask holds.
    static constexpr std::uint32_t kFreeDrawingBit = 0x10000;
    // The snap kinds with a check box, in the order of the boxes 3483 to 3492.
    static constexpr std::uint32_t kKindBits[10] = {0x1, 0x2, 0x4, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400};

    CQUOROSnapDialog(QWidget* parent, const CQUOR& document);

    std::uint32_t GetMask() const noexcept { return m_mask; }
    bool IsRunning() const noexcept { return m_running; }
    bool IsPlanOnly() const noexcept { return m_planOnly; }

    void OnOK() override;

private:
    void EnableKinds(bool enable);
    void OnKind();

    std::uint32_t m_mask;
    bool m_running;
    bool m_planOnly;
    QRadioButton* m_modes[3];
    QCheckBox* m_kinds[10];
    QCheckBox* m_planOnlyCheck;
};

// "Visualizzazione verso polilinea": whether polyline directions are shown, the arrows' colour and size.
class CDlgPolyDir final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10296, kShow = 4180, kPreview = 4181, kSlider = 4182, kColour = 4183;

    CDlgPolyDir(const CQUOR& document, QWidget* parent);

    // Filled by the caller before the run, read back after OK.
    bool show = false;
    std::uint32_t size = 1;
    std::uint32_t colourIndex = 1;

    void setupWindow() override;
    // The arrow of the preview in an area: the stem and the head's three corners.
    static std::array<QPoint, 4> Arrow(QRect area, std::uint32_t size);

private:
    const CQUOR& m_document;
    QCheckBox* m_show;
    CQUORColorCombo* m_colour;
    CPaintedStatic* m_preview;
    QSlider* m_slider;
};

// The polyline-direction command: the document's settings through the dialog.
void RunPolyDirDialog(CQUOR& document, QWidget* parent);
