/*
 * Turns Qt key events into the engine's key codes, flags and characters, and turns key codes back
 * into Qt keys. VirtualKeyOf tries the keypad first, then the ranges that can be computed, then
 * the kKeys table. KeyFlagsOf builds on that code, while CharactersOf works from the event's text
 * and looks at the key itself for Ctrl with a letter and for Backtab. QtKeyOf reads the same kKeys
 * table in the other direction, so the order of its rows matters. Nothing here keeps state between
 * calls.
 */
#include "platform/window/KeyTranslation.h"

#include "platform/window/Messages.h"

#include <QtGui/QKeyEvent>

#include <algorithm>
#include <iterator>

namespace krt {
namespace {

// One pairing of a Qt key with a key code. Several Qt keys may share a code: Key_Equal and
// Key_Plus both give vk::OemPlus.
struct KeyRow
{
    int qtKey;
    std::uint32_t virtualKey;
};

// Keys whose code does not follow from their Qt value. The shifted digits and punctuation name the key that
// makes them on a US keyboard.
constexpr KeyRow kKeys[] = {
    {Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Clear, vk::Clear},
    {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Shift, vk::Shift},
    {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Menu},
    {Qt::Key_AltGr, vk::Menu},
    {Qt::Key_Pause, vk::Pause},
    {Qt::Key_CapsLock, vk::Capital},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next},
    {Qt::Key_End, vk::End},
    {Qt::Key_Home, vk::Home},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
    {Qt::Key_Print, vk::Snapshot},
    {Qt::Key_Insert, vk::Insert},
    {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Help, vk::Help},
    {Qt::Key_Menu, vk::Apps},
    {Qt::Key_NumLock, vk::NumLock},
    {Qt::Key_ScrollLock, vk::Scroll},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Semicolon, vk::OemSemicolon},
    {Qt::Key_Colon, vk::OemSemicolon},
    {Qt::Key_Equal, vk::OemPlus},
    {Qt::Key_Plus, vk::OemPlus},
    {Qt::Key_Comma, vk::OemComma},
    {Qt::Key_Less, vk::OemComma},
    {Qt::Key_Minus, vk::OemMinus},
    {Qt::Key_Underscore, vk::OemMinus},
    {Qt::Key_Period, vk::OemPeriod},
    {Qt::Key_Greater, vk::OemPeriod},
    {Qt::Key_Slash, vk::OemSlash},
    {Qt::Key_Question, vk::OemSlash},
    {Qt::Key_QuoteLeft, vk::OemTilde},
    {Qt::Key_AsciiTilde, vk::OemTilde},
    {Qt::Key_BracketLeft, vk::OemOpenBracket},
    {Qt::Key_BraceLeft, vk::OemOpenBracket},
    {Qt::Key_Backslash, vk::OemBackslash},
    {Qt::Key_Bar, vk::OemBackslash},
    {Qt::Key_BracketRight, vk::OemCloseBracket},
    {Qt::Key_BraceRight, vk::OemCloseBracket},
    {Qt::Key_Apostrophe, vk::OemQuote},
    {Qt::Key_QuoteDbl, vk::OemQuote},
};

// The keypad's own codes, when the keypad modifier is set.
constexpr KeyRow kKeypad[] = {
    {Qt::Key_Asterisk, vk::Multiply}, {Qt::Key_Plus, vk::Add},      {Qt::Key_Minus, vk::Subtract},
    {Qt::Key_Period, vk::Decimal},    {Qt::Key_Comma, vk::Decimal}, {Qt::Key_Slash, vk::Divide},
    {Qt::Key_Enter, vk::Return},
};

// Keys whose messages carry the extended-key flag.
constexpr std::uint32_t kExtended[] = {vk::Prior, vk::Next,  vk::End,  vk::Home,   vk::Left,
                                       vk::Up,    vk::Right, vk::Down, vk::Insert, vk::Delete};

// Takes the table as an array reference so that its length comes from the type. The result points
// into the static table, so it stays valid; it is null when no row has the key.
template <std::size_t N>
const KeyRow* Find(const KeyRow (&rows)[N], int qtKey)
{
    const auto it =
        std::find_if(std::begin(rows), std::end(rows), [&](const KeyRow& row) { return row.qtKey == qtKey; });
    return it == std::end(rows) ? nullptr : it;
}

} // namespace

