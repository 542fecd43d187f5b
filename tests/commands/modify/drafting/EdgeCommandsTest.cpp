// Trim, extend and break through the command line and the view: edges first, then a click per entity, each
// edit its own undo step.
#include "ModifyDrafting.h"

#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"

#include <cmath>
#include <numbers>

namespace {

using krt::geom::PNT_3D;
using qor::test::IsLine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

// A line in either direction.
MATCHER_P2(IsSegment, a, b, "")
{
    // IsLine takes the two ends in order, so both orders are tried: these tests leave open which
    // end of a remaining piece comes first.
    return testing::Matches(IsLine(a, b))(arg) || testing::Matches(IsLine(b, a))(arg);
}

using Edges = qor::test::ModifyDrafting;

// The edges stand at x = 2 and x = 6. The click at x = 4 lies between them, so that part goes and
// the line from 0 to 8 leaves the pieces 0 to 2 and 6 to 8.
TEST_F(Edges, TrimCutsTheClickedPartBetweenTwoEdgesAndAnEdgeIsNotTrimmed)
{
    qor::CEntLine* left = AddLine({2, 0, 0}, {2, 6, 0});
    qor::CEntLine* right = AddLine({6, 0, 0}, {6, 6, 0});
    qor::CEntLine* across = AddLine({0, 3, 0}, {8, 3, 0});
    qor::CEntLine* away = AddLine({10, 10, 0}, {14, 10, 0});
    Type("_trim⏎");
    EXPECT_EQ(Line(), "Selezionare oggetti: ");
    Click({2, 5, 0});
    Click({6, 5, 0});
    Enter();
    EXPECT_EQ(Line(), "Selezionare oggetto da tagliare: ");
    Click({2, 1, 0}); // an edge: not picked
    // This line can be picked but crosses neither edge: the command reports it, changes nothing
    // and goes on asking.
    Click({12, 10, 0});
    EXPECT_THAT(History(), HasSubstr("L'oggetto non interseca uno spigolo."));
    Click({4, 3, 0});
    EXPECT_THAT(Entities(), UnorderedElementsAre(left, right, away, IsSegment(PNT_3D{0, 3, 0}, PNT_3D{2, 3, 0}),
                                                 IsSegment(PNT_3D{6, 3, 0}, PNT_3D{8, 3, 0})));
    EXPECT_THAT(left, IsLine(PNT_3D{2, 0, 0}, PNT_3D{2, 6, 0}));
    EXPECT_EQ(Line(), "Selezionare oggetto da tagliare: ");
    Enter();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_TRUE(Undo());
    // One undo takes back the whole cut. The order is checked here because the same entity has to
    // return to its old place between the right edge and the far line, not to the end of the
    // table.
    EXPECT_THAT(Entities(), ElementsAre(left, right, across, away));
    EXPECT_THAT(across, IsLine(PNT_3D{0, 3, 0}, PNT_3D{8, 3, 0}));
}

TEST_F(Edges, ATrimmedCircleBecomesAnArc)
{
    AddLine({0, 5, 0}, {20, 5, 0});
    Add(CreateEntCircle(Doc(), krt::geom::CIRCLE_3D({10, 5, 0}, 3)));
    Type("_trim⏎");
    // The edge runs through the centre of the circle and meets it at (7, 5) and (13, 5). The click
    // at (10, 8) is on the upper half, so that half is removed.
    Click({1, 5, 0});
    Enter();
    Click({10, 8, 0});
    ASSERT_EQ(Entities().size(), 2u);
    const auto* arc = dynamic_cast<const qor::CEntArc*>(Entities()[1]);
    ASSERT_TRUE(arc);
    EXPECT_THAT(arc->GetCenter(), qor::test::Near(PNT_3D{10, 5, 0}));
    // The lower half stays: from 180 to 360 degrees.
    EXPECT_NEAR(std::remainder(arc->GetStartAngle() - std::numbers::pi, 2 * std::numbers::pi), 0, 1e-9);
    // The remainder makes angles a full turn apart equal, so an end angle stored as 0 or as 360
    // degrees passes.
    EXPECT_NEAR(std::remainder(arc->GetEndAngle(), 2 * std::numbers::pi), 0, 1e-9);
}

TEST_F(Edges, ExtendMovesTheNearerEndToTheBoundaryInItsDirection)
{
    qor::CEntLine* boundary = AddLine({10, 0, 0}, {10, 8, 0});
    qor::CEntLine* line = AddLine({2, 4, 0}, {6, 4, 0});
    Type("_extend⏎");
    Click({10, 7, 0});
    Enter();
    EXPECT_EQ(Line(), "Selezionare oggetto da estendere: ");
    Click({10, 2, 0}); // the boundary itself
    EXPECT_THAT(boundary, IsLine(PNT_3D{10, 0, 0}, PNT_3D{10, 8, 0}));
    // The click at x = 3 is nearer the end at x = 2. That end would grow to the left, away from
    // the boundary at x = 10, so nothing is found.
    Click({3, 4, 0});
    EXPECT_THAT(History(), HasSubstr("Nessun limite nella direzione specificata."));
    EXPECT_THAT(line, IsLine(PNT_3D{2, 4, 0}, PNT_3D{6, 4, 0}));
    // Now the end at x = 6 is the nearer one, and to its right lies the boundary: the end moves to
    // x = 10 and the other stays.
    Click({5, 4, 0});
    EXPECT_THAT(line, IsLine(PNT_3D{2, 4, 0}, PNT_3D{10, 4, 0}));
    Enter();
    EXPECT_TRUE(Undo());
    EXPECT_THAT(line, IsLine(PNT_3D{2, 4, 0}, PNT_3D{6, 4, 0}));
}

TEST_F(Edges, BreakSplitsAtTheClickedOrTypedPointAndTakesNoCircle)
{
    qor::CEntLine* line = AddLine({0, 2, 0}, {10, 2, 0});
    qor::CEntCircle* circle = Add(CreateEntCircle(Doc(), krt::geom::CIRCLE_3D({20, 10, 0}, 3)));
    Type("_break⏎");
    EXPECT_EQ(Line(), "Selezionare oggetti: ");
    // The point is on the circle (20 + 3), yet the prompt stays at the selection: a circle is not
    // accepted.
    Click({23, 10, 0});
    EXPECT_EQ(Line(), "Selezionare oggetti: ");
    // This click only chooses the line and is no break point: the split comes at the next point, x
    // = 4, and no piece ends at x = 1.
    Click({1, 2, 0});
    EXPECT_EQ(Line(), "Specificare secondo punto di interruzione: ");
    Click({4, 2, 0});
    ASSERT_EQ(Entities().size(), 3u);
    EXPECT_THAT(Entities(), UnorderedElementsAre(circle, IsSegment(PNT_3D{0, 2, 0}, PNT_3D{4, 2, 0}),
                                                 IsSegment(PNT_3D{4, 2, 0}, PNT_3D{10, 2, 0})));
    EXPECT_EQ(Line(), "Selezionare oggetti: ");
    // The pick falls on the piece from 4 to 10 made by the first break. Splitting it at 7 gives
    // four entities: the circle and the pieces 0 to 4, 4 to 7 and 7 to 10.
    Click({8, 2, 0});
    Type("7,2⏎");
    EXPECT_EQ(Entities().size(), 4u);
    EXPECT_THAT(Entities(), testing::Contains(IsSegment(PNT_3D{7, 2, 0}, PNT_3D{10, 2, 0})));
    RightClick({35, 25, 0});
    EXPECT_TRUE(Doc().isCurOpDefault());
    // Each break is a step of its own, so two undos are needed to get the original line back,
    // ahead of the circle.
    EXPECT_TRUE(Undo());
    EXPECT_TRUE(Undo());
    EXPECT_THAT(Entities(), ElementsAre(line, circle));
    EXPECT_THAT(line, IsLine(PNT_3D{0, 2, 0}, PNT_3D{10, 2, 0}));
}

} // namespace
