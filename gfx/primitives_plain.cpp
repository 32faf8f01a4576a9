#include "gfx/primitives_plain.h"

#include <cstdint>

#include "gfx/primitives.h"

// Every primitive walks its rectangle row by row from the top: one
// pixel_offset at the start of a row, then the sequential accesses. A target
// pixel that stays as it was is passed over with get_next_pixel, so that the
// running offset, and the display window with it, keep in step.

// Cuts one axis of a drawing to the target's extent [0, target_limit); the
// cut is added to the source position so that what stays visible is what
// the unclipped call would have drawn there. The source span is then cut to
// [0, source_limit) as well: target positions facing no source pixel are
// left alone instead of reading outside the source.
static void clip_axis(int16_t* start, int16_t* length, int16_t* source_start, int16_t target_limit,
                      int16_t source_limit) {
    *source_start = static_cast<int16_t>(*source_start + clip_span(start, length, 0, target_limit));
    *start = static_cast<int16_t>(*start + clip_span(source_start, length, 0, source_limit));
}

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
    clip_span(&x, &width, 0, bitmap->width);
    clip_span(&y, &height, 0, bitmap->height);
    if (width <= 0 || height <= 0) return;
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
    clip_span(&x, &width, 0, bitmap->width);
    clip_span(&y, &height, 0, bitmap->height);
    if (width <= 0 || height <= 0) return;
    for (int16_t r = 0; r < height; ++r) {
        int32_t offset = pixel_offset(bitmap, x, static_cast<int16_t>(y + r));
        for (int16_t c = 0; c < width; ++c) put_next_pixel(bitmap, &offset, colour);
    }
}

// ---- Masks ------------------------------------------------------------------------

// Bit numbers are 16-bit, as set_mono_pixel's are.
void draw_mono_plain(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                     const MonoBitmap* mono, int16_t source_x, int16_t source_y, uint16_t colour) {
    clip_axis(&x, &width, &source_x, bitmap->width, mono->width);
    clip_axis(&y, &height, &source_y, bitmap->height, mono->height);
    if (width <= 0 || height <= 0) return;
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
    clip_axis(&x, &width, &source_x, bitmap->width, source->width);
    clip_axis(&y, &height, &source_y, bitmap->height, source->height);
    if (width <= 0 || height <= 0) return;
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

// The non-negative remainder of value by modulus, taken at full width so that
// a phase grown by a clipping cut can't wrap negative.
static int16_t wrap(int32_t value, int16_t modulus) {
    int32_t remainder = value % modulus;
    return static_cast<int16_t>(remainder < 0 ? remainder + modulus : remainder);
}

// The source region must be a non-empty part of the source; a tile of any
// other region has no pattern to repeat and draws nothing. A tile whose source
// shares the target's window reads each source row as it stands when its
// target row begins.
void tile_bitmap_plain(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                       const Bitmap* source, int16_t source_x, int16_t source_y,
                       int16_t source_width, int16_t source_height, int16_t phase_x,
                       int16_t phase_y) {
    if (source_width <= 0 || source_height <= 0 || source_x < 0 || source_y < 0) return;
    if (source_x + source_width > source->width || source_y + source_height > source->height)
        return;
    if (source_width == 1 && source_height == 1) {
        // A single transparent pixel repeated leaves the target as it was,
        // just as the general tile would.
        uint16_t value = get_pixel(source, source_x, source_y);
        if (!transparent(value)) fill_rect_plain(bitmap, x, y, width, height, value);
        return;
    }
    int16_t cut_x = clip_span(&x, &width, 0, bitmap->width);
    int16_t cut_y = clip_span(&y, &height, 0, bitmap->height);
    if (width <= 0 || height <= 0) return;
    int16_t first_column = wrap(int32_t{phase_x} + cut_x, source_width);
    int16_t row_phase = wrap(int32_t{phase_y} + cut_y, source_height);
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
