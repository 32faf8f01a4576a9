// Program API.
// Border sets: the 14 BMP pieces of one directory, in a normal and a pressed
// look, and the drawing of a look as a frame (tiled centre and edges, copied
// corners).
#pragma once

#include <cstdint>

namespace brimsett {

struct Bitmap;
struct DrawContext;

// ---- Looks and sets -----------------------------------------------------------

// One look of a set. It has no bottom or left edge of its own: its bottom
// edge is partner->top and its left edge partner->right. Every field of a
// loaded look is set; a piece that neither look's file provides is the empty
// piece (0 × 0), which has no thickness and draws nothing.
struct BorderLook {
    Bitmap* top;    // also the partner's bottom edge
    Bitmap* right;  // also the partner's left edge
    Bitmap* top_right;
    Bitmap* bottom_right;
    Bitmap* bottom_left;
    Bitmap* top_left;
    Bitmap* centre;
    BorderLook* partner;  // the other look of the same set
};

// A set is known by its normal look; its pressed look is normal->partner.
using BorderSet = BorderLook;

// ---- Loading ------------------------------------------------------------------

// The set of a directory written with its closing backslash
// ("brimsett.dat\border\push\"). The first request for a directory text reads
// its pieces; every later request for the same text, compared byte by byte,
// returns the same set without touching the disk. The cache keeps the
// caller's pointer, not a copy: pass text that lives as long as the program,
// such as a string constant. Never null.
BorderSet* load_border_set(const char* directory);

// ---- Thickness ----------------------------------------------------------------

// The pixels each side of look's frame takes, by which widgets size themselves
// and place what they hold: the heights of its top and bottom edges and the
// widths of its left and right edges (the bottom and left being the partner's
// top and right pieces).
int16_t top_thickness(const BorderLook* look);
int16_t bottom_thickness(const BorderLook* look);
int16_t left_thickness(const BorderLook* look);
int16_t right_thickness(const BorderLook* look);

// ---- Drawing ------------------------------------------------------------------

// Draws look into the rectangle (x, y, width, height) of the context, in the
// context's coordinates: the centre tiled between the edges' thicknesses, the
// corners copied whole over it, then the four edges tiled between the corners.
// Every tile starts its pattern at its own target's top-left corner. Pixels of
// TRANSPARENT_INDEX in a piece leave the target as it was.
void draw_frame(DrawContext* dc, int16_t x, int16_t y, int16_t width, int16_t height,
                const BorderLook* look);

}  // namespace brimsett
