// Immediate drawing: faces lit by the lights, the wireframe drawer's primitives and inserts in pixels, a dashed
// face outline, a wide 3D polyline at its own height and a wide 2D one standing on its walls.
#include "ListFixture.h"

#include "displaylist/draw/CWFDisplayEntDrawer.h"
#include "displaylist/draw/FaceLighting.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/render/CLightsManager.h"
#include "platform/render/RenderFixture.h"
#include "view/linetype/CLTypeDrawer.h"

#include <numeric>

using namespace displaylist;
using namespace displaylist::test;
using krt::geom::PNT_3D;

namespace {

// Looking down at 45 degrees from the south: a point at y and height z shows at view y = (z - y) / sqrt 2.
const double kTilt = std::sqrt(0.5);
void LookDownAt45(render::test::Surface& surface)
{
    surface.rendition->SetProjSys(krt::geom::CProjSys({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, {0, -kTilt, kTilt}));
}

qor::CLtype* Dashed(qor::CData& data, double dash)
{
    qor::CLtype* ltype = qor::AddNewLtype(data, "TRATTEGGIO");
    qor::CLtypeComplexDashSeq pattern;
    pattern.AddDashDouble(dash);
    pattern.AddDashDouble(-dash);
    ltype->SetDashSeq(pattern);
    return ltype;
}

} // namespace

TEST(FaceLighting, DirectionalLightsAndAmbient)
{
    // A horizontal face (normal along z) of colour (100, 50, 200).
    const std::uint32_t word = DisplayEntBits::kVisible | 100u | (50u << 8) | (200u << 16);
    const PNT_3D a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    struct Case
    {
        const char* what;
        krt::geom::VECTOR_3D direction;
        bool directional;
        std::uint32_t ambient;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"along the normal", {0, 0, 1}, true, 0, 100u | (50u << 8) | (200u << 16)},
        {"edge-on", {1, 0, 0}, true, 0, 0},
        {"with full ambient, clamped", {0, 0, -1}, true, 255, 200u | (100u << 8) | (255u << 16)},
        {"a point light adds nothing", {0, 0, 1}, false, 0, 0},
    };
    for (const Case& k : cases) {
        render::CLightsManager lights;
        if (k.directional)
            lights.AddDirectionalLight(k.direction, 0xFFFFFF, 0);
        else
            lights.AddPointLight({0, 0, 10}, 0xFFFFFF, 0);
        lights.SetAmbientLight(k.ambient, k.ambient, k.ambient);
        lights.StoreLights();
        const std::uint32_t lit = ComputeFaceLighting(lights, word, a, b, c, nullptr);
        EXPECT_EQ(GetDisplayEntRGB(lit), k.expected) << k.what;
        EXPECT_TRUE(IsDisplayEntVisible(lit)) << "only the colour changes";
    }
    // Collinear corners face down the z axis.
    render::CLightsManager down;
    down.AddDirectionalLight({0, 0, 1}, 0xFFFFFF, 0);
    down.StoreLights();
    EXPECT_EQ(GetDisplayEntRGB(ComputeFaceLighting(down, word, a, b, {2, 0, 0}, nullptr)), GetDisplayEntRGB(word));
}

