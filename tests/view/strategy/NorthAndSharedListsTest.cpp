// North orientation keeps the view it froze, whatever the calls' order; views that share display lists part
// when one of them changes its projection.
#include "core/CQUOR.h"
#include "core/api/DrawMgrApi.h"
#include "core/api/ViewApi.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"
#include "support/Drafting.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/strategy/CQUORViewSetter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using krt::geom::CProjSys;
using krt::geom::RECT_2D;
using krt::geom::VECTOR_3D;

class NorthAndSharedLists : public qor::test::Drafting
{
protected:
    RECT_2D Window(const CQUORView& view) const { return GetViewWndVpt(view).GetWindowRect(); }
    // The host turns the view by 30 degrees about its centre.
    void Turn()
    {
        CQUORViewSetter setter(&View(), false);
        setter.SetViewSys({0, 0, 0}, VECTOR_3D(std::cos(0.5), std::sin(0.5), 0),
                          VECTOR_3D(-std::sin(0.5), std::cos(0.5), 0));
    }
    static bool SameAxes(const CProjSys& a, const CProjSys& b)
    {
        return a.GetOrigin() == b.GetOrigin() && a.GetXAxis() == b.GetXAxis() && a.GetYAxis() == b.GetYAxis();
    }
};

TEST_F(NorthAndSharedLists, NorthOrientationIgnoresCallsThatChangeNothing)
{
    Type("_line⏎1,1⏎30,20⏎⏎");
    const CProjSys plan = GetProjSys(View());
    const RECT_2D window = Window(View());

    // Off without on: the view stays as it is, not a default projection and viewport.
    SetViewNordOriented(View(), false);
    EXPECT_TRUE(SameAxes(GetProjSys(View()), plan));
    EXPECT_EQ(Window(View()), window);

    // On, turned, on again (which must not save the turned view), off: the first saved view comes back.
    SetViewNordOriented(View(), true);
    Turn();
    ASSERT_FALSE(SameAxes(GetProjSys(View()), plan));
    SetViewNordOriented(View(), true);
    SetViewNordOriented(View(), false);
    EXPECT_TRUE(SameAxes(GetProjSys(View()), plan));
    EXPECT_EQ(Window(View()), window);
    View().UpdateWindow();
    EXPECT_EQ(Entities().size(), 1u);
}

TEST_F(NorthAndSharedLists, AViewThatChangesItsProjectionLeavesTheListsItShared)
{
    // A single view never separates.
    CQuorViewDrawMgr& own = *GetViewDrawMgr(View());
    CDisplayListManager* const alone = GetDLMgr(View());
    EXPECT_FALSE(own.UnshareDisplayList());
    EXPECT_EQ(GetDLMgr(View()), alone);

    // Two independent views on one manager.
    CDisplayListManager* const shared = CreateDLMgr(Doc(), false, 1.0, 0);
    const std::unique_ptr<CQUORView> first(
        CreateNewView(Doc(), shared, nullptr, true, nullptr, nullptr, 0, true, false));
    std::unique_ptr<CQUORView> second(CreateNewView(Doc(), shared, nullptr, true, nullptr, nullptr, 0, true, false));
    shared->SubReference();
    ASSERT_EQ(GetDLMgr(*first), shared);
    ASSERT_EQ(GetDLMgr(*second), shared);
    first->resize(101, 101);
    second->resize(101, 101);

    SetPresetViewFront(*first);
    EXPECT_NE(GetDLMgr(*first), shared) << "the view that turned has lists of its own";
    EXPECT_EQ(GetDLMgr(*second), shared);
    EXPECT_FALSE(SameAxes(GetProjSys(*first), GetProjSys(*second)));
    // What is left is no longer shared: the other view's change keeps its lists.
    SetPresetViewLeft(*second);
    EXPECT_EQ(GetDLMgr(*second), shared);
    // Both still draw what the document holds.
    Type("_line⏎1,1⏎30,20⏎⏎");
    first->UpdateWindow();
    second->UpdateWindow();
    // The lists the first view left go with the second; it draws flat with the lights of its own.
    SetViewShadeMode(*first, 3);
    second.reset();
    first->RegenView();
    first->UpdateWindow();
    EXPECT_EQ(GetViewShadeMode(*first), 3);
}

} // namespace
