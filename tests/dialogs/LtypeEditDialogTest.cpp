// The linetype edit dialog: dashes change in place, OK checks the pattern and the name, Cancel puts it back.
#include "DialogFixture.h"

#include "dialogs/tables/CEditLtypeDialog.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"
#include "resources/strings/Str.h"

#include <gmock/gmock.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace dialogs::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Builds linetypes from signed lengths and runs the edit dialog on them. A positive length is a
// dash, a negative one a space and zero a point.
class LtypeEdit : public DialogTest
{
protected:
    qor::CLtype& Ltype(const char* name, std::initializer_list<double> lengths)
    {
        // The linetype is added to the document's own table, so its name counts as used for the
        // linetypes tested after it.
        qor::CLtype* ltype = qor::AddNewLtype(*quor->GetData(), name);
        qor::CLtypeComplexDashSeq dashes;
        for (const double length : lengths)
            dashes.AddDashDouble(length);
        ltype->SetDashSeq(dashes);
        return *ltype;
    }
    // Runs the dialog on the linetype; `work` acts on it and answers.
    int Run(qor::CLtype& ltype, std::function<int(krt::GDlg&, int)> work)
    {
        // The handler must be in place before doModal, which asks for its answer while it runs.
        OnDialog(CEditLtypeDialog::kTemplate, std::move(work));
        // Declared before the dialog that receives it, the collection is destroyed after it.
        CLtypeTableCollection collection(*qor::GetMainLtypeTable(*quor->GetData()));
        CEditLtypeDialog dialog(*quor, collection, ltype, nullptr);
        return dialog.doModal();
    }
    static std::vector<double> Lengths(const qor::CLtype& ltype)
    {
        // The lengths are read from the linetype and not from the dialog's table, so a test can
        // also see what has changed while the dialog is open.
        std::vector<double> lengths;
        for (std::uint32_t i = 0; i < ltype.GetNoDashes(); ++i)
            lengths.push_back(ltype.GetDash(i).GetLength());
        return lengths;
    }
    static void SelectDash(krt::GDlg& dialog, int row)
    {
        Find<QTableWidget>(dialog, CEditLtypeDialog::kDashes)->selectRow(row);
    }
    static bool Enabled(krt::GDlg& dialog, std::uint32_t id) { return Find<QPushButton>(dialog, id)->isEnabled(); }
};

// A length is asked as its absolute value and keeps its sign and its place; a point has nothing to edit.
TEST_F(LtypeEdit, EditingALengthKeepsItsSignAndPlace)
{
    qor::CLtype& ltype = Ltype("BORDO", {1.0, -0.5, 0.0, -0.25});
    std::vector<double> offered;
    // This handler answers the length dialog that opens on top of the edit dialog. Both stay
    // registered side by side because their templates differ.
    OnDialog(10267, [&](krt::GDlg& asked, int) {
        auto* edit = Find<QLineEdit>(asked, 3000);
        offered.push_back(edit->text().toDouble());
        edit->setText("2");
        return krt::id::Ok;
    });
    const int result = Run(ltype, [](krt::GDlg& dialog, int) {
        // Row 1 is edited before row 0, which fixes the order in offered. The length -0.5 is
        // offered as 0.5, answered with 2 and stored as -2; then 1 is offered and becomes 2.
        SelectDash(dialog, 1);
        EXPECT_TRUE(Enabled(dialog, CEditLtypeDialog::kEdit));
        Click(dialog, CEditLtypeDialog::kEdit);
        SelectDash(dialog, 0);
        Click(dialog, CEditLtypeDialog::kEdit);
        SelectDash(dialog, 2);
        EXPECT_FALSE(Enabled(dialog, CEditLtypeDialog::kEdit));
        EXPECT_TRUE(Enabled(dialog, CEditLtypeDialog::kDelete));
        SelectDash(dialog, 3);
        Click(dialog, CEditLtypeDialog::kDelete);
        EXPECT_FALSE(Enabled(dialog, CEditLtypeDialog::kDelete));
        return krt::id::Ok;
    });
    EXPECT_EQ(result, krt::id::Ok);
    EXPECT_THAT(offered, ElementsAre(0.5, 1.0));
    // From 1, -0.5, 0, -0.25 the two edits make 2, -2, 0, -0.25, and deleting row 3 removes the
    // last.
    EXPECT_THAT(Lengths(ltype), ElementsAre(2.0, -2.0, 0.0));
    EXPECT_THAT(messages, testing::IsEmpty());
}

