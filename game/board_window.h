// The board window: shows the board and turns drags into moves. A bare
// 160 × 160 window whose only handler is board_handler; 8 columns and 8 rows
// of 20-pixel squares, each holding an 18 × 18 cell picture inside a one-pixel
// margin of ground.
#pragma once

#include <cstdint>

#include <brimsett/gfx/display.h>

namespace brimsett {
struct Bitmap;
struct DrawContext;
struct Window;
}  // namespace brimsett

namespace tarvolin {
using namespace brimsett;

// ---- Geometry and colours -------------------------------------------------------

constexpr int16_t BOARD_WINDOW_SIZE = 160;  // pixels, both ways
constexpr int16_t CELL_PITCH = 20;          // pixels from one square to the next
constexpr int16_t CELL_PICTURE_SIZE = 18;   // pixels of a picture used, both ways

constexpr uint16_t BOARD_GROUND_COLOUR = 43;        // light grey (204, 204, 204)
constexpr uint16_t BOARD_INK_COLOUR = BLACK_INDEX;  // the outline and the banner

// ---- Cell pictures and the score label ----------------------------------------------

// The picture files, indexed by colour code, in the order they are loaded.
constexpr int16_t CELL_IMAGE_COUNT = 7;
inline constexpr const char* CELL_IMAGE_FILES[CELL_IMAGE_COUNT] = {
    "cell\\gray.bmp", "cell\\red.bmp",     "cell\\green.bmp", "cell\\yellow.bmp",
    "cell\\blue.bmp", "cell\\magenta.bmp", "cell\\cyan.bmp",
};

// The picture of a colour code, 0 (empty) to 6. Every picture must be set
// before the board is first painted; only its top-left 18 × 18 pixels are
// used, and TRANSPARENT_INDEX pixels let the ground show through.
void set_cell_image(int16_t colour_code, Bitmap* image);
Bitmap* cell_image(int16_t colour_code);

// The label under the board that shows the score; its creator places it. It
// must be set before the first drag ends.
void set_score_label(Window* label);
Window* score_label();
// Shows the score in decimal digits in the score label.
void show_score();

// ---- Drawing ---------------------------------------------------------------------

// Copies the picture of the colour of cell (column, row) into its square.
void draw_cell(DrawContext* context, int16_t column, int16_t row);
// Draws the one-pixel outline of the rectangle between the drag's start cell
// and its current cell in colour: BOARD_INK_COLOUR shows it, and
// BOARD_GROUND_COLOUR erases it. It runs in the outermost pixels of the
// squares, in the ground margin, so it never touches a picture.
void draw_selection(DrawContext* context, uint16_t colour);
// Writes "game over" or "game clear" in black at the board's top-left corner
// once the game has ended; nothing while it is being played.
void draw_banner(DrawContext* context);

// ---- Handler ---------------------------------------------------------------------

// The board window's one handler, added at priority 0; data is the board
// window. It paints on MSG_PAINT and plays drags: a press on a cell takes the
// capture and shows the outline, moves follow the pointer, and the release
// plays the rectangle the outline showed, shows the score and, at the end of
// a game, offers it to the record and draws the banner.
void board_handler(void* data, uint16_t code, void* param);

}  // namespace tarvolin
