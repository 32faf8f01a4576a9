// The game in progress, kept over an end of the program nobody asked for (a
// browser reloading the page, or discarding its tab in the background) and
// brought back at the next start, where the machine keeps such state
// (platform/kept_state.h); elsewhere keeping does nothing and nothing comes
// back. Only a game being played is kept: a finished game, or one left
// with Exit, is not brought back.
//
// Kept as text, one field a line:
//   tarvolin game 1      what this is, and the version of its form
//   seed <n>             the deal seed, 0 to 65535, which Retry Game deals again
//   score <n>            the score so far
//   <8 lines of 8 digits>  the board, row 0 (top) first, column 0 first in
//                        each line, each digit a colour code 0 (empty) to 6
#pragma once

#include <cstdint>

namespace tarvolin {

// Keeps the game as it stands, when it is being played; forgets the kept
// game once it has ended. Called after every deal and every move that
// counted.
void keep_game();

// Forgets the kept game, so that the next start deals a new board.
void forget_kept_game();

// Puts the kept game in the place of the board, the deal seed and the
// score, with the status GAME_PLAYING, and returns 1. Returns 0, with the
// game variables as they were, when nothing is kept or what is kept is not
// a game this program could be playing: another form, a field out of range,
// a board broken or not left by moves from a deal, a score that such moves
// can't have made, or a game already ended.
int16_t restore_kept_game();

}  // namespace tarvolin
