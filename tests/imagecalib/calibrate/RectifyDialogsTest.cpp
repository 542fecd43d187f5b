// The questions a rectification asks (new image, vanishing point), its progress, and the linear calibration's
// arithmetic, each through its dialog.
#include "core/CQUOR.h"
#include "imagecalib/linear/CImageCalibraLineareDialog.h"
#include "imagecalib/rectify/Rectification.h"
#include "platform/image/CQUORImage.h"
#include "platform/window/GFocus.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "view/CQUORView.h"

#include <gmock/gmock.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace qor::test {
namespace {

// Fixture that answers modal requests in code, so a dialog's run returns without a user. A test
// installs its handler with OnDialog before the call that opens the dialog; the handler fills the
// controls and returns the button id. When an OK is refused, the same dialog comes back with the
// next round number, counted from 0.
class RectifyDialogs : public Drafting
{
protected:
    void TearDown() override
    {
        // The installed answerer captures this fixture, so it is taken out before the base class
        // dismantles the view and document.
        m_seam.reset();
        Drafting::TearDown();
    }
    // Dialogs are handed to the handler round by round; message boxes are kept and answered OK.
    void OnDialog(std::function<int(krt::GDlg&, int round)> handler)
    {
        m_seam.reset(); // a scope gives back the answerer it found, so the old one goes first
        // Plain assignment without the reset would build the new scope while the old one still
        // stood, and destroying the old one would then undo the new. The handler is copied in, but
        // what it captured by reference must still be alive whenever a dialog opens.
        m_seam = std::make_unique<krt::ModalSeam::Scope>([this, handler](krt::ModalRequest& request) {
            if (request.kind == krt::ModalRequest::Kind::MessageBox) {
                messages.push_back(request.text.str());
                // Message boxes never reach the handler, so a refusal text between two rounds does
                // not disturb the round count.
                return krt::id::Ok;
            }
            // The widget is cast to a dialog below, which holds for this kind only; other
            // requests, such as file dialogs, are cancelled.
            if (request.kind != krt::ModalRequest::Kind::Dialog)
                return krt::id::Cancel;
            return handler(*static_cast<krt::GDlg*>(request.widget), request.round);
        });
    }
    static QString Text(krt::GDlg& dialog, std::uint32_t id) { return dialog.Control<QLabel>(id)->text(); }