std::uint32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The keypad has to be tried first, because its digits carry the same Qt keys as the main row:
    // Key_5 gives 0x65 with the modifier and 0x35 without it. A keypad key missing from kKeypad,
    // such as Key_Home, falls through to the rules below.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return vk::Numpad0 + static_cast<std::uint32_t>(qtKey - Qt::Key_0);
        if (const KeyRow* row = Find(kKeypad, qtKey))
            return row->virtualKey;
    }
    // Qt gives these keys their ASCII values, which are also the key codes, so the value passes
    // through unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<std::uint32_t>(qtKey);
    // Both sides number the function keys without gaps: Key_F5 is 4 above Key_F1 and gives 0x70 +
    // 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return vk::F1 + static_cast<std::uint32_t>(qtKey - Qt::Key_F1);
    if (const KeyRow* row = Find(kKeys, qtKey))
        return row->virtualKey;
    return 0;
}

std::uint32_t VirtualKeyOf(const QKeyEvent& event)
{
    return VirtualKeyOf(event.key(), event.modifiers());
}

std::uint32_t KeyFlagsOf(const QKeyEvent& event)
{
    const std::uint32_t key = VirtualKeyOf(event);
    // Just the low byte of the scan code fits bits 16..23. A native code of 0x11E leaves 0x1E and
    // gives 0x001E0000; unmasked, its higher bits would spill into the flags from bit 24 up.
    std::uint32_t flags = (event.nativeScanCode() & 0xFF) << 16;
    // The keypad's Home and the separate Home key have the same key code. This flag is what tells
    // them apart, so it is held back when the keypad modifier is set.
    if (!(event.modifiers() & Qt::KeypadModifier) &&
        std::find(std::begin(kExtended), std::end(kExtended), key) != std::end(kExtended))
        flags |= kf::Extended;
    if (event.modifiers() & Qt::AltModifier)
        flags |= kf::AltDown;
    // A release counts as previously down whether or not it belongs to an auto-repeat, so this
    // test comes before the repeat test.
    if (event.type() == QEvent::KeyRelease)
        flags |= kf::WasDown | kf::Released;
    else if (event.isAutoRepeat())
        flags |= kf::WasDown;
    return flags;
}

std::vector<char32_t> CharactersOf(const QKeyEvent& event)
{
    std::vector<char32_t> characters;
    // Ctrl with Alt is AltGr on some platforms: its letters make their own characters.
    const bool control = (event.modifiers() & Qt::ControlModifier) && !(event.modifiers() & Qt::AltModifier);
    const int key = event.key();
    if (control && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Ctrl with a letter is the control character, whatever text the platform attached.
        characters.push_back(static_cast<char32_t>(key - Qt::Key_A + 1));
        return characters;
    }
    const QString text = event.text();
    // toUcs4 joins surrogate pairs, so a character beyond 16 bits arrives as one entry. 0x7F is
    // the character some platforms attach to Delete.
    for (const char32_t c : text.toUcs4())
        if (c != 0x7F)
            characters.push_back(c);
    // Shift+Tab may come without any text; it then still yields the tab character that Tab gives.
    if (characters.empty() && key == Qt::Key_Backtab)
        characters.push_back(U'\t');
    return characters;
}

// The way back loses detail: vk::Numpad0 + 3 gives Key_3 with nothing to say it was the keypad,
// and codes found only in kKeypad, such as vk::Multiply, give 0.
int QtKeyOf(std::uint32_t virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return static_cast<int>(virtualKey);
    if (virtualKey >= vk::F1 && virtualKey <= vk::F24)
        return Qt::Key_F1 + static_cast<int>(virtualKey - vk::F1);
    if (virtualKey >= vk::Numpad0 && virtualKey <= vk::Numpad0 + 9)
        return Qt::Key_0 + static_cast<int>(virtualKey - vk::Numpad0);
    // The first row with the code wins, so kKeys lists the preferred key first: vk::Tab gives
    // Key_Tab rather than Key_Backtab, and vk::OemPlus gives the unshifted Key_Equal.
    for (const KeyRow& row : kKeys)
        if (row.virtualKey == virtualKey)
            return row.qtKey;
    return 0;
}

} // namespace krt
