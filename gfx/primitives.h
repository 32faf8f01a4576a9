// Program API.
// The raw drawing primitives. Each works on any bitmap, the display or a
// memory picture, and clips only against that bitmap's own bounds; window
// clipping and the software pointer are the callers' business. Coordinates
// are in the target's pixels; colours and XOR values keep their low 8 bits.
#pragma once

#include <cstdint>

#include <brimsett/gfx/bitmap.h>

namespace brimsett {

// A source pixel of this value is never copied by the keyed copy and the tile:
// the target pixel under it stays as it was.
constexpr uint16_t TRANSPARENT_INDEX = 216;

// Every pixel p of the rectangle becomes p XOR value; drawing twice undoes it.
void xor_rect_raw(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                  uint16_t value);
void fill_rect_raw(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                   uint16_t colour);
// Target pixel (x + c, y + r) becomes colour where bit (source x + c,
// source y + r) of mono is ink, and stays where it is not or where that
// position lies outside the mask.
void draw_mono_raw(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                   const MonoBitmap* mono, int16_t source_x, int16_t source_y, uint16_t colour);
// Target pixel (x + c, y + r) takes source pixel (source x + c, source y + r)
// unless that is TRANSPARENT_INDEX or lies outside the source. A copy within
// one bitmap gives what it would if the source had been read first.
void copy_bitmap_raw(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                     const Bitmap* source, int16_t source_x, int16_t source_y);
// Repeats the source region (source x, source y, source width, source height)
// over the rectangle, keyed like the copy: target pixel (x + c, y + r) takes
// source pixel (source x + (phase x + c) mod source width,
// source y + (phase y + r) mod source height). Phases are not negative. A
// region that is empty or reaches outside the source draws nothing.
void tile_bitmap_raw(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                     const Bitmap* source, int16_t source_x, int16_t source_y, int16_t source_width,
                     int16_t source_height, int16_t phase_x, int16_t phase_y);

}  // namespace brimsett
