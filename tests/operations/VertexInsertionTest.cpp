#include "commands/create/COperationPoint.h"
#include "core/CQUORVars.h"
#include "core/ControllerFixture.h"
#include "operations/base/PointInput.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/IEntVisitor.h"
#include "select/snap/ISnapper.h"
#include "support/ModelEntities.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using qor::CVertex2D;

// A semicircle from (0, 0) to (10, 0) below the axis (counter-clockwise about (5, 0)), then a straight wide one.
std::vector<CVertex2D> ArcThenWide()
{
    return {CVertex2D::Create({0, 0}, 1.0), CVertex2D::Create({10, 0}, 0.0, 2.0, 4.0), CVertex2D::Create({20, 0})};
}

PNT_3D OnArc(double angle)
{
    return {5 + 5 * std::cos(angle), 5 * std::sin(angle), 0};
}

class VertexInsertion : public Document
{
protected:
    void SetUp() override
    {
        Document::SetUp();
        drawing = quor->GetData()->GetDrawingManager().GetActiveDrawing(0);
        poly = qor::test::AddNewEnt<qor::CEntPolyline2D>(*quor->GetData(), *drawing);
        poly->SetCtrlPnts(ArcThenWide());
    }
    qor::CDrawing* drawing = nullptr;
    qor::CEntPolyline2D* poly = nullptr;
};

TEST_F(VertexInsertion, OnAnArcTheVertexLandsOnTheSnappedPointAndKeepsTheArc)
{
    for (const double angle : {1.25 * std::numbers::pi, 1.9 * std::numbers::pi}) {
        poly->SetCtrlPnts(ArcThenWide());
        CInsertPntVisitor insert(OnArc(angle), 0);
        poly->Accept(insert);
        ASSERT_TRUE(insert.Inserted());
        ASSERT_EQ(poly->GetNoCtrlPnts(), 4u);
        const CVertex2D& first = poly->GetCtrlPnt(0);
        const CVertex2D& added = poly->GetCtrlPnt(1);
        EXPECT_NEAR(added.pos.x, OnArc(angle).x, 1e-9);
        EXPECT_NEAR(added.pos.y, OnArc(angle).y, 1e-9);
        for (const auto& [from, to, bulge] : {std::tuple{first.pos, added.pos, first.bulge},
                                              std::tuple{added.pos, poly->GetCtrlPnt(2).pos, added.bulge}}) {
            qor::TPolyArcTrait arc;
            ASSERT_TRUE(qor::GetArcTraitOfPoly(from, to, bulge, arc));
            EXPECT_NEAR(arc.center.x, 5, 1e-9);
            EXPECT_NEAR(arc.center.y, 0, 1e-9);
            EXPECT_NEAR(arc.radius, 5, 1e-9);
            EXPECT_GT(bulge, 0);
        }
    }
}

TEST_F(VertexInsertion, WidthIsSplitAndNothingGoesOnAnEnd)
{
    CInsertPntVisitor middle({15, 0, 0}, 1);
    poly->Accept(middle);
    ASSERT_TRUE(middle.Inserted());
    EXPECT_EQ(poly->GetCtrlPnt(1).endWidth, 3.0);
    EXPECT_EQ(poly->GetCtrlPnt(2).startWidth, 3.0);
    EXPECT_EQ(poly->GetCtrlPnt(2).endWidth, 4.0);

    const std::uint32_t count = poly->GetNoCtrlPnts();
    for (const auto& [point, segment] : {std::pair{PNT_3D{10, 0, 0}, 0u}, std::pair{PNT_3D{0, 0, 0}, 0u},
                                         std::pair{PNT_3D{20, 0, 0}, 2u}, std::pair{PNT_3D{5, 0, 0}, 7u}}) {
        CInsertPntVisitor none(point, segment);
        poly->Accept(none);
        EXPECT_FALSE(none.Inserted());
    }
    EXPECT_EQ(poly->GetNoCtrlPnts(), count);

    auto* poly3 = qor::test::AddNewEnt<qor::CEntPolyline3D>(*quor->GetData(), *drawing);
    poly3->SetCtrlPnts({qor::CVertex3D::Create({0, 0, 0}), qor::CVertex3D::Create({0, 0, 8})});
    CInsertPntVisitor up({0, 0, 2}, 0);
    poly3->Accept(up);
    ASSERT_EQ(poly3->GetNoCtrlPnts(), 3u);
    EXPECT_EQ(poly3->GetCtrlPntPos(1).dist({0, 0, 2}), 0.0);
    CInsertPntVisitor top({0, 0, 8}, 1);
    poly3->Accept(top);
    EXPECT_EQ(poly3->GetNoCtrlPnts(), 3u);
}

TEST_F(VertexInsertion, SnappedVertexAsksTheHostAndIsOneUndoStep)
{
    qor::test::RecordingSink host;
    quor->SetEventNotify(&host);
    quor->GetVars().SetInsertPntInPolylineOnSnap(true);
    const auto op = krt::MakeRef<COperationPoint>(quor.get());
    TSnapResult snap;
    snap.found = true;
    snap.ent = poly;
    snap.code = 1;

    host.RefuseModify(poly);
    EXPECT_FALSE(InsertSnappedVertex(*op, snap, {15, 0, 0}));
    EXPECT_EQ(poly->GetNoCtrlPnts(), 3u);
    EXPECT_EQ(transactions.GetNoUndo(), 0u);

    qor::test::RecordingSink accepting;
    quor->SetEventNotify(&accepting);
    EXPECT_TRUE(InsertSnappedVertex(*op, snap, {15, 0, 0}));
    EXPECT_EQ(poly->GetNoCtrlPnts(), 4u);
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_EQ(poly->GetNoCtrlPnts(), 3u);

    // Not with the option off, and not on an end.
    EXPECT_FALSE(InsertSnappedVertex(*op, snap, {20, 0, 0}));
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
    quor->GetVars().SetInsertPntInPolylineOnSnap(false);
    EXPECT_FALSE(InsertSnappedVertex(*op, snap, {15, 0, 0}));
    EXPECT_EQ(poly->GetNoCtrlPnts(), 3u);
    quor->SetEventNotify(nullptr);
}

} // namespace
