/*
 * Drives block creation, insertion and attribute editing as a user would, with typed commands,
 * clicks and answered dialogs, then checks the block table, the drawing and the undo steps. A
 * dialog's answer is registered with OnDialog before the command that opens the dialog, and it
 * serves later openings too until another is registered for the same template. The inherited
 * opened counts tell a handler which round it is in, while messages and messageAnswer do the same
 * work for message boxes. The attribute test goes on to the property palette, where selection and
 * key events are sent by hand.
 */
#include "TextDrafting.h"

#include "core/CQUOR.h"
#include "core/CQUORMetaClass.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "dialogs/blocks/CQUORInsertDialog.h"
#include "dialogs/blocks/CQUORMakeBlockDialog.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "palette/window/CDlgPropertyEx.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/window/GFocus.h"
#include "platform/window/propertygrid/CPropertyCtrl.h"
#include "support/KeptLists.h"

#include <gmock/gmock.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

namespace {

using krt::geom::PNT_3D;
using qor::test::TextDrafting;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Opened by _eattedit below. The paging test first registers a plain OK for the inserts, then
// replaces it with a handler that fills in values.
constexpr std::uint32_t kAttributeDialog = 10262;

class BlockCommands : public TextDrafting
{
protected:
    // Looks the name up afresh on each call and gives null when the table has no such block. Tests
    // compare the result with a pointer taken earlier to see whether the same object is back.
    qor::CBlock* Block(const char* name) const { return qor::GetMainBlockTable(*Doc().GetData())->Find(name); }
    // A window from corner to corner in the idle command selects what lies inside.
    void SelectWindow(const PNT_3D& from, const PNT_3D& to)
    {
        // The first corner must miss every entity, otherwise the click picks instead of starting a
        // window.
        Click(from);
        Click(to);
    }
    // The block dialog names the block and keeps or drops the entities.
    void AnswerMakeBlock(const char* name, bool keep)
    {
        // The handler runs long after this helper has returned, so it captures by value. The name
        // is copied only as a pointer and must outlive the command, as a string literal does.
        OnDialog(CQUORMakeBlockDialog::kTemplate, [=, this](krt::GDlg& dialog, int) {
            SetText(dialog, CQUORMakeBlockDialog::kName, name);
            dialog.Control<QCheckBox>(CQUORMakeBlockDialog::kKeep)->setChecked(keep);
            // Read on every opening, before OK closes the dialog, so a test that makes two blocks
            // collects two entries.
            counts.push_back(dialog.Control<QLabel>(CQUORMakeBlockDialog::kSelectedCount)->text().toStdString());
            return krt::id::Ok;
        });
    }
    // The selected count as the dialog shows it, one text per opening: "3" when three lines were
    // selected beforehand.
    std::vector<std::string> counts;

    // The insert dialog places the insert at (at, at, at), of the block it names, or of its current one.
    void AnswerInsertAt(const char* at, const char* name = nullptr)
    {
        OnDialog(CQUORInsertDialog::kTemplate, [=](krt::GDlg& dialog, int) {
            // Without a name the field is left alone and the dialog's own current block is
            // inserted.
            if (name != nullptr)
                SetText(dialog, CQUORInsertDialog::kName, name);
            // One text fills all three coordinates, so "10" means (10, 10, 10).
            for (std::uint32_t id : {CQUORInsertDialog::kX, CQUORInsertDialog::kY, CQUORInsertDialog::kZ})
                SetText(dialog, id, at);
            return krt::id::Ok;
        });
    }