    // Texts pile up over the whole test, across repeated OnDialog calls; a test that wants one
    // command's messages clears the list itself.
    std::vector<std::string> messages;

private:
    std::unique_ptr<krt::ModalSeam::Scope> m_seam;
};

TEST_F(RectifyDialogs, ProgressRunsInTenThousandSteps)
{
    CProgressWork progress(&View());
    progress.StartProgress(200);
    ASSERT_NE(progress.GetWindow(), nullptr);
    // The bar carries its control id, written in decimal, as its Qt object name.
    auto* bar = progress.GetWindow()->findChild<QProgressBar*>(QString::number(CProgressWork::kBar));
    ASSERT_NE(bar, nullptr);
    // Steps are increments, not positions: 100 of 200 units is half of the bar's 10000, and the
    // second 100 fills it.
    EXPECT_TRUE(progress.StepProgress(100));
    EXPECT_EQ(bar->value(), 5000);
    progress.StepProgress(100);
    EXPECT_EQ(bar->value(), 10000);
    progress.EndProgress();
    // The bar belongs to the window that is now gone, so its pointer must not be used from here
    // on.
    EXPECT_EQ(progress.GetWindow(), nullptr);
}

TEST_F(RectifyDialogs, NewImageOffersTheConversionOfTheSourceDepth)
{
    struct Case
    {
        int bits;
        bool antialias;
        std::int32_t code;
    };
    // Without antialias the depth is kept; a 4-bit source has no conversion at all.
    const Case cases[] = {{4, false, 2}, {8, false, 3}, {8, true, 12}, {24, true, 13}, {1, true, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // Installed anew in each pass because it refers to this pass's case by reference.
        OnDialog([&](krt::GDlg& dialog, int) {
            auto* antialias = dialog.Control<QCheckBox>(CImageSelectOmoTrasfDialog::Antialias);
            EXPECT_EQ(antialias->isEnabled(), c.bits != 4);
            // Read before the click below, so it fixes the state of the list only while antialias
            // is off.
            EXPECT_FALSE(dialog.Control<QComboBox>(CImageSelectOmoTrasfDialog::Conversion)->isEnabled());
            if (c.antialias)
                antialias->click();
            return krt::id::Ok;
        });
        COmoTrasfControllWork control(&View(), true);
        double size = 0.0;
        std::int32_t code = 0;
        ASSERT_TRUE(control.AskNewImageInfo(0.5, 2.0, 400.0, 300.0, static_cast<std::int16_t>(c.bits), &size, &code));
        // No size button is touched in the dialog, so the result is the smallest pixel, the first
        // argument.
        EXPECT_EQ(size, 0.5);
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(RectifyDialogs, NewImageShowsItsSizeAndRefusesAUserSizeOfZeroOrTooLarge)
{
    int rounds = 0;
    OnDialog([&](krt::GDlg& dialog, int round) {
        // Ends up as the number of times the dialog was shown, since each refused OK brings a
        // further round.
        rounds = round + 1;
        auto* user = dialog.Control<QRadioButton>(CImageSelectOmoTrasfDialog::User);
        auto* edit = dialog.Control<QLineEdit>(CImageSelectOmoTrasfDialog::UserSize);
        if (round == 0) {
            // 400 x 300 m at the smallest pixel of 0.5 m: 800 x 600 pixels of 24 bits.
            EXPECT_EQ(Text(dialog, CImageSelectOmoTrasfDialog::Width), "800");
            EXPECT_EQ(Text(dialog, CImageSelectOmoTrasfDialog::Height), "600");
            // 800 x 600 x 3 bytes. A row of 2400 bytes is already a multiple of four, so row
            // padding would not change this figure.
            EXPECT_EQ(Text(dialog, CImageSelectOmoTrasfDialog::Bytes), "1440000");
            user->click();
            edit->setText("0");
            // QLineEdit sends textEdited only for a user's typing, not for setText, so the signal
            // is emitted by hand to make the dialog recompute.
            emit edit->textEdited("0");
            EXPECT_EQ(Text(dialog, CImageSelectOmoTrasfDialog::Bytes), "");
        } else if (round == 1) {
            // Some 170 gigabytes: refused before any work.
            edit->setText("0.001");
            emit edit->textEdited("0.001");
        } else {
            // 400 x 300 m at 2 m a pixel is only 200 x 150 pixels, so this round is accepted.
            edit->setText("2");
            emit edit->textEdited("2");
        }
        return krt::id::Ok;
    });
    COmoTrasfControllWork control(&View(), true);
    double size = 0.0;
    std::int32_t code = 0;
    ASSERT_TRUE(control.AskNewImageInfo(0.5, 2.0, 400.0, 300.0, 24, &size, &code));
    EXPECT_EQ(rounds, 3);
    EXPECT_THAT(messages, testing::ElementsAre("Valore inserito non valido!",
                                               "L'immagine risultante è troppo grande per la memoria disponibile."));
    EXPECT_EQ(size, 2.0);
    // 24 bits without antialias; the same depth with antialias gave 13 in the test above.
    EXPECT_EQ(code, 4);
}

TEST_F(RectifyDialogs, FocusDistanceIsBoundedByTheLargestSensibleOne)
{
    int rounds = 0;
    OnDialog([&](krt::GDlg& dialog, int round) {
        rounds = round + 1;
        // The bound of 250.7 is shown without its fraction, not rounded to 251, and half of it is
        // offered as the starting value.
        EXPECT_EQ(Text(dialog, CImageSelectClipDistDialog::MinDistance), "250");
        auto* edit = dialog.Control<QLineEdit>(CImageSelectClipDistDialog::Distance);
        if (round == 0) {
            EXPECT_EQ(edit->text(), "125");
            // Above the bound, so OK must lead to a second round.
            edit->setText("300");
        } else {
            edit->setText("200");
        }
        return krt::id::Ok;
    });
    COmoTrasfControllWork grid(&View(), false);
    // Goes in as the largest allowed distance and comes back as the chosen one.
    double distance = 250.7;
    ASSERT_TRUE(grid.AskFocusDistance(&distance));
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(distance, 200.0);
    // The whole-image fits cannot cut the image at a vanishing point: they say so and stop.
    COmoTrasfControllWork points(&View(), true);
    EXPECT_FALSE(points.AskFocusDistance(&distance));
    // The only message is the one from the whole-image fit: refusing 300 above asked again without
    // a message box.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], testing::StartsWith("Non è possibile eseguire il raddrizzamento"));
}

TEST_F(RectifyDialogs, EveryCalibrationWithoutACurrentImageSaysSo)
{
    OnDialog([](krt::GDlg&, int) { return krt::id::Cancel; });
    for (const char* command : {"_ImmCalLin", "_ImmCalGri", "_ImmCalPt", "_ImmCalCornice"}) {
        SCOPED_TRACE(command);
        messages.clear();
        Type(std::string(command) + "⏎");
        EXPECT_THAT(messages, testing::ElementsAre("Nessuna immagine corrente: inserire prima un'immagine."));
        EXPECT_TRUE(Doc().isCurOpDefault());
    }
}

TEST_F(RectifyDialogs, LinearCalibrationCompletesScaleAndExtents)
{
    // Extents run between pixel centres, so 1001 x 501 pixels span 1000 x 500 steps, the counts
    // the dialog shows.
    QImage pixels(1001, 501, QImage::Format_RGB888);
    pixels.fill(Qt::white);
    const krt::Ref<CQUORImage> image = CQUORImage::Create(pix::CDibImage::Create(pixels).get(), false, "carta.tif");
    const auto set = [](krt::GDlg& dialog, std::uint32_t id, const char* text) {
        dialog.Control<QLineEdit>(id)->setText(text);
    };
    const auto get = [](krt::GDlg& dialog, std::uint32_t id) {
        return dialog.Control<QLineEdit>(id)->text().toStdString();
    };
    // Scale and minima: the maxima follow.
    int rounds = 0;
    OnDialog([&](krt::GDlg& dialog, int round) {
        rounds = round + 1;
        // Reached only because the first OK was refused; cancelling ends the questions and gives
        // the call its result.
        if (round > 0)
            return krt::id::Cancel;
        EXPECT_EQ(Text(dialog, CImageCalibraLineareDialog::PixelsX), "1000");
        EXPECT_EQ(Text(dialog, CImageCalibraLineareDialog::PixelsY), "500");
        set(dialog, CImageCalibraLineareDialog::Scale, "0.5");
        set(dialog, CImageCalibraLineareDialog::MinX, "100");
        set(dialog, CImageCalibraLineareDialog::MinY, "200");
        set(dialog, CImageCalibraLineareDialog::MaxX, "");
        set(dialog, CImageCalibraLineareDialog::MaxY, "");
        dialog.Control<QPushButton>(CImageCalibraLineareDialog::CalcMax)->click();
        // 100 + 1000 x 0.5 = 600, and 200 + 500 x 0.5 = 450 for Y.
        EXPECT_EQ(get(dialog, CImageCalibraLineareDialog::MaxX), "600.00000000");
        EXPECT_EQ(get(dialog, CImageCalibraLineareDialog::MaxY), "450.00000000");
        // X extents only: the scale comes out as 1, but Y is undetermined, so nothing is rewritten and OK refuses.
        set(dialog, CImageCalibraLineareDialog::Scale, "");
        set(dialog, CImageCalibraLineareDialog::MinX, "0");
        set(dialog, CImageCalibraLineareDialog::MaxX, "1000");
        set(dialog, CImageCalibraLineareDialog::MinY, "");
        set(dialog, CImageCalibraLineareDialog::MaxY, "");
        dialog.Control<QPushButton>(CImageCalibraLineareDialog::CalcScale)->click();
        EXPECT_EQ(get(dialog, CImageCalibraLineareDialog::Scale), "");
        return krt::id::Ok;
    });
    EXPECT_EQ(RunImageCalibraLineareDialog(&View(), Doc(), *image), krt::id::Cancel);
    EXPECT_EQ(rounds, 2); // the OK was refused
    // The values typed before the refused OK must not have reached the image.
    EXPECT_EQ(image->GetScale(), 1.0);
    // Maxima and a scale: the minima are derived from the maxima.
    OnDialog([&](krt::GDlg& dialog, int) {
        set(dialog, CImageCalibraLineareDialog::Scale, "2");
        set(dialog, CImageCalibraLineareDialog::MinX, "");
        set(dialog, CImageCalibraLineareDialog::MinY, "");
        set(dialog, CImageCalibraLineareDialog::MaxX, "512000");
        set(dialog, CImageCalibraLineareDialog::MaxY, "5013000");
        // No calculation button is pressed here, so OK itself has to complete the missing minima.
        return krt::id::Ok;
    });
    EXPECT_EQ(RunImageCalibraLineareDialog(&View(), Doc(), *image), krt::id::Ok);
    EXPECT_EQ(image->GetScale(), 2.0);
    // 512000 - 1000 x 2 = 510000, and 5013000 - 500 x 2 = 5012000 for Y.
    EXPECT_EQ(image->GetXMin(), 510000.0);
    EXPECT_EQ(image->GetYMin(), 5012000.0);
}

// The value edits take a number as it is typed: a decimal comma or a letter is refused at once, so that "1,5" is
// never read as 1.
TEST_F(RectifyDialogs, LinearCalibrationEditsTakeOnlyNumbers)
{
    QImage pixels(11, 11, QImage::Format_RGB888);
    pixels.fill(Qt::white);
    const krt::Ref<CQUORImage> image = CQUORImage::Create(pix::CDibImage::Create(pixels).get(), false, "carta.tif");
    // A refused key is dropped and typing goes on: the comma of "1,5" vanishes and leaves 15, and
    // the second point of "1.2.3" leaves 1.23. The exponent's letter and sign are accepted.
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"1,5", "15"}, {"0.25", "0.25"}, {"-3", "-3"}, {"2.5e-3", "2.5e-3"}, {"5o12000", "512000"}, {"1.2.3", "1.23"},
    };
    OnDialog([&](krt::GDlg& dialog, int) {
        auto* edit = dialog.Control<QLineEdit>(CImageCalibraLineareDialog::MinX);
        krt::GFocus::Set(edit); // the keys go where the keyboard is
        for (const auto& c : cases) {
            edit->clear();
            // Sent as single key presses because a validator filters typed input only; setText
            // would put the whole string in unchecked.
            QTest::keyClicks(edit, QString::fromUtf8(c.typed));
            EXPECT_EQ(edit->text().toStdString(), c.shown) << c.typed;
        }
        return krt::id::Cancel;
    });
    EXPECT_EQ(RunImageCalibraLineareDialog(&View(), Doc(), *image), krt::id::Cancel);
}

} // namespace
} // namespace qor::test
