#include <brimsett/gfx/pointer_safe.h>

#include <brimsett/gfx/pointer.h>
#include <brimsett/gfx/primitives.h>

// Each form below runs its raw form, and when the target is the screen:
// 1. runs it again on the save-under, at the screen position minus the drawn
//    pointer position, so that the save-under keeps what the screen would
//    show without the pointer (the raw form's clipping keeps this to the
//    save-under's area);
// 2. has the pointer redrawn when the unclipped rectangle met it or when it
//    has moved since it was drawn.
// A memory target involves neither.

namespace brimsett {

// Screen coordinates in save-under coordinates.
static int16_t under_x(int16_t x) {
    return static_cast<int16_t>(x - pointer_drawn_x());
}
static int16_t under_y(int16_t y) {
    return static_cast<int16_t>(y - pointer_drawn_y());
}

void xor_rect(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height, uint16_t value) {
    xor_rect_raw(bitmap, x, y, width, height, value);
    if (bitmap != screen_bitmap()) return;
    if (Bitmap* under = pointer_save_under()) {
        xor_rect_raw(under, under_x(x), under_y(y), width, height, value);
    }
    check_pointer_overlap(x, y, width, height);
}

void fill_rect(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
               uint16_t colour) {
    fill_rect_raw(bitmap, x, y, width, height, colour);
    if (bitmap != screen_bitmap()) return;
    if (Bitmap* under = pointer_save_under()) {
        fill_rect_raw(under, under_x(x), under_y(y), width, height, colour);
    }
    check_pointer_overlap(x, y, width, height);
}

void draw_mono(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
               const MonoBitmap* mono, int16_t source_x, int16_t source_y, uint16_t colour) {
    draw_mono_raw(bitmap, x, y, width, height, mono, source_x, source_y, colour);
    if (bitmap != screen_bitmap()) return;
    if (Bitmap* under = pointer_save_under()) {
        draw_mono_raw(under, under_x(x), under_y(y), width, height, mono, source_x, source_y,
                      colour);
    }
    check_pointer_overlap(x, y, width, height);
}

void copy_bitmap(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                 const Bitmap* source, int16_t source_x, int16_t source_y) {
    copy_bitmap_raw(bitmap, x, y, width, height, source, source_x, source_y);
    if (bitmap != screen_bitmap()) return;
    if (Bitmap* under = pointer_save_under()) {
        copy_bitmap_raw(under, under_x(x), under_y(y), width, height, source, source_x, source_y);
    }
    check_pointer_overlap(x, y, width, height);
}

void tile_bitmap(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                 const Bitmap* source, int16_t source_x, int16_t source_y, int16_t source_width,
                 int16_t source_height, int16_t phase_x, int16_t phase_y) {
    tile_bitmap_raw(bitmap, x, y, width, height, source, source_x, source_y, source_width,
                    source_height, phase_x, phase_y);
    if (bitmap != screen_bitmap()) return;
    if (Bitmap* under = pointer_save_under()) {
        tile_bitmap_raw(under, under_x(x), under_y(y), width, height, source, source_x, source_y,
                        source_width, source_height, phase_x, phase_y);
    }
    check_pointer_overlap(x, y, width, height);
}

}  // namespace brimsett
