// Fuzzes bringing back a kept game from whatever bytes the machine hands
// back. Refused, the game variables stay as they were; taken, they hold a
// game being played on a board that obeys gravity, with a score one game
// can make, and keeping it again brings back the same game.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>

#include "game/board.h"
#include "game/kept_game.h"
#include "game/move.h"

using namespace brimsett;
using namespace tarvolin;

namespace {

bool same_game(const GameState& a, const GameState& b) {
    return std::memcmp(a.board.cells, b.board.cells, sizeof a.board.cells) == 0 &&
           a.deal_seed == b.deal_seed && a.score == b.score && a.game_status == b.game_status;
}

bool obeys_gravity(const Board& board) {
    for (int16_t column = 0; column < BOARD_COLUMNS; ++column) {
        for (int16_t row = 0; row < BOARD_ROWS; ++row) {
            int16_t cell = board_cell(board, column, row);
            if (cell < CELL_EMPTY || cell > CELL_CYAN) return false;
            if (row < BOARD_ROWS - 1 && cell != CELL_EMPTY &&
                board_cell(board, column, row + 1) == CELL_EMPTY)
                return false;
        }
    }
    return true;
}

}  // namespace

// The game runs on the test double's machine, which hands the bytes back.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    install_machine(fake_machine());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    GameState& game = game_state();
    game.deal_seed = 7;
    deal_board(0);
    game.score = 12345;
    game.game_status = GAME_OVER;
    const GameState before = game;

    fake_set_kept_state(std::string(reinterpret_cast<const char*>(data), size));
    if (restore_kept_game() == 0) {
        if (!same_game(game, before)) __builtin_trap();
        return 0;
    }
    if (game.game_status != GAME_PLAYING || evaluate_board() != GAME_PLAYING) __builtin_trap();
    if (game.score < 0 || game.score > 1024 || !obeys_gravity(game.board)) __builtin_trap();
    const GameState restored = game;
    keep_game();
    game = before;
    if (restore_kept_game() == 0 || !same_game(game, restored)) __builtin_trap();
    return 0;
}
