// The plot-pen table: widths by list and by the width dialogs, written to the settings only by OK.
#include "SeamFixture.h"

#include "core/CSystemVars.h"
#include "dialogs/pens/CQUORPenSettings.h"

#include <gmock/gmock.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>

namespace options::test {
namespace {

using testing::ElementsAre;

// Each test fills the default printer's pen table, works the dialog in a callback and then reads
// the table again, so it sees what the dialog wrote and not only what it showed.
class Pens : public SeamTest
{
protected:
    CPrinterProperty& Table() { return *CSystemVars::GetInstance().GetDefaultPrinter(); }
    // Registers the handler before doModal, because the handler is looked up by template while the
    // dialog runs. The round is not passed on, so the work would run again if the dialog stayed
    // open after its answer.
    int Run(std::function<int(CQUORPenSettings&)> work)
    {
        OnDialog(CQUORPenSettings::kTemplate,
                 [work](krt::GDlg& dialog, int) { return work(static_cast<CQUORPenSettings&>(dialog)); });
        CQUORPenSettings dialog(quor.get(), nullptr);
        return dialog.doModal();
    }
    // Answers the width dialogs with this text (and, for all pens, "Inserisci valore:" when given a text).
    void AnswerWidth(std::uint32_t templateId, std::optional<std::string> text)
    {
        // The text is captured by value because the handler outlives this call. A refused width
        // asks for another round, and Cancel there ends it instead of giving the same bad text
        // again.
        OnDialog(templateId, [text](krt::GDlg& dialog, int round) {
            if (round > 0)
                return krt::id::Cancel;
            if (text) {
                // The button is looked up without an assertion, so this helper also serves a width
                // dialog that lacks it.
                if (auto* enter = Find<QRadioButton>(dialog, CPenWidthDialog::kEnterValue))
                    enter->click();
                Find<QLineEdit>(dialog, CPenWidthDialog::kEdit)->setText(QString::fromStdString(*text));
            }
            return krt::id::Ok;
        });
    }
    static void Choose(CQUORPenSettings& dialog, std::int64_t data)
    {
        CQUORLineWidthComboPen& combo = dialog.WidthCombo();
        combo.setCurrentIndex(combo.FindItemData(data));
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit combo.activated(combo.currentIndex());
    }
};

TEST_F(Pens, AWidthNearAStandardOneSelectsItAndAnotherGetsItsOwnEntry)
{
    // 0.351 still counts as the standard width at index 9, while 0.36 matches none. That is why
    // pen 3 is given 0.36 below: it needs the extra entry.
    EXPECT_EQ(CQUORPenSettings::StandardIndex(0.351), 9);
    EXPECT_FALSE(CQUORPenSettings::StandardIndex(0.36));
    Table().Pen(3) = {0.36, 0x0000FF, true};
    Run([](CQUORPenSettings& dialog) {
        // Rows count from 0 and pens from 1, so row 2 is pen 3 and row 254 is pen 255.
        dialog.List().selectRow(2);
        EXPECT_EQ(dialog.SelectedPen(), 3);
        EXPECT_EQ(dialog.WidthCombo().CurrentData(), CQUORLineWidthComboPen::kOther);
        EXPECT_DOUBLE_EQ(dialog.WidthCombo().OtherWidth(), 0.36);
        Choose(dialog, 7); // 0.25 mm
        EXPECT_EQ(dialog.WidthCombo().FindItemData(CQUORLineWidthComboPen::kOther), -1);
        return krt::id::Cancel;
    });
    EXPECT_DOUBLE_EQ(Table().Pen(3).width, 0.36); // Cancel wrote nothing
}

TEST_F(Pens, SetAllWithoutASelectedPenSetsEveryPenAndLeavesTheComboDisabled)
{
    AnswerWidth(CPenWidthDialog::kAllTemplate, "0.25");
    ASSERT_EQ(Run([](CQUORPenSettings& dialog) {
                  Click(dialog, CQUORPenSettings::kSetAll);
                  EXPECT_FALSE(dialog.WidthCombo().isEnabled());
                  EXPECT_EQ(dialog.List().item(254, 3)->text(), "0.250000");
                  return krt::id::Ok;
              }),
              krt::id::Ok);
    EXPECT_DOUBLE_EQ(Table().Pen(1).width, 0.25);
    EXPECT_TRUE(Table().Pen(255).overrideWidth);
    // Pen 0 has no row in the list, and setting all pens leaves it alone.
    EXPECT_FALSE(Table().Pen(0).overrideWidth);
}

TEST_F(Pens, FromEntityForAllKeepsTheWidths)
{
    Table().Pen(5) = {0.7, 0, true};
    // Without a text the width dialog is accepted as it opens, which here means "Da entità".
    AnswerWidth(CPenWidthDialog::kAllTemplate, std::nullopt);
    Run([](CQUORPenSettings& dialog) {
        dialog.List().selectRow(4);
        Click(dialog, CQUORPenSettings::kSetAll);
        EXPECT_EQ(dialog.List().item(4, 3)->text(), "Da entità");
        EXPECT_EQ(dialog.WidthCombo().CurrentData(), CQUORLineWidthComboPen::kByEntity);
        return krt::id::Ok;
    });
    // Only the override flag is cleared; the 0.7 stays stored beneath it.
    EXPECT_DOUBLE_EQ(Table().Pen(5).width, 0.7);
    EXPECT_FALSE(Table().Pen(5).overrideWidth);
}

TEST_F(Pens, TypedWidthsInInchesAreStoredInMillimetresAndBadOnesRefused)
{
    // With false, typed widths are inches: 0.01 becomes 0.01 * 25.4 = 0.254 mm.
    CSystemVars::GetInstance().SetUnitLw(false);
    struct Case
    {
        const char* text;
        bool accepted;
    } const cases[] = {{"0.01", true}, {"0", true}, {"-0.1", false}, {"abc", false}, {"", false}};
    for (const Case& c : cases) {
        // Starting again from 1.0 tells a refused text, which leaves 1.0, from an accepted "0".
        Table().Pen(1) = {1.0, 0, true};
        // Each pass adds another handler for the same template. The newest one answers, so the
        // text of an earlier pass is not used again.
        AnswerWidth(CPenWidthDialog::kOneTemplate, c.text);
        Run([](CQUORPenSettings& dialog) {
            dialog.List().selectRow(0);
            Choose(dialog, CQUORLineWidthComboPen::kEnter);
            return krt::id::Ok;
        });
        const double expected = !c.accepted ? 1.0 : std::string(c.text) == "0" ? 0.0 : 0.254;
        EXPECT_NEAR(Table().Pen(1).width, expected, 1e-12) << c.text;
    }
}

TEST_F(Pens, BlackAndWhiteIsSetOnlyByOk)
{
    CSystemVars::GetInstance().SetForceBlackColor(false);
    Run([](CQUORPenSettings& dialog) {
        Click(dialog, CQUORPenSettings::kBlackWhite);
        return krt::id::Cancel;
    });
    EXPECT_FALSE(CSystemVars::GetInstance().GetForceBlackColor());
    // Cancel left the setting off, so the same click turns it on again in this second dialog, and
    // OK stores it.
    Run([](CQUORPenSettings& dialog) {
        Click(dialog, CQUORPenSettings::kBlackWhite);
        return krt::id::Ok;
    });
    EXPECT_TRUE(CSystemVars::GetInstance().GetForceBlackColor());
}

} // namespace
} // namespace options::test
