/*
 * Implements two dialogs that edit drawing settings: the object snap modes and the direction arrow
 * of polylines. The snap dialog copies mask, running state and plan-only flag from the document at
 * construction; its handlers change just those copies, and OK is refused while snapping runs with
 * an empty mask. The arrow dialog works on public fields that RunPolyDirDialog fills before the
 * modal run and writes back after OK. Its preview repaints from those fields, so each handler
 * stores its value first and then asks for an update.
 */
#include "dialogs/osnap/OSnapDialogs.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/options/COptPropertySheet.h"
#include "platform/window/MessageBox.h"

#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using qor::Str;

// --- object snap

CQUOROSnapDialog::CQUOROSnapDialog(QWidget* parent, const CQUOR& document)
    : CQUORDialog(parent, kTemplate), m_mask(document.GetOSnapperMask()), m_running(document.IsOSnapperOn()),
      m_planOnly(document.IsPlanimetricOSnapper())
{
    setWindowTitle(QStr(Str::OSnapTitle));
    auto* layout = new QVBoxLayout(this);
    auto* modes = new QGroupBox(QStr(Str::OSnapModeGroup), this);
    auto* modesLayout = new QHBoxLayout(modes);
    const Str modeNames[3] = {Str::MenuSnapFree, Str::OSnapCoordInput, Str::OSnapTool};
    for (int i = 0; i < 3; ++i) {
        m_modes[i] = new QRadioButton(QStr(modeNames[i]), modes);
        SetControlId(m_modes[i], kFree + static_cast<std::uint32_t>(i));
        modesLayout->addWidget(m_modes[i]);
    }
    layout->addWidget(modes);
    auto* kinds = new QGroupBox(QStr(Str::OSnapKindGroup), this);
    auto* kindsLayout = new QGridLayout(kinds);
    // The order must match kKindBits: one index picks the caption, the control id and the mask
    // bit.
    const Str kindNames[10] = {Str::MenuSnapEndPoint,      Str::MenuSnapMidPoint,  Str::MenuSnapIntersection,
                               Str::MenuSnapCentre,        Str::MenuSnapQuadrant,  Str::MenuSnapTangent,
                               Str::MenuSnapPerpendicular, Str::MenuSnapInsertion, Str::MenuSnapNode,
                               Str::MenuSnapNearest};
    for (int i = 0; i < 10; ++i) {
        m_kinds[i] = new QCheckBox(QStr(kindNames[i]), kinds);
        SetControlId(m_kinds[i], kFirstKind + static_cast<std::uint32_t>(i));
        m_kinds[i]->setChecked((m_mask & kKindBits[i]) != 0);
        // Fills the grid by columns of five: index 7 goes to row 2, column 1.
        kindsLayout->addWidget(m_kinds[i], i % 5, i / 5);
        connect(m_kinds[i], &QCheckBox::clicked, this, [this] { OnKind(); });
    }
    layout->addWidget(kinds);
    // The plan-only group is kept hidden, as the settings have it.
    auto* planOnly = new QGroupBox(this);
    m_planOnlyCheck = new QCheckBox(QStr(Str::OSnapPlanOnly), planOnly);
    SetControlId(m_planOnlyCheck, kPlanOnly);
    m_planOnlyCheck->setChecked(m_planOnly);
    (new QVBoxLayout(planOnly))->addWidget(m_planOnlyCheck);
    planOnly->hide();
    layout->addWidget(planOnly);
    layout->addWidget(CreateOkCancel());

    // Turning snapping off leaves the mask as it is, so the chosen kinds are not lost.
    connect(m_modes[0], &QRadioButton::clicked, this, [this] {
        m_running = false;
        EnableKinds(false);
    });
    connect(m_modes[1], &QRadioButton::clicked, this, [this] {
        m_running = true;
        // Free drawing is a one-shot mode for the next point: left in a running mask it would win over
        // coordinate input.
        m_mask = (m_mask & ~kFreeDrawingBit) | kCoordInputBit;
        EnableKinds(false);
    });
    connect(m_modes[2], &QRadioButton::clicked, this, [this] {
        m_running = true;
        // If coordinate input was the sole bit, the mask is now 0 and OnOK refuses to close until
        // a kind is ticked.
        m_mask &= ~kCoordInputBit;
        EnableKinds(true);
    });
    connect(m_planOnlyCheck, &QCheckBox::clicked, this, [this](bool on) { m_planOnly = on; });

    // A mask counts only while snapping runs: when it is off the first mode is shown whatever the
    // bits say. When it is on, the coordinate bit takes precedence over the kinds.
    const int mode = !m_running ? 0 : (m_mask & kCoordInputBit) ? 1 : 2;
    m_modes[mode]->setChecked(true);
    EnableKinds(mode == 2);
}

void CQUOROSnapDialog::EnableKinds(bool enable)
{
    for (QCheckBox* kind : m_kinds)
        kind->setEnabled(enable);
    m_planOnlyCheck->setEnabled(enable);
}

