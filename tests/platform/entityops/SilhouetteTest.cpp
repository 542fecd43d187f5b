// The outline of wide 2D polylines: bands of left and right pairs, chains where there is no width.
#include "EntityOpsFixture.h"

#include "platform/entityops/CEntPolyline2DSilhouette.h"
#include "platform/model/entities/CEntPolyline2D.h"

#include <cmath>

namespace qor::test {
namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

void ExpectXY(const PNT_3D& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

} // namespace

class SilhouetteTest : public EntityOpsTest
{
protected:
    CEntPolyline2D* Polyline(std::vector<CVertex2D> vertices, double width = 0.0, bool closed = false)
    {
        CEntPolyline2D* polyline = AddNew<CEntPolyline2D>();
        for (CVertex2D& v : vertices)
            v.pos = v.pos + PNT_2D(kEast, kNorth);
        polyline->SetCtrlPnts(std::move(vertices));
        polyline->SetConstantWidth(width);
        polyline->SetElevation(2.5);
        polyline->Close(closed);
        return polyline;
    }
    // A point of the sheet, relative to its corner, in the plane.
    static double X(const PNT_3D& p) { return p.x - kEast; }
    static double Y(const PNT_3D& p) { return p.y - kNorth; }
};

TEST_F(SilhouetteTest, ArcSegmentKeepsItsBandBetweenTheOffsetCircles)
{
    // A straight run east, then a half circle to the north about (10, 5), width 2.
    const CEntPolyline2DSilhouette silhouette(
        *Polyline({CVertex2D::Create({0, 0}), CVertex2D::Create({10, 0}, 1.0), CVertex2D::Create({10, 10})}, 2.0));
    ASSERT_EQ(silhouette.GetNoRuns(), 1u);
    const TSilhouetteRun& band = silhouette.GetRunNo(0);
    EXPECT_TRUE(band.closed);
    // The start pair, the tangent joint, 35 inner arc samples and the end pair.
    ASSERT_EQ(band.pnts.size(), 2u * 38u);
    ExpectXY(band.pnts[0], kEast, kNorth + 1);
    ExpectXY(band.pnts[1], kEast, kNorth - 1);
    ExpectXY(band.pnts[2], kEast + 10, kNorth + 1);
    ExpectXY(band.pnts[3], kEast + 10, kNorth - 1);
    for (std::size_t i = 4; i < band.pnts.size(); i += 2) {
        SCOPED_TRACE(i);
        // Left is the inside of the counter-clockwise turn.
        EXPECT_NEAR(std::hypot(X(band.pnts[i]) - 10, Y(band.pnts[i]) - 5), 4.0, 1e-9);
        EXPECT_NEAR(std::hypot(X(band.pnts[i + 1]) - 10, Y(band.pnts[i + 1]) - 5), 6.0, 1e-9);
        EXPECT_DOUBLE_EQ(band.pnts[i].z, 2.5);
    }
    ExpectXY(band.pnts[band.pnts.size() - 2], kEast + 10, kNorth + 9);
    ExpectXY(band.pnts[band.pnts.size() - 1], kEast + 10, kNorth + 11);
}

TEST_F(SilhouetteTest, CornersMitreAndWidthsTaper)
{
    const CEntPolyline2DSilhouette silhouette(
        *Polyline({CVertex2D::Create({0, 0}, 0.0, 2.0, 2.0), CVertex2D::Create({10, 0}, 0.0, 2.0, 0.0),
                   CVertex2D::Create({10, 10})}));
    ASSERT_EQ(silhouette.GetNoRuns(), 1u);
    const std::vector<PNT_3D>& p = silhouette.GetRunNo(0).pnts;
    ASSERT_EQ(p.size(), 6u);
    ExpectXY(p[2], kEast + 9, kNorth + 1);  // the two left edges meet inside the corner
    ExpectXY(p[3], kEast + 11, kNorth - 1); // and the right edges outside it
    ExpectXY(p[4], kEast + 10, kNorth + 10);
    ExpectXY(p[5], kEast + 10, kNorth + 10); // the width has run out
}

TEST_F(SilhouetteTest, NarrowTurnBacksBevelAndSegmentsWithoutWidthAreChains)
{
    const CEntPolyline2DSilhouette silhouette(
        *Polyline({CVertex2D::Create({0, 0}, 0.0, 1.0, 1.0), CVertex2D::Create({10, 0}, 0.0, 1.0, 1.0),
                   CVertex2D::Create({0, 0.1}), CVertex2D::Create({-5, 0.1})}));
    ASSERT_EQ(silhouette.GetNoRuns(), 2u);
    const TSilhouetteRun& band = silhouette.GetRunNo(0);
    EXPECT_TRUE(band.closed);
    // Start pair, the bevel's two pairs at the turn back, end pair.
    ASSERT_EQ(band.pnts.size(), 8u);
    ExpectXY(band.pnts[2], kEast + 10, kNorth + 0.5);
    ExpectXY(band.pnts[3], kEast + 10, kNorth - 0.5);
    const TSilhouetteRun& chain = silhouette.GetRunNo(1);
    EXPECT_FALSE(chain.closed);
    ASSERT_EQ(chain.pnts.size(), 2u);
    ExpectXY(chain.pnts[0], kEast, kNorth + 0.1);
    ExpectXY(chain.pnts[1], kEast - 5, kNorth + 0.1);
}

TEST_F(SilhouetteTest, ClosedBandMeetsItselfInOneMitre)
{
    const CEntPolyline2DSilhouette silhouette(*Polyline(
        {CVertex2D::Create({0, 0}), CVertex2D::Create({4, 0}), CVertex2D::Create({4, 4}), CVertex2D::Create({0, 4})},
        1.0, true));
    ASSERT_EQ(silhouette.GetNoRuns(), 1u);
    const std::vector<PNT_3D>& p = silhouette.GetRunNo(0).pnts;
    ASSERT_EQ(p.size(), 10u); // five pairs: the closing corner at both ends
    for (std::size_t i : {std::size_t(0), p.size() - 2}) {
        ExpectXY(p[i], kEast + 0.5, kNorth + 0.5);
        ExpectXY(p[i + 1], kEast - 0.5, kNorth - 0.5);
    }
    // Decomposed, the ring is its two sides only: four edges each, nothing across the band.
    RecordingSink sink;
    CPrimitiveEntDecomposerVisitor(sink).DoVisit(*drawing->GetEntTable().GetLast());
    EXPECT_EQ(sink.lines.size(), 8u);
}

} // namespace qor::test
