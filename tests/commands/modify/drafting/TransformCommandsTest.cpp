// Scale and rotate through the command line and the view: second points, typed values, the preview, the
// rotate reference menu, refusals, and one undo step.
#include "ModifyDrafting.h"

#include "platform/model/entities/CEntLine.h"
#include "platform/window/ModalSeam.h"

#include <QtWidgets/QMenu>

#include <string>
#include <vector>

namespace {

using krt::geom::PNT_3D;
using qor::test::IsLine;
using testing::ElementsAre;

using Transform = qor::test::ModifyDrafting;

TEST_F(Transform, ScaleBySecondPointShowsThePreviewAndRefusesAUnitDistance)
{
    qor::CEntLine* line = AddLine({11, 11, 0}, {13, 11, 0});
    Type("_scale⏎");
    EXPECT_EQ(Line(), "Selezionare oggetti: ");
    Click({12, 11, 0});
    Enter();
    EXPECT_EQ(Line(), "Specificare punto base: ");
    Type("10,11⏎");
    EXPECT_EQ(Line(), "Specificare fattore di scala: ");
    // The preview follows the mouse, at once where it rests after picking the line: at distance 2 from the base,
    // the line from (12, 11) to (16, 11).
    EXPECT_TRUE(Shows({15, 11, 0}));
    MoveTo({10, 11.5, 0});
    EXPECT_FALSE(Shows({15, 11, 0}));
    MoveTo({10, 13, 0});
    EXPECT_TRUE(Shows({15, 11, 0}));
    Click({10, 12, 0}); // distance 1: nothing changes
    EXPECT_THAT(line, IsLine(PNT_3D{11, 11, 0}, PNT_3D{13, 11, 0}));
    EXPECT_EQ(Line(), "Specificare fattore di scala: ");
    Click({10, 13, 0});
    EXPECT_THAT(line, IsLine(PNT_3D{12, 11, 0}, PNT_3D{16, 11, 0}));
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_TRUE(Undo());
    EXPECT_THAT(line, IsLine(PNT_3D{11, 11, 0}, PNT_3D{13, 11, 0}));
}

TEST_F(Transform, ATypedScaleFactorOfZeroIsRefusedAndANegativeOneTurnsThePlanHalfRound)
{
    qor::CEntLine* line = AddLine({2, 2, 0}, {6, 2, 0});
    Preselect({line});
    Type("_scale⏎2,2⏎");
    Type("0⏎");
    EXPECT_THAT(line, IsLine(PNT_3D{2, 2, 0}, PNT_3D{6, 2, 0}));
    EXPECT_EQ(Line(), "Specificare fattore di scala: ");
    Type("-0.5⏎");
    EXPECT_THAT(line, IsLine(PNT_3D{2, 2, 0}, PNT_3D{0, 2, 0}));
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_TRUE(Undo());
    EXPECT_THAT(line, IsLine(PNT_3D{2, 2, 0}, PNT_3D{6, 2, 0}));
}

TEST_F(Transform, RotateByATypedAngleInTheDocumentsUnits)
{
    // The document's angles: grads, clockwise. 100 grads turn a quarter clockwise.
    qor::CEntLine* line = AddLine({11, 10, 0}, {13, 10, 0});
    Preselect({line});
    Type("_rotate⏎");
    EXPECT_EQ(Line(), "Specificare punto base: ");
    Type("10,10⏎");
    EXPECT_EQ(Line(), "Specificare angolo di rotazione: ");
    Type("100⏎");
    EXPECT_THAT(line, IsLine(PNT_3D{10, 9, 0}, PNT_3D{10, 7, 0}));
    EXPECT_TRUE(Undo());
    EXPECT_THAT(line, IsLine(PNT_3D{11, 10, 0}, PNT_3D{13, 10, 0}));
}

TEST_F(Transform, RotateFromAReferenceDirectionChosenInTheMenu)
{
    qor::CEntLine* line = AddLine({11, 10, 0}, {13, 10, 0});
    Preselect({line});
    std::vector<std::string> offered;
    krt::ModalSeam::Install([&](krt::ModalRequest& request) {
        if (request.kind != krt::ModalRequest::Kind::PopupMenu)
            return krt::id::Cancel;
        for (const QAction* action : static_cast<QMenu*>(request.widget)->actions())
            if (!action->isSeparator())
                offered.push_back(action->text().toStdString());
        return 40055;
    });
    Type("_rotate⏎10,10⏎");
    RightClick({20, 20, 0});
    EXPECT_THAT(offered, ElementsAre("1 Punto di riferimento", "2 Punti di riferimento", "Angolo"));
    // The reference runs from the base point to (10, 15), at 90 degrees; the second point lies at 180.
    Click({10, 15, 0});
    MoveTo({5, 10, 0});
    EXPECT_TRUE(Shows({10, 12, 0}));
    Click({5, 10, 0});
    EXPECT_THAT(line, IsLine(PNT_3D{10, 11, 0}, PNT_3D{10, 13, 0}));
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_TRUE(Undo());
    EXPECT_THAT(line, IsLine(PNT_3D{11, 10, 0}, PNT_3D{13, 10, 0}));
}

TEST_F(Transform, EscLeavesTheSelectionWhereItWas)
{
    qor::CEntLine* line = AddLine({1, 1, 0}, {3, 1, 0});
    Preselect({line});
    Type("_rotate⏎0,0⏎");
    MoveTo({0, 5, 0});
    Esc();
    EXPECT_THAT(Entities(), ElementsAre(IsLine(PNT_3D{1, 1, 0}, PNT_3D{3, 1, 0})));
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_FALSE(Undo());
}

} // namespace
