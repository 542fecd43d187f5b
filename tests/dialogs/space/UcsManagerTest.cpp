/*
 * Opens the UCS manager through its dialog command, works its real widgets and then compares the
 * document with what the user should have achieved. A session goes through Run, which hands the
 * open sheet to a lambda and answers it with OK or Cancel. Rows and labels are checked inside the
 * lambda, while the sheet exists; the UCS table, the current system and the undo history are
 * checked after Run returns. Rows are addressed by position, so the order in which a test adds
 * systems, and which one it leaves current, decides what a row number means.
 */
#include "dialogs/DialogFixture.h"

#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/QuorModule.h"
#include "dialogs/space/ucs/CUcsDetailDialog.h"
#include "dialogs/space/ucs/CUcsPropertySheet.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

namespace {

using dialogs::test::DialogTest;
using dialogs::test::Find;
using krt::geom::PNT_3D;
using testing::ElementsAre;

class UcsManager : public DialogTest
{
protected:
    // Runs the manager (dialog command 73) with the work on its sheet, then OK or Cancel.
    void Run(const std::function<void(CUcsPropertySheet&)>& work, int answer = krt::id::Ok)
    {
        // The handler holds `work` by reference, so it is valid only while Run is executing. A
        // dialog that is still open after its first answer calls it again with a higher round;
        // that round cancels, so a refused OK ends the session instead of repeating the work.
        OnDialog(0, [&, answer](krt::GDlg& dialog, int round) {
            if (round > 0)
                return krt::id::Cancel;
            work(static_cast<CUcsPropertySheet&>(dialog));
            return answer;
        });
        ExecuteDialog(73);
    }
    static QListWidget& List(CUcsPropertyPage& page) { return *Find<QListWidget>(page, CUcsPropertyPage::kList); }
    static std::string Shown(CUcsPropertyPage& page)
    {
        // Reads the label with the current system's name, which is independent of the row selected
        // in the list.
        return Find<QLabel>(page, CUcsPropertyPage::kCurrentName)->text().toStdString();
    }
    static std::vector<std::string> Names(CUcsPropertyPage& page)
    {
        std::vector<std::string> names;
        for (int i = 0; i < List(page).count(); ++i)
            names.push_back(List(page).item(i)->text().toStdString());
        return names;
    }
    static void Select(CUcsPropertyPage& page, int row) { List(page).setCurrentRow(row); }
    static void Press(CUcsPropertyPage& page, std::uint32_t id) { Find<QPushButton>(page, id)->click(); }
    // Renames the row in place, as a double click and Enter do.
    static void Rename(CUcsPropertyPage& page, int row, const char* text)
    {
        QListWidget& list = List(page);
        list.setCurrentRow(row);
        list.editItem(list.item(row));
        // The row's own editor: one closed before may still wait for its deletion.
        auto* editor = qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(row, 0)));
        // A fatal assertion leaves only this helper, not the test that called it: the caller goes
        // on with the row unrenamed.
        ASSERT_TRUE(editor);
        editor->setText(text);
        // What the editor's Enter does.
        emit list.itemDelegate()->commitData(editor);
        // Committing comes first because it takes the text from the editor into the row; closing
        // then gives the editor up without moving on to another row.
        emit list.itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    qor::CUcs* AddUcs(const char* name, const PNT_3D& origin)
    {
        // The system is made current first and then stored under the name, so the UCS added last
        // is also the current one. Tests that need another current system must set it after their
        // last AddUcs.
        SetCurUcs(*quor, origin, {1, 0, 0}, {0, 1, 0});
        return AddCurUcs(*quor, name);
    }
    std::vector<std::string> TableNames() const
    {
        // Names come in table order, which the tests compare exactly, and without the rows the
        // dialog adds for the world and for an unnamed system.
        std::vector<std::string> names;
        qor::CData::CUcsIterator walk(*quor->GetData());
        while (const qor::CUcs* ucs = walk.GetNext())
            names.push_back(ucs->GetName().str());
        return names;
    }
};

