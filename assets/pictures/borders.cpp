// The four border sets. A frame is described as rings of colour from the
// outside in; a model of it is drawn and cut into the fourteen pieces. The
// pressed look is the same rings in the opposite order with each side
// exchanged for the one across from it, which is what lets the two looks
// share their edge pieces: the pressed look draws the normal bottom edge at
// its top and the normal left edge at its right, so a raised frame turns
// into a sunken one.
#include <string>
#include <utility>
#include <vector>

#include <brimsett/gfx/primitives.h>

#include "assets/pictures/canvas.h"
#include "assets/pictures/pictures.h"

namespace tarvolin {
using namespace brimsett;

namespace {

// One band of a frame, running round it once.
struct Ring {
    int top, right, bottom, left;  // thickness of each side, pixels; 0 leaves the side out
    uint16_t top_colour, right_colour, bottom_colour, left_colour;
};

struct Frame {
    std::vector<Ring> rings;  // outermost first
    uint16_t centre;          // colour inside the innermost ring
};

Ring plain_ring(int top, int right, int bottom, int left, uint16_t colour) {
    return {top, right, bottom, left, colour, colour, colour, colour};
}

// A ring one pixel thick, lit at the top and left.
Ring bevel_ring(uint16_t lit, uint16_t shaded) {
    return {1, 1, 1, 1, lit, shaded, shaded, lit};
}

Frame pressed_frame(const Frame& normal) {
    Frame pressed{{}, normal.centre};
    for (auto ring = normal.rings.rbegin(); ring != normal.rings.rend(); ++ring)
        pressed.rings.push_back({ring->bottom, ring->left, ring->top, ring->right,
                                 ring->bottom_colour, ring->left_colour, ring->top_colour,
                                 ring->right_colour});
    return pressed;
}

struct Thickness {
    int top = 0, right = 0, bottom = 0, left = 0;
};

Thickness thickness_of(const Frame& frame) {
    Thickness total;
    for (const Ring& ring : frame.rings) {
        total.top += ring.top;
        total.right += ring.right;
        total.bottom += ring.bottom;
        total.left += ring.left;
    }
    return total;
}

// Length of the edge pieces along their edge and size of the centre piece;
// more than a pixel, so that tiling a piece is a copy of a run, not a pixel.
constexpr int piece_length = 8;

// The frame drawn around a centre of piece_length square. Where two sides of
// a ring meet in a corner, the top-right pixels belong to the right side and
// the bottom-left ones to the bottom, so that in a raised frame the shadow
// runs the full length of the bottom and right edges.
Bitmap* draw_model(const Frame& frame) {
    Thickness t = thickness_of(frame);
    int width = t.left + piece_length + t.right, height = t.top + piece_length + t.bottom;
    Bitmap* model =
        new_picture(static_cast<int16_t>(width), static_cast<int16_t>(height), frame.centre);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int x0 = 0, y0 = 0, x1 = width, y1 = height;  // the ring's outer rectangle
            for (const Ring& ring : frame.rings) {
                bool in_top = y < y0 + ring.top, in_bottom = y >= y1 - ring.bottom;
                bool in_left = x < x0 + ring.left, in_right = x >= x1 - ring.right;
                if (in_top || in_bottom || in_left || in_right) {
                    uint16_t colour = in_top && in_right     ? ring.right_colour
                                      : in_bottom && in_left ? ring.bottom_colour
                                      : in_top               ? ring.top_colour
                                      : in_bottom            ? ring.bottom_colour
                                      : in_left              ? ring.left_colour
                                                             : ring.right_colour;
                    set_pixel(model, x, y, colour);
                    break;
                }
                x0 += ring.left;
                y0 += ring.top;
                x1 -= ring.right;
                y1 -= ring.bottom;
            }
        }
    return model;
}

void write_piece(const Bitmap* model, int x, int y, int width, int height,
                 const std::string& directory, const char* name) {
    write_picture(cut_picture(model, x, y, width, height), (directory + name).c_str());
}

// Writes the fourteen pieces of the frame into directory (a DOS path ending
// in a backslash).
void write_border_set(const Frame& normal, const std::string& directory) {
    const int e = piece_length;
    Thickness t = thickness_of(normal);
    Bitmap* model = draw_model(normal);
    write_piece(model, t.left, 0, e, t.top, directory, "we.bmp");
    write_piece(model, t.left + e, t.top, t.right, e, directory, "ns.bmp");
    write_piece(model, t.left, t.top + e, e, t.bottom, directory, "ew.bmp");
    write_piece(model, 0, t.top, t.left, e, directory, "sn.bmp");
    write_piece(model, t.left + e, 0, t.right, t.top, directory, "ne.bmp");
    write_piece(model, t.left + e, t.top + e, t.right, t.bottom, directory, "es.bmp");
    write_piece(model, 0, t.top + e, t.left, t.bottom, directory, "sw.bmp");
    write_piece(model, 0, 0, t.left, t.top, directory, "wn.bmp");
    write_piece(model, t.left, t.top, e, e, directory, "nesw.bmp");
    free_bitmap(model);

    // The pressed look's edges are the normal ones, moved across; only its
    // corners and centre are its own.
    Frame pressed = pressed_frame(normal);
    Thickness p = thickness_of(pressed);
    model = draw_model(pressed);
    write_piece(model, p.left + e, 0, p.right, p.top, directory, "en.bmp");
    write_piece(model, p.left + e, p.top + e, p.right, p.bottom, directory, "se.bmp");
    write_piece(model, 0, p.top + e, p.left, p.bottom, directory, "ws.bmp");
    write_piece(model, 0, 0, p.left, p.top, directory, "nw.bmp");
    write_piece(model, p.left, p.top, e, e, directory, "nwse.bmp");
    free_bitmap(model);
}

// Framed windows and pull-down menus: a raised grey frame two pixels thick.
Frame simple_frame() {
    return {{bevel_ring(LIGHT_GREY, BLACK_INDEX), bevel_ring(WHITE, DARK_GREY)}, LIGHT_GREY};
}

// Title bars: a light blue bar with a dark blue outline and a bevel, and two
// pixels more at the left and right so that the title doesn't touch it.
Frame title_frame() {
    uint16_t face = cube(3, 4, 5);
    return {{plain_ring(1, 1, 1, 1, cube(0, 1, 3)), bevel_ring(cube(4, 5, 5), cube(2, 3, 4)),
             plain_ring(0, 2, 0, 2, face)},
            face};
}

// The menu bar: grey, with an engraved line, dark over light, along its
// bottom that parts it from the client below.
Frame underline_frame() {
    return {{plain_ring(0, 0, 1, 0, WHITE), plain_ring(0, 0, 1, 0, MID_GREY),
             plain_ring(1, 1, 0, 1, LIGHT_GREY)},
            LIGHT_GREY};
}

// Push buttons and menu items: a raised bevel with a pixel of the face
// outside and inside it at the left and right. The rings read the same from
// both ends, so the pressed look has the same thickness, and the bevel stays
// in place while it turns from raised to sunken.
Frame push_frame() {
    return {{plain_ring(0, 2, 0, 2, LIGHT_GREY), bevel_ring(WHITE, BLACK_INDEX),
             bevel_ring(LIGHT_GREY, DARK_GREY), plain_ring(0, 2, 0, 2, LIGHT_GREY)},
            LIGHT_GREY};
}

}  // namespace

void write_border_sets() {
    write_border_set(title_frame(), "brimsett.dat\\border\\title\\");
    write_border_set(simple_frame(), "brimsett.dat\\border\\simple\\");
    write_border_set(underline_frame(), "brimsett.dat\\border\\uline\\");
    write_border_set(push_frame(), "brimsett.dat\\border\\push\\");
}

}  // namespace tarvolin
