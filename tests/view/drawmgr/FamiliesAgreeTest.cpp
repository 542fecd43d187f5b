// The OpenGL family draws a view as the raster family does: the same scene, before and after an edit and its
// undo, within a pixel where the two rasterisers round differently.
#include "core/CQUOR.h"
#include "core/CQuorIniFile.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "platform/geometry/PntCld.h"
#include "platform/kit/CIniFile.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/render/IRenderer.h"
#include "platform/render/gl/CGLContext.h"
#include "platform/window/GWnd.h"
#include "support/Drafting.h"
#include "support/KeptLists.h"
#include "support/ModelEntities.h"
#include "support/OpenGLTwin.h"
#include "support/PictureCompare.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <cmath>
#include <numbers>

namespace {

using krt::geom::PNT_3D;

// What one picture lights and the other does not; the background is the colour of the first one's corner.
int Unmatched(const QImage& a, const QImage& b)
{
    return qor::test::Unmatched(a, b, a.pixel(0, 0));
}

// Where the scene of every kind lies: a 40 x 30 window at map coordinates.
constexpr double kEast = 2500000.0;
constexpr double kNorth = 5000000.0;

// One entity of every kind the views draw, each apart from the others and in a colour of its own, laid out in
// the window from (kEast, kNorth) to 40 x 30 units beyond it. The image's picture is written to imageFile.
void AddEveryKind(CQUOR& doc, const QString& imageFile)
{
    using namespace qor;
    using krt::geom::PNT_2D;
    const auto at = [](double x, double y, double z = 0.0) { return PNT_3D{kEast + x, kNorth + y, z}; };
    const auto at2 = [](double x, double y) { return PNT_2D{kEast + x, kNorth + y}; };
    CData& data = *doc.GetData();
    CEntTable& table = data.GetDrawingManager().GetActiveDrawing(0)->GetEntTable();
    std::int16_t colour = 1;
    const auto add = [&](CEnt* ent) {
        ent->SetColor(colour++ % 7 + 1);
        table.Add(ent, true);
    };

    auto line = test::MakeEnt<CEntLine>(data);
    line->SetLine(at(1, 1), at(9, 2));
    add(line.get());
    for (double x : {2.0, 4.0, 6.0}) {
        auto point = test::MakeEnt<CEntPnt>(data);
        point->SetPnt(at(x, 4));
        add(point.get());
    }
    auto wide = test::MakeEnt<CEntPolyline2D>(data);
    wide->SetCtrlPnts({CVertex2D::Create(at2(11, 1), 0.0, 0.2, 1.0), CVertex2D::Create(at2(16, 1), 0.5),
                       CVertex2D::Create(at2(18, 5))});
    add(wide.get());
    auto constant = test::MakeEnt<CEntPolyline2D>(data);
    constant->SetCtrlPnts({CVertex2D::Create(at2(11, 6)), CVertex2D::Create(at2(18, 7))});
    constant->SetConstantWidth(0.6);
    add(constant.get());
    auto space = test::MakeEnt<CEntPolyline3D>(data);
    space->SetCtrlPnts({{at(21, 1, 0)}, {at(24, 5, 2)}, {at(28, 1, 4)}});
    add(space.get());
    auto spaceWide = test::MakeEnt<CEntPolyline3D>(data);
    spaceWide->SetCtrlPnts({{at(21, 6, 1)}, {at(28, 7, 3)}});
    spaceWide->DoSetWidth(0.4);
    add(spaceWide.get());
    auto circle = test::MakeEnt<CEntCircle>(data);
    circle->SetCircle(at(4, 10), 2.5);
    add(circle.get());
    auto arc = test::MakeEnt<CEntArc>(data);
    arc->SetArc(at(12, 9), 3.0, 0.25, 2.8);
    add(arc.get());
    auto ellipse = test::MakeEnt<CEntEllipse>(data);
    ellipse->SetEllipse({at(22, 10), 4.0, 2.0, 0.3, 0.0, 0.0});
    add(ellipse.get());
    auto open = test::MakeEnt<CEntEllipse>(data);
    open->SetEllipse({at(32, 10), 3.0, 1.5, 0.0, 0.5, 4.0});
    add(open.get());
    auto text = test::MakeEnt<CEntText>(data);
    text->SetText(TEXT_3D(CTextContext("Quota 12,5", 1.5), data.GetDataTables().GetStyleStandard(), at(29, 2)));
    add(text.get());

    // A block with a circle by block and an attribute, inserted once with its value and as an array.
    CBlock* block = AddNewBlock(data, "PICCHETTO");
    auto mark = test::MakeEnt<CEntCircle>(data);
    mark->SetColor(color::ByBlock);
    mark->SetCircle({0, 0, 0}, 0.8);
    block->AddEnt(mark.get());
    auto definition = test::MakeEnt<CEntAttdef>(data);
    definition->SetText(TEXT_3D(CTextContext("0", 1.0), data.GetDataTables().GetStyleStandard(), {1.0, 0.0, 0.0}));
    definition->SetAttdef("NUMERO", "Numero del punto", 0);
    block->AddEnt(definition.get());
    auto insert = test::MakeEnt<CEntInsert>(data);
    TInsertPlacement placement;
    placement.insertPnt = at(2, 16);
    placement.rotation = std::numbers::pi / 8;
    insert->SetInsert(block, placement);
    auto value = test::MakeEnt<CEntAttrib>(data);
    value->SetText(TEXT_3D(CTextContext("101", 1.0), data.GetDataTables().GetStyleStandard(), {1.0, 0.0, 0.0}));
    value->SetTag("NUMERO");
    insert->AddAttrib(value.get());
    add(insert.get());
    auto array = test::MakeEnt<CEntInsert>(data);
    TInsertPlacement grid;
    grid.insertPnt = at(2, 20);
    grid.columns = 3;
    grid.rows = 2;
    grid.columnSpacing = 2.5;
    grid.rowSpacing = 2.5;
    array->SetInsert(block, grid);
    add(array.get());

    // Hatches: a square of crossing lines and a solid disc; then a linear dimension.
    THatchDef lines;
    lines.boundaries.AddNewBdry(1);
    for (const PNT_2D& corner : {at2(11, 13), at2(17, 13), at2(17, 19), at2(11, 19)})
        lines.boundaries.AddPolylinePntToCurBdry(corner, 0.0);
    THatchLine slant;
    slant.angle = std::numbers::pi / 4;
    slant.offset = krt::geom::VECTOR_2D(PNT_2D(0.0, 1.0));
    THatchLine dashed;
    dashed.offset = krt::geom::VECTOR_2D(PNT_2D(0.0, 1.5));
    dashed.dashes = {1.0, -0.5};
    lines.pattern = CHatchType("RETE", {slant, dashed});
    auto hatch = test::MakeEnt<CEntHatch>(data);
    hatch->SetDef(lines, data.GetObjectFactory());
    add(hatch.get());
    THatchDef fill;
    fill.boundaries.AddNewBdry(1);
    fill.boundaries.AddCircleToCurBdry(at2(22, 16), 2.5);
    fill.pattern = CHatchType::Solid();
    auto disc = test::MakeEnt<CEntHatch>(data);
    disc->SetDef(fill, data.GetObjectFactory());
    add(disc.get());
    krt::Ref<CEntDimensionLinear> dimension = CreateEntDimLinear(
        doc, data.GetLayer0(), data.GetLtypeByLayer(), 3, enumLineWidth{}, at(28, 14), at(37, 14), at(28, 17), 0.0);
    add(dimension.get());

    // Faces, a solid, a filled polygon, an image, a cloud and a triangulation, on the top band.
    auto face = test::MakeEnt<CEnt3DFace>(data);
    face->Set3DFace({at(1, 23, 0), at(5, 23, 1), at(5, 27, 2), at(1, 27, 0.5)}, 0);
    add(face.get());
    auto solid = test::MakeEnt<CEntSolid>(data);
    solid->SetSolid({at2(6, 23), at2(9, 23), at2(9, 26), at2(6, 26)}, 0.0);
    add(solid.get());
    auto polygon = test::MakeEnt<CEntPolygon>(data);
    polygon->SetCtrlPnts({at(10, 23), at(13, 23), at(11.5, 27)});
    polygon->SetFilled(true);
    add(polygon.get());
    QImage picture(16, 12, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x < 8 ? 255 : 0, y < 6 ? 200 : 40, 90));
    picture.save(imageFile);
    krt::Ref<CEntImage> image =
        CreateEntImage(doc, imageFile.toStdString(), at(14, 23), {1, 0, 0}, {0, 1, 0}, 0.25, false);
    if (image)
        add(image.get());
    else
        ADD_FAILURE() << "no image from " << imageFile.toStdString();
    const krt::Ref<krt::CPntCld> cloud = krt::MakeRef<krt::CPntCld>(at(19, 23));
    for (int i = 0; i < 40; ++i)
        cloud->AddPnt(at(19 + (i % 8) * 0.6, 23 + (i / 8) * 0.8, 0.5 * (i % 3)), 0x00FF40u + 0x10u * (i % 8));
    cloud->ComputeTree();
    add(CreateEntPntCld(doc, cloud.get()).get());
    CTris tris;
    tris.AddTriangle(tris.AddVertex(at(25, 22, 0)), tris.AddVertex(at(31, 22, 3)), tris.AddVertex(at(28, 28, 6)));
    tris.AddTriangle(tris.AddVertex(at(31, 22, 3)), tris.AddVertex(at(37, 24, 0)), tris.AddVertex(at(28, 28, 6)));
    add(CreateEntTris(doc, &tris).get());
}

