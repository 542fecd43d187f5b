/*
 * Carries a document's settings into a dialog and back. EditDocumentSettings takes a snapshot with
 * Read, the constructor fills the widgets from it, Settings builds a new set from the widgets, and
 * Apply compares that set with the same snapshot. Since Apply compares doubles exactly, Settings
 * must hand back untouched values bit for bit, although the boxes show them rounded and one of
 * them in another unit.
 */
#include "CSettingsDialog.h"

#include <core/CQUOR.h>
#include <core/api/DocumentSettings.h>
#include <platform/window/Messages.h>
#include <platform/window/ModalSeam.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kCoordinateRange = 1e9;

struct AngleUnitRow
{
    // Stored as the combo item's data, which is what Settings reads back; the row's position has
    // no meaning.
    short format;
    const char* label;
};
constexpr AngleUnitRow kAngleUnits[] = {
    {0, "Gradi sessagesimali"},
    {2, "Gradi centesimali"},
    {3, "Radianti"},
};

struct DirectionRow
{
    // Counted from east towards north, so north is a quarter turn, pi / 2.
    double radians;
    const char* label;
};
constexpr DirectionRow kDirections[] = {
    {0.0, "Est"},
    {std::numbers::pi / 2, "Nord"},
    {std::numbers::pi, "Ovest"},
    {3 * std::numbers::pi / 2, "Sud"},
};

// Range and decimals are set before the value: a new QDoubleSpinBox stops at 99.99 and keeps 2
// decimals, so 1234.567 set first would be stored as 99.99. The box has no parent until a layout
// takes it in.
QDoubleSpinBox* MakeNumber(double minimum, double maximum, int decimals, double value)
{
    auto* box = new QDoubleSpinBox;
    box->setRange(minimum, maximum);
    box->setDecimals(decimals);
    box->setValue(value);
    box->setMinimumWidth(140);
    return box;
}

// A field shows its value rounded to its decimals; left as shown, it gives back the exact value it was given.
double KeptOrEdited(const QDoubleSpinBox* box, double initial)
{
    // Repeats the box's own rounding. With 3 decimals, 12.34567 shows as 12.346; if the box still
    // holds 12.346 the result is 12.34567, and if it holds 12.35 the result is 12.35.
    const double shown = std::round(initial * std::pow(10.0, box->decimals())) / std::pow(10.0, box->decimals());
    return box->value() == shown ? initial : box->value();
}

} // namespace

DocumentSettings DocumentSettings::Read(const CQUOR& cad)
{
    DocumentSettings s;
    unsigned format = 0;
    // The call delivers format together with the precision; only the precision is kept.
    GetUnitSystem(cad, format, s.precision);
    GetAngleSystem(cad, s.angleFormat, s.angleStart, s.clockWise);
    s.limits = GetLims(cad);
    s.squareActive = cad.IsSquareActive();
    s.squareRange = cad.GetSquareRange();
    s.squareTolZ = cad.GetPSQRTolZ();
    s.square2D = cad.IsPSQR2D();
    s.squareFlatRoof = cad.IsPSQRFlatRoof();
    return s;
}

// `before` must be the snapshot from which the edited settings were made. Precision, the angle
// system and the limits are each compared as a group, and a difference in one member writes the
// whole group. Only these three groups can make the result true.
bool DocumentSettings::Apply(CQUOR& cad, const DocumentSettings& before) const
{
    bool drawingChanged = false;
    if (precision != before.precision) {
        SetUnitSystem(cad, 2, precision);
        drawingChanged = true;
    }
    if (angleFormat != before.angleFormat || angleStart != before.angleStart || clockWise != before.clockWise) {
        SetAngleSystem(cad, angleFormat, angleStart, clockWise);
        drawingChanged = true;
    }
    const auto& l = limits;
    const auto& b = before.limits;
    if (l.xmin != b.xmin || l.ymin != b.ymin || l.xmax != b.xmax || l.ymax != b.ymax) {
        SetLims(cad, limits);
        drawingChanged = true;
    }
    // The squaring settings are written without a comparison and do not count towards the result,
    // so changing only them returns false.
    cad.SetSquareActive(squareActive);
    cad.SetSquareRange(squareRange);
    cad.SetPSQRTolZ(squareTolZ);
    cad.SetPSQR2D(square2D);
    cad.SetPSQRFlatRoof(squareFlatRoof);
    return drawingChanged;
}

