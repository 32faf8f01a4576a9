#include <brimsett/widgets/toolkit.h>

#include <string>

#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/display.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/gfx/start_state.h>
#include <brimsett/platform/dos.h>
#include <brimsett/widgets/desktop.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/resources.h>
#include <brimsett/widgets/start_state.h>
#include <brimsett/win/message.h>
#include <brimsett/win/start_state.h>
#include <brimsett/win/window.h>

namespace brimsett {

// Set once the display has been asked to switch modes: from then on a refusal
// has a display to put back and a pointing device to switch off.
static bool display_opened;

void refuse_missing_file(const char* path) {
    if (display_opened) end_display();
    // A resource is named by the path tried, and by the program whose it is
    // when that lies outside the current directory; any other file as the
    // program wrote it.
    std::string tried = resource_path(path);
    std::string line = "can't read " + tried + ".\n";
    std::string program = program_name();
    if (tried != path && !program.empty()) line = program + ": " + line;
    write_standard_output(line.c_str());
    exit_program(1);
}

void start_toolkit() {
    // The pointer image and the system font are read before the screen
    // changes, so that a refusal leaves the text screen as it was.
    Bitmap* pointer_image = load_bmp(resource_path(POINTER_IMAGE_FILE).c_str());
    if (pointer_image == nullptr) refuse_missing_file(POINTER_IMAGE_FILE);
    if (system_font() == nullptr) refuse_missing_file(SYSTEM_FONT_FILE);
    display_opened = true;
    open_display(pointer_image);
    enable_pointing_device();
    init_pointer_records();
    if (const char* missing = init_desktop()) refuse_missing_file(missing);
    init_message_queue();
}

void stop_toolkit() {
    end_display();
}

void reset_toolkit() {
    reset_border_set_state();
    reset_desktop_state();
    reset_font_state();
    reset_framed_window_state();
    reset_menu_state();
    reset_resources_state();
    display_opened = false;
    reset_handler_state();
    reset_keyboard_state();
    reset_main_loop_state();
    reset_message_state();
    reset_paint_state();
    reset_pointer_records_state();
    reset_region_steps_state();
    reset_window_state();
    reset_display_memory_state();
    reset_display_state();
    reset_pointer_state();
}

}  // namespace brimsett
