#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display_writes.h>

#include <algorithm>
#include <cstdint>

#include <brimsett/base/memory.h>
#include <brimsett/gfx/start_state.h>
#include <brimsett/platform/dos.h>
#include <brimsett/platform/port/bios.h>

namespace brimsett {

// ---- Bitmaps ----------------------------------------------------------------

// A memory bitmap's buffer is indexed by the low 16 bits of a pixel offset,
// so it holds at most 65,535 pixels. A request for more, or for a negative
// size, would leave offsets pointing outside the buffer; no block can serve
// it, and the program ends as when memory runs out.
Bitmap* create_bitmap(int16_t width, int16_t height) {
    int32_t count = int32_t{width} * height;
    if (width < 0 || height < 0 || count > 0xFFFF) out_of_memory();
    auto size = static_cast<uint16_t>(count);
    auto* bitmap = static_cast<Bitmap*>(xalloc(sizeof(Bitmap)));
    bitmap->width = width;
    bitmap->height = height;
    bitmap->kind = BITMAP_MEMORY;
    bitmap->pixels = static_cast<uint8_t*>(xalloc(size));
    return bitmap;
}

void free_bitmap(Bitmap* bitmap) {
    if (bitmap->kind != BITMAP_MEMORY) return;
    heap_release(bitmap->pixels);
    heap_release(bitmap);
}

static Bitmap screen;

Bitmap* screen_bitmap() {
    screen.width = SCREEN_WIDTH;
    screen.height = SCREEN_HEIGHT;
    screen.kind = BITMAP_DISPLAY;
    screen.pixels = nullptr;
    return &screen;
}

// ---- Display window ---------------------------------------------------------

static DisplayWindow window_state;

// Display memory as window A shows it at its current position, for the first
// mapped_bytes bytes of the window. Window A is seen through one real-mode
// segment, so no more than 64 KB of it is ever mapped. Zero when the window
// has not been looked up since it was set up.
static uint8_t* window_memory;
static uint32_t mapped_bytes;

static void map_window() {
    uint32_t reach = std::min<uint32_t>(window_state.size, 0x10000);
    mapped_bytes = 0;
    if (reach == 0) return;
    uint8_t* first = real_mode_memory(window_state.segment, 0);
    uint8_t* last = real_mode_memory(window_state.segment, static_cast<uint16_t>(reach - 1));
    // Only a window whose first and last bytes are one run of memory can be
    // reached through a single pointer; any other is looked up byte by byte.
    if (first == nullptr || last == nullptr) return;
    if (reinterpret_cast<uintptr_t>(last) - reinterpret_cast<uintptr_t>(first) != reach - 1) return;
    window_memory = first;
    mapped_bytes = reach;
}

void set_display_window(const DisplayWindow& window) {
    window_state = window;
    window_memory = nullptr;
    mapped_bytes = 0;
}

const DisplayWindow& display_window() {
    return window_state;
}

// The move assumes a granularity no larger than the window, as every VBE
// window has. With a larger one the returned offset may still lie beyond the
// window; the access operations then leave that pixel alone. A granularity of
// 0 gives a window that can't move at all.
int32_t seek_display_window(int32_t offset) {
    uint32_t granularity = window_state.granularity;
    if (granularity == 0) return offset;
    uint32_t absolute = static_cast<uint32_t>(offset) + window_state.position * granularity;
    window_state.position = static_cast<uint16_t>(absolute / granularity);
    vbe_set_window(0, window_state.position);
    map_window();
    return static_cast<int32_t>(absolute - window_state.position * granularity);
}

// The byte of display memory at *offset, after moving window A when *offset
// lies outside it (*offset is then relative to the new window). Null for a
// byte the window can't show.
static uint8_t* display_byte(int32_t* offset) {
    if (*offset < 0 || static_cast<uint32_t>(*offset) >= window_state.size)
        *offset = seek_display_window(*offset);
    auto within = static_cast<uint32_t>(*offset);
    if (within < mapped_bytes) return window_memory + within;
    if (within >= window_state.size || within > 0xFFFF) return nullptr;
    map_window();
    if (within < mapped_bytes) return window_memory + within;
    return real_mode_memory(window_state.segment, static_cast<uint16_t>(within));
}

// ---- Counting display writes -----------------------------------------------

static DisplayWriteHook write_hook;

void set_display_write_hook(DisplayWriteHook hook) {
    write_hook = hook;
}

bool display_writes_counted() {
    return write_hook != nullptr;
}

void note_display_stores(int32_t offset, int32_t length) {
    if (write_hook == nullptr || length <= 0) return;
    write_hook(static_cast<uint32_t>(offset) + window_state.position * window_state.granularity,
               static_cast<uint32_t>(length));
}

// ---- Pixel addressing -------------------------------------------------------

// Computed in unsigned 32-bit arithmetic so that it wraps as the signed
// 32-bit offset does.
int32_t pixel_offset(const Bitmap* bitmap, int16_t x, int16_t y) {
    if (bitmap->kind == BITMAP_MEMORY)
        return static_cast<int32_t>(static_cast<uint32_t>(int32_t{y} * bitmap->width) +
                                    static_cast<uint32_t>(int32_t{x}));
    uint32_t address = static_cast<uint32_t>(int32_t{y} * window_state.bytes_per_scan_line) +
                       static_cast<uint32_t>(int32_t{x});
    return static_cast<int32_t>(address - window_state.position * window_state.granularity);
}

void put_next_pixel(Bitmap* bitmap, int32_t* offset, uint16_t value) {
    if (bitmap->kind == BITMAP_MEMORY) {
        bitmap->pixels[static_cast<uint16_t>(*offset)] = static_cast<uint8_t>(value);
    } else if (uint8_t* byte = display_byte(offset)) {
        *byte = static_cast<uint8_t>(value);
        note_display_stores(*offset, 1);
    }
    ++*offset;
}

// A display byte the window can't show reads as 0.
uint16_t get_next_pixel(const Bitmap* bitmap, int32_t* offset) {
    uint16_t value = 0;
    if (bitmap->kind == BITMAP_MEMORY) {
        value = bitmap->pixels[static_cast<uint16_t>(*offset)];
    } else if (const uint8_t* byte = display_byte(offset)) {
        value = *byte;
    }
    ++*offset;
    return value;
}

uint16_t get_pixel(const Bitmap* bitmap, int16_t x, int16_t y) {
    int32_t offset = pixel_offset(bitmap, x, y);
    return get_next_pixel(bitmap, &offset);
}

// ---- Runs of pixels ---------------------------------------------------------

// A memory run ends where the buffer index, the low 16 bits of the offset,
// wraps round. A display run ends at the end of the mapped window; past it,
// and in a window that can't be mapped in one piece, runs are one byte long,
// found as display_byte finds them.
PixelRun pixel_run(const Bitmap* bitmap, int32_t* offset, int32_t length) {
    if (bitmap->kind == BITMAP_MEMORY) {
        auto index = static_cast<uint16_t>(*offset);
        return {bitmap->pixels + index, std::min<int32_t>(length, 0x10000 - index)};
    }
    uint8_t* byte = display_byte(offset);
    auto within = static_cast<uint32_t>(*offset);
    if (byte == nullptr || within >= mapped_bytes) return {byte, 1};
    return {byte, static_cast<int32_t>(
                      std::min<uint32_t>(static_cast<uint32_t>(length), mapped_bytes - within))};
}

// A row of a memory bitmap lies in one piece up to where the buffer index
// wraps round; a row on the display, inside the mapped window.
PixelRows pixel_rows(const Bitmap* bitmap, int32_t* offset, int32_t length, int32_t stride,
                     int16_t count) {
    uint8_t* first;
    int64_t reach;  // bytes from the first row's first pixel on that lie in one piece
    if (bitmap->kind == BITMAP_MEMORY) {
        auto index = static_cast<uint16_t>(*offset);
        first = bitmap->pixels + index;
        reach = 0x10000 - index;
    } else {
        first = display_byte(offset);
        auto within = static_cast<uint32_t>(*offset);
        if (first == nullptr || within >= mapped_bytes) return {first, 0};
        reach = mapped_bytes - within;
    }
    if (length > reach) return {first, 0};
    int64_t fit = (reach - length) / stride + 1;
    return {first, static_cast<int16_t>(std::min<int64_t>(fit, count))};
}

// ---- Span clipping ----------------------------------------------------------

// The end is taken at full width, so that a span reaching past 32,767 is cut
// at high rather than wrapped around to nothing.
int16_t clip_span(int16_t* start, int16_t* length, int16_t low, int16_t high) {
    int16_t old = *start;
    int16_t new_start = std::max(*start, low);
    int32_t end = std::min<int32_t>(int32_t{*start} + *length, high);
    *start = new_start;
    *length = static_cast<int16_t>(std::clamp<int32_t>(end - new_start, INT16_MIN, INT16_MAX));
    return static_cast<int16_t>(new_start - old);
}

// ---- Mono bitmaps -------------------------------------------------------------

// The bits come from the plain heap. A mask of no pixels needs none and has
// null bits; for any other, a heap that can't give them ends the program as
// exhausted memory does, rather than leaving a mask that can't be drawn.
MonoBitmap* create_mono_bitmap(int16_t width, int16_t height) {
    auto* mono = static_cast<MonoBitmap*>(xalloc(sizeof(MonoBitmap)));
    mono->width = width;
    mono->height = height;
    mono->bits = nullptr;
    if (width > 0 && height > 0) {
        std::size_t bytes = (std::size_t(width) * std::size_t(height) + 7) / 8;
        mono->bits = static_cast<uint8_t*>(heap_allocate(bytes));
        if (mono->bits == nullptr) out_of_memory();
    }
    return mono;
}

void free_mono_bitmap(MonoBitmap* mono) {
    if (mono->bits != nullptr) heap_release(mono->bits);
    heap_release(mono);
}

void set_mono_pixel(MonoBitmap* mono, int16_t x, int16_t y, int16_t on) {
    auto n = static_cast<uint16_t>(y * mono->width + x);
    uint8_t mask = static_cast<uint8_t>(0x80 >> (n % 8));
    if (on != 0)
        mono->bits[n / 8] |= mask;
    else
        mono->bits[n / 8] &= static_cast<uint8_t>(~mask);
}

void reset_display_memory_state() {
    window_state = DisplayWindow{};
    window_memory = nullptr;
    mapped_bytes = 0;
    write_hook = nullptr;
}

}  // namespace brimsett