// Pixels not of the background's colour (that of the corner).
int Lit(const QImage& picture)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += picture.pixel(x, y) != picture.pixel(0, 0);
    return n;
}

// The fixture's view draws with the raster family; a second view of the same document, of the same size and
// window, draws with OpenGL.
class FamiliesAgree : public qor::test::OpenGLTwin
{
protected:
    // Both pictures, raster first.
    std::pair<QImage, QImage> Pictures() { return {Picture(View()), Picture(*m_openGL)}; }
};

TEST_F(FamiliesAgree, PlanSceneBeforeAndAfterAnEditAndItsUndo)
{
    Type("_line⏎2,2⏎12,2⏎12,9⏎⏎_circle⏎20,15⏎4⏎_point⏎30,20⏎⎋");
    Type("_pline⏎25,2⏎35,2⏎a⏎35,8⏎⏎");
    ASSERT_TRUE(m_openGL->GetViewDrawMgr()->UsesOpenGL());
    const auto [raster, opengl] = Pictures();
    EXPECT_GT(Unmatched(raster, QImage(raster.size(), raster.format())), 100) << "the scene drew nothing";
    EXPECT_LE(Unmatched(raster, opengl), 50);

    const std::size_t count = Entities().size();
    Click({20, 11, 0}); // on the circle
    Type("_erase⏎");
    ASSERT_EQ(Entities().size(), count - 1);
    const auto [rasterErased, openglErased] = Pictures();
    EXPECT_NE(rasterErased, raster);
    EXPECT_LE(Unmatched(rasterErased, openglErased), 40);
    ASSERT_TRUE(Undo());
    ASSERT_EQ(Entities().size(), count);
    const auto [rasterBack, openglBack] = Pictures();
    EXPECT_LE(Unmatched(rasterBack, openglBack), 40);
}

