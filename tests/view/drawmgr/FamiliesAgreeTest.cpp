// The OpenGL family draws a view as the raster family does: the same scene, before and after an edit and its
// undo, within a pixel where the two rasterisers round differently.
#include "core/CSystemVars.h"
#include "core/api/EntityCreation.h"
#include "core/api/ViewApi.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "platform/geometry/PntCld.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/render/IRenderer.h"
#include "platform/render/gl/CGLContext.h"
#include "platform/window/GWnd.h"
#include "support/Drafting.h"
#include "support/OpenGLTesting.h"
#include "support/PictureCompare.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

namespace {

using krt::geom::PNT_3D;

// What one picture lights and the other does not; the background is the colour of the first one's corner.
int Unmatched(const QImage& a, const QImage& b)
{
    return qor::test::Unmatched(a, b, a.pixel(0, 0));
}

// The fixture's view draws with the raster family; a second view of the same document, of the same size and
// window, draws with OpenGL.
class FamiliesAgree : public qor::test::Drafting
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        if (!qor::test::EnableOpenGL())
            GTEST_SKIP() << "no OpenGL 3.3 context on this display";
        CSystemVars::GetInstance().SetUseOpenGL(true);
        auto* frame = dynamic_cast<krt::GWnd*>(View().parentWidget());
        ASSERT_NE(frame, nullptr);
        m_openGL = CreateNewView(Doc(), nullptr, nullptr, false, frame, nullptr, 0, true, false);
        ASSERT_NE(m_openGL, nullptr);
        m_openGL->setGeometry(View().geometry());
        m_openGL->show();
        SetViewWindowRect(*m_openGL, krt::geom::RECT_2D(0.0, 0.0, (kViewWidth - 1) / kPixelsPerUnit,
                                                        (kViewHeight - 1) / kPixelsPerUnit));
        SetViewUcsOn(*m_openGL, false);
    }
    void TearDown() override
    {
        delete std::exchange(m_openGL, nullptr);
        render::gl::CGLContext::SetEnabled(false);
        Drafting::TearDown();
    }
    static QImage Picture(CQUORView& view)
    {
        view.RedrawView();
        view.UpdateWindow();
        return view.Surface().Front().copy();
    }
    // Both pictures, raster first.
    std::pair<QImage, QImage> Pictures() { return {Picture(View()), Picture(*m_openGL)}; }

    CQUORView* m_openGL = nullptr;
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

TEST_F(FamiliesAgree, SpaceSceneInWireframeAndFlatShaded)
{
    Type("_line⏎2,2⏎12,2⏎12,9⏎⏎_circle⏎20,15⏎4⏎_arc⏎26,5⏎30,9⏎34,5⏎");
    const krt::Ref<krt::CPntCld> cloud = krt::MakeRef<krt::CPntCld>(PNT_3D{5.0, 20.0, 0.0});
    for (int i = 0; i < 40; ++i)
        cloud->AddPnt({5.0 + (i % 8), 20.0 + (i / 8), 0.5 * (i % 3)});
    cloud->ComputeTree();
    Table().Add(CreateEntPntCld(Doc(), cloud.get()).get(), true);
    qor::CTris tris;
    tris.AddTriangle(tris.AddVertex({22, 20, 0}), tris.AddVertex({32, 20, 3}), tris.AddVertex({27, 28, 6}));
    tris.AddTriangle(tris.AddVertex({32, 20, 3}), tris.AddVertex({38, 26, 0}), tris.AddVertex({27, 28, 6}));
    Table().Add(CreateEntTris(Doc(), &tris).get(), true);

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
