/*
 * Completes a linear placement from five typed numbers: a scale, two minima and two maxima. The
 * members hold what ReadFields last parsed, with kNotGiven for an empty field, and WriteFields
 * shows them again after a successful computation. ComputeScale derives the scale from the extents
 * and then lets ComputeExtents fit the extents to it; ComputeExtents alone works from a known
 * scale. OK rereads the fields, tries the extents first and the typed scale second, and changes
 * the image only when one of them succeeds.
 */
#include "imagecalib/linear/CImageCalibraLineareDialog.h"

#include "core/io/DrawingImages.h"
#include "dialogs/common/ColorControls.h"
#include "platform/image/CQUORImage.h"
#include "platform/kit/Numbers.h"

#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using qor::Str;

namespace {
constexpr int kMaxFieldText = 50;
// An exact comparison is enough, because kNotGiven is assigned as it stands and not arrived at by
// arithmetic.
constexpr bool Given(double v)
{
    return v != CImageCalibraLineareDialog::kNotGiven;
}
} // namespace

CImageCalibraLineareDialog::CImageCalibraLineareDialog(QWidget* parent, CQUOR& document, CQUORImage& image)
    : CQUORDialog(parent, kTemplate), m_document(document), m_image(image)
{
    setWindowTitle(QStr(Str::CalibTitle));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // One number each, with a point for its decimals: a comma or a letter is refused as it is typed, instead of
    // cutting the number short where it is read.
    const auto* number = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\s*[+-]?[0-9]*\\.?[0-9]*([eE][+-]?[0-9]*)?\\s*")), this);
    // The edits stand in the order scale, min X, min Y, max X, max Y, the same as the control ids
    // from Scale on and the arrays in WriteFields and ReadFields; reordering one means reordering
    // them all.
    for (std::uint32_t i = 0; i < 5; ++i) {
        m_edits[i] = new QLineEdit(this);
        m_edits[i]->setValidator(number);
        SetControlId(m_edits[i], Scale + i);
    }
    for (std::uint32_t i = 0; i < 4; ++i) {
        m_labels[i] = new QLabel(this);
        SetControlId(m_labels[i], MinXLabel + i);
    }
    m_pixelsX = new QLabel(this);
    m_pixelsY = new QLabel(this);
    SetControlId(m_pixelsX, PixelsX);
    SetControlId(m_pixelsY, PixelsY);
    grid->addWidget(new QLabel(QStr(Str::CalibScaleLabel), this), 0, 0);
    grid->addWidget(m_edits[0], 0, 1);
    auto* pixelHeader = new QLabel(QStr(Str::CalibPixelColumn), this);
    grid->addWidget(pixelHeader, 1, 2);
    // Minima beside pixel 0, maxima beside the last pixel of each axis.
    grid->addWidget(m_labels[0], 2, 0);
    grid->addWidget(m_edits[1], 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("0"), this), 2, 2);
    grid->addWidget(m_labels[1], 3, 0);
    grid->addWidget(m_edits[2], 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("0"), this), 3, 2);
    grid->addWidget(m_labels[2], 4, 0);
    grid->addWidget(m_edits[3], 4, 1);
    grid->addWidget(m_pixelsX, 4, 2);
    grid->addWidget(m_labels[3], 5, 0);
    grid->addWidget(m_edits[4], 5, 1);
    grid->addWidget(m_pixelsY, 5, 2);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* calcScale = new QPushButton(QStr(Str::CalibCalcScale), this);
    auto* calcMax = new QPushButton(QStr(Str::CalibCalcMax), this);
    SetControlId(calcScale, CalcScale);
    SetControlId(calcMax, CalcMax);
    // A push button in a Qt dialog is auto-default unless told otherwise, and Enter in a field
    // could then press one of these two.
    calcScale->setAutoDefault(false);
    calcMax->setAutoDefault(false);
    buttons->addWidget(calcScale);
    buttons->addWidget(calcMax);
    layout->addLayout(buttons);
    layout->addWidget(CreateOkCancel());
    // When the computation fails the fields are left as typed, so the user can complete them; the
    // half-changed members do no harm, since ReadFields fills them again before they are next
    // used.
    connect(calcScale, &QPushButton::clicked, this, [this] {
        ReadFields();
        if (ComputeScale())
            WriteFields();
    });
    connect(calcMax, &QPushButton::clicked, this, [this] {
        ReadFields();
        if (ComputeExtents())
            WriteFields();
    });
}

void CImageCalibraLineareDialog::setupWindow()
{
    SetDlgItemsAxisNames(m_document, qor::LoadStr(Str::CalibCoordMin), m_labels[0], m_labels[1], nullptr);
    SetDlgItemsAxisNames(m_document, qor::LoadStr(Str::CalibCoordMax), m_labels[2], m_labels[3], nullptr);
    m_scale = m_image.GetScale();
    m_minX = m_image.GetXMin();
    m_minY = m_image.GetYMin();
    m_maxX = m_image.GetXMax();
    m_maxY = m_image.GetYMax();
    WriteFields();
    // The size is widened to a signed type before the subtraction, so a width of 0 shows -1
    // instead of wrapping round.
    m_pixelsX->setText(QString::number(static_cast<long long>(m_image.GetWidth()) - 1));
    m_pixelsY->setText(QString::number(static_cast<long long>(m_image.GetHeight()) - 1));
}