    // The palette's row that shows the label; -1 when there is none.
    static int RowLabelled(CDlgPropertyEx& palette, const char* label)
    {
        // Walks the top-level rows of the view's model, whose column 0 holds the labels. The row
        // found is the one TypeInRow and GetValueText take.
        const QAbstractItemModel& model = *palette.Grid().View().model();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, 0).data().toString() == QLatin1String(label))
                return row;
        return -1;
    }
    static void Key(QWidget& target, int key, const QString& typed = {})
    {
        // sendEvent delivers at once and does not take ownership, so events on the stack will do
        // and the edit has happened when this returns.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
        QApplication::sendEvent(&target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
        QApplication::sendEvent(&target, &release);
    }
    // Types the text into the row's editor as the user does, and Enter.
    static void TypeInRow(CDlgPropertyEx& palette, int row, const char* text)
    {
        // The grid opens its editors by property id while callers know only a row, so the id is
        // found by comparing each property's row.
        for (const krt::TObjectProperty& property : palette.Rows())
            if (palette.Grid().GetIndex(property.id) == row) {
                // A failed assertion leaves only this helper, not the test that called it; that is
                // also why it returns void.
                ASSERT_TRUE(palette.Grid().EditProperty(property.id));
                auto* edit = qobject_cast<QLineEdit*>(palette.Grid().GetEditor());
                ASSERT_NE(edit, nullptr);
                krt::GFocus::Set(edit); // the keyboard leaves the view for the palette, as a click there gives it
                // With the old text selected, the first character typed replaces it instead of
                // adding to it.
                edit->selectAll();
                // Characters go in through the event's text; the key code 0 stands for no
                // particular key.
                for (const QChar c : QString::fromUtf8(text))
                    Key(*edit, 0, QString(c));
                Key(*edit, Qt::Key_Return);
                return;
            }
        FAIL() << "no property on row " << row;
    }
};

TEST_F(BlockCommands, ANewBlockTakesTheEntitiesAwayAsOneUndoStep)
{
    Type("_line 1,1 5,1 5,4 1,1 ⏎");
    ASSERT_THAT(Entities(), SizeIs(3));
    // The selection is made before the command, and the dialog must pick it up: its count reads 3.
    SelectWindow({0, 0, 0}, {6, 5, 0});
    AnswerMakeBlock("TRIANGOLO", false);
    Type("_block⏎");
    EXPECT_THAT(counts, ElementsAre("3"));
    qor::CBlock* block = Block("TRIANGOLO");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetNoEnts(), 3u);
    EXPECT_THAT(Entities(), IsEmpty());

    // A single undo has to bring back the lines and remove the block together.
    ASSERT_TRUE(Undo());
    EXPECT_THAT(Entities(), SizeIs(3));
    EXPECT_EQ(Block("TRIANGOLO"), nullptr);
    ASSERT_TRUE(Redo());
    EXPECT_THAT(Entities(), IsEmpty());
    // Redo puts the same block object back, not an equal copy, so pointers taken before the undo
    // are valid again.
    EXPECT_EQ(Block("TRIANGOLO"), block);
}

TEST_F(BlockCommands, ThePickButtonsLeaveTheDialogAndComeBackToIt)
{
    Type("_line 1,1 5,1 ⏎");
    std::vector<PNT_3D> bases;
    // Runs three times within one command: round 1 leaves to pick the point, round 2 to select
    // entities, round 3 confirms.
    OnDialog(CQUORMakeBlockDialog::kTemplate, [&](krt::GDlg& dialog, int) {
        const int round = opened[CQUORMakeBlockDialog::kTemplate];
        // Records the base point shown at each opening, before anything is pressed: (0, 0), then
        // (3, 7), then (3, 7) again.
        bases.push_back(
            {std::stod(Text(dialog, CQUORMakeBlockDialog::kX)), std::stod(Text(dialog, CQUORMakeBlockDialog::kY)), 0});
        SetText(dialog, CQUORMakeBlockDialog::kName, "L");
        if (round == 1)
            Press(dialog, CQUORMakeBlockDialog::kPickPoint);
        else if (round == 2)
            Press(dialog, CQUORMakeBlockDialog::kSelect);
        else
            return krt::id::Ok;
        // The pressed button has already ended the dialog with its own code; returning that code
        // lets the command know which pick to start.
        return dialog.EndCode();
    });
    Type("_block⏎");
    Click({3, 7, 0}); // the base point
    SelectWindow({0, 0, 0}, {6, 2, 0});
    Enter(); // back to the dialog
    ASSERT_EQ(bases.size(), 3u);
    EXPECT_EQ(bases[0], (PNT_3D{0, 0, 0}));
    EXPECT_NEAR(bases[1].x, 3, 1e-6);
    EXPECT_NEAR(bases[1].y, 7, 1e-6);
    // Selecting entities in round 2 must not lose the base point picked in round 1.
    EXPECT_EQ(bases[2], bases[1]);
    qor::CBlock* block = Block("L");
    ASSERT_NE(block, nullptr);
    EXPECT_NEAR(block->GetBasePoint().x, 3, 1e-6);
    EXPECT_NEAR(block->GetBasePoint().y, 7, 1e-6);
    EXPECT_EQ(block->GetNoEnts(), 1u);
    EXPECT_THAT(Entities(), SizeIs(1)); // kept
}

