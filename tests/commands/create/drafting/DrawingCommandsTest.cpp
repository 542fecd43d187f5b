// The drawing commands as the user runs them: typed on the command line and clicked in a real view, under the
// world UCS and under moved, turned and tilted ones, near the origin and at map coordinates.
#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/ViewApi.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "support/Drafting.h"
#include "support/UcsCases.h"
#include "view/CQUORView.h"

#include <gmock/gmock.h>

#include <numbers>

namespace {

using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

struct V
{
    double x, y, bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
};

class DrawingCommands : public qor::test::Drafting, public testing::WithParamInterface<qor::test::UcsCase>
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        m_ucs = qor::test::UseUcs(Doc(), View(), GetParam());
    }
    PNT_3D W(double x, double y) const { return m_ucs.ToWorld({x, y, 0}); }
    void ClickUcs(double x, double y) { Click(W(x, y)); }

    testing::Matcher<const qor::CEnt*> IsLineUcs(double x0, double y0, double x1, double y1) const
    {
        const PNT_3D a = W(x0, y0);
        const PNT_3D b = W(x1, y1);
        return testing::Truly([a, b](const qor::CEnt* ent) {
            const auto* line = dynamic_cast<const qor::CEntLine*>(ent);
            return line && line->GetStartPnt().dist(a) < 1e-6 && line->GetEndPnt().dist(b) < 1e-6;
        });
    }
    // The vertices of a 2D polyline as they lie in the world, against the example's UCS values.
    void ExpectVertices(const qor::CEnt* ent, std::initializer_list<V> expected)
    {
        const auto* poly = dynamic_cast<const qor::CEntPolyline2D*>(ent);
        ASSERT_TRUE(poly);
        ASSERT_EQ(poly->GetNoCtrlPnts(), expected.size());
        EXPECT_NEAR(poly->GetExtrusion().dist(m_ucs.GetZAxis()), 0.0, 1e-12);
        const qor::CEntPolyline2DWorldConverter world(*poly);
        std::uint32_t i = 0;
        for (const V& v : expected) {
            const qor::CVertex2D& got = poly->GetCtrlPnt(i);
            EXPECT_LT(world.GetCtrlPntWorldPos(i).dist(W(v.x, v.y)), 1e-6) << "vertex " << i;
            EXPECT_NEAR(got.bulge, v.bulge, 1e-6) << "vertex " << i;
            EXPECT_EQ(got.startWidth, v.startWidth) << "vertex " << i;
            EXPECT_EQ(got.endWidth, v.endWidth) << "vertex " << i;
            ++i;
        }
    }
    void ExpectParallelLines()
    {
        EXPECT_THAT(Entities(), testing::ElementsAre(IsLineUcs(0, 0, 10, 0), IsLineUcs(0, -5, 12.5, -5),
                                                     IsLineUcs(10, 0, 16, 8), IsLineUcs(12.5, -5, 20, 5)));
        EXPECT_TRUE(Undo());
        EXPECT_THAT(Entities(), testing::IsEmpty());
    }
    void ExpectWidePolyline()
    {
        ASSERT_EQ(Entities().size(), 1u);
        ExpectVertices(Entities().front(), {{0, 0, 0, 1, 2}, {8, 0, 0.414214, 2, 2}, {12, 4, 1.387426, 2, 2}});
        EXPECT_TRUE(dynamic_cast<const qor::CEntPolyline2D*>(Entities().front())->IsClosed());
        EXPECT_EQ(GetPLineWid(Doc()), 2.0);
        EXPECT_TRUE(Undo());
        EXPECT_THAT(Entities(), testing::IsEmpty());
    }

    krt::geom::CRightRefSys m_ucs;
};

TEST_P(DrawingCommands, ParallelLines)
{
    Type("_paralline⏎0,0⏎10,0⏎d⏎5⏎16,8⏎⏎");
    ExpectParallelLines();
}

