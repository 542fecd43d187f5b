/*
 * Puts named formats on the clipboard and reads them back, then feeds pen events to the
 * digitizer's listeners. Both work through static calls on GClipboard and DigitizerInput, so what
 * one test leaves there the next one finds. A listener hears events until its Connection is
 * disconnected, and the last test leaves one connected until the process exits.
 */
#include "WindowTestSupport.h"

#include "platform/window/DigitizerInput.h"
#include "platform/window/GClipboard.h"

#include <gmock/gmock.h>

#include <QtGui/QPointingDevice>
#include <QtGui/QTabletEvent>
#include <QtWidgets/QApplication>

#include <string>
#include <vector>

namespace krt::test {
namespace {

using testing::ElementsAre;
using testing::Field;

TEST(Clipboard, FormatsAreOrderedNamedRawBytes)
{
    // The length is given because the bytes hold a zero: six characters, then 0, 1 and 255 make 9,
    // where a plain literal would stop at 6.
    const std::string binary("AC1015\0\x01\xff", 9);
    GClipboard::Set({{"application/x-qor-entities", binary}, {std::string(GClipboard::kText), "LINE 0,0 10,0"}});
    const std::vector<ClipboardFormat> formats = GClipboard::Formats();
    ASSERT_EQ(formats.size(), 2u);
    EXPECT_EQ(formats[0].name, "application/x-qor-entities");
    EXPECT_EQ(formats[0].bytes, binary);
    EXPECT_EQ(formats[1].name, "CF_TEXT");
    EXPECT_EQ(GClipboard::Get("CF_TEXT"), "LINE 0,0 10,0");
    EXPECT_TRUE(GClipboard::Has("application/x-qor-entities"));
    EXPECT_EQ(GClipboard::Get("image/png"), std::nullopt);

    // SetText replaces the whole content: the entities set above go with the old text.
    GClipboard::SetText("Quota à 5000000");
    EXPECT_EQ(GClipboard::Get("CF_TEXT"), "Quota à 5000000");
    EXPECT_FALSE(GClipboard::Has("application/x-qor-entities"));
    GClipboard::Clear();
    EXPECT_FALSE(GClipboard::Has("CF_TEXT"));
}

TEST(Digitizer, TabletEventsAndInjectedOnesReachTheListeners)
{
    std::vector<DigitizerEvent> seen;
    DigitizerInput::Connection connection = DigitizerInput::Listen([&](const DigitizerEvent& e) { seen.push_back(e); });
    DigitizerInput::Inject({120, 340, 2, true, 0.5});

    QWidget pad;
    const QPointF at(12.25, 3.5);
    for (const QEvent::Type type : {QEvent::TabletMove, QEvent::TabletPress, QEvent::TabletRelease}) {
        QTabletEvent event(type, QPointingDevice::primaryPointingDevice(), at, at, 0.75, 0, 0, 0, 0, 0, Qt::NoModifier,
                           type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                           type == QEvent::TabletPress ? Qt::LeftButton : Qt::NoButton);
        QApplication::sendEvent(&pad, &event);
    }
    connection.Disconnect();
    // Sent after the disconnection, so it must not be heard: one injected event and three tablet
    // events make the 4 expected below.
    DigitizerInput::Inject({1, 1, -1, false, 0});

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].x, 120);
    EXPECT_EQ(seen[0].button, 2);
    // A move is button -1; positions are hundredths of a device pixel.
    EXPECT_EQ(seen[1].button, -1);
    // 12.25 x 100 is 1225 and 3.5 x 100 is 350: the fraction survives in a whole number.
    EXPECT_EQ(seen[1].x, 1225);
    EXPECT_EQ(seen[1].y, 350);
    EXPECT_DOUBLE_EQ(seen[1].pressure, 0.75);
    EXPECT_THAT(seen, ElementsAre(Field(&DigitizerEvent::pressed, true), Field(&DigitizerEvent::button, -1),
                                  Field(&DigitizerEvent::pressed, true), Field(&DigitizerEvent::pressed, false)));
    EXPECT_EQ(seen[3].button, 1);
    EXPECT_FALSE(DigitizerInput::HasListeners());
}

// A listener of the process's life, as the controller's digitizer is: made before the first listener, it is
// destroyed after the listeners' registry at exit and must still disconnect safely.
DigitizerInput::Connection g_lifelong;

TEST(Digitizer, AConnectionOutlivingTheRegistryDisconnectsAtExit)
{
    // Stays connected when the test ends, so a test that expects HasListeners() to be false has to
    // run before this one.
    g_lifelong = DigitizerInput::Listen([](const DigitizerEvent&) {});
    EXPECT_TRUE(g_lifelong.IsConnected());
}

} // namespace
} // namespace krt::test
