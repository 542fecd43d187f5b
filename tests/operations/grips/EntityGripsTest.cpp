/*
 * Checks, from a table, where the grips of many entity kinds sit and what moving one of them does
 * to the entity. One parameterised test takes a row through the whole path: build the entity,
 * compare its grips, ask for a preview, draw the drag and only then commit with MoveTo. Two plain
 * tests cover kinds that yield no grips, and user types, whose rights decide between standard
 * grips and their own. Positions and targets are world coordinates, also for entities with an
 * extrusion.
 */
#include "GripsFixture.h"

#include "operations/grips/EntityGrips.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace grips::test {
namespace {

using krt::geom::PNT_2D;

constexpr double kE = 2500000.0; // survey coordinates
constexpr double kN = 5000000.0;
// Coordinate of the middle of a quarter circle of radius 10: 10 / sqrt(2) = sqrt(50), about 7.07.
const double kR = std::sqrt(50.0);

// One entity kind: its grips, then one grip moved and the grips it leaves.
struct GripCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // A function and not an entity, because the table is built before any fixture exists and each
    // run makes its entity through its own fixture.
    std::function<krt::Ref<qor::CEnt>(GripsTest&)> make;
    std::vector<PNT_3D> grips;
    // Index into grips, so it must be less than their number.
    std::uint32_t moved;
    PNT_3D to;
    // Equal to grips when the move gives no valid geometry; the test derives from this whether a
    // missing preview is allowed.
    std::vector<PNT_3D> after;
};

class EntityGrips : public GripsTest, public ::testing::WithParamInterface<GripCase>
{};

krt::Ref<qor::CEnt> Line(GripsTest& t, const PNT_3D& a, const PNT_3D& b)
{
    auto line = t.Make<qor::CEntLine>();
    line->SetLine(a, b);
    return line;
}

