/*
 * Drives windows with injected keys, mouse events and messages, and compares the lines their
 * handlers write to a log with the exact order expected. The fixture puts two recording windows
 * into one shown frame, gives the first the focus and empties both logs, so a test sees only what
 * it caused itself. Injected input is handled before the call returns, while posted messages and
 * the deletion of destroyed windows wait for ProcessEvents(); several tests therefore check both
 * before and after it. The tests without the fixture cover timers, sizes, tool tips, messages to
 * plain Qt widgets, creation and the current message.
 */
#include "WindowTestSupport.h"

#include "platform/window/GFocus.h"
#include "platform/window/GInput.h"
#include "platform/window/InputRouter.h"
#include "platform/window/TickCount.h"

#include <gmock/gmock.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace krt::test {
namespace {

using testing::ElementsAre;

class Input : public testing::Test
{
protected:
    // The order matters: the frame is shown and its events are handled before the focus is set,
    // and the logs are emptied last, because setFocus() itself writes to them.
    void SetUp() override
    {
        frame = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(frame.get());
        first = new RecordingWindow(frame.get(), "first");
        second = new RecordingWindow(frame.get(), "second");
        layout->addWidget(first);
        layout->addWidget(second);
        frame->resize(200, 200);
        frame->show();
        ProcessEvents();
        first->setFocus();
        first->log.clear();
        second->log.clear();
    }
    void TearDown() override
    {
        // Focus is shared by all tests, so it is dropped while the windows still exist. Deleting
        // the frame deletes both windows, and the last ProcessEvents() clears what is still
        // queued.
        GFocus::Set(nullptr);
        frame.reset();
        ProcessEvents();
    }

