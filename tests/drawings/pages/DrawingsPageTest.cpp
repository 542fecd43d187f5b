#include "DrawingsFixture.h"

#include "dialogs/common/CQUORColorDialog.h"
#include "drawings/pages/DrawingIcons.h"
#include "platform/model/data/CDrawingType.h"

#include <gmock/gmock.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>

using testing::ElementsAre;
using Cell = drawingicons::Cell;

namespace {

class DrawingsPage : public DrawingsDocument
{
protected:
    static QTreeWidgetItem* Row(CDrawingsPage& page, const char* name)
    {
        const QList<QTreeWidgetItem*> found =
            page.List().findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    static std::vector<std::string> Rows(CDrawingsPage& page)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < page.List().topLevelItemCount(); ++i)
            rows.push_back(page.List().topLevelItem(i)->text(0).toStdString());
        return rows;
    }
    static int Image(const QTreeWidgetItem* item, int column)
    {
        return item->data(column, CDrawingsPage::kImageRole).toInt();
    }
    // A click of the mouse in the middle of a cell.
    static void ClickCell(CDrawingsPage& page, QTreeWidgetItem* item, int column)
    {
        ASSERT_NE(item, nullptr);
        QTreeWidget& list = page.List();
        list.scrollToItem(item);
        const QRect row = list.visualItemRect(item);
        const int x = list.header()->sectionViewportPosition(column) + list.header()->sectionSize(column) / 2;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, row.center().y()));
    }
    static void Trigger(CDrawingsPage& page, std::uint32_t command)
    {
        QAction* action = page.Action(command);
        ASSERT_NE(action, nullptr) << command;
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }
    static void TypeName(CDrawingsPage& page, const char* name)
    {
        QLineEdit* editor = page.NameEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromUtf8(name));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(DrawingsPage, OrderRenameDeleteAndUndoAsTheUserDoesThem)
{
    OpenDrawings([](CDrawingsPage& page, int) {
        EXPECT_THAT(Rows(page), ElementsAre("A", "B", "C"));
        return krt::id::Ok;
    });
    EXPECT_THAT(Order(), ElementsAre("A", "B", "C")); // an untouched list keeps the order

    OpenDrawings([this](CDrawingsPage& page, int) {
        QTreeWidgetItem* a = Row(page, "A");
        ClickCell(page, a, CDrawingsPage::kColName);
        ClickCell(page, a, CDrawingsPage::kColName);
        EXPECT_TRUE(page.IsEditingName());
        TypeName(page, " c ");
        EXPECT_EQ(a->text(0), "A"); // C is taken, in any case and with blanks around it

        ClickCell(page, Row(page, "B"), CDrawingsPage::kColName);
        Trigger(page, CDrawingsPage::kDelete);
        EXPECT_EQ(messages.size(), 1u); // current and holding a line: asked, answered Yes
        EXPECT_EQ(Image(Row(page, "A"), CDrawingsPage::kColCurrent), static_cast<int>(Cell::Current));
        EXPECT_THAT(Rows(page), ElementsAre("A", "C"));
        return krt::id::Ok;
    });
    EXPECT_THAT(Order(), ElementsAre("A", "C"));
    EXPECT_EQ(Current(), "A");

    ASSERT_TRUE(Undo());
    EXPECT_THAT(Order(), ElementsAre("A", "B", "C"));
    EXPECT_EQ(Current(), "B");
    EXPECT_THAT(Entities(), ElementsAre(line));
    ASSERT_TRUE(Redo());
    EXPECT_THAT(Order(), ElementsAre("A", "C"));
    EXPECT_EQ(Current(), "A");
}

TEST_F(DrawingsPage, MovedAndNewDrawingsTakeTheirPlaceInTheDrawingOrder)
{
    menuAnswer = CDrawingsPage::kNewGraphic;
    OpenDrawings([](CDrawingsPage& page, int) {
        ClickCell(page, Row(page, "C"), CDrawingsPage::kColName); // a first click on a name selects it
        Trigger(page, CDrawingsPage::kMoveUp);
        EXPECT_THAT(Rows(page), ElementsAre("A", "C", "B"));
        Trigger(page, CDrawingsPage::kNew);
        EXPECT_TRUE(page.IsEditingName()); // the new drawing's name is edited at once
        TypeName(page, "Rilievo");
        EXPECT_THAT(Rows(page), ElementsAre("A", "C", "B", "Rilievo"));
        // The named new drawing moves at once, without a click to select it again.
        Trigger(page, CDrawingsPage::kMoveUp);
        EXPECT_THAT(Rows(page), ElementsAre("A", "C", "Rilievo", "B"));
        return krt::id::Ok;
    });
    EXPECT_THAT(Order(), ElementsAre("A", "C", "Rilievo", "B"));
    EXPECT_EQ(Current(), "Rilievo");

    ASSERT_TRUE(Undo());
    EXPECT_THAT(Order(), ElementsAre("A", "B", "C"));
    EXPECT_EQ(Current(), "B");
}

