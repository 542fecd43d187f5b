#pragma once
#include "resources/strings/Str.h"

#include <cstdint>
#include <memory>
#include <span>

class QAction;
class QMenu;

// The library's popup menus by their resource ids, as data: each item's command id and text (id 0 a separator).
namespace popupmenu {
inline constexpr std::uint32_t kContext = 10321; // the default operation's right button
inline constexpr std::uint32_t kPanZoom = 10322; // the real-time pan and zoom command
inline constexpr std::uint32_t kSnap = 10323;    // the one-shot object snap of the middle button
} // namespace popupmenu

struct TPopupMenuItem
{
    std::uint32_t id; // 0: a separator
    qor::Str text;
};

// The items of a menu; none for an id that is not a menu.
std::span<const TPopupMenuItem> PopupMenuItems(std::uint32_t menuId);
// A new menu of the items; each action carries its command id as data (what TrackPopupMenu answers).
std::unique_ptr<QMenu> LoadPopupMenu(std::uint32_t menuId);
// The action of the command id, or null.
QAction* FindMenuItem(const QMenu& menu, std::uint32_t id);
