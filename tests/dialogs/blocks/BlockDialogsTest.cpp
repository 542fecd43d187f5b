/*
 * Runs the insert, block list, make-block and attribute dialogs without a user and checks what
 * they refuse, what they report and what they write back. A test prepares blocks and variables,
 * registers an answerer with OnDialog and then runs the dialog. The answerer works the controls
 * and returns the button to press. An OK that is refused brings the answerer back with the next
 * round, counted from 0, so many answerers press OK at round 0 and Cancel after it, which also
 * ends the loop. Message boxes end up in messages, which tests with several runs clear between
 * them.
 */
#include "dialogs/DialogFixture.h"

#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/blocks/AttributeEntry.h"
#include "dialogs/blocks/BlockListDialog.h"
#include "dialogs/blocks/CQUORInsertDialog.h"
#include "dialogs/blocks/CQUORMakeBlockDialog.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/TableFunctions.h"
#include "support/ModelEntities.h"

#include <gmock/gmock.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <numbers>

namespace {

using dialogs::test::Click;
using dialogs::test::DialogTest;
using krt::geom::PNT_3D;
using testing::ElementsAre;
using testing::IsEmpty;

// The block list and the attribute dialog are run through free functions, so their template
// numbers stand here; the other tests take kTemplate from the dialog's class.
constexpr std::uint32_t kBlockList = 10260;
constexpr std::uint32_t kAttributeDialog = 10262;

// Adds to the dialog fixture a way to make blocks and the variables an insert dialog works on.
// Those variables are members, so within one test a second RunInsert starts from what the first
// one left.
class BlockDialogs : public DialogTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because the next line already works on quor.
        DialogTest::SetUp();
        SetAngleSystem(*quor, 0, 0.0, false); // degrees from east, counter-clockwise
    }
    // Puts a block straight into the document's main table, without a dialog. The local Ref ends
    // with the method, so the returned pointer is borrowed and counts on the table to hold the
    // block.
    qor::CBlock* AddBlock(const char* name, std::uint32_t flags = 0, bool isPrivate = false)
    {
        // A private block is marked twice, by the Private bit in the flags and by the last
        // argument; both come from isPrivate, so they cannot disagree.
        krt::Ref<qor::CBlock> block = qor::CBlock::Create(name, {}, flags | (isPrivate ? qor::itemflag::Private : 0u),
                                                          quor->GetData(), isPrivate);
        qor::GetMainBlockTable(*quor->GetData())->Add(block.get());
        return block.get();
    }
    static void Set(krt::GDlg& dialog, std::uint32_t id, const char* text)
    {
        dialog.Control<QLineEdit>(id)->setText(QString::fromUtf8(text));
    }
    // Gives the object name of the focused widget, which the tests compare with the control's
    // number written as text. Without a focused widget the result is an empty string, so a
    // comparison fails and nothing is dereferenced.
    static std::string Focused(krt::GDlg& dialog)
    {
        QWidget* focus = dialog.focusWidget();
        return focus ? focus->objectName().toStdString() : std::string();
    }

    // The insert dialog's variables.
    PNT_3D point{CQUORInsertDialog::kNotGiven, CQUORInsertDialog::kNotGiven, CQUORInsertDialog::kNotGiven};
    krt::String name;
    // Neutral scales in the order X, Y, Z: a test that sets no scale gets past the check against
    // 0.
    double scales[3] = {1.0, 1.0, 1.0};
    double rotation = 0.0;
    int RunInsert()
    {
        // The dialog works through pointers to the fixture's members. What a test stores in them
        // before the call is what the dialog opens with, and an accepted dialog leaves its results
        // there.
        CQUORInsertDialog dialog(view.get(), *quor, &point, &name, &scales[0], &scales[1], &scales[2], &rotation);
        return dialog.doModal();
    }
};

