// The program as a whole: start-up in its fixed order, the main loop, and
// shutdown.
#pragma once

namespace tarvolin {

// Brings the toolkit up (start_toolkit) with its resources from the current
// directory, the play folder, makes the Exit command end the main
// loop and builds the game's windows with a first board dealt; last, closing
// the desktop window is made to post the Exit command. Ends the program
// instead when the display refuses or a data file can't be read.
void start_up();
// The game left with Exit is not brought back at the next start; then
// stop_toolkit: the pointing device off, the video mode and state put back.
void shut_down();
// start_up, run_main_loop, shut_down; the exit status, 0.
int run_tarvolin();

}  // namespace tarvolin
