// Program API.
// The message queue: messages posted for later delivery, the pointer
// messages made from the pointer records, and the taking of the next message
// for the main loop, which delivers it with send_message.
#pragma once

#include <cstdint>

#include <brimsett/win/window.h>

namespace brimsett {

// ---- Record ----------------------------------------------------------------

struct Message {
    HandlerNode* chain;  // the chain to deliver to: a window's handlers field when posted
    uint16_t code;
    void* param;  // or null
    // Called as release (null, code, param) when the next message is taken,
    // so the parameter lasts for the whole delivery; null for none.
    MessageHandler release;
};

// ---- The queue -------------------------------------------------------------

// Creates the queue (999 messages waiting at most); once, at start-up, after
// the desktop window exists.
void init_message_queue();

// Queues the message: 1, or 0 when the queue is full. A refused message is
// dropped and its release function is not run: the parameter stays the
// caller's.
int16_t post_message(HandlerNode* chain, uint16_t code, void* param, MessageHandler release);
// Translates all pointer input received so far first, so the message comes
// after the pointer messages made from it. The parameter is handed over: if
// the queue refuses the message, its release function runs at once.
void post_after_input(HandlerNode* chain, uint16_t code, void* param, MessageHandler release);
// Posts MSG_ACTIVATE to the window and each of its ancestors, the root first.
void post_activate(Window* window);
// Turns every waiting pointer record into pointer messages: each run of
// records with the same left-button state is one move from its last record,
// or, where the button changed, a press or a release from its first record
// (where it changed) and, when the pointer moved on, one move from its last.
void translate_pointer_events();

// For a window about to be released, once it is out of the tree and before
// its handler nodes go: each waiting pointer message that names the window
// is tied to the window under its position now, as retie_pointer_records
// does with the records not yet translated, and every other message for the
// window's chain (posted to any of its nodes) is left for no chain,
// delivered to nobody. The order of the queue stays as it was.
void retarget_messages_of(Window* window);

// Translates waiting pointer input, releases the parameter of the message
// taken last, and hands out the oldest message: 1, or 0 when none waits (the
// last message's parameter then stays valid).
int16_t get_message(HandlerNode** chain, uint16_t* code, void** param);
// Waits for the next message of the pointer range 202 to 206, delivering
// every other message on the way. Never returns 0.
int16_t get_pointer_message(HandlerNode** chain, uint16_t* code, void** param);

// ---- Release functions -----------------------------------------------------

// Releases the parameter's block (from xalloc).
void free_param(void* data, uint16_t code, void* param);
// end_draw of the parameter, a DrawContext.
void end_draw_param(void* data, uint16_t code, void* param);

}  // namespace brimsett
