// The view's state through typed view commands: previous views, and the grips, which are kept in the projection
// plane and must follow every projection change.
#include "core/CQUOR.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "operations/grips/CGripHandler.h"
#include "operations/grips/IGrip.h"
#include "platform/geometry/WndVpt.h"
#include "platform/window/GInput.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "support/KeptLists.h"
#include "support/PictureCompare.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class ViewCommands : public qor::test::Drafting
{
protected:
    double Width() const
    {
        const krt::geom::RECT_2D& window = View().GetWndVpt()->GetWindowRect();
        return window.xmax - window.xmin;
    }
    void TypeTimes(const char* command, int times)
    {
        for (int i = 0; i < times; ++i)
            Type(command);
    }
};

TEST_F(ViewCommands, PreviousViewStepsBackThroughTheLastTenAndThenStaysPut)
{
    View().ClearMementoStack();
    const double width = Width();
    TypeTimes("_zoomin⏎", 12);
    EXPECT_NEAR(Width(), width / 4096, width * 1e-12);
    EXPECT_EQ(View().GetNoMementos(), 10u);
    TypeTimes("_zoompr⏎", 10);
    EXPECT_NEAR(Width(), width / 4, width * 1e-12);
    EXPECT_EQ(View().GetNoMementos(), 0u);
    Type("_zoompr⏎");
    EXPECT_NEAR(Width(), width / 4, width * 1e-12);
    EXPECT_EQ(View().GetNoMementos(), 0u);
}

// Going back to a view the picture was once drawn for: the real-time pan's "previous view" after a drag, and the
// previous-view command after a pan. After these view changes (map coordinates, extents and back, top view, a
// wheel notch out) the lists' window holds the window left and the one restored alike, so nothing but the
// restored window itself tells that the picture moved; the picture kept for the window left would put snaps,
// picks and the crosshair off the lines under them.
TEST_F(ViewCommands, GoingBackToAViewShowsItsPictureAndNotTheOneOfTheWindowLeft)
{
    Type("_line⏎1500010,5000010⏎1500020,5000015⏎⏎");
    Type("_circle⏎1500015,5000012⏎15⏎");
    ZoomExtents(View());
    Type("_zoompr⏎");
    Type("_3dtop⏎");
    krt::GInput::Wheel(View(), QPoint(127, 257), -120);
    const auto pictureAt = [&] {
        View().UpdateWindow();
        return View().Surface().Front().copy();
    };
    // Curves keep the chords of the zoom their lists were built at: built at this one, the pictures compare.
    qor::test::Regenerated(View());
    const krt::geom::RECT_2D window = View().GetWndVpt()->GetWindowRect();
    const auto expectTheStartView = [&] {
        const QImage kept = pictureAt();
        EXPECT_EQ(View().GetWndVpt()->GetWindowRect().xmin, window.xmin);
        const QImage regenerated = qor::test::Regenerated(View()).second;
        EXPECT_TRUE(qor::test::SamePixels(kept, regenerated)) << "the picture of the window left";
    };
    {
        SCOPED_TRACE("real-time pan, back to where it started");
        Type("_panrt⏎");
        const QPoint from(366, 187), to(172, 1);
        krt::GInput::Move(View(), from);
        krt::GInput::Press(View(), from);
        krt::GInput::Move(View(), (from + to) / 2);
        krt::GInput::Move(View(), to);
        krt::GInput::Release(View(), to);
        pictureAt();
        ASSERT_NE(View().GetWndVpt()->GetWindowRect().xmin, window.xmin) << "the drag pans";
        krt::ModalSeam::Scope previous(
            [](krt::ModalRequest& request) { return request.kind == krt::ModalRequest::Kind::PopupMenu ? 40034 : 0; });
        krt::GInput::Move(View(), QPoint(220, 19));
        krt::GInput::Click(View(), QPoint(220, 19), Qt::RightButton);
        expectTheStartView();
        Esc();
    }
    {
        SCOPED_TRACE("previous view after a pan");
        View().ClearMementoStack();
        Type("_pan⏎1500015,5000012⏎1500005,5000003⏎");
        pictureAt();
        ASSERT_NE(View().GetWndVpt()->GetWindowRect().xmin, window.xmin);
        ASSERT_EQ(View().GetNoMementos(), 1u);
        Type("_zoompr⏎");
        expectTheStartView();
    }
}

TEST_F(ViewCommands, GripsFollowPresetViewsAndPreviousViews)
{
    Type("_line⏎10,10⏎20,15⏎⏎");
    Click({15, 12.5, 0});
    const CGripHandler& grips = Doc().GetGripHandler();
    ASSERT_EQ(grips.GetNoGrips(), 3u);
    ASSERT_EQ(View().GetNoGrips(), 3u);
    const auto expectGripsWhereTheProjectionPutsThem = [&] {
        for (std::uint32_t i = 0; i < grips.GetNoGrips(); ++i) {
            krt::geom::PNT_3D position;
            krt::geom::PNT_2D projected;
            ASSERT_TRUE(View().GetProjector()->To2D(grips.GetGrip(i)->GetPos(position), projected));
            EXPECT_NEAR(View().GetGripPos(i).x, projected.x, 1e-9) << i;
            EXPECT_NEAR(View().GetGripPos(i).y, projected.y, 1e-9) << i;
        }
    };
    // The line rises 5 in plan: the spread of its grips in y.
    const auto rise = [&] {
        double low = View().GetGripPos(0).y;
        double high = low;
        for (std::uint32_t i = 1; i < View().GetNoGrips(); ++i) {
            low = std::min(low, View().GetGripPos(i).y);
            high = std::max(high, View().GetGripPos(i).y);
        }
        return high - low;
    };
    ASSERT_NEAR(rise(), 5.0, 1e-9);
    for (const char* command : {"_3dfront⏎", "_3dswiso⏎", "_zoompr⏎", "_zoompr⏎"}) {
        SCOPED_TRACE(command);
        Type(command);
        expectGripsWhereTheProjectionPutsThem();
    }
    EXPECT_NEAR(rise(), 5.0, 1e-9); // back in plan
}

// Delete erases the selection as the erase command does; without a selection it is a key like any other.
TEST_F(ViewCommands, DeleteErasesTheSelection)
{
    Type("_line⏎10,10⏎20,15⏎⏎");
    View().DispatchKey(krt::wm::KeyDown, krt::vk::Delete, 1, 0);
    EXPECT_EQ(Entities().size(), 1u);
    Click({15, 12.5, 0});
    View().DispatchKey(krt::wm::KeyDown, krt::vk::Delete, 1, 0);
    EXPECT_TRUE(Entities().empty());
    EXPECT_TRUE(Undo());
    EXPECT_EQ(Entities().size(), 1u);
}

} // namespace
