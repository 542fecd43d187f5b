// The line-width picker and the line-width settings: what they show, and what OK and Cancel store.
#include "DialogFixture.h"

#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/LineWidthControls.h"
#include "dialogs/common/LineWidthNames.h"
#include "dialogs/tables/LineWidthDialogs.h"
#include "dialogs/tables/TableDialogs.h"

#include <gmock/gmock.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

namespace dialogs::test {
namespace {

using Settings = CQUORLineWidthDialogDefault;

class LineWidthDialogs : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // These settings live in a singleton that outlasts the fixture, so each test sets them
        // anew and does not depend on what an earlier one stored.
        CSystemVars& vars = CSystemVars::GetInstance();
        vars.SetScaleLw(100);
        vars.SetDefaultLineWidth(qor::lw025);
        vars.SetUnitLw(true);
        vars.SetDisplayLw(false);
        SetCurLineWidth(*quor, qor::lwByLayer);
    }
    static void Choose(krt::GDlg& dialog, std::uint32_t list, int code)
    {
        // Rows are found by their width code, so the tests do not depend on the order of the list.
        auto* widths = Find<CQUORLineWidthList>(dialog, list);
        widths->setCurrentRow(widths->FindItemData(code));
    }
};

// The scale stays as read until the slider moves; a moved slider stores its own scale (position 8 is 105).
// The chosen current width and the application's settings are stored only on OK.
TEST_F(LineWidthDialogs, SettingsAreStoredOnlyOnOk)
{
    CSystemVars& vars = CSystemVars::GetInstance();
    OnDialog(Settings::kTemplate, [](krt::GDlg& dialog, int) {
        // A scale of 100 shows at position 8, whose own scale is 105. Reading the slider back on
        // OK without a move would therefore turn 100 into 105.
        EXPECT_EQ(Find<QSlider>(dialog, Settings::kSlider)->value(), 8);
        return krt::id::Ok;
    });
    ExecuteDialog(101);
    EXPECT_EQ(vars.GetScaleLw(), 100u);
    EXPECT_EQ(vars.GetDefaultLineWidth(), qor::lw025);
    EXPECT_EQ(GetCurLineWidth(*quor), qor::lwByLayer);

    OnDialog(Settings::kTemplate, [](krt::GDlg& dialog, int) {
        // The slider already stands at 8, and Qt reports no change when a slider is set to the
        // value it has. Going to 0 first makes the return to 8 a real move.
        Find<QSlider>(dialog, Settings::kSlider)->setValue(0);
        Find<QSlider>(dialog, Settings::kSlider)->setValue(8);
        Choose(dialog, Settings::kList, qor::lw050);
        Click(dialog, Settings::kDisplay);
        Click(dialog, Settings::kInches);
        return krt::id::Cancel;
    });
    // Everything was changed in the dialog before Cancel, so each check below would catch a
    // setting that is written too early.
    ExecuteDialog(101);
    EXPECT_EQ(vars.GetScaleLw(), 100u);
    EXPECT_EQ(GetCurLineWidth(*quor), qor::lwByLayer);
    EXPECT_FALSE(vars.GetDisplayLw());
    EXPECT_TRUE(vars.GetUnitLw());

    OnDialog(Settings::kTemplate, [](krt::GDlg& dialog, int) {
        Find<QSlider>(dialog, Settings::kSlider)->setValue(0);
        Find<QSlider>(dialog, Settings::kSlider)->setValue(8);
        Choose(dialog, Settings::kList, qor::lw050);
        // The label has to follow the list while the dialog is still open. Comparing only the
        // ending leaves room for a caption before the width's name.
        EXPECT_THAT(Find<QLabel>(dialog, Settings::kCurrent)->text().toStdString(),
                    testing::EndsWith(GetEnumStringLw(qor::lw050).str()));
        Click(dialog, Settings::kDisplay);
        Click(dialog, Settings::kInches);
        return krt::id::Ok;
    });
    ExecuteDialog(101);
    EXPECT_EQ(vars.GetScaleLw(), 105u);
    EXPECT_EQ(GetCurLineWidth(*quor), qor::lw050);
    // One click flips each setting from its value in SetUp: display goes from false to true, and
    // the unit flag from true to false.
    EXPECT_TRUE(vars.GetDisplayLw());
    EXPECT_FALSE(vars.GetUnitLw());
    // The list sets the current width only, so the default stays at lw025 although lw050 was
    // chosen.
    EXPECT_EQ(vars.GetDefaultLineWidth(), qor::lw025);
}

// A code outside the table (the layer page's "differing widths") is named like code 0 until a width is chosen,
// and comes back unchanged from OK without a choice; Cancel never writes.
TEST_F(LineWidthDialogs, PickerKeepsTheStartingCodeUntilAChoice)
{
    constexpr int kDiffering = -4;
    struct Case
    {
        int answer;
        int choice; // -100: none
        int expected;
    };
    // The runs cover OK without a choice, which gives back -4, OK with a choice, which gives
    // lw030, and Cancel after a choice, which must leave the caller's value alone.
    for (const Case& run : {Case{krt::id::Ok, -100, kDiffering}, Case{krt::id::Ok, qor::lw030, qor::lw030},
                            Case{krt::id::Cancel, qor::lw030, 77}}) {
        OnDialog(CDlgLineWidth::kTemplate, [&](krt::GDlg& dialog, int) {
            const std::string zero = GetEnumStringLw(0).str();
            EXPECT_THAT(Find<QLabel>(dialog, CDlgLineWidth::kOriginal)->text().toStdString(), testing::EndsWith(zero));
            EXPECT_THAT(Find<QLabel>(dialog, CDlgLineWidth::kNew)->text().toStdString(), testing::EndsWith(zero));
            if (run.choice != -100) {
                Choose(dialog, CDlgLineWidth::kList, run.choice);
                EXPECT_THAT(Find<QLabel>(dialog, CDlgLineWidth::kNew)->text().toStdString(),
                            testing::EndsWith(GetEnumStringLw(static_cast<std::uint32_t>(run.choice)).str()));
            }
            return run.answer;
        });
        // 77 is neither the starting code nor the chosen one, so a write to the output on Cancel
        // cannot go unnoticed.
        int code = 77;
        EXPECT_EQ(RunDlgLineWidth(nullptr, *quor, nullptr, kDiffering, code), run.answer);
        EXPECT_EQ(code, run.answer == krt::id::Ok ? run.expected : 77);
    }
}

} // namespace
} // namespace dialogs::test
