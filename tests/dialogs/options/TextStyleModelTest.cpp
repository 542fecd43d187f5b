// The text-style controller: live edits of the style table, one undo step on OK, nothing left on Cancel.
#include "SeamFixture.h"

#include "core/api/DocumentSettings.h"
#include "dialogs/textstyle/CStyleCtrlDlg.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

namespace options::test {
namespace {

using testing::UnorderedElementsAre;

// Drives the controller without opening its window. The styles are changed in the document's own
// table, so each test looks there for what Apply, Revert, undo and redo leave.
class TextStyles : public SeamTest
{
protected:
    void SetUp() override
    {
        // The base creates the document, so it must run before styles are added.
        SeamTest::SetUp();
        qor::CData& data = *quor->GetData();
        kept = qor::AddNewStyle(data, "TENUTO", "romans.vf2");
        gone = qor::AddNewStyle(data, "VIA", "romans.vf2");
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        const qor::CStyleTable& table = *qor::GetMainStyleTable(*quor->GetData());
        // The names come in table order, which the tests ignore: a style that returns need not
        // stand where it was.
        for (qor::ITableItem* item = table.GetFirst(); item; item = qor::CTableImp::GetNext(item))
            names.push_back(item->GetName().str());
        return names;
    }
    // Creates, renames, modifies and deletes, as a user of the dialog does.
    void Edit(CStyleCtrlDlg& run)
    {
        run.SetCurrent(kept);
        run.NewStyle("NUOVO");
        // Changed on the style itself and not through the controller, which must still be able to
        // take the change back or record it.
        kept->SetName("RINOMINATO");
        kept->SetStyle(kept->GetFontFile(), 3.0, 0.8, 0.1, 0);
        // DeleteCurrent acts on the current style, so the one to go is made current first.
        // Afterwards the kept style is chosen again, which is the one OK makes current in the
        // document.
        run.SetCurrent(gone);
        ASSERT_TRUE(run.DeleteCurrent());
        run.SetCurrent(kept);
    }
    qor::CStyle* kept = nullptr;
    qor::CStyle* gone = nullptr;
};

TEST_F(TextStyles, CancelLeavesTheTableExactlyAsItWas)
{
    const auto before = Names();
    auto run = krt::Ref<CStyleCtrlDlg>::Adopt(new CStyleCtrlDlg(*quor));
    Edit(*run);
    run->Revert();
    EXPECT_EQ(Names().size(), before.size());
    EXPECT_THAT(Names(), testing::UnorderedElementsAreArray(before));
    // The height the style was created with, in place of the 3.0 set by the edit.
    EXPECT_DOUBLE_EQ(kept->GetHeight(), 0.0);
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

TEST_F(TextStyles, OkIsOneUndoStepOverEveryKindOfChange)
{
    const auto before = Names();
    auto run = krt::Ref<CStyleCtrlDlg>::Adopt(new CStyleCtrlDlg(*quor));
    Edit(*run);
    run->Apply();
    // Remembered for the redo. Compared with before, NUOVO is added, VIA is gone and TENUTO is
    // called RINOMINATO.
    const auto after = Names();
    EXPECT_EQ(GetCurStyle(*quor), kept);
    ASSERT_EQ(transactions.GetNoUndo(), 1u);

    transactions.Undo();
    EXPECT_THAT(Names(), testing::UnorderedElementsAreArray(before));
    // Undo restores the same style object and not a copy, so the pointer taken at the start still
    // serves.
    EXPECT_EQ(kept->GetName(), "TENUTO");
    EXPECT_DOUBLE_EQ(kept->GetWidthFactor(), 1.0);
    EXPECT_NE(GetCurStyle(*quor), kept);
    transactions.Redo();
    EXPECT_THAT(Names(), testing::UnorderedElementsAreArray(after));
    EXPECT_DOUBLE_EQ(kept->GetHeight(), 3.0);
    EXPECT_EQ(GetCurStyle(*quor), kept);
}

TEST_F(TextStyles, AStyleMadeAndDeletedInOneRunLeavesNoTraceAndOkWithoutChangesStillRecords)
{
    auto run = krt::Ref<CStyleCtrlDlg>::Adopt(new CStyleCtrlDlg(*quor));
    run->SetCurrent(run->NewStyle("EFFIMERO"));
    EXPECT_TRUE(run->DeleteCurrent());
    EXPECT_FALSE(run->DeleteCurrent()); // the standard style is current now, and fixed
    run->Apply();
    EXPECT_FALSE(qor::FindStyle(*quor->GetData(), "EFFIMERO"));
    // OK records a step although the table ended as it began.
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    transactions.Undo();
    // The undo of that step must not bring back a style that lived only within the run.
    EXPECT_FALSE(qor::FindStyle(*quor->GetData(), "EFFIMERO"));
}

} // namespace
} // namespace options::test
