// Corner and fillet through the command line and the view: picks on the kept sides, the value by radius or
// distance, refusals, and one undo step.
#include "ModifyDrafting.h"

#include "core/api/ViewApi.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntLine.h"
#include "support/KeptLists.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

using krt::geom::PNT_3D;
using qor::test::IsLine;
using qor::test::kDeg;
using testing::ElementsAre;
using testing::HasSubstr;

using Corner = qor::test::ModifyDrafting;

TEST_F(Corner, CrossingLinesKeepThePickedSidesAndShortLinesAreLengthened)
{
    qor::CEntLine* rising = AddLine({0, 0, 0}, {10, 10, 0});
    qor::CEntLine* falling = AddLine({0, 10, 0}, {10, 0, 0});
    Type("cima⏎");
    EXPECT_EQ(Line(), "Selezionare la prima linea: ");
    Click({2, 2, 0});
    EXPECT_EQ(Line(), "Selezionare la seconda linea: ");
    Click({8, 2, 0});
    EXPECT_THAT(Entities(),
                ElementsAre(IsLine(PNT_3D{0, 0, 0}, PNT_3D{5, 5, 0}), IsLine(PNT_3D{5, 5, 0}, PNT_3D{10, 0, 0})));
    EXPECT_EQ(Line(), "Selezionare la prima linea: ");

    // Lines that do not reach each other: both ends nearer the crossing of their extensions move there, and
    // the second line takes the first one's height.
    qor::CEntLine* low = AddLine({20, 10, 0}, {24, 10, 0});
    qor::CEntLine* high = AddLine({26, 11, 2}, {26, 15, 2});
    Click({21, 10, 0});
    Click({26, 14, 0});
    EXPECT_THAT(low, IsLine(PNT_3D{20, 10, 0}, PNT_3D{26, 10, 0}));
    EXPECT_THAT(high, IsLine(PNT_3D{26, 10, 0}, PNT_3D{26, 15, 2}));

    // Parallel lines reset without a change; Enter ends the command.
    qor::CEntLine* parallel = AddLine({20, 20, 0}, {30, 20, 0});
    Click({22, 10, 0});
    Click({25, 20, 0});
    EXPECT_THAT(low, IsLine(PNT_3D{20, 10, 0}, PNT_3D{26, 10, 0}));
    EXPECT_THAT(parallel, IsLine(PNT_3D{20, 20, 0}, PNT_3D{30, 20, 0}));
    EXPECT_EQ(Line(), "Selezionare la prima linea: ");
    // Enter at a selection prompt wants a selection; the right button ends the command.
    RightClick({35, 25, 0});
    EXPECT_TRUE(Doc().isCurOpDefault());

    EXPECT_TRUE(Undo());
    EXPECT_THAT(low, IsLine(PNT_3D{20, 10, 0}, PNT_3D{24, 10, 0}));
    EXPECT_THAT(high, IsLine(PNT_3D{26, 11, 2}, PNT_3D{26, 15, 2}));
    EXPECT_THAT(rising, IsLine(PNT_3D{0, 0, 0}, PNT_3D{5, 5, 0}));
    EXPECT_TRUE(Undo());
    EXPECT_THAT(rising, IsLine(PNT_3D{0, 0, 0}, PNT_3D{10, 10, 0}));
    EXPECT_THAT(falling, IsLine(PNT_3D{0, 10, 0}, PNT_3D{10, 0, 0}));
}

class Fillet : public qor::test::ModifyDrafting
{
protected:
    void SetUp() override
    {
        ModifyDrafting::SetUp();
        SetViewWindowCenter(View(), {4, 0});
        below = AddLine({0, 0, 0}, {8, -6, 0});
        above = AddLine({0, 0, 0}, {8, 6, 0});
    }
    // The arc's start, middle and end in the world.
    static std::array<PNT_3D, 3> WorldPoints(const qor::CEntArc& arc)
    {
        const krt::geom::CEcs ecs = arc.GetEcs();
        const auto at = [&](double a) {
            const PNT_3D& c = arc.GetCenter();
            return ecs.ToWorld({c.x + arc.GetRadius() * std::cos(a), c.y + arc.GetRadius() * std::sin(a), c.z});
        };
        double end = arc.GetEndAngle();
        if (end < arc.GetStartAngle())
            end += 2 * std::numbers::pi;
        return {at(arc.GetStartAngle()), at((arc.GetStartAngle() + end) / 2), at(end)};
    }

