// Boards written as pictures: eight rows of eight digits, top row first, one
// digit a cell's colour code, so that a test's board and its failures read as
// the board looks; and the board the move suites play on.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/board.h"

namespace tarvolin {

// ---- Boards and their text ---------------------------------------------------------

using Picture = std::array<std::string, 8>;

inline Board board_of(const Picture& rows) {
    Board board{};
    for (int16_t row = 0; row < BOARD_ROWS; ++row) {
        for (int16_t column = 0; column < BOARD_COLUMNS; ++column) {
            board_cell(board, column, row) = static_cast<int16_t>(rows[row][column] - '0');
        }
    }
    return board;
}

// The game's board becomes the picture.
inline void set_board(const Picture& rows) {
    game_state().board = board_of(rows);
}

// The board as its picture, each row on a line of its own after a line break.
inline std::string board_text(const Board& board) {
    std::string text;
    for (int16_t row = 0; row < BOARD_ROWS; ++row) {
        text += '\n';
        for (int16_t column = 0; column < BOARD_COLUMNS; ++column) {
            text += static_cast<char>('0' + board_cell(board, column, row));
        }
    }
    return text;
}

inline std::string board_text() {
    return board_text(game_state().board);
}

// ---- The square board ------------------------------------------------------------

// A 3 × 3 rectangle with 2s at its corners, columns 2 to 4 and rows 3 to 5,
// a 6 in its middle and other colours between the corners. Once the corners
// are taken, another rectangle of 1s is left: columns 2 and 4, rows 4 and 7.
inline const Picture square_board = {
    "00000000", "00000000", "00111000", "00232000", "00565000", "00232000", "00545100", "11111111",
};
inline const Picture square_board_after = {
    "00000000", "00000000", "00010000", "00030000", "00161000", "00535000", "00545100", "11111111",
};

}  // namespace tarvolin
