/*
 * Takes the current image through a rectification: the target path is asked first, then a
 * resampler builds the new bitmap, which is saved and put in the drawing in place of the old
 * image. RectifyCurrentImage drives that sequence. While it runs, the resampler calls back into
 * the progress object and into the control object, which opens the dialogs. A dialog keeps its
 * answer in members, and the control object reads them only after doModal has returned Ok. The
 * last two functions serve the calibration commands at their start and when the user gives up.
 */
#include "imagecalib/rectify/Rectification.h"

#include "core/CQUOR.h"
#include "core/CQuorIniFile.h"
#include "core/CSystemVars.h"
#include "core/api/PickZoomSelect.h"
#include "core/io/DrawingImages.h"
#include "core/io/FaultMessages.h"
#include "platform/kit/Numbers.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/window/GFileDialog.h"
#include "platform/window/MessageBox.h"
#include "view/CQUORView.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QRadioButton>

#include <cmath>
#include <filesystem>

using qor::Str;

namespace {

constexpr const char* kPersist = "PERSIST";
constexpr const char* kLastExported = "LastExportedImage";
// Fields are cut to this many characters before parsing, so a longer entry is read by its first 50
// without a message.
constexpr int kMaxFieldText = 50;

// Truncates toward zero instead of rounding: 12.9 is shown as 12.
QString Integer(double value)
{
    return QString::number(static_cast<long long>(std::trunc(value)));
}

// An empty field reads as 0, which the new-image dialog treats as no usable size.
double ReadValue(const QLineEdit& edit)
{
    const std::string text = edit.text().left(kMaxFieldText).toStdString();
    return text.empty() ? 0.0 : krt::krt_atof(text);
}

// The conversions with antialias, by source depth; a 4-bit source has none.
struct ConversionRow
{
    // The row is chosen by this source depth; the text goes into the combo box and the code rides
    // along as its item data.
    int bits;
    Str text;
    std::int32_t code;
};
// At most one row matches a depth, so the combo box holds one entry or none. The resulting depths
// are repeated in AntialiasBits, and the two must change together.
constexpr ConversionRow kConversions[] = {
    {1, Str::ConversionMonoTo16, pix::MonoToSixteen},
    {8, Str::ConversionPaletteToRgb, pix::PaletteToRgb},
    {24, Str::ConversionRgb, pix::RgbToRgb},
    {32, Str::ConversionRgba, pix::RgbaToRgba},
};

// The code for keeping the source's own depth, used when antialias is off. An unlisted depth gives
// 0, which OnOK does not accept as a conversion.
std::int32_t KeepCode(int bits)
{
    switch (bits) {
    case 1:
        return pix::KeepMono;
    case 4:
        return pix::KeepSixteen;
    case 8:
        return pix::KeepPalette;
    case 24:
        return pix::KeepRgb;
    case 32:
        return pix::KeepRgba;
    default:
        return 0;
    }
}

// Depth of the new bitmap with antialias: 1 becomes 4, 8 and 24 become 24, 32 stays 32. Both the
// size shown and the limit tested in OnOK are computed from it.
int AntialiasBits(int bits)
{
    return bits == 1 ? 4 : bits == 32 ? 32 : 24;
}

} // namespace

// --- progress

CProgressWork::~CProgressWork()
{
    // Covers callers that leave without ending the progress, so neither the window nor the wait
    // cursor outlives this object.
    EndProgress();
}