    qor::CEntLine* below = nullptr;
    qor::CEntLine* above = nullptr;
};

TEST_F(Fillet, TheExampleByRadiusAndByDistanceGivesOneArc)
{
    struct Case
    {
        const char* keys;
        PNT_3D first, second;
        double extrusionZ;
    };
    const Case cases[] = {
        {"r⏎8⏎3⏎", {4, -3, 0}, {4, 3, 0}, 1.0},
        {"4⏎", {4, -3, 0}, {4, 3, 0}, 1.0},
        {"r⏎3⏎", {4, 3, 0}, {4, -3, 0}, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        Type("_fillet⏎");
        EXPECT_EQ(Line(), "Selezionare prima linea da raccordare: ");
        Click(c.first);
        EXPECT_EQ(Line(), "Selezionare seconda linea da raccordare: ");
        Click(c.second);
        EXPECT_EQ(Line(), "Specificare distanza dal punto di intersezione o [Raggio]: ");
        Type(c.keys);
        ASSERT_EQ(Entities().size(), 3u);
        EXPECT_THAT(below, IsLine(PNT_3D{3.2, -2.4, 0}, PNT_3D{8, -6, 0}));
        EXPECT_THAT(above, IsLine(PNT_3D{3.2, 2.4, 0}, PNT_3D{8, 6, 0}));
        const auto* arc = dynamic_cast<const qor::CEntArc*>(Entities()[2]);
        ASSERT_TRUE(arc);
        EXPECT_NEAR(arc->GetRadius(), 3, 1e-9);
        EXPECT_NEAR(arc->GetExtrusion().z, c.extrusionZ, 1e-12);
        // The same world curve whichever line was picked first.
        const std::array<PNT_3D, 3> seen = WorldPoints(*arc);
        EXPECT_THAT(
            (std::vector<PNT_3D>{seen[0], seen[2]}),
            testing::UnorderedElementsAre(qor::test::Near(PNT_3D{3.2, -2.4, 0}), qor::test::Near(PNT_3D{3.2, 2.4, 0})));
        EXPECT_THAT(seen[1], qor::test::Near(PNT_3D{2, 0, 0}));
        if (c.extrusionZ > 0) {
            EXPECT_NEAR(arc->GetCenter().x, 5, 1e-9);
            EXPECT_NEAR(arc->GetStartAngle(), 126.869898 * kDeg, 1e-8);
            EXPECT_NEAR(arc->GetEndAngle(), 233.130102 * kDeg, 1e-8);
        }
        EXPECT_TRUE(Doc().isCurOpDefault());

        EXPECT_TRUE(Undo());
        EXPECT_THAT(Entities(), ElementsAre(below, above));
        EXPECT_THAT(below, IsLine(PNT_3D{0, 0, 0}, PNT_3D{8, -6, 0}));
        EXPECT_THAT(above, IsLine(PNT_3D{0, 0, 0}, PNT_3D{8, 6, 0}));
    }
    EXPECT_THAT(History(), HasSubstr("Il raggio del raccordo è troppo grande"));
}

TEST_F(Fillet, AZeroValueMakesNothingAndTheValueIsAskedAgain)
{
    Type("_fillet⏎");
    Click({4, -3, 0});
    Click({4, 3, 0});
    Type("0⏎");
    EXPECT_THAT(Entities(), ElementsAre(below, above));
    EXPECT_EQ(Line(), "Specificare distanza dal punto di intersezione o [Raggio]: ");
    Type("r⏎0⏎");
    EXPECT_THAT(Entities(), ElementsAre(below, above));
    EXPECT_EQ(Line(), "Specificare raggio del raccordo: ");
    Type("3⏎");
    EXPECT_EQ(Entities().size(), 3u);
}

TEST_F(Fillet, ThePickedDistanceRunsFromTheCornerAndSkewLinesAreRefused)
{
    qor::CEntLine* crossing = AddLine({1, -5, 2}, {1, 5, 4});
    Type("_fillet⏎");
    Click({4, -3, 0});
    Click({1, 4, 0});
    EXPECT_THAT(History(), HasSubstr("Le entità selezionate non giacciono su uno stesso piano!"));
    EXPECT_EQ(Line(), "Selezionare seconda linea da raccordare: ");
    Click({4, 3, 0});
    // The preview: a construction line from the corner to the cursor.
    MoveTo({-4, 3, 0});
    EXPECT_TRUE(Shows({-2, 1.5, 0}));
    Click({-4, -3, 0}); // distance 5 from the corner: the tangent points lie at 5, radius 3.75
    ASSERT_EQ(Entities().size(), 4u);
    EXPECT_THAT(below, IsLine(PNT_3D{4, -3, 0}, PNT_3D{8, -6, 0}));
    EXPECT_THAT(above, IsLine(PNT_3D{4, 3, 0}, PNT_3D{8, 6, 0}));
    EXPECT_NEAR(dynamic_cast<const qor::CEntArc&>(*Entities()[3]).GetRadius(), 3.75, 1e-9);
    EXPECT_THAT(crossing, IsLine(PNT_3D{1, -5, 2}, PNT_3D{1, 5, 4}));
}

TEST_F(Fillet, LinesThatCrossKeepTheirPickedSides)
{
    // A horizontal line across both: picked right of the crossing with the upper line, its left part goes.
    qor::CEntLine* across = AddLine({0, 3, 0}, {12, 3, 0});
    Type("_fillet⏎");
    Click({10, 3, 0});
    Click({6, 4.5, 0});
    EXPECT_THAT(History(), Not(HasSubstr("non giacciono")));
    Type("r⏎1⏎");
    ASSERT_EQ(Entities().size(), 4u);
    // The crossing is (4, 3); the lines meet at about 36.87 degrees, so the tangent points lie 3 from it.
    EXPECT_THAT(across, IsLine(PNT_3D{7, 3, 0}, PNT_3D{12, 3, 0}));
    EXPECT_THAT(above, IsLine(PNT_3D{6.4, 4.8, 0}, PNT_3D{8, 6, 0}));
}

// A refused pair must leave the view showing the selection the drawing holds: each display entity highlighted
// exactly when its entity is selected, and the picture that of lists built anew.
TEST_F(Fillet, ARefusedPairLeavesTheViewShowingTheSelectionItHolds)
{
    const auto viewAgrees = [this]() -> testing::AssertionResult {
        for (const TDisplayListPair& pair : View().GetDisplayListManager()->GetLists())
            for (const CDisplayEnt* shown = pair.list->First(); shown; shown = shown->Next())
                if (shown->IsSelected() != shown->GetEnt()->IsSelected())
                    return testing::AssertionFailure()
                           << "a display entity " << (shown->IsSelected() ? "highlighted" : "plain")
                           << " for an entity " << (shown->GetEnt()->IsSelected() ? "selected" : "not selected");
        const QImage kept = qor::test::ViewPicture(View());
        if (kept != qor::test::Regenerated(View()).second)
            return testing::AssertionFailure() << "the picture differs from a whole redraw";
        return testing::AssertionSuccess();
    };
    struct Case
    {
        const char* name;
        bool preselect;
        const char* before; // typed before the first pick
    };
    const Case cases[] = {
        {"plain picks", false, ""},
        {"with a pre-selection", true, ""},
        {"after a stray keyword", false, "r⏎"},
    };
    qor::CEntLine* rising = AddLine({1, -5, 2}, {1, 5, 4});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qor::test::ViewPicture(View());
        if (c.preselect)
            Preselect({rising, above});
        Type("_fillet⏎");
        Type(c.before);
        Click({4, -3, 0});
        Click({1, 4, 0});
        EXPECT_THAT(History(), HasSubstr("Le entità selezionate non giacciono su uno stesso piano!"));
        EXPECT_THAT(Selection(), ElementsAre(below));
        EXPECT_TRUE(viewAgrees());
        // Another refusal, then the way out.
        Click({1, -2, 0});
        EXPECT_THAT(Selection(), ElementsAre(below));
        EXPECT_TRUE(viewAgrees());
        Esc();
        EXPECT_TRUE(Doc().isCurOpDefault());
        EXPECT_THAT(Selection(), testing::IsEmpty());
        EXPECT_TRUE(viewAgrees());
        EXPECT_THAT(rising, IsLine(PNT_3D{1, -5, 2}, PNT_3D{1, 5, 4}));
    }
}

} // namespace
