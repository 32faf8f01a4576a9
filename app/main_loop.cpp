/*
 * Alternates between the message queue and the console, so that neither holds up the other for
 * long. A handler ends the loop indirectly: it raises a static flag during its dispatch, and the
 * turn tests the flag once the handler has returned. Nothing lowers the flag, so a second run
 * would stop after its first message.
 */
#include "app/main_loop.h"

#include "gfx/bitmap.h"
#include "gfx/bmp.h"
#include "gfx/pointer.h"
#include "platform/desktop.h"
#include "platform/dos.h"
#include "win/message.h"
#include "win/window.h"

static uint16_t quit_requested;  // 0 at program start, 1 from Exit on

void quit_event_loop() {
    quit_requested = 1;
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

int16_t main_loop_turn() {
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
        if (took_message == 0) idle_wait();
        return 1;
    }
    uint8_t byte = console_read_byte();
    // An extended key arrives as two bytes: Up is 0, then 0x48. Both are read in one turn, or the
    // next would drop the scan code as an ordinary key.
    if (byte == 0) handle_extended_key(console_read_byte());
    return 1;
}

void run_main_loop() {
    while (main_loop_turn() != 0) {
    }
}
