#pragma once

#include "dialogs/common/CQUORDialog.h"

#include <limits>

class CQUOR;
class CQUORImage;
class QLabel;
class QLineEdit;

// Places the current image by a scale (metres a pixel) and the coordinates of its minimum corner, without
// resampling: the user types any consistent part of scale, minima and maxima and the rest is completed.
class CImageCalibraLineareDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10276;
    enum ControlId : std::uint32_t
    {
        Scale = 3360,
        MinX = 3361,
        MinY = 3362,
        MaxX = 3363,
        MaxY = 3364,
        CalcScale = 3365,
        CalcMax = 3366,
        PixelsX = 3367,
        PixelsY = 3368,
        MinXLabel = 3369,
        MinYLabel = 3370,
        MaxXLabel = 3371,
        MaxYLabel = 3372,
    };
    // A value not given.
    static constexpr double kNotGiven = std::numeric_limits<double>::max();

    CImageCalibraLineareDialog(QWidget* parent, CQUOR& document, CQUORImage& image);

    void setupWindow() override;
    void OnOK() override;

private:
    void WriteFields();
    void ReadFields();
    bool ComputeExtents();
    bool ComputeScale();

    QLineEdit* m_edits[5];
    QLabel* m_pixelsX;
    QLabel* m_pixelsY;
    QLabel* m_labels[4];
    CQUOR& m_document;
    CQUORImage& m_image;
    double m_scale = kNotGiven;
    double m_minX = kNotGiven, m_minY = kNotGiven, m_maxX = kNotGiven, m_maxY = kNotGiven;
};

// Runs the dialog modally on the image; its end code.
int RunImageCalibraLineareDialog(QWidget* parent, CQUOR& document, CQUORImage& image);