// An OpenGL view hands its renderer the depth of what it shows: the window's corners taken to the world at the
// nearest and farthest depth of the drawing, each corner's distance from the world origin summed. The raster
// family has no use for it.
TEST_F(FamiliesAgree, TheSceneDepthReachesTheDrawingsDepth)
{
    Type("_line⏎2,2,-50⏎12,9,50⏎⏎");
    ASSERT_TRUE(m_openGL->GetViewDrawMgr()->UsesOpenGL());
    const krt::geom::RECT_2D w = GetViewWndVpt(*m_openGL).GetWindowRect();
    double expected = 0.0;
    for (const double x : {w.xmin, w.xmax})
        for (const double y : {w.ymin, w.ymax})
            for (const double z : {-50.0, 50.0})
                expected += std::hypot(x, y, z);
    EXPECT_NEAR(m_openGL->GetViewDrawMgr()->GetSceneDepth(), expected, 1e-9 * expected);
    EXPECT_EQ(View().GetViewDrawMgr()->GetSceneDepth(), 0.0);

    // A drawing as deep as 325000 units is not trusted: the corners count at depth 0 only.
    Type("_line⏎0,0,-200000⏎1,1,200000⏎⏎");
    double flat = 0.0;
    for (const double x : {w.xmin, w.xmax})
        for (const double y : {w.ymin, w.ymax})
            flat += 2.0 * std::hypot(x, y);
    EXPECT_NEAR(m_openGL->GetViewDrawMgr()->GetSceneDepth(), flat, 1e-9 * flat);
}

// Both families draw a scene of every kind alike in plan and in a south-west isometric view, in wireframe and
// flat shaded, at map coordinates, as built, after a move, after its undo and after an erasure.
TEST_F(FamiliesAgree, EveryKindAlikeInPlanAndInSpaceThroughEdits)
{
    AddEveryKind(Doc(), QDir::temp().filePath("picture.png"));
    for (CQUORView* view : {&View(), m_openGL})
        RegenView(*view); // the scene was put in the table, not drawn by a command
    const krt::geom::CLeftRefSys plan = GetViewSys(View());
    const krt::geom::RECT_2D window(kEast, kNorth, kEast + (kViewWidth - 1) / kPixelsPerUnit,
                                    kNorth + (kViewHeight - 1) / kPixelsPerUnit);
    struct TLook
    {
        const char* name;
        bool iso;
        std::uint16_t shade;
    };
    const TLook looks[] = {
        {"plan wireframe", false, 0}, {"plan flat", false, 3}, {"iso wireframe", true, 0}, {"iso flat", true, 3}};
    // Each state in each look, both families; answers the raster plan in wireframe, to see that edits show.
    const auto compare = [&](const char* state) {
        QImage shown;
        for (const TLook& look : looks) {
            for (CQUORView* view : {&View(), m_openGL}) {
                if (look.iso)
                    SetPresetView(*view, 7);
                else {
                    SetViewSys(*view, plan);
                    SetViewWindowRect(*view, window);
                }
                SetViewShadeMode(*view, look.shade);
            }
            EXPECT_TRUE(m_openGL->GetViewDrawMgr()->UsesOpenGL());
            const auto [raster, opengl] = Pictures();
            EXPECT_GT(Lit(raster), 3000) << state << ", " << look.name << ": the scene drew little";
            // About ten thousand pixels are lit; a few dozen may round apart on edges and glyphs.
            EXPECT_LE(Unmatched(raster, opengl), 60) << state << ", " << look.name;
            if (const char* keep = std::getenv("QOR_KEEP_PICTURES")) {
                const QString stem = QString(keep) + "/" + state + " " + look.name;
                raster.save(stem + " raster.png");
                opengl.save(stem + " opengl.png");
            }
            if (shown.isNull())
                shown = raster;
        }
        for (CQUORView* view : {&View(), m_openGL}) {
            SetViewSys(*view, plan);
            SetViewWindowRect(*view, window);
            SetViewShadeMode(*view, 0);
        }
        return shown;
    };

    const QImage built = compare("built");
    const std::size_t count = Entities().size();
    Click({kEast + 5, kNorth + 1.5, 0}); // the line
    Type("_move⏎0,0⏎3,2⏎");
    const QImage moved = compare("moved");
    EXPECT_NE(moved, built);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(compare("undone"), built);
    Click({kEast + 4, kNorth + 12.5, 0}); // the circle
    Type("_erase⏎");
    ASSERT_EQ(Entities().size(), count - 1);
    EXPECT_NE(compare("erased"), built);
}

TEST_F(FamiliesAgree, SelectedEntitiesAndTheirGripsLookAlike)
{
    Type("_line⏎2,2⏎12,2⏎⏎_circle⏎20,15⏎4⏎_arc⏎30,5,0⏎34,5⏎26,5⏎");
    Click({7, 2, 0});
    Click({24, 15, 0});
    Click({30, 9, 0});
    ASSERT_EQ(Selection().size(), 3u);
    const auto [raster, opengl] = Pictures();
    // Grips in the palette's colours in both; highlighted outlines dashed in both, the dashes of a curve
    // starting apart by a few pixels.
    const krt::GColor blue = CSystemVars::GetInstance().GetClrNo(CSystemVars::GetInstance().GetUnSelGripsColorIndex());
    const auto count = [&](const QImage& picture) {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += picture.pixel(x, y) == blue.ToRgb();
        return n;
    };
    EXPECT_GT(count(raster), 200);
    EXPECT_NEAR(count(opengl), count(raster), 20);
    EXPECT_LE(Unmatched(raster, opengl), 160);
}

