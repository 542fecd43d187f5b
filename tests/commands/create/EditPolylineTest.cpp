/*
 * Drives the polyline editing operation directly: a test puts entities into the active drawing,
 * makes the operation, hands it a picked entity through SetValueEnt and then runs its actions.
 * Results are read from the entities, from the operation's state and from the number of undo
 * records. Drawing comes before the operation is made, since it records from its creation. Where
 * it asks a question, a modal scope around that one call gives the answer.
 */
#include "CreateFixture.h"
#include "commands/create/COperationEditPolyline.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "support/ModelEntities.h"
#include "support/QtApplication.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace {

using krt::geom::PNT_3D;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
using Op = COperationEditPolyline;
using A = COperationEditPolyline::Action;

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr int kPicked = static_cast<int>(ValueId::Command);

// The bulge belongs to the segment that leaves the vertex: the tangent of a quarter of its
// included angle, positive when counterclockwise. So 0 is a straight segment and 1 a half circle,
// as tan(180/4 degrees) = 1.
struct V
{
    double x, y, bulge = 0.0;
};

class EditPolyline : public CreateCommands
{
protected:
    // The editor records from its start: it is made once the drawing is there.
    Op& Start()
    {
        op = krt::MakeRef<Op>(quor.get());
        return *op;
    }
    void TearDown() override
    {
        // The operation was made from the fixture's quor, so it is released before the base class
        // takes the fixture down.
        op = nullptr;
        CreateCommands::TearDown();
    }
    void Do(A action) { op->DoAction(static_cast<long>(action)); }
    template <class T>
    T* Add()
    {
        return qor::test::AddNewEnt<T>(*quor->GetData(), *quor->GetData()->GetDrawingManager().GetActiveDrawing(0));
    }
    qor::CEntLine* Line(PNT_3D a, PNT_3D b)
    {
        auto* line = Add<qor::CEntLine>();
        line->SetLine(a, b);
        return line;
    }
    // Angles are given in degrees here and turned into radians for SetArc; a test that needs exact
    // end angles calls SetArc itself.
    qor::CEntArc* Arc(PNT_3D centre, double radius, double a0, double a1)
    {
        auto* arc = Add<qor::CEntArc>();
        arc->SetArc(centre, radius, a0 * kDeg, a1 * kDeg);
        return arc;
    }
    qor::CEntPolyline2D* Poly(std::initializer_list<V> vertices, bool closed = false)
    {
        auto* poly = Add<qor::CEntPolyline2D>();
        std::vector<qor::CVertex2D> ctrl;
        for (const V& v : vertices)
            ctrl.push_back(qor::CVertex2D::Create({v.x, v.y}, v.bulge));
        poly->SetCtrlPnts(ctrl);
        poly->Close(closed);
        return poly;
    }
    // The size check comes first so that no index runs past the vertices. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    static void ExpectVertices(const qor::CEntPolyline2D& poly, std::initializer_list<V> expected)
    {
        ASSERT_EQ(poly.GetNoCtrlPnts(), expected.size());
        std::uint32_t i = 0;
        for (const V& v : expected) {
            EXPECT_NEAR(poly.GetCtrlPnt(i).pos.x, v.x, 1e-9) << "vertex " << i;
            EXPECT_NEAR(poly.GetCtrlPnt(i).pos.y, v.y, 1e-9) << "vertex " << i;
            EXPECT_NEAR(poly.GetCtrlPnt(i).bulge, v.bulge, 1e-6) << "vertex " << i;
            ++i;
        }
    }
    // Looks past entities of other kinds, so a polyline is found beside a line left in the
    // drawing. Null when there is none, which is why callers assert the result before using it.
    const qor::CEntPolyline2D* OnlyPolyline()
    {
        const qor::CEntPolyline2D* found = nullptr;
        for (const qor::CEnt* ent : Entities())
            if (const auto* poly = dynamic_cast<const qor::CEntPolyline2D*>(ent))
                found = found ? nullptr : poly;
        return found;
    }

    krt::Ref<Op> op;
};