TEST_F(BlockCommands, RedefiningABlockIsUndoneToItsFormerContent)
{
    Type("_circle 10,10 2 ");
    // The circle spans 8 to 12 both ways, so the window from 7 to 13 holds it entirely.
    SelectWindow({7, 7, 0}, {13, 13, 0});
    AnswerMakeBlock("B", false);
    Type("_block⏎");
    ASSERT_EQ(Block("B")->GetNoEnts(), 1u);
    ASSERT_EQ(Block("B")->GetEntTable().GetFirst()->GetType(), qor::EntType::Circle);

    Type("_line 1,1 5,1 ⏎");
    SelectWindow({0, 0, 0}, {6, 2, 0});
    // Set before the command, since the question about redefining comes up while _block runs. The
    // dialog answer registered above names "B" once more.
    messageAnswer = krt::id::Yes;
    Type("_block⏎");
    EXPECT_THAT(messages, ElementsAre("Un blocco con lo stesso nome esiste gia' nel disegno.\nVuoi ridefinirlo?"));
    // The pointer is kept through undo and redo: the block stays the same object and only its
    // entities are exchanged.
    qor::CBlock* block = Block("B");
    ASSERT_EQ(block->GetNoEnts(), 1u);
    EXPECT_EQ(block->GetEntTable().GetFirst()->GetType(), qor::EntType::Line);
    EXPECT_THAT(Entities(), IsEmpty());

    ASSERT_TRUE(Undo());
    EXPECT_EQ(block->GetEntTable().GetFirst()->GetType(), qor::EntType::Circle);
    // The line is back in the drawing; the circle is back inside the block, so it does not count
    // here.
    EXPECT_THAT(Entities(), SizeIs(1));
    ASSERT_TRUE(Redo());
    EXPECT_EQ(block->GetEntTable().GetFirst()->GetType(), qor::EntType::Line);
    EXPECT_THAT(Entities(), IsEmpty());
}

// Undoing a redefinition puts the block's former entities back while the view's lists are whole; the lists,
// which can no longer follow entity by entity, must keep nothing of the entities the block held.
TEST_F(BlockCommands, ListsThatCannotFollowABlockChangeKeepNothingOfItsFormerEntities)
{
    Type("_circle 10,10 2 ");
    SelectWindow({7, 7, 0}, {13, 13, 0});
    AnswerMakeBlock("B", false);
    Type("_block⏎");
    // An insert makes the block part of what the view draws, so its lists have block content to
    // lose.
    AnswerInsertAt("0");
    Type("_insert⏎");
    Type("_line 1,1 5,1 ⏎");
    SelectWindow({0, 0, 0}, {6, 2, 0});
    messageAnswer = krt::id::Yes;
    Type("_block⏎");
    ASSERT_EQ(Block("B")->GetEntTable().GetFirst()->GetType(), qor::EntType::Line);
    // Drawing once brings the lists up to date; the undo below must start from valid ones for the
    // check to mean anything.
    qor::test::ViewPicture(View());
    ASSERT_TRUE(View().GetDisplayListManager()->IsValid());
    ASSERT_TRUE(qor::test::ListsHoldTheModel(View(), Entities()));

    ASSERT_TRUE(Transactions().Undo()); // no events processed: the paint has not come yet
    ASSERT_EQ(Block("B")->GetEntTable().GetFirst()->GetType(), qor::EntType::Circle);
    EXPECT_TRUE(qor::test::ListsHoldTheModel(View(), Entities()));

    SetViewShadeMode(View(), 3);
    qor::test::ViewPicture(View());
    // Taken before Regenerated is called, so these are the rows the view arrived at by itself;
    // they must equal those of a full rebuild.
    const std::vector<qor::test::TDisplayRow> kept = qor::test::DisplayRows(View());
    EXPECT_TRUE(qor::test::ListsHoldTheModel(View(), Entities()));
    EXPECT_EQ(kept, qor::test::Regenerated(View()).first);
}

