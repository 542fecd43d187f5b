#include "WindowTestSupport.h"

#include "platform/window/GDC.h"
#include "platform/window/GInput.h"

#include <gmock/gmock.h>

#include <QtGui/QPixmap>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace krt::test {
namespace {

// Runs at the screen's own ratio, and once more with two device pixels to a Qt pixel (see CMakeLists.txt): the
// window's picture, its points and its copy to the screen are all in device pixels, one image pixel to one screen
// pixel.
TEST(HighDensity, OneImagePixelIsOneScreenPixel)
{
    RecordingWindow window;
    window.resize(50, 40);
    window.show();
    ProcessEvents();
    const double ratio = window.DevicePixelRatio();
    if (const char* expected = std::getenv("QOR_EXPECTED_PIXEL_RATIO")) {
        double value = 0;
        std::from_chars(expected, expected + std::strlen(expected), value);
        EXPECT_EQ(ratio, value);
    }
    const QSize device(static_cast<int>(50 * ratio), static_cast<int>(40 * ratio));
    EXPECT_EQ(window.getClientRect().size(), device);
    EXPECT_EQ(window.Surface().Size(), device);

    window.log.clear();
    GInput::Move(window, {37, 21});
    EXPECT_THAT(window.log, testing::ElementsAre("move 0 37,21"));

    {
        GDC dc(window);
        dc.FillRect(window.getClientRect(), GBrush(GColor(0, 0, 0)));
        dc.SelectPen(GPen(GColor(255, 255, 255)));
        dc.MoveTo({7, 0});
        dc.LineTo({7, device.height()});
    }
    const QImage shot = window.grab().toImage();
    ASSERT_EQ(shot.size(), device);
    EXPECT_EQ(GColor::FromRgb(shot.pixel(7, 5)), GColor(255, 255, 255));
    EXPECT_EQ(GColor::FromRgb(shot.pixel(6, 5)), GColor(0, 0, 0));
    EXPECT_EQ(GColor::FromRgb(shot.pixel(8, 5)), GColor(0, 0, 0));
}

} // namespace
} // namespace krt::test
