// The game on the screen: the game window "Tarvolin" with the board, the
// score line and the menu bar, the Record and Help windows beside it, and the
// seven commands of the menus.
#pragma once

#include <cstdint>

namespace brimsett {
struct Window;
}  // namespace brimsett

namespace tarvolin {
using namespace brimsett;

// ---- Building ------------------------------------------------------------------

// Loads the cell pictures and the help pages, brings back the game kept over
// a reload (kept_game.h) or else deals the first board with a seed from the
// clock, and attaches to the root, back to front: the game
// window at (10, 10), the Record window at (400, 10) and the Help window at
// (100, 200). Once, at start-up, after the desktop and the message queue.
//
// Every picture is a file the game can't run without. Returns null when all
// was built; otherwise the file text of the first picture that could not be
// read, or of a cell picture smaller than 18 × 18, at once, with nothing
// built that would need it, so that start-up can refuse to run and name it.
const char* create_game_windows();

// ---- Commands ----------------------------------------------------------------------
//
// Each command is a handler added at priority 0 to its menu item, after the
// item's own handler; it acts on the MSG_COMMAND the item sends itself when
// chosen.
//   New Game     deals from a new clock seed,  } both keep the new game, show
//   Retry Game   deals the last seed again     } the score "0" and repaint the
//                                                game window
//   Exit         sets the main loop's quit flag (quit_on_command)
//   Show / Hide  change only the Record or Help window's visible flag: it
//                keeps its place and its position in the stacking order

enum GameCommand : int16_t {
    COMMAND_NEW_GAME,
    COMMAND_RETRY_GAME,
    COMMAND_EXIT,
    COMMAND_SHOW_RECORD,
    COMMAND_HIDE_RECORD,
    COMMAND_SHOW_HELP,
    COMMAND_HIDE_HELP,
    GAME_COMMAND_COUNT
};

// The menu item that issues the command; a MSG_COMMAND on its chain does what
// choosing it does. Null before create_game_windows.
Window* command_item(GameCommand command);
// The framed window titled "Tarvolin"; null before create_game_windows.
Window* game_window();

}  // namespace tarvolin