    std::unique_ptr<QWidget> frame;
    // Owned by the frame as its Qt children, so these pointers are valid until TearDown() resets
    // it.
    RecordingWindow* first = nullptr;
    RecordingWindow* second = nullptr;
};

TEST_F(Input, KeyDownThenCharactersThenKeyUp)
{
    GInput::Key('A');
    GInput::Key(vk::Return);
    GInput::Key(vk::Delete);
    // Key code 65 without Shift gives the character "a", 97. Return has a character, 13, but
    // Delete has none, so its down and up follow each other directly.
    EXPECT_THAT(first->log,
                ElementsAre("down 65", "char 97", "up 65", "down 13", "char 13", "up 13", "down 46", "up 46"));
    EXPECT_TRUE(second->log.empty());
}

TEST_F(Input, CharactersFollowTheTextNotTheKey)
{
    // The text produced decides the character; the key code is the key's, so "%" is never the Left key.
    GInput::Type("%&($à");
    // The key codes 53, 55, 57 and 52 are the digit keys 5, 7, 9 and 4. For "à" there is no key
    // code, so the key messages carry 0, and the character 224 arrives all the same.
    EXPECT_THAT(first->log,
                ElementsAre("down 53", "char 37", "up 53", "down 55", "char 38", "up 55", "down 57", "char 40", "up 57",
                            "down 52", "char 36", "up 52", "down 0", "char 224", "up 0"));
}

TEST_F(Input, ControlKeysAndAlt)
{
    GInput::KeyDown(vk::Control, Qt::ControlModifier);
    EXPECT_TRUE(IsKeyDown(vk::Control));
    // Control turns the letter into a control character, 67 - 64 = 3. With Alt the next key goes
    // through the system handlers instead, with 102 for "f".
    GInput::Key('C', Qt::ControlModifier);
    GInput::KeyUp(vk::Control, Qt::ControlModifier);
    EXPECT_FALSE(IsKeyDown(vk::Control));
    GInput::Key('F', Qt::AltModifier);
    // AltGr as Ctrl+Alt: the character the layout gives, as a plain key.
    GInput::KeyDown('Q', Qt::ControlModifier | Qt::AltModifier, QStringLiteral("@"));
    EXPECT_THAT(first->log, ElementsAre("down 17", "down 67", "char 3", "up 67", "up 17", "sysdown 70", "syschar 102",
                                        "down 81", "char 64"));
}

// Adds to each key-down line whether the key was already down, which the log of the base class
// does not show.
class FlagWindow : public RecordingWindow
{
public:
    using RecordingWindow::RecordingWindow;
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override
    {
        // Has to come first, since it writes the line that log.back() then extends.
        RecordingWindow::OnKeyDown(key, repeat, flags);
        log.back() += flags & kf::WasDown ? " again" : " first";
    }
};

TEST_F(Input, AHeldKeyRepeatsItsKeyDownAndIsReleasedOnce)
{
    // Lives on the stack although it has a parent: it is destroyed at the end of the test, before
    // TearDown() deletes the frame, and so is not deleted twice.
    FlagWindow window(frame.get(), "held");
    window.show();
    window.setFocus();
    window.log.clear();
    GInput::KeyDown(vk::Control, Qt::ControlModifier);
    for (int i = 0; i < 2; ++i) {
        // The last argument marks an auto-repeat release, which can come before each repeated
        // press while a key is held. It must neither reach OnKeyUp nor clear the key state, or the
        // next press would count as a first one.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, QString(), true);
        QCoreApplication::sendEvent(&window, &release);
        EXPECT_TRUE(IsKeyDown(vk::Control));
        GInput::KeyDown(vk::Control, Qt::ControlModifier, QString(), true);
    }
    GInput::KeyUp(vk::Control);
    EXPECT_THAT(window.log, ElementsAre("down 17 first", "down 17 again", "down 17 again", "up 17"));
}

TEST_F(Input, TheCharacterGoesToTheWindowThatGotTheKeyDown)
{
    // The focus moves in the middle of the key-down. The character still belongs to the window
    // that got the key-down, while the later key-up follows the focus to the second window.
    first->onKeyDown = [&](std::uint32_t) { second->setFocus(); };
    GInput::KeyDown('B');
    GInput::KeyUp('B');
    EXPECT_THAT(first->log, ElementsAre("down 66", "killfocus second", "char 98"));
    EXPECT_THAT(second->log, ElementsAre("setfocus first", "up 66"));
}

TEST_F(Input, KeysFollowTheLogicalFocusAtOnce)
{
    // No event loop runs between the change and the key: the key still reaches the new window.
    second->setFocus();
    EXPECT_EQ(GWnd::GetFocus(), second);
    GInput::Key('X');
    EXPECT_THAT(first->log, ElementsAre("killfocus second"));
    EXPECT_THAT(second->log, ElementsAre("setfocus first", "down 88", "char 120", "up 88"));

    // A key that Qt hands to another widget still goes where the logical focus is.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    QCoreApplication::sendEvent(first, &press);
    EXPECT_EQ(second->log.back(), "char 121");
}

TEST_F(Input, FocusReachesPlainQtWidgets)
{
    auto* edit = new QLineEdit(frame.get());
    edit->show();
    // GFocus knows any QWidget, but GWnd::GetFocus() returns only windows of its own kind, so it
    // is null here. For the same reason the first window logs "-" as the one that takes its focus.
    GFocus::Set(edit);
    EXPECT_EQ(GFocus::Current(), edit);
    EXPECT_EQ(GWnd::GetFocus(), nullptr);
    GInput::Type("ab");
    EXPECT_EQ(edit->text(), "ab");
    EXPECT_THAT(first->log, ElementsAre("killfocus -"));
}

class Swallower : public RecordingWindow
{
public:
    using RecordingWindow::RecordingWindow;
    // True stops a message before it reaches its handler. Key-downs alone are matched, so the
    // key-up of Escape passes.
    bool PreTranslateMessage(GMsg& msg) override { return msg.message == wm::KeyDown && msg.wParam == vk::Escape; }
};

TEST_F(Input, PreTranslateHookOfAParentSwallowsBeforeDispatch)
{
    Swallower parent(nullptr, "parent");
    // The message is meant for the child, yet the hook of its parent sees it first. The child
    // belongs to the parent and goes with it.
    auto* child = new RecordingWindow(&parent, "child");
    parent.show();
    child->show();
    child->setFocus();
    child->log.clear();
    GInput::Key(vk::Escape);
    GInput::Key('Q');
    // A swallowed key-down makes no character; its release still comes.
    EXPECT_THAT(child->log, ElementsAre("up 27", "down 81", "char 113", "up 81"));
}

TEST_F(Input, MousePointsAreClientAndWheelPointsAreScreen)
{
    GInput::Move(*second, {10, 20});
    GInput::Press(*second, {10, 20}, Qt::LeftButton, Qt::ShiftModifier);
    GInput::Release(*second, {11, 21});
    GInput::Wheel(*second, {5, 6}, 120, Qt::ControlModifier);
    const QPoint screen = second->clientToScreen({5, 6});
    // If the window's client area began at the screen's origin, both kinds of point would be equal
    // and the wheel check would prove nothing.
    EXPECT_NE(screen, QPoint(5, 6));
    const std::string wheel = "wheel 8 120 " + std::to_string(screen.x()) + "," + std::to_string(screen.y());
    // The first number holds the button and key flags: 5 is the left button, 1, plus Shift, 4, and
    // 8 is Control. On release the button no longer counts, which gives 0.
    EXPECT_THAT(second->log, ElementsAre("move 0 10,20", "ldown 5 10,20", "lup 0 11,21", wheel));
    EXPECT_EQ(second->screenToClient(screen), QPoint(5, 6));
}

TEST_F(Input, MouseLeaveComesOnceForEachArming)
{
    GInput::Move(*first, {3, 3});
    first->TrackMouseLeave();
    GInput::Leave(*first);
    // Logs nothing, because the first leave has used up the arming; the window must ask again to
    // get another.
    GInput::Leave(*first);
    GInput::Move(*first, {4, 4});
    first->TrackMouseLeave();
    GInput::Leave(*first);
    EXPECT_THAT(first->log, ElementsAre("move 0 3,3", "leave", "move 0 4,4", "leave"));

    // Armed while the mouse is outside: the leave comes at once, through the queue.
    first->log.clear();
    first->TrackMouseLeave();
    EXPECT_TRUE(first->log.empty());
    ProcessEvents();
    EXPECT_THAT(first->log, ElementsAre("leave"));
}

TEST_F(Input, CaptureTakesTheMouseFromOtherWindows)
{
    first->SetCapture();
    EXPECT_EQ(GWnd::GetCapture(), first);
    GInput::Move(*second, {7, 8});
    ASSERT_EQ(first->log.size(), 1u);
    // The point was given in the second window's coordinates but arrives in those of the window
    // that holds the capture, so it is converted by way of the screen.
    const QPoint expected = first->screenToClient(second->clientToScreen({7, 8}));
    EXPECT_EQ(first->log[0], "move 0 " + std::to_string(expected.x()) + "," + std::to_string(expected.y()));
    EXPECT_TRUE(second->log.empty());

    second->SetCapture();
    // The first window was told when the second took the capture; now the second is told that
    // nobody follows, written as "-".
    GWnd::ReleaseCapture();
    EXPECT_EQ(GWnd::GetCapture(), nullptr);
    EXPECT_EQ(first->log.back(), "capturechanged second");
    EXPECT_EQ(second->log.back(), "capturechanged -");
}

TEST_F(Input, SentMessagesAreHandledAtOncePostedOnesThroughTheQueue)
{
    EXPECT_EQ(first->sendMessage(wm::DigitizerMove, 2, 3), 5);
    first->postMessage(wm::DigitizerButton, 4, 5);
    // Overtakes the message posted before it, which waits in the queue. A key-down sent this way
    // stays a single message: no character and no key-up come with it.
    first->sendMessage(wm::KeyDown, 'K', 1);
    EXPECT_THAT(first->log, ElementsAre("message 1025 2 3", "down 75"));
    ProcessEvents();
    EXPECT_THAT(first->log, ElementsAre("message 1025 2 3", "down 75", "message 1026 4 5"));

    // Mouse messages carry the point packed in the parameter, signed.
    first->log.clear();
    // In 16 bits, -3 is 0xFFFD, which would be 65533 if it were read without its sign.
    first->sendMessage(wm::LButtonDown, mk::LButton, MakePointParam({-3, 40}));
    EXPECT_THAT(first->log, ElementsAre("ldown 1 -3,40"));
}

TEST_F(Input, CurrentMessageHasTheInjectedTime)
{
    std::uint32_t now = 1000;
    // The source reads now by reference, so now is declared first and outlives it. Changing the
    // variable afterwards moves the time for messages and GetTickCount() alike.
    TickSource clock([&] { return now; });
    std::uint32_t seen = 0;
    first->onKeyDown = [&](std::uint32_t) { seen = GWnd::CurrentMessage().time; };
    now = 4321;
    GInput::Key('T');
    EXPECT_EQ(seen, 4321u);
    EXPECT_EQ(GetTickCount(), 4321u);
}

// Destroys itself in the middle of its own key-down handler and goes on using its members
// afterwards. The log is copied out through record, which must be set before the first key,
// because the log itself dies with the window.
class SelfDestroying : public RecordingWindow
{
public:
    using RecordingWindow::RecordingWindow;
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override
    {
        RecordingWindow::OnKeyDown(key, repeat, flags);
        // Calls OnDestroy before it returns, so "destroy" stands before "destroying" in the log.
        // The object itself is deleted later, which is why the lines below may still use it.
        DestroyWindow();
        // Still alive until the handler returns.
        log.push_back(IsDestroying() ? "destroying" : "alive");
        *record = log;
    }
    void OnDestroy() override { log.push_back("destroy"); }
    std::vector<std::string>* record = nullptr;
};

TEST_F(Input, AWindowDestroyedInItsOwnHandlerLivesUntilItReturns)
{
    std::vector<std::string> record;
    // A QPointer becomes null when its object is deleted, so the test can ask whether the window
    // still exists without touching freed memory.
    QPointer<SelfDestroying> window = new SelfDestroying(frame.get(), "self");
    window->record = &record;
    window->show();
    window->setFocus();
    GInput::Key('Z');
    // No character reaches a window that is being destroyed.
    EXPECT_THAT(record, ElementsAre("setfocus first", "down 90", "destroy", "destroying"));
    // The handler has returned, but the deletion waits for the event loop; until then the window
    // exists and is merely hidden.
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isHidden());
    ProcessEvents();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(GWnd::GetFocus(), nullptr);
}

