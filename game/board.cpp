#include "game/board.h"

#include <brimsett/platform/dos.h>

#include "game/start_state.h"

namespace tarvolin {
using namespace brimsett;

static GameState state;           // the board and the game variables; all 0 at start
static uint32_t generator_state;  // touched by the deal only
static CellDrawer cell_drawer;     // redraws a cell shift_column changed

static constexpr int16_t DEAL_QUADRUPLES = 16;

GameState& game_state() {
    return state;
}

// ---- Generator -------------------------------------------------------------------

void seed_random(uint16_t seed) {
    generator_state = seed;
}

int16_t next_random() {
    generator_state = generator_state * 22695477u + 1u;
    return static_cast<int16_t>((generator_state >> 16) & 0x7FFFu);
}

// ---- Column shift ------------------------------------------------------------------

void shift_column(DrawContext* context, int16_t column, int16_t from_row, int16_t to_row) {
    Board& board = state.board;
    if (from_row == to_row) {
        board_cell(board, column, to_row) = CELL_EMPTY;
        return;
    }
    int16_t step = from_row < to_row ? 1 : -1;
    for (int16_t row = from_row; row != to_row; row += step) {
        board_cell(board, column, row) = board_cell(board, column, row + step);
        if (context != nullptr && cell_drawer != nullptr) cell_drawer(context, column, row);
    }
    board_cell(board, column, to_row) = CELL_EMPTY;
    if (context != nullptr && cell_drawer != nullptr) cell_drawer(context, column, to_row);
}

void set_cell_drawer(CellDrawer drawer) {
    cell_drawer = drawer;
}

// ---- Deal ------------------------------------------------------------------------

// Each quadruple is one move played backwards: pick a rectangle whose corners
// can be inserted without breaking a column, insert its four cells.
//   a. The first column is the lowest one, the lowest-numbered of several; on
//      a tie it is drawn from all eight columns instead.
//   b. The second column is drawn from the seven others.
//   c. Two distinct rows are drawn, the upper U and the lower D.
//   d. The attempt is accepted when row 1 of both columns is empty (neither
//      grows beyond 8 cells) and, unless U = 6, row U + 2 of both is filled:
//      after D is inserted, U must then still touch the column's run. A
//      rejected attempt is drawn again from a; the heights have not changed.
//   e. A colour is drawn and inserted at (L, D), (R, D), (L, U), (R, U), in
//      that order; the move that removes them takes them in reverse.
// The order of the generator calls fixes the board a seed gives, so that
// "Retry Game" deals it again.
void deal_board(int16_t new_seed, const DealObserver* observer) {
    if (new_seed != 0) state.deal_seed = static_cast<uint16_t>(calendar_seconds() & 0xFFFFu);
    seed_random(state.deal_seed);
    state.score = 0;
    state.game_status = GAME_PLAYING;

    Board& board = state.board;
    for (int16_t& cell : board.cells) cell = CELL_EMPTY;
    int16_t heights[BOARD_COLUMNS] = {};

    for (int16_t quadruple = 0; quadruple < DEAL_QUADRUPLES; ++quadruple) {
        // The heights stay as they are until an attempt is accepted.
        int16_t lowest = 0;
        for (int16_t column = 1; column < BOARD_COLUMNS; ++column) {
            if (heights[column] < heights[lowest]) lowest = column;
        }
        bool tied = false;
        for (int16_t column = 0; column < BOARD_COLUMNS; ++column) {
            if (column != lowest && heights[column] == heights[lowest]) tied = true;
        }

        int16_t left, right, upper, lower;
        int32_t rejected_attempts = 0;
        for (;;) {
            int16_t first = tied ? static_cast<int16_t>(next_random() % BOARD_COLUMNS) : lowest;
            int16_t second = next_random() % (BOARD_COLUMNS - 1);
            if (second == first) second = first + 1;
            left = first < second ? first : second;
            right = first < second ? second : first;

            int16_t x = next_random() % BOARD_ROWS;
            int16_t y = next_random() % (BOARD_ROWS - 1);
            if (y == x) y = x + 1;
            upper = x < y ? x : y;
            lower = x < y ? y : x;

            bool accepted =
                board_cell(board, left, 1) == CELL_EMPTY &&
                board_cell(board, right, 1) == CELL_EMPTY &&
                (upper == BOARD_ROWS - 2 || (board_cell(board, left, upper + 2) != CELL_EMPTY &&
                                             board_cell(board, right, upper + 2) != CELL_EMPTY));
            if (accepted) break;
            ++rejected_attempts;
        }

        int16_t colour = next_random() % 6 + 1;
        const int16_t corners[4][2] = {
            {left, lower}, {right, lower}, {left, upper}, {right, upper}};
        for (const auto& corner : corners) {
            shift_column(nullptr, corner[0], 0, corner[1]);
            board_cell(board, corner[0], corner[1]) = colour;
        }
        heights[left] += 2;
        heights[right] += 2;
        if (observer != nullptr) {
            observer->quadruple_inserted(observer->data,
                                         {left, right, upper, lower, colour, rejected_attempts});
        }
    }
}

void reset_board_state() {
    state = GameState{};
    generator_state = 0;
    cell_drawer = nullptr;
}

}  // namespace tarvolin
