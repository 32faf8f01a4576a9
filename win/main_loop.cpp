#include <brimsett/win/main_loop.h>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/platform/desktop.h>
#include <brimsett/platform/dos.h>
#include <brimsett/win/message.h>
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
    if (post_message(close_command_window->handlers, MSG_COMMAND, nullptr, nullptr) == 0) {
        quit_event_loop();
    }
}

void close_posts_command(Window* window) {
    close_command_window = window;
    set_close_handler(post_close_command);
}

// Acts on the scan code of an extended key.
static void handle_extended_key(uint8_t scan_code) {
    switch (scan_code) {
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
            break;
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
        Window* capture = get_capture();
        if (capture != nullptr && code >= MSG_POINTER_FIRST && code <= MSG_POINTER_LAST) {
            send_message(capture->handlers, code, param);
        } else {
            send_message(chain, code, param);
        }
        if (quit_requested != 0) return 0;
    }

    if (console_key_waiting() == 0) {
        if (took_message == 0) {
            idle_wait();
            *idled = true;
        }
        return 1;
    }
    uint8_t byte = console_read_byte();
    if (byte == 0) handle_extended_key(console_read_byte());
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
    while (!idled) {
        if (turn(&idled) == 0) return 0;
    }
    return 1;
}

}  // namespace brimsett
