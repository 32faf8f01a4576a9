// Program API.
// A program's one loop: it dispatches queued messages to their handler
// chains and reads the keyboard, until a command sets the quit flag.
#pragma once

#include <cstdint>

#include <brimsett/win/keyboard.h>
#include <brimsett/win/window.h>

namespace brimsett {

// ---- Keys no window takes -------------------------------------------------------

// The main loop hands every key it reads to the focus window (keyboard.h).
// A key that no window takes goes to the loop's default answer, a handler
// called as handler (data, MSG_KEY, KeyEvent). A program keeps the standard
// one or sets its own, which may call standard_key_handler for the keys it
// leaves alone.
constexpr const char* SCREEN_SHOT_FILE = "screen.bmp";

// The standard answer, the one set at start: F1 writes the whole screen to
// SCREEN_SHOT_FILE; each arrow moves the pointer by one pixel and reports
// both buttons up; every other key does nothing. Marks the keys it acts on
// as taken.
void standard_key_handler(void* data, uint16_t code, void* param);
// Makes handler, with data as its first argument, the default answer; a
// null handler drops the keys no window takes.
void set_default_key_handler(MessageHandler handler, void* data);

// ---- The loop ------------------------------------------------------------------

// Runs turns until one leaves the quit flag set. The flag is tested only right
// after a message has been dispatched, so the loop ends in the turn that
// handled Exit: messages still queued are never dispatched and a waiting key
// is not read.
void run_main_loop();
// One turn: at most one message, then at most one key.
//   1. Take the next message and dispatch it (dispatch_message). Return 0 if
//      the dispatch left the quit flag set.
//   2. With no key waiting, return 1; if no message was taken either, idle
//      first, so that a desktop is not kept busy by a program waiting for input.
//   3. Read a byte; after 0, read the scan code too. Deliver the key to the
//      focus window (deliver_key); if no window takes it, hand it to the
//      default answer. Return 0 if that left the quit flag set.
// Returns 1 while the loop is to go on.
int16_t main_loop_turn();
// Delivers one message as the loop does: a press first moves the focus
// (focus_on_press of the window under the pointer); while a capture is
// set, pointer messages (202 to 206) go to the capture window's chain
// instead of their own.
void dispatch_message(HandlerNode* chain, uint16_t code, void* param);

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