// Only Z is left at kNotGiven. It must open as an empty field, not as a number, and OK must then
// stop on it.
TEST_F(BlockDialogs, InsertRefusesAMissingCoordinateOnItsField)
{
    AddBlock("CASA");
    name = "CASA";
    point.x = 4;
    point.y = 5;
    std::vector<std::string> shown;
    std::vector<std::string> focus;
    OnDialog(CQUORInsertDialog::kTemplate, [&](krt::GDlg& dialog, int round) {
        // Round 0 reads the fields as the dialog filled them, before OK is pressed. Round 1 comes
        // after the refusal, when the focus shows which field was refused.
        if (round == 0)
            shown = {dialog.Control<QLineEdit>(CQUORInsertDialog::kX)->text().toStdString(),
                     dialog.Control<QLineEdit>(CQUORInsertDialog::kZ)->text().toStdString()};
        else
            focus.push_back(Focused(dialog));
        return round < 1 ? krt::id::Ok : krt::id::Cancel;
    });
    EXPECT_EQ(RunInsert(), krt::id::Cancel);
    ASSERT_EQ(shown.size(), 2u);
    // Compared as a number, so the count of decimals in the field does not matter.
    EXPECT_EQ(std::stod(shown[0]), 4);
    EXPECT_EQ(shown[1], "");
    EXPECT_THAT(messages, ElementsAre("Coordinata non valida."));
    EXPECT_THAT(focus, ElementsAre(std::to_string(CQUORInsertDialog::kZ)));
}

TEST_F(BlockDialogs, InsertNamesTheBlockFirstAndRefusesReservedBlocks)
{
    AddBlock("*U1", qor::itemflag::Anonymous);
    AddBlock("NASCOSTO", 0, true);
    // Four names that cannot be inserted: none at all, an anonymous block, a private block and one
    // that is not in the table. They all get the same message.
    for (const char* typed : {"", "*U1", "NASCOSTO", "MANCA"}) {
        messages.clear();
        OnDialog(CQUORInsertDialog::kTemplate, [&](krt::GDlg& dialog, int round) {
            Set(dialog, CQUORInsertDialog::kName, typed);
            // With an empty name the coordinates stay ungiven too. Two things are then wrong, and
            // the single message about the block shows that the name is checked before the
            // coordinates. For the other names the point is filled in, so the name alone can be
            // refused.
            if (*typed)
                for (std::uint32_t id : {CQUORInsertDialog::kX, CQUORInsertDialog::kY, CQUORInsertDialog::kZ})
                    Set(dialog, id, "0");
            return round < 1 ? krt::id::Ok : krt::id::Cancel;
        });
        RunInsert();
        EXPECT_THAT(messages, ElementsAre("Blocco non valido")) << typed;
    }
}

// A scale of 0, typed or left empty, would collapse the insert; a negative one mirrors it.
TEST_F(BlockDialogs, InsertRefusesAScaleOfZeroAndTakesANegativeOne)
{
    AddBlock("CASA");
    name = "CASA";
    point = {0, 0, 0};
    // An empty scale field counts as 0 and not as the 1 that the dialog opened with.
    for (const char* typed : {"0", ""}) {
        messages.clear();
        OnDialog(CQUORInsertDialog::kTemplate, [&](krt::GDlg& dialog, int round) {
            Set(dialog, CQUORInsertDialog::kScaleY, typed);
            return round < 1 ? krt::id::Ok : krt::id::Cancel;
        });
        EXPECT_EQ(RunInsert(), krt::id::Cancel) << typed;
        EXPECT_THAT(messages, ElementsAre("Valore inserito non valido!")) << typed;
    }
    // This answerer presses OK whatever the round, so it must type values that are accepted; a
    // refusal here would bring it back again and again.
    OnDialog(CQUORInsertDialog::kTemplate, [&](krt::GDlg& dialog, int) {
        Set(dialog, CQUORInsertDialog::kScaleY, "-2");
        Set(dialog, CQUORInsertDialog::kRotation, "90");
        return krt::id::Ok;
    });
    ASSERT_EQ(RunInsert(), krt::id::Ok);
    EXPECT_EQ(scales[1], -2.0);
    // The field takes degrees, as SetUp chose, while the variable holds radians: 90 becomes pi /
    // 2, about 1.5708.
    EXPECT_NEAR(rotation, std::numbers::pi / 2, 1e-12);
}

