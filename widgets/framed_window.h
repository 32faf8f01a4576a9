// Program API.
// Framed windows: the top-level windows of the toolkit. A frame of the
// "simple" border set holds a column of a title bar, an optional menu bar,
// the application's client window and an optional resize grip. Dragging the
// title bar moves the window and dragging the grip resizes the client, each
// with an XOR outline following the pointer; a press anywhere in the window
// closes an open menu and brings the window to the front.
#pragma once

#include <cstdint>

#include <brimsett/win/window.h>

namespace brimsett {

// ---- Making ----------------------------------------------------------------

// A framed window titled title around client, laid out, at (0, 0) and
// attached to nothing; the caller attaches it, as a rule with place_child to
// root_window.
Window* create_framed_window(const char* title, Window* client);
// A title bar for title, as high as the title's text in the system font plus
// the "title" frame, 0 wide until a layout stretches it.
Window* create_title_bar(const char* title);
// Gives the framed window a new title: the title bar keeps a copy of title,
// takes the height of its text, the window is laid out again and the title
// bar repainted.
void set_window_title(Window* framed_window, const char* title);
// The framed window's title, as its title bar keeps it.
const char* window_title(const Window* framed_window);
// Its parts: the title bar, the menu bar and the resize grip (null while it
// has none) and the client.
Window* framed_window_title_bar(const Window* framed_window);
Window* framed_window_menu_bar(const Window* framed_window);
Window* framed_window_resize_grip(const Window* framed_window);
Window* framed_window_client(const Window* framed_window);
// Places title bar, menu bar, client and grip, top to bottom inside the
// frame, each bar stretched to the client's width, and sizes the framed
// window around them. Call it again whenever one of them changes size.
void layout_framed_window(Window* framed_window);
// Adds a grip under the client's bottom-right corner, as large as the resize
// picture, and lays the window out again. After init_desktop has read the
// picture. A drag of the grip
// never makes the client smaller than the grip itself, so the grip, which
// stands under the client's right end, never passes the client's left edge.
Window* add_resize_grip(Window* framed_window);
// Makes bar the framed window's menu bar, between the title bar and the
// client, and lays the window out again (create_menu_bar calls it).
void set_menu_bar(Window* framed_window, Window* bar);

// ---- Outline ---------------------------------------------------------------

// XORs a rectangle outline 2 pixels thick on the screen, in screen
// coordinates, over every window; drawing it again with the same arguments
// removes it. An outline 4 pixels high or less has no side bands.
void xor_outline(int16_t x, int16_t y, int16_t width, int16_t height);

// ---- Handlers --------------------------------------------------------------

void framed_window_handler(void* data, uint16_t code, void* param);
void title_bar_handler(void* data, uint16_t code, void* param);
void resize_grip_handler(void* data, uint16_t code, void* param);

}  // namespace brimsett