const GripCase kCases[] = {
    {"Point",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto p = t.Make<qor::CEntPnt>();
         p->SetPnt({1, 2, 3});
         return p;
     },
     {{1, 2, 3}},
     0,
     {4, 5, 6},
     {{4, 5, 6}}},
    {"LineEnd",
     [](GripsTest& t) {
         // The middle follows the ends: with the end at (kE + 10, kN + 6, 2) it comes to their
         // mean, (kE + 5, kN + 3, 1).
         return Line(t, {kE, kN, 0}, {kE + 10, kN, 0});
     },
     {{kE, kN, 0}, {kE + 10, kN, 0}, {kE + 5, kN, 0}},
     1,
     {kE + 10, kN + 6, 2},
     {{kE, kN, 0}, {kE + 10, kN + 6, 2}, {kE + 5, kN + 3, 1}}},
    {"LineMiddleMovesTheWholeLine",
     [](GripsTest& t) {
         // The middle goes from (5, 0, 0) to (5, 3, 1), and both ends take the same shift of (0,
         // 3, 1).
         return Line(t, {0, 0, 0}, {10, 0, 0});
     },
     {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}},
     2,
     {5, 3, 1},
     {{0, 3, 1}, {10, 3, 1}, {5, 3, 1}}},
    {"CircleQuadrantTakesTheDistanceInSpace",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto c = t.Make<qor::CEntCircle>();
         // The grips are the centre, then the quadrants. The target (2, 6, 4) is (0, 3, 4) from
         // the centre, so the radius becomes 5 with the height counted in, while the circle stays
         // at height 0.
         c->SetCircle({2, 3, 0}, 2);
         return c;
     },
     {{2, 3, 0}, {4, 3, 0}, {2, 5, 0}, {0, 3, 0}, {2, 1, 0}},
     2,
     {2, 6, 4},
     {{2, 3, 0}, {7, 3, 0}, {2, 8, 0}, {-3, 3, 0}, {2, -2, 0}}},
    {"CircleOfAnExtrusionDownwards",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto c = t.Make<qor::CEntCircle>();
         // The quadrants keep the entity system's order, so the first one, at x = 4 there, shows
         // up at -4 in the world.
         c->SetExtrusion({0, 0, -1});
         c->SetCircle({2, 3, 0}, 2); // the entity system's x is the world's -x
         return c;
     },
     {{-2, 3, 0}, {-4, 3, 0}, {-2, 5, 0}, {0, 3, 0}, {-2, 1, 0}},
     0,
     {-5, 3, 0},
     {{-5, 3, 0}, {-7, 3, 0}, {-5, 5, 0}, {-3, 3, 0}, {-5, 1, 0}}},
    {"ArcThroughItsThreePoints",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto a = t.Make<qor::CEntArc>();
         // The new start, the middle and the end still lie on the same circle, but the arc now
         // runs from 180 degrees through 45 to 90, a sweep of 270, so its middle comes to 315
         // degrees: (kR, -kR).
         a->SetArc({0, 0, 0}, 10, 0, std::numbers::pi / 2);
         return a;
     },
     {{10, 0, 0}, {kR, kR, 0}, {0, 10, 0}},
     0,
     {-10, 0, 0},
     {{-10, 0, 0}, {kR, -kR, 0}, {0, 10, 0}}},
    {"ArcMadeStraightStaysAsItWas",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto a = t.Make<qor::CEntArc>();
         // (10, 0), (5, 5) and (0, 10) lie on one line, so no circle passes through them and the
         // arc is kept.
         a->SetArc({0, 0, 0}, 10, 0, std::numbers::pi / 2);
         return a;
     },
     {{10, 0, 0}, {kR, kR, 0}, {0, 10, 0}},
     1,
     {5, 5, 0},
     {{10, 0, 0}, {kR, kR, 0}, {0, 10, 0}}},
    {"Polyline2DKeepsItsElevation",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto p = t.Make<qor::CEntPolyline2D>();
         // The elevation holds for the whole polyline, so the target's height of 7 is dropped and
         // only its x and y are used.
         p->SetElevation(2);
         p->SetCtrlPnts(
             {qor::CVertex2D::Create({0, 0}), qor::CVertex2D::Create({10, 0}, 0.5), qor::CVertex2D::Create({10, 10})});
         return p;
     },
     {{0, 0, 2}, {10, 0, 2}, {10, 10, 2}},
     1,
     {12, 1, 7},
     {{0, 0, 2}, {12, 1, 2}, {10, 10, 2}}},
    {"Polyline3D",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto p = t.Make<qor::CEntPolyline3D>();
         p->SetCtrlPnts({qor::CVertex3D::Create({0, 0, 0}), qor::CVertex3D::Create({1, 1, 1})});
         return p;
     },
     {{0, 0, 0}, {1, 1, 1}},
     0,
     {5, 5, 5},
     {{5, 5, 5}, {1, 1, 1}}},
    {"PolygonOneGripPerDistinctPoint",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto p = t.Make<qor::CEntPolygon>();
         // The last point repeats the first and gets no grip of its own: four points, three grips.
         p->SetCtrlPnts({{0, 0, 1}, {4, 0, 1}, {0, 4, 1}, {0, 0, 1}});
         return p;
     },
     {{0, 0, 1}, {4, 0, 1}, {0, 4, 1}},
     2,
     {0, 8, 1},
     {{0, 0, 1}, {4, 0, 1}, {0, 8, 1}}},
    {"Text",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto text = t.Make<qor::CEntText>();
         text->SetInsertPnt({kE + 1, kN + 2, 0});
         return text;
     },
     {{kE + 1, kN + 2, 0}},
     0,
     {kE + 3, kN + 4, 0},
     {{kE + 3, kN + 4, 0}}},
    {"AttributeDefinitionAsAText",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto text = t.Make<qor::CEntAttdef>();
         text->SetInsertPnt({1, 2, 0});
         return text;
     },
     {{1, 2, 0}},
     0,
     {3, 4, 5},
     {{3, 4, 5}}},
    {"Insert",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto insert = t.Make<qor::CEntInsert>();
         insert->SetInsertPnt({5, 5, 0});
         return insert;
     },
     {{5, 5, 0}},
     0,
     {6, 7, 0},
     {{6, 7, 0}}},
    {"FixedInsertOfAnExtrusionDownwards",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto insert = t.Make<qor::CEntFixedInsert>();
         // This extrusion turns x and z round, so (5, 5, 1) in the entity's system is (-5, 5, -1)
         // in the world.
         insert->SetExtrusion({0, 0, -1});
         insert->SetInsertPnt({5, 5, 1});
         return insert;
     },
     {{-5, 5, -1}},
     0,
     {6, 7, 0},
     {{6, 7, 0}}},
    {"Face3D",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto face = t.Make<qor::CEnt3DFace>();
         face->SetVertexes({PNT_3D{0, 0, 0}, PNT_3D{1, 0, 0}, PNT_3D{1, 1, 1}, PNT_3D{0, 1, 1}});
         return face;
     },
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}},
     2,
     {2, 2, 2},
     {{0, 0, 0}, {1, 0, 0}, {2, 2, 2}, {0, 1, 1}}},
    {"SolidCornersAtItsElevation",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto solid = t.Make<qor::CEntSolid>();
         solid->SetSolid({PNT_2D{0, 0}, PNT_2D{4, 0}, PNT_2D{0, 3}, PNT_2D{4, 3}}, 1);
         return solid;
     },
     {{0, 0, 1}, {4, 0, 1}, {0, 3, 1}, {4, 3, 1}},
     3,
     {5, 4, 9},
     {{0, 0, 1}, {4, 0, 1}, {0, 3, 1}, {5, 4, 1}}},
    {"TriangularSolidStaysTriangular",
     [](GripsTest& t) -> krt::Ref<qor::CEnt> {
         auto solid = t.Make<qor::CEntSolid>();
         // The triangle is a solid whose last two corners coincide. Grip 2 stands for both and
         // must move both, or a fourth grip would appear at the corner left behind.
         solid->SetSolid({PNT_2D{0, 0}, PNT_2D{4, 0}, PNT_2D{0, 3}, PNT_2D{0, 3}}, 1);
         return solid;
     },
     {{0, 0, 1}, {4, 0, 1}, {0, 3, 1}},
     2,
     {1, 5, 9},
     {{0, 0, 1}, {4, 0, 1}, {1, 5, 1}}},
};

