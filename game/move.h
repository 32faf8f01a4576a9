// The move rule: a rectangle whose four corners hold one colour loses those
// four cells and scores its area; the end of a game, and the doubling of a
// cleared board.
#pragma once

#include <cstdint>

namespace brimsett {
struct DrawContext;
}  // namespace brimsett

namespace tarvolin {
using namespace brimsett;

// ---- Rectangles ------------------------------------------------------------------

// 1 when cell (column1, row1) is filled and (column1, row2), (column2, row1)
// and (column2, row2) hold its colour, compared in that order; else 0. Does
// not ask whether the columns or the rows differ. Coordinates 0 to 7.
int16_t corners_match(int16_t column1, int16_t column2, int16_t row1, int16_t row2);

// GAME_PLAYING while a rectangle of at least 2 × 2 cells with matching corners
// is left, else GAME_OVER while any cell is filled, else GAME_CLEAR.
int16_t evaluate_board();

// ---- Moves -------------------------------------------------------------------------

// Plays the rectangle between the start cell and the end cell, either of them
// any corner, coordinates 0 to 7. It counts when it spans at least 2 columns
// and 2 rows and its corners match: the four corners vanish, upper two first,
// the cells above each fall, and the score grows by the area in cells. With a
// context every changed cell is redrawn as it changes. 1 when the move
// counted; 0 when it did not, and then nothing has changed.
int16_t play_move(DrawContext* context, int16_t start_column, int16_t start_row, int16_t end_column,
                  int16_t end_row);

// After a move that counted: sets the game status from the board, doubles the
// score of a cleared board, and returns the status.
int16_t settle_after_move();

}  // namespace tarvolin
