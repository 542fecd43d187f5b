// An OpenGL view keeps the model in vertex buffers: an orbit replays them without uploading, and every change of
// the document (an erasure, its undo, a layer's colour, a move) reaches them entity by entity, so that the view
// shows what a raster view of the same document shows.
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/ViewApi.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/render/gl/CGLContext.h"
#include "platform/render/gl/CVertexData.h"
#include "platform/window/GWnd.h"
#include "support/Drafting.h"
#include "support/ModelEntities.h"
#include "support/OpenGLTwin.h"
#include "support/PictureCompare.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <cmath>
#include <numbers>

namespace {

using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

// The fixture's view draws raster; a second view of the same size and window draws with OpenGL.
class BuffersInView : public qor::test::OpenGLTwin
{
protected:
    void SetUp() override
    {
        OpenGLTwin::SetUp();
        if (!IsSkipped())
            ShowSheet(View());
    }
    // What one family lights and the other does not, drawn afresh in both.
    int Unmatched()
    {
        const QImage raster = Picture(View());
        const QImage opengl = Picture(*m_openGL);
        EXPECT_TRUE(m_openGL->GetViewDrawMgr()->UsesOpenGL());
        return qor::test::Unmatched(raster, opengl, raster.pixel(0, 0));
    }
    static int Lit(const QImage& picture)
    {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += picture.pixel(x, y) != picture.pixel(0, 0);
        return n;
    }
    static std::uint64_t Uploaded() { return render::gl::CGLContext::Get()->UploadedBytes(); }
};

TEST_F(BuffersInView, AnOrbitUploadsNothingAndShowsWhatTheRasterViewShows)
{
    Type("_line⏎2,2⏎12,2⏎12,9⏎⏎_circle⏎20,15⏎4⏎_line⏎25,5,0⏎35,20,8⏎⏎");
    // A solid is filled in wireframe too; raised, it shows whether its fill keeps its height.
    auto solid = qor::test::MakeEnt<qor::CEntSolid>(*Doc().GetData());
    solid->SetSolid({krt::geom::PNT_2D{4, 18}, {12, 18}, {12, 26}, {4, 26}}, 6.0);
    Table().Add(solid.get(), true);
    auto text = qor::test::MakeEnt<qor::CEntText>(*Doc().GetData());
    text->SetText(qor::TEXT_3D(qor::CTextContext("Quota 12,5", 2.0),
                               Doc().GetData()->GetDataTables().GetStyleStandard(), {22, 24, 0}));
    Table().Add(text.get(), true);
    ASSERT_LE(Unmatched(), 40);
    const std::uint64_t uploaded = Uploaded();
    // Round the scene's centre, looking down at 30 degrees from the horizon and less.
    const PNT_3D centre{20, 15, 0};
    for (const double turn : {0.3, 1.1, 2.0}) {
        const VECTOR_3D x{std::cos(turn), std::sin(turn), 0.0};
        const VECTOR_3D y = VECTOR_3D{-std::sin(turn) * 0.5, std::cos(turn) * 0.5, std::sqrt(3.0) / 2}.Normalized();
        for (CQUORView* view : {&View(), m_openGL}) {
            SetViewSys(*view, krt::geom::CLeftRefSys(centre, x, y));
            SetViewWindowRect(*view, krt::geom::RECT_2D(-22, -16, 22, 16));
        }
        const QImage opengl = Picture(*m_openGL);
        EXPECT_GT(Lit(opengl), 300) << "turn " << turn;
        // A few dozen pixels of the glyphs round apart.
        EXPECT_LE(Unmatched(), 80) << "turn " << turn;
    }
    EXPECT_EQ(Uploaded(), uploaded) << "an orbit uploaded vertices";
}

TEST_F(BuffersInView, AZoomReplaysWhatTheRasterViewShows)
{
    Type("_line⏎2,2⏎12,2⏎12,9⏎⏎_circle⏎20,15⏎4⏎_pline⏎25,2⏎l⏎0.8⏎0.8⏎35,2⏎35,8⏎⏎");
    auto solid = qor::test::MakeEnt<qor::CEntSolid>(*Doc().GetData());
    solid->SetSolid({krt::geom::PNT_2D{4, 18}, {12, 18}, {12, 26}, {4, 26}}, 0.0);
    Table().Add(solid.get(), true);
    ASSERT_LE(Unmatched(), 40);
    const std::uint64_t uploaded = Uploaded();
    // Near a corner of the lines, the circle's edge, the wide polyline and the solid's corner.
    for (const PNT_3D at : {PNT_3D{12, 2, 0}, PNT_3D{24, 15, 0}, PNT_3D{30, 2, 0}, PNT_3D{12, 18, 0}})
        for (const double half : {4.0, 1.0, 0.25}) {
            for (CQUORView* view : {&View(), m_openGL})
                SetViewWindowRect(
                    *view, krt::geom::RECT_2D(at.x - half * 4 / 3, at.y - half, at.x + half * 4 / 3, at.y + half));
            EXPECT_LE(Unmatched(), 40) << "at " << at.x << ", " << at.y << ", half height " << half;
        }
    EXPECT_EQ(Uploaded(), uploaded);
}

TEST_F(BuffersInView, DashedLinesAlikeThroughAZoomAndAnOrbit)
{
    qor::CData& data = *Doc().GetData();
    qor::CLtypeComplexDashSeq seq;
    seq.AddDashDouble(1.5);
    seq.AddDashDouble(-0.75);
    krt::Ref<qor::CLtype> dashed = qor::CLtype::Create("TRATTEGGIO", {}, seq);
    data.GetDataTables().GetLtypeTable().Add(dashed.get());
    Type("_line⏎2,2⏎32,2⏎⏎_circle⏎20,15⏎6⏎_pline⏎5,20⏎15,28⏎25,22⏎⏎");
    for (qor::CEnt* ent : Entities())
        ent->SetLtype(dashed.get());
    EXPECT_LE(Unmatched(), 40);
    for (CQUORView* view : {&View(), m_openGL})
        SetViewWindowRect(*view, krt::geom::RECT_2D(8, -1, 20, 8));
    EXPECT_LE(Unmatched(), 40) << "zoomed";
    for (CQUORView* view : {&View(), m_openGL}) {
        SetViewSys(*view, krt::geom::CLeftRefSys({20, 15, 0}, {0.8, 0.6, 0}, {-0.3, 0.4, 0.866}));
        SetViewWindowRect(*view, krt::geom::RECT_2D(-22, -16, 22, 16));
    }
    // The ends of a hundred foreshortened dashes round apart by a pixel.
    EXPECT_LE(Unmatched(), 120) << "turned";
}

TEST_F(BuffersInView, AFlatShadedOrbitShowsWhatTheRasterViewShows)
{
    Type("_line⏎2,2⏎12,2⏎12,9⏎⏎_circle⏎8,22⏎5⏎");
    auto face = qor::test::MakeEnt<qor::CEnt3DFace>(*Doc().GetData());
    face->Set3DFace({PNT_3D{15, 5, 0}, PNT_3D{30, 5, 2}, PNT_3D{30, 20, 6}, PNT_3D{15, 20, 1}}, 0);
    Table().Add(face.get(), true);
    for (CQUORView* view : {&View(), m_openGL})
        SetViewShadeMode(*view, 3);
    std::uint64_t uploaded = Uploaded();
    Picture(*m_openGL);
    const std::uint64_t everything = Uploaded() - uploaded;
    const PNT_3D centre{20, 15, 0};
    for (const double turn : {0.3, 1.1, 2.0}) {
        uploaded = Uploaded();
        const VECTOR_3D x{std::cos(turn), std::sin(turn), 0.0};
        const VECTOR_3D y = VECTOR_3D{-std::sin(turn) * 0.5, std::cos(turn) * 0.5, std::sqrt(3.0) / 2}.Normalized();
        for (CQUORView* view : {&View(), m_openGL}) {
            SetViewSys(*view, krt::geom::CLeftRefSys(centre, x, y));
            SetViewWindowRect(*view, krt::geom::RECT_2D(-22, -16, 22, 16));
        }
        EXPECT_LE(Unmatched(), 150) << "turn " << turn;
        // Only the face is recorded again, not the lines and the circle.
        EXPECT_LT((Uploaded() - uploaded) * 4, everything) << "turn " << turn;
    }
}

TEST_F(BuffersInView, ErasureUndoAndALayersColourReachTheBuffers)
{
    qor::CData& data = *Doc().GetData();
    qor::CLayer* layer = qor::AddNewLayer(data, "RECINZIONE");
    layer->SetColor(3);
    Type("_line⏎2,2⏎12,2⏎⏎_circle⏎20,15⏎4⏎");
    qor::CEnt* fence = Entities().front();
    fence->SetLayer(layer);
    // A gate: a block on layer 0 whose line lies on the fence's layer.
    qor::CBlock* block = qor::AddNewBlock(data, "CANCELLO");
    auto bar = qor::test::MakeEnt<qor::CEntLine>(data);
    bar->SetLayer(layer);
    bar->SetLine({0, 0, 0}, {0, 8, 0});
    block->AddEnt(bar.get());
    auto gate = qor::test::MakeEnt<qor::CEntInsert>(data);
    qor::TInsertPlacement placement;
    placement.insertPnt = {30, 5, 0};
    gate->SetInsert(block, placement);
    Table().Add(gate.get(), true);
    ASSERT_LE(Unmatched(), 30);
    const QPoint onFence = Pixel({7, 2, 0});
    const QPoint onGate = Pixel({30, 9, 0});
    EXPECT_EQ(Picture(*m_openGL).pixel(onGate), GetClrNo(Doc(), 3).ToRgb());
    const QPoint onCircle = Pixel({24, 15, 0});
    EXPECT_EQ(Picture(*m_openGL).pixel(onFence), GetClrNo(Doc(), 3).ToRgb());

    layer->SetColor(1);
    EXPECT_EQ(Picture(*m_openGL).pixel(onFence), GetClrNo(Doc(), 1).ToRgb());
    EXPECT_LE(Unmatched(), 30);
    layer->SetOff(true);
    EXPECT_NE(Picture(*m_openGL).pixel(onFence), GetClrNo(Doc(), 1).ToRgb());
    EXPECT_NE(Picture(*m_openGL).pixel(onGate), GetClrNo(Doc(), 1).ToRgb());
    EXPECT_LE(Unmatched(), 30);
    layer->SetOff(false);

    const QRgb circle = Picture(*m_openGL).pixel(onCircle);
    Click({24, 15, 0});
    Type("_erase⏎");
    EXPECT_NE(Picture(*m_openGL).pixel(onCircle), circle);
    EXPECT_LE(Unmatched(), 30);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Picture(*m_openGL).pixel(onCircle), circle);
    EXPECT_LE(Unmatched(), 30);
}

