// Drawing helpers of the picture generator: pictures are memory bitmaps of
// the colour cube, drawn with the system's raw primitives, shaded in steps
// of cube colours, and written as BMP files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display.h>

namespace tarvolin {
using namespace brimsett;

// ---- Colours ------------------------------------------------------------------

// Cube index of a colour given in levels 0 to 5 per component (level n is
// 51 × n on the 8-bit scale).
uint16_t cube(int red_level, int green_level, int blue_level);

// The greys of the cube, light to dark, before BLACK_INDEX.
constexpr uint16_t WHITE = 0;
constexpr uint16_t LIGHT_GREY = 43;  // (204, 204, 204): the ground of the board and of frames
constexpr uint16_t MID_GREY = 86;
constexpr uint16_t DARK_GREY = 129;
constexpr uint16_t DARKER_GREY = 172;

// A run of cube colours from dark to light that shading picks from.
struct Ramp {
    std::vector<uint16_t> steps;  // darkest first
};

// The shades of a colour: from near black up to the colour itself, then on
// towards white. hue is in cube levels; full_index receives the position of
// the unmixed colour in the ramp.
Ramp hue_ramp(int red_level, int green_level, int blue_level, int* full_index);
// The step of the ramp nearest to level (0 = first step, steps − 1 = last).
uint16_t ramp_step(const Ramp& ramp, double level);

// ---- Pictures -----------------------------------------------------------------

// A memory bitmap filled with colour.
Bitmap* new_picture(int16_t width, int16_t height, uint16_t colour);
// One pixel; outside the picture nothing happens.
void set_pixel(Bitmap* picture, int x, int y, uint16_t colour);
// fill_rect_raw and copy_bitmap_raw (the whole source) in plain ints.
void fill_area(Bitmap* picture, int x, int y, int width, int height, uint16_t colour);
void paste_picture(Bitmap* picture, const Bitmap* source, int x, int y);
// The colour of a pixel, or TRANSPARENT_INDEX outside the picture.
uint16_t pixel_at(const Bitmap* picture, int x, int y);
// The rectangle (x, y, width, height) of source as a new picture.
Bitmap* cut_picture(const Bitmap* source, int x, int y, int width, int height);

// Draws text art: row r of art is picture row y + r, and each character is
// looked up in legend ("X=215" pairs: character, colour); characters not in
// the legend leave the pixel as it is.
struct ArtColour {
    char symbol;
    uint16_t colour;
};
void draw_art(Bitmap* picture, int x, int y, const std::vector<const char*>& art,
              std::initializer_list<ArtColour> legend);

// A filled polygon with straight edges, corners in picture pixels; a pixel is
// inside when its centre is.
struct Point {
    double x, y;
};
void fill_polygon(Bitmap* picture, const std::vector<Point>& corners, uint16_t colour);
// The pixels whose centres lie within distance of the segment from a to b.
void draw_thick_line(Bitmap* picture, Point a, Point b, double half_width, uint16_t colour);
// The ring of pixels whose centres lie between inner and outer radius of c.
void draw_ring(Bitmap* picture, Point centre, double inner, double outer, uint16_t colour);
// Turns a shape drawn in any colour on TRANSPARENT_INDEX into a shaded one:
// its border pixels (those next to a transparent pixel or the picture's
// edge) take outline, the others the ramp from top_level at the shape's top
// row to bottom_level at its bottom row.
void shade_shape(Bitmap* shape, const Ramp& ramp, double top_level, double bottom_level,
                 uint16_t outline);

// ---- Files ---------------------------------------------------------------------

// Saves the picture under its relative DOS path with the system's BMP writer
// and releases it.
void write_picture(Bitmap* picture, const char* dos_path);

}  // namespace tarvolin