TEST_F(BlockDialogs, TheBlockListPreselectsByPrefixAndMayRequireAChoice)
{
    AddBlock("ALBERO");
    qor::CBlock* pozzo = AddBlock("POZZETTO");
    AddBlock("*D2", qor::itemflag::Anonymous);
    std::vector<std::string> listed;
    OnDialog(kBlockList, [&](krt::GDlg& dialog, int round) {
        auto* list = dialog.Control<QListWidget>(2700);
        if (round == 0) {
            // The same answerer serves both runs below, so the names of the first run are dropped
            // before the second one collects its own.
            listed.clear();
            for (int i = 0; i < list->count(); ++i)
                listed.push_back(list->item(i)->text().toStdString());
            return krt::id::Ok;
        }
        return krt::id::Cancel;
    });
    qor::CBlock* chosen = nullptr;
    // The lower-case "pozz" selects POZZETTO, so the prefix is matched without regard to case and
    // the OK of round 0 is enough to choose it.
    EXPECT_TRUE(RunSelectBlockDialog(quor.get(), view.get(), "pozz", true, &chosen));
    EXPECT_EQ(chosen, pozzo);
    // The anonymous *D2 is in the table but is not offered.
    EXPECT_THAT(listed, ElementsAre("ALBERO", "POZZETTO"));
    // Nothing chosen and a choice required: OK does nothing and the dialog stays.
    EXPECT_FALSE(RunSelectBlockDialog(quor.get(), view.get(), nullptr, true, &chosen));
    EXPECT_EQ(chosen, nullptr);
}

TEST_F(BlockDialogs, MakeBlockAsksAboutRedefiningBeforeAnEmptySelection)
{
    AddBlock("CASA");
    PNT_3D base;
    krt::String blockName = "CASA";
    bool keep = true;
    // The answer given to the question boxes. No to the redefinition keeps the dialog open, and
    // the single message shows that the question about the empty selection had not been reached.
    messageAnswer = krt::id::No;
    OnDialog(CQUORMakeBlockDialog::kTemplate,
             [&](krt::GDlg&, int round) { return round < 1 ? krt::id::Ok : krt::id::Cancel; });
    CQUORMakeBlockDialog dialog(view.get(), *quor, &base, &blockName, &keep);
    EXPECT_EQ(dialog.doModal(), krt::id::Cancel);
    EXPECT_THAT(messages, ElementsAre("Un blocco con lo stesso nome esiste gia' nel disegno.\nVuoi ridefinirlo?"));

    messages.clear();
    messageAnswer = krt::id::Yes;
    // With Yes to both questions the OK of round 0 closes the dialog, so round 1 is not reached
    // and doModal returns Ok.
    OnDialog(CQUORMakeBlockDialog::kTemplate,
             [&](krt::GDlg&, int round) { return round < 1 ? krt::id::Ok : krt::id::Cancel; });
    EXPECT_EQ(dialog.doModal(), krt::id::Ok);
    EXPECT_THAT(messages, ElementsAre("Un blocco con lo stesso nome esiste gia' nel disegno.\nVuoi ridefinirlo?",
                                      "Non è stata selezionata alcuna entita'.\nContinuare comunque?"));
}

