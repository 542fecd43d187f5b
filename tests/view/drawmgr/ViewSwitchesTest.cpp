// The switches a user throws on a painted view: the graphics hidden and shown, and shade modes, the refused one
// included. Each is judged by the picture and by what the view reports afterwards.
#include "core/api/ViewApi.h"
#include "resources/strings/Str.h"
#include "support/Drafting.h"
#include "view/CQUORView.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <algorithm>

namespace {

class ViewSwitches : public qor::test::Drafting
{
protected:
    QImage Picture()
    {
        View().UpdateWindow();
        return View().Surface().Front().copy();
    }
    // Pixels of the picture that differ from the background (its top-left corner, where nothing is drawn).
    static int Drawn(const QImage& picture)
    {
        const QRgb background = picture.pixel(0, 0);
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += picture.pixel(x, y) != background ? 1 : 0;
        return n;
    }
};

TEST_F(ViewSwitches, GraphOffHidesEveryEntityUntilGraphOn)
{
    Type("_line⏎5,5⏎35,25⏎⏎_circle⏎20,15⏎5⏎");
    ASSERT_EQ(Entities().size(), 2u);
    const int shown = Drawn(Picture());
    ASSERT_GT(shown, 300);

    Type("_graphoff⏎");
    EXPECT_EQ(Drawn(Picture()), 0);
    // Hidden graphics stay hidden through a regeneration.
    RegenView(View());
    EXPECT_EQ(Drawn(Picture()), 0);

    Type("_graphon⏎");
    EXPECT_EQ(Drawn(Picture()), shown);
}

TEST_F(ViewSwitches, ARefusedShadeModeWarnsAndFallsBackToWireframe)
{
    Type("_line⏎5,5⏎35,25⏎⏎");
    const int wireframe = Drawn(Picture());
    ASSERT_GT(wireframe, 0);
    Type("_shadeflat⏎");
    Picture();
    ASSERT_EQ(GetViewShadeMode(View()), 3);

    Type("_shadegourand⏎");
    const std::string warning = qor::LoadStr(qor::Str::ShadeModeNotSupported).str();
    EXPECT_EQ(std::count(unansweredModals.begin(), unansweredModals.end(), warning), 1);
    EXPECT_EQ(GetViewShadeMode(View()), 0);
    EXPECT_EQ(Drawn(Picture()), wireframe);

    // The fallback is a real mode: flat is a change again, and so is wireframe after it.
    Type("_shadeflat⏎");
    EXPECT_EQ(GetViewShadeMode(View()), 3);
    Type("_shade2dwf⏎");
    EXPECT_EQ(GetViewShadeMode(View()), 0);
    EXPECT_EQ(Drawn(Picture()), wireframe);
    EXPECT_EQ(std::count(unansweredModals.begin(), unansweredModals.end(), warning), 1);
}

} // namespace