TEST_F(UcsManager, NamingTheUnnamedCurrentSystemAddsItAndUndoTakesItAway)
{
    // Setting a system by origin and axes leaves it current without a named UCS, which is what
    // gives the list its "Senza nome" row.
    SetCurUcs(*quor, {5, 6, 0}, {0, 1, 0}, {-1, 0, 0});
    Run([](CUcsPropertySheet& sheet) {
        CUcsPropertyPage& page = sheet.NamedPage();
        EXPECT_THAT(Names(page), ElementsAre("Mondo", "Senza nome"));
        EXPECT_EQ(Shown(page), "Senza nome");
        Rename(page, 1, "Cantiere");
        EXPECT_EQ(Shown(page), "Cantiere");
    });
    EXPECT_THAT(TableNames(), ElementsAre("Cantiere"));
    ASSERT_TRUE(GetCurUcs(*quor));
    EXPECT_EQ(GetCurUcs(*quor)->GetName(), "Cantiere");
    EXPECT_EQ(GetCurUcsRefSys(*quor).GetOrigin(), (PNT_3D{5, 6, 0}));

    // Undo removes the entry and its link as the current UCS, but the origin stays 5,6,0, because
    // the system was set before the dialog and is no part of the dialog's step.
    ASSERT_TRUE(transactions.Undo());
    EXPECT_TRUE(TableNames().empty());
    EXPECT_EQ(GetCurUcs(*quor), nullptr);
    EXPECT_EQ(GetCurUcsRefSys(*quor).GetOrigin(), (PNT_3D{5, 6, 0}));

    ASSERT_TRUE(transactions.Redo());
    EXPECT_THAT(TableNames(), ElementsAre("Cantiere"));
    ASSERT_TRUE(GetCurUcs(*quor));
    EXPECT_EQ(GetCurUcs(*quor)->GetName(), "Cantiere");
}

TEST_F(UcsManager, DeletingTheCurrentUcsKeepsItsSystemCurrentWithoutAName)
{
    // Sud is added second and so is current; Nord is there to show that the deletion leaves other
    // entries alone.
    AddUcs("Nord", {1, 2, 3});
    qor::CUcs* south = AddUcs("Sud", {7, 8, 9}); // current
    Run([](CUcsPropertySheet& sheet) {
        CUcsPropertyPage& page = sheet.NamedPage();
        EXPECT_THAT(Names(page), ElementsAre("Mondo", "Nord", "Sud"));
        Select(page, 2);
        Press(sheet.NamedPage(), CUcsPropertyPage::kDelete);
        // The deleted current row turns into the unnamed one at its own place, row 2, since its
        // system is still in use.
        EXPECT_THAT(Names(page), ElementsAre("Mondo", "Nord", "Senza nome"));
    });
    EXPECT_THAT(TableNames(), ElementsAre("Nord"));
    EXPECT_EQ(GetCurUcs(*quor), nullptr); // no removed UCS stays the current named one
    EXPECT_EQ(GetCurUcsRefSys(*quor).GetOrigin(), (PNT_3D{7, 8, 9}));

    ASSERT_TRUE(transactions.Undo());
    EXPECT_THAT(TableNames(), ElementsAre("Nord", "Sud"));
    // Compares pointers: undo brings back the very same UCS object, not an equal one.
    EXPECT_EQ(GetCurUcs(*quor), south);
    ASSERT_TRUE(transactions.Redo());
    EXPECT_EQ(GetCurUcs(*quor), nullptr);
}

TEST_F(UcsManager, RenameUndoAndRedo)
{
    AddUcs("Nord", {1, 2, 3});
    // With this predefined system current there is no unnamed row, so Nord is row 1 in the list.
    SetCurUcs(*quor, GetPredefinedUcs(1u));
    Run([](CUcsPropertySheet& sheet) { Rename(sheet.NamedPage(), 1, "Settentrione"); });
    EXPECT_THAT(TableNames(), ElementsAre("Settentrione"));
    ASSERT_TRUE(transactions.Undo());
    EXPECT_THAT(TableNames(), ElementsAre("Nord"));
    ASSERT_TRUE(transactions.Redo());
    EXPECT_THAT(TableNames(), ElementsAre("Settentrione"));
    // The rename, its undo and its redo must not touch which system is current.
    EXPECT_EQ(GetCurUcs(*quor), GetPredefinedUcs(1u));
}