TEST_F(DrawingsPage, CancelLeavesEverythingAsItWas)
{
    OpenDrawings([this](CDrawingsPage& page, int) {
        ClickCell(page, Row(page, "A"), CDrawingsPage::kColLocked);
        ClickCell(page, Row(page, "C"), CDrawingsPage::kColCurrent);
        ClickCell(page, Row(page, "B"), CDrawingsPage::kColOn);
        EXPECT_TRUE(messages.empty()); // B is no longer the current drawing when it is switched off
        return krt::id::Cancel;
    });
    EXPECT_FALSE(Manager().GetDrawingAtPos(0)->IsLocked());
    EXPECT_EQ(Current(), "B");
    EXPECT_TRUE(b->IsVisible());
    EXPECT_FALSE(Undo());
}

TEST_F(DrawingsPage, SwitchingOffTheCurrentDrawingWarnsAndGoesAhead)
{
    OpenDrawings([](CDrawingsPage& page, int) {
        ClickCell(page, Row(page, "B"), CDrawingsPage::kColOn);
        EXPECT_EQ(Image(Row(page, "B"), CDrawingsPage::kColOn), static_cast<int>(Cell::Off));
        return krt::id::Ok;
    });
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(b->IsVisible());
}

// A drawing's new colour decides its type row: with one drawing, the type row shows that colour, not "mixed".
TEST_F(DrawingsPage, TheTypeRowFollowsTheNewColourOfItsDrawings)
{
    Manager().AddDrawingType(krt::MakeRef<qor::CDrawingType>(2, "Strato DTM").get());
    Manager().AddDrawing(2, "Terreno", true, false, true, false);
    onOther = [](krt::GDlg& dialog) {
        static_cast<CQUORColorDialog&>(dialog).SetColor(5);
        return krt::id::Ok;
    };
    OpenDrawings([](CDrawingsPage& page, int) {
        Trigger(page, CDrawingsPage::kTreeView);
        QTreeWidgetItem* terrain = Row(page, "Terreno");
        EXPECT_TRUE(terrain && terrain->parent());
        if (!terrain || !terrain->parent())
            return krt::id::Cancel;
        ClickCell(page, terrain, CDrawingsPage::kColColor);
        EXPECT_EQ(Image(terrain->parent(), CDrawingsPage::kColColor), static_cast<int>(Cell::None));
        EXPECT_EQ(page.RowColor(terrain->parent()), 5u);
        EXPECT_FALSE(page.Action(CDrawingsPage::kMoveUp)->isEnabled());
        return krt::id::Ok;
    });
    EXPECT_EQ(Manager().FindDrawing(2, "Terreno")->GetColor(), 5u);

    // The grouped view is remembered for the next opening, of any document.
    OpenDrawings([](CDrawingsPage& page, int) {
        EXPECT_TRUE(page.State().GetTreeView());
        // Deleting the only drawing of a type takes its type row away.
        ClickCell(page, Row(page, "Terreno"), CDrawingsPage::kColName);
        Trigger(page, CDrawingsPage::kDelete);
        EXPECT_EQ(Row(page, "Strato DTM"), nullptr);
        EXPECT_THAT(Rows(page), ElementsAre("Strato grafico"));
        Trigger(page, CDrawingsPage::kListView);
        return krt::id::Cancel;
    });
    EXPECT_FALSE(CDrawingsPage::IsTreeViewRemembered());
}

// Every colour name shows whole beside its swatch: none is cut short by the colour column.
TEST_F(DrawingsPage, TheColourColumnHoldsEveryColourNameBesideItsSwatch)
{
    OpenDrawings([](CDrawingsPage& page, int) {
        const CDrawingTreeListCtrl& list = page.List();
        const int width = list.columnWidth(CDrawingsPage::kColColor);
        const QRect cell(0, 0, width, list.fontMetrics().height() + 6);
        const int room = CDrawingTreeListCtrl::ColourNameRect(cell, cell).width();
        for (const char* name :
             {"DaBlocco", "Rosso", "Giallo", "Verde", "Ciano", "Blu", "Magenta", "Bianco", "DaLayer"})
            EXPECT_EQ(list.fontMetrics().elidedText(QString::fromUtf8(name), Qt::ElideRight, room).toStdString(), name)
                << "in " << room << " of " << width << " pixels";
        return krt::id::Cancel;
    });
}