// Eight decimals are also the precision that is kept, because the buttons and OK read the text
// back: a scale of 1/3 returns as 0.33333333.
void CImageCalibraLineareDialog::WriteFields()
{
    const double values[] = {m_scale, m_minX, m_minY, m_maxX, m_maxY};
    for (int i = 0; i < 5; ++i)
        m_edits[i]->setText(Given(values[i]) ? QStr(krt::krt_sprintf("%.8f", values[i])) : QString());
}

// The text is cut to kMaxFieldText characters before it is trimmed, so leading blanks count
// towards the limit. An empty field becomes kNotGiven, which is not the same as a typed 0.
void CImageCalibraLineareDialog::ReadFields()
{
    double* values[] = {&m_scale, &m_minX, &m_minY, &m_maxX, &m_maxY};
    for (int i = 0; i < 5; ++i) {
        const std::string text = m_edits[i]->text().left(kMaxFieldText).trimmed().toStdString();
        *values[i] = text.empty() ? kNotGiven : krt::krt_atof(text);
    }
    // A negative scale becomes 0, which ComputeExtents then refuses as not positive.
    if (Given(m_scale) && m_scale < 0.0)
        m_scale = 0.0;
}

// On either axis a given minimum wins and the maximum is overwritten; the maximum serves only when
// the minimum is missing. Both axes need at least one end, otherwise the result is false, though
// the other axis may already have been changed.
bool CImageCalibraLineareDialog::ComputeExtents()
{
    if (!Given(m_scale) || !(m_scale > 0.0))
        return false;
    // Extents run from pixel 0 to the last pixel, hence size minus one: a width of 1001, a minimum
    // of 500 and a scale of 0.5 give a maximum of 500 + 1000 * 0.5 = 1000.
    const double w = double(m_image.GetWidth()) - 1.0;
    const double h = double(m_image.GetHeight()) - 1.0;
    bool yDone = false;
    if (Given(m_minY)) {
        m_maxY = m_minY + h * m_scale;
        yDone = true;
    } else if (Given(m_maxY)) {
        m_minY = m_maxY - h * m_scale;
        yDone = true;
    }
    if (Given(m_minX))
        m_maxX = m_minX + w * m_scale;
    else if (Given(m_maxX))
        m_minX = m_maxX - w * m_scale;
    else
        return false;
    return yDone;
}

// An axis counts only with both ends given, the maximum above the minimum and more than one pixel.
// With two usable axes the scales are averaged: 100 over 1000 pixels and 60 over 500 give (0.1 +
// 0.12) / 2 = 0.11.
bool CImageCalibraLineareDialog::ComputeScale()
{
    const double w = double(m_image.GetWidth()) - 1.0;
    const double h = double(m_image.GetHeight()) - 1.0;
    double sum = 0.0;
    int count = 0;
    if (Given(m_minX) && Given(m_maxX) && m_maxX > m_minX && w > 0.0) {
        sum += (m_maxX - m_minX) / w;
        ++count;
    }
    if (Given(m_minY) && Given(m_maxY) && m_maxY > m_minY && h > 0.0) {
        sum += (m_maxY - m_minY) / h;
        ++count;
    }
    if (count == 0)
        return false;
    m_scale = sum / count;
    // One scale serves both axes, so the maxima are recomputed from the minima and may differ from
    // those typed: in the example above the X span becomes 110.
    return ComputeExtents();
}

// Complete extents on an axis take precedence over the typed scale, which counts only when
// ComputeScale fails. If both ways fail, the dialog beeps and stays open with the image untouched.
void CImageCalibraLineareDialog::OnOK()
{
    ReadFields();
    // ComputeScale writes into the members even when it ends in failure, so the typed values are
    // kept for the second attempt.
    const double scale = m_scale, minX = m_minX, minY = m_minY, maxX = m_maxX, maxY = m_maxY;
    if (!ComputeScale()) {
        // The scale could not be worked out from the extents: the typed scale completes them instead.
        m_scale = scale, m_minX = minX, m_minY = minY, m_maxX = maxX, m_maxY = maxY;
        if (!ComputeExtents()) {
            QApplication::beep();
            return;
        }
    }
    // Scale and minimum corner are all the image takes. It must be set before the next call, which
    // places the image entities by it.
    m_image.Set(m_scale, m_minX, m_minY);
    PlaceImageEntitiesLikeImage(m_document, m_image);
    EndDialog(krt::id::Ok);
}

int RunImageCalibraLineareDialog(QWidget* parent, CQUOR& document, CQUORImage& image)
{
    CImageCalibraLineareDialog dialog(parent, document, image);
    return dialog.doModal();
}
