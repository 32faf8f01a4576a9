// A program's one loop: it dispatches queued messages to their handler
// chains and reads the keyboard, until a command sets the quit flag.
#pragma once

#include <cstdint>

namespace brimsett {

struct Window;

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

// Runs turns until one finds neither a message nor a key and idles. Returns
// 0 when a turn ended the loop instead, 1 otherwise. For a host or a test
// that drives the loop itself and wants everything waiting handled.
int16_t run_until_idle();

// ---- Ending --------------------------------------------------------------------

// Sets the quit flag; it is never cleared. Called by an Exit command, from
// inside a dispatch of the loop.
void quit_event_loop();
// A handler that sets the quit flag on MSG_COMMAND and ignores every other
// code: added to an Exit menu item, choosing the item ends the loop.
void quit_on_command(void* data, uint16_t code, void* param);
// Makes closing the desktop window (or SIGINT, SIGTERM) post MSG_COMMAND to
// the window's chain, as choosing it would: the window is as a rule the
// program's Exit item. Pointer input that arrived before the close is turned
// into messages first, so it is handled before the command. Should the queue
// be full, the quit flag is set at once: the loop then ends after the next
// message it dispatches, as it would after the command.
void close_posts_command(Window* window);

}  // namespace brimsett
