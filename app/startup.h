// The program as a whole: start-up in its fixed order, the main loop, and
// shutdown.
#pragma once

// The pointer image, read first of all files.
constexpr const char* POINTER_IMAGE_FILE = "brimsett.dat\\cursor.bmp";

// ---- The program ---------------------------------------------------------------

// Brings the system up, each step needing the ones before it: the pointer
// image and the system font are read, the display opened, the pointing device
// enabled, the pointer records, the desktop and the message queue created,
// the Exit command made to end the main loop, and the game's windows built
// with a first board dealt. Last, closing the desktop window is made to post
// the Exit command. Ends the program instead
// when the display refuses or a data file can't be read.
void start_up();
// Switches the pointing device off, then puts back the video mode and state
// found at start-up. Nothing is released.
void shut_down();
// start_up, run_main_loop, shut_down; the exit status, 0.
int run_tarvolin();
