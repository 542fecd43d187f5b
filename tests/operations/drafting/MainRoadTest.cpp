// The main road through a real view and the command line: pick, snap, type a command, draw, drag a grip, undo.
#include "core/CQUOR.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "operations/grips/CGripHandler.h"
#include "operations/grips/IGrip.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/window/GInput.h"
#include "platform/window/GWnd.h"
#include "prompt/cmdline/CDlgPrompt.h"
#include "support/Drafting.h"
#include "support/Matchers.h"
#include "view/CQUORView.h"

#include <gmock/gmock.h>

namespace {

using krt::geom::PNT_3D;
using qor::test::IsLine;
using qor::test::Near;
using testing::ElementsAre;
using testing::IsEmpty;

using MainRoad = qor::test::Drafting;

TEST_F(MainRoad, LineByClicksIsOneUndoStepPerSegment)
{
    Type("_line⏎");
    Click({1, 1, 0});
    Click({11, 1, 0});
    Click({11, 6, 0});
    Enter();
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{1, 1, 0}, PNT_3D{11, 1, 0}), IsLine(PNT_3D{11, 1, 0}, PNT_3D{11, 6, 0})));
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(Line(), "Comando: ");
    // A line for each click and one for the Enter that ended the command, written once.
    EXPECT_THAT(History(), testing::EndsWith("\nSpecificare punto successivo o [Annulla]: \n"
                                             "Specificare punto successivo o [Annulla]: \n"
                                             "Specificare punto successivo o [Chiudi/Annulla]: "));
    EXPECT_TRUE(Undo());
    EXPECT_EQ(Entities().size(), 1u);
}

TEST_F(MainRoad, RefusalsAndRecall)
{
    Type("_line⏎");
    EXPECT_EQ(Line(), "Specificare primo punto: ");
    Type("7.⏎4,+2⏎12⏎");
    EXPECT_THAT(Entities(), IsEmpty());
    const std::string refused = "È richiesto un punto 3D o la parola chiave di un'opzione.";
    EXPECT_THAT(History(),
                testing::HasSubstr("Specificare primo punto: 7.\n" + refused + "\nSpecificare primo punto: 4,+2\n" +
                                   refused + "\nSpecificare primo punto: 12\n" + refused));
    Type("1,5 2,5,3\t");
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{1, 5, 0}, PNT_3D{2, 5, 3})));
    Esc();
    EXPECT_THAT(History(), testing::EndsWith("\nSpecificare punto successivo o [Annulla]: *Annulla*"));
    Type("↑↑");
    EXPECT_EQ(Line(), "Comando: 1,5");
}

// The answer that ends a command stays in the history with its prompt, like every answer before it.
TEST_F(MainRoad, AnswerThatEndsTheCommandReachesTheHistory)
{
    Type("_circle⏎5,5⏎3⏎");
    ASSERT_EQ(Entities().size(), 1u);
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_THAT(History(), testing::EndsWith("\nSpecificare raggio del cerchio o [Diametro]: 3"));
    EXPECT_EQ(Line(), "Comando: ");
}

// While the line command waits for its next point, a rubber band runs from the last point to the cursor.
TEST_F(MainRoad, LineShowsItsRubberBand)
{
    const auto lit = [this](const PNT_3D& world) {
        const QPoint pixel = Pixel(world);
        return View().Surface().Front().pixel(pixel) != View().Surface().Front().pixel(Pixel({30, 25, 0}));
    };
    Type("_line⏎");
    MoveTo({21, 1, 0});
    EXPECT_FALSE(lit({11, 1, 0})); // no point yet, no band
    Click({1, 1, 0});
    MoveTo({21, 1, 0});
    EXPECT_TRUE(lit({11, 1, 0}));
    EXPECT_FALSE(lit({11, 5, 0}));
    MoveTo({1, 21, 0});
    EXPECT_FALSE(lit({11, 1, 0})); // the old band is gone
    EXPECT_TRUE(lit({1, 11, 0}));
    Esc();
    EXPECT_FALSE(lit({1, 11, 0}));
}

} // namespace

