// What the visitor resolves and where it puts curves: an entity keeps its own linetype inside a block (only
// by-block takes the insert's), and a dashed curve drawn in a reversed system keeps world points.
#include "ListFixture.h"

#include "displaylist/ents/CDisplayEntPolylineComplex.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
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