TEST_F(Input, AParentDestroyedInsideAChildsHandlerWaitsForIt)
{
    QPointer<RecordingWindow> parent = new RecordingWindow(frame.get(), "parent");
    QPointer<RecordingWindow> child = new RecordingWindow(parent, "child");
    parent->show();
    child->show();
    child->setFocus();
    child->onKeyDown = [&](std::uint32_t) {
        // Qt deletes children together with their parent. Deleting the parent at once would
        // therefore take away the child whose handler is running here.
        parent->DestroyWindow();
        child->log.push_back(parent ? "parent kept" : "parent gone");
    };
    GInput::KeyDown('P');
    ASSERT_FALSE(child.isNull());
    EXPECT_EQ(child->log.back(), "parent kept"); // and no character for a window being destroyed
    ProcessEvents();
    EXPECT_TRUE(parent.isNull());
    EXPECT_TRUE(child.isNull());
}

TEST_F(Input, AWindowDeletedInsideItsHandlerIsNotTouchedAgain)
{
    QPointer<RecordingWindow> window = new RecordingWindow(frame.get(), "doomed");
    window->show();
    window->setFocus();
    // Unlike DestroyWindow(), a plain delete takes effect at once. After the handler, the dispatch
    // must notice that the window is gone and drop the character and key-up of this key.
    window->onKeyDown = [&](std::uint32_t) { delete window.data(); };
    GInput::Key('D');
    EXPECT_TRUE(window.isNull());
    GInput::Key('E'); // reaches no window of ours, and nothing breaks
    EXPECT_THAT(first->log, ElementsAre("killfocus doomed"));
    EXPECT_TRUE(second->log.empty());
}

} // namespace
} // namespace krt::test

