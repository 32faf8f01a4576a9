// Program API.
// Drawing contexts: the only way a window draws. A context is a target
// bitmap, the region of the screen the window may touch, and the origin that
// turns the window's own coordinates into screen coordinates. The dc_ forms
// clip every call to each rectangle of the region and hand the pieces to the
// pointer-safe primitives, so a window never draws over the windows in front
// of it or outside its own and its ancestors' rectangles.
#pragma once

#include <cstdint>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/win/rect_list.h>
#include <brimsett/win/window.h>

namespace brimsett {

// ---- Record ----------------------------------------------------------------

struct DrawContext {
    Bitmap* bitmap;  // the target; in this system always the screen bitmap
    Rect* rects;     // the region that may be drawn, screen coordinates; owned here
    int16_t x, y;    // screen position of the top-left corner of the context's window
};

// ---- Making and releasing --------------------------------------------------

// A new context that takes over rects.
DrawContext* create_draw_context(Bitmap* bitmap, Rect* rects, int16_t x, int16_t y);
// Releases the region and then the record.
void end_draw(DrawContext* context);
// Moves the origin to the window's screen position and returns the context.
// For a window not attached to the root the origin stays at (0, 0).
DrawContext* set_context_origin(DrawContext* context, Window* window);

// A context for the part of the window that can be seen: its rectangle,
// clipped by every ancestor's, minus every visible window in front of it at
// each level. The window's own children are not cut out. Null when the
// window or an ancestor is hidden, or the window is not attached to the root.
// The caller owns the context and releases it with end_draw. The region is
// taken now: windows that change later do not change it.
DrawContext* begin_draw(Window* window);

// ---- Drawing ---------------------------------------------------------------
//
// (x, y, width, height) is the rectangle in the context's window coordinates.
// Each rectangle of the region that it meets gets one call of the pointer-safe
// primitive, with the piece inside that rectangle; a rectangle of zero or
// negative size draws nothing.

void dc_fill_rect(DrawContext* context, int16_t x, int16_t y, int16_t width, int16_t height,
                  uint16_t colour);
// The mask's pixel (source_x, source_y) lands at (x, y).
void dc_draw_mono(DrawContext* context, int16_t x, int16_t y, int16_t width, int16_t height,
                  const MonoBitmap* mono, int16_t source_x, int16_t source_y, uint16_t colour);
// The source's pixel (source_x, source_y) lands at (x, y); TRANSPARENT_INDEX
// pixels are not copied.
void dc_copy_bitmap(DrawContext* context, int16_t x, int16_t y, int16_t width, int16_t height,
                    const Bitmap* source, int16_t source_x, int16_t source_y);
// Repeats the source region over the rectangle, starting (phase_x, phase_y)
// pixels into the region at (x, y). Clipping moves the phases, so the pattern
// stays anchored to the unclipped rectangle whatever part of it is visible.
void dc_tile_bitmap(DrawContext* context, int16_t x, int16_t y, int16_t width, int16_t height,
                    const Bitmap* source, int16_t source_x, int16_t source_y, int16_t source_width,
                    int16_t source_height, int16_t phase_x, int16_t phase_y);

}  // namespace brimsett
