// The picture a host backend shows: display memory seen through the DAC
// as 32-bit ARGB pixels, kept up to date rectangle by changed rectangle,
// and enlarged by a whole scale. Where it goes in a drawable area is
// picture_layout.h's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <brimsett/platform/screen.h>

namespace brimsett {

constexpr int FRAME_WIDTH = SCREEN_WIDTH;
constexpr int FRAME_HEIGHT = SCREEN_HEIGHT;

// A DAC level (6 bits, 0..63) on the 8-bit scale, rounded.
inline uint8_t dac_level_to_8bit(uint8_t level) {
    return static_cast<uint8_t>((level * 259 + 33) >> 6);
}

struct Frame {
    uint32_t pixels[FRAME_WIDTH * FRAME_HEIGHT];  // ARGB8888 words, row after row
    // Set before the first update for pixels held as R, G, B, A bytes, the
    // order of a browser canvas's image data, in place of ARGB words.
    bool byte_order_rgba = false;
    uint8_t shadow[FRAME_WIDTH * FRAME_HEIGHT];   // the display memory pixels was made from
    uint8_t dac[256 * 3];                         // the DAC pixels was made with
    uint32_t colours[256];                        // ARGB of each colour index under that DAC
    bool valid = false;                           // false until the first update
};

// A rectangle of frame pixels, half-open.
struct FrameRect {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

// The rectangles an update converted: every pixel that changed lies in one
// of them. Together they hold at most half as many pixels again as the
// pixels that changed (they may overlap), unless the changes are so fine
// and so many (a dither over much of the screen) that a thousand rectangles
// would not hold them: then they are one, their bounding box. Empty when
// nothing changed.
using FrameChanges = std::vector<FrameRect>;

// Brings the frame up to date with display memory (the top-left 640 × 480
// pixels, rows bytes_per_scan_line apart) and the DAC (256 × red, green,
// blue). Only the rectangles around the pixels whose memory changed are
// converted; a DAC change, or the first update, converts the whole frame.
FrameChanges update_frame(Frame& frame, const uint8_t* memory, std::size_t bytes_per_scan_line,
                         const uint8_t* dac);

// Copies the rectangle of the frame's pixels, each pixel repeated scale
// times across and each row scale times down, to target: the pixel that
// shows the rectangle's top-left pixel there, with pitch bytes from one
// target row to the next. The target must hold all of it.
void scale_frame_rect(const Frame& frame, const FrameRect& rect, int scale, uint8_t* target,
                      std::size_t pitch);

}  // namespace brimsett
