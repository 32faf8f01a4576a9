// The counter on the desktop: the toolkit comes up, the counter is built,
// the main loop runs until Exit, and the toolkit goes down again.
#include <brimsett/platform/desktop.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/sdl/desktop_window.h>
#include <brimsett/widgets/toolkit.h>
#include <brimsett/win/main_loop.h>

#include "counter.h"

using namespace brimsett;

int main() {
    install_machine(sdl_machine());
    set_desktop_title("Counter");
    start_toolkit();
    Counter counter = create_counter(200, 160);
    close_posts_command(counter.exit_item);  // closing the window chooses Exit
    run_main_loop();
    stop_toolkit();
    return 0;
}
