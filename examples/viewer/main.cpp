// The viewer on the desktop: viewer FOLDER shows the BMP files of the folder.
// Closing the window ends the program.
#include <cstdio>

#include <brimsett/platform/desktop.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/sdl/desktop_window.h>
#include <brimsett/widgets/toolkit.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/window.h>

#include "viewer.h"

using namespace brimsett;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: viewer FOLDER\n", stderr);
        return 2;
    }
    install_machine(sdl_machine());
    set_desktop_title("Viewer");
    start_toolkit();
    Viewer viewer = create_viewer(argv[1], 120, 80);
    // The framed window itself takes the close command.
    add_handler(viewer.window, 1, quit_on_command);
    close_posts_command(viewer.window);
    run_main_loop();
    stop_toolkit();
    return 0;
}
