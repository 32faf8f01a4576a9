// Draws the desktop icon from the game's own cell pictures: a piece of the
// board, three squares by three, whose four corner cells share one colour,
// with the drag outline around it, the move the game is about. It is drawn
// once at 64 × 64 and reduced by area for the smaller sizes.
//
// make_icons <folder> writes <folder>/hicolor/<n>x<n>/apps/tarvolin.png for
// every size, the layout of an icon theme.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>

#include "assets/pictures/pictures.h"
#include "game/board.h"
#include "game/board_window.h"
#include "packaging/png_file.h"

using namespace brimsett;
using namespace tarvolin;

namespace {

constexpr int LARGEST_SIZE = 64;
constexpr int ICON_SIZES[] = {32, 48, 64};

// Colour codes of the squares, top row first.
constexpr int16_t ICON_CELLS[3][3] = {
    {CELL_RED, CELL_BLUE, CELL_RED},
    {CELL_YELLOW, CELL_GREEN, CELL_CYAN},
    {CELL_RED, CELL_MAGENTA, CELL_RED},
};
constexpr int BLOCK_SIZE = 3 * CELL_PITCH;
constexpr int BLOCK_ORIGIN = (LARGEST_SIZE - BLOCK_SIZE) / 2;  // the block is centred

// A picture in the colour cube: 0 to 215 are colours, anything else
// (TRANSPARENT_INDEX) stays clear.
void put_index(RgbaPicture& picture, int x, int y, uint16_t index) {
    if (index >= TRANSPARENT_INDEX) return;
    uint8_t* pixel = &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    pixel[0] = index_red(index);
    pixel[1] = index_green(index);
    pixel[2] = index_blue(index);
    pixel[3] = 255;
}

RgbaPicture draw_largest_icon() {
    RgbaPicture icon = blank_rgba_picture(LARGEST_SIZE, LARGEST_SIZE);
    for (int y = 0; y < BLOCK_SIZE; ++y)
        for (int x = 0; x < BLOCK_SIZE; ++x) {
            // The outline runs in the outermost pixels of the squares, as on the board.
            bool edge = x == 0 || y == 0 || x == BLOCK_SIZE - 1 || y == BLOCK_SIZE - 1;
            put_index(icon, BLOCK_ORIGIN + x, BLOCK_ORIGIN + y,
                      edge ? BOARD_INK_COLOUR : BOARD_GROUND_COLOUR);
        }
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            Bitmap* cell = make_cell_picture(ICON_CELLS[row][column]);
            // Inside its square's one-pixel margin of ground, as the board places it.
            int left = BLOCK_ORIGIN + column * CELL_PITCH + 1;
            int top = BLOCK_ORIGIN + row * CELL_PITCH + 1;
            for (int y = 0; y < CELL_PICTURE_SIZE; ++y)
                for (int x = 0; x < CELL_PICTURE_SIZE; ++x)
                    put_index(icon, left + x, top + y, get_pixel(cell, x, y));
            free_bitmap(cell);
        }
    return icon;
}

// How much of source pixels [i, i + 1) falls into the destination pixel that
// covers [start, end), all in source pixels.
double overlap(int i, double start, double end) {
    double low = std::max(start, static_cast<double>(i));
    double high = std::min(end, static_cast<double>(i + 1));
    return high > low ? high - low : 0.0;
}

// Each destination pixel is the average of the source area it covers,
// weighted by alpha so that clear pixels lend no colour to an edge.
RgbaPicture reduce(const RgbaPicture& source, int size) {
    RgbaPicture reduced = blank_rgba_picture(size, size);
    const double step = static_cast<double>(source.width) / size;
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx) {
            double sums[4] = {0, 0, 0, 0}, area = 0;
            for (int sy = static_cast<int>(dy * step); sy < source.height && sy < (dy + 1) * step;
                 ++sy)
                for (int sx = static_cast<int>(dx * step);
                     sx < source.width && sx < (dx + 1) * step; ++sx) {
                    double weight = overlap(sx, dx * step, (dx + 1) * step) *
                                    overlap(sy, dy * step, (dy + 1) * step);
                    const uint8_t* pixel =
                        &source.pixels[(static_cast<std::size_t>(sy) * source.width + sx) * 4];
                    double alpha = weight * pixel[3] / 255.0;
                    for (int k = 0; k < 3; ++k) sums[k] += alpha * pixel[k];
                    sums[3] += alpha;
                    area += weight;
                }
            uint8_t* out = &reduced.pixels[(static_cast<std::size_t>(dy) * size + dx) * 4];
            if (sums[3] > 0)
                for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(sums[k] / sums[3] + 0.5);
            out[3] = static_cast<uint8_t>(255.0 * sums[3] / area + 0.5);
        }
    return reduced;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <icon folder>\n", argv[0]);
        return 2;
    }
    install_machine(fake_machine());
    const RgbaPicture largest = draw_largest_icon();
    for (int size : ICON_SIZES) {
        std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path folder =
            std::filesystem::path(argv[1]) / "hicolor" / dimensions / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::string path = (folder / "tarvolin.png").string();
        if (error ||
            !write_png(size == LARGEST_SIZE ? largest : reduce(largest, size), path.c_str())) {
            std::fprintf(stderr, "%s: can't be written\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
