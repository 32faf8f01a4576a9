#include <brimsett/gfx/primitives.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <brimsett/gfx/clipping.h>
#include <brimsett/gfx/display_writes.h>

// Every primitive walks its rectangle row by row from the top: one
// pixel_offset at the start of a row, then the row run by run, each run of
// pixels that lie together in memory handled at once: a fill is a memset, an
// XOR and a keyed store take eight pixels to a 64-bit word. Runs end where
// the display window would move, so the window moves at the same pixels as
// when a row is walked pixel by pixel; gfx/primitives_plain.cpp walks it so,
// and the tests hold these forms to it.

namespace brimsett {

static bool transparent(uint16_t value) {
    return (value & 0xFF) == TRANSPARENT_INDEX;
}

static bool counted(const Bitmap* bitmap) {
    return bitmap->kind == BITMAP_DISPLAY && display_writes_counted();
}

// ---- Eight pixels to a word ---------------------------------------------------

constexpr uint64_t EVERY_BYTE = 0x0101010101010101;  // times a byte: that byte eight times
constexpr uint64_t LOW_SEVEN_BITS = 0x7F7F7F7F7F7F7F7F;
constexpr uint64_t HIGH_BITS = 0x8080808080808080;

static uint64_t load_word(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

static void store_word(uint8_t* bytes, uint64_t word) {
    std::memcpy(bytes, &word, sizeof word);
}

// FFh in each byte of the word that is not TRANSPARENT_INDEX, 0 in each that
// is. A byte of the difference is non-zero exactly when adding 7Fh to its low
// seven bits carries into its top bit or that bit is set already; the sum
// never carries into the next byte.
static uint64_t opaque_bytes(uint64_t word) {
    uint64_t difference = word ^ (EVERY_BYTE * TRANSPARENT_INDEX);
    uint64_t non_zero = (((difference & LOW_SEVEN_BITS) + LOW_SEVEN_BITS) | difference) & HIGH_BITS;
    return (non_zero >> 7) * 0xFF;
}

// Stores count source bytes over the target's, keyed. The two don't overlap.
static void store_keyed_bytes(uint8_t* to, const uint8_t* from, int32_t count) {
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t source = load_word(from + i);
        uint64_t opaque = opaque_bytes(source);
        if (opaque == ~uint64_t{0})
            store_word(to + i, source);
        else if (opaque != 0)
            store_word(to + i, (source & opaque) | (load_word(to + i) & ~opaque));
    }
    for (; i < count; ++i)
        if (!transparent(from[i])) to[i] = from[i];
}

static void xor_bytes(uint8_t* bytes, int32_t count, uint8_t value) {
    uint64_t pattern = EVERY_BYTE * value;
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) store_word(bytes + i, load_word(bytes + i) ^ pattern);
    for (; i < count; ++i) bytes[i] ^= value;
}

// Reports the stretches of opaque source bytes stored from display offset on.
static void note_keyed_stores(int32_t offset, const uint8_t* from, int32_t count) {
    int32_t i = 0;
    while (i < count) {
        if (transparent(from[i])) {
            ++i;
            continue;
        }
        int32_t start = i;
        while (i < count && !transparent(from[i])) ++i;
        note_display_stores(offset + start, i - start);
    }
}

// ---- Walking rows run by run ----------------------------------------------------

// pixel_run, with its memory case done here: that saves a call per row where
// the rows are short.
static PixelRun run_at(const Bitmap* bitmap, int32_t* offset, int32_t length) {
    if (bitmap->kind != BITMAP_MEMORY) return pixel_run(bitmap, offset, length);
    auto index = static_cast<uint16_t>(*offset);
    return {bitmap->pixels + index, std::min<int32_t>(length, 0x10000 - index)};
}

// Stores count bytes, keyed, into the target from *offset on, and advances
// *offset past them.
static void copy_keyed_into(Bitmap* target, int32_t* offset, const uint8_t* from, int32_t count) {
    bool noted = counted(target);
    while (count > 0) {
        PixelRun run = run_at(target, offset, count);
        if (run.bytes != nullptr) {
            store_keyed_bytes(run.bytes, from, run.length);
            if (noted) note_keyed_stores(*offset, from, run.length);
        }
        *offset += run.length;
        from += run.length;
        count -= run.length;
    }
}