TEST_F(FamiliesAgree, APanReplaysTheBuffersWithoutUploading)
{
    Type("_line⏎2,2⏎12,2⏎12,9⏎⏎_circle⏎20,15⏎4⏎");
    Pictures();
    const std::uint64_t uploaded = render::gl::CGLContext::Get()->UploadedBytes();
    for (CQUORView* view : {&View(), m_openGL})
        SetViewWindowRect(*view, krt::geom::RECT_2D(-3.0, -2.0, 37.0, 28.0));
    const auto [raster, opengl] = Pictures();
    EXPECT_EQ(render::gl::CGLContext::Get()->UploadedBytes(), uploaded);
    EXPECT_LE(Unmatched(raster, opengl), 40);
}

TEST_F(FamiliesAgree, MapCoordinatesDoNotJitter)
{
    // A thousand pixels a unit at a northing of 5,000,000: the OpenGL buffers must not round to floats of the
    // world.
    const krt::geom::RECT_2D window(2500000.0, 5000000.3, 2500000.4, 5000000.6);
    for (CQUORView* view : {&View(), m_openGL})
        SetViewWindowRect(*view, window);
    Type("_line⏎2500000.123,5000000.456⏎2500000.31,5000000.41⏎⏎_circle⏎2500000.2,5000000.45⏎0.05⏎");
    const auto [raster, opengl] = Pictures();
    EXPECT_GT(Unmatched(raster, QImage(raster.size(), raster.format())), 100) << "the scene drew nothing";
    EXPECT_LE(Unmatched(raster, opengl), 30);
}

TEST_F(FamiliesAgree, GridAndGripsKeepTheirPixelsAtMapCoordinatesThroughAPan)
{
    // A thousand pixels a unit at a northing of 5,000,000, the grid every centimetre: what is drawn anew at each
    // frame must not round to floats of the world, and grips must stay on their entity when the window moves.
    const krt::geom::RECT_2D window(2500000.0, 5000000.3, 2500000.4, 5000000.6);
    for (CQUORView* view : {&View(), m_openGL}) {
        SetViewWindowRect(*view, window);
        SetViewGrid(*view, true, 0.01, 0.01);
    }
    Type("_line⏎2500000.123,5000000.456⏎2500000.31,5000000.41⏎⏎");
    Click({2500000.2165, 5000000.4335, 0.0}); // the line's middle
    ASSERT_EQ(Selection().size(), 1u);
    const krt::GColor blue = CSystemVars::GetInstance().GetClrNo(CSystemVars::GetInstance().GetUnSelGripsColorIndex());
    const krt::GColor grid = GetClrGrid(Doc());
    const auto count = [](const QImage& picture, const krt::GColor& colour) {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += picture.pixel(x, y) == colour.ToRgb();
        return n;
    };
    // A pan moves the window's centre (and resynchronises the view); the window stays as large.
    for (const double east : {0.0, 0.037}) {
        const krt::geom::PNT_2D centre = window.center();
        for (CQUORView* view : {&View(), m_openGL})
            SetViewWindowCenter(*view, {centre.x + east, centre.y + east});
        const auto [raster, opengl] = Pictures();
        EXPECT_GT(count(raster, grid), 500) << east << ": the grid drew little";
        EXPECT_GT(count(raster, blue), 50) << east << ": no grips";
        EXPECT_EQ(count(opengl, blue), count(raster, blue)) << east;
        // The dashes of the highlighted line start apart by a few pixels in the two families.
        EXPECT_LE(Unmatched(raster, opengl), 80) << east;
    }
}

TEST_F(FamiliesAgree, FarFromWhereTheBuffersWereRecordedTheyAreRecordedAgainOnce)
{
    // The buffers are recorded around the first place shown. Far from it, at a thousand or ten thousand pixels
    // a unit, floats counted from there would be many pixels out: 200 km away, where the local origin moves
    // too, and 15 km away, a zoom that keeps the local origin where it was.
    Type("_line⏎2500001,5000001⏎2500009,5000002⏎⏎");
    Type("_line⏎2700000.123,5000000.456⏎2700000.31,5000000.41⏎⏎_circle⏎2700000.2,5000000.45⏎0.05⏎");
    Type("_line⏎2515000.0123,5000000.3456⏎2515000.031,5000000.341⏎⏎_circle⏎2515000.02,5000000.345⏎0.005⏎");
    const krt::geom::RECT_2D near(2500000.0, 5000000.0, 2500040.0, 5000030.0);
    const krt::geom::RECT_2D places[] = {{2700000.0, 5000000.3, 2700000.4, 5000000.6},
                                         {2515000.0, 5000000.33, 2515000.04, 5000000.36}};
    for (const krt::geom::RECT_2D& place : places) {
        for (CQUORView* view : {&View(), m_openGL})
            SetViewWindowRect(*view, near);
        const auto [rasterNear, openglNear] = Pictures();
        EXPECT_LE(Unmatched(rasterNear, openglNear), 30);
        for (CQUORView* view : {&View(), m_openGL})
            SetViewWindowRect(*view, place);
        const auto [raster, opengl] = Pictures();
        EXPECT_GT(Lit(raster), 300) << place.xmin << ": the scene drew little";
        EXPECT_LE(Unmatched(raster, opengl), 30) << place.xmin;
        // Once recorded there, the next frame replays them.
        const std::uint64_t uploaded = render::gl::CGLContext::Get()->UploadedBytes();
        Picture(*m_openGL);
        EXPECT_EQ(render::gl::CGLContext::Get()->UploadedBytes(), uploaded) << place.xmin;
    }
}

