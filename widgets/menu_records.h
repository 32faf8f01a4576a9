// The records of menus and items, their widget data: the toolkit's own,
// read by its suites and the game's.
#pragma once

#include <cstdint>

#include <brimsett/widgets/border_set.h>
#include <brimsett/widgets/menu.h>

namespace brimsett {

// Widget data of a menu window.
struct MenuData {
    uint16_t is_bar;      // 1 for a menu bar, 0 for a pull-down
    uint16_t horizontal;  // 1 when the items stand side by side (the bar), 0 when stacked
    Window* selected;     // the selected item, one of this menu's children, or null
    // For a pull-down, the menu holding the item that opens it; null for a bar.
    Window* parent_menu;
    BorderLook* look;  // the frame; its thicknesses place the items
};

// Widget data of an item window.
struct MenuItemData {
    Window* submenu;   // the pull-down this item opens, or null for an item that is chosen
    BorderLook* look;  // the pressed look of the "push" set: the frame of the selected item
};

}  // namespace brimsett
