// Trim, extend, break and explode: the pieces lie on their source, their lengths add up, extended ends lie on
// their boundaries and exploded entities are drawn with the same lines, near the origin and on a map sheet.
#include "EntityOpsFixture.h"

#include "platform/entityops/edit/CEntExploderVisitor.h"
#include "platform/entityops/edit/CEntExtenderVisitor.h"
#include "platform/entityops/edit/CurvePath.h"
#include "platform/entityops/edit/EntityEdit.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"

#include <cmath>
#include <random>
#include <string>

namespace qor::test {
namespace {

using krt::geom::kPi;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

// Allowed error for coordinates and lengths. At the map sheet's y of 4,830,000 neighbouring
// doubles lie about 1e-9 apart, so 1e-6 leaves room for roughly a thousand rounding steps. Angles
// and bulges don't grow with the coordinates and are checked against tighter limits.
constexpr double kTol = 1e-6;

// Compares axis by axis and goes on after a miss, so one failure shows all three coordinates. The
// failure is reported at these lines and not at the caller's; in table tests the SCOPED_TRACE text
// tells which case it was.
void ExpectNear(const PNT_3D& got, const PNT_3D& want, double tol = kTol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// Sums the straight distances between consecutive visible vertices and adds no closing side of its
// own. The condition is written i + 1 < count because the count is unsigned: count - 1 would wrap
// around for an empty polyline.
double PolyLength(const CEntPolyline3D& poly)
{
    double sum = 0.0;
    for (std::uint32_t i = 0; i + 1 < poly.GetNoVisibleVertex(); ++i)
        sum += poly.GetVertex(i).dist(poly.GetVertex(i + 1));
    return sum;
}

// Distance from p to the segment a-b.
double SegDist(const PNT_3D& p, const PNT_3D& a, const PNT_3D& b)
{
    const VECTOR_3D d = b - a;
    const double len2 = DotProduct(d, d);
    // Clamping keeps the foot of the perpendicular on the segment: for p = (12,0) and the segment
    // (0,0)-(10,0), t is 1.2, becomes 1, and the distance is 2. A segment of zero length takes t =
    // 0, which measures to a and avoids a division by zero.
    const double t = len2 > 0 ? std::clamp(DotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
    return p.dist(a + d * t);
}

// Adds short builders for lines and edge sets to the common fixture. The edits under test change
// their entity in place, so a test that runs several cases builds a fresh entity for each.
class EditTest : public EntityOpsTest
{
protected:
    CEntLine* Line(const PNT_3D& a, const PNT_3D& b)
    {
        CEntLine* line = AddNew<CEntLine>();
        line->SetLine(a, b);
        return line;
    }
    // Takes base pointers so that one set can mix entity types, such as a line and a 3D face. An
    // edit sees just the edges in the set it is handed; lines left in the drawing by earlier cases
    // play no part.
    CEntCollection Edges(std::initializer_list<CEnt*> ents)
    {
        CEntCollection edges;
        for (CEnt* ent : ents)
            edges.Add(ent);
        return edges;
    }
    // Default reference system, which the edits take as the plan view: crossings are looked for in
    // x and y, whatever the heights.
    krt::geom::CRefSys world;
};

// --- curve paths

// The path that trims, breaks, offsets, hatch boundaries, measure and divide walk along an arc is the arc as it is
// drawn: equal angles are a point with no path, whole turns (rounded either way, or more than one) are one circle.
TEST_F(EditTest, AnArcsPathIsTheArcAsItIsDrawn)
{
    struct Case
    {
        const char* name;
        double start, end;
        double sweep; // 0: no path
    };
    const double turn = krt::geom::kTwoPi;
    // An end below its start wraps through zero: 7π/4 to π/4 sweeps π/4 - 7π/4 + 2π = π/2. More
    // than one turn loses its whole turns: 0 to 3π leaves π. The nextafter values differ from a
    // full turn by a single double, on either side, where a plain modulo would give almost nothing
    // in one case and almost a turn in the other.
    const Case cases[] = {
        {"a quarter", kPi / 4, 3 * kPi / 4, kPi / 2},
        {"across angle zero", 7 * kPi / 4, kPi / 4, kPi / 2},
        {"equal angles", 1.0, 1.0, 0.0},
        {"a whole turn rounded a hair past its start", 1.0, std::nextafter(1.0 + turn, 10.0), turn},
        {"a whole turn rounded a hair short of it", 1.0, std::nextafter(1.0 + turn, 0.0), turn},
        {"two whole turns", 1.0, 1.0 + 2 * turn, turn},
        {"a turn and a half", 0.0, 3 * kPi, kPi},
    };
    constexpr double kRadius = 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEntArc* arc = AddNew<CEntArc>();
        arc->SetArc(At(1, 1), kRadius, c.start, c.end);
        TCurvePath path;
        // The exact comparison works because sweep is a literal from the table and not a computed
        // value.
        if (c.sweep == 0.0) {
            EXPECT_FALSE(BuildPath(*arc, path));
            continue;
        }
        ASSERT_TRUE(BuildPath(*arc, path));
        ASSERT_EQ(path.segs.size(), 1u);
        // The length is what tells a full circle from an empty path, since both begin and end at
        // the same point: with radius 2 a quarter gives π and a whole turn 4π.
        EXPECT_NEAR(path.Length(), c.sweep * kRadius, kTol);
        ExpectNear(path.segs[0].At(0.0), arc->GetStartPnt());
        // The end is derived from start + sweep and not from c.end, so the check also ties the
        // path's direction to counter-clockwise.
        ExpectNear(path.segs[0].At(1.0), arc->GetCenter().GetPointAt(c.start + c.sweep, kRadius));
    }
}

// --- trim

TEST_F(EditTest, TrimLineKeepsTheSidesAwayFromThePickAndMakesNoPieceAtAnEndOnAnEdge)
{
    struct Case
    {
        const char* name;
        // A fraction of the line's length: 0.5 picks x = 5, between the edges at 3 and 7; 0.1
        // picks x = 1; 0.9 picks x = 9, between the edge at 7 and the one touching the end.
        double pick;  // parameter on the line (0,0)-(10,0)
        int pieces;   // new entities besides the line itself
        PNT_3D start; // what the line keeps
        PNT_3D end;
    };
    // Edges cross at x = 3 and x = 7; a third touches the line's end at x = 10.
    const Case cases[] = {
        {"between the edges", 0.5, 1, At(0, 0), At(3, 0)},
        {"before the first edge", 0.1, 0, At(3, 0), At(10, 0)},
        {"beyond the last edge", 0.9, 0, At(0, 0), At(7, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEntLine* line = Line(At(0, 0), At(10, 0));
        const CEntCollection edges =
            Edges({Line(At(3, -1), At(3, 1)), Line(At(7, -1), At(7, 1)), Line(At(10, -1), At(10, 1))});
        CEntCollection pieces;
        // Starts as true so that the check for false proves TrimLine wrote the flag.
        bool remove = true;
        ASSERT_TRUE(TrimLine(*data, edges, world, *line, c.pick, pieces, remove));
        EXPECT_FALSE(remove);
        ExpectNear(line->GetStartPnt(), c.start);
        ExpectNear(line->GetEndPnt(), c.end);
        // The edge at x = 10 would yield a piece from 10 to 10 if touching an end counted as a
        // cut; the count shows that it doesn't.
        ASSERT_EQ(pieces.GetNoEnts(), static_cast<std::uint32_t>(c.pieces));
        // When both sides survive, the line itself keeps the part before the gap and a new entity
        // takes the part after it, on the same layer.
        if (c.pieces == 1) {
            const auto* piece = static_cast<const CEntLine*>(pieces.GetEnt(0));
            ExpectNear(piece->GetStartPnt(), At(7, 0));
            ExpectNear(piece->GetEndPnt(), At(10, 0));
            EXPECT_EQ(piece->GetLayer(), line->GetLayer());
        }
    }
}

TEST_F(EditTest, TrimFindsNothingWhenEdgesOnlyTouchTheEndsOrAreTheLineItself)
{
    CEntLine* line = Line(At(0, 0), At(10, 0));
    // Four edges that must not cut: the line itself, one through its start, one leaving from its
    // end, and one at x = 20 that only the line's prolongation would meet.
    const CEntCollection edges =
        Edges({line, Line(At(0, -1), At(0, 1)), Line(At(10, 0), At(12, 5)), Line(At(20, -1), At(20, 1))});
    CEntCollection pieces;
    bool remove = false;
    EXPECT_FALSE(TrimLine(*data, edges, world, *line, 0.5, pieces, remove));
    // A refused trim leaves the line as it was and adds no pieces.
    ExpectNear(line->GetStartPnt(), At(0, 0));
    ExpectNear(line->GetEndPnt(), At(10, 0));
    EXPECT_TRUE(pieces.IsEmpty());
}

TEST_F(EditTest, TrimWorksInPlanAndInterpolatesTheHeightOfTheTrimmedCurve)
{
    // A 3D polyline climbing from 0 to 10 is cut by a line lying 50 below it; a 3D face cuts along its edge.
    krt::Ref<CEntPolyline3D> poly = Make<CEntPolyline3D>();
    // On the first segment the height equals x. The pick at 0.3 is x = 3, so the gap runs from the
    // line at x = 2 to the face's near side at x = 4; the face's far side at x = 6 is beyond the
    // nearest cut and does nothing.
    poly->SetCtrlPnts({{At(0, 0, 0)}, {At(10, 0, 10)}, {At(10, 10, 20)}});
    drawing->GetEntTable().Add(poly.get());
    CEnt3DFace* face = AddNew<CEnt3DFace>();
    face->SetVertexes({At(4, -2, 99), At(6, -2, 99), At(6, 2, 99), At(4, 2, 99)});
    const CEntCollection edges = Edges({Line(At(2, -5, -50), At(2, 5, -50)), face});
    CEntCollection pieces;
    bool remove = true;
    ASSERT_TRUE(TrimPolyline(*data, edges, world, *poly, 0, 0.3, pieces, remove));
    EXPECT_FALSE(remove);
    ASSERT_EQ(poly->GetNoCtrlPnts(), 2u);
    // The height comes from the trimmed curve, 2 at x = 2, and not from the edge at -50 or the
    // face at 99.
    ExpectNear(poly->GetCtrlPntPos(1), At(2, 0, 2));
    ASSERT_EQ(pieces.GetNoEnts(), 1u);
    const auto* rest = static_cast<const CEntPolyline3D*>(pieces.GetEnt(0));
    // Three points: the cut at (4,0,4), the untouched corner (10,0,10) and the old end.
    ASSERT_EQ(rest->GetNoCtrlPnts(), 3u);
    ExpectNear(rest->GetCtrlPntPos(0), At(4, 0, 4));
    ExpectNear(rest->GetCtrlPntPos(2), At(10, 10, 20));
}

TEST_F(EditTest, TrimProjectsOnTheUserCoordinateSystem)
{
    // Seen from the front (the UCS looks along world Y) a line high above crosses the edge; in plan it does too,
    // but a line lying beside the edge in plan and at another height crosses it only in the front view.
    const krt::geom::CRightRefSys front(At(0, 0), {1, 0, 0}, {0, 0, 1});
    // In plan the edge shrinks to the point (4,30), far from the line, so the first trim fails and
    // leaves the line intact for the second. From the front the edge spans heights 0 to 10 at x =
    // 4 and crosses the line at height 5. The pick at x = 8 removes the far part, and the new end
    // keeps the line's own y = 0 and not the edge's 30.
    CEntLine* line = Line(At(0, 0, 5), At(10, 0, 5));
    const CEntCollection edges = Edges({Line(At(4, 30, 0), At(4, 30, 10))});
    CEntCollection pieces;
    bool remove = false;
    EXPECT_FALSE(TrimLine(*data, edges, world, *line, 0.8, pieces, remove));
    ASSERT_TRUE(TrimLine(*data, edges, front, *line, 0.8, pieces, remove));
    ExpectNear(line->GetStartPnt(), At(0, 0, 5));
    ExpectNear(line->GetEndPnt(), At(4, 0, 5));
}

TEST_F(EditTest, ATrimmedCircleBecomesAnArcAndAClosedPolylineOpens)
{
    CEntCircle* circle = AddNew<CEntCircle>();
    circle->SetCircle(At(0, 0), 5);
    circle->SetColor(3);
    // The vertical line x = 3 crosses at the angles of (3, 4) and (3, -4); the pick at angle 0 lies between.
    const CEntCollection edges = Edges({Line(At(3, -10), At(3, 10))});
    CEntCollection pieces;
    bool remove = false;
    // At y = -1 the circle reaches x = √24 ≈ 4.899 while this edge begins at x = 5, so they never
    // meet and there is nothing to trim.
    EXPECT_FALSE(TrimCircle(*data, Edges({Line(At(5, -1), At(7, -1))}), world, *circle, 0.0, pieces, remove));
    ASSERT_TRUE(TrimCircle(*data, edges, world, *circle, 0.0, pieces, remove));
    // A circle can't be shortened into an arc in place, as the arc is another entity type. The arc
    // comes back as a piece and this flag tells the caller that the source has to go.
    EXPECT_TRUE(remove);
    ASSERT_EQ(pieces.GetNoEnts(), 1u);
    ASSERT_EQ(pieces.GetEnt(0)->GetType(), EntType::Arc);
    const auto* arc = static_cast<const CEntArc*>(pieces.GetEnt(0));
    // Counter-clockwise from about 0.927 to 5.356 radians, the long way round from (3,4) to
    // (3,-4), which leaves out the picked angle 0.
    EXPECT_NEAR(arc->GetStartAngle(), std::atan2(4, 3), 1e-9);
    EXPECT_NEAR(arc->GetEndAngle(), 2 * kPi - std::atan2(4, 3), 1e-9);
    EXPECT_EQ(arc->GetColor(), 3);

    // A closed square cut by the same line keeps the three sides away from the pick.
    krt::Ref<CEntPolyline2D> square = Make<CEntPolyline2D>();
    square->SetCtrlPnts({CVertex2D::Create(At(0, 0).xy()), CVertex2D::Create(At(6, 0).xy()),
                         CVertex2D::Create(At(6, 6).xy()), CVertex2D::Create(At(0, 6).xy())});
    square->Close(true);
    drawing->GetEntTable().Add(square.get());
    // The collection still holds the arc from the circle; without emptying it the IsEmpty check
    // below would fail.
    pieces.RemoveAll();
    ASSERT_TRUE(TrimPolyline(*data, Edges({Line(At(3, -10), At(3, 10))}), world, *square, 1, 0.5, pieces, remove));
    EXPECT_FALSE(remove);
    EXPECT_TRUE(pieces.IsEmpty());
    EXPECT_FALSE(square->IsClosed());
    // The pick is at (6,3) on the right side, with cuts at (3,0) and (3,6). What remains runs from
    // the second cut through the old first vertex to the first cut. As it passes over the former
    // closing point it is one open polyline, so no extra piece is needed.
    const std::vector<PNT_2D> want = {At(3, 6).xy(), At(0, 6).xy(), At(0, 0).xy(), At(3, 0).xy()};
    ASSERT_EQ(square->GetNoCtrlPnts(), want.size());
    for (std::uint32_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(square->GetCtrlPntPos(i).x, want[i].x, kTol);
        EXPECT_NEAR(square->GetCtrlPntPos(i).y, want[i].y, kTol);
    }
}

TEST_F(EditTest, TrimmingAPolylineArcKeepsItsShareOfTheBulgeAndTheWidths)
{
    // A half circle of radius 5 from (0,0) to (10,0), widths 0 to 2, cut by the vertical x = 5 at its top.
    krt::Ref<CEntPolyline2D> poly = Make<CEntPolyline2D>();
    // A bulge is the tangent of a quarter of the arc's angle, negative for clockwise: -1 is a half
    // circle, here over the top through (5,5). The cut at the top leaves 90 degrees, so the bulge
    // must become -tan(22.5°) ≈ -0.414, and the width, growing evenly from 0 to 2, must end at 1.
    poly->SetCtrlPnts({CVertex2D::Create(At(0, 0).xy(), -1.0, 0.0, 2.0), CVertex2D::Create(At(10, 0).xy())});
    poly->SetElevation(7);
    drawing->GetEntTable().Add(poly.get());
    CEntCollection pieces;
    bool remove = false;
    ASSERT_TRUE(TrimPolyline(*data, Edges({Line(At(5, -10), At(5, 10))}), world, *poly, 0, 0.9, pieces, remove));
    ASSERT_EQ(poly->GetNoCtrlPnts(), 2u);
    const CVertex2D& first = poly->GetCtrlPnt(0);
    EXPECT_NEAR(first.bulge, -std::tan(kPi / 8), 1e-9);
    EXPECT_NEAR(first.startWidth, 0.0, 1e-9);
    EXPECT_NEAR(first.endWidth, 1.0, 1e-9);
    EXPECT_NEAR(poly->GetCtrlPntPos(1).x, At(5, 5).x, kTol);
    EXPECT_NEAR(poly->GetCtrlPntPos(1).y, At(5, 5).y, kTol);
    EXPECT_EQ(poly->GetElevation(), 7);
}

// Random lines cut by random lines: pieces lie on the source and the kept and removed lengths add up.
TEST_F(EditTest, SeededRandomTrimsOfLinesAndArcsKeepPiecesOnTheSource)
{
    // The seed is fixed, but the order in which call arguments are evaluated and the way the
    // distribution draws its numbers are left to the compiler and library. The shapes may
    // therefore differ between platforms, which is why the totals below are lower limits and not
    // exact counts.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coord(-50, 50);
    for (const PNT_3D base : {PNT_3D(0, 0, 0), PNT_3D(512000, 4830000, 0)}) {
        int lines = 0;
        int arcs = 0;
        for (int round = 0; round < 200; ++round) {
            SCOPED_TRACE(round);
            auto P = [&] { return PNT_3D(base.x + coord(random), base.y + coord(random), coord(random) * 0.1); };
            const PNT_3D a = P();
            const PNT_3D b = P();
            CEntLine* line = Line(a, b);
            const CEntCollection edges = Edges({Line(P(), P()), Line(P(), P()), Line(P(), P())});
            CEntCollection pieces;
            bool remove = false;
            const double length = line->GetLength();
            // Random edges often miss the line. Such rounds are skipped, and the minimum counts
            // after the loops keep the test from passing with nearly all of them skipped.
            if (!TrimLine(*data, edges, world, *line, 0.5, pieces, remove))
                continue;
            ++lines;
            double kept = line->GetLength();
            EXPECT_LT(SegDist(line->GetStartPnt(), a, b), kTol);
            EXPECT_LT(SegDist(line->GetEndPnt(), a, b), kTol);
            // Works out the removed stretch from what is left. If the front was kept, the gap
            // starts at the line's new end and runs to b, or to the start of the following piece.
            // If the start moved, the front was removed and the gap runs from a to the new start.
            PNT_3D gapFrom = line->GetEndPnt();
            PNT_3D gapTo = b;
            if (line->GetStartPnt().dist(a) > kTol) {
                gapFrom = a;
                gapTo = line->GetStartPnt();
            }
            for (std::uint32_t i = 0; i < pieces.GetNoEnts(); ++i) {
                const auto* piece = static_cast<const CEntLine*>(pieces.GetEnt(i));
                EXPECT_LT(SegDist(piece->GetStartPnt(), a, b), kTol);
                EXPECT_LT(SegDist(piece->GetEndPnt(), a, b), kTol);
                EXPECT_GT(piece->GetLength(), 0.0);
                kept += piece->GetLength();
                gapTo = piece->GetStartPnt();
            }
            // Kept plus removed must give the original: a line of 10 cut at 3 and 7 keeps 3 + 3
            // and loses 4. An overlap or a lost stretch would break the sum.
            EXPECT_NEAR(kept + gapFrom.dist(gapTo), length, kTol);
        }
        for (int round = 0; round < 100; ++round) {
            SCOPED_TRACE(round);
            CEntArc* arc = AddNew<CEntArc>();
            const PNT_3D centre(base.x + coord(random), base.y + coord(random), 0);
            const double r = 5 + std::abs(coord(random));
            // Sweeps 3.7 radians, with a radius from 5 to 55. The second edge leaves the centre at
            // atan2(60, 100) ≈ 0.54 radians and is about 116 long, so it crosses the arc in every
            // round, before the picked angle of 2.0.
            arc->SetArc(centre, r, 0.3, 4.0);
            const CEntCollection edges = Edges({Line(PNT_3D(base.x + coord(random), base.y + coord(random), 0),
                                                     PNT_3D(base.x + coord(random), base.y + coord(random), 0)),
                                                Line(centre, centre + VECTOR_3D(100, 60, 0))});
            CEntCollection pieces;
            bool remove = false;
            if (!TrimArc(*data, edges, world, *arc, 2.0, pieces, remove))
                continue;
            ++arcs;
            double kept = (arc->GetEndAngle() - arc->GetStartAngle()) * r;
            EXPECT_GE(arc->GetStartAngle(), 0.3 - 1e-9);
            for (std::uint32_t i = 0; i < pieces.GetNoEnts(); ++i) {
                const auto* piece = static_cast<const CEntArc*>(pieces.GetEnt(i));
                EXPECT_EQ(piece->GetCenter(), centre);
                EXPECT_LE(piece->GetEndAngle(), 4.0 + 1e-9);
                kept += (piece->GetEndAngle() - piece->GetStartAngle()) * r;
            }
            // Strictly less than the full 3.7 radians: a trim that reports success must have
            // removed something.
            EXPECT_LT(kept, 3.7 * r);
        }
        EXPECT_GT(lines, 40);
        EXPECT_GT(arcs, 20);
    }
}

// --- extend

TEST_F(EditTest, ExtendReachesTheNearestBoundaryBeyondTheEnd)
{
    struct Case
    {
        const char* name;
        // Which end moves: true for the start, false for the end.
        bool start;
        bool extended;
        PNT_3D end; // the moved end
    };
    // The line (2,0,0)-(4,0,1) rises 0.5 per unit; boundaries at x = 0, x = -3, x = 4 (through its end) and x = 9.
    const Case cases[] = {
        {"start to the nearer boundary", true, true, At(0, 0, -1)},
        {"end past the boundary through it", false, true, At(9, 0, 3.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEntLine* line = Line(At(2, 0, 0), At(4, 0, 1));
        const CEntCollection boundaries = Edges({Line(At(0, -1), At(0, 1)), Line(At(-3, -1), At(-3, 1)),
                                                 Line(At(4, -1), At(4, 1)), Line(At(9, -1), At(9, 1))});
        // The rise carries on past the ends: two units back from x = 2 gives z = -1, five units on
        // from x = 4 gives z = 1 + 2.5 = 3.5. The boundary at x = 4 would be an extension of zero
        // length, so the next one is taken.
        ASSERT_EQ(CEntExtenderVisitor(boundaries, world).Extend(*line, c.start), c.extended);
        ExpectNear(c.start ? line->GetStartPnt() : line->GetEndPnt(), c.end);
    }
    CEntLine* line = Line(At(2, 0), At(4, 0));
    // Boundaries are not prolonged: going back along y = 0 the line passes x = 0 below this one,
    // which begins at y = 1. The refusal leaves the start where it was.
    EXPECT_FALSE(CEntExtenderVisitor(Edges({Line(At(0, 1), At(0, 5))}), world).Extend(*line, true));
    ExpectNear(line->GetStartPnt(), At(2, 0));
}

TEST_F(EditTest, ExtendCarriesArcsAndPolylineEndsAlongTheirCurves)
{
    // An arc of radius 5 about the origin from 0 to 90 degrees meets the line y = -3 at (4, -3) going back.
    CEntArc* arc = AddNew<CEntArc>();
    arc->SetArc(At(0, 0), 5, 0, kPi / 2);
    const CEntCollection boundaries = Edges({Line(At(-10, -3), At(10, -3))});
    ASSERT_TRUE(CEntExtenderVisitor(boundaries, world).Extend(*arc, true));
    // Going back from angle 0 the arc meets y = -3 first at (4,-3), at -asin(0.6), stored as about
    // 5.640. The start is now greater than the end, which means an arc across angle zero.
    EXPECT_NEAR(arc->GetStartAngle(), 2 * kPi - std::asin(0.6), 1e-9);
    EXPECT_NEAR(arc->GetEndAngle(), kPi / 2, 1e-12);

    // A polyline ending in a counter-clockwise quarter arc keeps turning; its straight start runs along its line.
    krt::Ref<CEntPolyline2D> poly = Make<CEntPolyline2D>();
    poly->SetCtrlPnts({CVertex2D::Create(At(-2, -5).xy()), CVertex2D::Create(At(0, -5).xy(), std::tan(kPi / 8)),
                       CVertex2D::Create(At(5, 0).xy())});
    drawing->GetEntTable().Add(poly.get());
    // Each end can reach just one wall: the arc has radius 5 about the origin and never gets to x
    // = -6, and the straight start lies at y = -5, parallel to the wall at y = 3.
    const CEntCollection walls = Edges({Line(At(-10, 3), At(10, 3)), Line(At(-6, -10), At(-6, 10))});
    const CEntExtenderVisitor extender(walls, world);
    ASSERT_TRUE(extender.Extend(*poly, false));
    EXPECT_NEAR(poly->GetCtrlPntPos(2).x, At(4, 3).x, kTol);
    EXPECT_NEAR(poly->GetCtrlPntPos(2).y, At(4, 3).y, kTol);
    // The last vertex and the bulge before it have to change together. The arc grows from 90 to
    // 126.87 degrees, and the tangent of a quarter of that is about 0.618; the old 0.414 would
    // draw a flatter arc to the new end.
    EXPECT_NEAR(poly->GetCtrlPnt(1).bulge, std::tan((kPi / 2 + std::asin(0.6)) / 4), 1e-9);
    ASSERT_TRUE(extender.Extend(*poly, true));
    EXPECT_NEAR(poly->GetCtrlPntPos(0).x, At(-6, -5).x, kTol);

    // A closed polyline has no end to extend.
    poly->Close(true);
    EXPECT_FALSE(extender.Extend(*poly, true));
}

TEST_F(EditTest, SeededRandomExtendedEndsLieOnTheirBoundary)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coord(-50, 50);
    for (const PNT_3D base : {PNT_3D(0, 0, 0), PNT_3D(512000, 4830000, 0)}) {
        int extended = 0;
        for (int round = 0; round < 200; ++round) {
            SCOPED_TRACE(round);
            auto P = [&] { return PNT_3D(base.x + coord(random), base.y + coord(random), 0); };
            const PNT_3D a = P();
            // Makes the line short, at most 2.5 along each axis, so that boundaries mostly lie
            // beyond it. The base is subtracted before scaling; otherwise, on the map sheet, the
            // line would be tens of thousands of units long.
            const PNT_3D b = a + (P() - base) * 0.05;
            CEntLine* line = Line(a, b);
            CEntLine* boundary = Line(P(), P());
            if (!CEntExtenderVisitor(Edges({boundary}), world).Extend(*line, true))
                continue;
            ++extended;
            EXPECT_LT(SegDist(line->GetStartPnt(), boundary->GetStartPnt(), boundary->GetEndPnt()), kTol);
            // Still the same line, and longer.
            EXPECT_LT(SegDist(a, line->GetStartPnt(), b), kTol);
            // Compared exactly: the end that isn't extended must not even be recomputed.
            EXPECT_EQ(line->GetEndPnt(), b);
        }
        EXPECT_GT(extended, 20);
    }
}

// --- break

TEST_F(EditTest, BreakSplitsInTwoAndRefusesTheEnds)
{
    CObjectFactory& factory = *data->GetObjectFactory();
    CEntLine* line = Line(At(0, 0, 0), At(10, 0, 10));
    krt::Ref<CEnt> second;
    // Breaking at 0 or 1 would leave a part of zero length, so both are refused. At 0.25 the line
    // keeps the first quarter, up to (2.5, 0, 2.5), and the rest comes back in second.
    EXPECT_FALSE(BreakLine(factory, *line, 0.0, second));
    EXPECT_FALSE(BreakLine(factory, *line, 1.0, second));
    ASSERT_TRUE(BreakLine(factory, *line, 0.25, second));
    ExpectNear(line->GetEndPnt(), At(2.5, 0, 2.5));
    ASSERT_TRUE(second);
    ExpectNear(static_cast<CEntLine&>(*second).GetStartPnt(), At(2.5, 0, 2.5));
    ExpectNear(static_cast<CEntLine&>(*second).GetEndPnt(), At(10, 0, 10));

    CEntArc* arc = AddNew<CEntArc>();
    arc->SetArc(At(0, 0), 2, 0.5, 2.0);
    // An arc is broken at an angle and not at a fraction: 3.0 lies outside 0.5 to 2.0 and is
    // refused.
    EXPECT_FALSE(BreakArc(factory, *arc, 3.0, second));
    ASSERT_TRUE(BreakArc(factory, *arc, 1.0, second));
    EXPECT_NEAR(arc->GetEndAngle(), 1.0, 1e-12);
    EXPECT_NEAR(static_cast<CEntArc&>(*second).GetStartAngle(), 1.0, 1e-12);
    EXPECT_NEAR(static_cast<CEntArc&>(*second).GetEndAngle(), 2.0, 1e-12);

    // A closed triangle opens at the break point, in one piece.
    krt::Ref<CEntPolyline3D> tri = Make<CEntPolyline3D>();
    tri->SetCtrlPnts({{At(0, 0)}, {At(4, 0)}, {At(0, 4)}});
    tri->Close(true);
    drawing->GetEntTable().Add(tri.get());
    ASSERT_TRUE(BreakPolyline(factory, *tri, 0, 0.5, second));
    // The variable still held the second half of the arc, so this also shows that a break giving
    // one piece clears it.
    EXPECT_FALSE(second);
    EXPECT_FALSE(tri->IsClosed());
    // Three corners plus the break point at both ends: (2,0), (4,0), (0,4), (0,0), (2,0). The
    // perimeter is unchanged, 4 + 4 + √32 ≈ 13.657.
    ASSERT_EQ(tri->GetNoCtrlPnts(), 5u);
    ExpectNear(tri->GetCtrlPntPos(0), At(2, 0));
    ExpectNear(tri->GetCtrlPntPos(4), At(2, 0));
    EXPECT_NEAR(PolyLength(*tri), 8 + std::sqrt(32.0), kTol);
}

TEST_F(EditTest, BreakingAPolylineAtAVertexMakesNoZeroLengthSegment)
{
    krt::Ref<CEntPolyline2D> poly = Make<CEntPolyline2D>();
    poly->SetCtrlPnts({CVertex2D::Create(At(0, 0).xy(), 0.5, 1, 3), CVertex2D::Create(At(4, 0).xy()),
                       CVertex2D::Create(At(4, 4).xy())});
    drawing->GetEntTable().Add(poly.get());
    krt::Ref<CEnt> second;
    // Parameter 0 of segment 1 is the vertex (4,0) itself. It becomes the last point of one part
    // and the first of the other, so each has two points; inserting a cut there would double it.
    // Segment 0 is not split, hence the exact checks on its bulge and width.
    ASSERT_TRUE(BreakPolyline(*data->GetObjectFactory(), *poly, 1, 0.0, second));
    ASSERT_EQ(poly->GetNoCtrlPnts(), 2u);
    EXPECT_EQ(poly->GetCtrlPnt(0).bulge, 0.5);
    EXPECT_EQ(poly->GetCtrlPnt(0).endWidth, 3);
    const auto& rest = static_cast<const CEntPolyline2D&>(*second);
    ASSERT_EQ(rest.GetNoCtrlPnts(), 2u);
    EXPECT_EQ(rest.GetCtrlPntPos(0), At(4, 0).xy());
}

// --- explode

std::vector<PNT_3D> DecomposeAll(const CEntCollection& ents)
{
    // Joins the drawn points of the pieces in the order of the collection, to be measured against
    // the points drawn for the source.
    std::vector<PNT_3D> all;
    for (std::uint32_t i = 0; i < ents.GetNoEnts(); ++i)
        for (const PNT_3D& p : Decompose(*ents.GetEnt(i)))
            all.push_back(p);
    return all;
}

TEST_F(EditTest, ExplodedInsertsAreDrawnWithTheSameLines)
{
    CBlock* inner = NewBlock("PICCHETTO");
    krt::Ref<CEntLine> tick = Make<CEntLine>();
    tick->SetLine({0, 0, 0}, {1, 0.5, 0});
    inner->AddEnt(tick.get());
    CBlock* outer = NewBlock("CAPOSALDO", {5, 5, 0});
    krt::Ref<CEntPolyline3D> frame = Make<CEntPolyline3D>();
    frame->SetCtrlPnts({{{5, 5, 0}}, {{7, 5, 1}}, {{7, 8, 0}}});
    outer->AddEnt(frame.get());
    krt::Ref<CEntInsert> nested = Make<CEntInsert>();
    // The placement lists the insertion point, three scales, the rotation in radians, two repeat
    // counts and two spacings. This one doubles the size and turns it by 60 degrees, so an outer
    // uneven scale acts on an already turned entity.
    nested->SetInsert(inner, {{6, 6, 0}, 2, 2, 2, kPi / 3, 1, 1, 0, 0});
    outer->AddEnt(nested.get());

    struct Case
    {
        const char* name;
        TInsertPlacement placement;
    };
    const Case cases[] = {
        {"plain", {At(0, 0), 1, 1, 1, 0, 1, 1, 0, 0}},
        {"mirrored and turned", {At(0, 0), -1, 1, 1, 0.4, 1, 1, 0, 0}},
        {"unevenly scaled", {At(0, 0), 2, 3, 1, 0.5, 1, 1, 0, 0}},
        {"arrayed", {At(0, 0), 1, 1, 1, 0.2, 3, 2, 20, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEntInsert* insert = AddNew<CEntInsert>();
        insert->SetInsert(outer, c.placement);
        // Without the nested flag the inner insert may stay whole, and with it it is broken up
        // too. Decompose draws through inserts, so the comparison holds for both.
        for (const bool nestedToo : {false, true}) {
            CEntExploderVisitor exploder(*data, 1.0, false, nestedToo, true);
            ASSERT_EQ(exploder.Explode(*insert), 0);
            EXPECT_LT(Deviation(DecomposeAll(exploder.GetResult()), Decompose(*insert)), 1e-6);
            for (std::uint32_t i = 0; i < exploder.GetResult().GetNoEnts(); ++i)
                EXPECT_FALSE(exploder.GetResult().GetEnt(i)->IsInserted());
        }
        // Exploding only computes: the pieces are not in the drawing and the source still is.
        // Exchanging them is left to the caller, and here it lets the same insert be exploded
        // twice.
        EXPECT_TRUE(insert->IsInserted());
    }
}

TEST_F(EditTest, ExplodeTurnsCirclesUnderAnUnevenScaleIntoEllipsesAndPolylinesIntoLinesAndArcs)
{
    CBlock* block = NewBlock("POZZETTO");
    krt::Ref<CEntCircle> circle = Make<CEntCircle>();
    circle->SetCircle({0, 0, 0}, 1);
    block->AddEnt(circle.get());
    CEntInsert* insert = AddNew<CEntInsert>();
    insert->SetInsert(block, {At(0, 0), 2, 3, 1, 0, 1, 1, 0, 0});
    CEntExploderVisitor exploder(*data, 1.0, false, false, true);
    ASSERT_EQ(exploder.Explode(*insert), 0);
    ASSERT_EQ(exploder.GetResult().GetNoEnts(), 1u);
    ASSERT_EQ(exploder.GetResult().GetEnt(0)->GetType(), EntType::Ellipse);
    const auto& e = static_cast<const CEntEllipse&>(*exploder.GetResult().GetEnt(0)).GetEllipse();
    // The larger and smaller radius are compared, so the test doesn't depend on which axis the
    // ellipse lists first.
    EXPECT_NEAR(std::max(e.radius1, e.radius2), 3.0, 1e-9);
    EXPECT_NEAR(std::min(e.radius1, e.radius2), 2.0, 1e-9);

    krt::Ref<CEntPolyline2D> poly = Make<CEntPolyline2D>();
    poly->SetCtrlPnts(
        {CVertex2D::Create(At(0, 0).xy()), CVertex2D::Create(At(4, 0).xy(), 1.0), CVertex2D::Create(At(4, 4).xy())});
    poly->SetElevation(2);
    drawing->GetEntTable().Add(poly.get());
    // The exploder is used again: each call starts a new result, so the count is 2 and doesn't
    // include the ellipse. The open polyline has two segments, one straight and one with bulge 1,
    // a half circle.
    ASSERT_EQ(exploder.Explode(*poly), 0);
    ASSERT_EQ(exploder.GetResult().GetNoEnts(), 2u);
    EXPECT_EQ(exploder.GetResult().GetEnt(0)->GetType(), EntType::Line);
    EXPECT_EQ(exploder.GetResult().GetEnt(1)->GetType(), EntType::Arc);
    EXPECT_LT(Deviation(DecomposeAll(exploder.GetResult()), Decompose(*poly)), 1e-6);

    // A line has no simpler parts, which is reported by a status other than 0.
    EXPECT_NE(exploder.Explode(*Line(At(0, 0), At(1, 1))), 0);
}

// Under an uneven scale an arc becomes an elliptical arc drawn where the arc was: equal angles, a point, become no
// whole ellipse, and a whole turn however rounded the whole one.
TEST_F(EditTest, ExplodedArcsUnderAnUnevenScaleAreDrawnWhereTheArcWas)
{
    struct Case
    {
        const char* name;
        double start, end;
    };
    const double turn = krt::geom::kTwoPi;
    const Case cases[] = {
        {"a quarter", kPi / 4, 3 * kPi / 4},
        {"across angle zero", 7 * kPi / 4, kPi / 4},
        {"equal angles", 1.0, 1.0},
        {"a whole turn rounded a hair past its start", 1.0, std::nextafter(1.0 + turn, 10.0)},
        {"a whole turn rounded a hair short of it", 1.0, std::nextafter(1.0 + turn, 0.0)},
    };
    // Boxes are compared instead of points, as an elliptical arc need not be sampled where the
    // scaled circular arc was. With no points the box stays invalid, which the test uses to
    // recognise an empty result.
    auto extents = [](const std::vector<PNT_3D>& points) {
        krt::geom::RECT_2D box;
        for (const PNT_3D& p : points)
            box.updateRegion(p.xy());
        return box;
    };
    int blocks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one drawing, so each needs a block name of its own.
        CBlock* block = NewBlock("ARCO" + std::to_string(++blocks));
        krt::Ref<CEntArc> arc = Make<CEntArc>();
        arc->SetArc({0, 0, 0}, 1, c.start, c.end);
        block->AddEnt(arc.get());
        CEntInsert* insert = AddNew<CEntInsert>();
        insert->SetInsert(block, {At(0, 0), 2, 3, 1, 0, 1, 1, 0, 0});
        CEntExploderVisitor exploder(*data, 1.0, false, false, true);
        // Kept for later instead of asserted here, since the case with equal angles may end with
        // no pieces, whatever the status.
        const int status = exploder.Explode(*insert);
        const krt::geom::RECT_2D want = extents(Decompose(*insert));
        const krt::geom::RECT_2D got = extents(DecomposeAll(exploder.GetResult()));
        ASSERT_TRUE(want.validRegion());
        // A point may explode into nothing at all.
        if (!got.validRegion()) {
            // An empty result is accepted only if the source was drawn as a point; an arc that
            // vanished would fail here.
            EXPECT_LE(std::max(want.width(), want.height()), 1e-9);
            continue;
        }
        EXPECT_EQ(status, 0);
        // The box tells a partial arc from a whole ellipse: the quarter from 45 to 135 degrees
        // spans x from -1.414 to 1.414 and y from 2.121 to 3, the full ellipse -2 to 2 and -3 to
        // 3.
        EXPECT_NEAR(got.xmin, want.xmin, 1e-3);
        EXPECT_NEAR(got.xmax, want.xmax, 1e-3);
        EXPECT_NEAR(got.ymin, want.ymin, 1e-3);
        EXPECT_NEAR(got.ymax, want.ymax, 1e-3);
    }
}

// The properties a piece is drawn with.
struct Seen
{
    CLayer* layer;
    CLtype* ltype;
    std::int16_t colour;
    enumLineWidth width;
    // Compares member by member; layers and linetypes are compared as pointers, so two equal names
    // on different objects would not match.
    friend bool operator==(const Seen&, const Seen&) = default;
};
Seen SeenOf(const CEnt& ent)
{
    // Reads the values the entity holds itself, with by-block ones left unresolved. The order must
    // follow the members of Seen.
    return {ent.GetLayer(), ent.GetLtype(), ent.GetColor(), ent.GetLineWidth()};
}

TEST_F(EditTest, ExplodedPiecesTakeWhatTheyHoldByBlockFromTheirOwnersOnlyWhenAsked)
{
    CLayer* road = AddNewLayer(*data, "STRADA");
    CLayer* wells = AddNewLayer(*data, "POZZETTI");
    CLtype* dashed = AddNewLtype(*data, "TRATTEGGIO");
    // The inner block: a line all by block on layer 0, and a circle of its own on layer STRADA.
    CBlock* inner = NewBlock("CHIUSINO");
    krt::Ref<CEntLine> byBlock = Make<CEntLine>();
    byBlock->SetLine({0, 0, 0}, {1, 0, 0});
    byBlock->SetLtype(data->GetLtypeByBlock());
    byBlock->SetColor(color::ByBlock);
    byBlock->SetLineWidth(lwByBlock);
    inner->AddEnt(byBlock.get());
    krt::Ref<CEntCircle> own = Make<CEntCircle>();
    own->SetCircle({0, 0, 0}, 1);
    own->SetLayer(road);
    own->SetColor(3);
    inner->AddEnt(own.get());
    // The outer block holds the inner insert on layer 0 by block, coloured 5 itself.
    CBlock* outer = NewBlock("POZZETTO");
    krt::Ref<CEntInsert> nested = Make<CEntInsert>();
    nested->SetInsert(inner, {{2, 0, 0}, 1, 1, 1, 0, 1, 1, 0, 0});
    nested->SetColor(5);
    nested->SetLtype(data->GetLtypeByBlock());
    nested->SetLineWidth(lwByBlock);
    outer->AddEnt(nested.get());
    // Each property of the outer insert differs from those of the nested one, so a value taken
    // from the wrong level shows up.
    CEntInsert* insert = AddNew<CEntInsert>();
    insert->SetInsert(outer, {At(0, 0), 1, 1, 1, 0, 1, 1, 0, 0});
    insert->SetLayer(wells);
    insert->SetLtype(dashed);
    insert->SetColor(1);
    insert->SetLineWidth(static_cast<enumLineWidth>(7));

    for (const bool owners : {false, true}) {
        SCOPED_TRACE(owners ? "owner's properties" : "block's properties");
        CEntExploderVisitor exploder(*data, 1.0, false, true, true, owners);
        ASSERT_EQ(exploder.Explode(*insert), 0);
        ASSERT_EQ(exploder.GetResult().GetNoEnts(), 2u);
        // The pieces come in the order of the inner block: the line was added first, the circle
        // second.
        const CEnt& line = *exploder.GetResult().GetEnt(0);
        const CEnt& circle = *exploder.GetResult().GetEnt(1);
        // The line stands by block through the nested insert: its colour is the nested insert's own 5, its
        // layer, linetype and width the outer insert's.
        const Seen expected = owners ? Seen{wells, dashed, 5, static_cast<enumLineWidth>(7)}
                                     : Seen{data->GetLayer0(), data->GetLtypeByBlock(), color::ByBlock, lwByBlock};
        EXPECT_TRUE(SeenOf(line) == expected);
        // The circle holds nothing by block, so it must look the same with and without the owners'
        // properties.
        EXPECT_TRUE(SeenOf(circle) == SeenOf(*own));
    }
}

TEST_F(EditTest, ExplodedHatchesGiveTheirBoundaryLoopsWhenAsked)
{
    CHatchBdryCollection loops;
    // The first loop is given as polyline points, with a bulge of 0.5 at the corner (6,0). The
    // second is made of four separate edges: a line, an arc, a line and half an ellipse, each
    // starting where the one before ends.
    loops.AddNewBdry(2);
    for (const PNT_2D& corner : {PNT_2D{0, 0}, PNT_2D{6, 0}, PNT_2D{6, 4}, PNT_2D{0, 4}})
        loops.AddPolylinePntToCurBdry(At(corner.x, corner.y).xy(), corner.x == 6 && corner.y == 0 ? 0.5 : 0.0);
    loops.AddNewBdry(0);
    loops.AddLineToCurBdry(At(1, 1).xy(), At(2, 1).xy());
    loops.AddArcToCurBdry(At(2, 1.5).xy(), 0.5, -kPi / 2, kPi / 2, false);
    loops.AddLineToCurBdry(At(2, 2).xy(), At(1, 2).xy());
    loops.AddEllipseArcToCurBdry(At(1, 1.5).xy(), {0, 0.5}, 0.4, 0, kPi);
    bool cut = false;
    const krt::Ref<CEntHatch> hatch = CreateEntHatch(data.get(), CHatchType::Solid(), 1, 0, 3, loops, cut);
    drawing->GetEntTable().Add(hatch.get());

    CEntExploderVisitor patternOnly(*data, 1.0, false, false, true);
    ASSERT_EQ(patternOnly.Explode(*hatch), 0);
    // The number of pattern pieces is measured and not assumed. The loops follow them in the
    // result, so it is also the index of the first loop piece.
    const std::uint32_t patternPieces = patternOnly.GetResult().GetNoEnts();

    CEntExploderVisitor withLoops(*data, 1.0, false, false, true, false, true);
    ASSERT_EQ(withLoops.Explode(*hatch), 0);
    const CEntCollection& pieces = withLoops.GetResult();
    // One polyline for the first loop and one entity for each of the four edges of the second make
    // 5. The check has to stop the test on failure, as the lines below index into these pieces.
    ASSERT_EQ(pieces.GetNoEnts(), patternPieces + 5);
    // A dynamic_cast to a reference throws if the piece has another type, so a change in the order
    // fails the test instead of reading the wrong kind of object.
    const auto& outline = dynamic_cast<const CEntPolyline2D&>(*pieces.GetEnt(patternPieces));
    EXPECT_TRUE(outline.IsClosed());
    EXPECT_EQ(outline.GetElevation(), 3.0);
    ASSERT_EQ(outline.GetNoCtrlPnts(), 4u);
    EXPECT_EQ(outline.GetCtrlPnt(1).bulge, 0.5);
    const auto& bottom = dynamic_cast<const CEntLine&>(*pieces.GetEnt(patternPieces + 1));
    ExpectNear(bottom.GetStartPnt(), At(1, 1, 3));
    // The clockwise arc is the counter-clockwise one from its end to its start: it passes (1.5, 1.5) to the left.
    const auto& arc = dynamic_cast<const CEntArc&>(*pieces.GetEnt(patternPieces + 2));
    ExpectNear(arc.GetCenter(), At(2, 1.5, 3));
    EXPECT_NEAR(arc.GetStartAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(arc.GetEndAngle(), 3 * kPi / 2, 1e-12);
    // The edge gave the half axis (0, 0.5) and a ratio of 0.4: radii 0.5 and 0.5 * 0.4 = 0.2,
    // turned by 90 degrees because the axis points along y.
    const auto& ellipse = dynamic_cast<const CEntEllipse&>(*pieces.GetEnt(patternPieces + 4)).GetEllipse();
    EXPECT_NEAR(ellipse.radius1, 0.5, 1e-12);
    EXPECT_NEAR(ellipse.radius2, 0.2, 1e-12);
    EXPECT_NEAR(ellipse.rotation, kPi / 2, 1e-12);
    for (std::uint32_t i = patternPieces; i < pieces.GetNoEnts(); ++i)
        EXPECT_EQ(pieces.GetEnt(i)->GetLayer(), hatch->GetLayer());
}

} // namespace
} // namespace qor::test
