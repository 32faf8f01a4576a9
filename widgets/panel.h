// Program API.
// The basic widgets: the panel, a plain container; the label, a line of text;
// the image, a bitmap; the box, a frame of a border look. They are
// transparent: whatever part of their area they don't draw they have their
// parent paint with MSG_PAINT_BACKGROUND, a request that climbs until a
// widget with a background of its own (a framed window, a menu item, a push
// button, a box) answers it. Pointer messages reaching them go on to the
// parent, so clicks on a container's contents arrive at the container.
#pragma once

#include <cstdint>

#include <brimsett/win/window.h>

namespace brimsett {

struct Bitmap;
struct BorderLook;
struct Font;

// ---- Text copies -----------------------------------------------------------

// The widget's own copy of text, terminator included, in a block from xalloc,
// as labels and title bars keep their texts.
char* copy_text(const char* text);

// ---- Making ----------------------------------------------------------------
//
// Every new widget is a window at (0, 0), attached to nothing, with its
// handler at priority 0: a handler the application adds later at priority 0
// runs after the widget's. The caller attaches it, as a rule with place_child.

Window* create_panel(int16_t width, int16_t height);
// As large as the text: text_width × text_height in the font. The label
// keeps a copy of the text, so the caller's may change or go afterwards.
Window* create_label(const char* text, Font* font, uint16_t colour);
// As large as the bitmap, which is the window's widget data; the caller keeps
// the bitmap alive. The window keeps that size: a larger one would copy from
// beyond the bitmap.
Window* create_image(Bitmap* bitmap);
Window* create_box(BorderLook* look, int16_t width, int16_t height);

// Replaces the label's text with a copy of text, resizes the label to it
// and repaints: what the change of size uncovers is painted by the windows
// behind, then the whole label with the new text.
void set_label_text(Window* label, const char* text);
// The label's own copy of its text, valid until its text next changes; its
// font and its ink's colour index.
const char* label_text(const Window* label);
Font* label_font(const Window* label);
uint16_t label_colour(const Window* label);

// ---- Placing and pointer events --------------------------------------------

// Puts the window into parent at (x, y), keeping its size, as parent's front
// child, taking it from another parent first; a window that is already
// parent's child moves there and comes to the front. The window is painted,
// and parent's chain gets MSG_CHILD_ATTACHED (MSG_CHILD_RAISED when it was
// already the child).
void place_child(Window* window, Window* parent, int16_t x, int16_t y);
// Sets the event's x and y to the pointer's position relative to window; a
// window not attached to the root leaves them at the screen position.
void relocate_mouse_event(Window* window, MouseEvent* event);

// ---- Handlers --------------------------------------------------------------

void panel_handler(void* data, uint16_t code, void* param);
void label_handler(void* data, uint16_t code, void* param);
void image_handler(void* data, uint16_t code, void* param);
void box_handler(void* data, uint16_t code, void* param);

}  // namespace brimsett
