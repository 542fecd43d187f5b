// How a click becomes a point: snap (running and one-shot), refusals, free drawing, ortho, grid, the host's
// veto, and the vertex a snapped point adds to a polyline.
#include "core/CQUOR.h"
#include "core/CQUORVars.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/ViewApi.h"
#include "operations/base/IOperation.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/window/GInput.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "support/Matchers.h"
#include "view/CQUORView.h"

#include <QtWidgets/QMenu>

#include <gmock/gmock.h>

namespace {

using krt::geom::PNT_3D;
using qor::test::IsLine;

// A drawing with one line from (10, 10) to (20, 10), and the line command asking for its first point.
class PointInput : public qor::test::Drafting
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        Type("_line⏎10,10⏎20,10⏎⏎_line⏎");
    }
    std::uint32_t Picked() const { return Doc().GetActiveOperation()->GetNoPntSelected(); }
    PNT_3D PickedPoint(std::uint32_t i) const { return Doc().GetActiveOperation()->GetPntSelected(i); }
};

TEST_F(PointInput, NothingFoundRefusesTheClickUnlessAcceptNoneIsOn)
{
    Doc().SetOSnapper(true, 0x1);
    Click({30, 25, 0});
    EXPECT_EQ(Picked(), 0u);
    CSystemVars::GetInstance().SetAcceptOSnapNone(true);
    Click({30, 25, 0});
    ASSERT_EQ(Picked(), 1u);
    EXPECT_EQ(PickedPoint(0), (PNT_3D{30, 25, 0}));
}

TEST_F(PointInput, OneShotSnapIsUsedUpAsValueTwoSays)
{
    struct Case
    {
        bool dropOnEveryClick;
        PNT_3D firstClick;
        bool keptAfterIt;
    };
    CSystemVars::GetInstance().SetAcceptOSnapNone(true);
    for (const Case c :
         {Case{false, {30, 25, 0}, true}, Case{false, {20.2, 10.1, 0}, false}, Case{true, {30, 25, 0}, false}}) {
        Esc();
        Doc().SetDestroySnapAccept(c.dropOnEveryClick);
        Type("_line⏎");
        Doc().SetTemporayOSnapper(0x1);
        Click(c.firstClick);
        EXPECT_EQ(Doc().GetActiveOperation()->GetTemporarySnapMask() == 0x1, c.keptAfterIt)
            << c.dropOnEveryClick << " at " << c.firstClick.x;
    }
    // Value 5 keeps it for every click.
    Esc();
    Type("_line⏎");
    Doc().GetActiveOperation()->SetValueLong(5, 1);
    Doc().SetTemporayOSnapper(0x1);
    Click({20.2, 10.1, 0});
    Click({10.1, 9.9, 0});
    EXPECT_EQ(Doc().GetActiveOperation()->GetTemporarySnapMask(), 0x1u);
    EXPECT_THAT(Entities().back(), IsLine(PNT_3D{20, 10, 0}, PNT_3D{10, 10, 0}));
}

TEST_F(PointInput, FreeDrawingTakesOneRawPointThenTheRunningSnapAgain)
{
    Doc().SetOSnapper(true, 0x1);
    Doc().SetTemporayOSnapper(0x10000);
    Click({20.2, 10.1, 0});
    Click({10.2, 10.1, 0});
    EXPECT_THAT(Entities().back(), IsLine(PNT_3D{20.2, 10.1, 0}, PNT_3D{10, 10, 0}));
}

TEST_F(PointInput, OrthoFromTheSecondPointConstrainsTheSnappedPoint)
{
    SetOrtho(Doc(), true);
    Click({2.3, 3.1, 0});
    EXPECT_LT(PickedPoint(0).dist({2.3, 3.1, 0}), 1e-9); // nothing to be orthogonal to yet
    Doc().SetOSnapper(true, 0x1);
    Click({20.1, 9.9, 0}); // snaps to (20, 10), then ortho keeps the larger leg
    EXPECT_THAT(Entities().back(), IsLine(PNT_3D{2.3, 3.1, 0}, PNT_3D{20, 3.1, 0}));
}

TEST_F(PointInput, ClickWithTextWaitingOnThePromptIsNoPoint)
{
    Type("12");
    Click({3, 3, 0});
    EXPECT_EQ(Picked(), 0u);
    EXPECT_EQ(Line(), "Specificare primo punto: 12");
}

TEST_F(PointInput, DynamicInputLocksComeLastForClicksAsForMoves)
{
    Esc();
    CSystemVars::GetInstance().SetDynamicInput(true);
    SetOrtho(Doc(), true);
    Type("_line⏎0,0⏎10\t"); // the length locked at 10
    // 30 degrees off the axis: ortho takes the point onto the axis, then the lock sets its length.
    Click({8.66, 5, 0});
    ASSERT_EQ(Entities().size(), 2u);
    EXPECT_THAT(Entities().back(), IsLine(PNT_3D{0, 0, 0}, PNT_3D{10, 0, 0}));
}

