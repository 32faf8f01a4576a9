// Boards written as pictures: eight rows of eight digits, top row first, one
// digit a cell's colour code, so that a test's board and its failures read as
// the board looks.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/board.h"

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