// Copies count pixels, keyed, from the source at *from to the target at *to,
// advancing both. The two must not share the display window: a run of one is
// read before the other's window is looked at, and only one of them moves it.
static void copy_keyed_row(Bitmap* target, int32_t* to, const Bitmap* source, int32_t* from,
                           int32_t count) {
    static const uint8_t unreadable = 0;  // what a byte the window can't show reads as
    while (count > 0) {
        PixelRun run = run_at(source, from, count);
        copy_keyed_into(target, to, run.bytes != nullptr ? run.bytes : &unreadable, run.length);
        *from += run.length;
        count -= run.length;
    }
}

// One row of a source, read before any of the target row is written. Used
// when source and target share the display window, whose single position
// can't follow two running offsets at once, or are the same bitmap.
static uint8_t row_scratch[0x8000];

static void read_row(const Bitmap* source, int16_t x, int16_t y, int16_t length) {
    int32_t offset = pixel_offset(source, x, y);
    int32_t done = 0;
    while (done < length) {
        PixelRun run = run_at(source, &offset, length - done);
        if (run.bytes != nullptr)
            std::memcpy(row_scratch + done, run.bytes, static_cast<std::size_t>(run.length));
        else
            row_scratch[done] = 0;
        offset += run.length;
        done += run.length;
    }
}

static bool shares_window(const Bitmap* target, const Bitmap* source) {
    return target == source || (target->kind == BITMAP_DISPLAY && source->kind == BITMAP_DISPLAY);
}

// ---- Plain rectangles ---------------------------------------------------------

// How a rectangle of width × height is walked: one span a row, or, when the
// rows lie end to end in memory because the rectangle is as wide as a row's
// stride, one span of the whole rectangle. Either way the pixels are met in
// the same order at the same offsets, and the display window moves at the
// same pixels.
// The next span starts stride pixels after the start of the one before,
// which is where pixel_offset would put it, in the coordinates of the window
// as the span before left it.
struct Spans {
    int16_t count;
    int32_t length;  // pixels
    int32_t stride;  // pixels from the start of one span to the start of the next
};

static Spans spans_of(const Bitmap* bitmap, int16_t width, int16_t height) {
    int32_t stride =
        bitmap->kind == BITMAP_MEMORY ? bitmap->width : display_window().bytes_per_scan_line;
    if (width == stride) return {1, int32_t{width} * height, int32_t{width} * height};
    return {height, width, stride};
}

// Calls store (bytes, length) on every run of the clipped rectangle's pixels
// that the target can reach, the display window moved as the runs cross it,
// and notes each run stored into display memory. The spans that lie wholly
// in reachable memory are stored in blocks, as pixel_rows finds them; a span
// that crosses the end of the display window is walked run by run.
template <typename Store>
static void store_rect_runs(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                            Store store) {
    if (!clip_rect(bitmap, &x, &y, &width, &height)) return;
    bool noted = counted(bitmap);
    Spans spans = spans_of(bitmap, width, height);
    int32_t offset = pixel_offset(bitmap, x, y);
    for (int16_t r = 0; r < spans.count;) {
        PixelRows rows = pixel_rows(bitmap, &offset, spans.length, spans.stride,
                                    static_cast<int16_t>(spans.count - r));
        for (int16_t i = 0; i < rows.count; ++i) {
            store(rows.bytes + i * spans.stride, spans.length);
            if (noted) note_display_stores(offset + i * spans.stride, spans.length);
        }
        if (rows.count > 0) {
            offset += rows.count * spans.stride;
            r = static_cast<int16_t>(r + rows.count);
            continue;
        }
        for (int32_t left = spans.length; left > 0;) {
            PixelRun run = run_at(bitmap, &offset, left);
            if (run.bytes != nullptr) {
                store(run.bytes, run.length);
                if (noted) note_display_stores(offset, run.length);
            }
            offset += run.length;
            left -= run.length;
        }
        offset += spans.stride - spans.length;
        ++r;
    }
}

void xor_rect_raw(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                  uint16_t value) {
    store_rect_runs(bitmap, x, y, width, height, [value](uint8_t* bytes, int32_t length) {
        xor_bytes(bytes, length, static_cast<uint8_t>(value));
    });
}