namespace {

std::vector<PNT_3D> GripPositions(CQUOR& doc)
{
    std::vector<PNT_3D> positions;
    const CGripHandler& grips = doc.GetGripHandler();
    for (std::uint32_t i = 0; i < grips.GetNoGrips(); ++i) {
        PNT_3D p;
        positions.push_back(grips.GetGrip(i)->GetPos(p));
    }
    return positions;
}

TEST_F(MainRoad, WindowSelectsWhatLiesInsideCrossingWhatItTouches)
{
    Type("_line⏎1,1⏎4,4⏎⏎_line⏎3,1⏎12,1⏎⏎_line⏎0,14⏎14,0⏎⏎_line⏎5.1,2⏎5.1,3⏎⏎");
    ASSERT_EQ(Entities().size(), 4u);
    qor::CEnt* const p = Entities()[0];
    qor::CEnt* const q = Entities()[1];
    qor::CEnt* const s = Entities()[3];
    Click({0, 0, 0});
    Click({5, 5, 0});
    EXPECT_THAT(Selection(), ElementsAre(p));
    Esc();
    EXPECT_THAT(Selection(), IsEmpty());
    EXPECT_EQ(Doc().GetGripHandler().GetNoGrips(), 0u);
    Click({5, 5, 0});
    Click({0, 0, 0});
    EXPECT_THAT(Selection(), testing::UnorderedElementsAre(p, q, s));
}

TEST_F(MainRoad, PerpendicularOnTheExtensionWithHeight)
{
    Type("_line⏎0,0,0⏎8,6,4⏎⏎_line⏎9,13⏎");
    Doc().SetOSnapper(true, 0x80);
    Click({4, 3, 0});
    Esc();
    ASSERT_EQ(Entities().size(), 2u);
    EXPECT_THAT(Entities()[1], IsLine(PNT_3D{9, 13, 0}, PNT_3D{12, 9, 6}));
}

TEST_F(MainRoad, SurveyCoordinatesSnapExactlyAndUndoReachesThePicker)
{
    SetViewWindowCenter(View(), {2500000, 5000000});
    Type("_line⏎2500000.123,5000000.456⏎@10,0⏎⏎");
    Doc().SetOSnapper(true, 0x1);
    Type("_point⏎");
    Click({2500009, 5000000.5, 0});
    ASSERT_EQ(Entities().size(), 2u);
    const auto* point = dynamic_cast<const qor::CEntPnt*>(Entities()[1]);
    ASSERT_TRUE(point);
    EXPECT_EQ(point->GetPnt().x, 2500010.123);
    EXPECT_EQ(point->GetPnt().y, 5000000.456);
    Esc();

    const krt::geom::PNT_2D at{2500005, 5000000.456};
    const auto pick = [&] { return PickEntity(View(), at, 0.5, 0.5, nullptr, qor::selUnlockedLayersOnly, true); };
    ASSERT_TRUE(pick());
    EXPECT_TRUE(Transactions().Undo());
    EXPECT_TRUE(Transactions().Undo());
    EXPECT_EQ(pick(), nullptr);
    EXPECT_TRUE(Transactions().Redo());
    EXPECT_EQ(pick(), Entities()[0]);
}

// Two lines meeting at (10, 0), both selected: six grips, the shared one dragged by a typed relative point.
class SharedGrip : public MainRoad
{
protected:
    void SetUp() override
    {
        MainRoad::SetUp();
        Type("_line⏎0,0⏎10,0⏎⏎_line⏎10,0⏎10,10⏎⏎");
        ASSERT_EQ(Entities().size(), 2u);
        Click({3, 0, 0});
        Click({10, 7, 0});
        ASSERT_EQ(Doc().GetGripHandler().GetNoGrips(), 6u);
    }
};

TEST_F(SharedGrip, TypedRelativePointMovesBothLinesInOneUndoStep)
{
    const std::size_t steps = Transactions().GetNoUndo();
    ClickPixel(Pixel({10, 0, 0}) + QPoint(2, 0));
    Type("@3,4⏎");
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{13, 4, 0}), IsLine(PNT_3D{13, 4, 0}, PNT_3D{10, 10, 0})));
    const std::vector<PNT_3D> grips = GripPositions(Doc());
    EXPECT_THAT(grips, testing::Contains(Near(PNT_3D{6.5, 2, 0})));
    EXPECT_THAT(grips, testing::Contains(Near(PNT_3D{11.5, 7, 0})));
    EXPECT_EQ(Transactions().GetNoUndo(), steps + 1);
    EXPECT_TRUE(Undo());
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{10, 0, 0}), IsLine(PNT_3D{10, 0, 0}, PNT_3D{10, 10, 0})));
}

