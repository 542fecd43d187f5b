// What the visitor resolves and where it puts curves: an entity keeps its own linetype inside a block (only
// by-block takes the insert's), a dashed curve drawn in a reversed system keeps world points, and a 2D
// polyline lies, arcs and walls alike, in its own system.
#include "ListFixture.h"

#include "displaylist/ents/CDisplayEntPolylineComplex.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"

using namespace displaylist;
using namespace displaylist::test;

namespace {

qor::CLtype* Dashed(qor::CData& data, const char* name)
{
    qor::CLtype* ltype = qor::AddNewLtype(data, name);
    qor::CLtypeComplexDashSeq dashes;
    dashes.AddDashDouble(2.0);
    dashes.AddDashDouble(-1.0);
    ltype->SetDashSeq(dashes);
    return ltype;
}

} // namespace

TEST_F(Lists, BlockEntitiesKeepTheirOwnLinetype)
{
    qor::CLtype* own = Dashed(Data(), "PROPRIO");
    qor::CLtype* inherited = Dashed(Data(), "INSERTO");
    auto* insert = Add<qor::CEntInsert>();
    insert->SetLtype(inherited);
    krt::Ref<qor::CEntLine> ownLine = Data().GetObjectFactory()->Create<qor::CEntLine>();
    ownLine->SetLayer(Data().GetLayer0());
    ownLine->SetLtype(own);
    krt::Ref<qor::CEntLine> byBlock = Data().GetObjectFactory()->Create<qor::CEntLine>();
    byBlock->SetLayer(Data().GetLayer0());
    byBlock->SetLtype(Data().GetLtypeByBlock());
    krt::Ref<qor::CEntLine> byLayer = Data().GetObjectFactory()->Create<qor::CEntLine>();
    byLayer->SetLayer(Data().GetLayer0());
    byLayer->SetLtype(Data().GetLtypeByLayer());

    CDisplayListVisitor visitor(lists.get(), &lists->GetWndVpt(), lists->GetProjector(), false, true,
                                lists->GetFactory(), false);
    visitor.SetEntAttributes(*insert, insert->GetLayer(), false, 0);
    visitor.PushInsertState(*insert);
    visitor.SetEntAttributes(*ownLine, Data().GetLayer0(), false, 0);
    EXPECT_EQ(visitor.GetLinetype(), own);
    visitor.SetEntAttributes(*byBlock, Data().GetLayer0(), false, 0);
    EXPECT_EQ(visitor.GetLinetype(), inherited);
    visitor.SetEntAttributes(*byLayer, Data().GetLayer0(), false, 0);
    EXPECT_EQ(visitor.GetLinetype(), Data().GetLayer0()->GetLtype());
    visitor.PopInsertState();
}

TEST_F(Lists, ADashedCurveInAReversedSystemKeepsWorldPoints)
{
    qor::CLtype* dashed = Dashed(Data(), "TRATTEGGIO");
    auto* circle = Add<qor::CEntCircle>();
    circle->SetLtype(dashed);
    circle->SetExtrusion({0, 0, -1}); // its own x runs along world -x
    circle->SetCircle({-30, 50, 0}, 5);
    Build();
    const auto* d = dynamic_cast<const CDisplayEntPolylineComplex*>(lists->FindDisplayEnt(circle));
    ASSERT_NE(d, nullptr);
    ASSERT_FALSE(d->GetWorldPoints().empty());
    for (const krt::geom::PNT_3D& p : d->GetWorldPoints()) {
        EXPECT_NEAR(std::hypot(p.x - 30, p.y - 50), 5, 1e-9) << "on the circle where it is drawn";
        EXPECT_NEAR(p.z, 0, 1e-9);
    }
    EXPECT_NEAR(d->GetRegion().xmin, 25, kCell);
    EXPECT_NEAR(d->GetRegion().xmax, 35, kCell);
}

TEST_F(Lists, A2DPolylineLiesInItsOwnSystemArcsAndWallsAlike)
{
    // Reversed: its own x runs along world -x, so the half circle from (-20, 50) to (-40, 50) over (-30, 60)
    // lies from world (20, 50) to (40, 50) over (30, 60).
    auto* arc = Add<qor::CEntPolyline2D>();
    arc->SetExtrusion({0, 0, -1});
    arc->SetCtrlPnts({qor::CVertex2D::Create({-20, 50}, 1.0), qor::CVertex2D::Create({-40, 50})});
    // Tilted: the walls rise along the extrusion, 6 units towards world -y over a thickness of 10.
    const krt::geom::VECTOR_3D tilt{0, -0.6, 0.8};
    auto* walls = Add<qor::CEntPolyline2D>();
    walls->SetExtrusion(tilt);
    walls->SetThickness(10);
    walls->SetCtrlPnts({qor::CVertex2D::Create({10, 70}), qor::CVertex2D::Create({30, 70})});
    Build();

    const CDisplayEnt* half = lists->FindDisplayEnt(arc);
    ASSERT_NE(half, nullptr);
    EXPECT_NEAR(half->GetRegion().xmin, 20, kCell);
    EXPECT_NEAR(half->GetRegion().xmax, 40, kCell);
    EXPECT_NEAR(half->GetRegion().ymin, 50, kCell);
    EXPECT_NEAR(half->GetRegion().ymax, 60, 0.05);

    const CDisplayEnt* wall = lists->FindDisplayEnt(walls);
    ASSERT_NE(wall, nullptr);
    const krt::geom::CEcs ecs(tilt);
    krt::geom::RECT_2D expected;
    for (const krt::geom::PNT_3D& base : {ecs.ToWorld({10, 70, 0}), ecs.ToWorld({30, 70, 0})})
        for (const double up : {0.0, 10.0})
            expected.updateRegion((base + tilt * up).xy());
    EXPECT_NEAR(wall->GetRegion().xmin, expected.xmin, kCell);
    EXPECT_NEAR(wall->GetRegion().xmax, expected.xmax, kCell);
    EXPECT_NEAR(wall->GetRegion().ymin, expected.ymin, kCell);
    EXPECT_NEAR(wall->GetRegion().ymax, expected.ymax, kCell);
    EXPECT_NEAR(expected.height(), std::abs(ecs.ToWorld({10, 70, 0}).y - ecs.ToWorld({30, 70, 0}).y) + 6, 1e-9);
}