TEST_F(Lists, DrawerDrawsPrimitivesAndInsertCellsAtOnce)
{
    render::test::EnsureGuiApplication();
    render::test::Surface surface;
    surface.rendition->SetProjSys(
        krt::geom::CProjSys({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
    CWFDisplayEntDrawer drawer(surface.renderer.get(), surface.rendition.get(), nullptr, nullptr, 1.0);
    const std::uint32_t white = DisplayEntBits::kVisible | 0xFFFFFFu;
    drawer.CreateLineSegEnt(nullptr, white, {{10, 90, 0}, {30, 90, 0}});
    drawer.CreateQuadEnt(nullptr, white, {PNT_3D{10, 10, 0}, {20, 10, 0}, {20, 20, 0}, {10, 20, 0}}, true, false, false,
                         nullptr);
    EXPECT_TRUE(surface.Lit(20, 10));
    EXPECT_TRUE(surface.Lit(15, 90)) << "the face's edge (a wireframe renderer outlines faces)";
    EXPECT_FALSE(surface.Lit(40, 10));

    // An insert of 2 rows and 3 columns: the block's short line in each of the six cells.
    krt::Ref<qor::CBlock> block = qor::CBlock::Create("B");
    qor::GetMainBlockTable(Data())->Add(block.get());
    krt::Ref<qor::CEntLine> line = Data().GetObjectFactory()->Create<qor::CEntLine>();
    line->SetLayer(Data().GetLayer0());
    line->SetLtype(Data().GetLtypeByLayer());
    line->SetLine({0, 0, 0}, {4, 0, 0});
    block->GetEntTable().Add(line.get());
    auto* insert = Add<qor::CEntInsert>();
    qor::TInsertPlacement placement;
    placement.insertPnt = {50, 40, 0};
    placement.columns = 3;
    placement.rows = 2;
    placement.columnSpacing = 10;
    placement.rowSpacing = 20;
    insert->SetInsert(block.get(), placement);
    CDisplayListVisitor visitor(lists.get(), surface.rendition->GetWndVpt(), surface.rendition->GetProjector(), false,
                                false, &drawer, false);
    visitor.SetEntAttributes(*insert, insert->GetLayer(), false, 0);
    visitor.VisitEnt(*insert);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_TRUE(surface.Lit(52 + 10 * column, 60 - 20 * row)) << row << ", " << column;
    EXPECT_FALSE(surface.Lit(57, 60)) << "between the cells";
    EXPECT_EQ(surface.rendition->GetProjector()->GetMatrixDepth(), 0u) << "every cell's matrix popped";
}

TEST_F(Lists, AWidePolylineBandStaysAtTheHeightOfItsVertices)
{
    render::test::EnsureGuiApplication();
    render::test::Surface surface;
    LookDownAt45(surface);
    CWFDisplayEntDrawer drawer(surface.renderer.get(), surface.rendition.get(), nullptr, nullptr, 1.0);
    auto* polyline = Add<qor::CEntPolyline3D>();
    polyline->SetCtrlPnts({{PNT_3D{10, 0, 60}}, {PNT_3D{50, 0, 60}}, {PNT_3D{50, 0, 80}}});
    polyline->DoSetWidth(4);
    const std::vector<PNT_3D> points{{10, 0, 60}, {50, 0, 60}, {50, 0, 80}};
    drawer.CreatePolyline3DEnt(polyline, DisplayEntBits::kVisible | 0xFFFFFFu, points, true, true, 0);

    // The band lies across the line of sight: filled 2 pixels above and below row 58, nothing on the ground.
    std::vector<int> rows;
    for (int y = 0; y < 101; ++y)
        if (surface.Lit(30, y))
            rows.push_back(y);
    EXPECT_EQ(rows, (std::vector<int>{56, 57, 58, 59}));
    // The rising segment is seen from the side: a band of the width on screen, from x 48 to 52.
    std::vector<int> columns;
    for (int x = 40; x < 60; ++x)
        if (surface.Lit(x, 50))
            columns.push_back(x);
    EXPECT_EQ(columns, (std::vector<int>{49, 50, 51, 52}));
}

TEST_F(Lists, AFaceOutlineIsDashedWithItsOwnLinetype)
{
    render::test::EnsureGuiApplication();
    render::test::Surface surface;
    surface.rendition->SetProjSys(
        krt::geom::CProjSys({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
    // A drawer whose linetype drawer has drawn nothing yet: the face's outline must set it up itself.
    view::CLTypeDrawer dashes(nullptr);
    CWFDisplayEntDrawer drawer(surface.renderer.get(), surface.rendition.get(), &dashes, nullptr, 1.0);
    qor::CLtype* dashed = Dashed(Data(), 4.0);
    auto* face = Add<qor::CEnt3DFace>();
    face->SetLtype(dashed);
    drawer.SetLinetype(dashed);
    drawer.CreateQuadEnt(face, DisplayEntBits::kVisible | 0xFFFFFFu,
                         {PNT_3D{10, 10, 0}, {50, 10, 0}, {50, 40, 0}, {10, 40, 0}}, false, true, false, nullptr);
    // The lower edge, row 90 from x 10 to 50: dashes of 4 and gaps of 4.
    int lit = 0;
    for (int x = 11; x < 50; ++x)
        lit += surface.Lit(x, 90);
    EXPECT_GT(lit, 12);
    EXPECT_LT(lit, 28);
}

TEST_F(Lists, AWideBandWithAThicknessStandsOnItsWalls)
{
    render::test::EnsureGuiApplication();
    render::test::Surface surface;
    LookDownAt45(surface);
    CWFDisplayEntDrawer drawer(surface.renderer.get(), surface.rendition.get(), nullptr, nullptr, 1.0);
    auto* band = Add<qor::CEntPolyline2D>();
    band->SetCtrlPnts({qor::CVertex2D::Create({10, -40}), qor::CVertex2D::Create({50, -40})});
    band->SetConstantWidth(4);
    band->SetThickness(20);
    const std::vector<PNT_3D> points{{10, -40, 0}, {50, -40, 0}};
    drawer.CreateThickPolyline2DEnt(band, DisplayEntBits::kVisible | 0xFFFFFFu, points, true, true);

    // The bottom shows from row 70 to 73, the top from 56 to 59, and the side facing the eye fills between them;
    // the start cap joins them at x 10.
    std::vector<int> rows;
    for (int y = 0; y < 101; ++y)
        if (surface.Lit(30, y))
            rows.push_back(y);
    std::vector<int> solid(18);
    std::iota(solid.begin(), solid.end(), 56);
    EXPECT_EQ(rows, solid);
    for (const int row : {61, 65, 69})
        EXPECT_TRUE(surface.Lit(10, row)) << row;
}

TEST_F(Lists, DashedWallsShowTheirPatternOnEveryEdge)
{
    // Walls 20 high on a base along y = -40: the base shows at row 72, the top at row 58, and the inner edge
    // at x 30 joins them.
    render::test::EnsureGuiApplication();
    render::test::Surface surface;
    LookDownAt45(surface);
    view::CLTypeDrawer dashes(nullptr);
    CWFDisplayEntDrawer drawer(surface.renderer.get(), surface.rendition.get(), &dashes, nullptr, 1.0);
    qor::CLtype* dashed = Dashed(Data(), 3.0);
    qor::CEntLine* line = AddLine(10, -40, 50, -40);
    line->SetLtype(dashed);
    drawer.SetLinetype(dashed);
    const std::vector<PNT_3D> base{{10, -40, 0}, {30, -40, 0}, {50, -40, 0}};
    drawer.CreateThicknessEnt(line, DisplayEntBits::kVisible | 0xFFFFFFu, base, {0, 0, 20}, true, 0);

    const auto litIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += surface.Lit(x, y);
        return n;
    };
    const int edge = litIn(30, 60, 30, 70); // 11 pixels of the inner edge: dashes and gaps
    EXPECT_GT(edge, 2);
    EXPECT_LT(edge, 10);
    const int bottom = litIn(12, 72, 48, 72);
    EXPECT_GT(bottom, 10);
    EXPECT_LT(bottom, 30);
}
