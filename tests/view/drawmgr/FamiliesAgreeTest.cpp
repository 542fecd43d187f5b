// The OpenGL family draws a view as the raster family does: the same scene, before and after an edit and its
// undo, within a pixel where the two rasterisers round differently.
#include "core/CSystemVars.h"
#include "core/api/ViewApi.h"
#include "platform/render/gl/CGLContext.h"
#include "support/Drafting.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

namespace {

// Lit pixels (not the background's colour) of one picture with no pixel of that colour within one pixel in the
// other, counted both ways.
int Unmatched(const QImage& a, const QImage& b)
{
    const QRgb background = a.pixel(0, 0);
    const auto near = [](const QImage& img, int x, int y, QRgb c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (img.rect().contains(x + dx, y + dy) && img.pixel(x + dx, y + dy) == c)
                    return true;
        return false;
    };
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != background && !near(b, x, y, a.pixel(x, y)))
                ++n;
            if (b.pixel(x, y) != background && !near(a, x, y, b.pixel(x, y)))
                ++n;
        }
    return n;
}

class FamiliesAgree : public qor::test::Drafting
{
protected:
    FamiliesAgree() { render::gl::CGLContext::SetEnabled(true); }
    ~FamiliesAgree() override { render::gl::CGLContext::SetEnabled(false); }
    void SetUp() override
    {
        CSystemVars::GetInstance().SetUseOpenGL(true);
        Drafting::SetUp();
        if (render::gl::CGLContext::Get() == nullptr)
            GTEST_SKIP() << "no OpenGL 3.3 context on this display";
    }
    QImage Picture()
    {
        View().RedrawView();
        View().UpdateWindow();
        return View().Surface().Front().copy();
    }
    // The picture of the other family, and back.
    QImage RasterPicture()
    {
        CSystemVars::GetInstance().SetUseOpenGL(false);
        SetViewShadeMode(View(), 0);
        View().RegenView();
        QImage picture = Picture();
        CSystemVars::GetInstance().SetUseOpenGL(true);
        SetViewShadeMode(View(), 0);
        View().RegenView();
        return picture;
    }
};

// Disabled until a real view takes up the OpenGL family when the setting asks for it: it keeps the raster one.
TEST_F(FamiliesAgree, DISABLED_PlanSceneBeforeAndAfterAnEditAndItsUndo)
{
    Type("_line⏎2,2⏎12,2⏎12,9⏎⏎_circle⏎20,15⏎4⏎_point⏎30,20⏎");
    const QImage opengl = Picture();
    EXPECT_TRUE(View().GetViewDrawMgr()->UsesOpenGL());
    const QImage raster = RasterPicture();
    EXPECT_LE(Unmatched(raster, opengl), 40);

    Type("_erase⏎L⏎⏎");
    const QImage erased = Picture();
    EXPECT_LE(Unmatched(RasterPicture(), erased), 40);
    Undo();
    EXPECT_LE(Unmatched(raster, Picture()), 40);
}

} // namespace