// What the view draws in pixels of its own (the UCS icon, the grid) stands where the raster family puts it, also
// at map coordinates, where a float of the world is half a unit coarse.
TEST_F(FamiliesAgree, TheViewsOwnOverlaysDoNotJitterAtMapCoordinates)
{
    const krt::geom::RECT_2D window(kEast, kNorth, kEast + 40.0, kNorth + 30.0);
    for (CQUORView* view : {&View(), m_openGL}) {
        SetViewWindowRect(*view, window);
        SetViewUcsOn(*view, true);
    }
    const auto [raster, opengl] = Pictures();
    EXPECT_GT(Unmatched(raster, QImage(raster.size(), raster.format())), 100) << "no icon drawn";
    EXPECT_LE(Unmatched(raster, opengl), 10);

    // The icon of a tilted UCS at its origin, in plan and after the view has turned.
    Type("_line⏎" + std::to_string(kEast + 5) + "," + std::to_string(kNorth + 5) + "⏎" + std::to_string(kEast + 35) +
         "," + std::to_string(kNorth + 25) + ",10⏎⏎");
    SetCurUcs(Doc(), {kEast + 20, kNorth + 15, 0}, {1, 0, 1}, {0, 1, 0});
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "isometric" : "plan");
        for (CQUORView* view : {&View(), m_openGL}) {
            SetViewUcsAtOrigin(*view, true);
            if (turned)
                SetPresetViewSWIso(*view);
            ZoomExtents(*view);
        }
        const auto [rasterTilted, openglTilted] = Pictures();
        EXPECT_LE(Unmatched(rasterTilted, openglTilted), 30);
    }
}

// Flat-shaded faces stay in space in the OpenGL buffers: a turn of the view (as the orbit makes, with the lists'
// computation suspended) shows them where the raster family draws them, not where the view plane was.
TEST_F(FamiliesAgree, FlatFacesFollowATurnOfTheView)
{
    using namespace qor;
    CData& data = *Doc().GetData();
    CEntTable& table = data.GetDrawingManager().GetActiveDrawing(0)->GetEntTable();
    for (int i = 0; i < 4; ++i) {
        auto face = test::MakeEnt<CEnt3DFace>(data);
        const double x = kEast + 5 + 7 * i;
        face->Set3DFace({PNT_3D{x, kNorth + 5, 0}, PNT_3D{x + 7, kNorth + 5, 2.0 * i}, PNT_3D{x + 7, kNorth + 25, 3},
                         PNT_3D{x, kNorth + 25, 1}},
                        0);
        face->SetColor(3);
        table.Add(face.get(), true);
    }
    for (CQUORView* view : {&View(), m_openGL}) {
        SetViewShadeMode(*view, 3);
        SetPresetViewSWIso(*view);
        ZoomExtents(*view);
    }
    const auto [raster, opengl] = Pictures();
    ASSERT_GT(Unmatched(raster, QImage(raster.size(), raster.format())), 10000) << "no faces drawn";
    for (const bool suspended : {false, true}) {
        SCOPED_TRACE(suspended ? "computation suspended" : "computation on");
        for (CQUORView* view : {&View(), m_openGL}) {
            if (suspended)
                view->DisableComputation();
            krt::geom::CLeftRefSys sys = GetViewSys(*view);
            sys.RotateRefX(0.1);
            SetViewSys(*view, sys);
        }
        const auto [rasterTurned, openglTurned] = Pictures();
        EXPECT_NE(rasterTurned, raster);
        // Where the faces are, whatever their shade (the buffers keep the light they were recorded in): only the
        // rounding of their edges may differ, a face out of place is thousands of pixels.
        const QRgb background = rasterTurned.pixel(0, 0);
        int covered = 0;
        for (int y = 0; y < rasterTurned.height(); ++y)
            for (int x = 0; x < rasterTurned.width(); ++x)
                covered += (rasterTurned.pixel(x, y) == background) != (openglTurned.pixel(x, y) == background);
        EXPECT_LE(covered, 400);
        if (suspended)
            for (CQUORView* view : {&View(), m_openGL})
                view->EnableComputation();
    }
}

// The band of a wide 3D polyline lies across the line of sight: turned, the OpenGL view records it again to face
// the eye, and shows it as wide as the raster view does, not the band it recorded for the plan seen edge on.
TEST_F(FamiliesAgree, AWide3DPolylineFacesTheEyeAfterATurn)
{
    using namespace qor;
    CData& data = *Doc().GetData();
    auto band = test::MakeEnt<CEntPolyline3D>(data);
    band->SetCtrlPnts({{PNT_3D{5, 15, 0}}, {PNT_3D{35, 15, 0}}});
    band->DoSetWidth(4.0);
    data.GetDrawingManager().GetActiveDrawing(0)->GetEntTable().Add(band.get(), true);
    const auto [raster, opengl] = Pictures();
    ASSERT_GT(Lit(raster), 5000) << "no band drawn";
    ASSERT_NEAR(Lit(opengl), Lit(raster), Lit(raster) / 20);
    // Looking along the plan's y axis but for a few degrees: the band recorded for the plan is a sliver.
    for (CQUORView* view : {&View(), m_openGL}) {
        krt::geom::CLeftRefSys sys = GetViewSys(*view);
        sys.RotateRefX(1.45);
        SetViewSys(*view, sys);
    }
    const auto [rasterTurned, openglTurned] = Pictures();
    ASSERT_GT(Lit(rasterTurned), 5000) << "the turned band left the window";
    EXPECT_NEAR(Lit(openglTurned), Lit(rasterTurned), Lit(rasterTurned) / 20);
}