CSettingsDialog::CSettingsDialog(const DocumentSettings& settings, QWidget* parent)
    : QDialog(parent), m_initial(settings)
{
    setWindowTitle(QStringLiteral("Impostazioni del disegno"));

    auto* units = new QGroupBox(QStringLiteral("Unità"));
    auto* unitsForm = new QFormLayout(units);
    m_precision = new QSpinBox;
    m_precision->setRange(0, 8);
    m_precision->setValue(static_cast<int>(settings.precision));
    unitsForm->addRow(QStringLiteral("Decimali delle coordinate:"), m_precision);

    auto* angles = new QGroupBox(QStringLiteral("Sistema angolare"));
    auto* anglesForm = new QFormLayout(angles);
    m_angleUnit = new QComboBox;
    for (const AngleUnitRow& row : kAngleUnits) {
        m_angleUnit->addItem(QString::fromUtf8(row.label), row.format);
        // Format 1 has no row of its own and selects the row of format 0.
        if (row.format == settings.angleFormat || (settings.angleFormat == 1 && row.format == 0))
            m_angleUnit->setCurrentIndex(m_angleUnit->count() - 1);
    }
    m_angleStart = new QComboBox;
    for (const DirectionRow& row : kDirections)
        m_angleStart->addItem(QString::fromUtf8(row.label), row.radians);
    // The list offers four directions, but a drawing may hold another angle. That angle gets an
    // extra item labelled in degrees with the exact radians as its data: 0.5 rad reads 28.6479°
    // and still comes back as 0.5.
    const int start = m_angleStart->findData(settings.angleStart);
    if (start >= 0) {
        m_angleStart->setCurrentIndex(start);
    } else {
        m_angleStart->addItem(QStringLiteral("%1° da est").arg(settings.angleStart / kDegree, 0, 'f', 4),
                              settings.angleStart);
        m_angleStart->setCurrentIndex(m_angleStart->count() - 1);
    }
    m_clockWise = new QCheckBox(QStringLiteral("Senso orario"));
    m_clockWise->setChecked(settings.clockWise);
    anglesForm->addRow(QStringLiteral("Unità:"), m_angleUnit);
    anglesForm->addRow(QStringLiteral("Direzione dello zero:"), m_angleStart);
    anglesForm->addRow(QString(), m_clockWise);

    auto* limits = new QGroupBox(QStringLiteral("Limiti del disegno"));
    auto* limitsGrid = new QGridLayout(limits);
    // Limits that form no valid region are shown as four zeros. Settings relies on this to tell
    // whether the user typed any.
    const bool valid = settings.limits.validRegion();
    const double corner[4] = {valid ? settings.limits.xmin : 0, valid ? settings.limits.ymin : 0,
                              valid ? settings.limits.xmax : 0, valid ? settings.limits.ymax : 0};
    for (int i = 0; i < 4; ++i)
        m_limits[i] = MakeNumber(-kCoordinateRange, kCoordinateRange, 3, corner[i]);
    limitsGrid->addWidget(new QLabel(QStringLiteral("Angolo in basso a sinistra:")), 0, 0);
    limitsGrid->addWidget(m_limits[0], 0, 1);
    limitsGrid->addWidget(m_limits[1], 0, 2);
    limitsGrid->addWidget(new QLabel(QStringLiteral("Angolo in alto a destra:")), 1, 0);
    limitsGrid->addWidget(m_limits[2], 1, 1);
    limitsGrid->addWidget(m_limits[3], 1, 2);

    auto* square = new QGroupBox(QStringLiteral("Squadratura delle polilinee"));
    auto* squareForm = new QFormLayout(square);
    m_squareActive = new QCheckBox(QStringLiteral("Squadra i segmenti vicini all'angolo retto"));
    m_squareActive->setChecked(settings.squareActive);
    // Shown in degrees but held in radians; Settings converts back.
    m_squareRange = MakeNumber(0, 45, 3, settings.squareRange / kDegree);
    m_squareRange->setSuffix(QStringLiteral("°"));
    m_squareTolZ = MakeNumber(0, kCoordinateRange, 3, settings.squareTolZ);
    m_square2D = new QCheckBox(QStringLiteral("Squadra in pianta (2D)"));
    m_square2D->setChecked(settings.square2D);
    m_squareFlatRoof = new QCheckBox(QStringLiteral("Tetto piano"));
    m_squareFlatRoof->setChecked(settings.squareFlatRoof);
    squareForm->addRow(m_squareActive);
    squareForm->addRow(QStringLiteral("Tolleranza angolare:"), m_squareRange);
    squareForm->addRow(QStringLiteral("Tolleranza in quota:"), m_squareTolZ);
    squareForm->addRow(m_square2D);
    squareForm->addRow(m_squareFlatRoof);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(units);
    layout->addWidget(angles);
    layout->addWidget(limits);
    layout->addWidget(square);
    layout->addWidget(buttons);
}

