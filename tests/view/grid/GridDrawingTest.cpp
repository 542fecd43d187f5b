// The two overlays of a view's own: the grid of dots and the UCS icon, read back from the picture of a real view.
#include "core/ControllerFixture.h"

#include "core/api/DocumentSettings.h"
#include "core/api/ViewApi.h"
#include "platform/geometry/WndVpt.h"
#include "support/QtApplication.h"
#include "view/CQUORView.h"
#include "view/strategy/CQUORViewSetter.h"

#include <numbers>

namespace {

// A top view of 201 x 201 pixels at one pixel per unit; world (x, y) is pixel (x - xmin, ymax - y).
class Overlays : public Document
{
protected:
    static constexpr int kSize = 201;

    void SetUp() override
    {
        Document::SetUp();
        view = CreateNewView(*quor, nullptr, nullptr, true, nullptr, nullptr, 0, true, false);
        view->resize(kSize, kSize);
        Show({0.0, 0.0, 200.0, 200.0});
        SetViewUcsOn(*view, false);
        quor->SetActiveView(view, true);
    }
    void TearDown() override
    {
        delete view;
        Document::TearDown();
    }

    void Show(const krt::geom::RECT_2D& window) { SetViewWindowRect(*view, window); }
    QImage Picture()
    {
        view->UpdateWindow();
        return view->Surface().Front().copy();
    }
    static int Count(const QImage& picture, QRgb colour, QRect area = QRect(0, 0, kSize, kSize))
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += picture.pixel(x, y) == colour ? 1 : 0;
        return n;
    }
    static QRgb Rgb(krt::GColor c) { return qRgb(c.Red(), c.Green(), c.Blue()); }
    QRgb GridColour() const { return Rgb(GetClrGrid(*quor)); }
    QRgb IconColour() const { return Rgb(GetClrNo(*quor, 7)); }

    CQUORView* view = nullptr;
};

// Each change of the grid shows at once: the dots are part of the picture.
TEST_F(Overlays, GridDotsStandOnTheLatticeAndThinOutBelowFourPixels)
{
    const QRgb grid = GridColour();
    {
        CQUORViewSetter setter(view, true);
        setter.SetGridBySnap(); // the snap spacing of 10
    }
    QImage picture = Picture();
    EXPECT_EQ(Count(picture, grid), 20 * 20);     // x and y from 0 while below 200
    EXPECT_EQ(picture.pixel(30, 200 - 40), grid); // world (30, 40)
    EXPECT_NE(picture.pixel(35, 200 - 40), grid);

    struct Case
    {
        double spacingX, spacingY;
        int dots;
    } cases[] = {{20, 10, 10 * 20}, {4, 4, 50 * 50}, {3.9, 3.9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spacingX << " x " << c.spacingY);
        SetViewGrid(*view, true, c.spacingX, c.spacingY);
        EXPECT_EQ(Count(Picture(), grid), c.dots);
    }
    SetViewGrid(*view, false, 10, 10);
    EXPECT_EQ(Count(Picture(), grid), 0);
}

TEST_F(Overlays, TurnedLatticeFillsTheWholeWindow)
{
    SetViewGrid(*view, true, 10, 10);
    SetViewSnap(*view, false, 0, 0, 10, 10, std::numbers::pi / 6);
    const QImage picture = Picture();
    const QRgb grid = GridColour();
    // About one dot per 100 square pixels in each quarter, the left ones included.
    for (const QRect quarter :
         {QRect(0, 0, 100, 100), QRect(100, 0, 100, 100), QRect(0, 100, 100, 100), QRect(100, 100, 100, 100)})
        EXPECT_NEAR(Count(picture, grid, quarter), 100, 15) << quarter.x() << "," << quarter.y();
    // The lattice turned by 30 degrees through the snap base: world (10 cos 30, 10 sin 30) is a node.
    EXPECT_EQ(picture.pixel(9, 200 - 5), grid);
}

