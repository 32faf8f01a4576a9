// The record of a framed window, its widget data: the toolkit's own, read
// by its suites and the game's; programs reach a framed window's parts
// through framed_window.h.
#pragma once

#include <brimsett/widgets/framed_window.h>

namespace brimsett {

// Widget data of a framed window. The title bar's own widget data is its copy
// of the title; the grip's is the resize picture.
struct FramedWindowData {
    Window* title_bar;    // from create_title_bar
    Window* menu_bar;     // set by create_menu_bar; null for none
    Window* resize_grip;  // set by add_resize_grip; null for none
    Window* client;       // the caller's window
};

}  // namespace brimsett
