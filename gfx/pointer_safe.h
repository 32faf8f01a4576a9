// The drawing operations every part of the system other than the pointer
// uses. Each draws exactly what its raw form of gfx/primitives.h draws; on
// the screen it also keeps the software pointer on top and its save-under
// equal to what the screen shows under it.
#pragma once

#include <cstdint>

#include <brimsett/gfx/bitmap.h>

namespace brimsett {

void xor_rect(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height, uint16_t value);
void fill_rect(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
               uint16_t colour);
void draw_mono(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
               const MonoBitmap* mono, int16_t source_x, int16_t source_y, uint16_t colour);
void copy_bitmap(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                 const Bitmap* source, int16_t source_x, int16_t source_y);
void tile_bitmap(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                 const Bitmap* source, int16_t source_x, int16_t source_y, int16_t source_width,
                 int16_t source_height, int16_t phase_x, int16_t phase_y);

}  // namespace brimsett