TEST_F(PointInput, GridSnapMovesTheClickOntoTheLattice)
{
    SetViewSnap(View(), true, 0.0, 0.0, 1.0, 1.0, 0.0);
    Click({3.3, 4.6, 0});
    EXPECT_EQ(PickedPoint(0), (PNT_3D{3, 5, 0}));
}

TEST_F(PointInput, GridSnapTakesTheBasePointBeforeTheSpacings)
{
    // Base (0.25, 0), a lattice two units wide: 3.3 goes to 4.25 and 4.6 to 4.
    SetViewSnap(View(), true, 0.25, 0.0, 2.0, 2.0, 0.0);
    Click({3.3, 4.6, 0});
    EXPECT_EQ(PickedPoint(0), (PNT_3D{4.25, 4, 0}));
}

TEST_F(PointInput, RefusedOrUncountedPointsNeverOverrunTheFourSlots)
{
    Sink().RefusePoints();
    Click({1, 1, 0});
    EXPECT_EQ(Picked(), 0u);
    Sink().RefusePoints(false);
    // While the host holds the command's progress back, nothing purges: the fifth point is refused.
    Sink().RefuseProgress();
    for (int i = 0; i < 6; ++i)
        Click({1.0 + i, 2, 0});
    EXPECT_EQ(Picked(), 4u);
    EXPECT_EQ(PickedPoint(3), (PNT_3D{4, 2, 0}));
    EXPECT_EQ(Entities().size(), 1u);
}

TEST_F(PointInput, SnappedVertexGoesIntoThePolylineOnlyWithAnAcceptedPoint)
{
    Doc().GetVars().SetInsertPntInPolylineOnSnap(true);
    const krt::Ref<qor::CEntPolyline3D> poly = CreateEntPolyline3D(Doc(), 0, 0);
    poly->SetCtrlPnts({qor::CVertex3D::Create({0, 20, 0}), qor::CVertex3D::Create({10, 20, 0})});
    Table().Add(poly.get());
    Doc().SetOSnapper(true, 0x400);
    Sink().RefusePoints();
    Click({4, 20.1, 0});
    EXPECT_EQ(poly->GetNoCtrlPnts(), 2u);
    Sink().RefusePoints(false);
    const std::size_t steps = Transactions().GetNoUndo();
    Click({4, 20.1, 0});
    ASSERT_EQ(poly->GetNoCtrlPnts(), 3u);
    EXPECT_EQ(poly->GetCtrlPntPos(1), (PNT_3D{4, 20, 0}));
    EXPECT_EQ(Transactions().GetNoUndo(), steps + 1);
}

// The one-shot snap menu's last item opens the object-snap settings; the command then goes on where it was.
TEST_F(PointInput, SnapMenuOpensTheSnapSettingsAndTheCommandGoesOn)
{
    std::vector<std::uint32_t> dialogs;
    {
        const krt::ModalSeam::Scope answers([&](krt::ModalRequest& request) {
            if (request.kind == krt::ModalRequest::Kind::PopupMenu) {
                const QAction* settings = static_cast<QMenu*>(request.widget)->actions().back();
                EXPECT_TRUE(settings->isEnabled());
                return 40072;
            }
            dialogs.push_back(request.type);
            return krt::id::Cancel;
        });
        MoveTo({5, 5, 0});
        krt::GInput::Press(View(), Pixel({5, 5, 0}), Qt::MiddleButton);
        krt::GInput::Release(View(), Pixel({5, 5, 0}), Qt::MiddleButton);
    }
    EXPECT_THAT(dialogs, testing::ElementsAre(10279u));
    EXPECT_EQ(Line(), "Specificare primo punto: ");
    Click({1, 1, 0});
    EXPECT_EQ(Picked(), 1u);
}

TEST_F(PointInput, CancelledCoordinateDialogAtTheStartIsNoTypedCommand)
{
    // With coordinate input running beside an object snap, the command asks its first point in the dialog as it
    // starts, before it has shown its prompt, while the line still holds the typed name. The cancelled dialog is
    // an Enter, which ends the command there. The typed name is no answer to it: once taken for one, the
    // command started itself again inside each cancelled dialog, without end.
    Esc();
    Doc().SetOSnapper(true, 0x20000 | 0x1);
    unansweredModals.clear();
    Type("_line⏎");
    EXPECT_EQ(unansweredModals.size(), 1u);
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(Line(), "Comando: ");
    Doc().SetOSnapper(false, 0);
    Type("_line⏎0,0⏎5,0⏎⏎");
    EXPECT_THAT(Entities().back(), IsLine(PNT_3D{0, 0, 0}, PNT_3D{5, 0, 0}));
}

} // namespace
