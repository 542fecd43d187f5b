#pragma once

// The vocabulary the engine's window handlers are written in: message numbers, virtual key codes, mouse-state
// flags, message-box types and answers. They keep their customary values, so that a code the drawing code
// stores or compares (a key code in a command table, an end code of a dialog) means what it always meant.

#include <QtCore/QPoint>

#include <cstdint>

namespace krt {

class GWnd;

// Message numbers of sent and posted messages (GWnd::sendMessage, GWnd::postMessage).
namespace wm {
inline constexpr std::uint32_t Create = 0x0001, Destroy = 0x0002, Move = 0x0003, Size = 0x0005;
inline constexpr std::uint32_t SetFocus = 0x0007, KillFocus = 0x0008, Paint = 0x000F, Close = 0x0010;
inline constexpr std::uint32_t SetCursor = 0x0020, Notify = 0x004E, Command = 0x0111, Timer = 0x0113;
inline constexpr std::uint32_t KeyDown = 0x0100, KeyUp = 0x0101, Char = 0x0102;
inline constexpr std::uint32_t SysKeyDown = 0x0104, SysKeyUp = 0x0105, SysChar = 0x0106;
inline constexpr std::uint32_t MouseMove = 0x0200, LButtonDown = 0x0201, LButtonUp = 0x0202, LButtonDblClk = 0x0203;
inline constexpr std::uint32_t RButtonDown = 0x0204, RButtonUp = 0x0205, RButtonDblClk = 0x0206;
inline constexpr std::uint32_t MButtonDown = 0x0207, MButtonUp = 0x0208, MButtonDblClk = 0x0209;
inline constexpr std::uint32_t MouseWheel = 0x020A, CaptureChanged = 0x0215, MouseLeave = 0x02A3;
// Asks a frame whether the command id in wParam is enabled before wm::Command sends it: a frame answers 1 for an
// enabled command; 0 (also when nothing handles the message) means disabled.
inline constexpr std::uint32_t QueryCommandEnabled = 0x0363;
// The first private message number; the views' digitizer messages are User + 1 (move) and User + 2 (button).
inline constexpr std::uint32_t User = 0x0400;
inline constexpr std::uint32_t DigitizerMove = User + 1, DigitizerButton = User + 2;
} // namespace wm

// Virtual key codes of key-down and key-up messages. Letters and digits are their upper-case ASCII codes.
namespace vk {
inline constexpr std::uint32_t Back = 8, Tab = 9, Clear = 12, Return = 13, Shift = 16, Control = 17, Menu = 18;
inline constexpr std::uint32_t Pause = 19, Capital = 20, Escape = 27, Space = 32;
inline constexpr std::uint32_t Prior = 33, Next = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40;
inline constexpr std::uint32_t Snapshot = 44, Insert = 45, Delete = 46, Help = 47;
inline constexpr std::uint32_t Key0 = 0x30, Key9 = 0x39, KeyA = 0x41, KeyZ = 0x5A, Apps = 0x5D;
inline constexpr std::uint32_t Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Separator = 0x6C, Subtract = 0x6D;
inline constexpr std::uint32_t Decimal = 0x6E, Divide = 0x6F, F1 = 0x70, F12 = 0x7B, F24 = 0x87;
inline constexpr std::uint32_t NumLock = 0x90, Scroll = 0x91;
// The punctuation keys, named by what they produce on a US keyboard (the character itself comes with OnChar).
inline constexpr std::uint32_t OemSemicolon = 0xBA, OemPlus = 0xBB, OemComma = 0xBC, OemMinus = 0xBD;
inline constexpr std::uint32_t OemPeriod = 0xBE, OemSlash = 0xBF, OemTilde = 0xC0, OemOpenBracket = 0xDB;
inline constexpr std::uint32_t OemBackslash = 0xDC, OemCloseBracket = 0xDD, OemQuote = 0xDE, OemLess = 0xE2;
constexpr std::uint32_t Function(int n)
{
    return F1 + static_cast<std::uint32_t>(n - 1);
}
} // namespace vk

// Mouse-message flags: the buttons and modifier keys held while the message was made.
namespace mk {
inline constexpr std::uint32_t LButton = 0x0001, RButton = 0x0002, Shift = 0x0004, Control = 0x0008;
inline constexpr std::uint32_t MButton = 0x0010, XButton1 = 0x0020, XButton2 = 0x0040;
} // namespace mk

// Key-message flags (the LPARAM of key messages): bits 16..23 scan code, 24 extended key, 29 Alt held,
// 30 the key was already down (auto-repeat), 31 the key is being released.
namespace kf {
inline constexpr std::uint32_t Extended = 1u << 24, AltDown = 1u << 29, WasDown = 1u << 30, Released = 1u << 31;
} // namespace kf

// Message-box types: the buttons in the low nibble, an icon, and which button is the default.
namespace mb {
inline constexpr std::uint32_t Ok = 0x0, OkCancel = 0x1, AbortRetryIgnore = 0x2, YesNoCancel = 0x3, YesNo = 0x4;
inline constexpr std::uint32_t RetryCancel = 0x5, ButtonsMask = 0xF;
inline constexpr std::uint32_t IconError = 0x10, IconQuestion = 0x20, IconWarning = 0x30, IconInformation = 0x40;
inline constexpr std::uint32_t IconMask = 0xF0;
inline constexpr std::uint32_t DefButton1 = 0x000, DefButton2 = 0x100, DefButton3 = 0x200, DefButtonMask = 0xF00;
} // namespace mb

// End codes of dialogs and answers of message boxes.
namespace id {
inline constexpr int Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
} // namespace id

// Packs a client point into a message parameter and back (x in the low 16 bits, y in the high, both signed).
constexpr std::intptr_t MakePointParam(QPoint p)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.y())) << 16) |
                                      static_cast<std::uint16_t>(p.x()));
}
constexpr QPoint PointFromParam(std::intptr_t lParam)
{
    return {static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}

// One message as the pre-translate hook sees it. For key messages wParam is the key code or the character and
// lParam the key flags; for mouse messages wParam is the mk flags and lParam the packed client point.
// pt is the cursor's screen position and time the tick count when the message was made.
struct GMsg
{
    GWnd* window = nullptr; // the GWnd the message goes to; null when it goes to a plain Qt widget
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::uint32_t time = 0;
    QPoint pt;
};

// Anything that may look at input messages before they are dispatched: GWnd, GDlg, or a plain Qt widget that
// wants the hook. The window layer walks from the receiving widget up through its parents; the first target that
// returns true swallows the message.
class GMsgTarget
{
public:
    virtual ~GMsgTarget() = default;
    virtual bool PreTranslateMessage(GMsg& msg)
    {
        (void)msg;
        return false;
    }
};

} // namespace krt