// A name emptied in place is no name: the named UCS keeps its own, the unnamed system stays unnamed and nothing
// is added (a UCS without a name would not survive the drawing file).
TEST_F(UcsManager, AnEmptiedNameLeavesTheRowAsItWas)
{
    AddUcs("Nord", {1, 2, 3});
    for (const char* text : {"", "  "}) {
        SCOPED_TRACE(std::string("'") + text + "'");
        // Run on each pass, after AddUcs had left Nord current: the unnamed system then takes row
        // 1 and pushes Nord to row 2. Both kinds of row get the same empty or blank text.
        SetCurUcs(*quor, {5, 6, 0}, {0, 1, 0}, {-1, 0, 0});
        Run([text](CUcsPropertySheet& sheet) {
            CUcsPropertyPage& page = sheet.NamedPage();
            EXPECT_THAT(Names(page), ElementsAre("Mondo", "Senza nome", "Nord"));
            Rename(page, 1, text);
            Rename(page, 2, text);
            EXPECT_THAT(Names(page), ElementsAre("Mondo", "Senza nome", "Nord"));
        });
        EXPECT_THAT(TableNames(), ElementsAre("Nord"));
        EXPECT_EQ(GetCurUcs(*quor), nullptr);
    }
}

// A drawing file keeps one UCS of a name (told apart without regard to case): the name of another named row is
// refused with a warning, a row's own name in another case is taken, and a deleted row's name is free again.
TEST_F(UcsManager, ANameOfAnotherNamedRowIsRefused)
{
    AddUcs("Nord", {1, 2, 3});
    AddUcs("Sud", {4, 5, 6});
    AddUcs("Est", {7, 8, 9});
    // Takes the current state away from Est, so that deleting it below removes its row instead of
    // turning it into an unnamed one.
    SetCurUcs(*quor, GetPredefinedUcs(1u));
    Run([](CUcsPropertySheet& sheet) {
        CUcsPropertyPage& page = sheet.NamedPage();
        EXPECT_THAT(Names(page), ElementsAre("Mondo", "Nord", "Sud", "Est"));
        // Sud may not become "NORD" while Nord exists, so it stays Sud; Nord itself may, because
        // only the case of its own name changes. Once row 3, Est, is deleted, Sud can take "est".
        Rename(page, 2, "NORD");
        Rename(page, 1, "NORD");
        EXPECT_THAT(Names(page), ElementsAre("Mondo", "NORD", "Sud", "Est"));
        Select(page, 3);
        Press(page, CUcsPropertyPage::kDelete);
        Rename(page, 2, "est");
        EXPECT_THAT(Names(page), ElementsAre("Mondo", "NORD", "est"));
    });
    // One message for four actions: only the first rename was refused.
    EXPECT_THAT(messages, ElementsAre(qor::LoadStr(qor::Str::UcsNameUsed).str()));
    EXPECT_THAT(TableNames(), ElementsAre("NORD", "est"));
}

TEST_F(UcsManager, TopOnTheSecondPageBecomesCurrent)
{
    Run([](CUcsPropertySheet& sheet) {
        CUcsPropertyPage& page = sheet.PredefinedPage();
        EXPECT_THAT(Names(page), ElementsAre("Sopra", "Sotto", "Frontale", "Posteriore", "Sinistra", "Destra"));
        // Predefined systems cannot be removed, so the button is disabled on this page rather than
        // answering with a message.
        EXPECT_FALSE(Find<QWidget>(page, CUcsPropertyPage::kDelete)->isEnabled());
        Select(page, 0);
        Press(page, CUcsPropertyPage::kCurrent);
        // The two pages share one current system: a choice made on the second shows in the label
        // of the first.
        EXPECT_EQ(Shown(sheet.NamedPage()), "Sopra");
    });
    // The row is not the system's number: row 0 here is predefined system 2.
    EXPECT_EQ(GetCurUcs(*quor), GetPredefinedUcs(2u));
}

