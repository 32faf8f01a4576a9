// Plans a game of the installed Tarvolin for the desktop tests, which play it
// through a real X pointer. Run in a folder holding the game's data files,
// with the clock the game will see, it starts the program on the test double
// just as the game starts, and prints in 640 × 480 screen coordinates:
//
//   raise <x> <y>              the middle of the game window's title bar: a
//                              click there brings the window to the front
//   file <x> <y>               the middle of the "File" item of the menu bar
//   retry <x> <y>              the middle of "Retry Game" once "File" is open
//   exit <x> <y>               the middle of "Exit" once "File" is open
//   window <x> <y>             the middle of the "Window" item of the menu bar
//   help <x> <y>               the middle of "Help" once "Window" is open
//   hide-help <x> <y>          the middle of "Hide" once "Help" is open
//   show-help <x> <y>          the middle of "Show" once "Help" is open
//   help-window <x> <y> <w> <h>
//                              the Help window on the screen
//   picture <code> <index>     for each colour code, 0 (empty) to 6, the
//                              colour index the middle pixel of a square
//                              holding it shows: its picture's, or the
//                              ground's where the picture lets it through
//   cell <moves> <x> <y> <code>
//                              the colour code of each square, by its middle
//                              on the screen, before any move and after each
//                              move played
//   drag <x1> <y1> <x2> <y2>   one qualifying move per line, from the middle
//                              of its start square to that of its end square,
//                              in the order they are played, to the game's end
//   end <over|clear> <score>   how the game ends and its final score
//
// with the game window raised, as the tests leave it. Nothing is written,
// unless a file name follows the clock: the screen as the game first shows
// it, before any input, is written there as F1 writes "screen.bmp".
#include <cstdio>
#include <cstdlib>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/framed_window_record.h>
#include <brimsett/widgets/menu.h>
#include <brimsett/widgets/menu_records.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

#include "app/startup.h"
#include "game/board.h"
#include "game/board_window.h"
#include "game/game_windows.h"
#include "game/help.h"
#include "game/move.h"
#include "game/record.h"

using namespace brimsett;
using namespace tarvolin;

