/*
 * Trims rectangles one axis at a time with clip_span and carries what it cuts from the start over
 * to the matching source position or tile phase. Rectangles are changed in place, even when the
 * answer is false.
 */
#include <brimsett/gfx/clipping.h>

#include <brimsett/gfx/bitmap.h>

namespace brimsett {

bool clip_rect(const Bitmap* target, int16_t* x, int16_t* y, int16_t* width, int16_t* height) {
    clip_span(x, width, 0, target->width);
    clip_span(y, height, 0, target->height);
    return *width > 0 && *height > 0;
}

// One axis of clip_source_rect.
static void clip_source_axis(int16_t* start, int16_t* length, int16_t* source_start,
                             int16_t target_limit, int16_t source_limit) {
    *source_start = static_cast<int16_t>(*source_start + clip_span(start, length, 0, target_limit));
    *start = static_cast<int16_t>(*start + clip_span(source_start, length, 0, source_limit));
}

bool clip_source_rect(const Bitmap* target, int16_t* x, int16_t* y, int16_t* width, int16_t* height,
                      int16_t source_width, int16_t source_height, int16_t* source_x,
                      int16_t* source_y) {
    // With x −3, width 10, source x 0 and source width 5, the target cut leaves x 0, width 7,
    // source x 3; the source cut then leaves width 2.
    clip_source_axis(x, width, source_x, target->width, source_width);
    clip_source_axis(y, height, source_y, target->height, source_height);
    return *width > 0 && *height > 0;
}

bool tile_region_inside(const Bitmap* source, int16_t x, int16_t y, int16_t width, int16_t height) {
    if (width <= 0 || height <= 0 || x < 0 || y < 0) return false;
    // The sums are formed as int, so 32,000 + 1,000 compares as 33,000, not as a wrapped negative.
    return x + width <= source->width && y + height <= source->height;
}

// The non-negative remainder of value by modulus.
static int16_t wrap(int32_t value, int16_t modulus) {
    // The remainder takes the sign of value: −3 by 8 gives −3, raised to 5 below. The modulus must
    // be above zero.
    int32_t remainder = value % modulus;
    return static_cast<int16_t>(remainder < 0 ? remainder + modulus : remainder);
}

bool clip_tile_rect(const Bitmap* target, int16_t* x, int16_t* y, int16_t* width, int16_t* height,
                    int16_t region_width, int16_t region_height, int16_t* phase_x,
                    int16_t* phase_y) {
    int16_t cut_x = clip_span(x, width, 0, target->width);
    int16_t cut_y = clip_span(y, height, 0, target->height);
    // Returning here leaves both phases unwrapped.
    if (*width <= 0 || *height <= 0) return false;
    *phase_x = wrap(int32_t{*phase_x} + cut_x, region_width);
    *phase_y = wrap(int32_t{*phase_y} + cut_y, region_height);
    return true;
}

}  // namespace brimsett
