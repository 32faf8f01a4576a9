#include <brimsett/gfx/primitives_plain.h>

#include <cstdint>

#include <brimsett/gfx/clipping.h>
#include <brimsett/gfx/primitives.h>

// Every primitive walks its rectangle row by row from the top: one
// pixel_offset at the start of a row, then the sequential accesses. A target
// pixel that stays as it was is passed over with get_next_pixel, so that the
// running offset, and the display window with it, keep in step.

namespace brimsett {

static bool transparent(uint16_t value) {
    return (value & 0xFF) == TRANSPARENT_INDEX;
}

static void pass_over(Bitmap* bitmap, int32_t* offset) {
    get_next_pixel(bitmap, offset);
}

// One row of a source, read before any of the target row is written. Used
// when source and target share the display window, whose single position
// can't follow two running offsets at once, or are the same bitmap.
static uint8_t row_scratch[0x8000];

static void read_row(const Bitmap* source, int16_t x, int16_t y, int16_t length) {
    int32_t offset = pixel_offset(source, x, y);
    for (int16_t c = 0; c < length; ++c)
        row_scratch[c] = static_cast<uint8_t>(get_next_pixel(source, &offset));
}

static bool shares_window(const Bitmap* target, const Bitmap* source) {
    return target == source || (target->kind == BITMAP_DISPLAY && source->kind == BITMAP_DISPLAY);
}

// ---- Plain rectangles ---------------------------------------------------------

void xor_rect_plain(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                    uint16_t value) {
    if (!clip_rect(bitmap, &x, &y, &width, &height)) return;
    for (int16_t r = 0; r < height; ++r) {
        int32_t offset = pixel_offset(bitmap, x, static_cast<int16_t>(y + r));
        for (int16_t c = 0; c < width; ++c) {
            uint16_t pixel = get_next_pixel(bitmap, &offset);
            --offset;
            put_next_pixel(bitmap, &offset, pixel ^ value);
        }
    }
}

void fill_rect_plain(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                     uint16_t colour) {
    if (!clip_rect(bitmap, &x, &y, &width, &height)) return;
    for (int16_t r = 0; r < height; ++r) {
        int32_t offset = pixel_offset(bitmap, x, static_cast<int16_t>(y + r));
        for (int16_t c = 0; c < width; ++c) put_next_pixel(bitmap, &offset, colour);
    }
}

// ---- Masks ------------------------------------------------------------------------

// Bit numbers are 16-bit, as set_mono_pixel's are.
void draw_mono_plain(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                     const MonoBitmap* mono, int16_t source_x, int16_t source_y, uint16_t colour) {
    if (!clip_source_rect(bitmap, &x, &y, &width, &height, mono->width, mono->height, &source_x,
                          &source_y))
        return;
    for (int16_t r = 0; r < height; ++r) {
        int32_t offset = pixel_offset(bitmap, x, static_cast<int16_t>(y + r));
        auto base = static_cast<uint16_t>((source_y + r) * mono->width + source_x);
        for (int16_t c = 0; c < width; ++c) {
            auto n = static_cast<uint16_t>(base + c);
            if (mono->bits[n / 8] & (0x80 >> (n % 8)))
                put_next_pixel(bitmap, &offset, colour);
            else
                pass_over(bitmap, &offset);
        }
    }
}

// ---- Keyed copies ---------------------------------------------------------------

static void store_keyed(Bitmap* bitmap, int32_t* offset, uint16_t value) {
    if (transparent(value))
        pass_over(bitmap, offset);
    else
        put_next_pixel(bitmap, offset, value);
}

// A copy within one bitmap gives what it would if the whole source had been
// read before any target pixel changed: each row is read in full before it
// is written, and the rows go bottom up when the source lies above the
// target, so that no source row is overwritten before it is read.
void copy_bitmap_plain(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                       const Bitmap* source, int16_t source_x, int16_t source_y) {
    if (!clip_source_rect(bitmap, &x, &y, &width, &height, source->width, source->height, &source_x,
                          &source_y))
        return;
    if (!shares_window(bitmap, source)) {
        for (int16_t r = 0; r < height; ++r) {
            int32_t target = pixel_offset(bitmap, x, static_cast<int16_t>(y + r));
            int32_t from = pixel_offset(source, source_x, static_cast<int16_t>(source_y + r));
            for (int16_t c = 0; c < width; ++c)
                store_keyed(bitmap, &target, get_next_pixel(source, &from));
        }
        return;
    }
    bool bottom_up = source_y < y;
    for (int16_t step = 0; step < height; ++step) {
        auto r = static_cast<int16_t>(bottom_up ? height - 1 - step : step);
        read_row(source, source_x, static_cast<int16_t>(source_y + r), width);
        int32_t target = pixel_offset(bitmap, x, static_cast<int16_t>(y + r));
        for (int16_t c = 0; c < width; ++c) store_keyed(bitmap, &target, row_scratch[c]);
    }
}

// A tile whose source shares the target's window reads each source row as it
// stands when its target row begins.
void tile_bitmap_plain(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                       const Bitmap* source, int16_t source_x, int16_t source_y,
                       int16_t source_width, int16_t source_height, int16_t phase_x,
                       int16_t phase_y) {
    if (!tile_region_inside(source, source_x, source_y, source_width, source_height)) return;
    if (source_width == 1 && source_height == 1) {
        // A single transparent pixel repeated leaves the target as it was,
        // just as the general tile would.
        uint16_t value = get_pixel(source, source_x, source_y);
        if (!transparent(value)) fill_rect_plain(bitmap, x, y, width, height, value);
        return;
    }
    if (!clip_tile_rect(bitmap, &x, &y, &width, &height, source_width, source_height, &phase_x,
                        &phase_y))
        return;
    int16_t first_column = phase_x;
    int16_t row_phase = phase_y;
    auto region_end = static_cast<int16_t>(source_x + source_width);
    bool buffered = shares_window(bitmap, source);
    for (int16_t r = 0; r < height; ++r) {
        auto ty = static_cast<int16_t>(source_y + row_phase);
        auto tx = static_cast<int16_t>(source_x + first_column);
        if (buffered) read_row(source, source_x, ty, source_width);
        int32_t target = pixel_offset(bitmap, x, static_cast<int16_t>(y + r));
        int32_t from = buffered ? 0 : pixel_offset(source, tx, ty);
        for (int16_t c = 0; c < width; ++c) {
            uint16_t value = buffered ? row_scratch[tx - source_x] : get_next_pixel(source, &from);
            store_keyed(bitmap, &target, value);
            if (++tx == region_end) {
                tx = source_x;
                if (!buffered) from = pixel_offset(source, source_x, ty);
            }
        }
        if (++row_phase == source_height) row_phase = 0;
    }
}

}  // namespace brimsett
