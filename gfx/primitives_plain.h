// The raw primitives done one pixel at a time, each pixel through
// put_next_pixel and get_next_pixel, exactly as their definitions read. They
// draw what the forms of gfx/primitives.h draw and move the display window at
// the same pixels; those forms handle whole runs of a row at once and are
// checked against these on random drawings. Nothing else draws with them.
#pragma once

#include <cstdint>

#include <brimsett/gfx/bitmap.h>

namespace brimsett {

void xor_rect_plain(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                    uint16_t value);
void fill_rect_plain(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                     uint16_t colour);
void draw_mono_plain(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                     const MonoBitmap* mono, int16_t source_x, int16_t source_y, uint16_t colour);
void copy_bitmap_plain(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                       const Bitmap* source, int16_t source_x, int16_t source_y);
void tile_bitmap_plain(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                       const Bitmap* source, int16_t source_x, int16_t source_y,
                       int16_t source_width, int16_t source_height, int16_t phase_x,
                       int16_t phase_y);

}  // namespace brimsett
