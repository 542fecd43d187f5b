// The 3D strategy of a real view: preset views frame the drawing, the memento compares the projection's axes
// only, a refused shade mode warns and falls back, and a mouse position becomes a point on the current UCS.
#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/ViewApi.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"
#include "resources/strings/Str.h"
#include "support/Drafting.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/strategy/CQUORViewSetter.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using krt::geom::CProjSys;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::RECT_2D;
using krt::geom::VECTOR_3D;

class ViewStrategy : public qor::test::Drafting
{
protected:
    IQUORViewStrategy& Strategy() const { return *View().GetViewStrategy(); }
    RECT_2D Window() const { return GetViewWndVpt(View()).GetWindowRect(); }
    static PNT_2D Seen(const CProjSys& proj, const PNT_3D& world)
    {
        PNT_2D seen;
        EXPECT_TRUE(proj.ProjectToPlane(world, seen));
        return seen;
    }
};

TEST_F(ViewStrategy, PresetViewsFrameTheDrawingOrTheUnitCube)
{
    // An empty drawing: the cube from (-1, -1, -1) to (1, 1, 1), seen from above.
    SetPresetViewTop(View());
    const RECT_2D empty = Window();
    EXPECT_TRUE(empty.inside(Seen(GetProjSys(View()), {-1, -1, 0})));
    EXPECT_TRUE(empty.inside(Seen(GetProjSys(View()), {1, 1, 0})));
    EXPECT_LT(std::min(empty.width(), empty.height()), 2.0 + 1e-9); // framed tightly, not left at (0,0)-(40,30)

    // A drawing at map coordinates, seen south-west isometric: turned, and every corner of it in the window.
    Type("_line⏎600000,5000000,0⏎600100,5000050,20⏎⏎");
    SetPresetViewSWIso(View());
    const CProjSys& iso = GetProjSys(View());
    EXPECT_NEAR(iso.GetZAxis().x, VECTOR_3D(1, 1, -1).Normalized().x, 1e-12);
    EXPECT_NEAR(iso.GetZAxis().z, VECTOR_3D(1, 1, -1).Normalized().z, 1e-12);
    const PNT_3D corners[] = {PNT_3D(600000, 5000000, 0), PNT_3D(600100, 5000050, 20), PNT_3D(600100, 5000000, 0),
                              PNT_3D(600000, 5000050, 20)};
    // The eye stands in front of the drawing: its nearest corner lies beyond the projection plane.
    EXPECT_GT(iso.ToRefSys({600000, 5000000, 20}).z, 0.0);
    // Every rendition the manager has frames the whole drawing.
    CQuorViewDrawMgr& drawer = *GetViewDrawMgr(View());
    for (const bool openGL : {false, true}) {
        const krt::geom::CWndVpt* viewport = drawer.GetFamilyWndVpt(openGL);
        if (viewport == nullptr)
            continue;
        for (const PNT_3D& corner : corners)
            EXPECT_TRUE(viewport->GetWindowRect().inside(Seen(iso, corner)))
                << openGL << ": " << corner.x << " " << corner.y << " " << corner.z;
    }
}

TEST_F(ViewStrategy, MementoComparesTheProjectionsAxesAndRestoresThem)
{
    const krt::Ref<krt::IMemento> plan = Strategy().CreateMemento();
    const CProjSys before = GetProjSys(View());
    {
        CQUORViewSetter setter(&View(), true);
        setter.SetPerspective(100, -50, 1e6);
    }
    ASSERT_TRUE(GetProjSys(View()).IsPerspective());
    EXPECT_FALSE(Strategy().HasChanged(*plan)) << "perspective and clip planes are not compared";

    {
        CQUORViewSetter setter(&View(), true);
        setter.SetViewSys({0, 0, 0}, VECTOR_3D::VctYAxis, VECTOR_3D(-1, 0, 0));
    }
    EXPECT_TRUE(Strategy().HasChanged(*plan));
    Strategy().SetMemento(*plan);
    EXPECT_FALSE(Strategy().HasChanged(*plan));
    EXPECT_EQ(GetProjSys(View()).GetXAxis(), before.GetXAxis());
    EXPECT_EQ(GetProjSys(View()).GetYAxis(), before.GetYAxis());
    EXPECT_EQ(GetProjSys(View()).GetOrigin(), before.GetOrigin());
}