TEST_F(FamiliesAgree, SpaceSceneInWireframeAndFlatShaded)
{
    // The arc's centre prompt takes 3D points only; the cloud's points carry their colour (black would not show
    // on the background).
    Type("_line⏎2,2⏎12,2⏎12,9⏎⏎_circle⏎20,15⏎4⏎_arc⏎30,5,0⏎34,5⏎26,5⏎");
    const krt::Ref<krt::CPntCld> cloud = krt::MakeRef<krt::CPntCld>(PNT_3D{5.0, 20.0, 0.0});
    for (int i = 0; i < 40; ++i)
        cloud->AddPnt({5.0 + (i % 8), 20.0 + (i / 8), 0.5 * (i % 3)}, 0x40FF40u);
    cloud->ComputeTree();
    Table().Add(CreateEntPntCld(Doc(), cloud.get()).get(), true);
    qor::CTris tris;
    tris.AddTriangle(tris.AddVertex({22, 20, 0}), tris.AddVertex({32, 20, 3}), tris.AddVertex({27, 28, 6}));
    tris.AddTriangle(tris.AddVertex({32, 20, 3}), tris.AddVertex({38, 26, 0}), tris.AddVertex({27, 28, 6}));
    Table().Add(CreateEntTris(Doc(), &tris).get(), true);
    ASSERT_EQ(Entities().size(), 6u) << History(); // two lines, a circle, an arc, the cloud, the triangulation

    for (CQUORView* view : {&View(), m_openGL})
        SetPresetView(*view, 7); // south-west isometric
    const auto [raster, opengl] = Pictures();
    EXPECT_GT(Unmatched(raster, QImage(raster.size(), raster.format())), 100) << "the scene drew nothing";
    EXPECT_LE(Unmatched(raster, opengl), 60);

    for (CQUORView* view : {&View(), m_openGL})
        SetViewShadeMode(*view, 3);
    ASSERT_TRUE(m_openGL->GetViewDrawMgr()->UsesOpenGL());
    const auto [rasterFlat, openglFlat] = Pictures();
    EXPECT_NE(rasterFlat, raster) << "flat shading filled nothing";
    EXPECT_LE(Unmatched(rasterFlat, openglFlat), 150);
}

TEST_F(FamiliesAgree, AViewThatSeparatesFromSharedListsRecordsIntoItsOwn)
{
    // Two OpenGL views on one set of lists; turning one of them gives it lists of its own.
    const auto keep = krt::Ref<CDisplayListManager>::Adopt(CreateDLMgr(Doc(), true, 1.0, 0));
    CDisplayListManager* shared = keep.get();
    auto* frame = dynamic_cast<krt::GWnd*>(View().parentWidget());
    CQUORView* second = CreateNewView(Doc(), shared, nullptr, false, frame, nullptr, 0, true, false);
    CQUORView* first = CreateNewView(Doc(), shared, nullptr, false, frame, nullptr, 0, true, false);
    for (CQUORView* view : {first, second}) {
        view->setGeometry(View().geometry());
        view->show();
        SetViewUcsOn(*view, false);
    }
    Type("_line⏎2,2⏎12,2⏎12,9⏎⏎_circle⏎20,15⏎4⏎");
    Picture(*first);
    Picture(*second);
    for (CQUORView* view : {&View(), first})
        SetPresetView(*view, 7);
    const CQuorViewDrawMgr& mgr = *first->GetViewDrawMgr();
    ASSERT_NE(mgr.GetDisplayListManager(), shared);
    ASSERT_TRUE(mgr.UsesOpenGL());
    EXPECT_EQ(mgr.GetRenderer()->GetVertexData(), mgr.GetDisplayListManager()->GetVertexData());
    const QImage raster = Picture(View());
    EXPECT_LE(Unmatched(raster, Picture(*first)), 60);
    // An edit reaches the separated view's buffers.
    Type("_line⏎0,0⏎30,25⏎⏎");
    for (CQUORView* view : {&View(), first})
        SetPresetView(*view, 7);
    EXPECT_LE(Unmatched(Picture(View()), Picture(*first)), 60);
    delete first;
    delete second;
}

TEST_F(FamiliesAgree, TheFirstOpenGLViewStartsTheTestOnDiskAndItsEndCompletesIt)
{
    // The fixture's OpenGL view has switched its shade mode: a process that died now would find the test failed.
    const auto disk = [] { return krt::CIniFile(CQuorIniFile().GetPath().string()); };
    CSystemVars& vars = CSystemVars::GetInstance();
    EXPECT_FALSE(disk().GetBool("PERFORMANCE", "TestOpenGL", true));
    EXPECT_FALSE(disk().GetBool("PERFORMANCE", "FirstUseOpenGL", true));
    EXPECT_TRUE(vars.IsTestStarted());
    // A second OpenGL view leaves the test alone; the end of one that drew with OpenGL completes it.
    auto* frame = dynamic_cast<krt::GWnd*>(View().parentWidget());
    CQUORView* second = CreateNewView(Doc(), nullptr, nullptr, false, frame, nullptr, 0, true, false);
    ASSERT_TRUE(second->GetViewDrawMgr()->UsesOpenGL());
    EXPECT_FALSE(disk().GetBool("PERFORMANCE", "TestOpenGL", true));
    delete second;
    EXPECT_TRUE(disk().GetBool("PERFORMANCE", "TestOpenGL", false));
    EXPECT_FALSE(vars.IsTestStarted());
    EXPECT_FALSE(disk().GetBool("PERFORMANCE", "FirstUseOpenGL", true));
    // The raster view never started it.
    vars.SetFirstUseOpenGL(true);
    SetViewShadeMode(View(), 3);
    EXPECT_TRUE(vars.IsFirstUseOpenGL());
}