TEST_F(BlockCommands, UndoingTheLastInsertedBlockForgetsIt)
{
    Type("_line 1,1 5,1 ⏎");
    SelectWindow({0, 0, 0}, {6, 2, 0});
    AnswerMakeBlock("B", true);
    Type("_block⏎");
    AnswerInsertAt("0");
    Type("_insert⏎");
    ASSERT_EQ(Doc().GetLastBlockInserted(), Block("B"));
    // Insert and block are separate steps. After the second undo the block has left the table, and
    // the document must not still point to it.
    ASSERT_TRUE(Undo()); // the insert
    ASSERT_TRUE(Undo()); // the block
    EXPECT_EQ(Doc().GetLastBlockInserted(), nullptr);
}

// Ten attributes, the second constant, on two inserts: the values of one are edited over two pages.
TEST_F(BlockCommands, AttributeEditingPagesThroughTheValuesAsOneUndoStep)
{
    std::vector<std::string> tags;
    for (int i = 1; i <= 10; ++i)
        tags.push_back("T" + std::to_string(i));
    MakeBlock("DIECI", tags, {"T2"});
    OnDialog(CQUORInsertDialog::kTemplate, [this](krt::GDlg& dialog, int) {
        // The count includes the opening in progress, so the first insert lands at x = 5 and the
        // second at x = 25.
        SetText(dialog, CQUORInsertDialog::kX, opened[CQUORInsertDialog::kTemplate] == 1 ? "5" : "25");
        SetText(dialog, CQUORInsertDialog::kY, "5");
        SetText(dialog, CQUORInsertDialog::kZ, "0");
        return krt::id::Ok;
    });
    OnDialog(kAttributeDialog, [](krt::GDlg&, int) { return krt::id::Ok; });
    Type("_insert⏎");
    Type("_insert⏎");
    const auto inserts = Entities();
    ASSERT_THAT(inserts, SizeIs(2));
    auto* first = dynamic_cast<qor::CEntInsert*>(inserts[0]);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetNoAttribs(), 10u);

    struct Page
    {
        int rows;
        bool secondRowEnabled, next, previous;
    };
    std::vector<Page> pages;
    const auto page = [&pages](krt::GDlg& dialog) {
        int rows = 0;
        // Value fields have every second id, eight to a page: (2816 - 2802) / 2 + 1 = 8.
        // isVisibleTo asks whether a field would show along with the dialog, so the answer does
        // not depend on the dialog being on screen.
        for (std::uint32_t id = 2802; id <= 2816; id += 2)
            rows += dialog.Control<QWidget>(id)->isVisibleTo(&dialog) ? 1 : 0;
        pages.push_back({rows, dialog.Control<QWidget>(2804)->isEnabled(),
                         dialog.Control<QPushButton>(2818)->isEnabled(),
                         dialog.Control<QPushButton>(2817)->isEnabled()});
    };
    // Replaces the plain OK used for inserting. The "A" typed on the first page must survive the
    // turn to the second.
    OnDialog(kAttributeDialog, [&](krt::GDlg& dialog, int) {
        page(dialog);
        SetText(dialog, 2802, "A");
        Press(dialog, 2818);
        page(dialog);
        // Page one holds T1 to T8, so the second field of page two is T10, index 9.
        SetText(dialog, 2804, "B");
        return krt::id::Ok;
    });
    Type("_eattedit⏎");
    Click({5, 5, 0}); // the first attribute of the first insert stands at its insertion point
    ASSERT_THAT(pages, SizeIs(2));
    EXPECT_EQ(pages[0].rows, 8);
    // T2 is constant: it keeps its row but cannot be edited.
    EXPECT_FALSE(pages[0].secondRowEnabled);
    EXPECT_TRUE(pages[0].next);
    EXPECT_FALSE(pages[0].previous);
    EXPECT_EQ(pages[1].rows, 2);
    EXPECT_FALSE(pages[1].next);
    EXPECT_TRUE(pages[1].previous);
    EXPECT_EQ(first->GetAttrib(0)->GetText().GetText(), "A");
    EXPECT_EQ(first->GetAttrib(9)->GetText().GetText(), "B");
    // T9 was shown on page two but not changed, so it keeps its default, the tag with a "d" before
    // it.
    EXPECT_EQ(first->GetAttrib(8)->GetText().GetText(), "dT9");

    // Both inserts in the palette: their T10 values differ, so the row is blank; a value typed there goes to
    // both as one undo step.
    auto* second = dynamic_cast<qor::CEntInsert*>(inserts[1]);
    ASSERT_NE(second, nullptr);
    CDlgPropertyEx palette;
    // The palette learns the document as it does when the user comes back to it.
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&Doc(), false, false);
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&Doc(), true, false);
    palette.show();
    qor::CEntCollection both;
    both.Add(first);
    both.Add(second);
    NtfySelectedEnt(Doc(), both);
    const int row = RowLabelled(palette, "T10");
    ASSERT_GE(row, 0);
    // The values are "B" and "dT10" at this point.
    EXPECT_EQ(palette.Grid().GetValueText(row), krt::String());
    TypeInRow(palette, row, "C");
    EXPECT_EQ(first->GetAttrib(9)->GetText().GetText(), "C");
    EXPECT_EQ(second->GetAttrib(9)->GetText().GetText(), "C");

    ASSERT_TRUE(Undo());
    EXPECT_EQ(first->GetAttrib(9)->GetText().GetText(), "B");
    EXPECT_EQ(second->GetAttrib(9)->GetText().GetText(), "dT10");
    // The second undo takes back the whole dialog edit, "A" and "B" from both pages, leaving each
    // attribute at its default.
    ASSERT_TRUE(Undo());
    for (std::uint32_t i = 0; i < 10; ++i) {
        const std::string value = "dT" + std::to_string(i + 1);
        EXPECT_EQ(first->GetAttrib(i)->GetText().GetText(), value);
        EXPECT_EQ(second->GetAttrib(i)->GetText().GetText(), value);
    }
}

TEST_F(BlockCommands, AttributeEditingIgnoresAnInsertWithoutAttributes)
{
    MakeBlock("VUOTO", {});
    Type("_line 0,0 0,1 ⏎");
    SelectWindow({-1, -1, 0}, {1, 2, 0});
    AnswerMakeBlock("SEGNO", true);
    Type("_block⏎");
    AnswerInsertAt("10", "SEGNO");
    Type("_insert⏎");
    Type("_eattedit⏎");
    // The block's line runs from (0, 0) to (0, 1), so the insert's runs from (10, 10) to (10, 11)
    // in x and y, and this click falls on its middle.
    Click({10, 10.5, 0});
    // Neither inserting the block nor clicking the insert may bring the dialog up.
    EXPECT_EQ(opened[kAttributeDialog], 0);
    EXPECT_EQ(Doc().GetActiveOperation()->GetNoOperation(), 33); // still waiting for a click
}

} // namespace