TEST_F(ViewStrategy, ARefusedShadeModeWarnsOnceAndFallsBackToWireframe)
{
    const std::string warning = qor::LoadStr(qor::Str::ShadeModeNotSupported).str();
    SetViewShadeMode(View(), 3);
    EXPECT_EQ(GetViewShadeMode(View()), 3);
    EXPECT_TRUE(unansweredModals.empty());

    SetViewShadeMode(View(), 4);
    EXPECT_THAT(unansweredModals, testing::ElementsAre(warning));
    EXPECT_EQ(GetViewShadeMode(View()), 0);
    // The view still draws and changes: flat again is a change that is applied.
    View().ClearMementoStack();
    SetViewShadeMode(View(), 3);
    EXPECT_EQ(GetViewShadeMode(View()), 3);
    EXPECT_EQ(View().GetNoMementos(), 1u);
    // The same mode with the same OpenGL setting does nothing.
    SetViewShadeMode(View(), 3);
    EXPECT_EQ(View().GetNoMementos(), 1u);
    EXPECT_EQ(unansweredModals.size(), 1u);
}

TEST_F(ViewStrategy, MousePositionsBecomePointsOfTheCurrentUcs)
{
    const auto toUcs = [&](QPoint pixel, double elevation) {
        PNT_3D ucs, world;
        Strategy().ScreenToUcsPoint(pixel.x(), pixel.y(), elevation, ucs, world);
        return std::pair{ucs, world};
    };
    const QPoint pixel = Pixel({12.5, 7.5, 0});
    const struct
    {
        const char* what;
        VECTOR_3D x, y;
    } ucses[] = {
        {"world", VECTOR_3D::VctXAxis, VECTOR_3D::VctYAxis},
        {"tilted about x", VECTOR_3D::VctXAxis, VECTOR_3D(0, std::cos(0.5), std::sin(0.5))},
        {"turned and moved", VECTOR_3D(0, 1, 0), VECTOR_3D(-1, 0, 0)},
    };
    for (const auto& c : ucses) {
        SCOPED_TRACE(c.what);
        SetCurUcs(Doc(), {3, 4, 5}, c.x, c.y);
        const auto [ucs, world] = toUcs(pixel, 2.0);
        // On the UCS plane at the elevation, and under the mouse.
        EXPECT_NEAR(ucs.z, 2.0, 1e-9);
        EXPECT_NEAR(GetCurUcsRefSys(Doc()).ToWorld(ucs).dist(world), 0.0, 1e-9);
        const PNT_2D seen = Seen(GetProjSys(View()), world);
        EXPECT_NEAR(seen.x, 12.5, 1e-9);
        EXPECT_NEAR(seen.y, 7.5, 1e-9);
    }

    // A UCS seen edge-on: the point at that depth of the projection, still under the mouse.
    SetCurUcs(Doc(), {0, 0, 0}, VECTOR_3D::VctXAxis, VECTOR_3D::VctZAxis);
    const auto [ucs, world] = toUcs(pixel, 2.0);
    EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y) && std::isfinite(world.z));
    EXPECT_NEAR(GetProjSys(View()).ToRefSys(world).z, 2.0, 1e-9);
    EXPECT_NEAR(Seen(GetProjSys(View()), world).x, 12.5, 1e-9);
    EXPECT_NEAR(GetCurUcsRefSys(Doc()).ToWorld(ucs).dist(world), 0.0, 1e-9);
}

} // namespace