TEST_P(DrawingCommands, CirclesArcsAndRectanglesLieInTheUcsPlane)
{
    const krt::geom::CEcs ecs(m_ucs.GetZAxis());
    // A typed radius and a typed diameter are measured along the UCS X axis; Enter takes the radius offered.
    Type("_circle⏎5,5⏎3⏎_circle⏎5,5⏎d⏎6⏎_circle⏎5,5⏎⏎");
    // Centre (0, 0) (its prompt takes 3D points only), start on the radius at (10, 0), end toward (0, 5): a
    // quarter of radius 10.
    Type("_arc⏎0,0,0⏎10,0⏎0,5⏎");
    Type("_rect⏎1,1⏎4,3⏎");
    const auto ents = Entities();
    ASSERT_EQ(ents.size(), 5u) << History();
    for (int i : {0, 1, 2}) {
        const auto* circle = dynamic_cast<const qor::CEntCircle*>(ents[i]);
        ASSERT_TRUE(circle) << i;
        EXPECT_NEAR(circle->GetRadius(), 3.0, 1e-9) << i;
        EXPECT_LT(ecs.ToWorld(circle->GetCenter()).dist(W(5, 5)), 1e-6) << i;
        EXPECT_LT(circle->GetExtrusion().dist(m_ucs.GetZAxis()), 1e-12) << i;
    }
    const auto* arc = dynamic_cast<const qor::CEntArc*>(ents[3]);
    ASSERT_TRUE(arc);
    const PNT_3D c = arc->GetCenter();
    const auto onArc = [&](double a) {
        return ecs.ToWorld({c.x + arc->GetRadius() * std::cos(a), c.y + arc->GetRadius() * std::sin(a), c.z});
    };
    EXPECT_LT(onArc(arc->GetStartAngle()).dist(W(10, 0)), 1e-6);
    EXPECT_LT(onArc(arc->GetEndAngle()).dist(W(0, 10)), 1e-6);
    const auto* rect = dynamic_cast<const qor::CEntPolyline3D*>(ents[4]);
    ASSERT_TRUE(rect);
    ASSERT_EQ(rect->GetNoCtrlPnts(), 4u);
    const PNT_3D corners[] = {W(1, 1), W(1, 3), W(4, 3), W(4, 1)};
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_LT(rect->GetCtrlPntPos(i).dist(corners[i]), 1e-6) << i;
    EXPECT_TRUE(rect->IsClosed());
}

// Clicked where integer UCS points fall on pixels of the plan view.
class ClickedDrawingCommands : public DrawingCommands
{};

TEST_P(ClickedDrawingCommands, ParallelLines)
{
    Type("_paralline⏎");
    ClickUcs(0, 0);
    ClickUcs(10, 0);
    Type("d⏎5⏎");
    ClickUcs(16, 8);
    Enter();
    ExpectParallelLines();
}

TEST_P(DrawingCommands, PolylineWithWidthsAndATangentArc)
{
    Type("_pline⏎0,0⏎l⏎1⏎2⏎8,0⏎a⏎12,4⏎c⏎");
    ExpectWidePolyline();
}

TEST_P(ClickedDrawingCommands, PolylineWithWidthsAndATangentArc)
{
    Type("_pline⏎");
    ClickUcs(0, 0);
    Type("l⏎1⏎2⏎");
    ClickUcs(8, 0);
    Type("a⏎");
    ClickUcs(12, 4);
    Type("c⏎");
    ExpectWidePolyline();
}

TEST_P(DrawingCommands, AngularDimensionMeasuresTheAngleAtItsVertex)
{
    Type("_dimangular⏎0,0⏎10,0⏎0,10⏎5,5⏎");
    ASSERT_EQ(Entities().size(), 1u) << History();
    const auto* dim = dynamic_cast<const qor::CEntDimensionAngular3Pt*>(Entities().front());
    ASSERT_TRUE(dim);
    EXPECT_NEAR(dim->GetMeasurement(), std::numbers::pi / 2, 1e-9);
    EXPECT_LT(dim->GetVertex().dist(W(0, 0)), 1e-6);
}

TEST_P(DrawingCommands, SquareOutlineLiesInTheUcsPlane)
{
    // Three corners close as a parallelogram.
    Type("_psqr⏎0,0⏎10,0⏎10,5⏎c⏎");
    ASSERT_EQ(Entities().size(), 1u) << History();
    ExpectVertices(Entities().front(), {{0, 0}, {10, 0}, {10, 5}, {0, 5}});
    EXPECT_TRUE(dynamic_cast<const qor::CEntPolyline2D*>(Entities().front())->IsClosed());
}

