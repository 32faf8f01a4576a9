/*
 * Calls the five module resets in turn.
 */
#include "game/start_state.h"

namespace tarvolin {

void reset_game() {
    reset_board_state();
    reset_board_window_state();
    reset_game_windows_state();
    reset_help_state();
    // Clears memory only; "record.txt" keeps its scores.
    reset_record_state();
}

}  // namespace tarvolin