TEST_F(FamiliesAgree, TheViewsFlagsAndTheSettingChooseTheFamily)
{
    Type("_line⏎2,2⏎12,2⏎12,9⏎⏎_circle⏎20,15⏎4⏎");
    // A view made without OpenGL draws raster whatever the setting says.
    EXPECT_FALSE(UseOpenGL(&View()));
    EXPECT_FALSE(View().GetViewDrawMgr()->UsesOpenGL());
    EXPECT_TRUE(UseOpenGL(m_openGL));
    // A view that turns OpenGL off for itself draws raster from its next switch, and alike.
    m_openGL->DoEnableOpenGL(false);
    SetViewShadeMode(*m_openGL, 0);
    EXPECT_FALSE(m_openGL->GetViewDrawMgr()->UsesOpenGL());
    EXPECT_LE(Unmatched(Picture(View()), Picture(*m_openGL)), 40);
    m_openGL->DoEnableOpenGL(true);
    SetViewShadeMode(*m_openGL, 0);
    EXPECT_TRUE(m_openGL->GetViewDrawMgr()->UsesOpenGL());

    // A view made while the setting is off has no OpenGL family until the setting asks for it.
    CSystemVars::GetInstance().SetUseOpenGL(false);
    auto* frame = dynamic_cast<krt::GWnd*>(View().parentWidget());
    std::unique_ptr<CQUORView> later(CreateNewView(Doc(), nullptr, nullptr, false, frame, nullptr, 0, true, false));
    later->setGeometry(View().geometry());
    later->show();
    SetViewUcsOn(*later, false);
    SetViewWindowRect(
        *later, krt::geom::RECT_2D(0.0, 0.0, (kViewWidth - 1) / kPixelsPerUnit, (kViewHeight - 1) / kPixelsPerUnit));
    Picture(*later);
    EXPECT_FALSE(later->GetViewDrawMgr()->UsesOpenGL());
    CSystemVars::GetInstance().SetUseOpenGL(true);
    SetViewShadeMode(*later, 0);
    ASSERT_TRUE(later->GetViewDrawMgr()->UsesOpenGL());
    const QImage raster = Picture(View());
    EXPECT_GT(Lit(raster), 100);
    EXPECT_LE(Unmatched(raster, Picture(*later)), 40);
}

// A view made while the setting is off, whose picture is kept, makes its OpenGL family when the setting turns it
// on, and records its buffers at its next paint: with the document's colours, so that a selection coloured
// since then takes the selection colour there, as in the raster view, and not the entity's own.
TEST_F(FamiliesAgree, AViewSwitchedToOpenGLColoursTheSelectionAsTheSettingSays)
{
    Type("_line⏎2,2⏎30,2⏎30,20⏎⏎_circle⏎14,10⏎4⏎");
    CSystemVars::GetInstance().SetUseOpenGL(false);
    auto* frame = dynamic_cast<krt::GWnd*>(View().parentWidget());
    std::unique_ptr<CQUORView> view(CreateNewView(Doc(), nullptr, nullptr, false, frame, nullptr, 0, true, false));
    view->setGeometry(View().geometry());
    view->show();
    ShowSheet(*view);
    // The flag is the process's: the test gives it back as it found it.
    struct TRestore
    {
        bool was = DoColorSelectedEnts();
        ~TRestore() { SetDoColorSelectedEnts(was); }
    } restore;
    Doc().SetDoColorSelectedEnts(true);
    Click({16, 2, 0});
    ASSERT_EQ(Selection().size(), 1u);
    Picture(*view);
    ASSERT_FALSE(view->GetViewDrawMgr()->UsesOpenGL());
    CSystemVars::GetInstance().SetUseOpenGL(true);
    SetViewShadeMode(*view, 0);
    ASSERT_TRUE(view->GetViewDrawMgr()->UsesOpenGL());
    // The paint that follows the switch, without a redraw asked for.
    view->UpdateWindow();
    const QImage switched = view->Surface().Front().copy();
    const QImage raster = Picture(View());
    const QRgb selected = GetClrEntSelected(Doc()).ToRgb();
    const auto count = [selected](const QImage& picture) {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += picture.pixel(x, y) == selected;
        return n;
    };
    EXPECT_GT(count(raster), 100);
    EXPECT_NEAR(count(switched), count(raster), 20);
}

TEST_F(FamiliesAgree, AViewThatIsNotActiveFollowsTheSettingAtItsNextDraw)
{
    // The options switch OpenGL off and on again while the raster view is active: the OpenGL view, which kept
    // the focus of neither, draws from the lists it builds with the family it now uses, each time.
    Type("_line⏎2,2⏎12,2⏎12,9⏎⏎_circle⏎20,15⏎4⏎");
    Picture(*m_openGL);
    for (const bool on : {false, true}) {
        CSystemVars::GetInstance().SetUseOpenGL(on);
        m_openGL->GetDisplayListManager()->Invalidate();
        const QImage raster = Picture(View());
        const QImage picture = Picture(*m_openGL);
        EXPECT_EQ(m_openGL->GetViewDrawMgr()->UsesOpenGL(), on);
        EXPECT_GT(Lit(picture), 100) << "OpenGL " << on;
        EXPECT_LE(Unmatched(raster, picture), 40) << "OpenGL " << on;
    }
}