namespace krt::test {
namespace {

// Stops its timer from inside the second tick, and logs sizes in the form the test compares.
class TimedWindow : public RecordingWindow
{
public:
    void OnTimer(std::uint32_t timerId) override
    {
        ticks.push_back(timerId);
        if (ticks.size() == 2)
            KillTimer(timerId);
    }
    void OnSize(std::uint32_t type, int cx, int cy) override
    {
        log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "," + std::to_string(cy));
    }
    std::vector<std::uint32_t> ticks;
};

TEST(Window, TimersTickUntilKilledAndSizesArriveInDevicePixels)
{
    TimedWindow window;
    window.show();
    window.resize(64, 32);
    ProcessEvents();
    const int ratio = static_cast<int>(window.DevicePixelRatio());
    // The last line is checked because showing the window may log a size of its own before this
    // one. Type 0 is an ordinary resize, neither minimised nor maximised.
    EXPECT_EQ(window.log.back(), "size 0 " + std::to_string(64 * ratio) + "," + std::to_string(32 * ratio));

    window.SetTimer(7, 1);
    QElapsedTimer elapsed;
    elapsed.start();
    // At an interval of 1 ms, 300 ms leave room for far more than two ticks, so a timer that
    // survived KillTimer would show up in the list.
    while (elapsed.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_THAT(window.ticks, testing::ElementsAre(7u, 7u));
}

TEST(Window, ToolTipsOnDemand)
{
    GWnd window;
    window.show();
    // The tip appears with this call, without a hovering mouse or a turn of the event loop.
    window.ShowToolTip("Punto finale");
    EXPECT_TRUE(window.IsToolTipShown());
    EXPECT_EQ(window.ToolTipText(), "Punto finale");
    window.HideToolTip();
    EXPECT_FALSE(window.IsToolTipShown());
}

} // namespace
} // namespace krt::test