void fill_rect_raw(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                   uint16_t colour) {
    store_rect_runs(bitmap, x, y, width, height, [colour](uint8_t* bytes, int32_t length) {
        std::memset(bytes, colour & 0xFF, static_cast<std::size_t>(length));
    });
}

// ---- Masks ------------------------------------------------------------------------

// Bit number n of the mask's stream, as ink or not.
static bool ink(const uint8_t* bits, uint16_t n) {
    return (bits[n / 8] & (0x80 >> (n % 8))) != 0;
}

// The eight pixels of a group of mask bits as a word: FFh in the byte of each
// ink bit, the group's top bit in the first byte in memory.
struct InkWords {
    uint64_t words[256];
    InkWords() {
        for (unsigned group = 0; group < 256; ++group) {
            uint8_t bytes[8];
            for (unsigned k = 0; k < 8; ++k) bytes[k] = (group & (0x80u >> k)) != 0 ? 0xFF : 0x00;
            words[group] = load_word(bytes);
        }
    }
};

static const InkWords& ink_words() {
    static const InkWords table;
    return table;
}

// Draws count pixels of a mask row whose first bit is number first. Bit
// numbers are 16-bit and wrap as set_mono_pixel's do, so a group of eight is
// taken at once only where it doesn't wrap. All bits asked for lie in the
// mask, hence so does the byte after a group that straddles two.
static void draw_mono_bytes(uint8_t* to, const uint8_t* bits, uint16_t first, int32_t count,
                            uint8_t colour) {
    uint64_t colours = EVERY_BYTE * colour;
    const uint64_t* words = ink_words().words;
    int32_t i = 0;
    while (i < count) {
        auto n = static_cast<uint16_t>(first + i);
        if (count - i < 8 || n > 0xFFFF - 7) {
            if (ink(bits, n)) to[i] = colour;
            ++i;
            continue;
        }
        unsigned byte = n / 8u, shift = n % 8u;
        unsigned group = bits[byte];
        if (shift != 0) group = ((group << shift) | (bits[byte + 1] >> (8 - shift))) & 0xFF;
        if (group == 0xFF) {
            store_word(to + i, colours);
        } else if (group != 0) {
            uint64_t drawn = words[group];
            store_word(to + i, (colours & drawn) | (load_word(to + i) & ~drawn));
        }
        i += 8;
    }
}

// Reports the stretches of ink drawn from display offset on.
static void note_mono_stores(int32_t offset, const uint8_t* bits, uint16_t first, int32_t count) {
    int32_t i = 0;
    while (i < count) {
        if (!ink(bits, static_cast<uint16_t>(first + i))) {
            ++i;
            continue;
        }
        int32_t start = i;
        while (i < count && ink(bits, static_cast<uint16_t>(first + i))) ++i;
        note_display_stores(offset + start, i - start);
    }
}

void draw_mono_raw(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                   const MonoBitmap* mono, int16_t source_x, int16_t source_y, uint16_t colour) {
    if (!clip_source_rect(bitmap, &x, &y, &width, &height, mono->width, mono->height, &source_x,
                          &source_y))
        return;
    bool noted = counted(bitmap);
    for (int16_t r = 0; r < height; ++r) {
        int32_t offset = pixel_offset(bitmap, x, static_cast<int16_t>(y + r));
        auto base = static_cast<uint16_t>((source_y + r) * mono->width + source_x);
        for (int32_t done = 0; done < width;) {
            PixelRun run = run_at(bitmap, &offset, width - done);
            auto first = static_cast<uint16_t>(base + done);
            if (run.bytes != nullptr) {
                draw_mono_bytes(run.bytes, mono->bits, first, run.length,
                                static_cast<uint8_t>(colour));
                if (noted) note_mono_stores(offset, mono->bits, first, run.length);
            }
            offset += run.length;
            done += run.length;
        }
    }
}

// ---- Keyed copies ---------------------------------------------------------------