TEST_F(UcsManager, OkAlwaysRecordsAStepAndCancelChangesNothing)
{
    AddUcs("Nord", {1, 2, 3});
    // No work at all is done on the sheet, yet OK records one step. The count of exactly 1 also
    // shows that AddUcs recorded none.
    Run([](CUcsPropertySheet&) {});
    EXPECT_EQ(transactions.GetNoUndo(), 1u);

    Run(
        [](CUcsPropertySheet& sheet) {
            Rename(sheet.NamedPage(), 1, "Altro");
            Select(sheet.NamedPage(), 0);
            Press(sheet.NamedPage(), CUcsPropertyPage::kDelete); // World: refused
        },
        krt::id::Cancel);
    // The rename had been made in the sheet only, so Cancel drops it and the undo count stays at
    // 1.
    EXPECT_THAT(TableNames(), ElementsAre("Nord"));
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
}

TEST_F(UcsManager, WhatCannotBeDeletedIsSaid)
{
    AddUcs("Nord", {1, 2, 3});
    // Gives the rows Mondo, "Senza nome" and Nord, in that order, for the row numbers used below.
    SetCurUcs(*quor, {4, 4, 4}, {1, 0, 0}, {0, 1, 0}); // unnamed and current
    Run(
        [](CUcsPropertySheet& sheet) {
            CUcsPropertyPage& page = sheet.NamedPage();
            // Row -1 clears the selection, so Delete has nothing to act on and asks for one.
            List(page).setCurrentRow(-1);
            Press(sheet.NamedPage(), CUcsPropertyPage::kDelete);
            Select(page, 0);
            Press(sheet.NamedPage(), CUcsPropertyPage::kDelete);
            Select(page, 2); // Nord made current leaves the unnamed row behind
            Press(sheet.NamedPage(), CUcsPropertyPage::kCurrent);
            Select(page, 1);
            Press(sheet.NamedPage(), CUcsPropertyPage::kDelete);
        },
        krt::id::Cancel);
    // One reason for each case, in the order pressed: no selection, the world, and an unnamed
    // system that is no longer current.
    EXPECT_THAT(messages, ElementsAre("Bisogna selezionare un ucs da cancellare", "Non si puo' cancellare l'UCS mondo",
                                      "Non si puo' cancellare questo UCS"));
}

TEST_F(UcsManager, DetailsOfWorldInWorld)
{
    std::vector<std::string> values;
    // Registered under its own template, next to the handler Run adds for the sheet, because the
    // details open while the sheet is still running. The twelve value fields have consecutive ids.
    OnDialog(CUcsDetailDialog::kTemplate, [&](krt::GDlg& dialog, int) {
        for (std::uint32_t id = CUcsDetailDialog::kFirstValue; id < CUcsDetailDialog::kFirstValue + 12; ++id)
            values.push_back(dialog.Control<QLineEdit>(id)->text().toStdString());
        return krt::id::Ok;
    });
    Run(
        [](CUcsPropertySheet& sheet) {
            Select(sheet.NamedPage(), 0);
            Press(sheet.NamedPage(), CUcsPropertyPage::kDetails);
        },
        krt::id::Cancel);
    // Four triples: origin 0,0,0, then the axes X 1,0,0, Y 0,1,0 and Z 0,0,1, with six decimals
    // each.
    EXPECT_THAT(values, ElementsAre("0.000000", "0.000000", "0.000000", "1.000000", "0.000000", "0.000000", "0.000000",
                                    "1.000000", "0.000000", "0.000000", "0.000000", "1.000000"));
}

} // namespace