TEST_F(BlockDialogs, MakeBlockRefusesEmptyReservedAndIllegalNames)
{
    AddBlock("*U1", qor::itemflag::Anonymous);
    // The typed name and the message it must give. The lower-case *u1 is refused while the table
    // holds *U1, and the slash in A/B gets a different text from the other two.
    const struct
    {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "Nome non valido."},
        {"*u1", "Nome non valido."},
        {"A/B", "Nome del piano non valido.\n\nIl nome deve essere unico."},
    };
    for (const auto& c : cases) {
        messages.clear();
        PNT_3D base;
        krt::String blockName;
        bool keep = true;
        std::string focused;
        // The name is typed in the dialog: every character reaches the field and the refusal comes on OK.
        OnDialog(CQUORMakeBlockDialog::kTemplate, [&](krt::GDlg& dialog, int round) {
            if (round > 0) {
                focused = Focused(dialog);
                return krt::id::Cancel;
            }
            // Sends key presses one by one, unlike Set, which replaces the text at once. A field
            // that filtered characters while typing would drop the slash or the star here.
            QTest::keyClicks(dialog.Control<QLineEdit>(CQUORMakeBlockDialog::kName), QString::fromUtf8(c.typed));
            return krt::id::Ok;
        });
        CQUORMakeBlockDialog dialog(view.get(), *quor, &base, &blockName, &keep);
        EXPECT_EQ(dialog.doModal(), krt::id::Cancel);
        EXPECT_THAT(messages, ElementsAre(c.message)) << c.typed;
        EXPECT_EQ(focused, std::to_string(CQUORMakeBlockDialog::kName)) << c.typed;
        // The variable holds the typed name even though the dialog was cancelled after the
        // refusal.
        EXPECT_EQ(blockName, krt::String(c.typed)) << c.typed;
    }
}

// --- attribute values

class AttributeValues : public BlockDialogs
{
protected:
    // An insert of a block with one definition per flag; tag Ti, prompt "Pi", value "vi".
    qor::CEntBlockInsert& Insert(const std::vector<std::uint32_t>& flags)
    {
        qor::CData& data = *quor->GetData();
        qor::CBlock* block = AddBlock("B");
        // Kept in the member, because the method returns a plain reference: it stays good until
        // the next call of Insert or the end of the fixture.
        m_insert = qor::test::MakeEnt<qor::CEntInsert>(data);
        m_insert->SetBlock(block);
        // Each flag gives a definition in the block and an attribute on the insert, both with the
        // same flag. They belong together by tag: for i = 0 the definition is T1 with prompt P1,
        // and the attribute is t1 with value v1.
        for (std::size_t i = 0; i < flags.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            krt::Ref<qor::CEntAttdef> definition = qor::test::MakeEnt<qor::CEntAttdef>(data);
            definition->SetAttdef(krt::String("T" + n), krt::String("P" + n), flags[i]);
            block->AddEnt(definition.get());
            krt::Ref<qor::CEntAttrib> attribute = qor::test::MakeEnt<qor::CEntAttrib>(data);
            attribute->SetTag(krt::String(i == 0 ? "t1" : "T" + n)); // tags match ignoring case
            attribute->SetAttFlags(flags[i]);
            attribute->SetString(krt::String("v" + n));
            m_insert->AddAttrib(attribute.get());
        }
        return *m_insert;
    }

private:
    krt::Ref<qor::CEntInsert> m_insert;
};

TEST_F(AttributeValues, PagesOfEightRows)
{
    struct Case
    {
        std::size_t count;
        std::vector<std::size_t> rows; // page by page, going on while possible
    };
    // Counts around the page limit: 8 fills one page, 9 spills one row onto a second, 16 must not
    // add an empty third page and 17 gives 8, 8 and 1.
    for (const Case& c : {Case{8, {8}}, Case{9, {8, 1}}, Case{16, {8, 8}}, Case{17, {8, 8, 1}}}) {
        CAttributePages pages(c.count);
        std::vector<std::size_t> rows{pages.Rows()};
        EXPECT_FALSE(pages.CanGoBack());
        while (pages.CanGoOn()) {
            pages.Next();
            rows.push_back(pages.Rows());
            EXPECT_TRUE(pages.CanGoBack());
        }
        EXPECT_EQ(rows, c.rows) << c.count;
        // From the last page one step back lands on a full page of 8. With a count of 8 there is
        // one page, so the step must change nothing.
        pages.Previous();
        EXPECT_EQ(pages.Rows(), c.count > 8 ? 8u : c.count);
    }
}

