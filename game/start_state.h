// The game's modules put back to their start state, each as the program
// found it before its first call: no board dealt, no windows, no pictures,
// the record all zeros. reset_game resets them all, for tests that play
// many games of the program in one process; it leaves the toolkit to
// reset_toolkit.
#pragma once

namespace tarvolin {

void reset_game();

void reset_board_state();         // board.cpp: the board, the game variables, the generator
void reset_board_window_state();  // board_window.cpp: the cell pictures, the drag
void reset_game_windows_state();  // game_windows.cpp: the game window, its menu items
void reset_help_state();          // help.cpp: the pages, the page shown
void reset_record_state();        // record.cpp: the list and its labels

}  // namespace tarvolin