// Zoomed in to the last digits of a northing of 5,000,000 the grid's step is below the spacing of the
// doubles there: the draw must still end, with dots, straight or turned.
TEST_F(Overlays, GridDrawsAtTheLimitOfPrecisionFarFromTheOrigin)
{
    const double far = 5'000'000.0;
    const double side = 200 * 1e-10; // a pixel of 1e-10, an eighth of the doubles' step at that northing
    Show({far, far, far + side, far + side});
    SetViewGrid(*view, true, 4.2e-10, 4.2e-10);
    for (const double angle : {0.0, std::numbers::pi / 6}) {
        SetViewSnap(*view, false, 10, 10, 0, 0, angle);
        EXPECT_GT(Count(Picture(), GridColour()), 0) << angle;
    }
}

// Seen at a slant the lattice is drawn through the projection; seen edge-on it would be one dense line and is not.
TEST_F(Overlays, SlantedViewsDrawTheProjectedLatticeAndEdgeOnViewsNone)
{
    SetViewGrid(*view, true, 0.25, 0.25);
    SetPresetViewSWIso(*view); // the empty drawing's unit cube fills the view
    const QImage slanted = Picture();
    EXPECT_GT(Count(slanted, GridColour()), 200);
    SetPresetViewFront(*view);
    EXPECT_EQ(Count(Picture(), GridColour()), 0);
}

TEST_F(Overlays, UcsIconStandsAtTheOriginWhenItFitsElseAtTheLowerLeft)
{
    SetViewUcsOn(*view, true);
    const QRgb icon = IconColour();
    // The icon spans 98 pixels: 14 icon units of 7 pixels. Its x arrow runs along icon y = -2, its y arrow
    // along icon x = -2; the origin cross reaches 7 pixels each way.
    Show({-100.0, -100.0, 100.0, 100.0}); // the world origin at pixel (100, 100)
    QImage picture = Picture();
    EXPECT_EQ(picture.pixel(140, 114), icon); // x arrow
    EXPECT_EQ(picture.pixel(86, 60), icon);   // y arrow
    EXPECT_EQ(picture.pixel(105, 100), icon); // the origin cross
    EXPECT_EQ(picture.pixel(95, 100), icon);

    struct Case
    {
        const char* name;
        krt::geom::RECT_2D window;
        bool atOrigin;
    } cases[] = {
        {"at-origin off", {-100.0, -100.0, 100.0, 100.0}, false},
        {"origin at the window's corner", {0.0, 0.0, 200.0, 200.0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetViewUcsAtOrigin(*view, c.atOrigin);
        Show(c.window);
        picture = Picture();
        // The box's lower-left corner 10 pixels from the left and bottom edges: icon (-2, -2) is pixel (17, 184).
        EXPECT_EQ(picture.pixel(17, 150), icon);
        EXPECT_EQ(picture.pixel(50, 184), icon);
        EXPECT_EQ(Count(picture, icon, QRect(0, 0, 201, 90)), 0);  // 98 pixels high, from 191 up
        EXPECT_EQ(Count(picture, icon, QRect(80, 95, 40, 10)), 0); // no origin cross
    }
}

TEST_F(Overlays, UcsIconLettersFollowTheAxisNamesInAnyCase)
{
    SetViewUcsOn(*view, true);
    Show({-100.0, -100.0, 100.0, 100.0});
    const QRgb icon = IconColour();
    // The X letter crosses itself at icon (8, 0), pixel (156, 100); the W of the world system is at icon x 0.
    struct Case
    {
        const char *x, *y, *z;
        bool letters;
    } cases[] = {{"X", "Y", "Z", true}, {"x", "y", "z", true}, {"A", "B", "C", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        quor->SetAxisNames(c.x, c.y, c.z);
        const QImage picture = Picture();
        EXPECT_EQ(picture.pixel(156, 100) == icon, c.letters);
        EXPECT_EQ(Count(picture, icon, QRect(92, 64, 17, 16)) > 0, c.letters); // the W
    }
}

TEST_F(Overlays, UcsSeenEdgeOnShowsTheFramedIconAtTheLowerLeft)
{
    SetViewUcsOn(*view, true);
    SetPresetViewFront(*view);
    const QImage picture = Picture();
    const QRgb icon = IconColour();
    // The 38 x 38 frame, 10 pixels from the left and bottom edges.
    for (const QPoint p : {QPoint(30, 191), QPoint(30, 153), QPoint(10, 170), QPoint(48, 170)})
        EXPECT_EQ(picture.pixel(p), icon) << p.x() << "," << p.y();
    EXPECT_EQ(Count(picture, icon, QRect(50, 0, 151, 201)), 0);
}

} // namespace