TEST_F(AttributeValues, ValuesSurvivePagingAndAreKeptWhole)
{
    // Nine attributes make two pages, the second with a single row.
    qor::CEntBlockInsert& insert = Insert(std::vector<std::uint32_t>(9, 0));
    // 150 characters, to show that neither the field nor the paging cuts a long value.
    const std::string longValue(150, 'x');
    std::vector<std::string> labels;
    OnDialog(kAttributeDialog, [&](krt::GDlg& dialog, int) {
        // Read through the text property, so the test needs no knowledge of the label's widget
        // class.
        labels.push_back(dialog.Control<QWidget>(2801)->property("text").toString().toStdString());
        Set(dialog, 2802, longValue.c_str());
        // 2818 goes on to the second page and 2817 comes back. There the second row has no
        // attribute, so its label 2803 is empty and its field 2804 is hidden.
        Click(dialog, 2818);
        labels.push_back(dialog.Control<QWidget>(2803)->property("text").toString().toStdString());
        // Asks whether the field would show along with its dialog, which does not depend on the
        // dialog being on the screen.
        EXPECT_FALSE(dialog.Control<QWidget>(2804)->isVisibleTo(&dialog));
        Click(dialog, 2817);
        EXPECT_EQ(dialog.Control<QLineEdit>(2802)->text().toStdString(), longValue);
        return krt::id::Ok;
    });
    EXPECT_TRUE(EditInsertAttributes(view.get(), &insert));
    EXPECT_THAT(labels, ElementsAre("P1", ""));
    EXPECT_EQ(insert.GetAttrib(0)->GetText().GetText(), longValue);
    // The whole edit is one undo step, so a single Undo brings back v1.
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    ASSERT_TRUE(transactions.Undo());
    EXPECT_EQ(insert.GetAttrib(0)->GetText().GetText(), "v1");
}

TEST_F(AttributeValues, OnlyAChangedValueIsWrittenAndCaseCounts)
{
    qor::CEntBlockInsert& insert = Insert({0, 0});
    // OK with nothing changed: the call returns false and leaves no undo step.
    OnDialog(kAttributeDialog, [](krt::GDlg&, int) { return krt::id::Ok; });
    EXPECT_FALSE(EditInsertAttributes(view.get(), &insert));
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
    OnDialog(kAttributeDialog, [](krt::GDlg& dialog, int) {
        // The old value is v2. A change of case alone must count as a change and be written.
        Set(dialog, 2804, "V2");
        return krt::id::Ok;
    });
    EXPECT_TRUE(EditInsertAttributes(view.get(), &insert));
    EXPECT_EQ(insert.GetAttrib(1)->GetText().GetText(), "V2");
    OnDialog(kAttributeDialog, [](krt::GDlg& dialog, int) {
        // Typed and then cancelled, so the first attribute must still read v1 below.
        Set(dialog, 2802, "nuovo");
        return krt::id::Cancel;
    });
    EXPECT_FALSE(EditInsertAttributes(view.get(), &insert));
    EXPECT_EQ(insert.GetAttrib(0)->GetText().GetText(), "v1");
}

TEST_F(AttributeValues, ConstantRowsAreShownDisabledAndPresetOnesAreNotAskedOnEntry)
{
    // Counts the calls of the answerer, which tells whether a dialog was opened at all.
    int asked = 0;
    OnDialog(kAttributeDialog, [&](krt::GDlg& dialog, int) {
        ++asked;
        EXPECT_FALSE(dialog.Control<QWidget>(2802)->isEnabled());
        EXPECT_TRUE(dialog.Control<QWidget>(2804)->isEnabled());
        return krt::id::Ok;
    });
    qor::CEntBlockInsert& insert = Insert({qor::attflag::Constant, qor::attflag::Preset});
    // On entry neither a constant nor a preset attribute is asked for, so no dialog opens. The
    // later edit does open it, with the constant row disabled and the preset one open to change.
    EnterInsertAttributes(view.get(), &insert);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(EditInsertAttributes(view.get(), &insert));
    EXPECT_EQ(asked, 1);
}

} // namespace
