// The board's cell pictures: a rounded tile lit from the top left, with a
// dark outline, a bevelled rim, a face and a glint, in the six colours of the
// game; and a shallow empty well for a cell that holds nothing.
#include <algorithm>
#include <cmath>

#include <brimsett/gfx/primitives.h>

#include "assets/pictures/canvas.h"
#include "assets/pictures/pictures.h"

namespace tarvolin {
using namespace brimsett;

namespace {

struct CellColour {
    const char* dos_path;
    int red, green, blue;  // cube levels of the tile's colour
};

// In colour-code order. Code 0, the empty cell, is drawn in the ground's
// greys and uses no colour of its own.
// clang-format off
const CellColour cell_colours[7] = {
    {"cell\\gray.bmp",    0, 0, 0},
    {"cell\\red.bmp",     5, 0, 0},
    {"cell\\green.bmp",   0, 4, 0},
    {"cell\\yellow.bmp",  5, 5, 0},
    {"cell\\blue.bmp",    0, 2, 5},
    {"cell\\magenta.bmp", 5, 0, 5},
    {"cell\\cyan.bmp",    0, 5, 5},
};
// clang-format on

constexpr double corner_radius = 3.5;

// Where a pixel centre lies in the rounded square of the cell: its distance
// in from the rim (negative outside) and the rim's outward direction there.
struct RimPlace {
    double depth;
    double normal_x, normal_y;
};

RimPlace rim_place(int x, int y) {
    const double half = CELL_SIZE / 2.0;
    double px = x + 0.5 - half, py = y + 0.5 - half;
    double qx = std::fabs(px) - (half - corner_radius);
    double qy = std::fabs(py) - (half - corner_radius);
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    double outside = std::hypot(ox, oy);
    RimPlace place;
    place.depth = corner_radius - outside - std::min(std::max(qx, qy), 0.0);
    if (outside > 0) {
        place.normal_x = std::copysign(ox / outside, px);
        place.normal_y = std::copysign(oy / outside, py);
    } else if (qx > qy) {
        place.normal_x = std::copysign(1.0, px);
        place.normal_y = 0;
    } else {
        place.normal_x = 0;
        place.normal_y = std::copysign(1.0, py);
    }
    return place;
}

// How much the rim faces the light, which comes from the top left: 1 facing
// it, −1 facing away.
double light_on(const RimPlace& place) {
    const double lx = -0.6, ly = -0.8;
    return place.normal_x * lx + place.normal_y * ly;
}

// Levels are steps of the colour's ramp, full being the colour itself.
Bitmap* make_tile(const CellColour& colour) {
    int full = 0;
    Ramp ramp = hue_ramp(colour.red, colour.green, colour.blue, &full);
    Bitmap* tile = new_picture(CELL_SIZE, CELL_SIZE, TRANSPARENT_INDEX);
    for (int y = 0; y < CELL_SIZE; ++y)
        for (int x = 0; x < CELL_SIZE; ++x) {
            RimPlace place = rim_place(x, y);
            if (place.depth <= 0.25) continue;  // the rounded corner: the ground shows
            double light = light_on(place);
            double level;
            if (place.depth < 1.25) {
                level = full - 2.6 + 0.6 * light;  // the dark outline
            } else if (place.depth < 3.25) {
                level = full + 0.2 + 2.0 * light;  // the bevel
            } else {
                double down = (y + 0.5 - 3.25) / (CELL_SIZE - 6.5);
                double glint_x = x + 0.5 - 6.5, glint_y = y + 0.5 - 6.0;
                double glint = 3.0 * std::exp(-(glint_x * glint_x + glint_y * glint_y) / 5.0);
                level = full + 0.5 - 0.9 * down + glint;
            }
            set_pixel(tile, x, y, ramp_step(ramp, level));
        }
    return tile;
}

// An empty cell is a shallow well in the ground: its rim is in shadow at the
// top left and catches the light at the bottom right, its floor is the
// ground colour itself.
Bitmap* make_well() {
    Bitmap* well = new_picture(CELL_SIZE, CELL_SIZE, TRANSPARENT_INDEX);
    for (int y = 0; y < CELL_SIZE; ++y)
        for (int x = 0; x < CELL_SIZE; ++x) {
            RimPlace place = rim_place(x, y);
            if (place.depth <= 0.25) continue;
            uint16_t colour = LIGHT_GREY;
            if (place.depth < 1.25) colour = light_on(place) > 0 ? MID_GREY : WHITE;
            set_pixel(well, x, y, colour);
        }
    return well;
}

}  // namespace

Bitmap* make_cell_picture(int colour_code) {
    if (colour_code == 0) return make_well();
    return make_tile(cell_colours[colour_code]);
}

void write_cell_pictures() {
    for (int code = 0; code < 7; ++code)
        write_picture(make_cell_picture(code), cell_colours[code].dos_path);
}

}  // namespace tarvolin
