// Mirror through the command line and the view: the typed road with its question, clicks, the preview, the
// host's refusals and one undo step.
#include "ModifyDrafting.h"

#include "core/api/DocumentApi.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/TableFunctions.h"

#include <numbers>

namespace {

using krt::geom::PNT_3D;
using qor::test::IsLine;
using qor::test::kDeg;
using testing::ElementsAre;
using testing::HasSubstr;

class Mirror : public qor::test::ModifyDrafting
{
protected:
    // The three sources of the example: an arc, a 2D polyline with a bulge and an unevenly scaled insert.
    void AddExampleSources()
    {
        arc = Add(CreateEntArc(Doc(), krt::geom::ARC_3D({4, 0, 0}, 2, 10 * kDeg, 60 * kDeg)));
        auto poly = CreateEntPolyline2D(Doc(), 0.0, 0, 0);
        poly->SetCtrlPnts({qor::CVertex2D::Create({1, 0}, 0.4), qor::CVertex2D::Create({3, 0})});
        polyline = Add(poly);
        qor::CBlock* block = qor::AddNewBlock(*Doc().GetData(), "B");
        const krt::Ref<qor::CEntLine> inner = CreateEntLine(Doc(), krt::geom::LINE_3D({0, 0, 0}, {1, 0, 0}));
        block->GetEntTable().Add(inner.get(), false);
        insert = Add(CreateEntInsert(Doc(), block, {5, 1, 0}, 2, 3, 1, 30 * kDeg, 1, 1, 0, 0));
        Preselect({arc, polyline, insert});
    }

    qor::CEntArc* arc = nullptr;
    qor::CEntPolyline2D* polyline = nullptr;
    qor::CEntInsert* insert = nullptr;
};

TEST_F(Mirror, TheExampleRemovesTheSourcesInTheUndoStepThatAddsTheCopies)
{
    AddExampleSources();
    Type("_mirror⏎");
    EXPECT_EQ(Line(), "Specificare il primo punto della linea di specchio: ");
    Type("0,0⏎0,0⏎");
    EXPECT_THAT(History(), HasSubstr("Errore: i punti devono essere distinti."));
    EXPECT_EQ(Line(), "Specificare il secondo punto della linea di specchio: ");
    Type("1,1⏎");
    EXPECT_EQ(Line(), "Cancello le entità originali? o [Si/No] <N>: ");
    Type("s⏎");

    const std::vector<qor::CEnt*> ents = Entities();
    ASSERT_EQ(ents.size(), 3u);
    const auto* a = dynamic_cast<const qor::CEntArc*>(ents[0]);
    ASSERT_TRUE(a);
    EXPECT_THAT(a->GetCenter(), qor::test::Near(PNT_3D{0, 4, 0}));
    EXPECT_NEAR(a->GetStartAngle(), 30 * kDeg, 1e-9);
    EXPECT_NEAR(a->GetEndAngle(), 80 * kDeg, 1e-9);
    const auto* p = dynamic_cast<const qor::CEntPolyline2D*>(ents[1]);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->GetNoCtrlPnts(), 2u);
    EXPECT_THAT(p->GetCtrlPnt(0).pos, qor::test::Near(krt::geom::PNT_2D{0, 1}));
    EXPECT_NEAR(p->GetCtrlPnt(0).bulge, -0.4, 1e-12);
    EXPECT_THAT(p->GetCtrlPnt(1).pos, qor::test::Near(krt::geom::PNT_2D{0, 3}));
    const auto* i = dynamic_cast<const qor::CEntInsert*>(ents[2]);
    ASSERT_TRUE(i);
    const qor::TInsertPlacement& placed = i->GetPlacementValues();
    EXPECT_THAT(placed.insertPnt, qor::test::Near(PNT_3D{1, 5, 0}));
    EXPECT_NEAR(placed.rotation, 240 * kDeg, 1e-9);
    EXPECT_NEAR(placed.scaleX, -2, 1e-12);
    EXPECT_NEAR(placed.scaleY, 3, 1e-12);
    EXPECT_NEAR(placed.scaleZ, 1, 1e-12);
    EXPECT_TRUE(Doc().isCurOpDefault());

    EXPECT_TRUE(Undo());
    EXPECT_THAT(Entities(), ElementsAre(arc, polyline, insert));
    EXPECT_FALSE(Undo());
}

TEST_F(Mirror, ClickedPointsAskTheQuestionAndClicksThenAreNoAnswer)
{
    qor::CEntLine* line = AddLine({3, 1, 0}, {3, 4, 0});
    Preselect({line});
    Type("_mirror⏎");
    Click({10, 2, 0});
    Click({10, 8, 0});
    EXPECT_EQ(Line(), "Cancello le entità originali? o [Si/No] <N>: ");
    // Clicks while the question is pending take no point and change nothing.
    for (int n = 0; n < 4; ++n)
        Click({12, 12, 0});
    EXPECT_THAT(History(), testing::Not(HasSubstr("Nessuna linea o arco da continuare.")));
    Enter(); // the default answer keeps the source
    EXPECT_THAT(Entities(), ElementsAre(line, IsLine(PNT_3D{17, 1, 0}, PNT_3D{17, 4, 0})));
    EXPECT_TRUE(Doc().isCurOpDefault());
}

TEST_F(Mirror, ThePreviewShowsTheReflectedSelectionAtTheCursor)
{
    qor::CEntLine* line = AddLine({6, 1, 0}, {9, 1, 0});
    Preselect({line});
    Type("_mirror⏎2,2⏎");
    const PNT_3D reflectedMiddle{1, 7.5, 0}; // (7.5, 1) about y = x
    MoveTo({5, 12, 0});
    EXPECT_FALSE(Shows(reflectedMiddle));
    MoveTo({6, 6, 0});
    EXPECT_TRUE(Shows(reflectedMiddle));
    EXPECT_TRUE(Shows({1, 6.5, 0}));
    Esc();
    EXPECT_FALSE(Shows(reflectedMiddle));
    EXPECT_THAT(Entities(), ElementsAre(line));
}

TEST_F(Mirror, ASourceStaysWhenTheHostRefusesItsCopyOrItsRemoval)
{
    qor::CEntLine* refusedCopy = AddLine({3, 1, 0}, {3, 4, 0});
    Preselect({refusedCopy});
    Sink().RefuseCreate();
    Type("_mirror⏎10,0⏎10,5⏎s⏎");
    EXPECT_THAT(Entities(), ElementsAre(refusedCopy));
    EXPECT_TRUE(Sink().deleted.empty());

    Sink().RefuseCreate(false);
    Sink().RefuseDelete(refusedCopy);
    Preselect({refusedCopy});
    Type("_mirror⏎10,0⏎10,5⏎s⏎");
    EXPECT_THAT(Entities(), ElementsAre(refusedCopy, IsLine(PNT_3D{17, 1, 0}, PNT_3D{17, 4, 0})));
}

TEST_F(Mirror, UnderAVerticalUcsTheLineIsTakenInItsOwnPlane)
{
    // The front system: UCS X is world X, UCS Y is world Z. A mirror line along UCS Y is vertical in the
    // world; the plane holds it and the UCS Z axis, so it is the plane x = 2.
    SetFrontUcs(Doc());
    qor::CEntLine* line = AddLine({5, 0, 0}, {5, 0, 3});
    Preselect({line});
    Type("_mirror⏎2,0⏎2,7⏎n⏎");
    EXPECT_THAT(Entities(), ElementsAre(line, IsLine(PNT_3D{-1, 0, 0}, PNT_3D{-1, 0, 3})));
}

} // namespace
