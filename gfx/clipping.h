// Clipping of the primitives' rectangles to their target and their source,
// in the one form that the raw primitives and their plain references share.
// Each cuts with clip_span and reports whether anything is left to draw.
#pragma once

#include <cstdint>

namespace brimsett {

struct Bitmap;

// Clips the rectangle to the target's bounds. False when nothing is left.
bool clip_rect(const Bitmap* target, int16_t* x, int16_t* y, int16_t* width, int16_t* height);

// A rectangle drawn from a source, target pixel (x + c, y + r) from source
// pixel (source x + c, source y + r). Clips it to the target's bounds, the
// cuts added to the source position so that what stays is what the
// unclipped call would have drawn there; then to the source's extent,
// source width × source height, the cuts added to the target position, so
// that target pixels facing no source pixel are left alone instead of read
// outside the source. False when nothing is left.
bool clip_source_rect(const Bitmap* target, int16_t* x, int16_t* y, int16_t* width, int16_t* height,
                      int16_t source_width, int16_t source_height, int16_t* source_x,
                      int16_t* source_y);

// Whether a tile's source region is a non-empty part of the source; a tile
// of any other region has no pattern to repeat and draws nothing.
bool tile_region_inside(const Bitmap* source, int16_t x, int16_t y, int16_t width, int16_t height);
// A tile's rectangle. Clips it to the target's bounds and adds the cuts to
// the phases, which then lie in [0, region width) and [0, region height), so
// that the pattern stays anchored to the unclipped rectangle's corner. The
// sums are wrapped at full width, so a phase grown by a cut can't wrap
// negative. False when nothing is left.
bool clip_tile_rect(const Bitmap* target, int16_t* x, int16_t* y, int16_t* width, int16_t* height,
                    int16_t region_width, int16_t region_height, int16_t* phase_x,
                    int16_t* phase_y);

}  // namespace brimsett
