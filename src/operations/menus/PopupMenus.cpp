/*
 * Keeps three fixed popup menus as constant tables and turns them into Qt menus. PopupMenuItems
 * picks the table for a menu id, LoadPopupMenu walks it to build separators and actions, and
 * FindMenuItem later finds an action again by the command id stored as its data. An unknown menu
 * id gives an empty table and so an empty menu, not a null one.
 */
#include "operations/menus/PopupMenus.h"

#include <QtWidgets/QMenu>

namespace {

using qor::Str;

// The id of 0 alone marks the separator; LoadPopupMenu moves on before it reads the text, which
// just fills the field.
constexpr TPopupMenuItem kSeparator{0, Str::MenuSnapEndPoint};

constexpr TPopupMenuItem kContextItems[] = {
    {40009, Str::MenuPaste},
    {40001, Str::MenuCopy},
    {40002, Str::MenuErase},
    {40003, Str::MenuMove},
    {40004, Str::MenuRotate},
    {40005, Str::MenuScale},
    kSeparator,
    {40008, Str::MenuHideLayer},
    {40026, Str::MenuDeselect},
    kSeparator,
    {40007, Str::MenuProperties},
};

constexpr TPopupMenuItem kPanZoomItems[] = {
    {40035, Str::MenuExit},    kSeparator, {40033, Str::MenuPan},
    {40032, Str::MenuZoom},    kSeparator, {40034, Str::MenuPrevious},
    {40031, Str::MenuExtents},
};

constexpr TPopupMenuItem kSnapItems[] = {
    {40061, Str::MenuSnapEndPoint},      {40062, Str::MenuSnapMidPoint},
    {40063, Str::MenuSnapIntersection},  kSeparator,
    {40064, Str::MenuSnapCentre},        {40065, Str::MenuSnapQuadrant},
    {40066, Str::MenuSnapTangent},       kSeparator,
    {40067, Str::MenuSnapPerpendicular}, {40068, Str::MenuSnapNode},
    {40069, Str::MenuSnapInsertion},     {40070, Str::MenuSnapNearest},
    {40071, Str::MenuSnapFree},          kSeparator,
    {40072, Str::MenuSnapSettings},
};

} // namespace

std::span<const TPopupMenuItem> PopupMenuItems(std::uint32_t menuId)
{
    switch (menuId) {
    case popupmenu::kContext:
        return kContextItems;
    case popupmenu::kPanZoom:
        return kPanZoomItems;
    case popupmenu::kSnap:
        return kSnapItems;
    default:
        return {};
    }
}

std::unique_ptr<QMenu> LoadPopupMenu(std::uint32_t menuId)
{
    auto menu = std::make_unique<QMenu>();
    for (const TPopupMenuItem& item : PopupMenuItems(menuId)) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(qor::LoadStr(item.text).str()));
        action->setData(static_cast<int>(item.id));
    }
    return menu;
}

QAction* FindMenuItem(const QMenu& menu, std::uint32_t id)
{
    // A separator has no data, which reads back as 0, so without the isSeparator test an id of 0
    // would return the first separator.
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->data().toUInt() == id)
            return action;
    return nullptr;
}
