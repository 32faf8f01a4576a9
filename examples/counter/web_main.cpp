// The counter in a browser: main.cpp on the page's backend. The page comes
// from brimsett_add_web_page; Exit ends the program, and the page then shows
// what it printed.
#include <brimsett/platform/desktop.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/web/page.h>
#include <brimsett/widgets/toolkit.h>
#include <brimsett/win/main_loop.h>

#include "counter.h"

using namespace brimsett;

int main() {
    install_machine(web_machine());
    set_desktop_title("Counter");
    start_toolkit();
    Counter counter = create_counter(200, 160);
    close_posts_command(counter.exit_item);
    run_main_loop();
    stop_toolkit();
    return 0;
}
