// Curves picked through a real view, where the projector answers the nearest angle: where that angle misses
// the curve, the chords still decide, and walls of thickness count.
#include "core/CQUOR.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "platform/geometry/ProjSys.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntTris.h"
#include "select/pick/CEntWindowSelector.h"
#include "support/Drafting.h"
#include "support/ModelEntities.h"
#include "view/CQUORView.h"
#include "view/strategy/CQUORViewSetter.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

class PickerInView : public qor::test::Drafting
{
protected:
    template <class T>
    T& Add()
    {
        krt::Ref<T> ent = qor::test::MakeEnt<T>(*Doc().GetData());
        Table().Add(ent.get());
        return *ent;
    }
    qor::CEnt* PickAt(const PNT_2D& at, double half = 0.3)
    {
        View().RegenView();
        return PickEntity(View(), at, half, half, nullptr, qor::selUnlockedLayersOnly, true);
    }
};

TEST_F(PickerInView, AnArcIsPickedAtItsEndWhereItsCircleIsNearestOutsideItsSweep)
{
    // A quarter arc from (25, 15) to (20, 20): picked just below its start, the circle's nearest angle is about
    // -2.2 degrees, more than one sampling step before the sweep.
    qor::CEntArc& arc = Add<qor::CEntArc>();
    arc.SetArc({20, 15, 0}, 5, 0, std::numbers::pi / 2);
    EXPECT_EQ(PickAt({25.2, 14.8}), &arc);
    EXPECT_EQ(PickAt({20.0, 19.9}), &arc);
    EXPECT_EQ(PickAt({15.0, 15.0}), nullptr) << "the rest of its circle is not drawn";
}

TEST_F(PickerInView, ACrossingWindowFindsTheCircleItCuts)
{
    // The window (23, 10)-(30, 12) cuts the circle near (23.5, 11.5), though the circle's point nearest the
    // window's centre lies above the window.
    qor::CEntCircle& circle = Add<qor::CEntCircle>();
    circle.SetCircle({20, 15, 0}, 5);
    View().RegenView();
    CEntWindowSelector crossing(&View(), {23, 10, 30, 12}, true, nullptr, qor::selUnlockedLayersOnly, true);
    EXPECT_EQ(crossing.Select(), &circle);
    CEntWindowSelector away(&View(), {26, 10, 30, 12}, true, nullptr, qor::selUnlockedLayersOnly, true);
    EXPECT_EQ(away.Select(), nullptr);
}

TEST_F(PickerInView, TheTopOfACirclesWallIsPickedInAFrontView)
{
    qor::CEntCircle& circle = Add<qor::CEntCircle>();
    circle.SetCircle({20, 15, 0}, 5);
    circle.SetThickness(3);
    SetPresetViewFront(View());
    const krt::geom::CProjSys& front = GetProjSys(View());
    PNT_2D top, foot;
    ASSERT_TRUE(front.ProjectToPlane({20, 10, 3}, top));
    ASSERT_TRUE(front.ProjectToPlane({20, 10, 0}, foot));
    // Between two of the wall's vertical edges (the chords' points stand 0.49 apart there), with a small box.
    const double half = 0.1;
    const PNT_2D along(0.25, 0);
    EXPECT_EQ(PickAt(top + along, half), &circle);
    EXPECT_EQ(PickAt(foot + along, half), &circle);
    EXPECT_EQ(PickAt((top + foot) / 2.0 + along, half), nullptr) << "no wall face is drawn";
}

TEST_F(PickerInView, ATriangulationInPerspectiveIsPickedWhereItIsDrawn)
{
    {
        CQUORViewSetter setter(&View(), true);
        setter.SetPerspective(100, -90, 1e6);
    }
    const krt::geom::CProjSys& eye = GetProjSys(View());
    ASSERT_TRUE(eye.IsPerspective());
    // A square 10 to 20 in view x and y, 100 beyond the projection plane: seen at half its size, 5 to 10.
    qor::CTris tris;
    for (const auto& [x, y] : {std::pair{10.0, 10.0}, {20.0, 10.0}, {10.0, 20.0}, {20.0, 20.0}})
        tris.AddVertex(eye.ToWorld({x, y, 100}));
    tris.AddTriangle(0, 1, 2);
    tris.AddTriangle(1, 3, 2);
    qor::CEntTris& ground = Add<qor::CEntTris>();
    ground.SetTris(tris);
    EXPECT_EQ(PickAt({7.5, 7.5}, 0.1), &ground);
    EXPECT_EQ(PickAt({15, 15}, 0.1), nullptr) << "where it would lie undivided";
}

} // namespace