// A copy within one bitmap gives what it would if the whole source had been
// read before any target pixel changed: each row is read in full before it
// is written, and the rows go bottom up when the source lies above the
// target, so that no source row is overwritten before it is read.
void copy_bitmap_raw(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                     const Bitmap* source, int16_t source_x, int16_t source_y) {
    if (!clip_source_rect(bitmap, &x, &y, &width, &height, source->width, source->height, &source_x,
                          &source_y))
        return;
    if (!shares_window(bitmap, source)) {
        for (int16_t r = 0; r < height; ++r) {
            int32_t target = pixel_offset(bitmap, x, static_cast<int16_t>(y + r));
            int32_t from = pixel_offset(source, source_x, static_cast<int16_t>(source_y + r));
            copy_keyed_row(bitmap, &target, source, &from, width);
        }
        return;
    }
    bool bottom_up = source_y < y;
    for (int16_t step = 0; step < height; ++step) {
        auto r = static_cast<int16_t>(bottom_up ? height - 1 - step : step);
        read_row(source, source_x, static_cast<int16_t>(source_y + r), width);
        int32_t target = pixel_offset(bitmap, x, static_cast<int16_t>(y + r));
        copy_keyed_into(bitmap, &target, row_scratch, width);
    }
}

// A target row of a tile, laid out: the region's row repeated.
static uint8_t tile_row[0x8000];

// Lays out count pixels of the region's row (region_width pixels) from
// column on: the first repeat, then doubling what is laid out so far.
static void lay_out_tile_row(const uint8_t* region_row, int32_t region_width, int32_t column,
                             int32_t count) {
    int32_t laid = std::min<int32_t>(count, region_width - column);
    std::memcpy(tile_row, region_row + column, static_cast<std::size_t>(laid));
    if (laid < count) {
        int32_t rest = std::min<int32_t>(count - laid, column);
        std::memcpy(tile_row + laid, region_row, static_cast<std::size_t>(rest));
        laid += rest;
    }
    while (laid < count) {
        int32_t more = std::min(laid, count - laid);
        std::memcpy(tile_row + laid, tile_row, static_cast<std::size_t>(more));
        laid += more;
    }
}

// A tile whose source shares the target's window reads each source row as it
// stands when its target row begins.
//
// Each target row is the region's row repeated from the phase's column on,
// laid out in full and then copied as one keyed row. A source on the display
// drawn into memory is the exception: it is read piece by piece, the region's
// row again at each repeat, because that is where its window moves.
void tile_bitmap_raw(Bitmap* bitmap, int16_t x, int16_t y, int16_t width, int16_t height,
                     const Bitmap* source, int16_t source_x, int16_t source_y, int16_t source_width,
                     int16_t source_height, int16_t phase_x, int16_t phase_y) {
    if (!tile_region_inside(source, source_x, source_y, source_width, source_height)) return;
    if (source_width == 1 && source_height == 1) {
        // A single transparent pixel repeated leaves the target as it was,
        // just as the general tile would.
        uint16_t value = get_pixel(source, source_x, source_y);
        if (!transparent(value)) fill_rect_raw(bitmap, x, y, width, height, value);
        return;
    }
    if (!clip_tile_rect(bitmap, &x, &y, &width, &height, source_width, source_height, &phase_x,
                        &phase_y))
        return;
    int16_t first_column = phase_x;
    int16_t row_phase = phase_y;
    bool buffered = shares_window(bitmap, source);
    bool laid_out = buffered || source->kind == BITMAP_MEMORY;
    for (int16_t r = 0; r < height; ++r) {
        auto ty = static_cast<int16_t>(source_y + row_phase);
        if (laid_out) {
            const uint8_t* region_row = row_scratch;
            if (buffered)
                read_row(source, source_x, ty, source_width);
            else  // the region lies inside the source, so its row is one run
                region_row =
                    source->pixels + static_cast<uint16_t>(pixel_offset(source, source_x, ty));
            lay_out_tile_row(region_row, source_width, first_column, width);
            // Taken after the read, which may have moved the window.
            int32_t target = pixel_offset(bitmap, x, static_cast<int16_t>(y + r));
            copy_keyed_into(bitmap, &target, tile_row, width);
        } else {
            int32_t target = pixel_offset(bitmap, x, static_cast<int16_t>(y + r));
            int32_t column = first_column;  // within the region
            for (int32_t done = 0; done < width; column = 0) {
                int32_t piece = std::min<int32_t>(width - done, source_width - column);
                int32_t from = pixel_offset(source, static_cast<int16_t>(source_x + column), ty);
                copy_keyed_row(bitmap, &target, source, &from, piece);
                done += piece;
            }
        }
        if (++row_phase == source_height) row_phase = 0;
    }
}

}  // namespace brimsett