TEST_P(ClickedDrawingCommands, SquareModeSquaresTheCornersOfA3DOutline)
{
    Doc().SetSquareActive(true);
    Doc().SetSquareRange(5 * std::numbers::pi / 180);
    Type("_psqr3d⏎");
    ClickUcs(0, 0);
    ClickUcs(10, 0);
    ClickUcs(10.3, 5); // 3.4 degrees off the perpendicular of the first side
    ClickUcs(0.2, 5.1);
    Type("c⏎");
    ASSERT_EQ(Entities().size(), 1u) << History();
    const auto* outline = dynamic_cast<const qor::CEntPolyline3D*>(Entities().front());
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->IsClosed());
    const PNT_3D corners[] = {W(0, 0), W(10, 0), W(10, 5), W(0, 5)};
    ASSERT_EQ(outline->GetNoCtrlPnts(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_LT(outline->GetCtrlPntPos(i).dist(corners[i]), 1e-6) << "vertex " << i;
}

class RefusedDrawing : public qor::test::Drafting
{};

TEST_F(RefusedDrawing, APolylineSegmentTheHostRefusesIsAskedForAgain)
{
    Sink().RefuseCreate();
    Type("_pline⏎0,0⏎10,0⏎");
    EXPECT_THAT(Entities(), testing::IsEmpty());
    EXPECT_EQ(Line(), "Specificare punto successivo o [Arco/Mezza-larghezza/ANnulla/Larghezza]: ");
    Sink().RefuseCreate(false);
    Type("10,0⏎⏎");
    ASSERT_EQ(Entities().size(), 1u) << History();
    EXPECT_EQ(dynamic_cast<const qor::CEntPolyline2D*>(Entities().front())->GetNoCtrlPnts(), 2u);
}

// A host that refuses every change of an entity while asked to.
class RefusingChanges final : public qor::test::RecordingSink
{
public:
    bool entityModify(IOperation& op, qor::CEnt& ent) override
    {
        return RecordingSink::entityModify(op, ent) && !refuse;
    }
    bool refuse = false;
};

// A refused arc leaves no trace in the polyline's history: taking back the segment after it returns to the mode
// of the segment that remains, here a straight one.
TEST_F(RefusedDrawing, ARefusedArcDoesNotDecideTheModeAfterTakingBack)
{
    RefusingChanges host;
    IEventNotify* const kept = View().SetEventNotify(&host);
    Type("_pline⏎0,0⏎10,0⏎a⏎");
    host.refuse = true;
    Type("10,10⏎");
    host.refuse = false;

    Type("l⏎20,0⏎annulla⏎");
    View().SetEventNotify(kept);
    ASSERT_EQ(Entities().size(), 1u) << History();
    EXPECT_EQ(dynamic_cast<const qor::CEntPolyline2D*>(Entities().front())->GetNoCtrlPnts(), 2u);
    EXPECT_EQ(Line(), "Specificare punto successivo o [Arco/Mezza-larghezza/ANnulla/Larghezza]: ") << History();
}

// Taking back the first segment removes the polyline but keeps its start point: the prompt asks for the next
// point, a point given draws from the start, and a second "annulla" drops the start as well.
struct FirstSegmentTakenBack
{
    const char* command;
    const char* nextPrompt;
};

class TakingBackTheFirstSegment : public qor::test::Drafting, public testing::WithParamInterface<FirstSegmentTakenBack>
{};

TEST_P(TakingBackTheFirstSegment, KeepsItsStartAndAsksForTheNextPoint)
{
    const FirstSegmentTakenBack& c = GetParam();
    Type(std::string(c.command) + "⏎0,0⏎10,0⏎annulla⏎");
    EXPECT_THAT(Entities(), testing::IsEmpty());
    EXPECT_EQ(Line(), c.nextPrompt) << History();
    Type("5,5⏎⏎");
    ASSERT_EQ(Entities().size(), 1u) << History();
    const qor::CEnt* poly = Entities().front();
    const auto vertex = [poly](std::uint32_t i) {
        if (const auto* p2 = dynamic_cast<const qor::CEntPolyline2D*>(poly))
            return qor::CEntPolyline2DWorldConverter(*p2).GetCtrlPntWorldPos(i);
        return dynamic_cast<const qor::CEntPolyline3D*>(poly)->GetCtrlPntPos(i);
    };
    EXPECT_LT(vertex(0).dist({0, 0, 0}), 1e-9);
    EXPECT_LT(vertex(1).dist({5, 5, 0}), 1e-9);

    Type(std::string(c.command) + "⏎20,0⏎30,0⏎annulla⏎annulla⏎");
    EXPECT_EQ(Line(), "Specificare punto iniziale: ") << History();
}

const FirstSegmentTakenBack kFirstSegmentTakenBack[] = {
    {"_pline", "Specificare punto successivo o [Arco/Mezza-larghezza/ANnulla/Larghezza]: "},
    {"_3dpoly", "Specificare punto successivo o [Larghezza/Annulla]: "},
};

INSTANTIATE_TEST_SUITE_P(Commands, TakingBackTheFirstSegment, testing::ValuesIn(kFirstSegmentTakenBack),
                         [](const testing::TestParamInfo<FirstSegmentTakenBack>& param) {
                             return std::string(param.param.command + 1);
                         });

// Seen from the front, two clicks one above the other are two vertices, not a second click on the same spot.
class DrawingFromTheFront : public qor::test::Drafting
{};

TEST_F(DrawingFromTheFront, PointsAboveEachOtherAreTwoVertices)
{
    SetCurUcs(Doc(), {0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    Doc().execute(119, 0, -1); // the plan of the current UCS
    SetViewWindowRect(View(), krt::geom::RECT_2D(-10, -10, 30, 20));
    // Clicked at points of the view plane: its x is the world's x, its y the world's height.
    Type("_3dpoly⏎");
    Click({0, 0, 0});
    Click({10, 0, 0});
    Click({10, 5, 0});
    Enter();
    ASSERT_EQ(Entities().size(), 1u) << History();
    const auto* poly = dynamic_cast<const qor::CEntPolyline3D*>(Entities().front());
    ASSERT_TRUE(poly);
    ASSERT_EQ(poly->GetNoCtrlPnts(), 3u);
    EXPECT_LT(poly->GetCtrlPntPos(2).dist({10, 0, 5}), 1e-6);
}

// An answer typed but not yet entered when the right button is pressed is the answer: the command takes it and
// goes on, as Enter would, instead of ending and losing it.
struct PendingAnswer
{
    const char* name;
    const char* before; // keys up to the prompt that gets the pending answer
    const char* typed;  // typed, then the right button
    const char* after;  // keys that finish the entity, if it needs more
    qor::EntType made;
};

class AnswerBeforeTheRightButton : public qor::test::Drafting, public testing::WithParamInterface<PendingAnswer>
{};

TEST_P(AnswerBeforeTheRightButton, IsTakenAndTheCommandGoesOn)
{
    const PendingAnswer& c = GetParam();
    Type(c.before);
    Type(c.typed);
    RightClick({30, 25, 0});
    Type(c.after);
    ASSERT_EQ(Entities().size(), 1u) << History();
    EXPECT_EQ(Entities().front()->GetType(), c.made);
}

const PendingAnswer kPendingAnswers[] = {
    {"PointPosition", "_point⏎", "1,1", "⎋", qor::EntType::Point},
    {"CircleCentre", "_circle⏎", "5,5", "3⏎", qor::EntType::Circle},
    {"ArcCentre", "_arc⏎", "0,0,0", "10,0⏎0,5⏎", qor::EntType::Arc},
    {"ArcEnd", "_arc⏎0,0,0⏎10,0⏎", "0,5", "", qor::EntType::Arc},
    {"RectangleCorner", "_rect⏎1,1⏎", "4,3", "", qor::EntType::Polyline3D},
    {"DimensionPosition", "_dimaligned⏎0,0⏎10,0⏎", "5,5", "", qor::EntType::DimAligned},
};

std::string PendingAnswerName(const testing::TestParamInfo<PendingAnswer>& param)
{
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Commands, AnswerBeforeTheRightButton, testing::ValuesIn(kPendingAnswers), PendingAnswerName);

INSTANTIATE_TEST_SUITE_P(Typed, DrawingCommands, testing::ValuesIn(qor::test::ucs::kAll), qor::test::UcsCaseName);
INSTANTIATE_TEST_SUITE_P(Clicked, ClickedDrawingCommands, testing::ValuesIn(qor::test::ucs::kOnPixels),
                         qor::test::UcsCaseName);

} // namespace
