#pragma once

#include <QtCore/Qt>

#include <cstdint>
#include <vector>

class QKeyEvent;

namespace krt {

// How a Qt key event reads as the engine's key messages. The key code follows the key (vk::), as a US layout
// names it; the characters follow the text the key produced, whatever the layout, so "%" is the character 37 of
// the key '5' and never the Left key. Keys with no code here arrive as 0, with their character.
std::uint32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
std::uint32_t VirtualKeyOf(const QKeyEvent& event);
// The kf:: flags of a key message for the event.
std::uint32_t KeyFlagsOf(const QKeyEvent& event);
// The characters of the event's text as code points: Ctrl with a letter gives 1..26; Delete produces none.
std::vector<char32_t> CharactersOf(const QKeyEvent& event);
// The Qt key of a virtual key code, for events made from key codes (0 when there is none).
int QtKeyOf(std::uint32_t virtualKey);

} // namespace krt
