#include "CreateFixture.h"
#include "commands/create/COperationPolyline2D.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "platform/model/entities/CEntPolyline2D.h"

#include <gmock/gmock.h>

namespace {

using krt::geom::PNT_3D;
using testing::IsEmpty;
using Op = COperationPolyline2D;
using A = COperationPolyline2D::Action;

// A vertex as the tests write it: x, y, bulge, start width, end width.
struct V
{
    double x, y, bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
};

class Polyline2D : public CreateCommands
{
protected:
    void SetUp() override
    {
        CreateCommands::SetUp();
        op = krt::MakeRef<Op>(quor.get());
    }
    void TearDown() override
    {
        op = nullptr;
        CreateCommands::TearDown();
    }
    void Do(A action) { op->DoAction(static_cast<long>(action)); }
    const qor::CEntPolyline2D* Polyline()
    {
        const auto ents = Entities();
        return ents.size() == 1 ? dynamic_cast<const qor::CEntPolyline2D*>(ents.front()) : nullptr;
    }
    void ExpectVertices(std::initializer_list<V> expected)
    {
        const qor::CEntPolyline2D* poly = Polyline();
        ASSERT_TRUE(poly);
        ASSERT_EQ(poly->GetNoCtrlPnts(), expected.size());
        std::uint32_t i = 0;
        for (const V& v : expected) {
            const qor::CVertex2D& got = poly->GetCtrlPnt(i);
            EXPECT_NEAR(got.pos.x, v.x, 1e-9) << "vertex " << i;
            EXPECT_NEAR(got.pos.y, v.y, 1e-9) << "vertex " << i;
            EXPECT_NEAR(got.bulge, v.bulge, 1e-6) << "vertex " << i;
            EXPECT_NEAR(got.startWidth, v.startWidth, 1e-12) << "vertex " << i;
            EXPECT_NEAR(got.endWidth, v.endWidth, 1e-12) << "vertex " << i;
            ++i;
        }
    }

    krt::Ref<Op> op;
};

TEST_F(Polyline2D, WidthsArcsAndATangentClosingArcMakeOneUndoStep)
{
    Pick(*op, {0, 0, 0});
    Do(A::Width);
    // In a width prompt a click gives the width as its distance from the last point.
    Pick(*op, {1, 0, 0});
    Pick(*op, {0, 2, 0});
    Pick(*op, {8, 0, 0});
    Do(A::ArcMode);
    Pick(*op, {12, 4, 0});
    Do(A::Close);
    EXPECT_TRUE(op->IsFinished());
    ExpectVertices({{0, 0, 0, 1, 2}, {8, 0, 0.414214, 2, 2}, {12, 4, 1.387426, 2, 2}});
    EXPECT_TRUE(Polyline()->IsClosed());
    EXPECT_EQ(GetPLineWid(*quor), 2.0);
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_THAT(Entities(), IsEmpty());

    // The next polyline's first arc leaves in the direction the last one ended in (up, after that arc).
    op = krt::MakeRef<Op>(quor.get());
    Pick(*op, {0, 0, 0});
    Do(A::ArcMode);
    Pick(*op, {10, 0, 0});
    ExpectVertices({{0, 0, -1, 2, 2}, {10, 0, 0, 2, 2}});
}

TEST_F(Polyline2D, TakingBackAnArcLeavesAStraightEndAndTheLineMode)
{
    Pick(*op, {0, 0, 0});
    Pick(*op, {10, 0, 0});
    Do(A::ArcMode);
    Pick(*op, {10, 10, 0});
    Do(A::Undo);
    ExpectVertices({{0, 0}, {10, 0}});
    // Back in line mode: the next point is a straight segment, and closing after it is straight too.
    Pick(*op, {10, 5, 0});
    Do(A::Close);
    ExpectVertices({{0, 0}, {10, 0}, {10, 5}});
    EXPECT_TRUE(Polyline()->IsClosed());
}

TEST_F(Polyline2D, InvalidArcDropsItsPointAndCloseNeedsThreeVertices)
{
    Do(A::Close); // nothing to close: refused
    EXPECT_FALSE(op->IsFinished());
    Pick(*op, {0, 0, 0});
    Pick(*op, {10, 0, 0});
    Do(A::Close);
    EXPECT_FALSE(op->IsFinished());
    Do(A::ArcMode);
    Pick(*op, {20, 0, 0}); // ahead on the tangent: no arc
    EXPECT_EQ(op->GetNoPntSelected(), 1u);
    Pick(*op, {10, 10, 0});
    ExpectVertices({{0, 0}, {10, 0, 1}, {10, 10}});
}

TEST_F(Polyline2D, TakingBackTheFirstSegmentRemovesThePolyline)
{
    Pick(*op, {0, 0, 0});
    Pick(*op, {5, 5, 0});
    ASSERT_TRUE(Polyline());
    Do(A::Undo);
    EXPECT_THAT(Entities(), IsEmpty());
    EXPECT_EQ(op->GetNoPntSelected(), 1u);
    op->Finish();
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

TEST_F(Polyline2D, VerticesLieInTheUcsPlaneAtTheFirstPointsHeight)
{
    // A UCS moved and turned about X: its plane holds the points below.
    krt::geom::CRightRefSys ucs({100, 200, 30}, {1, 0, 0}, {0, 0.6, 0.8});
    SetCurUcs(*quor, ucs.GetOrigin(), ucs.GetXAxis(), ucs.GetYAxis());
    ASSERT_LT(GetCurUcsRefSys(*quor).GetZAxis().dist(ucs.GetZAxis()), 1e-12);
    op = krt::MakeRef<Op>(quor.get());
    Pick(*op, ucs.ToWorld({0, 0, 0}));
    Pick(*op, ucs.ToWorld({10, 0, 0}));
    Pick(*op, ucs.ToWorld({10, 5, 0}));
    op->Finish();
    const qor::CEntPolyline2D* poly = Polyline();
    ASSERT_TRUE(poly);
    EXPECT_LT(poly->GetExtrusion().dist(ucs.GetZAxis()), 1e-12);
    const qor::CEntPolyline2DWorldConverter world(*poly);
    EXPECT_LT(world.GetCtrlPntWorldPos(1).dist(ucs.ToWorld({10, 0, 0})), 1e-9);
    EXPECT_LT(world.GetCtrlPntWorldPos(2).dist(ucs.ToWorld({10, 5, 0})), 1e-9);
}

} // namespace