namespace {

[[noreturn]] void give_up(const char* why) {
    std::fprintf(stderr, "play_plan: %s\n", why);
    std::exit(1);
}

// The middle of window, in screen coordinates.
void middle(Window* window, int16_t* x, int16_t* y) {
    *x = static_cast<int16_t>(window->width / 2);
    *y = static_cast<int16_t>(window->height / 2);
    if (window_to_screen(window, x, y) == 0) give_up("a window to click is not on the screen");
}

Window* child_with_handler(Window* parent, MessageHandler handler) {
    for (Window* child = first_child(parent); child != nullptr; child = next_sibling(child))
        if (child->handlers != nullptr && child->handlers->handler == handler) return child;
    give_up("the board window is not in the game window");
}

// The entry of menu that opens the pull-down holding item; null if none does.
Window* entry_opening(Window* menu, Window* item) {
    Window* pull_down = window_parent(item);
    for (Window* entry = first_child(menu); entry != nullptr; entry = next_sibling(entry))
        if (static_cast<MenuItemData*>(entry->data)->submenu == pull_down) return entry;
    return nullptr;
}

// The bar item that opens the pull-down holding item.
Window* opening_item(Window* bar, Window* item) {
    if (Window* entry = entry_opening(bar, item)) return entry;
    give_up("no bar item opens the pull-down of a command");
}

// The entry, in a pull-down of the bar, that opens the pull-down holding item.
Window* opening_subitem(Window* bar, Window* item) {
    for (Window* entry = first_child(bar); entry != nullptr; entry = next_sibling(entry))
        if (Window* submenu = static_cast<MenuItemData*>(entry->data)->submenu)
            if (Window* subentry = entry_opening(submenu, item)) return subentry;
    give_up("no pull-down of the bar opens the pull-down of a command");
}

// The middle of square (column, row) on the screen, which must be the board's
// there: a press beside it would miss the board.
void square_middle(Window* board, int16_t column, int16_t row, int16_t* x, int16_t* y) {
    *x = static_cast<int16_t>(column * CELL_PITCH + CELL_PITCH / 2);
    *y = static_cast<int16_t>(row * CELL_PITCH + CELL_PITCH / 2);
    window_to_screen(board, x, y);
    if (pointer_target(*x, *y) != board) give_up("a square of the board is covered");
}

// The colour index the screen shows in the middle of a square holding colour.
int middle_pixel(int16_t colour) {
    const Bitmap* picture = cell_image(colour);
    // The middle of the square is pixel (9, 9) of its picture, which starts
    // inside the square's one-pixel margin.
    constexpr int16_t at = CELL_PITCH / 2 - 1;
    int index = picture->pixels[at * picture->width + at];
    return index == TRANSPARENT_INDEX ? BOARD_GROUND_COLOUR : index;
}

void print_board(Window* board, int moves) {
    for (int16_t row = 0; row < BOARD_ROWS; ++row)
        for (int16_t column = 0; column < BOARD_COLUMNS; ++column) {
            int16_t x, y;
            square_middle(board, column, row, &x, &y);
            std::printf("cell %d %d %d %d\n", moves, x, y,
                        board_cell(game_state().board, column, row));
        }
}

// The first rectangle with matching corners, by columns then rows, as the
// game's own search finds it.
bool find_move(int16_t* column1, int16_t* column2, int16_t* row1, int16_t* row2) {
    for (*column1 = 0; *column1 < BOARD_COLUMNS - 1; ++*column1)
        for (*column2 = static_cast<int16_t>(*column1 + 1); *column2 < BOARD_COLUMNS; ++*column2)
            for (*row1 = 0; *row1 < BOARD_ROWS - 1; ++*row1)
                for (*row2 = static_cast<int16_t>(*row1 + 1); *row2 < BOARD_ROWS; ++*row2)
                    if (corners_match(*column1, *column2, *row1, *row2)) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <clock in seconds since 1970> [first screen.bmp]\n",
                     argv[0]);
        return 2;
    }
    install_machine(fake_machine());
    fake_set_clock(static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)));
    start_up();
    if (argc == 3) save_bmp(screen_bitmap(), argv[2]);

    Window* game = game_window();
    auto* frame = static_cast<FramedWindowData*>(game->data);
    Window* board = child_with_handler(frame->client, board_handler);
    Window* exit_item = command_item(COMMAND_EXIT);
    Window* file_item = opening_item(frame->menu_bar, exit_item);

    int16_t x, y;
    middle(frame->title_bar, &x, &y);
    std::printf("raise %d %d\n", x, y);
    attach_window(game, root_window());  // what the click's activation does
    middle(file_item, &x, &y);
    std::printf("file %d %d\n", x, y);
    send_message(file_item->handlers, MSG_MENU_SELECT, nullptr);
    middle(command_item(COMMAND_RETRY_GAME), &x, &y);
    std::printf("retry %d %d\n", x, y);
    middle(exit_item, &x, &y);
    std::printf("exit %d %d\n", x, y);
    send_message(frame->menu_bar->handlers, MSG_MENU_CLOSE, nullptr);

    Window* hide_help = command_item(COMMAND_HIDE_HELP);
    Window* help_item = opening_subitem(frame->menu_bar, hide_help);
    Window* window_item = opening_item(frame->menu_bar, help_item);
    middle(window_item, &x, &y);
    std::printf("window %d %d\n", x, y);
    send_message(window_item->handlers, MSG_MENU_SELECT, nullptr);
    middle(help_item, &x, &y);
    std::printf("help %d %d\n", x, y);
    send_message(help_item->handlers, MSG_MENU_SELECT, nullptr);
    middle(hide_help, &x, &y);
    std::printf("hide-help %d %d\n", x, y);
    middle(command_item(COMMAND_SHOW_HELP), &x, &y);
    std::printf("show-help %d %d\n", x, y);
    send_message(frame->menu_bar->handlers, MSG_MENU_CLOSE, nullptr);
    x = 0;
    y = 0;
    window_to_screen(help_window(), &x, &y);
    std::printf("help-window %d %d %d %d\n", x, y, help_window()->width, help_window()->height);
    x = 0;
    y = 0;
    window_to_screen(record_window(), &x, &y);
    std::printf("record-window %d %d %d %d\n", x, y, record_window()->width,
                record_window()->height);
    x = 0;
    y = 0;
    window_to_screen(game, &x, &y);
    std::printf("game-window %d %d %d %d\n", x, y, game->width, game->height);

    for (int16_t colour = 0; colour < CELL_IMAGE_COUNT; ++colour)
        std::printf("picture %d %d\n", colour, middle_pixel(colour));
    print_board(board, 0);

    int16_t column1, column2, row1, row2;
    for (int moves = 0; find_move(&column1, &column2, &row1, &row2); ++moves) {
        int16_t x1, y1, x2, y2;
        square_middle(board, column1, row1, &x1, &y1);
        square_middle(board, column2, row2, &x2, &y2);
        std::printf("drag %d %d %d %d\n", x1, y1, x2, y2);
        play_move(nullptr, column1, row1, column2, row2);
        settle_after_move();
        print_board(board, moves + 1);
    }
    const GameState& state = game_state();
    std::printf("end %s %d\n", state.game_status == GAME_CLEAR ? "clear" : "over", state.score);
    return 0;
}