void CProgressWork::StartProgress(int steps)
{
    // Qt stacks override cursors, so a second start without this call would leave one cursor too
    // many and the first window open.
    EndProgress();
    auto* window = new QDialog(m_view);
    window->setObjectName(QString::number(kTemplate));
    window->setWindowTitle(QStr(Str::ImageProgressTitle));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(QStr(Str::ImageProgressText), window));
    m_bar = new QProgressBar(window);
    m_bar->setObjectName(QString::number(kBar));
    m_bar->setRange(0, kRange);
    m_bar->setMinimumWidth(320);
    layout->addWidget(m_bar);
    m_window = window;
    // Bar units per resampler step: 400 steps give 10000 / 400 = 25 units each. A count of zero or
    // less gives 0, and the bar stays at its start.
    m_factor = steps > 0 ? double(kRange) / steps : 0.0;
    m_position = 0.0;
    window->show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_waitCursor = true;
    // The resampling blocks the normal event loop, so the window is painted by pumping events
    // here. User input is held back so that no click starts another command in the middle of the
    // work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool CProgressWork::StepProgress(int steps)
{
    // Kept as a double so that small steps add up: with 30000 steps each one is worth a third of a
    // unit, and the bar moves about every third call.
    m_position += steps * m_factor;
    if (m_bar) {
        // QProgressBar ignores a value above its maximum, so surplus steps are clamped to let the
        // bar reach its end.
        m_bar->setValue(static_cast<int>(std::min(m_position, double(kRange))));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The answer is the same on every call: the window has no cancel button, so progress never
    // asks the resampler to stop.
    return true;
}

void CProgressWork::EndProgress()
{
    // Taken before the delete, because the QPointer is null afterwards.
    const bool shown = !m_window.isNull();
    // If the view has already destroyed its child window, the QPointer holds null and the delete
    // does nothing.
    delete m_window.data();
    m_window = nullptr;
    m_bar = nullptr;
    // The flag pairs each restore with its own set. A repeated call, such as the one from the
    // destructor, then leaves a cursor set by other code alone.
    if (m_waitCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
    // Saving follows at once and takes a while: the window must be gone from the screen first.
    if (shown)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// --- the resampler's questions

bool COmoTrasfControllWork::AskFocusDistance(double* distance)
{
    if (m_focusForbidden) {
        krt::MessageBox(m_view, static_cast<std::uint32_t>(Str::ImageNoRectifyFocus),
                        static_cast<std::uint32_t>(Str::Error), krt::mb::IconWarning);
        return false;
    }
    // The distance passed in is the largest one the dialog accepts. It is overwritten only after
    // Ok, so a cancel leaves the caller's value as it was.
    CImageSelectClipDistDialog dialog(m_view, *distance);
    if (dialog.doModal() != krt::id::Ok)
        return false;
    *distance = dialog.GetDistance();
    return true;
}

bool COmoTrasfControllWork::AskNewImageInfo(double minPixelSize, double maxPixelSize, double extentX, double extentY,
                                            std::int16_t bitsPerPixel, double* pixelSize, std::int32_t* conversion)
{
    // Both results are written only after Ok; on a cancel the false return is all the resampler
    // gets.
    CImageSelectOmoTrasfDialog dialog(m_view, minPixelSize, maxPixelSize, extentX, extentY, bitsPerPixel);
    if (dialog.doModal() != krt::id::Ok)
        return false;
    *pixelSize = dialog.GetPixelSize();
    *conversion = dialog.GetConversion();
    return true;
}

// --- new image

CImageSelectOmoTrasfDialog::CImageSelectOmoTrasfDialog(QWidget* parent, double minPixelSize, double maxPixelSize,
                                                       double extentX, double extentY, int bitsPerPixel)
    : CQUORDialog(parent, kTemplate), m_minPixelSize(minPixelSize), m_maxPixelSize(maxPixelSize), m_extentX(extentX),
      m_extentY(extentY), m_bits(bitsPerPixel), m_effectiveBits(bitsPerPixel)
{
    setWindowTitle(QStr(Str::NewImageTitle));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStr(Str::NewImagePixelSize), this);
    SetControlId(group, PixelGroup);
    auto* grid = new QGridLayout(group);
    m_minimum = new QRadioButton(QStr(Str::NewImageMinimum), group);
    m_maximum = new QRadioButton(QStr(Str::NewImageMaximum), group);
    m_user = new QRadioButton(QStr(Str::NewImageUser), group);
    m_userSize = new QLineEdit(group);
    m_minimumValue = new QLabel(group);
    m_maximumValue = new QLabel(group);
    SetControlId(m_minimum, Minimum);
    SetControlId(m_maximum, Maximum);
    SetControlId(m_user, User);
    SetControlId(m_userSize, UserSize);
    SetControlId(m_minimumValue, MinimumValue);
    SetControlId(m_maximumValue, MaximumValue);
    grid->addWidget(m_minimum, 0, 0);
    grid->addWidget(m_minimumValue, 0, 1);
    grid->addWidget(m_maximum, 1, 0);
    grid->addWidget(m_maximumValue, 1, 1);
    grid->addWidget(m_user, 2, 0);
    grid->addWidget(m_userSize, 2, 1);
    layout->addWidget(group);

    auto* colour = new QHBoxLayout;
    m_antialias = new QCheckBox(QStr(Str::NewImageAntialias), this);
    m_conversionCombo = new QComboBox(this);
    SetControlId(m_antialias, Antialias);
    SetControlId(m_conversionCombo, Conversion);
    colour->addWidget(m_antialias);
    colour->addWidget(m_conversionCombo, 1);
    layout->addLayout(colour);

    auto* size = new QGridLayout;
    m_width = new QLabel(this);
    m_height = new QLabel(this);
    m_bytes = new QLabel(this);
    SetControlId(m_width, Width);
    SetControlId(m_height, Height);
    SetControlId(m_bytes, Bytes);
    const std::pair<Str, QLabel*> rows[] = {
        {Str::NewImageWidth, m_width}, {Str::NewImageHeight, m_height}, {Str::NewImageSize, m_bytes}};
    int row = 0;
    for (const auto& [text, value] : rows) {
        size->addWidget(new QLabel(QStr(text), this), row, 0);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(120);
        size->addWidget(value, row++, 1);
    }
    layout->addLayout(size);
    layout->addWidget(CreateOkCancel());

    // The clicked signal comes only from the user, not from setChecked, so setting the initial
    // button in setupWindow does not run Choose.
    connect(m_minimum, &QRadioButton::clicked, this, [this] { Choose(Minimum); });
    connect(m_maximum, &QRadioButton::clicked, this, [this] { Choose(Maximum); });
    connect(m_user, &QRadioButton::clicked, this, [this] { Choose(User); });
    // The size labels follow each keystroke; textEdited, unlike textChanged, stays silent when
    // code sets the text.
    connect(m_userSize, &QLineEdit::textEdited, this, [this] {
        ReadUserSize();
        ShowSize();
    });
    connect(m_antialias, &QCheckBox::clicked, this, [this](bool on) { OnAntialias(on); });
}

void CImageSelectOmoTrasfDialog::setupWindow()
{
    // Button and pixel size are set together by hand, since checking the button from code does not
    // emit clicked and Choose does not run.
    m_minimum->setChecked(true);
    m_pixelSize = m_minPixelSize;
    m_minimumValue->setText(QStr(krt::krt_sprintf("[ %lf ]", m_minPixelSize)));
    m_maximumValue->setText(QStr(krt::krt_sprintf("[ %lf ]", m_maxPixelSize)));
    m_userSize->setEnabled(false);
    m_conversionCombo->clear();
    for (const ConversionRow& row : kConversions)
        if (row.bits == m_bits) {
            m_conversionCombo->addItem(QStr(row.text), row.code);
            m_conversionCombo->setCurrentIndex(0);
        }
    m_conversionCombo->setEnabled(false);
    // A 4-bit source has no row in the table, so its combo box stays empty and antialias cannot be
    // ticked.
    m_antialias->setEnabled(m_conversionCombo->count() > 0);
    m_effectiveBits = m_bits;
    ShowSize();
    m_minimum->setFocus();
}

void CImageSelectOmoTrasfDialog::Choose(std::uint32_t radio)
{
    // The field can be edited only while its own button is chosen, so a typed size never competes
    // with the minimum or maximum.
    m_userSize->setEnabled(radio == User);
    if (radio == Minimum)
        m_pixelSize = m_minPixelSize;
    else if (radio == Maximum)
        m_pixelSize = m_maxPixelSize;
    else {
        // Text left from an earlier choice counts again at once; an empty field gives 0, and
        // ShowSize then blanks the labels.
        ReadUserSize();
        m_userSize->setFocus();
    }
    ShowSize();
}

void CImageSelectOmoTrasfDialog::ReadUserSize()
{
    // A negative entry becomes 0, and so does NaN, because std::max returns its first argument
    // when the comparison fails.
    m_pixelSize = std::max(0.0, ReadValue(*m_userSize));
}

void CImageSelectOmoTrasfDialog::ShowSize()
{
    // Written as a negation so that NaN is caught along with zero and negative sizes before the
    // divisions.
    if (!(m_pixelSize > 0.0)) {
        m_width->clear();
        m_height->clear();
        m_bytes->clear();
        return;
    }
    // In 64 bits: a scan at a small pixel size easily passes four gigabytes.
    const double width = std::trunc(m_extentX / m_pixelSize);
    // A partial last pixel is dropped: an extent of 100 at pixel size 0.3 gives 333 pixels.
    const double height = std::trunc(m_extentY / m_pixelSize);
    m_width->setText(Integer(width));
    m_height->setText(Integer(height));
    // 9e15 lies just below 2^53, so up to there a double holds whole numbers exactly and the casts
    // to 64 bits are in range. Larger sizes show a dash for the bytes.
    if (width < 9e15 && height < 9e15)
        m_bytes->setText(QString::number(
            pix::BitmapBytes(static_cast<std::int64_t>(width), static_cast<std::int64_t>(height), m_effectiveBits)));
    else
        m_bytes->setText(QStringLiteral("-"));
}

void CImageSelectOmoTrasfDialog::OnAntialias(bool on)
{
    m_conversionCombo->setEnabled(on);
    if (on)
        m_conversionCombo->setFocus();
    // Antialias can change the depth and with it the size in bytes: a 1-bit source is then counted
    // at 4 bits per pixel.
    m_effectiveBits = on ? AntialiasBits(m_bits) : m_bits;
    ShowSize();
}

void CImageSelectOmoTrasfDialog::OnOK()
{
    // Reads the field once more so that the text present at the moment of Ok is what counts.
    if (m_user->isChecked())
        ReadUserSize();
    if (!(m_pixelSize > 0.0)) {
        if (m_user->isChecked())
            messageBox(static_cast<std::uint32_t>(Str::InvalidValue), static_cast<std::uint32_t>(Str::Warning),
                       krt::mb::IconWarning);
        m_userSize->selectAll();
        m_userSize->setFocus();
        return;
    }
    std::int32_t code = KeepCode(m_bits);
    // With antialias the code stored as item data replaces the one that keeps the source depth.
    if (m_antialias->isChecked()) {
        if (m_conversionCombo->currentIndex() < 0)
            return;
        code = m_conversionCombo->currentData().toInt();
    }
    if (code <= 0)
        return;
    // A bitmap that cannot be allocated is refused here, before any work.
    const double width = std::trunc(m_extentX / m_pixelSize);
    // Same arithmetic as in ShowSize, so the limit is tested against the size the user has seen.
    const double height = std::trunc(m_extentY / m_pixelSize);
    // The range test comes first and short-circuits, so a huge or NaN size is never cast to an
    // integer.
    if (!(width < 9e15 && height < 9e15) ||
        pix::BitmapBytes(static_cast<std::int64_t>(width), static_cast<std::int64_t>(height), m_effectiveBits) >
            pix::CDibImage::kMaxBytes) {
        messageBox(static_cast<std::uint32_t>(Str::ImageTooLarge), static_cast<std::uint32_t>(Str::Warning),
                   krt::mb::IconWarning);
        return;
    }
    // Stored only after every check has passed; until then GetConversion returns 0.
    m_conversion = code;
    EndDialog(krt::id::Ok);
}

// --- focus

CImageSelectClipDistDialog::CImageSelectClipDistDialog(QWidget* parent, double distance)
    : CQUORDialog(parent, kTemplate), m_limit(distance), m_distance(distance)
{
    setWindowTitle(QStr(Str::FocusTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStr(Str::FocusText), this));
    auto* grid = new QGridLayout;
    m_minDistance = new QLabel(this);
    SetControlId(m_minDistance, MinDistance);
    m_edit = new QLineEdit(this);
    SetControlId(m_edit, Distance);
    grid->addWidget(new QLabel(QStr(Str::FocusMinDistance), this), 0, 0);
    grid->addWidget(m_minDistance, 0, 1);
    grid->addWidget(new QLabel(QStr(Str::FocusDistance), this), 1, 0);
    grid->addWidget(m_edit, 1, 1);
    layout->addLayout(grid);
    layout->addWidget(CreateOkCancel());
}

void CImageSelectClipDistDialog::setupWindow()
{
    // This label shows the upper bound that OnOK enforces.
    m_minDistance->setText(Integer(m_limit));
    // Half the bound is proposed: for 801.5 the label shows 801 and the field 400.
    m_edit->setText(Integer(m_limit / 2.0));
    m_edit->selectAll();
    m_edit->setFocus();
}

void CImageSelectClipDistDialog::OnOK()
{
    const std::string text = m_edit->text().left(kMaxFieldText).toStdString();
    const double value = krt::krt_atof(text);
    // The bound itself is accepted. An empty field or a larger value only beeps, and the dialog
    // stays open for another try.
    if (text.empty() || value > m_limit) {
        QApplication::beep();
        return;
    }
    m_distance = value;
    EndDialog(krt::id::Ok);
}

// --- saving and swapping

std::optional<krt::String> AskImageSavePath(QWidget* parent)
{
    CQuorIniFile ini;
    const krt::String last = ini.GetLastFile(kPersist, kLastExported, "LastLoadedFile", "LastStoredFile");
    // Only the folder of the remembered path is reused; the name is replaced by a pattern.
    std::filesystem::path folder = std::filesystem::path(last.str()).parent_path();
    const std::filesystem::path proposed = folder / "*.tif";
    std::optional<krt::String> path =
        krt::GetSaveFileName(parent, pix::GetImageFilterForSave(), ".tif", krt::String(proposed.string()),
                             qor::LoadStr(Str::ImageSaveTitle));
    if (!path)
        return std::nullopt;
    // Remembered as soon as the path is chosen, so the folder is kept even if the rectification
    // later fails or is refused.
    ini.WriteString(kPersist, kLastExported, path->str());
    ini.Flush();
    return path;
}

bool SaveAndReplaceImage(CQUOR& document, CQUORView* view, CQUORImage& oldImage, pix::CDibImage& bitmap,
                         const pix::TRASF_OMO_INFO& info, const CQUORImage::TCalibInfo& calibInfo,
                         const krt::String& path)
{
    // The world file gives the centre of the upper-left pixel; the image is placed by its lower-left one.
    const pix::CImageGeoReference reference = pix::CImageGeoReference::Upright(info.v[4], {info.v[0], info.v[3]});
    pix::ImageFault failure;
    if (!bitmap.SaveImageFile(std::filesystem::path(path.str()), reference, &failure)) {
        const krt::String text(qor::LoadStr(Str::ImageSaveFailed).str() + "\n\n" +
                               qor::ImageSaveMessage(failure).str());
        krt::MessageBox(view, text, krt::String(), krt::mb::IconWarning);
        return false;
    }
    // The file exists from here on, and only now is the drawing touched.
    bitmap.SetGeoReference(reference);
    const krt::Ref<CQUORImage> image =
        CQUORImage::Create(&bitmap, CSystemVars::GetInstance().GetEnableImageMulti(), path);
    // v[4] is the pixel size and v[0] the x of both left corners; v[1] is the y of the lower row,
    // where the world file above took v[3] for the upper one.
    image->Set(info.v[4], info.v[0], info.v[1]);
    image->SetName(path);
    image->SetOrigGeoReference(reference);
    image->SetUserCalibInfo(calibInfo);
    ReplaceDrawingImage(document, oldImage, *image);
    if (view)
        ZoomExtents(*view, true);
    redrawAllViews(document);
    return true;
}

bool RectifyCurrentImage(CQUOR& document, CQUORView* view, const krt::TOmographicParams* params, const TGridCells* grid,
                         const CQUORImage::TCalibInfo& calibInfo)
{
    CQUORImage* current = document.GetCurImage();
    if (!current || !current->GetImage())
        return false;
    // Holds its own reference, since dialogs and event pumping run before the image is replaced
    // and its bitmap is read throughout.
    const krt::Ref<CQUORImage> image(current);
    // Asked before the long work, so that a cancel here costs nothing.
    const std::optional<krt::String> path = AskImageSavePath(view);
    if (!path)
        return false;
    // Without a grid, a vanishing point inside the image stops the work instead of opening the
    // distance dialog.
    COmoTrasfControllWork control(view, grid == nullptr);
    CProgressWork progress(view);
    pix::TRASF_OMO_INFO info;
    // The reason comes back as text and is matched by its words: "refused" ends quietly and "too
    // large" selects its own message. Rewording these in the resampler changes what the user sees.
    krt::String failure;
    krt::Ref<pix::CDibImage> result;
    // A grid takes precedence over the parameters. With neither, result and reason both stay
    // empty, and the function returns false without a message.
    if (grid)
        result = pix::image_transform_omo_griglia(*image->GetImage(), grid->count1, grid->count2, grid->start1,
                                                  grid->start2, grid->step1, grid->step2, grid->pixelX, grid->pixelY,
                                                  grid->worldX, grid->worldY, info, &progress, &control, &failure);
    else if (params)
        result = pix::image_transform_omo_pti_sparsi(*image->GetImage(), *params, info, &progress, &control, &failure);
    // Closes the window and restores the cursor before any message box or saving begins.
    progress.EndProgress();
    if (!result) {
        // A question the user refused ends quietly; anything else is told.
        if (!failure.str().empty() && failure.str().find("refused") == std::string::npos)
            krt::MessageBox(view,
                            static_cast<std::uint32_t>(failure.str().find("too large") != std::string::npos
                                                           ? Str::ImageTooLarge
                                                           : Str::RectifyFailed),
                            static_cast<std::uint32_t>(Str::Error), krt::mb::IconWarning);
        return false;
    }
    return SaveAndReplaceImage(document, view, *image, *result, info, calibInfo, *path);
}

bool ConfirmCalibrationEnd(CQUOR& document, QWidget* parent)
{
    CQUORImage* image = document.GetCurImage();
    const bool importing = image && image->GetName().str().empty();
    const Str question = importing ? Str::CalibImportEndQuestion : Str::CalibEndQuestion;
    const int answer =
        krt::MessageBox(parent, qor::LoadStr(question), krt::String(), krt::mb::YesNo | krt::mb::IconQuestion);
    // Any answer but Yes keeps the calibration going and leaves an unnamed image in the drawing.
    if (answer != krt::id::Yes)
        return false;
    if (importing)
        document.GetData()->RemoveImage(image);
    return true;
}

CQUORImage* CurrentImageOrMessage(CQUOR& document, QWidget* parent)
{
    CQUORImage* image = document.GetCurImage();
    if (!image || !image->GetImage())
        krt::MessageBox(parent, static_cast<std::uint32_t>(Str::NoCurrentImage), static_cast<std::uint32_t>(Str::Error),
                        krt::mb::IconWarning);
    // An image object without a bitmap counts as none, so a caller with a non-null result had a
    // bitmap at the time of the check.
    return image && image->GetImage() ? image : nullptr;
}