TEST_P(EntityGrips, SitWhereTheKindPutsThemAndMoveItsGeometry)
{
    const GripCase& c = GetParam();
    krt::Ref<qor::CEnt> ent = c.make(*this);
    ASSERT_TRUE(SamePositions(PositionsOf(*ent), c.grips));

    // The preview is the same change made to a copy: the entity itself is untouched.
    std::vector<std::unique_ptr<IGrip>> grips = GripsOf(*ent);
    ASSERT_LT(c.moved, grips.size());
    EXPECT_EQ(grips[c.moved]->GetEnt(), ent.get());
    EXPECT_EQ(grips[c.moved]->GetType(), 1u);
    const krt::Ref<qor::CEnt> preview = static_cast<CDefaultGrip&>(*grips[c.moved]).GetDragPreview(c.to);
    EXPECT_TRUE(SamePositions(PositionsOf(*ent), c.grips));
    const bool changes = !SamePositions(c.after, c.grips);
    if (preview) {
        EXPECT_NE(preview.get(), ent.get());
        EXPECT_FALSE(preview->IsInserted());
        EXPECT_TRUE(SamePositions(PositionsOf(*preview), c.after));
    } else {
        // No preview: a point shows none of its own, and a move that gives no valid geometry changes nothing.
        EXPECT_TRUE(ent->GetType() == qor::EntType::Point || !changes);
    }

    // Dragging adds that copy to the operation's preview, in the preview's colour, in every view.
    const krt::Ref<COperationSkeletonMark> mark = COperationSkeletonMark::Create(0xFF);
    grips[c.moved]->DrawDrag(c.to, *mark);
    ASSERT_EQ(mark->GetSubEntities().size(), preview ? 1u : 0u);
    if (preview) {
        const auto* item =
            dynamic_cast<const COperationSkeletonMark::CDrawEntSubEnt*>(mark->GetSubEntities().front().get());
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->HasOwnColour());
        EXPECT_EQ(item->GetView(), nullptr);
        EXPECT_TRUE(SamePositions(PositionsOf(item->GetEnt()), c.after));
    }

    // The move comes last, because the checks above compare the entity with its starting grips.
    grips[c.moved]->MoveTo(c.to);
    EXPECT_TRUE(SamePositions(PositionsOf(*ent), c.after));
}

INSTANTIATE_TEST_SUITE_P(Kinds, EntityGrips, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GripCase>& param) { return param.param.name; });

TEST_F(GripsTest, KindsWithoutGripsYieldNone)
{
    // The attribute yields nothing, while the attribute definition in the table above has a text's
    // grip.
    const krt::Ref<qor::CEnt> none[] = {Make<qor::CEntEllipse>(), Make<qor::CEntHatch>(), Make<qor::CEntPntCld>(),
                                        Make<qor::CEntTris>(), Make<qor::CEntAttrib>()};
    for (const krt::Ref<qor::CEnt>& ent : none)
        EXPECT_TRUE(GripsOf(*ent).empty()) << ent->GetTypeCode();
}

TEST_F(GripsTest, UserTypesChooseStandardAndOwnGrips)
{
    // A host type that allows its own grips only, and places one at the line's start.
    struct OwnGrips : qor::CQuorUserType
    {
        OwnGrips() : qor::CQuorUserType(qor::right::UserGrips) {}
        void AddGrips(const qor::CEnt& ent, qor::IGripSink& sink) override
        {
            const auto& line = static_cast<const qor::CEntLine&>(ent);
            // The height of 7 tells this grip from the standard one at the line's start, which is
            // at 0.
            sink.AddGrip(line.GetStartPnt().x, line.GetStartPnt().y, 7, 1);
        }
    } own;
    krt::Ref<qor::CEnt> line = Line(*this, {1, 2, 0}, {3, 4, 0});
    line->SetUserType(&own);
    EXPECT_TRUE(SamePositions(PositionsOf(*line), {{1, 2, 7}}));

    own.SetRights(qor::right::UserGrips | qor::right::StandardGrips);
    // With both rights the three standard grips come first and the user type's own follows.
    EXPECT_TRUE(SamePositions(PositionsOf(*line), {{1, 2, 0}, {3, 4, 0}, {2, 3, 0}, {1, 2, 7}}));

    own.SetRights(0);
    EXPECT_TRUE(GripsOf(*line).empty());
    // The line was given the address of a local object, so it is cleared before that object goes.
    line->SetUserType(nullptr);
}

} // namespace
} // namespace grips::test
