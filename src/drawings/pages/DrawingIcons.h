#pragma once
#include <QtGui/QIcon>

// The pictures of the drawings page, drawn at 16 x 16: the cell images of the list and the toolbar's icons.
namespace drawingicons {

// The list's images by index; the type icons follow them.
enum class Cell : int
{
    None = 0,
    On = 1,
    Off = 2,
    Unlocked = 3,
    Locked = 4,
    NoTypeIcon = 5,
    Current = 6,
    OnMixed = 7,
    LockedMixed = 8,
    ColorOn = 9,
    ColorOff = 10,
    ColorOnMixed = 11,
    ColorMixed = 12,
};
constexpr int kCellCount = 13;

QIcon CellIcon(Cell cell);

enum class Tool
{
    New,
    Delete,
    TreeView,
    ListView,
    MoveUp,
    MoveDown,
};
QIcon ToolIcon(Tool tool);

} // namespace drawingicons
