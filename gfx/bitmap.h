// Program API.
// Bitmaps: 8-bit indexed pictures in memory and the display, reached alike
// through a running pixel offset that hides the display's movable memory
// window; span clipping; and the 1-bit masks that carry font glyphs.
#pragma once

#include <cstdint>

#include <brimsett/platform/screen.h>

namespace brimsett {

// ---- Bitmaps ----------------------------------------------------------------

constexpr uint16_t BITMAP_DISPLAY = 0;  // the record stands for the display
constexpr uint16_t BITMAP_MEMORY = 1;   // the record owns a pixel buffer

struct Bitmap {
    int16_t width;   // pixels per row
    int16_t height;  // rows
    uint16_t kind;   // BITMAP_DISPLAY or BITMAP_MEMORY
    // Memory kind: width × height colour indices, top row first, rows without
    // gaps; owned by the record. Display kind: null.
    uint8_t* pixels;
};

// A new memory bitmap, pixels not cleared. It holds up to 65,535 pixels; a
// request for more, or for a negative size, ends the program as exhausted
// memory does.
Bitmap* create_bitmap(int16_t width, int16_t height);
// Releases a memory bitmap's pixels and record; does nothing to the display.
void free_bitmap(Bitmap* bitmap);
// The one display record, SCREEN_WIDTH × SCREEN_HEIGHT. Every call returns the
// same address and puts back its fields, whatever a caller did to them.
Bitmap* screen_bitmap();

// ---- Display window ---------------------------------------------------------

// Where window A shows display memory. Filled once by open_display, before any
// display pixel is touched; afterwards only the position changes, through
// seek_display_window.
struct DisplayWindow {
    uint16_t bytes_per_scan_line;  // distance in display memory from one row to the next
    uint32_t granularity;          // bytes; the unit of the position
    uint32_t size;                 // bytes of display memory window A shows at once
    uint16_t segment;              // real-mode segment at which window A is seen
    uint16_t position;             // start of window A in display memory, in granularity units
};

// Takes over the window state as the mode set left it. It does not move the
// window: the caller sets window A to the given position itself. Where window
// A's memory lies is looked up again after this and after every window move
// only, so a video card that is reset must be handed over again.
void set_display_window(const DisplayWindow& window);
const DisplayWindow& display_window();

// ---- Pixel addressing -------------------------------------------------------

// The running offset of pixel (x, y), no bounds test. Memory bitmap: the
// index y × width + x. Display: the byte address in display memory relative
// to the start of the current window, which may be negative or beyond the
// window. Callers compute it once per row and walk the row with the
// sequential operations below.
int32_t pixel_offset(const Bitmap* bitmap, int16_t x, int16_t y);
// Moves window A so that the display offset (relative to the current window)
// lies at or after its new start; returns the same pixel's offset relative
// to the new window.
int32_t seek_display_window(int32_t offset);
// Stores the low 8 bits of value at *offset, then advances *offset by one.
// On the display, window A moves first only when *offset lies outside it.
void put_next_pixel(Bitmap* bitmap, int32_t* offset, uint16_t value);
// The pixel at *offset in the low 8 bits; advances *offset by one.
uint16_t get_next_pixel(const Bitmap* bitmap, int32_t* offset);
uint16_t get_pixel(const Bitmap* bitmap, int16_t x, int16_t y);

// ---- Runs of pixels ---------------------------------------------------------

// A stretch of a row that lies in one piece of memory, so that a primitive
// can handle it at once rather than pixel by pixel.
struct PixelRun {
    // The pixel at the offset. Null for a display byte the window can't show
    // (length 1): a store passes over it and a read sees 0, as with
    // put_next_pixel and get_next_pixel.
    uint8_t* bytes;
    int32_t length;  // pixels from bytes on, 1 up to the length asked for
};

// The longest run of at most length (at least 1) pixels from *offset. On the
// display window A moves first exactly when put_next_pixel would move it, and
// *offset is then relative to the new window; the run never reaches past the
// window. Walking a row run by run therefore moves the window at the same
// pixels as walking it one pixel at a time. *offset is not advanced.
PixelRun pixel_run(const Bitmap* bitmap, int32_t* offset, int32_t length);

// Rows of a rectangle that lie wholly in one piece of memory, so that a
// primitive can walk them without asking for each row's run.
struct PixelRows {
    uint8_t* bytes;  // the first pixel of the first row
    int16_t count;   // rows; 0 when the first row doesn't lie in one piece
};

// How many of count rows (at least 1) of length pixels, the first at
// *offset and each starting stride pixels (at least length) after the one
// before, lie wholly in memory reachable at once, from the first row on. On
// the display window A moves first exactly when pixel_run would move it for
// the first row, and *offset is then relative to the new window; none of
// the rows reaches past the window, so walking them moves the window at the
// same pixels as walking each run by run. Where the first row doesn't lie
// in one piece, the caller walks it with pixel_run. *offset is not advanced.
PixelRows pixel_rows(const Bitmap* bitmap, int32_t* offset, int32_t length, int32_t stride,
                     int16_t count);

// ---- Span clipping ----------------------------------------------------------

// Clips the half-open span [*start, *start + *length) to [low, high). Returns
// the number of positions cut from the front, for the caller to add to its
// source coordinates; *length ends zero or negative when nothing is left.
int16_t clip_span(int16_t* start, int16_t* length, int16_t low, int16_t high);

// ---- Mono bitmaps -------------------------------------------------------------

// A 1-bit mask. Pixel (x, y) is bit number n = y × width + x of one stream
// with no padding between rows: bit 7 − (n mod 8) of byte n / 8. A set bit
// is ink.
struct MonoBitmap {
    int16_t width;   // pixels per row
    int16_t height;  // rows
    uint8_t* bits;   // (width × height + 7) / 8 bytes, owned by the record
};

MonoBitmap* create_mono_bitmap(int16_t width, int16_t height);
void free_mono_bitmap(MonoBitmap* mono);
// Sets the bit of (x, y) when on is non-zero, clears it when on is 0.
void set_mono_pixel(MonoBitmap* mono, int16_t x, int16_t y, int16_t on);

}  // namespace brimsett
