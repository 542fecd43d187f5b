#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/image/CQUORImage.h"
#include "platform/image/ImageTransform.h"

#include <QtCore/QPointer>

#include <cstdint>
#include <optional>

class CQUOR;
class CQUORView;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

// What the three rectifying calibrations (grid, scattered points, frame) share: the progress window, the
// answers to the resampler's questions, where the new image is saved, and its swap into the drawing.

// The progress window of a resampling, over the view, in 10000 steps.
class CProgressWork final : public pix::IProgressWork
{
public:
    static constexpr std::uint32_t kTemplate = 10272;
    static constexpr std::uint32_t kBar = 3200;
    static constexpr int kRange = 10000;

    explicit CProgressWork(QWidget* view) : m_view(view) {}
    ~CProgressWork();

    void StartProgress(int steps) override;
    bool StepProgress(int steps) override;
    void EndProgress() override;

    // The window while it runs (for the tests), null otherwise.
    QWidget* GetWindow() const noexcept { return m_window; }
    int GetPosition() const noexcept { return static_cast<int>(m_position); }

private:
    QWidget* m_view;
    QPointer<QWidget> m_window;
    QProgressBar* m_bar = nullptr;
    double m_factor = 0.0;
    double m_position = 0.0;
    bool m_waitCursor = false;
};

// The resampler's questions, answered by the user over the view. With focusForbidden a vanishing point inside the
// image stops the work (the scattered-points and frame calibrations fit whole images).
class COmoTrasfControllWork final : public pix::IOmoTrasfControllWork
{
public:
    COmoTrasfControllWork(QWidget* view, bool focusForbidden) : m_view(view), m_focusForbidden(focusForbidden) {}

    bool AskFocusDistance(double* distance) override;
    bool AskNewImageInfo(double minPixelSize, double maxPixelSize, double extentX, double extentY,
                         std::int16_t bitsPerPixel, double* pixelSize, std::int32_t* conversion) override;

private:
    QWidget* m_view;
    bool m_focusForbidden;
};

// "Informazioni sulla nuova immagine": the pixel size of the rectified image (the smallest or largest source pixel,
// or the user's) and, with "Antialias", its colour conversion; the size of the new bitmap is shown as it changes.
class CImageSelectOmoTrasfDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10270;
    enum ControlId : std::uint32_t
    {
        PixelGroup = 3120,
        Minimum = 3121,
        Maximum = 3122,
        User = 3123,
        UserSize = 3124,
        MinimumValue = 3125,
        MaximumValue = 3126,
        Antialias = 3127,
        Conversion = 3128,
        Width = 3129,
        Height = 3130,
        Bytes = 3131,
    };

    CImageSelectOmoTrasfDialog(QWidget* parent, double minPixelSize, double maxPixelSize, double extentX,
                               double extentY, int bitsPerPixel);

    double GetPixelSize() const noexcept { return m_pixelSize; }
    std::int32_t GetConversion() const noexcept { return m_conversion; }

    void setupWindow() override;
    void OnOK() override;

private:
    void Choose(std::uint32_t radio);
    void ReadUserSize();
    void ShowSize();
    void OnAntialias(bool on);

    double m_minPixelSize, m_maxPixelSize, m_extentX, m_extentY;
    int m_bits;
    int m_effectiveBits;
    double m_pixelSize = 0.0;
    std::int32_t m_conversion = 0;
    QRadioButton* m_minimum;
    QRadioButton* m_maximum;
    QRadioButton* m_user;
    QLineEdit* m_userSize;
    QLabel* m_minimumValue;
    QLabel* m_maximumValue;
    QCheckBox* m_antialias;
    QComboBox* m_conversionCombo;
    QLabel* m_width;
    QLabel* m_height;
    QLabel* m_bytes;
};

// "Fuoco nell'immagine": how far from the image's centre the rectified image reaches when the vanishing line
// crosses it.
class CImageSelectClipDistDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10273;
    enum ControlId : std::uint32_t
    {
        MinDistance = 3240,
        Distance = 3241,
    };

    CImageSelectClipDistDialog(QWidget* parent, double distance);
    double GetDistance() const noexcept { return m_distance; }

    void setupWindow() override;
    void OnOK() override;

private:
    double m_limit;
    double m_distance;
    QLabel* m_minDistance;
    QLineEdit* m_edit;
};

// The save dialog of the rectified image, starting in the folder of the last one; the choice is remembered.
std::optional<krt::String> AskImageSavePath(QWidget* parent);

// Saves the new bitmap with its world file under the path and puts it in the drawing in place of the old image,
// current, with the calibration record; a failed save is a message and leaves the old image in place.
bool SaveAndReplaceImage(CQUOR& document, CQUORView* view, CQUORImage& oldImage, pix::CDibImage& bitmap,
                         const pix::TRASF_OMO_INFO& info, const CQUORImage::TCalibInfo& calibInfo,
                         const krt::String& path);

// The cells of a grid rectification: count1 x count2 squares, four clicked pixels and four world corners each.
struct TGridCells
{
    int count1 = 0, count2 = 0;
    double start1 = 0.0, start2 = 0.0, step1 = 0.0, step2 = 0.0;
    const std::int32_t* pixelX = nullptr;
    const std::int32_t* pixelY = nullptr;
    const double* worldX = nullptr;
    const double* worldY = nullptr;
};

// Resamples the current image through world-to-pixel parameters (or, with a grid, square by square), asks where
// to save it and replaces it; true once the new image is saved and in the drawing. Refusals end quietly, failures
// with a message.
bool RectifyCurrentImage(CQUOR& document, CQUORView* view, const krt::TOmographicParams* params, const TGridCells* grid,
                         const CQUORImage::TCalibInfo& calibInfo);

// Asked when the user abandons a calibration: true to end it. An image still being imported (it has no name) is
// taken out of the drawing then.
bool ConfirmCalibrationEnd(CQUOR& document, QWidget* parent);

// The current image, or null after telling the user that a calibration needs one.
CQUORImage* CurrentImageOrMessage(CQUOR& document, QWidget* parent);