TEST_F(SharedGrip, RefusedEntityStaysWhereItWas)
{
    Sink().RefuseModify(Entities()[1]);
    ClickPixel(Pixel({10, 0, 0}) + QPoint(2, 0));
    Type("@3,4⏎");
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{13, 4, 0}), IsLine(PNT_3D{10, 0, 0}, PNT_3D{10, 10, 0})));
}

TEST_F(SharedGrip, ClickedSecondPointCommitsAndRightButtonOrEscCancels)
{
    ClickPixel(Pixel({10, 0, 0}));
    Click({12, 3, 0});
    EXPECT_THAT(Entities()[0], IsLine(PNT_3D{0, 0, 0}, PNT_3D{12, 3, 0}));
    EXPECT_THAT(Entities()[1], IsLine(PNT_3D{12, 3, 0}, PNT_3D{10, 10, 0}));

    // A right click during a drag cancels it and keeps the selection; Esc also clears the selection.
    ClickPixel(Pixel({12, 3, 0}));
    RightClick({20, 20, 0});
    EXPECT_THAT(Entities()[0], IsLine(PNT_3D{0, 0, 0}, PNT_3D{12, 3, 0}));
    EXPECT_EQ(Doc().GetGripHandler().GetNoGrips(), 6u);
    ClickPixel(Pixel({12, 3, 0}));
    Esc();
    Click({20, 20, 0});
    EXPECT_THAT(Entities()[1], IsLine(PNT_3D{12, 3, 0}, PNT_3D{10, 10, 0}));
    EXPECT_EQ(Doc().GetGripHandler().GetNoGrips(), 0u);
    EXPECT_THAT(Selection(), IsEmpty());
}

} // namespace

namespace {

// Two quick clicks on the same spot are two points, as any two clicks (the view takes no double clicks).
TEST_F(MainRoad, QuickClicksAreTwoPoints)
{
    Type("_line⏎");
    MoveTo({5, 5, 0});
    krt::GInput::DoubleClick(View(), Pixel({5, 5, 0}));
    Click({9, 5, 0});
    Esc();
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{5, 5, 0}, PNT_3D{5, 5, 0}), IsLine(PNT_3D{5, 5, 0}, PNT_3D{9, 5, 0})));
}

// With the command line hidden, Enter in the view still ends a command, and at the bare prompt it is the host's
// (it repeats the last command), as when the line is shown.
TEST_F(MainRoad, EnterInTheViewWithTheCommandLineHidden)
{
    CommandLine().GetPane()->hide();
    Doc().execute(2, 0, 1);
    Click({1, 1, 0});
    Click({11, 1, 0});
    Enter();
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{1, 1, 0}, PNT_3D{11, 1, 0})));
    EXPECT_TRUE(Doc().isCurOpDefault());
    const int before = Sink().rightButtons;
    Enter();
    EXPECT_EQ(Sink().rightButtons, before + 1);
}

} // namespace
