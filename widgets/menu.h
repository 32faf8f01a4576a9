// Program API.
// Menus: the menu bar of a framed window, the pull-downs that open from its
// items and from their items in turn, and the tracking of the pointer while
// they are open. A menu is a window whose children are its items; an item
// holds one content window (a label, as a rule). Menus and items talk to each
// other with MSG_MENU_SELECT and MSG_MENU_CLOSE; a chosen item receives
// MSG_COMMAND on its own chain, where the application adds its handler.
#pragma once

#include <cstdint>

#include <brimsett/widgets/border_set.h>
#include <brimsett/win/window.h>

namespace brimsett {

// ---- Building --------------------------------------------------------------
//
// None of these attaches a pull-down to the screen: a pull-down has no parent
// until its item is selected, and loses it again when it closes.

// An empty menu at (0, 0), as large as the look's frame alone.
Window* create_menu(uint16_t is_bar, uint16_t horizontal, BorderLook* look);
// A bar in the normal look of the "uline" set, made the framed window's menu
// bar and placed under its title bar.
Window* create_menu_bar(Window* framed_window);
// A new item around content, added after the menu's last item (the right end
// of a bar, the bottom of a pull-down). The content stops taking the pointer,
// so pointer messages over the item go to the item. A bar's framed window is
// laid out again.
Window* add_menu_item(Window* content, Window* menu);
// A new, empty pull-down in the normal look of the "simple" set, opened by
// item. The item must already be in its menu, which becomes the pull-down's
// parent menu.
Window* add_menu(Window* item);
// Places the items in the order they were added, all as high as the highest
// (horizontal) or as wide as the widest (vertical), and sizes the menu to
// hold them inside its frame. The menu keeps its position.
void layout_menu(Window* menu);

// ---- Opening and state -----------------------------------------------------

// Puts a closed pull-down on the screen at screen (x, y), in front of every
// other window, with no item selected. Nothing for a pull-down that is open.
void open_submenu(Window* pull_down, int16_t x, int16_t y);
// 1 when item is the selected item of its menu, else 0 (also for an item
// outside any menu).
uint16_t is_selected_item(Window* item);
// The menu at the end of the parent_menu links: the bar a pull-down belongs
// to, or the menu itself when it has no parent menu.
Window* top_menu(Window* menu);

// The bar whose menus are open, or null. A selection in a bar makes it the
// open bar; choosing an item and the activation of a framed window clear it.
Window* open_menu_bar();
// The bar whose menus the last activation of a framed window closed, or null.
// A press on an item of that bar selects nothing: the press that closed the
// menus must not open them again.
Window* last_closed_menu_bar();
// The activation of a framed window: closes the menus of the open bar, if
// any, remembers that bar as the last closed one (null when none was open)
// and leaves no bar open. Framed windows call it on MSG_ACTIVATE, before they
// rise, so the press that follows finds the menus already closed.
void close_menus_on_activation();

// ---- Handlers --------------------------------------------------------------

// The handlers of the windows made above, added at priority 0.
void menu_handler(void* data, uint16_t code, void* param);
void menu_item_handler(void* data, uint16_t code, void* param);

}  // namespace brimsett
