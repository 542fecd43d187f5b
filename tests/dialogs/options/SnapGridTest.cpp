// The snap and grid settings: the grid's rules, and the dialog worked by control id.
#include "SeamFixture.h"

#include "dialogs/snapgrid/CSnapGridDialog.h"

#include <gmock/gmock.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

#include <numbers>

namespace options::test {
namespace {

using testing::ElementsAre;

// Checks the grid alone, without a dialog or a document.
TEST(Grid, NearZeroSpacingsBecomeOneWhereTheyWouldSpaceALattice)
{
    CGrid grid;
    // Both spacings become 1, even with the snap off and whatever the sign: 1e-13 and -1e-12 are
    // near zero, while the 2e-12 further down is kept.
    grid.SetSnap(false, 1, 2, 1e-13, -1e-12, 0.5);
    EXPECT_EQ(grid.snapSpacingX, 1.0);
    EXPECT_EQ(grid.snapSpacingY, 1.0);
    grid.SetSnap(true, 1, 2, 2e-12, 5, 0.5);
    EXPECT_EQ(grid.snapSpacingX, 2e-12);
    // A grid that is off may keep a spacing of 0. The same zeros become 1 once it is turned on.
    grid.SetGrid(false, 0, 0);
    EXPECT_EQ(grid.gridSpacingX, 0.0);
    grid.SetGrid(true, 0, 0);
    EXPECT_EQ(grid.gridSpacingX, 1.0);
    EXPECT_EQ(grid.gridSpacingY, 1.0);
    EXPECT_FALSE(grid.IsGridBySnap());
    grid.SetGridBySnap();
    EXPECT_TRUE(grid.IsGridBySnap());
    EXPECT_TRUE(grid.IsGridActive());

    CGrid turned = grid;
    EXPECT_TRUE(turned == grid);
    // Equality is strict enough for a turn of 1e-9 to make two grids differ.
    turned.snapAngle += 1e-9;
    EXPECT_FALSE(turned.Equals(grid));
}

class SnapGrid : public SeamTest
{
protected:
    // Runs the dialog over the grid; the handler works it and answers.
    int Run(CGrid& grid, std::function<int(CSnapGridDialog&, int round)> work)
    {
        // The round is passed on here, as some tests answer the same dialog differently after a
        // refused OK.
        OnDialog(CSnapGridDialog::kTemplate,
                 [work](krt::GDlg& dialog, int round) { return work(static_cast<CSnapGridDialog&>(dialog), round); });
        CSnapGridDialog dialog(nullptr, *quor, grid);
        const int code = dialog.doModal();
        // The dialog edits a grid of its own, and the caller's is replaced only after OK.
        if (code == krt::id::Ok)
            grid = dialog.Grid();
        return code;
    }
    static void Type(CSnapGridDialog& dialog, std::uint32_t id, const QString& text)
    {
        auto* edit = Find<QLineEdit>(dialog, id);
        edit->setText(text);
        // Qt does not emit editingFinished for setText, so leaving the field is played by hand;
        // the dialog stores and reformats the value in response.
        emit edit->editingFinished();
    }
};

TEST_F(SnapGrid, AGridThatFollowsTheSnapOpensSoAndKeepsFollowingWhileFieldsAreEdited)
{
    CGrid grid;
    grid.SetSnap(true, 0, 0, 5, 5, 0);
    grid.SetGridBySnap();
    ASSERT_EQ(Run(grid,
                  [](CSnapGridDialog& dialog, int) {
                      EXPECT_TRUE(Find<QRadioButton>(dialog, CSnapGridDialog::kGridBySnap)->isChecked());
                      EXPECT_FALSE(Find<QLineEdit>(dialog, CSnapGridDialog::kGridX)->isEnabled());
                      Type(dialog, CSnapGridDialog::kAngle, "45");
                      EXPECT_EQ(Find<QLineEdit>(dialog, CSnapGridDialog::kAngle)->text(), "45.000000");
                      Type(dialog, CSnapGridDialog::kSpacingX, "2.5");
                      // The refused 0 leaves the stored spacing at 5. A valid text is typed again
                      // before OK, which checks the fields once more.
                      Type(dialog, CSnapGridDialog::kSpacingY, "0"); // refused silently
                      EXPECT_EQ(dialog.Grid().snapSpacingY, 5.0);
                      Type(dialog, CSnapGridDialog::kSpacingY, "5");
                      return krt::id::Ok;
                  }),
              krt::id::Ok);
    // The field takes degrees and the grid holds radians: 45 becomes pi / 4.
    EXPECT_DOUBLE_EQ(grid.snapAngle, std::numbers::pi / 4);
    EXPECT_EQ(grid.snapSpacingX, 2.5);
    EXPECT_EQ(grid.snapSpacingY, 5.0);
    EXPECT_TRUE(grid.IsGridBySnap());
    EXPECT_TRUE(messages.empty());
}

TEST_F(SnapGrid, ClearingTheSnapFreesAFollowingGrid)
{
    // The text the grid fields show when the snap goes off decides the free spacing: "4" gives 4,
    // an empty field gives 10.
    for (const char* shown : {"", "4"}) {
        CGrid grid;
        grid.SetSnap(true, 0, 0, 5, 5, 0);
        grid.SetGridBySnap();
        Run(grid, [shown](CSnapGridDialog& dialog, int) {
            // Set directly, without editingFinished, so the texts are only shown and not stored
            // until the snap is cleared.
            Find<QLineEdit>(dialog, CSnapGridDialog::kGridX)->setText(shown);
            Find<QLineEdit>(dialog, CSnapGridDialog::kGridY)->setText(shown);
            // The snap was on, so this click turns it off. A grid cannot follow a snap that is
            // off, so the choice falls to the free grid and the other one is disabled.
            Click(dialog, CSnapGridDialog::kSnapOn);
            EXPECT_TRUE(Find<QRadioButton>(dialog, CSnapGridDialog::kFreeGrid)->isChecked());
            EXPECT_FALSE(Find<QRadioButton>(dialog, CSnapGridDialog::kGridBySnap)->isEnabled());
            return krt::id::Ok;
        });
        const double expected = *shown ? 4.0 : 10.0;
        EXPECT_EQ(grid.gridSpacingX, expected) << shown;
        EXPECT_EQ(grid.gridSpacingY, expected);
        EXPECT_FALSE(grid.snapOn);
    }
}

TEST_F(SnapGrid, OkRefusesABadFieldInOrderAndKeepsTheDialogOpen)
{
    CGrid grid;
    grid.SetSnap(true, 0, 0, 5, 5, 0);
    grid.SetGrid(true, 3, 3);
    int rounds = 0;
    // Three rounds: OK with base Y and grid X both bad, OK with base Y mended, then Cancel. Each
    // refusal gives one message, for the first bad field only, hence two messages.
    const int code = Run(grid, [&rounds](CSnapGridDialog& dialog, int round) {
        rounds = round + 1;
        if (round == 0) {
            Find<QLineEdit>(dialog, CSnapGridDialog::kBaseY)->setText("abc");
            Find<QLineEdit>(dialog, CSnapGridDialog::kGridX)->setText("0");
            return krt::id::Ok;
        }
        if (round == 1) {
            // The refused field has its text selected, which shows that base Y was checked before
            // grid X.
            EXPECT_TRUE(Find<QLineEdit>(dialog, CSnapGridDialog::kBaseY)->hasSelectedText());
            Find<QLineEdit>(dialog, CSnapGridDialog::kBaseY)->setText("7");
            return krt::id::Ok;
        }
        return krt::id::Cancel;
    });
    EXPECT_EQ(code, krt::id::Cancel);
    EXPECT_EQ(rounds, 3);
    EXPECT_THAT(messages, ElementsAre("Valore inserito non valido!", "Valore inserito non valido!"));
}

TEST_F(SnapGrid, AValueConfirmedWithEnterIsStoredByOk)
{
    CGrid grid;
    grid.SetSnap(true, 0, 0, 5, 5, 0);
    Run(grid, [](CSnapGridDialog& dialog, int) {
        auto* edit = Find<QLineEdit>(dialog, CSnapGridDialog::kBaseX);
        edit->setFocus();
        edit->setText("12.5");
        // Must follow setText, which clears the modified flag in Qt. No editingFinished is sent,
        // so it is OK itself that has to store the text.
        edit->setModified(true); // typed, not yet stored
        return krt::id::Ok;
    });
    EXPECT_EQ(grid.snapBase.x, 12.5);
}

} // namespace
} // namespace options::test