TEST_F(FamiliesAgree, FarAwayTheOpenGLViewPicksWhatItShowsAndSwitchedToRasterShowsItToo)
{
    // Lines drawn at map coordinates, then both windows taken there, far from where the view's lists began.
    const PNT_3D at{kEast, kNorth, 0.0};
    Type("_line⏎" + std::to_string(kEast + 2) + "," + std::to_string(kNorth + 2) + "⏎@10,0⏎@0,7⏎⏎");
    for (CQUORView* view : {&View(), m_openGL})
        SetViewWindowRect(*view, krt::geom::RECT_2D(at.x, at.y, at.x + 40, at.y + 30));
    const auto [raster, opengl] = Pictures();
    ASSERT_LE(Unmatched(raster, opengl), 40);
    const krt::geom::PNT_2D onLine{kEast + 7, kNorth + 2};
    qor::CEnt* picked = PickEntity(View(), onLine, 0.5, 0.5, nullptr, {}, false);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(PickEntity(*m_openGL, onLine, 0.5, 0.5, nullptr, {}, false), picked);
    // Zoomed in, the OpenGL view picks there all the same. Then the options switch OpenGL off with the OpenGL
    // view active: it draws raster from lists that hold what lists built anew hold, at the zoom it shows.
    for (CQUORView* view : {&View(), m_openGL})
        SetViewWindowRect(*view, krt::geom::RECT_2D(at.x + 7.3, at.y + 1.1, at.x + 17.3, at.y + 8.6));
    Pictures();
    const krt::geom::PNT_2D panned{kEast + 12, kNorth + 6};
    picked = PickEntity(View(), panned, 0.5, 0.5, nullptr, {}, false);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(PickEntity(*m_openGL, panned, 0.5, 0.5, nullptr, {}, false), picked);
    CSystemVars::GetInstance().SetUseOpenGL(false);
    SetViewShadeMode(*m_openGL, 0);
    EXPECT_LE(Unmatched(Picture(View()), Picture(*m_openGL)), 40);
    const std::vector<qor::test::TDisplayRow> kept = qor::test::DisplayRows(*m_openGL);
    const auto [rows, picture] = qor::test::Regenerated(*m_openGL);
    ASSERT_EQ(kept.size(), rows.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(qor::test::SameButRounding(kept[i], rows[i])) << i;
}

TEST_F(FamiliesAgree, AViewTurnedToOpenGLAndBackKeepsTheListsARegenerationBuilds)
{
    // A view made while the setting is off draws raster; the options turn OpenGL on and off while it is active.
    // A pick while it draws with OpenGL measures its lists' regions for that family: back to raster, they are
    // those a regeneration builds.
    Type("_circle⏎14,10⏎4⏎_line⏎2,2⏎30,20⏎⏎");
    ASSERT_EQ(Entities().size(), 2u);
    CSystemVars::GetInstance().SetUseOpenGL(false);
    auto* frame = dynamic_cast<krt::GWnd*>(View().parentWidget());
    std::unique_ptr<CQUORView> view(CreateNewView(Doc(), nullptr, nullptr, false, frame, nullptr, 0, true, false));
    view->setGeometry(View().geometry());
    view->show();
    ShowSheet(*view);
    Picture(*view);
    CSystemVars::GetInstance().SetUseOpenGL(true);
    SetViewShadeMode(*view, 0);
    Picture(*view);
    ASSERT_TRUE(view->GetViewDrawMgr()->UsesOpenGL());
    EXPECT_NE(PickEntity(*view, {18, 10}, 0.3, 0.3, nullptr, {}, false), nullptr);
    CSystemVars::GetInstance().SetUseOpenGL(false);
    SetViewShadeMode(*view, 0);
    Picture(*view);
    const std::vector<qor::test::TDisplayRow> kept = qor::test::DisplayRows(*view);
    const auto [rows, picture] = qor::test::Regenerated(*view);
    ASSERT_EQ(kept.size(), rows.size());
    ASSERT_FALSE(kept.empty());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(qor::test::SameButRounding(kept[i], rows[i])) << i;
}

TEST_F(FamiliesAgree, WithoutAContextTheViewKeepsTheRasterFamilyAndSaysSo)
{
    render::gl::CGLContext::ForceFailure(true);
    auto* frame = dynamic_cast<krt::GWnd*>(View().parentWidget());
    CQUORView* view = CreateNewView(Doc(), nullptr, nullptr, false, frame, nullptr, 0, true, false);
    view->setGeometry(View().geometry());
    view->show();
    Type("_line⏎2,2⏎12,2⏎⏎");
    const QImage picture = Picture(*view);
    EXPECT_FALSE(view->GetViewDrawMgr()->UsesOpenGL());
    EXPECT_GT(Unmatched(picture, QImage(picture.size(), picture.format())), 50) << "the raster family drew nothing";
    ASSERT_FALSE(unansweredModals.empty());
    EXPECT_NE(unansweredModals.back().find("Il test dell'OpenGL"), std::string::npos) << unansweredModals.back();
    delete view;
    render::gl::CGLContext::ForceFailure(false);
}

} // namespace
