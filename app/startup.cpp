#include "app/startup.h"

#include <cstdio>

#include "app/main_loop.h"
#include "game/game_windows.h"
#include "gfx/bmp.h"
#include "gfx/display.h"
#include "gfx/pointer.h"
#include "platform/desktop.h"
#include "platform/dos.h"
#include "widgets/desktop.h"
#include "widgets/font.h"
#include "win/message.h"
#include "win/window.h"

// Set once the display has been asked to switch modes: from then on a refusal
// has a display to put back and a pointing device to switch off.
static bool display_opened;

// Every data file is one the program can't run without. Each step of
// start-up that reads files names the first it could not read, having built
// nothing on it, and start-up refuses right after that step: the pointing
// device is switched off and the display put back if start-up had got that
// far, then "can't read <path>.\n" is written and the program ends with
// status 1, so that the line is seen on the text screen and the game never
// runs half-drawn.
[[noreturn]] static void refuse_missing_file(const char* path) {
    if (display_opened) {
        disable_pointing_device();
        close_display();
    }
    char line[160];
    std::snprintf(line, sizeof line, "can't read %s.\n", path);
    write_standard_output(line);
    exit_program(1);
}

// Closing the desktop window ends the program exactly as choosing Exit does.
// Pointer input that arrived before the close is turned into messages first,
// so it is handled before the command. Should the queue be full, the quit
// flag is set at once: the loop then ends after the next message it
// dispatches, as it would after Exit.
static void post_exit_command() {
    translate_pointer_events();
    if (post_message(command_item(COMMAND_EXIT)->handlers, MSG_COMMAND, nullptr, nullptr) == 0) {
        quit_event_loop();
    }
}

// The pointer image and the system font, read before the screen changes so
// that a refusal leaves the text screen as it was.
static const char* read_pointer_image_and_font(Bitmap** pointer_image) {
    *pointer_image = load_bmp(POINTER_IMAGE_FILE);
    if (*pointer_image == nullptr) return POINTER_IMAGE_FILE;
    if (system_font() == nullptr) return SYSTEM_FONT_FILE;
    return nullptr;
}

void start_up() {
    Bitmap* pointer_image;
    if (const char* missing = read_pointer_image_and_font(&pointer_image))
        refuse_missing_file(missing);
    display_opened = true;
    open_display(pointer_image);
    enable_pointing_device();
    init_pointer_records();
    if (const char* missing = init_desktop()) refuse_missing_file(missing);
    init_message_queue();
    set_exit_action(quit_event_loop);
    if (const char* missing = create_game_windows()) refuse_missing_file(missing);
    set_close_handler(post_exit_command);
}

void shut_down() {
    disable_pointing_device();
    close_display();
}

int run_tarvolin() {
    start_up();
    run_main_loop();
    shut_down();
    return 0;
}
