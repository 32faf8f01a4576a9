#include "game/kept_game.h"

#include <cstdio>
#include <cstring>

#include <brimsett/platform/kept_state.h>

#include "game/board.h"
#include "game/move.h"

namespace tarvolin {
using namespace brimsett;

namespace {

constexpr const char* FORM = "tarvolin game 1\n";
constexpr int16_t COLOUR_COUNT = 6;
constexpr int16_t CELLS_PER_MOVE = 4;
constexpr int16_t LARGEST_AREA = BOARD_COLUMNS * BOARD_ROWS;  // cells of a move over the whole board
constexpr int16_t MOST_MOVES = BOARD_COLUMNS * BOARD_ROWS / CELLS_PER_MOVE;

// Reads the kept text from front to back; every read that finds what it
// expects moves past it, any other leaves the reader failed.
struct Reader {
    const char* at;
    const char* end;
    bool failed = false;

    void expect(const char* text) {
        std::size_t length = std::strlen(text);
        if (failed || static_cast<std::size_t>(end - at) < length ||
            std::memcmp(at, text, length) != 0) {
            failed = true;
            return;
        }
        at += length;
    }

    // 1 to 5 decimal digits, no sign, worth at most limit.
    int32_t number(int32_t limit) {
        int32_t value = 0;
        int digits = 0;
        while (!failed && at != end && *at >= '0' && *at <= '9' && digits < 5) {
            value = value * 10 + (*at++ - '0');
            ++digits;
        }
        if (digits == 0 || value > limit) failed = true;
        return value;
    }
};

// A deal fills the board with every colour a multiple of four times, and
// each move takes four cells of one colour and lets the cells above fall.
// So on a board left by moves every colour is still there a multiple of
// four times, no cell rests above a gap, and the moves played are its empty
// cells over four.
bool could_be_left_by_moves(const Board& board) {
    int16_t colours[COLOUR_COUNT + 1] = {};
    for (int16_t column = 0; column < BOARD_COLUMNS; ++column) {
        for (int16_t row = 0; row < BOARD_ROWS; ++row) {
            int16_t colour = board_cell(board, column, row);
            ++colours[colour];
            if (row < BOARD_ROWS - 1 && colour != CELL_EMPTY &&
                board_cell(board, column, row + 1) == CELL_EMPTY) {
                return false;  // a cell above a gap
            }
        }
    }
    for (int16_t colour = 1; colour <= COLOUR_COUNT; ++colour) {
        if (colours[colour] % CELLS_PER_MOVE != 0) return false;
    }
    return true;
}

// The game in the kept text, checked field by field; false for anything
// else. The status is not read: whether the game is still being played
// follows from its board.
bool read_game(const char* text, std::size_t size, GameState* game) {
    Reader reader{text, text + size};
    reader.expect(FORM);
    reader.expect("seed ");
    game->deal_seed = static_cast<uint16_t>(reader.number(0xFFFF));
    reader.expect("\nscore ");
    game->score = static_cast<int16_t>(reader.number(MOST_MOVES * LARGEST_AREA));
    reader.expect("\n");
    for (int16_t row = 0; row < BOARD_ROWS && !reader.failed; ++row) {
        for (int16_t column = 0; column < BOARD_COLUMNS; ++column) {
            if (reader.at == reader.end || *reader.at < '0' || *reader.at > '0' + COLOUR_COUNT) {
                reader.failed = true;
                break;
            }
            board_cell(game->board, column, row) = static_cast<int16_t>(*reader.at++ - '0');
        }
        reader.expect("\n");
    }
    if (reader.failed || reader.at != reader.end) return false;
    if (!could_be_left_by_moves(game->board)) return false;

    // Each move scores from 4 (2 × 2) to 64 (the whole board) points.
    int16_t empty = 0;
    for (int16_t cell : game->board.cells) empty += cell == CELL_EMPTY;
    int16_t moves = empty / CELLS_PER_MOVE;
    return game->score >= CELLS_PER_MOVE * moves && game->score <= LARGEST_AREA * moves;
}

}  // namespace

void keep_game() {
    const GameState& game = game_state();
    if (game.game_status != GAME_PLAYING) {
        forget_kept_game();
        return;
    }
    char text[128];
    int length = std::snprintf(text, sizeof text, "%sseed %u\nscore %d\n", FORM,
                               static_cast<unsigned>(game.deal_seed), game.score);
    for (int16_t row = 0; row < BOARD_ROWS; ++row) {
        for (int16_t column = 0; column < BOARD_COLUMNS; ++column) {
            text[length++] = static_cast<char>('0' + board_cell(game.board, column, row));
        }
        text[length++] = '\n';
    }
    keep_state(reinterpret_cast<const uint8_t*>(text), static_cast<std::size_t>(length));
}

void forget_kept_game() {
    keep_state(nullptr, 0);
}

// The kept board is tried on the game variables themselves, since the
// search for a rectangle left to play works on them; a board with none is a
// game that ended, and the variables are put back.
int16_t restore_kept_game() {
    uint8_t text[KEPT_STATE_LIMIT];
    std::size_t size = kept_state(text, sizeof text);
    GameState kept{};
    if (size == 0 || !read_game(reinterpret_cast<const char*>(text), size, &kept)) return 0;

    GameState& game = game_state();
    const GameState before = game;
    kept.game_status = GAME_PLAYING;
    game = kept;
    if (evaluate_board() != GAME_PLAYING) {
        game = before;
        return 0;
    }
    return 1;
}

}  // namespace tarvolin
