// Program API.
// The VESA display: mode 101h (640 × 480, 256 colours) through window A, the
// colour cube, and the way back to the mode and state found at start-up.
#pragma once

#include <cstdint>

namespace brimsett {

struct Bitmap;

// ---- Opening and closing ---------------------------------------------------

// Switches the display to mode 101h with the colour cube loaded and sets up
// the software pointer with pointer_image (null: the pointer is not shown).
// On hardware without VESA 1.2, mode 101h or a readable and writable window A
// it writes one line on standard output and ends the program with status 1,
// before anything on the display has changed. Called once, at start-up.
void open_display(Bitmap* pointer_image);
// Puts back the video mode and the whole video state saved at start-up.
// Safe to call at any time: when the mode was never switched, there is
// nothing to put back and it does nothing.
void close_display();
// The machine as the program leaves it: the pointing device off, then the
// display put back (close_display). Every ending of the program goes this
// way; running out of memory does too, at any moment from the program's
// start on, the display opened or not.
void end_display();

// ---- The colour cube -------------------------------------------------------

// Indices 0 to 215 are the 6 × 6 × 6 cube, 0 white and 215 black; each
// component steps by 51 on the 8-bit scale.
constexpr uint16_t WHITE_INDEX = 0;
constexpr uint16_t BLACK_INDEX = 215;
uint16_t rgb_to_index(uint16_t red, uint16_t green, uint16_t blue);
uint8_t index_red(uint16_t index);
uint8_t index_green(uint16_t index);
uint8_t index_blue(uint16_t index);

}  // namespace brimsett
