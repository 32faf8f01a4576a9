/*
 * Each turn takes a queued message and then a key, and goes on until a quit flag ends the loop.
 * Both loop functions work through turn, which gives a message to dispatch_message, and a key to
 * deliver_key and then, if untaken, to the default handler. The quit flag is only a mark: the
 * handler that sets it runs to its end, and turn tests it once the dispatch or key handling has
 * returned.
 */
#include <brimsett/win/main_loop.h>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/platform/desktop.h>
#include <brimsett/platform/dos.h>
#include <brimsett/win/keyboard.h>
#include <brimsett/win/message.h>
#include <brimsett/win/start_state.h>
#include <brimsett/win/window.h>

namespace brimsett {

static uint16_t quit_requested;       // 0 at program start, 1 from Exit on
static Window* close_command_window;  // gets MSG_COMMAND when the desktop window closes

void quit_event_loop() {
    quit_requested = 1;
}

void quit_on_command(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND) quit_event_loop();
}

static void post_close_command() {
    translate_pointer_events();
    // The post is also refused while no queue exists, so before init_message_queue a close sets
    // the flag directly.
    if (post_message(close_command_window->handlers, MSG_COMMAND, nullptr, nullptr) == 0) {
        quit_event_loop();
    }
}

void close_posts_command(Window* window) {
    // Stored before the handler is installed, as post_close_command uses the window without a null
    // check.
    close_command_window = window;
    set_close_handler(post_close_command);
}

void standard_key_handler(void*, uint16_t code, void* param) {
    if (code != MSG_KEY) return;
    auto* key = static_cast<KeyEvent*>(param);
    if (key->character != 0) return;
    switch (key->scan_code) {
        case SCAN_F1:
            save_bmp(screen_bitmap(), SCREEN_SHOT_FILE);
            break;
        case SCAN_UP:
            move_pointer(0, -1, 0, 0);
            break;
        case SCAN_LEFT:
            move_pointer(-1, 0, 0, 0);
            break;
        case SCAN_RIGHT:
            move_pointer(1, 0, 0, 0);
            break;
        case SCAN_DOWN:
            move_pointer(0, 1, 0, 0);
            break;
        default:
            return;
    }
    key->taken = 1;
}

static MessageHandler default_key_handler = standard_key_handler;
static void* default_key_data = nullptr;

void set_default_key_handler(MessageHandler handler, void* data) {
    default_key_handler = handler;
    default_key_data = data;
}

void dispatch_message(HandlerNode* chain, uint16_t code, void* param) {
    // A press a program posts itself may come without its event.
    if (code == MSG_BUTTON_DOWN && param != nullptr) {
        // The focus follows the window named in the event, even when a capture then sends the
        // press to another window.
        focus_on_press(static_cast<MouseEvent*>(param)->window);
    }
    // Read after the focus has moved, since the focus messages run handlers that may change the
    // capture.
    Window* capture = get_capture();
    if (capture != nullptr && code >= MSG_POINTER_FIRST && code <= MSG_POINTER_LAST) {
        send_message(capture->handlers, code, param);
    } else {
        send_message(chain, code, param);
    }
}

// One turn of main_loop_turn; *idled tells whether it idled.
static int16_t turn(bool* idled) {
    *idled = false;
    HandlerNode* chain;
    uint16_t code;
    void* param;
    int16_t took_message = get_message(&chain, &code, &param);
    if (took_message != 0) {
        // The parameter lasts until the next message is taken, so a handler that takes messages
        // itself can't use it afterwards.
        dispatch_message(chain, code, param);
        if (quit_requested != 0) return 0;
    }

    if (console_key_waiting() == 0) {
        if (took_message == 0) {
            idle_wait();
            *idled = true;
        }
        return 1;
    }
    KeyEvent key{console_read_byte(), 0, 0};
    // Shift+Tab, for example, arrives as 0 and then 0Fh, giving character 0 and scan_code 0Fh.
    if (key.character == 0) key.scan_code = console_read_byte();
    deliver_key(&key);
    if (key.taken == 0 && default_key_handler != nullptr) {
        default_key_handler(default_key_data, MSG_KEY, &key);
    }
    if (quit_requested != 0) return 0;
    return 1;
}

int16_t main_loop_turn() {
    bool idled;
    return turn(&idled);
}

void run_main_loop() {
    while (main_loop_turn() != 0) {
    }
}

int16_t run_until_idle() {
    bool idled = false;
    // With two messages queued and nothing more arriving, two turns dispatch and the third idles.
    while (!idled) {
        if (turn(&idled) == 0) return 0;
    }
    return 1;
}

void reset_main_loop_state() {
    // Left at 1, the flag would end a new loop after its first message or key.
    quit_requested = 0;
    close_command_window = nullptr;
    default_key_handler = standard_key_handler;
    default_key_data = nullptr;
}

}  // namespace brimsett