// Rebuilds the mask from zero out of the ten boxes, so bits that have no box, such as coordinate
// input, drop out. Unticking the last box leaves 0, which OnOK catches.
void CQUOROSnapDialog::OnKind()
{
    m_mask = 0;
    for (int i = 0; i < 10; ++i)
        if (m_kinds[i]->isChecked())
            m_mask |= kKindBits[i];
    m_running = true;
}

// Running with no bit set would snap to nothing, so the user is warned and the dialog stays open.
// With snapping off an empty mask is accepted.
void CQUOROSnapDialog::OnOK()
{
    if (m_running && m_mask == 0) {
        messageBox(qor::LoadStr(Str::OSnapNeedsOne), qor::LoadStr(Str::Warning), krt::mb::IconWarning);
        return;
    }
    CQUORDialog::OnOK();
}

// --- polyline direction

CDlgPolyDir::CDlgPolyDir(const CQUOR& document, QWidget* parent) : CQUORDialog(parent, kTemplate), m_document(document)
{
    setWindowTitle(QStr(Str::PolyDirTitle));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStr(Str::PolyDirGroup), this);
    auto* groupLayout = new QGridLayout(group);
    m_show = new QCheckBox(QStr(Str::PolyDirShow), group);
    SetControlId(m_show, kShow);
    m_colour = new CQUORColorCombo(&document, group);
    SetControlId(m_colour, kColour);
    // The painter reads colourIndex and size at each repaint, so it needs no copy of its own. The
    // shaft runs from the left edge to the arrow's tip at the same height.
    m_preview = new CPaintedStatic(group, [this](QPainter& painter, QRect area) {
        painter.fillRect(area, Qt::black);
        const QRect inner = area.adjusted(2, 2, -2, -2);
        painter.setPen(QPen(GetClrNo(m_document, static_cast<long>(colourIndex)).ToQColor(), 1));
        const auto arrow = Arrow(inner, size);
        painter.drawLine(QPoint(inner.left(), arrow[0].y()), arrow[0]);
        painter.drawPolyline(QPolygon({arrow[0], arrow[1], arrow[2], arrow[0]}));
    });
    SetControlId(m_preview, kPreview);
    m_preview->setMinimumSize(120, 48);
    m_slider = new QSlider(Qt::Horizontal, group);
    SetControlId(m_slider, kSlider);
    m_slider->setRange(1, 20);
    groupLayout->addWidget(m_show, 0, 0, 1, 2);
    groupLayout->addWidget(new QLabel(QStr(Str::PolyDirColour), group), 1, 0);
    groupLayout->addWidget(m_colour, 1, 1);
    groupLayout->addWidget(m_preview, 2, 0, 1, 2);
    groupLayout->addWidget(m_slider, 3, 0, 1, 2);
    layout->addWidget(group);
    layout->addWidget(CreateOkCancel());

    connect(m_show, &QCheckBox::clicked, this, [this](bool on) {
        show = on;
        m_slider->setEnabled(on);
        m_preview->update();
    });
    // The picker works on a local copy of type short; the field changes only if it reports
    // success, so an abandoned choice keeps the former colour.
    connect(m_colour, &QComboBox::activated, this, [this] {
        short colour = static_cast<short>(colourIndex);
        if (PickColorFromCombo(this, m_document, *m_colour, colour)) {
            colourIndex = static_cast<std::uint32_t>(colour);
            m_preview->update();
        }
    });
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        size = static_cast<std::uint32_t>(value);
        m_preview->update();
    });
}

// Copies the public fields into the controls, so they must be filled before this runs.
void CDlgPolyDir::setupWindow()
{
    m_show->setChecked(show);
    FillColorCombo(*m_colour, static_cast<short>(colourIndex));
    // Without the blocker the clamped slider value would be written back into size. A stored size
    // of 50 shows as 20 but stays 50 until the user moves the slider.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(static_cast<int>(std::clamp<std::uint32_t>(size, 1, 20)));
    m_slider->setEnabled(show);
}

// Returns the arrow head as tip, upper corner, lower corner and tip again, pointing right at
// mid-height. The size is limited by the width and by the room above the middle. For an area from
// (2, 2) of 116 x 44 and size 8, m is 24 and right is 117, giving (117, 24), (109, 16) and (109,
// 32).
std::array<QPoint, 4> CDlgPolyDir::Arrow(QRect area, std::uint32_t size)
{
    const int m = area.top() + area.height() / 2;
    const int s = std::min({area.right() - area.left() + 1, m - area.top() + 1, static_cast<int>(size)});
    const int right = area.right();
    return {QPoint(right, m), QPoint(right - s, m - s), QPoint(right - s, m + s), QPoint(right, m)};
}

void RunPolyDirDialog(CQUOR& document, QWidget* parent)
{
    CDlgPolyDir dialog(document, parent);
    dialog.show = GetShowPolyDir(document);
    dialog.colourIndex = GetPolyDirColorIndex(document);
    dialog.size = GetPolyDirDim(document);
    // Any result other than Ok leaves the document untouched; on Ok all three values are stored
    // together.
    if (dialog.doModal() == krt::id::Ok)
        SetPolyDir(document, dialog.show, dialog.colourIndex, dialog.size);
}
