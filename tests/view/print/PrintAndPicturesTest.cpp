// Pictures and printer pages of a document with a real view: what a picture leaves out, and what a printer
// drawing manager needs before it is made.
#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DrawMgrApi.h"
#include "core/api/ViewApi.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "support/Drafting.h"
#include "support/ModelEntities.h"
#include "view/CQUORView.h"
#include "view/print/OffscreenImages.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <limits>

namespace {

using krt::geom::RECT_2D;

// Both helpers take world heights, so a test can draw a line at some y and then count the lit
// pixels at that same y.
class PrintAndPictures : public qor::test::Drafting
{
protected:
    // A red line across the drawing at height y (world), in the given drawing.
    void AddLine(qor::CDrawing& drawing, double y)
    {
        qor::CEntLine* line = qor::test::AddNewEnt<qor::CEntLine>(*Doc().GetData(), drawing);
        line->SetColor(1);
        // The line starts at x 2 and lies well below the top, which keeps it clear of pixel (0,
        // 0), the one LitInRow takes as the background.
        line->SetLine({2, y, 0}, {38, y, 0});
    }
    // The lit pixels of picture row of world height y.
    static int LitInRow(const QImage& picture, double y)
    {
        // Picture rows count downwards from world height 30, so y 10 lies 20 units below the top
        // and y 20 lies 10 units below it. This holds only for a picture whose window has its top
        // at 30 and whose scale is kPixelsPerUnit.
        const int row = static_cast<int>(std::lround((30.0 - y) * kPixelsPerUnit));
        const QRgb background = picture.pixel(0, 0);
        int lit = 0;
        for (int x = 0; x < picture.width(); ++x)
            lit += picture.pixel(x, row) != background ? 1 : 0;
        return lit;
    }
};

TEST_F(PrintAndPictures, APictureLeavesOutTheEntitiesOfHiddenDrawings)
{
    qor::CDrawingManager& drawings = Doc().GetData()->GetDrawingManager();
    qor::CDrawing* shown = drawings.GetDrawingAtPos(0);
    qor::CDrawing* hidden = drawings.AddDrawing(0, "Strato nascosto", true, false, false, false);
    ASSERT_TRUE(shown && hidden);
    AddLine(*shown, 10);
    AddLine(*hidden, 20);
    const RECT_2D window = GetViewWndVpt(View()).GetWindowRect();
    QImage picture;
    // This first picture proves that the line at 20 is drawn while its drawing is visible, so the
    // zero expected later can only come from hiding it.
    ASSERT_TRUE(CreateViewDib(Doc(), GetProjSys(View()), window, kViewWidth, kViewHeight, picture));
    EXPECT_GT(LitInRow(picture, 20), 300) << "a visible drawing's line";

    hidden->SetVisible(false);
    ASSERT_TRUE(CreateViewDib(Doc(), GetProjSys(View()), window, kViewWidth, kViewHeight, picture));
    // The line at 10 is counted again because a wholly blank picture would also have nothing at
    // 20.
    EXPECT_GT(LitInRow(picture, 10), 300);
    EXPECT_EQ(LitInRow(picture, 20), 0);
}

// A host that limits what its view shows to one area of the drawing.
class ClippingSink : public IEventNotify
{
public:
    explicit ClippingSink(const RECT_2D& area) : m_area(area) {}
    bool OnQueryClipRect(const CQUORView*, RECT_2D& out) override
    {
        // The area is in the same units as the lines: a top of 15 lets y 10 through and cuts off y
        // 20.
        out = m_area;
        return true;
    }

private:
    RECT_2D m_area;
};

TEST_F(PrintAndPictures, APictureShowsOnlyWhatTheHostAreaOfTheViewHolds)
{
    qor::CDrawing& drawing = *Doc().GetData()->GetDrawingManager().GetDrawingAtPos(0);
    AddLine(drawing, 10);
    AddLine(drawing, 20);
    const RECT_2D window = GetViewWndVpt(View()).GetWindowRect();
    const struct
    {
        RECT_2D area;
        bool low, high;
    } cases[] = {
        {RECT_2D(-100, -100, 100, 15), true, false},
        {RECT_2D(1000, 1000, 1010, 1010), false, false}, // wholly outside the window
    };
    for (const auto& c : cases) {
        ClippingSink sink(c.area);
        View().SetEventNotify(&sink);
        QImage picture;
        const bool made = CreateViewDib(Doc(), GetProjSys(View()), window, kViewWidth, kViewHeight, picture);
        // The sink dies at the end of each pass and a failed ASSERT_TRUE leaves the test at once,
        // so the view must let go of it before anything is checked.
        View().SetEventNotify(nullptr);
        ASSERT_TRUE(made);
        EXPECT_EQ(LitInRow(picture, 10) > 300, c.low) << c.area.ymax;
        EXPECT_EQ(LitInRow(picture, 20) > 0, c.high) << c.area.ymax;
    }
}

TEST_F(PrintAndPictures, APrinterDrawerNeedsAViewAndAPositiveScale)
{
    QImage page(200, 150, QImage::Format_RGB32);
    QPainter painter(&page);
    const RECT_2D window(0, 0, 40, 30);
    const krt::geom::CWndVpt viewport(window, 200, 150);
    // Only the view and the scale vary between calls, so a null result comes from one of those
    // two. The viewport maps 40 by 30 units onto 200 by 150 pixels, 5 pixels to the unit both
    // ways.
    const auto make = [&](CQUORView* view, double scale) {
        return CreatePrinterDrawer(GetProjSys(View()), &painter, 8.0, nullptr, viewport, window, view, scale,
                                   krt::GColor(255, 255, 255));
    };
    // NaN compares false with everything, so a check written as scale <= 0 would let it through;
    // it has to fail a test for scale > 0.
    for (const double scale : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(make(&View(), scale), nullptr) << scale;
    EXPECT_EQ(make(nullptr, 1.0), nullptr);

    // OpenGL is requested first so that the later check shows what making the drawer does to the
    // view's setting.
    View().DoEnableOpenGL(true);
    CQuorViewDrawMgr* drawer = make(&View(), 1.0);
    ASSERT_NE(drawer, nullptr);
    EXPECT_FALSE(View().IsOpenGLEnabled()) << "a page is always drawn the GDI way";
    // The drawer was given a pointer to the local painter, so it is removed while painter and page
    // still exist. Removing null must simply return.
    RemovePrinterDrawer(drawer);
    RemovePrinterDrawer(nullptr);
}

} // namespace
