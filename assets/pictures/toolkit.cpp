// The toolkit's own pictures: the arrow pointer, the desktop tile and the
// resize grip.
#include <brimsett/gfx/primitives.h>

#include "assets/pictures/canvas.h"
#include "assets/pictures/pictures.h"

namespace tarvolin {
using namespace brimsett;

Bitmap* make_pointer_picture() {
    // The tip, the hot spot, is the top-left pixel.
    // clang-format off
    static const std::vector<const char*> arrow = {
        "X",
        "XX",
        "X.X",
        "X..X",
        "X...X",
        "X....X",
        "X.....X",
        "X......X",
        "X.......X",
        "X........X",
        "X.........X",
        "X......XXXXX",
        "X...X..X",
        "X..XX..X",
        "X.X  X..X",
        "XX   X..X",
        "X     X..X",
        "      X..X",
        "       XX",
    };
    // clang-format on
    Bitmap* pointer = new_picture(12, 19, TRANSPARENT_INDEX);
    draw_art(pointer, 0, 0, arrow, {{'X', BLACK_INDEX}, {'.', WHITE}});
    return pointer;
}

namespace {

// A quiet slate blue quilted with a lattice of diagonal lines one step more
// blue, in diamonds 16 pixels across: a texture, not a drawing.
Bitmap* make_desktop_tile() {
    const int size = 16;
    Bitmap* tile = new_picture(size, size, cube(1, 2, 3));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if ((x + y) % size == 0 || (x - y + size) % size == 0)
                set_pixel(tile, x, y, cube(1, 2, 4));
    return tile;
}

// Three ridges across the bottom-right corner, each a light line above a
// dark one, on the frame's grey: the usual sign of a corner to drag.
Bitmap* make_resize_grip() {
    const int size = 13;
    Bitmap* grip = new_picture(size, size, LIGHT_GREY);
    for (int ridge = 0; ridge < 3; ++ridge) {
        int start = 1 + 4 * ridge;  // the ridge runs from (size − 1, start) to (start, size − 1)
        for (int i = 0; start + i < size; ++i) {
            set_pixel(grip, size - 1 - i, start + i, WHITE);
            set_pixel(grip, size - 1 - i, start + i + 1, DARK_GREY);
            set_pixel(grip, size - 1 - i, start + i + 2, DARK_GREY);
        }
    }
    return grip;
}

}  // namespace

void write_toolkit_pictures() {
    write_picture(make_pointer_picture(), "brimsett.dat\\cursor.bmp");
    write_picture(make_desktop_tile(), "brimsett.dat\\desktop.bmp");
    write_picture(make_resize_grip(), "brimsett.dat\\resize.bmp");
}

}  // namespace tarvolin