// The pieces form one chain: (0,0) to (10,0), the half circle about (10,5) up to (10,10), then the
// upper line run backwards to (0,10). The line apart starts 10 units from the nearest end and must
// stay out.
TEST_F(EditPolyline, ConvertedLineJoinsTouchingPiecesAndReversesInOneUndoStep)
{
    qor::CEntLine* first = Line({0, 0, 0}, {10, 0, 0});
    qor::CEntLine* upper = Line({0, 10, 0}, {10, 10, 0});
    qor::CEntLine* apart = Line({20, 0, 0}, {25, 0, 0});
    qor::CEntArc* arc = Arc({10, 5, 0}, 5, 270, 90);
    {
        // "Si" with the proposed kind: a flat line proposes the 2D polyline.
        const krt::ModalSeam::Scope seam([](krt::ModalRequest&) { return krt::id::Ok; });
        Start().SetValueEnt(kPicked, first);
    }
    EXPECT_EQ(op->GetPhysicalState(), Op::Menu);
    Do(A::Join);
    EXPECT_EQ(op->GetPhysicalState(), Op::Joining);
    // The upper line is offered before the arc that links it to the first one, so the join may not
    // depend on the order of selection.
    for (qor::CEnt* ent : std::initializer_list<qor::CEnt*>{upper, apart, arc})
        NtfySelectedEnt(*quor, ent);
    op->OnEnter();
    EXPECT_EQ(op->GetPhysicalState(), Op::Menu);
    const qor::CEntPolyline2D* poly = OnlyPolyline();
    ASSERT_TRUE(poly);
    ExpectVertices(*poly, {{0, 0}, {10, 0, 1}, {10, 10}, {0, 10}});
    Do(A::Reverse);
    // Reversing moves a bulge to the other end of its segment and flips its sign: the arc that
    // left (10,0) with 1 now leaves (10,10) with -1, as it is run clockwise.
    ExpectVertices(*poly, {{0, 10}, {10, 10, -1}, {10, 0}, {0, 0}});
    EXPECT_EQ(Entities().size(), 2u); // the polyline and the line apart
    op->Finish();
    // Conversion, join and reversal share one record. Undo brings back the same entity objects, so
    // the pointers taken at the start can still be compared.
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_THAT(Entities(), UnorderedElementsAre(first, upper, apart, arc));
}

TEST_F(EditPolyline, ALineFlatButForARoundingBecomesAPolylineInThePlan)
{
    // Doubles near 120 lie about 1.4e-14 apart, so the two heights really differ and an exact
    // comparison would not call this line flat.
    qor::CEntLine* line = Line({512000, 5012000, 120}, {512010, 5012000, 120 + 1e-11});
    {
        const krt::ModalSeam::Scope seam([](krt::ModalRequest&) { return krt::id::Ok; });
        Start().SetValueEnt(kPicked, line);
    }
    const qor::CEntPolyline2D* poly = OnlyPolyline();
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->GetExtrusion(), krt::geom::VECTOR_3D::VctZAxis);
    // Exact on purpose: a plane that followed the slope of 1e-11 over 10 units would, at x =
    // 512000, be off by about 5e-7 in elevation.
    EXPECT_EQ(poly->GetElevation(), 120.0);
    ExpectVertices(*poly, {{512000, 5012000}, {512010, 5012000}});
}

