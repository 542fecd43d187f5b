/*
 * Works the digitizer dialogs without a user or a tablet: a ModalSeam scope receives the modal
 * request, sets the controls and returns the end code, while injected samples stand for presses on
 * the tablet. The presses are computed from a known map between world and tablet, so a fit can be
 * checked by sending a tablet position back through it. The scope has to be in place before the
 * call that opens the dialog.
 */
#include "core/digit/CDigit.h"
#include "core/digit/CDlgConfigDigit.h"
#include "core/digit/CDlgDigitCalibration.h"
#include "platform/window/ModalSeam.h"
#include "support/QtApplication.h"

#include <gmock/gmock.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <functional>
#include <vector>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

// Hears the tablet as the document controller does.
struct Listener final : CDigitNtfy
{
    void OnDigitMove(int, int) override {}
    void OnButtDown(int button, int, int) override { buttons.push_back(button); }
    std::vector<int> buttons;
};

// One press is two samples at the same place, button down and button up, so the next press starts
// from a released button.
void Press(int x, int y, int button = 1)
{
    krt::DigitizerInput::Inject({x, y, button, true, 1.0});
    krt::DigitizerInput::Inject({x, y, button, false, 0.0});
}

// Runs the calibration dialogs with an answerer that works them: work(dialog, round) gives the end code;
// message boxes are counted and acknowledged.
struct Answer
{
    explicit Answer(std::function<int(CDlgDigitCalibration&, int)> work)
        : scope([this, work](krt::ModalRequest& request) {
              if (request.kind == krt::ModalRequest::Kind::MessageBox) {
                  messages.push_back(request.text.str());
                  return krt::id::Ok;
              }
              // The cast relies on the tests opening no dialog but the calibration one under this
              // answerer. The round lets the work tell the first run of a dialog from one that
              // follows a refusal.
              return work(*static_cast<CDlgDigitCalibration*>(request.widget), request.round);
          })
    {}
    // Declared before the scope: members are destroyed in reverse order, so the answerer that
    // writes here is gone before the list is.
    std::vector<std::string> messages;
    krt::ModalSeam::Scope scope;
};

// The tablet of the tests: 10 units to a metre, its origin at (1000, 5000000) of the world.
PNT_2D Tablet(PNT_2D world)
{
    // For example, the world point (1025.5, 5000123.4) lies at (255, 1234) on the tablet.
    return {(world.x - 1000) * 10, (world.y - 5000000) * 10};
}

TEST(DigitizerSetup, EditsTheButtonFunctionsOnOkOnly)
{
    TDataDigit data;
    data.buttonFunction[2] = 77; // a code the list does not name: a plain point
    data.buttonFunction[3] = 8;
    const auto run = [&](int code, int lineFunctionIndex) {
        const krt::ModalSeam::Scope answer([&](krt::ModalRequest& request) {
            auto& dialog = *static_cast<CDlgConfigDigit*>(request.widget);
            auto* second = dialog.Control<QComboBox>(CDlgConfigDigit::kFirstButtonCombo + 1);
            // The combos count from button 1, so the one at offset 1 edits buttonFunction[2]. The
            // expected 0 also holds in the second run, as the cancelled first one left the 77 in
            // place.
            EXPECT_EQ(second->currentData().toInt(), 0);
            EXPECT_EQ(dialog.Control<QComboBox>(CDlgConfigDigit::kFirstButtonCombo + 2)->currentText().toStdString(),
                      "Invio");
            second->setCurrentIndex(lineFunctionIndex);
            return code;
        });
        return configDigit(nullptr, nullptr, data);
    };
    EXPECT_EQ(run(krt::id::Cancel, 1), 0);
    EXPECT_EQ(data.buttonFunction[2], 77);
    EXPECT_EQ(run(krt::id::Ok, 1), 1);
    // The stored code is the data of the chosen row and not its index: row 1 carries code 2.
    EXPECT_EQ(data.buttonFunction[2], 2);
    EXPECT_EQ(data.buttonFunction[3], 8);
}

