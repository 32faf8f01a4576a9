// The board of 8 × 8 cells, the game variables that go with it, the column
// shift that both builds and dismantles columns, the pseudo-random generator
// and the deal.
#pragma once

#include <cstdint>

namespace brimsett {
struct DrawContext;
}  // namespace brimsett

namespace tarvolin {
using namespace brimsett;

// ---- Board -------------------------------------------------------------------

constexpr int16_t BOARD_COLUMNS = 8;
constexpr int16_t BOARD_ROWS = 8;

// Colour codes of a cell; the names are those of the cell pictures.
constexpr int16_t CELL_EMPTY = 0;
constexpr int16_t CELL_RED = 1;
constexpr int16_t CELL_GREEN = 2;
constexpr int16_t CELL_YELLOW = 3;
constexpr int16_t CELL_BLUE = 4;
constexpr int16_t CELL_MAGENTA = 5;
constexpr int16_t CELL_CYAN = 6;

// Columns 0 to 7 run from left to right, rows 0 to 7 from top to bottom. The
// filled cells of a column always form one unbroken run ending at row 7, the
// bottom row: a column of height h has rows 8 − h to 7 filled.
struct Board {
    int16_t cells[BOARD_COLUMNS * BOARD_ROWS];  // colour codes, column by column: (c, r) at 8·c + r
};

inline int16_t& board_cell(Board& board, int16_t column, int16_t row) {
    return board.cells[BOARD_ROWS * column + row];
}
inline int16_t board_cell(const Board& board, int16_t column, int16_t row) {
    return board.cells[BOARD_ROWS * column + row];
}

// ---- Game variables --------------------------------------------------------------

constexpr int16_t GAME_PLAYING = 0;
constexpr int16_t GAME_OVER = 1;
constexpr int16_t GAME_CLEAR = 2;

struct GameState {
    Board board;
    uint16_t deal_seed;   // seed of the last deal that took a new one; 0 at program start
    int16_t score;        // points of the current game; 0 after a deal
    int16_t game_status;  // GAME_PLAYING after a deal, then GAME_OVER or GAME_CLEAR
};

// The one instance of the program, shared by the game's modules.
GameState& game_state();

// ---- Generator -------------------------------------------------------------------

// The state becomes seed, its upper 16 bits 0.
void seed_random(uint16_t seed);
// 0 to 32767: state = state × 22695477 + 1 modulo 2³², then bits 16 to 30.
int16_t next_random();

// ---- Column shift ------------------------------------------------------------------

// In column, drops the cell of from_row, moves every cell between from_row and
// to_row one place towards from_row, and empties to_row. With a context each
// cell is redrawn by the cell drawer right after it changes, from from_row
// towards to_row, to_row last; with none nothing is drawn. When from_row = to_row that row is only
// emptied, and never drawn.
//   Insertion: (none, c, 0, r) moves rows 1 to r up and frees row r; row 0's
//   cell is lost, so callers insert only into columns whose row 0 is empty.
//   Removal: (context, c, r, 0) takes the cell of row r out; the cells above
//   fall by one row and row 0 becomes empty.
void shift_column(DrawContext* context, int16_t column, int16_t from_row, int16_t to_row);

// What shift_column calls to redraw a cell it changed, with its context: the
// board tells, whoever shows it draws (the board window's draw_cell, which
// create_game_windows sets). None at program start: nothing is drawn.
using CellDrawer = void (*)(DrawContext* context, int16_t column, int16_t row);
void set_cell_drawer(CellDrawer drawer);

// ---- Deal ------------------------------------------------------------------------

// One quadruple of a deal, as it stands right after its insertion: colour at
// (left, upper), (right, upper), (left, lower) and (right, lower), where
// left < right and upper < lower.
struct DealtQuadruple {
    int16_t left, right, upper, lower;
    int16_t colour;
    int32_t rejected_attempts;  // attempts drawn and rejected before this one was accepted
};

// A deal's account of its work, for whoever studies deals; the game deals
// without one. The deal calls quadruple_inserted after each insertion, with
// data passed back unchanged.
struct DealObserver {
    void (*quadruple_inserted)(void* data, const DealtQuadruple& quadruple);
    void* data;
};

// Deals a full board, built backwards from 16 quadruples of one colour each at
// the corners of a rectangle, so that it can always be cleared. A non-zero
// new_seed takes a new deal seed from the clock; 0 deals the last seed again.
// Clears the score and sets GAME_PLAYING. Draws nothing: callers repaint.
void deal_board(int16_t new_seed, const DealObserver* observer = nullptr);

}  // namespace tarvolin