DocumentSettings CSettingsDialog::Settings() const
{
    // Starting from the initial copy keeps the old limits when the block below is skipped.
    DocumentSettings s = m_initial;
    s.precision = static_cast<unsigned>(m_precision->value());
    s.angleFormat = static_cast<short>(m_angleUnit->currentData().toInt());
    s.angleStart = m_angleStart->currentData().toDouble();
    s.clockWise = m_clockWise->isChecked();
    // With an invalid region at the start, four boxes still at zero mean that nothing was entered,
    // and the initial limits stay. A single 100 in one box is enough for all four to be read.
    const bool limitsEdited =
        m_initial.limits.validRegion() || std::any_of(std::begin(m_limits), std::end(m_limits),
                                                      [](const QDoubleSpinBox* box) { return box->value() != 0; });
    if (limitsEdited) {
        const double before[4] = {m_initial.limits.xmin, m_initial.limits.ymin, m_initial.limits.xmax,
                                  m_initial.limits.ymax};
        double corner[4];
        for (int i = 0; i < 4; ++i)
            corner[i] = KeptOrEdited(m_limits[i], before[i]);
        s.limits = krt::geom::RECT_2D(corner[0], corner[1], corner[2], corner[3]);
    }
    s.squareActive = m_squareActive->isChecked();
    // Converting to degrees and back could change the last bits and look like an edit, so an
    // untouched box returns the initial radians. For example, 0.1 rad shows as 5.730°: left alone
    // it gives 0.1 again, while 6 typed over it gives about 0.10472.
    const double shownRange = m_initial.squareRange / kDegree;
    const double range = KeptOrEdited(m_squareRange, shownRange);
    s.squareRange = range == shownRange ? m_initial.squareRange : range * kDegree;
    s.squareTolZ = KeptOrEdited(m_squareTolZ, m_initial.squareTolZ);
    s.square2D = m_square2D->isChecked();
    s.squareFlatRoof = m_squareFlatRoof->isChecked();
    return s;
}

bool EditDocumentSettings(CQUOR& cad, QWidget* parent)
{
    const DocumentSettings before = DocumentSettings::Read(cad);
    CSettingsDialog dialog(before, parent);
    krt::ModalRequest request;
    request.kind = krt::ModalRequest::Kind::Dialog;
    request.widget = &dialog;
    request.caption = dialog.windowTitle().toUtf8().constData();
    // The seam gets both the description of the dialog and the function that runs it. An answer
    // other than Ok leaves the document unwritten.
    const int answer = krt::ModalSeam::Run(
        request, [&] { return dialog.exec() == QDialog::Accepted ? krt::id::Ok : krt::id::Cancel; });
    if (answer != krt::id::Ok)
        return false;
    return dialog.Settings().Apply(cad, before);
}

} // namespace host
