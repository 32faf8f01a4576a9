#include "app/startup.h"

#include <brimsett/platform/desktop.h>
#include <brimsett/widgets/resources.h>
#include <brimsett/widgets/toolkit.h>
#include <brimsett/win/main_loop.h>

#include "game/game_windows.h"
#include "game/kept_game.h"

namespace tarvolin {
using namespace brimsett;

void start_up() {
    set_desktop_title("Tarvolin");
    // The game runs in its play folder, which holds its own brimsett.dat.
    set_resource_folder("");
    start_toolkit();
    if (const char* missing = create_game_windows()) refuse_missing_file(missing);
    close_posts_command(command_item(COMMAND_EXIT));
}

void shut_down() {
    forget_kept_game();
    stop_toolkit();
}

int run_tarvolin() {
    start_up();
    run_main_loop();
    shut_down();
    return 0;
}

}  // namespace tarvolin
