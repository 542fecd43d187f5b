/*
 * Tests the view-parameter dialog and the two light dialogs by working their controls and then
 * reading the projection or the document's light model. A Run helper in each fixture registers the
 * work as the answer to the dialog's first round and cancels a later one, so a refused OK ends the
 * dialog instead of repeating. The lights dialog opens the point-light dialog from within its own
 * work, so tests that need both register the inner handler before they call Run.
 */
#include "dialogs/DialogFixture.h"

#include "core/api/DocumentApi.h"
#include "dialogs/space/CQUOR3DViewDialog.h"
#include "dialogs/space/CQUORLightsDialog.h"
#include "dialogs/space/CQUORLightsPointDialog.h"
#include "dialogs/space/LightValueControls.h"
#include "platform/geometry/ProjSys.h"
#include "view/CLightModel.h"

#include <gmock/gmock.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>

#include <numbers>

namespace {

using dialogs::test::Click;
using dialogs::test::DialogTest;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;
using testing::ElementsAre;
using testing::IsEmpty;

// The result is used without a check, so the id must belong to a line edit of this dialog.
QLineEdit& Edit(krt::GDlg& dialog, std::uint32_t id)
{
    return *dialog.Control<QLineEdit>(id);
}

// --- view parameters

class ViewParameters : public DialogTest
{
protected:
    // The projection of a view looking down from 100 above a map point, after the work and OK (or Cancel).
    bool Run(const std::function<void(krt::GDlg&)>& work, int answer = krt::id::Ok)
    {
        // Both values are set afresh on each call, so a test that runs the dialog in a loop starts
        // each case from the same system.
        proj = krt::geom::CProjSys({1000, 5000000, 100}, {0, 1, 0}, {-1, 0, 0}, false, 50.0);
        angle = 33.5;
        OnDialog(CQUOR3DViewDialog::kTemplate, [&, answer](krt::GDlg& dialog, int round) {
            // Reached only when OK was refused in round 0. Cancel then makes Run return false.
            if (round > 0)
                return krt::id::Cancel;
            work(dialog);
            return answer;
        });
        return Run3DViewDialog(view.get(), &proj, &angle);
    }
    krt::geom::CProjSys proj;
    double angle = 0.0;
};

TEST_F(ViewParameters, OkWithoutChangesGivesTheSameSystemBack)
{
    std::string shownZ;
    std::string shownAngle;
    bool angleEditable = true;
    ASSERT_TRUE(Run([&](krt::GDlg& dialog) {
        // The three components of an axis have consecutive ids, so + 2 is the z component.
        shownZ = Edit(dialog, CQUOR3DViewDialog::kZAxisX + 2).text().toStdString();
        shownAngle = Edit(dialog, CQUOR3DViewDialog::kAngle).text().toStdString();
        angleEditable = Edit(dialog, CQUOR3DViewDialog::kAngle).isEnabled();
    }));
    // Compared exactly: a coordinate as large as 5000000 must come back unchanged from a dialog
    // that shows it as text.
    EXPECT_EQ(proj, krt::geom::CProjSys({1000, 5000000, 100}, {0, 1, 0}, {-1, 0, 0}, false, 50.0));
    EXPECT_EQ(angle, 33.5);
    // The Z axis is Y cross X here: (-1, 0, 0) x (0, 1, 0) = (0, 0, -1), which looks down.
    EXPECT_EQ(shownZ, "-1.000000");
    EXPECT_EQ(shownAngle, "33.500000");
    EXPECT_FALSE(angleEditable);
    EXPECT_THAT(messages, IsEmpty());
}

TEST_F(ViewParameters, TypedValuesAreApplied)
{
    ASSERT_TRUE(Run([](krt::GDlg& dialog) {
        Edit(dialog, CQUOR3DViewDialog::kOriginX).setText("1010.5");
        // X and Y are both changed, from (0, 1, 0) and (-1, 0, 0) to (1, 0, 0) and (0, 1, 0), so
        // they stay perpendicular. Z is not typed but follows from them.
        Edit(dialog, CQUOR3DViewDialog::kXAxisX).setText("1");
        Edit(dialog, CQUOR3DViewDialog::kXAxisX + 1).setText("0");
        Edit(dialog, CQUOR3DViewDialog::kYAxisX).setText("0");
        Edit(dialog, CQUOR3DViewDialog::kYAxisX + 1).setText("1");
        Edit(dialog, CQUOR3DViewDialog::kDistance).setText("75");
    }));
    EXPECT_EQ(proj.GetOrigin(), (PNT_3D{1010.5, 5000000, 100}));
    EXPECT_EQ(proj.GetXAxis(), (VECTOR_3D{1, 0, 0}));
    EXPECT_EQ(proj.GetZAxis(), (VECTOR_3D{0, 0, -1}));
    EXPECT_EQ(proj.GetTargetDistance(), 75.0);
}

TEST_F(ViewParameters, CancelLeavesTheSystem)
{
    EXPECT_FALSE(
        Run([](krt::GDlg& dialog) { Edit(dialog, CQUOR3DViewDialog::kOriginX).setText("7"); }, krt::id::Cancel));
    EXPECT_EQ(proj.GetOrigin(), (PNT_3D{1000, 5000000, 100}));
}

TEST_F(ViewParameters, ZeroOrParallelAxesAndANonPositiveDistanceAreRefused)
{
    struct Case
    {
        std::uint32_t id;
        const char* text;
    };
    // Each entry spoils one thing in the valid starting system, so a refusal can have no other
    // cause.
    const Case cases[] = {
        {CQUOR3DViewDialog::kXAxisX + 1, "0"}, // X axis (0, 0, 0)
        {CQUOR3DViewDialog::kYAxisX + 1, "1"}, // Y axis (0, 1, 0), along X
        {CQUOR3DViewDialog::kDistance, "0"},   // no distance
        {CQUOR3DViewDialog::kDistance, ""},    // an empty field is no number
        {CQUOR3DViewDialog::kOriginX, "abc"},  // nor is a word
    };
    for (const Case& c : cases) {
        // Emptied so that the count below belongs to this case alone: one message for each refused
        // OK.
        messages.clear();
        const bool ok = Run([&](krt::GDlg& dialog) {
            Edit(dialog, c.id).setText(c.text);
            // The Y axis starts as (-1, 0, 0). Typing 1 for its y alone would give (-1, 1, 0),
            // which is not parallel to X; with x cleared too it is (0, 1, 0).
            if (c.id == CQUOR3DViewDialog::kYAxisX + 1)
                Edit(dialog, CQUOR3DViewDialog::kYAxisX).setText("0");
        });
        EXPECT_FALSE(ok) << c.id << " '" << c.text << "'";
        EXPECT_EQ(messages.size(), 1u) << c.id;
        // The refused values must not have reached the system, not even the fields that were
        // valid.
        EXPECT_EQ(proj.GetOrigin(), (PNT_3D{1000, 5000000, 100}));
        EXPECT_EQ(proj.GetTargetDistance(), 50.0);
    }
}

// --- lights

class Lights : public DialogTest
{
protected:
    CLightModel& Model() const { return *quor->GetLightModel(); }
    // Runs the lights dialog with the work and the answers to the point-light dialog.
    int Run(const std::function<void(krt::GDlg&)>& work, int answer = krt::id::Ok)
    {
        OnDialog(CQUORLightsDialog::kTemplate, [&, answer](krt::GDlg& dialog, int round) {
            if (round > 0)
                return krt::id::Cancel;
            work(dialog);
            // If the work has already ended the dialog, its own end code is passed on; otherwise
            // the given answer is used.
            return dialog.EndCode() != 0 ? dialog.EndCode() : answer;
        });
        CQUORLightsDialog dialog(*quor, nullptr, view.get());
        return dialog.doModal();
    }
    static bool Enabled(krt::GDlg& dialog, std::uint32_t id) { return dialog.Control<QPushButton>(id)->isEnabled(); }
    static QListWidget& List(krt::GDlg& dialog) { return *dialog.Control<QListWidget>(CQUORLightsDialog::kList); }
};

TEST_F(Lights, SevenLightsAreTheMostAndDeletingSelectsTheNextOrThePrevious)
{
    // Seven lights fill the model, so the button for a new one is disabled until one is deleted.
    for (int i = 0; i < 7; ++i)
        Model().AddNewPointLight(krt::String("L" + std::to_string(i)), 0xFFFFFF, 1.0, {}, 1);
    Run([](krt::GDlg& dialog) {
        EXPECT_FALSE(Enabled(dialog, CQUORLightsDialog::kNew));
        EXPECT_EQ(List(dialog).currentRow(), 0);
        List(dialog).setCurrentRow(6);
        Click(dialog, CQUORLightsDialog::kDelete);
        EXPECT_TRUE(Enabled(dialog, CQUORLightsDialog::kNew));
        EXPECT_EQ(List(dialog).currentRow(), 5); // the last went: the new last
        // L0 to L5 are left. Deleting row 2 removes L2, and L3 moves up into the selected row.
        List(dialog).setCurrentRow(2);
        Click(dialog, CQUORLightsDialog::kDelete);
        EXPECT_EQ(List(dialog).currentItem()->text().toStdString(), "L3");
        // Ends only because each deletion selects another light: without a selection the button
        // would delete nothing more.
        while (List(dialog).count() > 0)
            Click(dialog, CQUORLightsDialog::kDelete);
        EXPECT_FALSE(Enabled(dialog, CQUORLightsDialog::kEdit));
        EXPECT_FALSE(Enabled(dialog, CQUORLightsDialog::kDelete));
    });
    EXPECT_EQ(Model().GetNoLights(), 0u); // deleting takes effect at once
}

// A light just added is the selected entry, so that "Modifica..." and "Elimina" act on it at once.
TEST_F(Lights, ANewLightIsTheSelectedEntry)
{
    Model().AddNewPointLight("Faro", 0xFFFFFF, 1.0, {}, 1);
    std::vector<std::string> edited;
    // One handler serves both openings. The new light comes with an empty name and gets
    // "Lampione"; on editing, the name is already there and stays.
    OnDialog(CQUORLightsPointDialog::kTemplate, [&](krt::GDlg& dialog, int round) {
        if (round > 0)
            return krt::id::Cancel;
        QLineEdit& name = Edit(dialog, CQUORLightsPointDialog::kName);
        edited.push_back(name.text().toStdString());
        if (name.text().isEmpty())
            name.setText("Lampione");
        return krt::id::Ok;
    });
    Run([](krt::GDlg& dialog) {
        Click(dialog, CQUORLightsDialog::kNew);
        ASSERT_EQ(List(dialog).count(), 2);
        EXPECT_EQ(List(dialog).currentRow(), 1);
        Click(dialog, CQUORLightsDialog::kEdit);
        // No row is chosen in between, so what is deleted must be the light just added, which
        // leaves "Faro" alone in the model.
        Click(dialog, CQUORLightsDialog::kDelete);
    });
    EXPECT_EQ(edited, (std::vector<std::string>{"", "Lampione"}));
    ASSERT_EQ(Model().GetNoLights(), 1u);
    EXPECT_EQ(Model().GetLight(0)->GetName(), "Faro");
}

TEST_F(Lights, CancelledPointDialogDropsANewLightAndRestoresAnEditedOne)
{
    // The values are distinctive, so that a restored light cannot be mistaken for one with default
    // settings.
    ILight* light = Model().AddNewPointLight("Faro", 0x0000FF, 0.25, {1, 2, 3}, 3);
    OnDialog(CQUORLightsPointDialog::kTemplate, [](krt::GDlg& dialog, int) {
        // Changes the name, intensity, flags and position before cancelling, to show that each one
        // is put back.
        Edit(dialog, CQUORLightsPointDialog::kName).setText("Altro");
        dialog.Control<QScrollBar>(3982)->setValue(80);
        dialog.Control<QRadioButton>(CQUORLightsPointDialog::kNone)->click();
        Edit(dialog, CQUORLightsPointDialog::kPositionX).setText("9");
        // Sent by hand, since setText does not emit it; the dialog takes over a coordinate when
        // its field is finished.
        emit Edit(dialog, CQUORLightsPointDialog::kPositionX).editingFinished();
        return krt::id::Cancel;
    });
    Run([](krt::GDlg& dialog) {
        // The same handler cancels both openings: the first must leave no second entry, the second
        // must leave "Faro" as it was.
        Click(dialog, CQUORLightsDialog::kNew);
        EXPECT_EQ(List(dialog).count(), 1);
        Click(dialog, CQUORLightsDialog::kEdit);
    });
    ASSERT_EQ(Model().GetNoLights(), 1u);
    // Read through the pointer from the start, so it is the original light that must hold its old
    // values.
    EXPECT_EQ(light->GetName(), "Faro");
    EXPECT_EQ(light->GetColor(), 0x0000FFu);
    EXPECT_EQ(light->GetIntensity(), 0.25);
    EXPECT_EQ(light->GetPosition(), (PNT_3D{1, 2, 3}));
    EXPECT_EQ(light->GetFlags(), 3u);
}

TEST_F(Lights, PointDialogShowsIntensityAndTakesACoordinateOfTheCurrentUcs)
{
    ILight* light = Model().AddNewPointLight("Faro", 0xFFFFFF, 0.456, {10, 0, 0}, 1);
    SetCurUcs(*quor, {0, 0, 0}, {0, 1, 0}, {-1, 0, 0}); // turned a quarter: UCS x is world y
    OnDialog(CQUORLightsPointDialog::kTemplate, [](krt::GDlg& dialog, int round) {
        if (round > 0)
            return krt::id::Cancel;
        QScrollBar& bar = *dialog.Control<QScrollBar>(3982);
        // The bar runs in hundredths and rounds: 0.456 becomes 45.6 and so 46, and the label shows
        // the same value.
        EXPECT_EQ(bar.value(), 46);
        EXPECT_EQ(dialog.Control<QLabel>(3981)->text().toStdString(), "0.46");
        bar.setValue(100);
        EXPECT_EQ(dialog.Control<QLabel>(3981)->text().toStdString(), "1.00");
        // Red is the lowest byte of the colour, so 0xFFFFFF without it is 0xFFFF00.
        dialog.Control<QScrollBar>(3984)->setValue(0); // red off
        Edit(dialog, CQUORLightsPointDialog::kPositionX).setFocus();
        // World (10, 0, 0) is (0, -10, 0) in this UCS. With x typed as 5, the point goes back to 5
        // * (0, 1, 0) - 10 * (-1, 0, 0) = (10, 5, 0).
        Edit(dialog, CQUORLightsPointDialog::kPositionX).setText("5");
        emit Edit(dialog, CQUORLightsPointDialog::kPositionX).editingFinished();
        dialog.Control<QRadioButton>(CQUORLightsPointDialog::kQuadratic)->click();
        return krt::id::Ok;
    });
    Run([](krt::GDlg& dialog) { Click(dialog, CQUORLightsDialog::kEdit); });
    EXPECT_EQ(light->GetIntensity(), 1.0);
    EXPECT_EQ(light->GetColor(), 0xFFFF00u);       // blue and green
    EXPECT_NEAR(light->GetPosition().x, 10, 1e-9); // UCS y was -10 and stays
    EXPECT_NEAR(light->GetPosition().y, 5, 1e-9);
    // The choice of the quadratic button takes the flags from 1 to 3.
    EXPECT_EQ(light->GetFlags(), 3u);
}

TEST_F(Lights, PointDialogRefusesAnEmptyName)
{
    Model().AddNewPointLight("Faro", 0xFFFFFF, 1.0, {}, 1);
    int rounds = 0;
    OnDialog(CQUORLightsPointDialog::kTemplate, [&](krt::GDlg& dialog, int round) {
        rounds = round + 1;
        if (round > 0)
            return krt::id::Cancel;
        // A name of blanks counts as empty.
        Edit(dialog, CQUORLightsPointDialog::kName).setText("   ");
        return krt::id::Ok;
    });
    Run([](krt::GDlg& dialog) { Click(dialog, CQUORLightsDialog::kEdit); });
    // The refused OK kept the dialog open for a second round, which cancelled it.
    EXPECT_EQ(rounds, 2);
    EXPECT_THAT(messages, ElementsAre("Il campo non puo' essere vuoto"));
    EXPECT_EQ(Model().GetLight(0)->GetName(), "Faro");
}

TEST_F(Lights, AmbientAndCameraValuesAreWrittenAtOk)
{
    Run([](krt::GDlg& dialog) {
        dialog.Control<QScrollBar>(3925)->setValue(50);
        // The camera light is on at first, so one click turns it off and greys its bar and label.
        dialog.Control<QCheckBox>(CQUORLightsDialog::kCamera)->click();
        EXPECT_FALSE(dialog.Control<QScrollBar>(3936)->isEnabled());
        EXPECT_FALSE(dialog.Control<QLabel>(3934)->isEnabled());
    });
    // Read after the dialog has closed with OK: position 50 of the bar is an intensity of 0.5.
    EXPECT_EQ(Model().GetAmbientLightIntensity(), 0.5);
    EXPECT_FALSE(Model().IsCameraLightEnabled());
    EXPECT_EQ(IntensityBarPosition(0.456), 46);
}

} // namespace