namespace krt::test {
namespace {

TEST(Window, KeyMessagesSentStraightToAPlainWidget)
{
    QLineEdit edit;
    edit.show();
    // The array of a string literal includes its closing zero, which the loop would otherwise send
    // as a fifth character.
    for (const char32_t c : U"ab$%")
        if (c != 0)
            GInput::SendKeyMessage(edit, wm::Char, c);
    EXPECT_EQ(edit.text(), "ab$%");
    // Backspace comes as a key-down and as character 8, but may delete just once: "ab$%" must
    // become "ab$" and not "ab". Home then puts the cursor in front, where "à" is inserted.
    GInput::SendKeyMessage(edit, wm::KeyDown, vk::Back);
    GInput::SendKeyMessage(edit, wm::Char, 8);
    GInput::SendKeyMessage(edit, wm::KeyUp, vk::Back);
    GInput::SendKeyMessage(edit, wm::KeyDown, vk::Home);
    GInput::SendKeyMessage(edit, wm::Char, U'à');
    EXPECT_EQ(edit.text(), "àab$");

    RecordingWindow window;
    GInput::SendKeyMessage(window, wm::Char, U'x');
    EXPECT_THAT(window.log, testing::ElementsAre("char 120"));
}

} // namespace
} // namespace krt::test

namespace krt::test {
namespace {

// Answers OnCreate with a chosen value, 0 to accept and -1 to refuse, and logs the client width,
// which shows that the window already has its size at that point.
class CreatedWindow : public RecordingWindow
{
public:
    explicit CreatedWindow(int answer) : m_answer(answer) {}
    int OnCreate() override
    {
        log.push_back("create " + std::to_string(getClientRect().width()));
        return m_answer;
    }

private:
    int m_answer;
};

TEST(Window, CreationCanBeRefusedByOnCreate)
{
    QWidget frame;
    frame.show();
    // Declared after the frame, so both are destroyed before it and the frame never deletes
    // objects that live on the stack.
    CreatedWindow accepted(0), refused(-1);
    EXPECT_TRUE(accepted.Create(&frame, QRect(0, 0, 30, 20)));
    EXPECT_FALSE(refused.Create(&frame, QRect(0, 0, 30, 20)));
    const int width = static_cast<int>(30 * accepted.DevicePixelRatio());
    EXPECT_THAT(accepted.log, testing::ElementsAre("create " + std::to_string(width)));
    EXPECT_TRUE(accepted.isVisible());
    EXPECT_FALSE(refused.isVisible());
}

TEST(Window, TheCurrentMessageKnowsWhereTheCursorWas)
{
    RecordingWindow window;
    window.show();
    QPoint seen;
    // Copies the point while the handler runs, because the current message is valid only for that
    // time. It is in screen coordinates, unlike the client point given to Press.
    window.onLButtonDown = [&] { seen = GWnd::CurrentMessage().pt; };
    GInput::Press(window, {12, 9});
    GInput::Release(window, {12, 9});
    EXPECT_EQ(seen, window.clientToScreen({12, 9}));
    EXPECT_EQ(GWnd::CurrentMessage().window, nullptr); // no handler runs now
}

} // namespace
} // namespace krt::test