TEST_F(EditPolyline, FinishFilesTheRecordOnceHoweverOftenTheCommandEnds)
{
    qor::CEntPolyline2D* poly = Poly({{0, 0}, {5, 0}, {5, 5}});
    Start().SetValueEnt(kPicked, poly);
    Do(A::Close);
    EXPECT_TRUE(poly->IsClosed());
    // Finish, replacement by another command and release of the last reference can follow one
    // another; only the first of them may file the record.
    op->Finish();
    op->OperationReplaced();
    op->Finish();
    op = nullptr;
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_FALSE(poly->IsClosed());

    // Nothing changed: no undo step at all.
    Start().SetValueEnt(kPicked, poly);
    op->OnEnter();
    EXPECT_TRUE(op->IsFinished());
    // The undo above already took the first record away, so zero shows that the second run filed
    // no empty one.
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

TEST_F(EditPolyline, GivenArcBecomesATwoVertexPolylineWithoutAQuestion)
{
    qor::CEntArc* arc = Arc({3, 4, 0}, 2, 30, 120);
    Start().SetValueEnt(kPicked, arc);
    const qor::CEntPolyline2D* poly = OnlyPolyline();
    ASSERT_TRUE(poly);
    // The sweep is 120 - 30 = 90 degrees, which gives a bulge of tan(22.5 degrees), about 0.414.
    // The last vertex of an open polyline starts no segment and keeps 0.
    ExpectVertices(*poly, {{3 + 2 * std::cos(30 * kDeg), 4 + 2 * std::sin(30 * kDeg), std::tan(90 * kDeg / 4)},
                           {3 + 2 * std::cos(120 * kDeg), 4 + 2 * std::sin(120 * kDeg)}});
    EXPECT_EQ(Entities().size(), 1u);

    // An arc with nothing to follow stays an arc.
    auto second = krt::MakeRef<Op>(quor.get());
    qor::CEntArc* point = Arc({0, 0, 0}, 0, 10, 10);
    second->SetValueEnt(kPicked, point);
    EXPECT_EQ(second->GetPhysicalState(), Op::Picking);
    // Still in the drawing's table: a refused pick neither replaces nor erases the arc, and the
    // operation goes on waiting for another.
    EXPECT_EQ(point->GetEntTable(), &Table());
}

// A whole turn, however its end was rounded, has no bulge to give one segment: it stays an arc as equal angles do.
TEST_F(EditPolyline, AnArcOfAWholeTurnOrOfEqualAnglesStaysAnArc)
{
    const double turn = 2 * std::numbers::pi;
    // nextafter gives the neighbouring double, so the sweeps lie just above and just below a full
    // turn. One segment cannot hold such a sweep, as the tangent of a quarter turn has no finite
    // value.
    const struct
    {
        const char* name;
        double start, end;
    } cases[] = {
        {"a whole turn", 0.0, turn},
        {"a whole turn rounded a hair past its start", 1.0, std::nextafter(1.0 + turn, 10.0)},
        {"a whole turn rounded a hair short of it", 1.0, std::nextafter(1.0 + turn, 0.0)},
        {"equal angles", 1.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pick = krt::MakeRef<Op>(quor.get());
        // The angles are set in radians without the Arc helper, whose conversion from degrees
        // could round away a difference of one step.
        qor::CEntArc* arc = Add<qor::CEntArc>();
        arc->SetArc({3, 4, 0}, 2, c.start, c.end);
        pick->SetValueEnt(kPicked, arc);
        EXPECT_EQ(pick->GetPhysicalState(), Op::Picking);
        EXPECT_EQ(arc->GetEntTable(), &Table());
        for (const qor::CEnt* ent : Entities())
            EXPECT_EQ(dynamic_cast<const qor::CEntPolyline2D*>(ent), nullptr);
    }
}

TEST_F(EditPolyline, ClosingAfterAnArcContinuesItAndOtherActionsLeaveTheClosingSegment)
{
    // A moved and turned UCS changes nothing: the polyline is worked in its own plane.
    SetCurUcs(*quor, {100, 50, 0}, {0, 1, 0}, {-1, 0, 0});
    qor::CEntPolyline2D* open = Poly({{0, 0}, {10, 0, 1}, {10, 10}});
    Start().SetValueEnt(kPicked, open);
    Do(A::Close);
    // The half circle arrives at (10,10) heading along -x, and the chord to (0,0) turns 45 degrees
    // from that. A tangent arc sweeps twice this angle, 90 degrees, so its bulge is tan(90/4) =
    // tan(45/2).
    ExpectVertices(*open, {{0, 0}, {10, 0, 1}, {10, 10, std::tan(45 * kDeg / 2)}});
    // Ends the first recording before the next polyline is drawn, so that drawing it does not fall
    // into that record.
    op->Finish();

    // Already closed with a straight closing segment: linetype generation and reversing keep it straight.
    qor::CEntPolyline2D* closed = Poly({{0, 0}, {10, 0, 1}, {10, 10}}, true);
    auto second = krt::MakeRef<Op>(quor.get());
    second->SetValueEnt(kPicked, closed);
    second->DoAction(static_cast<long>(A::LtGen));
    EXPECT_TRUE(closed->IsLtGen());
    ExpectVertices(*closed, {{0, 0}, {10, 0, 1}, {10, 10}});
}

TEST_F(EditPolyline, CurvesNeedFourVerticesAndACancelledWidthChangesNothing)
{
    qor::CEntPolyline2D* three = Poly({{0, 0}, {5, 0}, {5, 5}});
    Start().SetValueEnt(kPicked, three);
    Do(A::Spline);
    EXPECT_EQ(three->GetCurve(), qor::PolyCurve::None);
    {
        // No command line: the width is asked in a dialog, and Cancel leaves it.
        const krt::ModalSeam::Scope seam([](krt::ModalRequest&) { return krt::id::Cancel; });
        Do(A::Width);
    }
    // Neither the refused spline nor the cancelled width may touch the polyline, and together they
    // must leave no undo record.
    EXPECT_EQ(three->GetCtrlPnt(0).startWidth, 0.0);
    op->Finish();
    EXPECT_EQ(transactions.GetNoUndo(), 0u);

    qor::CEntPolyline2D* four = Poly({{0, 0}, {5, 0}, {5, 5}, {0, 5}});
    auto second = krt::MakeRef<Op>(quor.get());
    second->SetValueEnt(kPicked, four);
    // As in the polyline dialogs: "Spline" lays a cubic spline on the points, "Curva" fits arcs through them.
    second->DoAction(static_cast<long>(A::Spline));
    EXPECT_EQ(four->GetCurve(), qor::PolyCurve::CubicSpline);
    // The kind of curve already in place is not offered again, while the other kind can be chosen
    // directly, without straightening first.
    EXPECT_FALSE(second->AcceptAction(static_cast<long>(A::Spline)));
    second->DoAction(static_cast<long>(A::Curve));
    EXPECT_EQ(four->GetCurve(), qor::PolyCurve::Fit);
    EXPECT_FALSE(second->AcceptAction(static_cast<long>(A::Curve)));
    second->DoAction(static_cast<long>(A::Straighten));
    EXPECT_EQ(four->GetCurve(), qor::PolyCurve::None);

    // A quadratic spline read from a file is a spline, and stays quadratic through the actions beside it.
    four->SetCurve(qor::PolyCurve::QuadSpline);
    EXPECT_FALSE(second->AcceptAction(static_cast<long>(A::Spline)));
    second->DoAction(static_cast<long>(A::Close));
    EXPECT_TRUE(four->IsClosed());
    EXPECT_EQ(four->GetCurve(), qor::PolyCurve::QuadSpline);
}

TEST_F(EditPolyline, ExplodeLeavesTheSegmentsAsLinesAndArcs)
{
    qor::CEntPolyline2D* poly = Poly({{0, 0}, {10, 0, 1}, {10, 10}});
    Start().SetValueEnt(kPicked, poly);
    Do(A::Explode);
    // Explode ends the command at once, unlike the actions that return to the menu, because the
    // polyline it worked on is gone.
    EXPECT_TRUE(op->IsFinished());
    const auto ents = Entities();
    ASSERT_EQ(ents.size(), 2u);
    EXPECT_THAT(ents[0], IsLine(PNT_3D{0, 0, 0}, PNT_3D{10, 0, 0}));
    const auto* arc = dynamic_cast<const qor::CEntArc*>(ents[1]);
    ASSERT_TRUE(arc);
    // A bulge of 1 over the chord from (10,0) to (10,10) is a half circle, so the centre is the
    // chord's middle and the radius half its length.
    EXPECT_NEAR(arc->GetCenter().dist({10, 5, 0}), 0.0, 1e-9);
    EXPECT_NEAR(arc->GetRadius(), 5.0, 1e-9);
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_THAT(Entities(), ElementsAre(poly));
}

} // namespace
