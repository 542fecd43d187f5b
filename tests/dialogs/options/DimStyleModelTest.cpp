// The dimension-style manager's model: items edited in memory, applied as one undo step.
#include "SeamFixture.h"

#include "core/api/DocumentSettings.h"
#include "dialogs/dimstyle/CDimStyleCtrlDlg.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/tables/TableFunctions.h"
#include "support/ModelEntities.h"

#include <gmock/gmock.h>

namespace options::test {
namespace {

using qor::TDimStyle;

// A document whose current style is BASE, with one linear dimension that uses it. Tests edit
// styles through a controller and read the effect from the dimension's text or from the style
// table.
class DimStyles : public SeamTest
{
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        qor::CData& data = *quor->GetData();
        standard = qor::AddNewDimStyle(data, "BASE", TDimStyle{}, 0);
        SetCurDimStyle(*quor, standard, standard->GetData());
        krt::Ref<qor::CEntDimensionLinear> made = qor::test::MakeEnt<qor::CEntDimensionLinear>(data);
        made->SetBaseDimStyle(standard);
        // The measured points lie 12.34 apart along X, which gives the text "12.34" under the
        // default units.
        made->SetDimension({0, 0, 0}, {12.34, 0, 0}, {5, 7, 0}, 0.0);
        data.GetDrawingManager().GetDrawingAtPos(0)->GetEntTable().Add(made.get());
        // A borrowed pointer: the local Ref ends with SetUp, and the drawing's table holds the
        // dimension from then on.
        dimension = made.get();
    }
    std::string Text() const { return dimension->GetDisplayText().str(); }
    // Each call makes a new controller from the document's present state, so reopening shows what
    // was really applied.
    std::unique_ptr<CDimStyleCtrlDlg> Open() { return CDimStyleCtrlDlg::Create(*quor); }
    // Finds an item by name, or gives null when there is none; callers pass the result on without
    // a check.
    static CDimStyleCtrlDlg::CItem* Named(const CDimStyleCtrlDlg& controller, const char* name)
    {
        for (CDimStyleCtrlDlg::CItem* item : controller.AllItems())
            if (item->GetName() == name)
                return item;
        return nullptr;
    }