TEST_F(BuffersInView, AnInsertIsRecordedWholeWhateverItsBlockHolds)
{
    // A block of a triangulation and then a line: all of the insert is recorded under the insert, and the
    // primitives that follow the triangulation stay with it.
    qor::CData& data = *Doc().GetData();
    qor::CBlock* block = qor::AddNewBlock(data, "SCARPATA");
    qor::CTris tris;
    tris.AddTriangle(tris.AddVertex({0, 0, 0}), tris.AddVertex({6, 0, 0}), tris.AddVertex({3, 5, 0}));
    block->AddEnt(CreateEntTris(Doc(), &tris).get());
    auto line = qor::test::MakeEnt<qor::CEntLine>(data);
    line->SetLine({0, 8, 0}, {10, 8, 0});
    block->AddEnt(line.get());
    auto insert = qor::test::MakeEnt<qor::CEntInsert>(data);
    qor::TInsertPlacement placement;
    placement.insertPnt = {5, 5, 0};
    insert->SetInsert(block, placement);
    Table().Add(insert.get(), true);
    Type("_line⏎20,20⏎35,25⏎⏎");
    const QPoint onLine = Pixel({10, 13, 0});
    ASSERT_NE(Picture(View()).pixel(onLine), Picture(View()).pixel(0, 0)) << "the raster view shows the line";
    EXPECT_LE(Unmatched(), 30);
    // A replay shows the same.
    for (CQUORView* view : {&View(), m_openGL})
        SetViewWindowRect(*view, krt::geom::RECT_2D(-5.0, -5.0, 35.0, 25.0));
    EXPECT_LE(Unmatched(), 30);
}

