// The text-style dialog: every edit reaches the style at once, OK records the run and Cancel undoes it.
#include "StyleFixture.h"

#include "core/CQUOR.h"
#include "view/CQUORView.h"

#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/textstyle/CTextStyleDialog.h"
#include "platform/model/data/CData.h"
#include "platform/model/fonts/CFontTable.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"
#include "view/fonts/CFontFoo.h"
#include "view/fonts/CFontTruetype.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <gmock/gmock.h>

#include <numbers>

namespace styles::test {
namespace {

using Dlg = CTextStyleDialog;
using testing::ElementsAre;

// Gives the tests the document's current style as `style`, and a font table holding one font of
// each kind they choose between. A test calls Run, which blocks until the dialog has closed, and
// then checks `style`.
class TextStyleDialog : public StyleDialogs
{
protected:
    void SetUp() override
    {
        StyleDialogs::SetUp();
        qor::CFontTable& fonts = qor::CFontTable::GetInstance();
        fonts.Add(krt::MakeRef<view::CFontFoo>(krt::String("Txt")).get());
        fonts.Add(krt::MakeRef<view::CFontTruetype>(krt::String("DejaVu Sans")).get());
        // Degrees counted counter-clockwise from east.
        SetAngleSystem(Doc(), IAngleConverter::Degrees, 0.0, false);
        style = GetCurStyle(Doc());
        // A failed ASSERT here makes GoogleTest skip the test body, so the tests use `style`
        // without a null check.
        ASSERT_NE(style, nullptr);
    }
    void TearDown() override
    {
        // The font table is a singleton that outlives the fixture, so fonts left in it would still
        // be there for the next test.
        qor::CFontTable::GetInstance().RemoveAll();
        StyleDialogs::TearDown();
    }
    // Runs the dialog with the handler; the result of the run.
    int Run(Handler handler)
    {
        // Handlers pile up and the newest wins, so a test may call Run again with another handler;
        // the older ones, whose captured locals may be gone, are no longer reached.
        OnDialog(Dlg::kTemplate, std::move(handler));
        return ShowTextStyleDlg(&View(), Doc());
    }
    qor::CStyle* style = nullptr;
};

TEST_F(TextStyleDialog, OkStoresTheValuesTypedInTheFieldsAsOneUndoStep)
{
    EXPECT_EQ(Run([](krt::GDlg& dialog, int) {
                  // Typed, never left: OK takes them all the same.
                  Control<QLineEdit>(dialog, Dlg::kWidth).setText("2");
                  Control<QLineEdit>(dialog, Dlg::kHeight).setText("3.5");
                  // 355 degrees is stored as the slant 355 - 360 = -5.
                  Control<QLineEdit>(dialog, Dlg::kOblique).setText("355");
                  return krt::id::Ok;
              }),
              1);
    EXPECT_THAT(messages, testing::IsEmpty());
    EXPECT_EQ(style->GetWidthFactor(), 2.0);
    EXPECT_EQ(style->GetHeight(), 3.5);
    EXPECT_NEAR(style->GetOblique(), -5 * std::numbers::pi / 180, 1e-12);
    // A single Undo has to take back all three values.
    Undo();
    EXPECT_EQ(style->GetWidthFactor(), 1.0);
    EXPECT_EQ(style->GetHeight(), 0.0);
    EXPECT_EQ(style->GetOblique(), 0.0);
}

TEST_F(TextStyleDialog, OkRefusesAValueOutsideItsRangeAndStaysOpen)
{
    struct Case
    {
        std::uint32_t field;
        const char* text;
        qor::Str refusal; // Str::Warning for none
    };
    // Both width bounds, 0.01 and 100, are accepted themselves. A height of 0 passes while 1e-60
    // and -1 do not. An oblique counts as a signed slant: 275 is -85 and is refused like 85. An
    // accepted value stays in the style for the cases after it.
    const Case cases[] = {
        {Dlg::kWidth, "0.009", qor::Str::TstyWidthFactorInvalid},
        {Dlg::kWidth, "0.01", qor::Str::Warning},
        {Dlg::kWidth, "100", qor::Str::Warning},
        {Dlg::kWidth, "largo", qor::Str::TstyValueNotValid},
        {Dlg::kHeight, "-1", qor::Str::TstyHeightInvalid},
        {Dlg::kHeight, "1e-60", qor::Str::TstyHeightInvalid},
        {Dlg::kHeight, "0", qor::Str::Warning},
        // The limit lies a hair below 85 degrees.
        {Dlg::kOblique, "85", qor::Str::TstyObliqueInvalid},
        {Dlg::kOblique, "84.9999", qor::Str::Warning},
        {Dlg::kOblique, "-84.9999", qor::Str::Warning},
        {Dlg::kOblique, "275", qor::Str::TstyObliqueInvalid},
        {Dlg::kOblique, "obliquo", qor::Str::TstyValueNotValid},
    };
    for (const Case& c : cases) {
        messages.clear();
        int rounds = 0;
        const int result = Run([&](krt::GDlg& dialog, int round) {
            // A refused OK brings the handler back with round 1, where Cancel ends the run: result
            // 0 and rounds 2. An accepted OK ends it in round 0: result 1 and rounds 1.
            rounds = round + 1;
            if (round > 0)
                return krt::id::Cancel;
            Control<QLineEdit>(dialog, c.field).setText(c.text);
            return krt::id::Ok;
        });
        const bool refused = c.refusal != qor::Str::Warning;
        EXPECT_EQ(result, refused ? 0 : 1) << c.text;
        EXPECT_EQ(rounds, refused ? 2 : 1) << c.text;
        if (refused) {
            EXPECT_THAT(messages, ElementsAre(qor::LoadStr(c.refusal).str())) << c.text;
        }
    }
}

TEST_F(TextStyleDialog, TheObliqueAngleIsASlantWhateverTheAngleSystem)
{
    // Read as a direction, an upright 0 would show as 100 grads, since east lies a quarter turn
    // clockwise from north. For a slant only the unit counts: 5 typed is 5 grads, or 4.5 degrees.
    SetAngleSystem(Doc(), IAngleConverter::Grads, std::numbers::pi / 2, true); // north, clockwise
    Run([](krt::GDlg& dialog, int) {
        auto& oblique = Control<QLineEdit>(dialog, Dlg::kOblique);
        EXPECT_EQ(oblique.text().toDouble(), 0.0);
        oblique.setText("5");
        return krt::id::Ok;
    });
    EXPECT_NEAR(style->GetOblique(), 5 * std::numbers::pi / 200, 1e-12);
}

TEST_F(TextStyleDialog, OnlyATrueTypeFontOffersItsFaces)
{
    Run([](krt::GDlg& dialog, int) {
        auto& faces = Control<QComboBox>(dialog, Dlg::kFontStyle);
        Choose(dialog, Dlg::kFont, QVariant::fromValue(static_cast<void*>(qor::CFontTable::GetInstance().Get("Txt"))));
        EXPECT_FALSE(faces.isEnabled());
        EXPECT_EQ(faces.count(), 0);
        Choose(dialog, Dlg::kFont,
               QVariant::fromValue(static_cast<void*>(qor::CFontTable::GetInstance().Get("DejaVu Sans"))));
        EXPECT_TRUE(faces.isEnabled());
        // These are the entries' data in list order, not their indexes: 3 stands third and 2 last.
        // Choose looks an entry up by its data, so it does not depend on this order.
        EXPECT_THAT(EntryData(dialog, Dlg::kFontStyle), ElementsAre(0, 1, 3, 2));
        Choose(dialog, Dlg::kFontStyle, Dlg::kBoldItalic);
        return krt::id::Ok;
    });
    EXPECT_EQ(style->GetFontFile(), "DejaVu Sans");
    EXPECT_TRUE(style->IsBold());
    EXPECT_TRUE(style->IsItalic());
    Undo();
    EXPECT_FALSE(style->IsBold());
}

TEST_F(TextStyleDialog, NewStylesNeedAValidFreeNameAndCancelTakesThemBack)
{
    // Has to be registered before Run, which blocks. Each refused name brings the handler back
    // with the next round: the empty one is invalid, "standard" is taken, and "Titoli" is accepted
    // in round 2.
    OnDialog(CNewStyle_StyleNameDialog::kTemplate, [](krt::GDlg& ask, int round) {
        EXPECT_EQ(ask.windowTitle().toStdString(), "Nuovo stile di testo");
        const char* names[] = {"", "standard", "Titoli"};
        Control<QLineEdit>(ask, CNewStyle_StyleNameDialog::kName).setText(names[round]);
        return krt::id::Ok;
    });
    EXPECT_EQ(Run([this](krt::GDlg& dialog, int) {
                  // The name dialog opens and closes inside this click, so the new style is
                  // already selected and in the table on the next line. The list shows its name in
                  // capitals, yet Find still matches the mixed-case spelling.
                  ClickButton(dialog, Dlg::kNew);
                  auto& styles = Control<QComboBox>(dialog, Dlg::kStyle);
                  EXPECT_EQ(styles.currentText(), "TITOLI");
                  EXPECT_NE(qor::GetMainStyleTable(*Doc().GetData())->Find("Titoli"), nullptr);
                  EXPECT_TRUE(Control<QPushButton>(dialog, Dlg::kDelete).isEnabled());
                  return krt::id::Cancel;
              }),
              0);
    EXPECT_THAT(messages, ElementsAre(qor::LoadStr(qor::Str::TstyNameInvalid).str(),
                                      qor::LoadStr(qor::Str::TstyNameExists).str()));
    EXPECT_EQ(qor::GetMainStyleTable(*Doc().GetData())->Find("Titoli"), nullptr);
}

TEST_F(TextStyleDialog, EditsReachTheStyleAtOnceAndCancelPutsThemBack)
{
    Run([this](krt::GDlg& dialog, int) {
        // EnterText also raises editingFinished, and that is when the dialog passes the value to
        // the style and rewrites the field with six decimals; setText alone would not raise it.
        EnterText(dialog, Dlg::kWidth, "1.5");
        EXPECT_EQ(style->GetWidthFactor(), 1.5);
        EXPECT_EQ(Control<QLineEdit>(dialog, Dlg::kWidth).text(), "1.500000");
        EnterText(dialog, Dlg::kHeight, "-2"); // ignored on leaving
        EXPECT_EQ(style->GetHeight(), 0.0);
        Control<QCheckBox>(dialog, Dlg::kVertical).click();
        EXPECT_FALSE(style->IsHoriz());
        return krt::id::Cancel;
    });
    EXPECT_EQ(style->GetWidthFactor(), 1.0);
    EXPECT_TRUE(style->IsHoriz());
    // Cancel must put the values back without leaving an undo step behind.
    EXPECT_EQ(Transactions().GetNoUndo(), 0u);
}

} // namespace
} // namespace styles::test