    qor::CDimStyle* standard = nullptr;
    qor::CEntDimensionLinear* dimension = nullptr;
};

TEST_F(DimStyles, AFreshRecordCarriesTheProgramDefaults)
{
    const TDimStyle record;
    EXPECT_EQ(record.alwaysDrawDimLine, 1);
    // One sum covers four switches that must all be off.
    EXPECT_EQ(record.suppressDimLine1 + record.suppressExtLine2 + record.reservedFlag + record.placeTextManually, 0);
    EXPECT_EQ(record.fitOption, 3u);
    EXPECT_EQ(record.linearZeros, 2u);
    EXPECT_EQ(record.linearPrecision, 2);
    EXPECT_DOUBLE_EQ(record.extLineOffset, 0.625);
}

TEST_F(DimStyles, ChangingTheUnitsOfTheCurrentStyleRelabelsItsDimensionsUntilUndo)
{
    EXPECT_EQ(Text(), "12.34");
    auto controller = Open();
    ASSERT_EQ(controller->GetCurrentItem()->GetName(), "BASE");
    TDimStyle units;
    // The item's data is copied out, changed and set back, so the fields not named here keep their
    // values.
    controller->GetItemData(*controller->GetCurrentItem(), units);
    // 12.34 is rounded to the nearest multiple of 0.25, which is 12.25. Three decimals would give
    // 12,250, and the zero at the end is dropped, so the text is "12,25 m".
    units.valueIncrement = 0.25;
    units.linearPrecision = 3;
    units.decimalSeparator = 0;
    units.suffix = " m";
    units.linearZeros = 2;
    // Starts as true so that the false below must come from the call.
    bool destroyed = true;
    controller->SetItemData(*controller->GetCurrentItem(), units, destroyed);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(Text(), "12.34"); // nothing reaches the drawing before apply
    controller->ApplyDimStyleChanges();
    EXPECT_EQ(Text(), "12,25 m");
    ASSERT_EQ(transactions.GetNoUndo(), 1u);
    transactions.Undo();
    EXPECT_EQ(Text(), "12.34");
    transactions.Redo();
    EXPECT_EQ(Text(), "12,25 m");
}

TEST_F(DimStyles, LocalChangesComeAndGoWithTheirDifference)
{
    auto controller = Open();
    TDimStyle data;
    controller->GetCurrentData(data);
    bool created = true, destroyed = true;
    // Setting the very data that was read makes no difference to the style, so no item for local
    // changes may appear. created starts as true for the same reason as above.
    controller->SetCurrentData(data, created, destroyed);
    EXPECT_FALSE(created);
    EXPECT_EQ(controller->GetOverrideItem(), nullptr);

    TDimStyle changed = data;
    changed.textHeight = 5.0;
    controller->SetCurrentData(changed, created, destroyed);
    EXPECT_TRUE(created);
    ASSERT_NE(controller->GetOverrideItem(), nullptr);
    EXPECT_EQ(controller->GetOverrideItem()->GetName(), "<Modifiche locali>");
    EXPECT_EQ(controller->GetChildCount(*controller->GetCurrentItem()), 1u);

    // Going back to the original values removes the local changes, and their item goes from under
    // the current style.
    controller->SetCurrentData(data, created, destroyed);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(controller->GetOverrideItem(), nullptr);
    EXPECT_EQ(controller->GetChildCount(*controller->GetCurrentItem()), 0u);
}

TEST_F(DimStyles, ApplyingLocalChangesMakesThemCurrentAndUndoRestoresThePlainStyle)
{
    auto controller = Open();
    TDimStyle changed;
    controller->GetCurrentData(changed);
    changed.textHeight = 5.0;
    bool created = false, destroyed = false;
    controller->SetCurrentData(changed, created, destroyed);
    controller->ApplyDimStyleChanges();
    // The changes sit on top of the current style: it is marked as redefined, while its base is
    // still the same record.
    EXPECT_TRUE(GetCurDimStyle(*quor).HasDataRedefined());
    EXPECT_EQ(GetCurDimStyle(*quor).GetBaseDimStyle(), standard);

    auto reopened = Open(); // opens with the local changes under the current style
    ASSERT_NE(reopened->GetOverrideItem(), nullptr);
    EXPECT_EQ(reopened->GetChildCount(*reopened->GetCurrentItem()), 1u);

    transactions.Undo();
    EXPECT_FALSE(GetCurDimStyle(*quor).HasDataRedefined());
    transactions.Redo();
    EXPECT_DOUBLE_EQ(GetCurDimStyle(*quor).GetData().textHeight, 5.0);
}

TEST_F(DimStyles, DeletingRefusesTheCurrentAndUsedStylesAndUndoBringsADeletedOneBack)
{
    qor::AddNewDimStyle(*quor->GetData(), "LIBERO", TDimStyle{}, 0);
    qor::CDimStyle* used = qor::AddNewDimStyle(*quor->GetData(), "USATO", TDimStyle{}, 0);
    // The dimension moves to USATO, which makes that style used without being current, so the two
    // reasons for refusal can be told apart.
    dimension->SetBaseDimStyle(used);
    SetCurDimStyle(*quor, standard, standard->GetData());

    auto controller = Open();
    const std::uint32_t count = controller->GetItemCount();
    // The result is 0 for a deleted item, 1 for the current style and 2 for a style in use. The
    // two refusals leave the list alone, so the count falls by one.
    EXPECT_EQ(controller->DeleteItem(Named(*controller, "BASE")), 1);
    EXPECT_EQ(controller->DeleteItem(Named(*controller, "USATO")), 2);
    EXPECT_EQ(controller->DeleteItem(Named(*controller, "LIBERO")), 0);
    EXPECT_EQ(controller->GetItemCount(), count - 1);
    controller.reset(); // cancelled: the drawing keeps the style
    EXPECT_TRUE(qor::FindDimStyle(*quor->GetData(), "LIBERO"));

    controller = Open();
    controller->DeleteItem(Named(*controller, "LIBERO"));
    controller->ApplyDimStyleChanges();
    EXPECT_FALSE(qor::FindDimStyle(*quor->GetData(), "LIBERO"));
    transactions.Undo();
    EXPECT_TRUE(qor::FindDimStyle(*quor->GetData(), "LIBERO"));
}

TEST_F(DimStyles, RenamingRefusesAnotherItemsNameInAnyCaseAndUndoRestoresTheOldName)
{
    qor::AddNewDimStyle(*quor->GetData(), "ALTRO", TDimStyle{}, 0);
    auto controller = Open();
    CDimStyleCtrlDlg::CItem* item = Named(*controller, "BASE");
    // Names are compared without regard to case, so "altro" clashes with ALTRO. The item's own
    // name does not count, and BASE may become "Base".
    EXPECT_FALSE(controller->RenameItem(item, "altro"));
    EXPECT_TRUE(controller->RenameItem(item, "Base"));
    EXPECT_TRUE(controller->RenameItem(item, "QUOTE"));
    controller->ApplyDimStyleChanges();
    // The record is renamed in place, so the old pointer sees the new name. The two accepted
    // renames were applied as one step, and one Undo goes back to BASE, not to "Base".
    EXPECT_EQ(standard->GetName(), "QUOTE");
    transactions.Undo();
    EXPECT_EQ(standard->GetName(), "BASE");
}

TEST_F(DimStyles, ANewStyleIsAddedOnApplyAndAnUnchangedRunLeavesNoStep)
{
    auto controller = Open();
    // Applying without any edit must not put an empty step on the undo list.
    controller->ApplyDimStyleChanges();
    EXPECT_EQ(transactions.GetNoUndo(), 0u);

    controller = Open();
    TDimStyle record;
    record.arrowSize = 4.0;
    controller->AddNewItem("NUOVO", record);
    controller->ApplyDimStyleChanges();
    const qor::CDimStyle* added = qor::FindDimStyle(*quor->GetData(), "NUOVO");
    // An ASSERT, since the next line reads through the pointer.
    ASSERT_TRUE(added);
    EXPECT_DOUBLE_EQ(added->GetData().arrowSize, 4.0);
    transactions.Undo();
    EXPECT_FALSE(qor::FindDimStyle(*quor->GetData(), "NUOVO"));
}

} // namespace
} // namespace options::test
