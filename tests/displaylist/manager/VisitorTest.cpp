// What the visitor resolves and where it puts curves: an entity keeps its own linetype inside a block (only
// by-block takes the insert's), a dashed curve drawn in a reversed system keeps world points, and a 2D
// polyline lies, arcs and walls alike, in its own system; an arc's regions hold what is drawn of it.
#include "ListFixture.h"

#include "displaylist/ents/CDisplayEntPolylineComplex.h"
#include "displaylist/iter/CCalcEntBdryVisitor3D.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>
#include <vector>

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

class CurveRegions : public Lists
{
protected:
    // Draws the entities, one in each quarter of the view, and checks both regions of each, the one its display
    // entity keeps and the one measured from the model (as for the parts of a dimension or a hatch), against the
    // pixels lit in its quarter: a part drawn again over either must hold the whole curve.
    void ExpectRegionsHoldWhatIsDrawn(const std::vector<std::pair<const char*, qor::CEnt*>>& quarters);
    static krt::geom::PNT_3D QuarterCentre(std::size_t i)
    {
        return {25.0 + 50.0 * static_cast<double>(i % 2), 25.0 + 50.0 * static_cast<double>(i / 2), 0};
    }
};

void CurveRegions::ExpectRegionsHoldWhatIsDrawn(const std::vector<std::pair<const char*, qor::CEnt*>>& quarters)
{
    Build();
    render::test::EnsureGuiApplication();
    render::test::Surface surface;
    DrawInto(surface);
    CCalcEntBdryVisitor3D::CEntBdryComputer measure(lists->GetProjector()->GetProjSys(), &lists->GetWndVpt());

    for (std::size_t i = 0; i < quarters.size(); ++i) {
        SCOPED_TRACE(quarters[i].first);
        const CDisplayEnt* shown = lists->FindDisplayEnt(quarters[i].second);
        ASSERT_NE(shown, nullptr);
        krt::geom::RECT_2D measured;
        measure.Compute(measured, *quarters[i].second);
        // The lit pixels of the quarter, in world units (pixel (x, y) is world (x, 100 - y)).
        krt::geom::RECT_2D lit;
        const int left = 50 * static_cast<int>(i % 2), bottom = 50 * static_cast<int>(i / 2);
        for (int x = left; x < left + 50; ++x)
            for (int y = bottom; y < bottom + 50; ++y)
                if (surface.Lit(x, 100 - y))
                    lit.updateRegion(krt::geom::PNT_2D{static_cast<double>(x), static_cast<double>(y)});
        for (const krt::geom::RECT_2D& region : {shown->GetRegion(), measured}) {
            // A point drawn as nothing has the region of a point.
            if (!lit.validRegion()) {
                EXPECT_LE(std::max(region.width(), region.height()), 1.0);
                continue;
            }
            // Within a pixel each way: what is drawn lies in the region, and the region reaches no further.
            EXPECT_NEAR(region.xmin, lit.xmin, 1.0);
            EXPECT_NEAR(region.xmax, lit.xmax, 1.0);
            EXPECT_NEAR(region.ymin, lit.ymin, 1.0);
            EXPECT_NEAR(region.ymax, lit.ymax, 1.0);
        }
    }
}

// The regions of an arc are where the arc is drawn, whatever its angles.
TEST_F(CurveRegions, AnArcsRegionsHoldWhatIsDrawnOfIt)
{
    struct Case
    {
        const char* name;
        double start, end;
    };
    const double turn = 2 * std::numbers::pi;
    const Case cases[] = {
        {"a whole turn rounded a hair past its start", 1.0, std::nextafter(1.0 + turn, 10.0)},
        {"a whole turn rounded a hair short of it", 1.0, std::nextafter(1.0 + turn, 0.0)},
        {"equal angles", std::numbers::pi / 2, std::numbers::pi / 2},
        {"across angle zero", 7 * std::numbers::pi / 4, std::numbers::pi / 4},
    };
    constexpr double kRadius = 10;
    std::vector<std::pair<const char*, qor::CEnt*>> quarters;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto* arc = Add<qor::CEntArc>();
        arc->SetArc(QuarterCentre(i), kRadius, cases[i].start, cases[i].end);
        quarters.emplace_back(cases[i].name, arc);
    }
    ExpectRegionsHoldWhatIsDrawn(quarters);
}

// So are an elliptical arc's, for parameters that run past a whole turn as for those a rounding off one.
TEST_F(CurveRegions, AnEllipsesRegionsHoldWhatIsDrawnOfIt)
{
    struct Case
    {
        const char* name;
        double start, end;
    };
    const double turn = 2 * std::numbers::pi;
    const Case cases[] = {
        {"a turn and a quarter", 0.0, turn + std::numbers::pi / 2},
        {"a whole turn rounded a hair past its start", 1.0, std::nextafter(1.0 + turn, 10.0)},
        {"equal parameters", std::numbers::pi / 2, std::numbers::pi / 2},
        {"a start a turn and a half round, an end at zero", 3 * turn / 2, 0.0},
    };
    std::vector<std::pair<const char*, qor::CEnt*>> quarters;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto* ellipse = Add<qor::CEntEllipse>();
        ellipse->SetEllipse({QuarterCentre(i), 15.0, 8.0, 0.0, cases[i].start, cases[i].end});
        quarters.emplace_back(cases[i].name, ellipse);
    }
    ExpectRegionsHoldWhatIsDrawn(quarters);
}
