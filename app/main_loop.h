// The program's one loop: it dispatches queued messages to their handler
// chains and reads the keyboard, until the Exit command sets the quit flag.
#pragma once

#include <cstdint>

// ---- Keyboard ----------------------------------------------------------------

// Scan codes of the extended keys the loop acts on; any other key is ignored.
// F1 writes the whole screen to SCREEN_SHOT_FILE; each arrow moves the
// pointer by one pixel and reports both buttons up.
constexpr uint8_t SCAN_F1 = 0x3B;
constexpr uint8_t SCAN_UP = 0x48;
constexpr uint8_t SCAN_LEFT = 0x4B;
constexpr uint8_t SCAN_RIGHT = 0x4D;
constexpr uint8_t SCAN_DOWN = 0x50;

constexpr const char* SCREEN_SHOT_FILE = "screen.bmp";

// ---- The loop ------------------------------------------------------------------

// Runs turns until one leaves the quit flag set. The flag is tested only right
// after a message has been dispatched, so the loop ends in the turn that
// handled Exit: messages still queued are never dispatched and a waiting key
// is not read.
void run_main_loop();
// One turn: at most one message, then at most one key.
//   1. Take the next message; while a capture is set, pointer messages
//      (202 to 206) go to the capture window's chain instead of their own.
//      Return 0 if the dispatch left the quit flag set.
//   2. With no key waiting, return 1; if no message was taken either, idle
//      first, so that a desktop is not kept busy by a program waiting for input.
//   3. Read a byte; an ordinary key is dropped. After 0, read the scan code and
//      act on it.
// Returns 1 while the loop is to go on.
int16_t main_loop_turn();

// Sets the quit flag; it is never cleared. Called by the Exit command, from
// inside a dispatch of the loop.
void quit_event_loop();