// Each refusal keeps the dialog open with its message; the checks run in their order.
TEST_F(LtypeEdit, OkRefusesABadPatternOrName)
{
    Ltype("ALTRO", {1.0, -1.0});
    struct Case
    {
        std::vector<double> lengths;
        const char* name;
        qor::Str refusal;
    };
    // Each case passes the checks that come before its own. The empty name, for example, comes
    // with two dashes that start with a positive length, so only the name is left to refuse.
    const Case cases[] = {
        {{1.0}, "NUOVO", qor::Str::LtypeNeedsTwoDashes},
        {{-1.0, 1.0}, "NUOVO", qor::Str::LtypeFirstDashSpace},
        {{1.0, -1.0}, "", qor::Str::LtypeNameEmpty},
        {{1.0, -1.0}, "ALTRO", qor::Str::LtypeNameUsed},
    };
    int index = 0;
    for (const Case& bad : cases) {
        // The linetypes of earlier cases stay in the table, so the running index keeps the names
        // apart: PROVA0, PROVA1 and so on.
        qor::CLtype& ltype = Ltype(("PROVA" + std::to_string(index++)).c_str(), {});
        qor::CLtypeComplexDashSeq dashes;
        for (const double length : bad.lengths)
            dashes.AddDashDouble(length);
        ltype.SetDashSeq(dashes);
        const krt::String before = ltype.GetName();
        // The fixture gathers messages over the whole test; clearing them lets the check below see
        // this run's refusal alone.
        messages.clear();
        const int result = Run(ltype, [&](krt::GDlg& dialog, int round) {
            // A second round comes about only when OK was refused, so the final Cancel is itself
            // part of the proof.
            if (round > 0)
                return krt::id::Cancel;
            Find<QLineEdit>(dialog, CEditLtypeDialog::kName)->setText(bad.name);
            return krt::id::Ok;
        });
        EXPECT_EQ(result, krt::id::Cancel) << bad.name;
        EXPECT_THAT(messages, ElementsAre(qor::LoadStr(bad.refusal).str())) << bad.name;
        EXPECT_EQ(ltype.GetName(), before);
    }

    // A pattern that starts with a point, under the linetype's own name, is accepted.
    qor::CLtype& dotted = Ltype("PUNTI", {0.0, -0.5});
    messages.clear();
    // Only a negative first length counts as a leading space, so 0.0 passes the check that refused
    // -1.0 above.
    EXPECT_EQ(Run(dotted, [](krt::GDlg&, int) { return krt::id::Ok; }), krt::id::Ok);
    EXPECT_THAT(messages, testing::IsEmpty());
}

// Dashes added, edited and deleted while the dialog runs are all taken back by Cancel.
TEST_F(LtypeEdit, CancelPutsTheLinetypeBack)
{
    qor::CLtype& ltype = Ltype("BORDO", {1.0, -0.5});
    OnDialog(10267, [](krt::GDlg& asked, int) {
        Find<QLineEdit>(asked, 3000)->setText("3");
        return krt::id::Ok;
    });
    const int result = Run(ltype, [&](krt::GDlg& dialog, int) {
        // The pattern 1, -0.5 gains a point and then a space at its end, the entered 3 being
        // stored as -3. Deleting row 0 leaves -0.5, 0, -3.
        Click(dialog, CEditLtypeDialog::kAddPoint);
        Click(dialog, CEditLtypeDialog::kAddSpace);
        SelectDash(dialog, 0);
        Click(dialog, CEditLtypeDialog::kDelete);
        // Checked before Cancel, this shows that the edits had reached the linetype, so the old
        // lengths seen afterwards were really put back.
        EXPECT_THAT(Lengths(ltype), ElementsAre(-0.5, 0.0, -3.0));
        Find<QLineEdit>(dialog, CEditLtypeDialog::kName)->setText("ALTRO");
        return krt::id::Cancel;
    });
    EXPECT_EQ(result, krt::id::Cancel);
    EXPECT_EQ(ltype.GetName(), "BORDO");
    EXPECT_THAT(Lengths(ltype), ElementsAreArray({1.0, -0.5}));
}

} // namespace
} // namespace dialogs::test
