// A drawing that ezdxf wrote (ezdxf_write.py) loads with the right geometry. Skipped unless
// QOR_EZDXF_FILE names the file.
#include "DxfFixture.h"

#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

namespace qor::test {
namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

// Walks the entities of the whole document and returns the first whose type is exactly T's, or
// null. A class derived from T with a type value of its own is not matched. The pointer owns
// nothing, so the document must outlive it.
template <class T>
const T* First(const CData& data)
{
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    for (CEnt* e : ents.Snapshot())
        if (e->GetType() == T::kType)
            return static_cast<const T*>(e);
    return nullptr;
}

TEST(DxfFromEzdxf, LoadsWithTheRightGeometry)
{
    const char* file = std::getenv("QOR_EZDXF_FILE");
    if (!file)
        GTEST_SKIP() << "QOR_EZDXF_FILE not set";
    krt::Ref<CData> data = NewDocument();
    CFileDXFReaderErrorDesc err;
    CACADSystemVars vars;
    RecordingLogger logger;
    // ASSERT ends the test here on a failed load, since the checks below would look at a partly
    // filled document.
    ASSERT_TRUE(LoadDXF(*data, vars, CFileStdLib(file, CFileStdLib::modeRead), 0, err, logger))
        << qor::ReadErrorMessage(err).str();
    constexpr double E = 512000.0, N = 4830000.0, deg = std::numbers::pi / 180.0;

    const auto* line = First<CEntLine>(*data);
    ASSERT_TRUE(line);
    // Whole-number coordinates of this size are exact in a double, so points are compared for
    // equality. Angles pass through a factor of pi and get a tolerance instead.
    EXPECT_EQ(line->GetStartPnt(), PNT_3D(E, N, 1));
    EXPECT_EQ(line->GetEndPnt(), PNT_3D(E + 10, N + 5, 2));
    EXPECT_EQ(line->GetLayer()->GetName(), "CONFINI");
    EXPECT_EQ(line->GetLayer()->GetColor(), 1);

    // Each lookup is asserted before it is dereferenced, because First gives null when the kind is
    // absent.
    ASSERT_TRUE(First<CEntCircle>(*data));
    EXPECT_EQ(First<CEntCircle>(*data)->GetCenter(), PNT_3D(E + 1, N + 2, 0));
    EXPECT_EQ(First<CEntCircle>(*data)->GetRadius(), 3.5);
    const auto* arc = First<CEntArc>(*data);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(arc->GetStartAngle(), 30 * deg, 1e-12);
    EXPECT_NEAR(arc->GetEndAngle(), 120 * deg, 1e-12);

    const auto* poly = First<CEntPolyline2D>(*data);
    ASSERT_TRUE(poly);
    // Asserted, not just expected, because vertices 0 and 2 are read below.
    ASSERT_EQ(poly->GetNoCtrlPnts(), 3u);
    EXPECT_TRUE(poly->IsClosed());
    EXPECT_EQ(poly->GetCtrlPnt(0).bulge, 0.5);
    EXPECT_EQ(poly->GetCtrlPntPos(2), PNT_2D(E + 10, N + 10));

    const auto* text = First<CEntText>(*data);
    ASSERT_TRUE(text);
    // The accented letter comes out right only if the file's text encoding was followed.
    EXPECT_EQ(text->GetText().GetText(), "Città");
    EXPECT_EQ(text->GetText().GetJust(), TextJust::MiddleCenter);
    EXPECT_EQ(text->GetText().GetBasePoint(), PNT_3D(E, N + 20, 0));

    const auto* insert = First<CEntInsert>(*data);
    ASSERT_TRUE(insert);
    EXPECT_EQ(insert->GetBlock()->GetName(), "ALBERO");
    EXPECT_EQ(insert->GetInsertPnt(), PNT_3D(E + 30, N + 30, 0));
    // A quarter turn: DXF holds the insert's rotation in degrees, 90, and the model in radians.
    EXPECT_NEAR(insert->GetPlacementValues().rotation, std::numbers::pi / 2, 1e-12);
    ASSERT_EQ(insert->GetNoAttribs(), 1u);
    EXPECT_EQ(insert->GetAttrib(0)->GetText().GetText(), "Quercia");
    // In the block's coordinates, where the definition put it.
    EXPECT_NEAR(insert->GetAttrib(0)->GetText().GetBasePoint().x, 0.0, 1e-6);
    EXPECT_NEAR(insert->GetAttrib(0)->GetText().GetBasePoint().y, 2.0, 1e-6);
    // The definition stays in the block beside the attribute that the insert carries.
    EXPECT_EQ(insert->GetBlock()->GetNoAttdefs(), 1u);

    const auto* ellipse = First<CEntEllipse>(*data);
    ASSERT_TRUE(ellipse);
    EXPECT_EQ(ellipse->GetEllipse().center, PNT_3D(E + 40, N, 0));
    // DXF gives the major axis and a ratio, so the second radius is derived: 4.0 * 0.5 = 2.0.
    EXPECT_EQ(ellipse->GetEllipse().radius1, 4.0);
    EXPECT_EQ(ellipse->GetEllipse().radius2, 2.0);
    EXPECT_TRUE(ellipse->IsWhole());

    const auto* solid = First<CEntSolid>(*data);
    ASSERT_TRUE(solid);
    // The file's corners (0,0) (2,0) (0,2) (2,2) go round the perimeter as (0,0) (2,0) (2,2) (0,2).
    EXPECT_EQ(solid->GetCorner(2), PNT_2D(E + 2, N + 2));
    EXPECT_EQ(solid->GetCorner(3), PNT_2D(E, N + 2));
    ASSERT_TRUE(First<CEntPnt>(*data));
    EXPECT_EQ(First<CEntPnt>(*data)->GetPnt(), PNT_3D(E + 5, N + 5, 12.5));
    const auto* hatch = First<CEntHatch>(*data);
    ASSERT_TRUE(hatch);
    ASSERT_EQ(hatch->GetDef().boundaries.GetNoBdrys(), 2u);
    // The two boundaries are stored differently: the first as polyline vertices, the second as
    // separate edges, so each count is read from its own list.
    EXPECT_EQ(hatch->GetDef().boundaries.GetBdry(0).vertices.size(), 4u);
    EXPECT_EQ(hatch->GetDef().boundaries.GetBdry(1).edges.size(), 4u);
    EXPECT_EQ(hatch->GetDef().pattern.GetName(), "ANSI31");
    EXPECT_EQ(hatch->GetDef().scale, 2.0);
    // The hatch's block must hold the drawn result as well as the definition; the number of
    // entities is left open.
    EXPECT_GT(hatch->GetBlock()->GetNoEnts(), 0u);
    // ANSI31: one family at 45 degrees, 3.175 apart at scale 1.
    ASSERT_EQ(hatch->GetDef().pattern.GetLines().size(), 1u);
    EXPECT_NEAR(hatch->GetDef().pattern.GetLines()[0].angle, std::numbers::pi / 4, 1e-12);
    // The file's offset is in the drawing's axes; the pattern's is along and across its lines.
    EXPECT_NEAR(hatch->GetDef().pattern.GetLines()[0].offset.x, 0.0, 1e-9);
    // For example, (-2.245, 2.245) in the drawing's axes, turned back by 45 degrees, gives 0 along
    // the lines and 2.245 * sqrt(2) = 3.175 across them. Without that turn, x would not be 0. The
    // hatch's scale of 2.0 must also stay out of this value, or it would read 6.35.
    EXPECT_NEAR(hatch->GetDef().pattern.GetLines()[0].offset.y, 3.175, 1e-9);
    const auto* dim = First<CEntDimensionLinear>(*data);
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->GetExtPnt2(), PNT_3D(E + 30, N, 0));
    // The measurement is computed from the points and the dimension's direction, hence the
    // tolerance, while the point itself is compared exactly.
    EXPECT_NEAR(dim->GetMeasurement(), 30.0, 1e-9);
    EXPECT_GT(dim->GetBlock()->GetNoEnts(), 0u);
    // ezdxf writes the dimension's text as MTEXT in its block: the one thing approximated.
    EXPECT_EQ(err.Report().GetCounts().size(), 1u);
    // Together with the size of 1 above, this proves that nothing else was reported: a further
    // kind of approximation would raise the size, and a second text would raise this count.
    EXPECT_EQ(err.Report().GetCount("MTEXT come testi"), 1u);
}

} // namespace
} // namespace qor::test
