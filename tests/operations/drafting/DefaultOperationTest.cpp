// The default operation between commands: the property palette's picks, the right button and its menu, hiding
// the selection's layers, and grip drags on the plane of the current UCS.
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "operations/default/COperationDefault.h"
#include "operations/grips/CGripHandler.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/tables/CLayer.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "view/CQUORView.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QEnterEvent>
#include <QtGui/QImage>
#include <QtWidgets/QMenu>

#include <gmock/gmock.h>

#include <optional>

namespace {

using krt::geom::PNT_3D;

class DefaultOperation : public qor::test::Drafting
{
protected:
    // A line from (10, 10) to (20, 10), selected with its three grips.
    void DrawAndSelect()
    {
        Type("_line⏎10,10⏎20,10⏎⏎");
        Click({13, 10, 0});
        ASSERT_EQ(Doc().GetGripHandler().GetNoGrips(), 3u);
    }
    IOperation& Current() const { return *Doc().GetActiveOperation(); }
    // The line DrawAndSelect drew.
    const qor::CEntLine& Dragged() const { return *dynamic_cast<const qor::CEntLine*>(Entities().back()); }
};

// The palette's side of its picks.
class PaletteStandIn final : public COperationDefault::IPalettePick
{
public:
    PaletteStandIn() { COperationDefault::SetPalettePick(this); }
    ~PaletteStandIn() override { COperationDefault::SetPalettePick(nullptr); }
    void SetPickedPoint(const PNT_3D& point) override { points.push_back(point); }
    void ResumeQuickSelect() override { ++resumed; }
    std::vector<PNT_3D> points;
    int resumed = 0;
};

TEST_F(DefaultOperation, PaletteEntityPickStartsWithoutGripsAndTheRightButtonEndsIt)
{
    DrawAndSelect();
    PaletteStandIn palette;
    Doc().DoAction(100);
    // The grips went first: their removal does not reset the pick's state.
    EXPECT_EQ(Current().GetNoState(), 4);
    EXPECT_EQ(Doc().GetGripHandler().GetNoGrips(), 0u);
    EXPECT_TRUE(GetSelectedEntCollection(Doc()).IsEmpty());
    RightClick({30, 25, 0});
    EXPECT_EQ(Current().GetNoState(), 1);
    EXPECT_EQ(palette.resumed, 1);
}

TEST_F(DefaultOperation, PalettePointPickDeliversTheSecondPoint)
{
    PaletteStandIn palette;
    Current().SetValuePoint(101, {5, 5, 0});
    Doc().DoAction(101);
    EXPECT_EQ(Current().GetNoPntSelected(), 1u);
    Click({8, 9, 0});
    EXPECT_THAT(palette.points, testing::ElementsAre(PNT_3D{8, 9, 0}));
    EXPECT_EQ(Current().GetNoState(), 1);
    EXPECT_EQ(Current().GetNoPntSelected(), 0u);
}

TEST_F(DefaultOperation, RightButtonTellsTheHostOrShowsTheMenuAsTheSettingsSay)
{
    RightClick({30, 25, 0});
    EXPECT_EQ(Sink().rightButtons, 1);
    EXPECT_TRUE(unansweredModals.empty());

    DrawAndSelect();
    const int notices = Sink().rightButtons; // ending the line command told the host too
    std::vector<std::string> greyed;
    {
        const krt::ModalSeam::Scope deselect([&](krt::ModalRequest& request) {
            for (const QAction* action : static_cast<QMenu*>(request.widget)->actions())
                if (!action->isSeparator() && !action->isEnabled())
                    greyed.push_back(action->text().toStdString());
            return 40026;
        });
        RightClick({30, 25, 0});
    }
    EXPECT_EQ(Sink().rightButtons, notices);
    EXPECT_THAT(greyed, testing::ElementsAre("&Incolla")); // the clipboard holds no drawing
    EXPECT_TRUE(GetSelectedEntCollection(Doc()).IsEmpty());
    EXPECT_EQ(Doc().GetGripHandler().GetNoGrips(), 0u);
}

TEST_F(DefaultOperation, HidingLayersAsksOnceAboutTheCurrentOneAndIsOneUndoStep)
{
    qor::CData& data = *Doc().GetData();
    Type("_line⏎0,0⏎5,0⏎⏎_line⏎0,2⏎5,2⏎⏎_line⏎0,4⏎5,4⏎⏎");
    krt::Ref<qor::CLayer> other = qor::CLayer::Create("Rilievo");
    data.GetDataTables().GetLayerTable().Add(other.get());
    Entities()[1]->SetLayer(other.get());
    Click({-1, -1, 0});
    Click({6, 5, 0});
    ASSERT_EQ(GetSelectedEntCollection(Doc()).GetNoEnts(), 3u);

    int asked = 0;
    const std::size_t steps = Transactions().GetNoUndo();
    {
        const krt::ModalSeam::Scope answers([&](krt::ModalRequest& request) {
            if (request.kind == krt::ModalRequest::Kind::PopupMenu)
                return 40008;
            ++asked;
            EXPECT_EQ(request.text.str(), "Disattivare il piano corrente?");
            return krt::id::No;
        });
        RightClick({30, 25, 0});
    }
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(other->IsOff());
    EXPECT_FALSE(data.GetLayer0()->IsOff());
    EXPECT_EQ(Transactions().GetNoUndo(), steps + 1);
    EXPECT_TRUE(Undo());
    EXPECT_FALSE(other->IsOff());
}

TEST_F(DefaultOperation, GripDragStaysOnThePlaneOfARaisedUcs)
{
    SetCurUcs(Doc(), {0, 0, 5}, {1, 0, 0}, {0, 1, 0});
    DrawAndSelect();
    ASSERT_EQ(Dragged().GetEndPnt(), (PNT_3D{20, 10, 5}));
    Click({20, 10, 0});
    Click({22, 14, 0});
    EXPECT_EQ(Dragged().GetEndPnt(), (PNT_3D{22, 14, 5}));
}

TEST_F(DefaultOperation, RunningSnapAppliesOnlyWhileDragging)
{
    Type("_line⏎0,20⏎5,20⏎⏎");
    Doc().SetOSnapper(true, 0x1);
    DrawAndSelect(); // the click at (13, 10) selects, no end point near it
    Click({20, 10, 0});
    Click({5.2, 20.1, 0});
    EXPECT_EQ(Dragged().GetEndPnt(), (PNT_3D{5, 20, 0}));
}

// Whether any pixel within two of the centre differs between the pictures.
bool ChangedNear(const QImage& a, const QImage& b, QPoint centre)
{
    for (int y = centre.y() - 2; y <= centre.y() + 2; ++y)
        for (int x = centre.x() - 2; x <= centre.x() + 2; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

// With the mouse resting in the view, a command started, answered and ended on the keyboard keeps the cursor where
// the mouse is, and the preview runs from the typed point to it, without waiting for the next move.
TEST_F(DefaultOperation, CursorAndPreviewFollowTheRestingMouseThroughTypedCommands)
{
    const auto picture = [this] { return View().Surface().Front().copy(); };
    const QImage empty = picture();
    const PNT_3D mouse{30, 25, 0};
    const QPoint arm = Pixel(mouse) + QPoint(8, 0); // on the cross-hair's horizontal arm
    MoveTo(mouse);
    ASSERT_TRUE(ChangedNear(empty, picture(), arm));
    const QPoint halfway = (Pixel({5, 5, 0}) + Pixel(mouse)) / 2;

    Type("_line⏎");
    EXPECT_TRUE(ChangedNear(empty, picture(), arm));
    Type("5,5⏎");
    EXPECT_TRUE(ChangedNear(empty, picture(), arm));
    EXPECT_TRUE(ChangedNear(empty, picture(), halfway)); // the rubber band from (5, 5) to the mouse
    Type("10,5⏎⏎");
    EXPECT_TRUE(ChangedNear(empty, picture(), arm));
    EXPECT_FALSE(ChangedNear(empty, picture(), halfway));

    // A dialog over the view takes the mouse away; a command switch then draws no cursor. Once the dialog is
    // gone the mouse comes back where it rests, and the cursor shows there before it moves.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&View(), &leave);
    Type("_line⏎");
    EXPECT_FALSE(ChangedNear(empty, picture(), arm));
    const QPoint back = Pixel({20, 20, 0});
    QEnterEvent enter(back, back, View().mapToGlobal(QPointF(back)));
    QCoreApplication::sendEvent(&View(), &enter);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ChangedNear(empty, picture(), back + QPoint(8, 0)));
    Esc();
}

} // namespace
