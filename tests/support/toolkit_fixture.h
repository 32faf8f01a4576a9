// Shared by the widget and game suites: toolkit files written by the test
// itself (flat or patterned BMP pieces, border sets of chosen thicknesses, a
// small font whose glyphs can be read back from the screen) and files read
// back whole, the start-up of the window system on the test double, pointer
// input through device packets delivered as the main loop delivers it, and
// screen checks (the full-repaint check among them).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <brimsett/win/window.h>

#include "support/full_repaint.h"

namespace brimsett {

// ---- Files ---------------------------------------------------------------------

// An uncompressed 8-bit BMP whose pixel (c, r) is pixel (c, r), at a host
// path ("brimsett.dat/desktop.bmp"); its directories are made.
void write_bmp_file(const std::string& host_path, int width, int height,
                    const std::function<uint8_t(int c, int r)>& pixel);
void write_flat_bmp(const std::string& host_path, int width, int height, uint8_t colour);

// A border set in "brimsett.dat/border/<name>/". Thicknesses are those of the
// normal look; the pressed look has them turned round, as the pieces are
// shared. Edges are in edge (both looks share their files), the normal
// corners in edge, the pressed corners in pressed_edge, and each centre in
// its own colour, 2 × 2; or, patterned, 4 × 4 with pixel (c, r) in its
// colour + 4r + c, so that a centre tiled from a wrong corner shows.
struct BorderSetFiles {
    int top, right, bottom, left;
    uint8_t edge, centre;
    uint8_t pressed_edge, pressed_centre;
    bool patterned_centres = false;
};
// Pixel (x, y) of a patterned centre tiled from (0, 0).
uint8_t patterned_centre_pixel(uint8_t centre, int x, int y);
void write_border_set(const std::string& name, const BorderSetFiles& set);
// Thicknesses whose four sides all differ, so that a widget that takes one
// side's thickness for another's sizes itself or places what it holds a
// pixel or more off.
constexpr int UNEVEN_TOP = 2;
constexpr int UNEVEN_RIGHT = 4;
constexpr int UNEVEN_BOTTOM = 3;
constexpr int UNEVEN_LEFT = 5;
// A set of those thicknesses in the given colours.
BorderSetFiles uneven_sides(uint8_t edge, uint8_t centre, uint8_t pressed_edge,
                            uint8_t pressed_centre);

// "brimsett.dat/system.bdf": glyphs for 20h to 7Eh, each cell_width ×
// cell_height (3 to 8 wide, 7 to 16 high). Column 0 is ink on every row,
// column 1 is ink on row r when bit r of the code is set, the other columns
// are background; the space has no ink at all. So a glyph's ink shows where
// it stands and which character it is, and its background what was painted
// under it.
void write_test_font(int cell_width, int cell_height);

// The text, byte for byte, as the whole file at a host path; its directories
// are made.
void write_file(const std::string& host_path, const std::string& text);
// The whole file at a host path, byte for byte; empty when it can't be read.
std::string file_text(const std::string& host_path);

// ---- Start-up and input ---------------------------------------------------------------

// The suite's toolkit files written by write_toolkit_files, then the display
// (no pointer image, so the pointer never shows in screen checks), the
// pointing device, the pointer records, the desktop and the message queue;
// all once per process. The pointer is then at (0, 0).
void start_window_system(void (*write_toolkit_files)());

// Delivers every waiting message as the main loop does (dispatch_message):
// a press moves the focus, and pointer messages go to the capture's chain
// while a capture is set.
void deliver_messages();
// Moves the pointer to screen (x, y) with the left button as it is, in
// packets of at most 127 pixels an axis, and delivers the messages.
void move_to(int16_t x, int16_t y);
void press();
void release();
// Moves to (x, y) and changes the left button in one packet: a fast hand
// whose move and button change arrive together. The distance must fit one
// packet.
void move_and_set_button(int16_t x, int16_t y, uint16_t left);
uint16_t left_button_held();
// While one lives, the input sent waits undelivered, as it does while the
// program is busy; it is delivered when the last one ends.
struct WhileBusy {
    WhileBusy();
    ~WhileBusy();
    WhileBusy(const WhileBusy&) = delete;
    WhileBusy& operator=(const WhileBusy&) = delete;
};
// The pointer's screen position as the packets left it.
int16_t pointer_screen_x();
int16_t pointer_screen_y();

// Windows live until the program ends; holding them here keeps the leak
// checker from taking the ones a test has detached for lost. Returns window.
Window* keep_window(Window* window);

// ---- Fixture ---------------------------------------------------------------------

// The base of the fixtures whose tests put windows on the root: each window
// placed through on_root is kept, and taken off the root again after the
// test, the left button released first, so that the next test of the
// process starts on the bare desktop.
class ToolkitTest : public testing::Test {
   protected:
    void TearDown() override;

    // Places window on the root at screen (x, y) and delivers the messages
    // that follow. Returns window.
    Window* on_root(Window* window, int16_t x, int16_t y);

   private:
    std::vector<Window*> top_level;
};

// ---- Screen checks ------------------------------------------------------------------

std::vector<uint8_t> grab_screen();
// Pixel (x, y) of the window, in its own coordinates, as the screen shows it.
int pixel_of(Window* window, int16_t x, int16_t y);
// The window as the screen shows it, a row of characters a pixel row, each
// colour written as the legend names it and any other as '?'.
std::vector<std::string> window_picture(Window* window, const std::map<int, char>& legend);
// The text the test font's glyphs show in the window from its (x, y), read
// glyph by glyph; '?' for a cell that holds no glyph's ink.
std::string text_shown(Window* window, int16_t x, int16_t y, int glyph_count, int cell_width,
                       uint8_t ink);

}  // namespace brimsett