// While a name is edited, Escape drops the edit and the sheet's OK ends it with its text; the sheet stays open.
TEST_F(DrawingsPage, OkAndEscapeWhileANameIsEditedEndTheEditNotTheSheet)
{
    OpenDrawings([](CDrawingsPage& page, int) {
        auto& sheet = static_cast<CDrawingsSheet&>(*page.window());
        QTreeWidgetItem* a = Row(page, "A");
        ClickCell(page, a, CDrawingsPage::kColName);
        ClickCell(page, a, CDrawingsPage::kColName);
        QLineEdit* editor = page.NameEditor();
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return krt::id::Cancel;
        editor->setText("Scartato");
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(page.IsEditingName());
        EXPECT_EQ(a->text(0), "A");

        ClickCell(page, a, CDrawingsPage::kColName);
        ClickCell(page, a, CDrawingsPage::kColName);
        editor = page.NameEditor();
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return krt::id::Cancel;
        editor->setText("Confine");
        sheet.OnOK(); // ends the edit only
        QCoreApplication::processEvents();
        EXPECT_FALSE(page.IsEditingName());
        EXPECT_EQ(a->text(0), "Confine");
        return krt::id::Ok;
    });
    EXPECT_THAT(Order(), ElementsAre("Confine", "B", "C"));
}

// Hidden drawings are never listed; at OK they come first in the drawing order, in their own order.
TEST_F(DrawingsPage, HiddenDrawingsStayUnlistedAndFirst)
{
    b->SetHidden(true);
    OpenDrawings([](CDrawingsPage& page, int) {
        EXPECT_THAT(Rows(page), ElementsAre("A", "C"));
        ClickCell(page, Row(page, "C"), CDrawingsPage::kColName);
        Trigger(page, CDrawingsPage::kMoveUp);
        Trigger(page, CDrawingsPage::kTreeView);
        return krt::id::Ok;
    });
    EXPECT_THAT(Order(), ElementsAre("B", "C", "A"));

    Manager().GetDrawingAtPos(1)->SetHidden(true);
    Manager().GetDrawingAtPos(2)->SetHidden(true);
    OpenDrawings([](CDrawingsPage& page, int) {
        EXPECT_EQ(page.List().topLevelItemCount(), 0);
        Trigger(page, CDrawingsPage::kListView);
        EXPECT_EQ(page.List().topLevelItemCount(), 0);
        return krt::id::Ok;
    });
    EXPECT_THAT(Order(), ElementsAre("B", "C", "A"));
}

// A command given while a new drawing's name is still being typed takes the name first and then acts on that drawing.
TEST_F(DrawingsPage, CommandsDuringANewNameTakeTheNameFirst)
{
    menuAnswer = CDrawingsPage::kNewGraphic;
    OpenDrawings([](CDrawingsPage& page, int) {
        Trigger(page, CDrawingsPage::kNew);
        EXPECT_NE(page.NameEditor(), nullptr);
        if (QLineEdit* editor = page.NameEditor())
            editor->setText("Rilievo");
        Trigger(page, CDrawingsPage::kMoveUp);
        EXPECT_FALSE(page.IsEditingName());
        EXPECT_THAT(Rows(page), ElementsAre("A", "B", "Rilievo", "C"));

        Trigger(page, CDrawingsPage::kNew);
        if (QLineEdit* editor = page.NameEditor())
            editor->setText("Provvisorio");
        Trigger(page, CDrawingsPage::kDelete); // current and empty: asked, answered Yes
        EXPECT_FALSE(page.IsEditingName());
        EXPECT_THAT(Rows(page), ElementsAre("A", "B", "Rilievo", "C"));
        return krt::id::Ok;
    });
    EXPECT_THAT(Order(), ElementsAre("A", "B", "Rilievo", "C"));
}

// A type row's cell sets its value for every drawing of the type: the opposite of its mark, which follows the type's
// first drawing (A, on), however mixed the others are.
TEST_F(DrawingsPage, ATypeRowCellSwitchesEveryDrawingOfItsType)
{
    Manager().GetDrawingAtPos(2)->SetVisible(false); // C off: the type's "On" is mixed
    OpenDrawings([this](CDrawingsPage& page, int) {
        Trigger(page, CDrawingsPage::kTreeView);
        QTreeWidgetItem* type = Row(page, "Strato grafico");
        EXPECT_NE(type, nullptr);
        if (!type)
            return krt::id::Cancel;
        EXPECT_EQ(Image(type, CDrawingsPage::kColOn), static_cast<int>(Cell::OnMixed));
        EXPECT_TRUE(type->data(CDrawingsPage::kColOn, CDrawingsPage::kMarkRole).toBool());
        ClickCell(page, type, CDrawingsPage::kColOn);
        EXPECT_EQ(Image(type, CDrawingsPage::kColOn), static_cast<int>(Cell::Off));
        for (const char* name : {"A", "B", "C"})
            EXPECT_EQ(Image(Row(page, name), CDrawingsPage::kColOn), static_cast<int>(Cell::Off)) << name;
        EXPECT_TRUE(messages.empty()); // the current drawing's warning is a drawing row's
        Trigger(page, CDrawingsPage::kListView);
        return krt::id::Ok;
    });
    for (std::uint32_t pos = 0; pos < 3; ++pos)
        EXPECT_FALSE(Manager().GetDrawingAtPos(pos)->IsVisible()) << pos;
}
