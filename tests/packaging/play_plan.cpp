// Plans a game of the installed Tarvolin for the desktop tests, which play it
// through a real X pointer. Run in a folder holding the game's data files,
// with the clock the game will see, it starts the program on the test double
// just as the game starts, and prints in 640 × 480 screen coordinates:
//
//   raise <x> <y>              the middle of the game window's title bar: a
//                              click there brings the window to the front
//   file <x> <y>               the middle of the "File" item of the menu bar
//   exit <x> <y>               the middle of "Exit" once "File" is open
//   drag <x1> <y1> <x2> <y2>   one qualifying move per line, from the middle
//                              of its start square to that of its end square,
//                              in the order they are played, to the game's end
//   end <over|clear> <score>   how the game ends and its final score
//
// with the game window raised, as the tests leave it. Nothing is written.
#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "game/board.h"
#include "game/board_window.h"
#include "game/game_windows.h"
#include "game/move.h"
#include "platform/fake/fake_machine.h"
#include "widgets/framed_window.h"
#include "widgets/menu.h"
#include "win/paint.h"
#include "win/window.h"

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

// The bar item that opens the pull-down holding item.
Window* opening_item(Window* bar, Window* item) {
    Window* pull_down = window_parent(item);
    for (Window* entry = first_child(bar); entry != nullptr; entry = next_sibling(entry))
        if (static_cast<MenuItemData*>(entry->data)->submenu == pull_down) return entry;
    give_up("no bar item opens the pull-down of Exit");
}

// The middle of square (column, row) on the screen, which must be the board's
// there: a press beside it would miss the board.
void square_middle(Window* board, int16_t column, int16_t row, int16_t* x, int16_t* y) {
    *x = static_cast<int16_t>(column * CELL_PITCH + CELL_PITCH / 2);
    *y = static_cast<int16_t>(row * CELL_PITCH + CELL_PITCH / 2);
    window_to_screen(board, x, y);
    if (pointer_target(*x, *y) != board) give_up("a square of the board is covered");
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <clock in seconds since 1970>\n", argv[0]);
        return 2;
    }
    fake_set_clock(static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10)));
    start_up();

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
    middle(exit_item, &x, &y);
    std::printf("exit %d %d\n", x, y);
    send_message(frame->menu_bar->handlers, MSG_MENU_CLOSE, nullptr);

    int16_t column1, column2, row1, row2;
    while (find_move(&column1, &column2, &row1, &row2)) {
        int16_t x1, y1, x2, y2;
        square_middle(board, column1, row1, &x1, &y1);
        square_middle(board, column2, row2, &x2, &y2);
        std::printf("drag %d %d %d %d\n", x1, y1, x2, y2);
        play_move(nullptr, column1, row1, column2, row2);
        settle_after_move();
    }
    const GameState& state = game_state();
    std::printf("end %s %d\n", state.game_status == GAME_CLEAR ? "clear" : "over", state.score);
    return 0;
}