TEST_F(BuffersInView, TheFrameThatRecordsShowsWhatItsReplaysShow)
{
    // A filled polygon that is not convex is drawn by the raster family as a picture, again at every frame;
    // a line recorded after it crosses it. Whichever is on top, a replay must not change it.
    qor::CData& data = *Doc().GetData();
    auto polygon = qor::test::MakeEnt<qor::CEntPolygon>(data);
    polygon->SetCtrlPnts({{4, 4, 0}, {20, 4, 0}, {20, 8, 0}, {8, 8, 0}, {8, 20, 0}, {4, 20, 0}});
    polygon->SetFilled(true);
    polygon->SetColor(1);
    Table().Add(polygon.get(), true);
    Type("_line⏎2,6⏎24,6⏎⏎");
    m_openGL->GetDisplayListManager()->GetVertexData()->SetNeedsFullDraw(true);
    const QImage recorded = Picture(*m_openGL);
    ASSERT_GT(Lit(recorded), 100);
    const QImage replayed = Picture(*m_openGL);
    EXPECT_EQ(qor::test::Unmatched(recorded, replayed, recorded.pixel(0, 0)), 0);
    EXPECT_EQ(recorded.pixel(Pixel({14, 6, 0})), replayed.pixel(Pixel({14, 6, 0})));
}

