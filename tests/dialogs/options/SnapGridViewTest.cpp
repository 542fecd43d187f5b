// The snap and grid command on a real view: one undo step per change, and none that outlives its view.
#include "SeamFixture.h"

#include "core/api/ViewApi.h"
#include "dialogs/snapgrid/CGridSnapCmdExecuted.h"
#include "dialogs/snapgrid/CSnapGridDialog.h"
#include "platform/geometry/WndVpt.h"
#include "view/CQUORView.h"

#include <QtWidgets/QCheckBox>

namespace options::test {
namespace {

class SnapGridView : public SeamTest
{
protected:
    void SetUp() override
    {
        SeamTest::SetUp();
        view.reset(CreateNewView(*quor, nullptr, nullptr, true, nullptr, nullptr, 0, true, false));
        view->resize(200, 150);
        quor->SetActiveView(view.get(), true);
    }
    void TearDown() override
    {
        view.reset();
        SeamTest::TearDown();
    }
    int TurnSnapOn()
    {
        OnDialog(CSnapGridDialog::kTemplate, [](krt::GDlg& dialog, int) {
            Click(dialog, CSnapGridDialog::kSnapOn);
            return krt::id::Ok;
        });
        return RunSnapGridDialog(view.get());
    }
    std::unique_ptr<CQUORView> view;
};

TEST_F(SnapGridView, AChangeIsOneUndoStepAndNoChangeNone)
{
    OnDialog(CSnapGridDialog::kTemplate, [](krt::GDlg&, int) { return krt::id::Ok; });
    EXPECT_EQ(RunSnapGridDialog(view.get()), 0);
    EXPECT_EQ(transactions.GetNoUndo(), 0u);

    ASSERT_EQ(TurnSnapOn(), 1);
    EXPECT_TRUE(GetViewGrid(*view).snapOn);
    ASSERT_EQ(transactions.GetNoUndo(), 1u);
    transactions.Undo();
    EXPECT_FALSE(GetViewGrid(*view).snapOn);
    transactions.Redo();
    EXPECT_TRUE(GetViewGrid(*view).snapOn);
}

// A grid that follows the snap reaches the view so, instead of turning into a free grid of spacing 1.
TEST_F(SnapGridView, AGridThatFollowsTheSnapReachesTheViewSo)
{
    OnDialog(CSnapGridDialog::kTemplate, [](krt::GDlg& dialog, int) {
        Click(dialog, CSnapGridDialog::kSnapOn);
        Click(dialog, CSnapGridDialog::kGridOn);
        Click(dialog, CSnapGridDialog::kGridBySnap);
        return krt::id::Ok;
    });
    ASSERT_EQ(RunSnapGridDialog(view.get()), 1);
    EXPECT_TRUE(GetViewGrid(*view).gridOn);
    EXPECT_TRUE(GetViewGrid(*view).IsGridBySnap());
    transactions.Undo();
    transactions.Redo();
    EXPECT_TRUE(GetViewGrid(*view).IsGridBySnap());
}

// Undo and redo of a snap change swap the snap and grid only: a zoom made since stays.
TEST_F(SnapGridView, UndoLeavesTheZoomAlone)
{
    ASSERT_EQ(TurnSnapOn(), 1);
    ZoomInView(*view);
    const double zoomed = view->GetWndVpt()->GetPixelSize();
    transactions.Undo();
    EXPECT_FALSE(GetViewGrid(*view).snapOn);
    EXPECT_EQ(view->GetWndVpt()->GetPixelSize(), zoomed);
    ZoomOutView(*view);
    const double unzoomed = view->GetWndVpt()->GetPixelSize();
    transactions.Redo();
    EXPECT_TRUE(GetViewGrid(*view).snapOn);
    EXPECT_EQ(view->GetWndVpt()->GetPixelSize(), unzoomed);
}

TEST_F(SnapGridView, UndoAfterTheViewIsClosedDoesNothing)
{
    std::unique_ptr<CQUORView> second(CreateNewView(*quor, nullptr, nullptr, true, nullptr, nullptr, 0, true, false));
    OnDialog(CSnapGridDialog::kTemplate, [](krt::GDlg& dialog, int) {
        Click(dialog, CSnapGridDialog::kGridOn);
        return krt::id::Ok;
    });
    ASSERT_EQ(RunSnapGridDialog(second.get()), 1);
    second.reset();
    EXPECT_TRUE(transactions.Undo());
    EXPECT_TRUE(transactions.Redo());
    EXPECT_FALSE(GetViewGrid(*view).gridOn); // the other view was never touched
}

} // namespace
} // namespace options::test