TEST(DigitizerCalibration, GridNodesPressedOnTheTabletGiveTheFit)
{
    CDigit digit;
    Listener listener;
    digit.SetCommNotificationTo(&listener);
    Answer answer([](CDlgDigitCalibration& dialog, int) {
        dialog.Control<QDoubleSpinBox>(CDlgDigitCalibration::FirstX)->setValue(1000);
        dialog.Control<QDoubleSpinBox>(CDlgDigitCalibration::FirstY)->setValue(5000000);
        dialog.Control<QDoubleSpinBox>(CDlgDigitCalibration::StepX)->setValue(50);
        dialog.Control<QSpinBox>(CDlgDigitCalibration::NodesY)->setValue(3);
        // The fields not set above keep the dialog's values: 6 nodes with 3 in Y make two columns,
        // and the second node, 100 further in Y, shows the Y step in use.
        const std::vector<PNT_2D> nodes = dialog.GridNodes();
        EXPECT_EQ(nodes.size(), 6u);
        EXPECT_EQ(nodes[1], PNT_2D(1000, 5000100)); // column by column
        for (const PNT_2D& node : nodes) {
            // Checked before each press, so OK must stay disabled until the sixth node has been
            // given.
            EXPECT_FALSE(dialog.Control(krt::id::Ok)->isEnabled());
            Press(static_cast<int>(Tablet(node).x), static_cast<int>(Tablet(node).y));
        }
        EXPECT_TRUE(dialog.Control(krt::id::Ok)->isEnabled());
        return krt::id::Ok;
    });
    ASSERT_TRUE(digit.CalibraGriglia(nullptr));
    EXPECT_TRUE(digit.IsCalibrato());
    PNT_3D world;
    // A position between the nodes: 1000 + 255 / 10 = 1025.5 and 5000000 + 1234 / 10 = 5000123.4.
    ASSERT_TRUE(digit.CalcoloCoordTrasfCalibrFine(255, 1234, world));
    EXPECT_NEAR(world.x, 1025.5, 1e-6);
    EXPECT_NEAR(world.y, 5000123.4, 1e-6);
    // The presses were the calibration's; afterwards the tablet speaks to the document again.
    EXPECT_TRUE(listener.buttons.empty());
    // Button 2 is distinct from the button 1 of the calibration presses, so a late one of those
    // could not pass for this press.
    Press(1, 1, 2);
    EXPECT_THAT(listener.buttons, testing::ElementsAre(2));
}

TEST(DigitizerCalibration, ScatteredPointsOnOneLineAreRefusedUntilAFourthOne)
{
    CDigit digit;
    // The press gives the tablet half of a pair, the two fields the world half, and Add joins
    // them; the press therefore has to come first.
    const auto add = [](CDlgDigitCalibration& dialog, PNT_2D world) {
        Press(static_cast<int>(Tablet(world).x), static_cast<int>(Tablet(world).y));
        dialog.Control<QLineEdit>(CDlgDigitCalibration::WorldX)->setText(QString::number(world.x, 'f', 3));
        dialog.Control<QLineEdit>(CDlgDigitCalibration::WorldY)->setText(QString::number(world.y, 'f', 3));
        dialog.Control<QPushButton>(CDlgDigitCalibration::Add)->click();
    };
    Answer answer([&](CDlgDigitCalibration& dialog, int round) {
        if (round == 0) {
            // Each point is 10 further in both X and Y, so the three lie on one line and cannot
            // fix a plane fit. OK is answered with a message and the dialog runs again.
            for (const PNT_2D p : {PNT_2D(1000, 5000000), PNT_2D(1010, 5000010), PNT_2D(1020, 5000020)})
                add(dialog, p);
            // Coordinates typed without a tablet press add nothing.
            dialog.Control<QLineEdit>(CDlgDigitCalibration::WorldX)->setText("1");
            dialog.Control<QLineEdit>(CDlgDigitCalibration::WorldY)->setText("2");
            dialog.Control<QPushButton>(CDlgDigitCalibration::Add)->click();
            EXPECT_EQ(dialog.GetPairs().size(), 3u);
        } else {
            // This point is off the line. The earlier pairs are still in the dialog, which makes
            // the four fine points counted below.
            add(dialog, PNT_2D(1030, 5000000));
        }
        return krt::id::Ok;
    });
    ASSERT_TRUE(digit.CalibraPtSparsi(nullptr));
    EXPECT_THAT(answer.messages, testing::ElementsAre(testing::HasSubstr("non allineati")));
    TDataDigit data;
    digit.GetDataDigit(data);
    EXPECT_EQ(data.finePoints.size(), 4u);
    PNT_3D world;
    ASSERT_TRUE(digit.CalcoloCoordTrasfCalibrFine(300, 0, world));
    EXPECT_NEAR(world.x, 1030, 1e-6);
    EXPECT_NEAR(world.y, 5000000, 1e-6);

    // Cancelled, a calibration changes nothing.
    Answer cancel([&](CDlgDigitCalibration& dialog, int) {
        // The press makes one pair, so the cancelled dialog does hold something that must not
        // reach the stored calibration.
        Press(0, 0);
        EXPECT_EQ(dialog.GetPairs().size(), 1u);
        return krt::id::Cancel;
    });
    EXPECT_FALSE(digit.CalibraGriglia(nullptr));
    TDataDigit after;
    digit.GetDataDigit(after);
    EXPECT_EQ(after, data);
}

} // namespace
