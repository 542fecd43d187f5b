// The value checks of dialog fields and the modal entry dialogs: one number, two numbers, an integer, a text,
// and the yes / yes to all / no / no to all question.
#include "DialogFixture.h"

#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "dialogs/common/CGetStringDialog.h"
#include "dialogs/common/EntryDialogs.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

namespace dialogs::test {
namespace {

// The one-value template serves both the decimal and the integer entry.
constexpr std::uint32_t kOneValue = 10267, kTwoValues = 10281, kYesNoAll = 10282;
// kEdit is the field of the one-value and text dialogs; the numbered two belong to the two-value
// dialog.
constexpr std::uint32_t kEdit = 3000, kEdit1 = 3561, kEdit2 = 3563;

// Tests script the answers to a dialog before calling the function that opens it. A refused OK
// runs the handler again with the next round number, so the count of rounds tells how often the
// dialog stayed open.
class ValueEntry : public DialogTest
{
protected:
    // Answers the dialog of the template with each text in turn (OK), then cancels; the rounds it took.
    void Answer(std::uint32_t templateId, std::vector<std::vector<QString>> texts)
    {
        rounds = 0;
        // The texts are captured by value because the handler runs after Answer has returned.
        OnDialog(templateId, [this, templateId, texts](krt::GDlg& dialog, int round) {
            rounds = round + 1;
            // Once the texts are used up the dialog is cancelled, so one that goes on refusing
            // ends in a failed check and not in an endless loop.
            if (round >= static_cast<int>(texts.size()))
                return krt::id::Cancel;
            // Only the first id depends on the template; the second is reached just by rounds that
            // give two texts.
            const std::uint32_t ids[] = {templateId == kTwoValues ? kEdit1 : kEdit, kEdit2};
            for (std::size_t i = 0; i < texts[round].size(); ++i)
                Find<QLineEdit>(dialog, ids[i])->setText(texts[round][i]);
            return krt::id::Ok;
        });
    }
    int rounds = 0;
};

// The leading number is taken and what follows is ignored, so "7xyz" is 7. A result of 0 counts
// only if the text is itself a form of zero: "0e5" and "." pass, while "0,5" and "abc" do not.
// From 1e100 upwards, in either sign, there is no value.
TEST_F(ValueEntry, TheNumberRule)
{
    struct Case
    {
        const char* text;
        std::optional<double> read;
    };
    const Case cases[] = {
        {"0", 0.0},
        {"+0", 0.0},
        {"-0.0", 0.0},
        {"0e5", 0.0},
        {".", 0.0},
        {"7xyz", 7.0},
        {"-2.5e3", -2500.0},
        {"abc", std::nullopt},
        {" 0", std::nullopt},
        {"0,5", std::nullopt},
        {"", std::nullopt},
        {"1e100", std::nullopt},
        {"-1e100", std::nullopt},
    };
    // The quotes keep the empty text and the leading blank visible in a failure report.
    for (const Case& c : cases)
        EXPECT_EQ(ReadFieldNumber(c.text), c.read) << '"' << c.text << '"';
}

TEST_F(ValueEntry, OneNumberKeepsTheDialogOpenUntilTheFlagsAllowIt)
{
    // A length or factor above 0.
    Answer(kOneValue, {{"0"}, {"-1"}, {"0.001"}});
    double value = 5;
    // The three flags allow negative, zero and positive values, in that order. Here only positive
    // ones pass: "0" and "-1" are refused and the third round ends the dialog.
    EXPECT_EQ(DlgGetDouble(view.get(), "Inserisci il diametro", &value, false, false, true), krt::id::Ok);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(value, 0.001);
    // Not below 0.
    Answer(kOneValue, {{"-0.5"}, {"0"}});
    // With zero allowed as well, "-0.5" is refused and "0" closes the dialog in round two.
    EXPECT_EQ(DlgGetDouble(view.get(), "Larghezza", &value, false, true, true), krt::id::Ok);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(value, 0.0);
    // Within bounds, both inclusive; a refused text is selected again and nothing is said.
    OnDialog(kOneValue, [](krt::GDlg& dialog, int round) {
        auto* edit = Find<QLineEdit>(dialog, kEdit);
        if (round == 1) {
            EXPECT_EQ(edit->selectedText(), "1.5");
        }
        edit->setText(round == 0 ? "1.5" : "1");
        return krt::id::Ok;
    });
    // 1.5 lies above the upper bound and keeps the dialog open; 1 equals it and is accepted.
    EXPECT_EQ(DlgGetDoubleRange(view.get(), "Fattore", &value, 0, 1), krt::id::Ok);
    EXPECT_EQ(value, 1.0);
    // Covers all three dialogs above: their refusals are silent.
    EXPECT_THAT(messages, testing::IsEmpty());
}

TEST_F(ValueEntry, AnIncomingNonValueShowsNothingAndCancelKeepsTheValue)
{
    OnDialog(kOneValue, [](krt::GDlg& dialog, int) {
        EXPECT_EQ(dialog.windowTitle(), "Inserisci il raggio");
        EXPECT_EQ(Find<QLabel>(dialog, 4904)->text(), "Inserisci valore:");
        EXPECT_EQ(Find<QLineEdit>(dialog, kEdit)->text(), "");
        Find<QLineEdit>(dialog, kEdit)->setText("4");
        return krt::id::Cancel;
    });
    // Beyond the 1e100 limit for field numbers, so the field opens empty. The 4 typed before
    // Cancel must not reach the variable.
    double value = 1.7e200;
    EXPECT_EQ(DlgGetDouble(view.get(), "Inserisci il raggio", &value, true, true, true), krt::id::Cancel);
    EXPECT_EQ(value, 1.7e200);
}

TEST_F(ValueEntry, TwoNumbersAreWrittenOnlyWhenBothPass)
{
    krt::GDlg* running = nullptr;
    krt::GDlg* seen = nullptr;
    OnDialog(kTwoValues, [&](krt::GDlg& dialog, int round) {
        // Samples the caller's pointer while the dialog is open. It must be set during the run and
        // null again once the function has returned.
        seen = running;
        auto* first = Find<QLineEdit>(dialog, kEdit1);
        auto* second = Find<QLineEdit>(dialog, kEdit2);
        if (round == 0) {
            EXPECT_EQ(Find<QLabel>(dialog, 3560)->text(), "Larghezza iniziale");
            EXPECT_EQ(Find<QLabel>(dialog, 3562)->text(), "Larghezza finale");
            EXPECT_EQ(first->text(), "2");
            EXPECT_EQ(second->text(), "");
            // Accepted in the first round and left in the field, so the second round only has to
            // retype the other number.
            first->setText("3");
            second->setText("0"); // the second may not be 0
        } else {
            // Focus goes to the field that failed, with its text selected for overtyping.
            EXPECT_EQ(dialog.focusWidget(), second);
            EXPECT_EQ(second->selectedText(), "0");
            second->setText("4");
        }
        return krt::id::Ok;
    });
    double a = 2;
    // Not a value for the dialog, so the second field starts empty.
    double b = 1e100;
    // The flags come in pairs, first number then second: negative for neither, zero for the first
    // alone, positive for both. Read as two groups of three they would wrongly allow the second to
    // be 0.
    EXPECT_EQ(DlgGetTwoDouble(view.get(), &running, "Larghezze", "Larghezza iniziale", "Larghezza finale", &a, &b,
                              false, false, true, false, true, true),
              krt::id::Ok);
    EXPECT_EQ(a, 3.0);
    EXPECT_EQ(b, 4.0);
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(running, nullptr);
}

TEST_F(ValueEntry, AnIntegerIsReadLikeTheCRunTime)
{
    // "0" is a value; a text that reads as 0 but holds more is not; outside the bounds stays open.
    OnDialog(kOneValue, [](krt::GDlg& dialog, int round) {
        auto* edit = Find<QLineEdit>(dialog, kEdit);
        if (round == 0) {
            EXPECT_EQ(edit->text(), "12");
        }
        // One text for each round. "0x" reads as 0 but holds more, "99" exceeds 50 and "" is no
        // number; "0" has to be accepted in the fourth round, as there is no fifth text.
        const char* texts[] = {"0x", "99", "", "0"};
        edit->setText(texts[round]);
        return krt::id::Ok;
    });
    int value = 12;
    EXPECT_EQ(DlgGetLong(view.get(), "Numero", &value, 0, 50), krt::id::Ok);
    EXPECT_EQ(value, 0);
}

TEST_F(ValueEntry, YesNoAllRemembersAToAllAnswer)
{
    // Captured by reference, so the one handler presses a different button for each case of the
    // loop.
    int answer = 3601;
    int shown = 0;
    OnDialog(kYesNoAll, [&](krt::GDlg& dialog, int) {
        ++shown;
        EXPECT_EQ(Find<QLabel>(dialog, 3604)->text(), "Sovrascrivere il file?");
        Click(dialog, static_cast<std::uint32_t>(answer));
        return 0;
    });
    struct Case
    {
        int button;
        int result;
        int remembered;
    };
    // Yes gives 6, no gives 7 and cancel 2. The to-all buttons return the same 6 or 7 and also set
    // remembered, to 1 for yes and 2 for no.
    for (const Case c : {Case{3601, 6, 0}, Case{3603, 7, 0}, Case{2, 2, 0}, Case{3602, 6, 1}, Case{3600, 7, 2}}) {
        answer = c.button;
        int remembered = 0;
        EXPECT_EQ(DlgYesNoAll(view.get(), "Attenzione", "Sovrascrivere il file?", &remembered), c.result) << c.button;
        EXPECT_EQ(remembered, c.remembered) << c.button;
        // A to-all answer is given again without asking.
        const int before = shown;
        // Called with the remembered value still set, the function must repeat the result, and the
        // unchanged count proves that no window opened.
        if (remembered != 0) {
            EXPECT_EQ(DlgYesNoAll(view.get(), "Attenzione", "Sovrascrivere il file?", &remembered), c.result);
            EXPECT_EQ(shown, before);
        }
    }
}

// Unlike the modal dialogs, these checks announce each refusal. The four refusals below produce
// the four messages compared at the end, in the same order.
TEST_F(ValueEntry, FieldChecksSayWhyAndSelectTheText)
{
    QWidget window;
    QLineEdit edit(&window);
    double value = 9;
    edit.setText("abc");
    EXPECT_FALSE(CheckEditDouble(edit, false, &value));
    edit.setText("0");
    // The flag demands a value above 0. Without it the same "0" passes on the next line, where a
    // null result pointer asks for the check alone.
    EXPECT_FALSE(CheckEditDouble(edit, true, &value));
    EXPECT_TRUE(CheckEditDouble(edit, false, nullptr));
    edit.setText("1.5");
    EXPECT_FALSE(CheckEditDoubleRange(edit, 0, 1, &value));
    EXPECT_EQ(edit.selectedText(), "1.5");
    edit.setText("1");
    EXPECT_TRUE(CheckEditDoubleRange(edit, 0, 1, &value));
    EXPECT_EQ(value, 1.0);
    edit.setText("   ");
    krt::String text("kept");
    // With trimming on, blanks count as empty, and the refusal leaves the caller's string alone.
    EXPECT_FALSE(GetEditTextNotEmpty(edit, &text, true));
    EXPECT_EQ(text, "kept");
    // Without trimming the same three blanks are accepted.
    EXPECT_TRUE(CheckEditNotEmpty(edit, false));
    edit.setText(" Muri ");
    EXPECT_TRUE(GetEditTextNotEmpty(edit, &text, true));
    EXPECT_EQ(text, "Muri");
    EXPECT_THAT(messages, testing::ElementsAre("Valore inserito non valido!", "Il valore deve essere positivo.",
                                               "Il valore non e' compreso tra 0.000000 e 1.000000",
                                               "Il campo non puo' essere vuoto"));
}

TEST_F(ValueEntry, ObliqueAnglesWithin85Degrees)
{
    // Degrees counted from a zero base, so the typed number is the angle itself.
    SetAngleSystem(*quor, IAngleConverter::Degrees, 0.0, false);
    QWidget window;
    QLineEdit edit(&window);
    struct Case
    {
        const char* text;
        bool passes;
        double degrees;
    };
    // The limit itself is excluded: 84.9999 passes and 85 does not. Angles are first brought into
    // the range around 0, so 280 becomes 280 - 360 = -80 and passes, while 180 stays outside.
    for (const Case c : {Case{"84.9999", true, 84.9999}, Case{"-84.9999", true, -84.9999}, Case{"85", false, 0},
                         Case{"280", true, -80}, Case{"180", false, 0}}) {
        edit.setText(c.text);
        double radians = 0;
        double typed = 0;
        EXPECT_EQ(CheckEditAngleWithin85(*quor, edit, &radians, &typed), c.passes) << c.text;
        if (c.passes) {
            EXPECT_NEAR(radians * 180 / std::numbers::pi, c.degrees, 1e-9) << c.text;
            // The second output keeps the number as typed: 280 here, although the radians stand
            // for -80.
            EXPECT_EQ(typed, std::stod(c.text));
        }
    }
    EXPECT_THAT(messages, testing::Each(testing::StartsWith("Il valore deve essere compreso tra -85 e 85 gradi")));
    // Each also holds for an empty list, so the count is needed to show that 85 and 180 were both
    // reported.
    EXPECT_EQ(messages.size(), 2u);
}

// The result is true although nothing changed, so a caller cannot take OK to mean a new text.
TEST_F(ValueEntry, AnEmptiedTextKeepsThePreviousOneAndStillEndsWithOk)
{
    OnDialog(CGetStringDialog::kTemplate, [](krt::GDlg& dialog, int) {
        auto* edit = Find<QLineEdit>(dialog, kEdit);
        // The present text opens fully selected, so typing replaces it.
        EXPECT_EQ(edit->selectedText(), "Piano 1");
        edit->clear();
        return krt::id::Ok;
    });
    krt::String value("Piano 1");
    EXPECT_TRUE(DlgGetString(view.get(), "Rinomina", "Nome:", value));
    EXPECT_EQ(value, "Piano 1");
}

TEST_F(ValueEntry, TableNamesStayLegal)
{
    CACADValidator validator;
    for (const auto& [name, legal] : {std::pair{"Muri esterni", true}, std::pair{"Muri<2>", false},
                                      std::pair{"", false}, std::pair{"a|b", false}}) {
        // validate takes its text and position by non-const reference, so both need variables of
        // their own.
        QString text = QString::fromUtf8(name);
        int position = 0;
        // Anything short of Acceptable counts as illegal, including a state the validator would
        // still let the user type through.
        EXPECT_EQ(validator.validate(text, position) == QValidator::Acceptable, legal) << name;
    }
    CACADValidator::error(view.get());
    EXPECT_THAT(messages, testing::ElementsAre("Nome del piano non valido.\n\nIl nome deve essere unico."));
}

} // namespace
} // namespace dialogs::test
