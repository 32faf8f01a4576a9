/*
 * Decides which rectangles count, plays them and judges the board afterwards. The corner test
 * serves both a player's move and the search for one still left. A move changes the cells and the
 * score in the shared game state, and settling, called after it, sets the status from the
 * resulting board.
 */
#include "game/move.h"

#include "game/board.h"

namespace tarvolin {

// Two empty corners would otherwise match each other, so an empty first corner fails at once.
// Corners that coincide also match, so callers must pass two different columns and rows.
int16_t corners_match(int16_t column1, int16_t column2, int16_t row1, int16_t row2) {
    const Board& board = game_state().board;
    int16_t colour = board_cell(board, column1, row1);
    if (colour == CELL_EMPTY) return 0;
    if (board_cell(board, column1, row2) != colour) return 0;
    if (board_cell(board, column2, row1) != colour) return 0;
    if (board_cell(board, column2, row2) != colour) return 0;
    return 1;
}

int16_t evaluate_board() {
    // Every rectangle of at least 2 × 2 cells, 28 column pairs by 28 row pairs;
    // the search ends at the first one that qualifies.
    for (int16_t column1 = 0; column1 < BOARD_COLUMNS - 1; ++column1) {
        for (int16_t column2 = column1 + 1; column2 < BOARD_COLUMNS; ++column2) {
            for (int16_t row1 = 0; row1 < BOARD_ROWS - 1; ++row1) {
                for (int16_t row2 = row1 + 1; row2 < BOARD_ROWS; ++row2) {
                    if (corners_match(column1, column2, row1, row2)) return GAME_PLAYING;
                }
            }
        }
    }
    // With no rectangle left, a single remaining cell means the game is lost.
    for (int16_t cell : game_state().board.cells) {
        if (cell != CELL_EMPTY) return GAME_OVER;
    }
    return GAME_CLEAR;
}

int16_t play_move(DrawContext* context, int16_t start_column, int16_t start_row, int16_t end_column,
                  int16_t end_row) {
    // Corners may come in either order, but a one-cell-wide or one-cell-high drag is refused
    // before anything changes.
    if (start_column == end_column || start_row == end_row) return 0;
    if (!corners_match(start_column, end_column, start_row, end_row)) return 0;

    int16_t top = start_row < end_row ? start_row : end_row;
    int16_t bottom = start_row < end_row ? end_row : start_row;
    // The upper corners go first, so the lower ones are still in their rows
    // when their turn comes.
    shift_column(context, start_column, top, 0);
    shift_column(context, end_column, top, 0);
    shift_column(context, start_column, bottom, 0);
    shift_column(context, end_column, bottom, 0);

    // Both ends count: columns 5 to 2 give 3 + 1 = 4, and with rows 1 to 3 the move scores 4 × 3 =
    // 12.
    int16_t width =
        (end_column > start_column ? end_column - start_column : start_column - end_column) + 1;
    int16_t height = (end_row > start_row ? end_row - start_row : start_row - end_row) + 1;
    GameState& state = game_state();
    state.score = static_cast<int16_t>(state.score + width * height);
    return 1;
}

// Call once per counted move: a second call on a cleared board would double the score again.
int16_t settle_after_move() {
    GameState& state = game_state();
    state.game_status = evaluate_board();
    if (state.game_status == GAME_CLEAR) state.score = static_cast<int16_t>(state.score * 2);
    return state.game_status;
}

}  // namespace tarvolin