TEST_F(BuffersInView, DashesRecordedFromFarAwayShowWhereTheyLieWhenZoomedIn)
{
    // Dashes of a linetype of the drawing are walked in window pixels: recorded from so far that the line is a
    // pixel, they would come back as that pixel when the view is zoomed in.
    qor::CData& data = *Doc().GetData();
    qor::CLtypeComplexDashSeq seq;
    seq.AddDashDouble(1.5);
    seq.AddDashDouble(-0.75);
    krt::Ref<qor::CLtype> dashed = qor::CLtype::Create("TRATTEGGIO", {}, seq);
    data.GetDataTables().GetLtypeTable().Add(dashed.get());
    Type("_line⏎2,2⏎38,2⏎⏎");
    Entities().front()->SetLtype(dashed.get());
    for (CQUORView* view : {&View(), m_openGL})
        SetViewWindowRect(*view, krt::geom::RECT_2D(-4e6, -3e6, 4e6, 3e6));
    m_openGL->GetDisplayListManager()->GetVertexData()->SetNeedsFullDraw(true);
    Picture(*m_openGL);
    for (CQUORView* view : {&View(), m_openGL})
        SetViewWindowRect(*view, krt::geom::RECT_2D(0, -4, 20, 11));
    ASSERT_GT(Lit(Picture(View())), 100);
    EXPECT_LE(Unmatched(), 20);
}

TEST_F(BuffersInView, LinesReachingBeyondWhatFloatsHoldAreCutAndShown)
{
    // Doubles far beyond the floats of the buffers: lines from the window to 1e39, across and up.
    qor::CData& data = *Doc().GetData();
    for (const PNT_3D far : {PNT_3D{1e39, 2, 0}, PNT_3D{20, 1e39, 0}}) {
        auto line = qor::test::MakeEnt<qor::CEntLine>(data);
        line->SetLine({2, 2, 0}, far);
        Table().Add(line.get(), true);
    }
    m_openGL->GetDisplayListManager()->GetVertexData()->SetNeedsFullDraw(true);
    EXPECT_LE(Unmatched(), 30);
    const render::CVertexData::TContents contents =
        m_openGL->GetDisplayListManager()->GetVertexData()->ReadBack(*render::gl::CGLContext::Get());
    ASSERT_EQ(contents.entities.size(), 2u);
    for (const auto& [entity, vertices] : contents.entities) {
        EXPECT_FALSE(vertices.empty());
        for (const render::CVertexData::TWorldVertex& v : vertices)
            ASSERT_TRUE(std::isfinite(v.world.x) && std::isfinite(v.world.y) && std::isfinite(v.world.z));
    }
}

TEST_F(BuffersInView, AnEntityDrawnAtEachFrameKeepsNothingInTheBuffers)
{
    // A polyline whose wide segment is a band of faces in the world and whose thin one is dashed in window
    // pixels: the whole of it is drawn at each frame, none of it replayed beneath as well.
    qor::CData& data = *Doc().GetData();
    qor::CLtypeComplexDashSeq seq;
    seq.AddDashDouble(1.5);
    seq.AddDashDouble(-0.75);
    krt::Ref<qor::CLtype> dashed = qor::CLtype::Create("TRATTEGGIO", {}, seq);
    data.GetDataTables().GetLtypeTable().Add(dashed.get());
    Type("_pline⏎5,5⏎l⏎0.8⏎0.8⏎25,5⏎l⏎0⏎0⏎25,15⏎⏎");
    ASSERT_EQ(Entities().size(), 1u);
    Entities().front()->SetLtype(dashed.get());
    EXPECT_LE(Unmatched(), 20);
    const render::CVertexData::TContents contents =
        m_openGL->GetDisplayListManager()->GetVertexData()->ReadBack(*render::gl::CGLContext::Get());
    ASSERT_EQ(contents.entities.size(), 1u);
    const auto& [entity, vertices] = *contents.entities.begin();
    EXPECT_TRUE(contents.viewDependent.contains(entity));
    EXPECT_TRUE(vertices.empty()) << vertices.size() << " vertices replayed under the entity drawn again";
    // Drawn at each frame, band and dashes alike, zoomed in as at first.
    for (CQUORView* view : {&View(), m_openGL})
        SetViewWindowRect(*view, krt::geom::RECT_2D(18, 2, 28, 9.5));
    EXPECT_GT(Lit(Picture(View())), 200);
    EXPECT_LE(Unmatched(), 20);
}

} // namespace
