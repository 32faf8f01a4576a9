#include "app/startup.h"

#include "game/game_windows.h"
#include "platform/desktop.h"
#include "widgets/toolkit.h"
#include "win/main_loop.h"

void start_up() {
    set_desktop_title("Tarvolin");
    start_toolkit();
    if (const char* missing = create_game_windows()) refuse_missing_file(missing);
    close_posts_command(command_item(COMMAND_EXIT));
}

void shut_down() {
    stop_toolkit();
}

int run_tarvolin() {
    start_up();
    run_main_loop();
    shut_down();
    return 0;
}
