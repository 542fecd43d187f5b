/*
 * Applies a plan similarity (a scale, a turn and a shift, all given in a user coordinate system)
 * to entities through the visitor and checks what becomes of their geometry. Expected computes by
 * plain trigonometry where a world point must land, so the matrix the visitor receives is not used
 * to judge its own result. Most kinds are checked field by field through a table of cases, while
 * kinds made only of points are compared before and after by their decomposed points. A last test
 * covers an entity tilted against the user plane, which is accepted without a scale and refused
 * with one.
 */
#include "EntityOpsFixture.h"
#include "commands/modify/adapt/CEntadapt2dvisitor.h"
#include "platform/geometry/PntCld.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/TableFunctions.h"

#include <cmath>
#include <functional>

namespace qor::test {
namespace {

using krt::geom::Matrix44;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

// Map-sized coordinates make rounding visible: near 5,000,000 neighbouring doubles lie about 1e-9
// apart. The default tolerance of 1e-8 in ExpectAt is therefore only some ten steps wide, and a
// computation that loses digits far from the origin fails.
constexpr double kE = 512345.678;
constexpr double kN = 5012345.678;

// A user system turned by 0.5 about a corner of the sheet, raised by 7, and the fit applied in it.
constexpr double kUcsTurn = 0.5;
// The height of 7 must cancel out on the way into the user system and back, because Expected
// returns z unchanged.
const PNT_3D kUcsOrigin(kE + 100, kN + 200, 7);
// 1.25 has an exact binary form, as do most of the lengths it multiplies here, so scaled sizes can
// be compared with EXPECT_DOUBLE_EQ.
constexpr double kScale = 1.25;
constexpr double kTurn = 0.6;
// Measured along the user axes, not the world ones, and added after the scale and the turn. The
// length of the move is thus 50 whatever kScale is.
const PNT_2D kShift(30, -40);

// The X and Y axes are the world axes turned by kUcsTurn. Expected repeats the same frame by hand,
// so a change to the axes here must be made there too.
Matrix44 Ucs()
{
    return Matrix44::FromAxes({std::cos(kUcsTurn), std::sin(kUcsTurn), 0}, {-std::sin(kUcsTurn), std::cos(kUcsTurn), 0},
                              {0, 0, 1}, kUcsOrigin);
}

// The similarity worked out independently: into the user system, the plane formula, back to world.
PNT_3D Expected(const PNT_3D& p)
{
    // Three steps follow: the offset from the origin is projected on the user axes, the fit is
    // applied there, and the result is put back on the world axes. For the origin itself x = y =
    // 0, so X = 30 and Y = -40, and with c = 0.878 and s = 0.479 the point moves by about (45.50,
    // -20.72) in the world.
    const double c = std::cos(kUcsTurn), s = std::sin(kUcsTurn);
    const double dx = p.x - kUcsOrigin.x, dy = p.y - kUcsOrigin.y;
    const double x = dx * c + dy * s, y = -dx * s + dy * c;
    const double X = kScale * (x * std::cos(kTurn) - y * std::sin(kTurn)) + kShift.x;
    const double Y = kScale * (x * std::sin(kTurn) + y * std::cos(kTurn)) + kShift.y;
    return {kUcsOrigin.x + X * c - Y * s, kUcsOrigin.y + X * s + Y * c, p.z};
}
// For kinds that store plan points and keep their height apart; the zero height has no influence
// on x and y.
PNT_2D Expected2D(const PNT_2D& p)
{
    return Expected(PNT_3D(p.x, p.y, 0)).xy();
}

// In the XY plane the user system's turn cancels out: world angles grow by the fit's turn.
void ExpectAngle(double actual, double expected)
{
    // Angles count as equal modulo a full turn, so 1.0 and 1.0 - 2π both match. The sine alone
    // would also accept a result that is half a turn off, which the positive cosine rules out.
    EXPECT_NEAR(std::sin(actual - expected), 0.0, 1e-12);
    EXPECT_GT(std::cos(actual - expected), 0.0);
}
// The tolerance is a parameter because point clouds hold their points less precisely than the
// other kinds.
void ExpectAt(const PNT_3D& actual, const PNT_3D& expected, double tolerance = 1e-8)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
void ExpectAt(const PNT_2D& actual, const PNT_2D& expected)
{
    ExpectAt(PNT_3D(actual.x, actual.y, 0), PNT_3D(expected.x, expected.y, 0));
}

// Make, Data and Symbol are public because the table's lambdas are not members: they get the
// fixture by reference and can reach only what is public.
class Adapt2DVisitorTest : public EntityOpsTest
{
public:
    using EntityOpsTest::Make;
    CData* Data() { return data.get(); }
    void Adapt(CEnt& ent)
    {
        // A new visitor for each entity keeps the refusal count to that entity alone. The check
        // for zero matters because a refused entity stays as it was, and the failure is then
        // reported as a refusal and not just as wrong coordinates.
        CEntadapt2dvisitor visitor(data->GetObjectFactory(), Ucs(), kScale, kTurn, kShift);
        ent.Accept(visitor);
        EXPECT_EQ(visitor.GetNoRefused(), 0u);
    }
    CBlock* Symbol()
    {
        // Looking the block up first makes repeated calls return the same definition, so the name
        // is not created twice.
        if (CBlock* block = FindBlock(*data, "SIMBOLO"))
            return block;
        CBlock* block = NewBlock("SIMBOLO", {1, 1, 0});
        krt::Ref<CEntLine> line = Make<CEntLine>();
        line->SetLine({0, 0, 0}, {3, 1, 0});
        block->AddEnt(line.get());
        return block;
    }
};

// One entity of a kind, and what the similarity must make of it.
struct KindCase
{
    // Shown by SCOPED_TRACE, so a failed check inside a shared helper can be traced to its kind.
    const char* name;
    // Builds the entity, calls the function it is handed to have the entity adapted, then checks
    // the result. The values before and after thus stay together in one lambda, and the table
    // needs no common type for them.
    std::function<void(Adapt2DVisitorTest&, std::function<void(CEnt&)>)> run;
};

} // namespace

TEST_F(Adapt2DVisitorTest, ThePlaneFormulaHoldsExactlyInTheWorldSystem)
{
    // s = 2, no turn, moved by (1, 0): the height does not scale.
    auto point = Make<CEntPnt>();
    point->SetPnt({1, 1, 5});
    // The default matrix stands for the world system, and a point needs no object factory. With s
    // = 2 the point (1, 1) goes to (2, 2) and then by (1, 0) to (3, 2). With no turn the
    // arithmetic is exact, which allows EXPECT_EQ below.
    CEntadapt2dvisitor visitor(nullptr, Matrix44(), 2.0, 0.0, {1, 0});
    point->Accept(visitor);
    EXPECT_EQ(point->GetPnt(), PNT_3D(3, 2, 5));
}

TEST_F(Adapt2DVisitorTest, EveryKindFollowsTheSimilarityAtMapCoordinates)
{
    const KindCase kinds[] = {
        {"point",
         [](Adapt2DVisitorTest& t, auto adapt) {
             auto e = t.Make<CEntPnt>();
             e->SetPnt({kE + 1.5, kN + 2.25, 3});
             adapt(*e);
             ExpectAt(e->GetPnt(), Expected({kE + 1.5, kN + 2.25, 3}));
         }},
        {"line",
         [](Adapt2DVisitorTest& t, auto adapt) {
             auto e = t.Make<CEntLine>();
             e->SetLine({kE, kN, 1}, {kE + 10, kN + 5, 2});
             e->SetThickness(0.5);
             adapt(*e);
             EXPECT_DOUBLE_EQ(e->GetThickness(), 0.5); // a height: it does not scale
             ExpectAt(e->GetStartPnt(), Expected({kE, kN, 1}));
             ExpectAt(e->GetEndPnt(), Expected({kE + 10, kN + 5, 2}));
         }},
        {"circle",
         [](Adapt2DVisitorTest& t, auto adapt) {
             auto e = t.Make<CEntCircle>();
             e->SetCircle({kE + 3, kN + 4, 0.5}, 2.5);
             adapt(*e);
             ExpectAt(e->GetCenter(), Expected({kE + 3, kN + 4, 0.5}));
             EXPECT_DOUBLE_EQ(e->GetRadius(), 2.5 * kScale);
         }},
        {"arc",
         [](Adapt2DVisitorTest& t, auto adapt) {
             auto e = t.Make<CEntArc>();
             e->SetArc({kE + 5, kN + 5, 0}, 3, 0.3, 2.5);
             adapt(*e);
             ExpectAt(e->GetCenter(), Expected({kE + 5, kN + 5, 0}));
             EXPECT_DOUBLE_EQ(e->GetRadius(), 3 * kScale);
             // Both angles grow by the same 0.6, from 0.3 to 0.9 and from 2.5 to 3.1, so the sweep
             // of 2.2 is kept.
             ExpectAngle(e->GetStartAngle(), 0.3 + kTurn);
             ExpectAngle(e->GetEndAngle(), 2.5 + kTurn);
         }},
        {"text",
         [](Adapt2DVisitorTest& t, auto adapt) {
             auto e = t.Make<CEntText>();
             e->SetText(TEXT_3D(CTextContext("Quota 12", 2.5, 0.2, 0.8, 0.4), nullptr, {kE + 1, kN + 1, 0.25},
                                TextJust::Left, 0));
             adapt(*e);
             const TEXT_3D& text = e->GetText();
             ExpectAt(text.GetBasePoint(), Expected({kE + 1, kN + 1, 0.25}));
             EXPECT_DOUBLE_EQ(text.Context().GetHeight(), 2.5 * kScale);
             // The width factor is a ratio and the oblique angle is relative to the text itself,
             // so neither follows the scale or the turn; only the height and the rotation do.
             EXPECT_NEAR(text.Context().GetWidthFactor(), 0.8, 1e-12);
             EXPECT_NEAR(text.Context().GetOblique(), 0.2, 1e-12);
             ExpectAngle(text.Context().GetRotate(), 0.4 + kTurn);
         }},
        {"insert",
         [](Adapt2DVisitorTest& t, auto adapt) {
             auto e = t.Make<CEntInsert>();
             TInsertPlacement p;
             p.insertPnt = {kE + 20, kN + 20, 1};
             p.scaleX = 2;
             // A negative factor mirrors the symbol. The sign must survive the scaling (-1.5
             // becomes -1.875), and the rotation must still grow by +0.6 and not shrink.
             p.scaleY = -1.5;
             p.scaleZ = 3;
             p.rotation = 0.7;
             e->SetInsert(t.Symbol(), p);
             adapt(*e);
             const TInsertPlacement& q = e->GetPlacementValues();
             ExpectAt(q.insertPnt, Expected(p.insertPnt));
             EXPECT_DOUBLE_EQ(q.scaleX, 2 * kScale);
             EXPECT_DOUBLE_EQ(q.scaleY, -1.5 * kScale);
             EXPECT_DOUBLE_EQ(q.scaleZ, 3); // heights do not scale
             ExpectAngle(q.rotation, 0.7 + kTurn);
         }},
        {"2D polyline",
         [](Adapt2DVisitorTest& t, auto adapt) {
             auto e = t.Make<CEntPolyline2D>();
             const PNT_2D at[] = {{kE, kN}, {kE + 10, kN}, {kE + 10, kN + 8}};
             e->SetCtrlPnts({CVertex2D::Create(at[0], 0.0, 1.0, 2.0), CVertex2D::Create(at[1], 0.5, 2.0, 2.0),
                             CVertex2D::Create(at[2], -0.3)});
             e->SetElevation(3.0);
             adapt(*e);
             const double bulges[] = {0.0, 0.5, -0.3};
             for (std::uint32_t i = 0; i < 3; ++i) {
                 ExpectAt(e->GetCtrlPnt(i).pos, Expected2D(at[i]));
                 // A bulge is the tangent of a quarter of the arc's angle, so a similarity leaves
                 // it alone. It is compared exactly, because it should be carried over and not
                 // recomputed; a mirroring would show as a changed sign.
                 EXPECT_EQ(e->GetCtrlPnt(i).bulge, bulges[i]);
             }
             EXPECT_EQ(e->GetCtrlPnt(0).startWidth, 1.0); // widths stay
             EXPECT_EQ(e->GetCtrlPnt(0).endWidth, 2.0);
             EXPECT_EQ(e->GetCtrlPnt(1).startWidth, 2.0);
             // Stored apart from the vertices, so it needs its own check: neither the scale nor
             // the user system's height of 7 may reach it.
             EXPECT_DOUBLE_EQ(e->GetElevation(), 3.0);
         }},
        {"hatch",
         [](Adapt2DVisitorTest& t, auto adapt) {
             THatchDef def;
             THatchBdry outer;
             outer.flags = 1 | 2;
             outer.vertices = {{kE, kN}, {kE + 20, kN}, {kE + 20, kN + 12}, {kE, kN + 12}};
             outer.bulges = {0.0, 0.4, 0.0, 0.0};
             def.boundaries.Add(outer);
             THatchLine family;
             family.angle = krt::geom::kPi / 4;
             family.offset = {0.0, 1.5};
             def.pattern = CHatchType("LINEE", {family});
             def.angle = 0.25;
             def.elevation = 1.0;
             def.seedPnt = {kE + 2, kN + 2};
             auto e = t.Make<CEntHatch>();
             e->SetDef(def, t.Data()->GetObjectFactory());
             adapt(*e);
             const THatchDef& after = e->GetDef();
             // The pattern follows the boundary through the scale and angle of the definition: the
             // angle goes from 0.25 to 0.85. Without these the outline would fit but the lines
             // inside would keep their old spacing and direction.
             EXPECT_DOUBLE_EQ(after.scale, kScale);
             ExpectAngle(after.angle, 0.25 + kTurn);
             EXPECT_DOUBLE_EQ(after.elevation, 1.0);
             const THatchBdry loop = after.boundaries.GetBdry(0);
             for (std::size_t i = 0; i < 4; ++i) {
                 ExpectAt(loop.vertices[i], Expected2D(outer.vertices[i]));
                 // Only the second edge is curved, so a loop whose vertices or bulges were
                 // reordered would fail here.
                 EXPECT_EQ(loop.bulges[i], outer.bulges[i]);
             }
         }},
        {"aligned dimension",
         [](Adapt2DVisitorTest& t, auto adapt) {
             auto e = t.Make<CEntDimensionAligned>();
             e->SetBaseDimStyle(FindDimStyle(*t.Data(), "Standard"));
             e->SetDimension({kE, kN, 0}, {kE + 12, kN + 3, 0}, {kE + 5, kN + 8, 0});
             e->SetTextPnt({kE + 4, kN + 9, 0});
             e->Rebuild(t.Data()->GetObjectFactory());
             adapt(*e);
             ExpectAt(e->GetExtPnt1(), Expected({kE, kN, 0}));
             ExpectAt(e->GetExtPnt2(), Expected({kE + 12, kN + 3, 0}));
             ExpectAt(e->GetDimLinePnt(), Expected({kE + 5, kN + 8, 0}));
             ExpectAt(e->GetTextPnt(), Expected({kE + 4, kN + 9, 0}));
         }},
        {"linear dimension",
         [](Adapt2DVisitorTest& t, auto adapt) {
             auto e = t.Make<CEntDimensionLinear>();
             e->SetBaseDimStyle(FindDimStyle(*t.Data(), "Standard"));
             e->SetDimension({kE, kN, 0}, {kE + 12, kN + 3, 0}, {kE + 5, kN + 8, 0}, 0.2);
             e->Rebuild(t.Data()->GetObjectFactory());
             adapt(*e);
             ExpectAt(e->GetExtPnt1(), Expected({kE, kN, 0}));
             ExpectAt(e->GetDimLinePnt(), Expected({kE + 5, kN + 8, 0}));
             // An aligned dimension takes its direction from its points, but a linear one stores
             // the direction it measures along. That angle must turn too, from 0.2 to 0.8, or the
             // dimension would measure another length than the scaled one.
             ExpectAngle(e->GetAngle(), 0.2 + kTurn);
         }},
        {"angular dimension",
         [](Adapt2DVisitorTest& t, auto adapt) {
             auto e = t.Make<CEntDimensionAngular3Pt>();
             e->SetBaseDimStyle(FindDimStyle(*t.Data(), "Standard"));
             // The vertex comes first, then the two end points, and last the point the arc passes
             // through.
             e->SetDimension({kE, kN, 0}, {kE + 10, kN, 0}, {kE + 6, kN + 8, 0}, {kE + 7, kN + 4, 0});
             e->Rebuild(t.Data()->GetObjectFactory());
             adapt(*e);
             ExpectAt(e->GetVertex(), Expected({kE, kN, 0}));
             ExpectAt(e->GetArcPnt(), Expected({kE + 7, kN + 4, 0}));
         }},
        {"image",
         [](Adapt2DVisitorTest& t, auto adapt) {
             auto e = t.Make<CEntImage>();
             TImagePlacement p;
             p.insertPnt = {kE + 1, kN + 1, 0};
             p.scaleX = p.scaleY = 0.25;
             p.rotation = 0.2; // its own turn is kept and turned further
             e->SetImageInfo(CRasterImage::Create("ortofoto.tif", 40, 30).get(), p);
             adapt(*e);
             const TImagePlacement& q = e->GetImageParams();
             ExpectAt(q.insertPnt, Expected(p.insertPnt));
             EXPECT_DOUBLE_EQ(q.scaleX, 0.25 * kScale);
             EXPECT_DOUBLE_EQ(q.scaleY, 0.25 * kScale);
             ExpectAngle(q.rotation, 0.2 + kTurn);
         }},
        {"ellipse",
         [](Adapt2DVisitorTest& t, auto adapt) {
             auto e = t.Make<CEntEllipse>();
             CEntEllipse::Values v;
             v.center = {kE + 8, kN + 8, 0};
             // The first radius is the shorter one here, so a result that put the longer radius
             // first would be caught.
             v.radius1 = 4;
             v.radius2 = 6;
             v.rotation = 0.3;
             v.startParam = 0.5;
             v.endParam = 4.0;
             e->SetEllipse(v);
             adapt(*e);
             const CEntEllipse::Values& w = e->GetEllipse();
             ExpectAt(w.center, Expected(v.center));
             EXPECT_DOUBLE_EQ(w.radius1, 4 * kScale);
             EXPECT_DOUBLE_EQ(w.radius2, 6 * kScale);
             ExpectAngle(w.rotation, 0.3 + kTurn);
             // The parameters are measured from the ellipse's own axes, which already turn through
             // the rotation. Adding the turn here as well, as is right for the angles of a
             // circular arc, would shift the ends along the curve.
             EXPECT_EQ(w.startParam, 0.5);
             EXPECT_EQ(w.endParam, 4.0);
         }},
    };
    for (const KindCase& kind : kinds) {
        SCOPED_TRACE(kind.name);
        kind.run(*this, [this](CEnt& ent) { Adapt(ent); });
    }
}

TEST_F(Adapt2DVisitorTest, WorldPointKindsCarryEveryPoint)
{
    // Kinds drawn from their own points: every point of the picture goes where the similarity takes it.
    const std::function<krt::Ref<CEnt>()> makers[] = {
        [this] {
            auto e = Make<CEntPolyline3D>();
            e->SetCtrlPnts({CVertex3D::Create({kE, kN, 0}), CVertex3D::Create({kE + 4, kN + 1, 2}),
                            CVertex3D::Create({kE + 2, kN + 6, -1})});
            return krt::Ref<CEnt>(e.get());
        },
        [this] {
            auto e = Make<CEnt3DFace>();
            e->Set3DFace({PNT_3D(kE, kN, 0), PNT_3D(kE + 5, kN, 1), PNT_3D(kE + 5, kN + 5, 2), PNT_3D(kE, kN + 4, 1)},
                         0x2);
            return krt::Ref<CEnt>(e.get());
        },
        [this] {
            auto e = Make<CEntPolygon>();
            e->SetCtrlPnts({{kE, kN, 0}, {kE + 6, kN + 1, 0}, {kE + 5, kN + 7, 1}, {kE - 1, kN + 4, 0}});
            return krt::Ref<CEnt>(e.get());
        },
        [this] {
            auto e = Make<CEntSolid>();
            // The last two corners coincide, which makes a triangle; the repeated point must go to
            // the same place as its twin.
            e->SetSolid({PNT_2D(kE, kN), PNT_2D(kE + 4, kN), PNT_2D(kE + 2, kN + 3), PNT_2D(kE + 2, kN + 3)}, 2.0);
            return krt::Ref<CEnt>(e.get());
        },
        [this] {
            // The points are kept relative to this reference point, so the offsets stay small: the
            // last one, at i = 19, lies at about (7.03, 3.97, 0.95) from it.
            auto cloud = krt::Ref<krt::CPntCld>::Adopt(new krt::CPntCld(PNT_3D(kE, kN, 100)));
            for (int i = 0; i < 20; ++i)
                cloud->AddPnt({kE + 0.37 * i, kN + 0.11 * i * i / 10.0, 100 + 0.05 * i}, 0x00336699);
            cloud->ComputeTree();
            auto e = Make<CEntPntCld>();
            e->SetPntCld(cloud);
            return krt::Ref<CEnt>(e.get());
        },
    };
    for (std::size_t k = 0; k < std::size(makers); ++k) {
        SCOPED_TRACE(k);
        krt::Ref<CEnt> ent = makers[k]();
        // Taken before Adapt, which changes the entity in place.
        const std::vector<PNT_3D> before = Decompose(*ent);
        // An empty decomposition would let the loop below pass without checking anything.
        ASSERT_FALSE(before.empty());
        Adapt(*ent);
        const std::vector<PNT_3D> after = Decompose(*ent);
        // Points are paired by index, so the adapted entity must yield the same number of them in
        // the same order.
        ASSERT_EQ(before.size(), after.size());
        // Cloud points are floats about their reference point: micrometres.
        for (std::size_t i = 0; i < before.size(); ++i)
            ExpectAt(after[i], Expected(before[i]), 1e-5);
    }
}

TEST_F(Adapt2DVisitorTest, AnUprightEntityTurnsRigidlyButIsNotDistorted)
{
    // A circle standing across the user plane: a turn and a move keep it a circle, a scale would not.
    const VECTOR_3D tilted(0, 0.6, 0.8);
    const PNT_3D centre(kE + 3, kN + 4, 5);
    for (const double scale : {1.0, kScale}) {
        SCOPED_TRACE(scale);
        auto circle = Make<CEntCircle>();
        circle->SetExtrusion(tilted);
        // The centre is stored in the circle's own plane system, hence the conversion from world
        // coordinates.
        circle->SetCircle(krt::geom::CEcs(tilted).ToRefSys(centre), 2.5);
        CEntadapt2dvisitor visitor(nullptr, Ucs(), scale, kTurn, kShift);
        circle->Accept(visitor);
        // Uses the extrusion the circle has now: after a turn the old one would give a wrong world
        // point.
        const PNT_3D after = krt::geom::CEcs(circle->GetExtrusion()).ToWorld(circle->GetCenter());
        if (scale == 1.0) {
            EXPECT_EQ(visitor.GetNoRefused(), 0u);
            EXPECT_GT(std::abs(circle->GetExtrusion().x), 0.1); // turned with the plan
            EXPECT_DOUBLE_EQ(circle->GetRadius(), 2.5);
            EXPECT_GT(after.dist(centre), 1.0);
        } else {
            // A refusal must be counted and must leave the entity whole, with neither the normal
            // nor the centre half changed.
            EXPECT_EQ(visitor.GetNoRefused(), 1u);
            EXPECT_EQ(circle->GetExtrusion(), tilted);
            ExpectAt(after, centre);
        }
    }
}

} // namespace qor::test
