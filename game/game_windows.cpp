#include "game/game_windows.h"

#include <algorithm>
#include <iterator>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/display.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/menu.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

#include "game/board.h"
#include "game/board_window.h"
#include "game/help.h"
#include "game/kept_game.h"
#include "game/record.h"
#include "game/start_state.h"

namespace tarvolin {
using namespace brimsett;

static constexpr const char* SCORE_CAPTION = "Score : ";

static Window* the_game_window;
static Window* command_items[GAME_COMMAND_COUNT];

Window* command_item(GameCommand command) {
    return command_items[command];
}

Window* game_window() {
    return the_game_window;
}

// ---- Commands ----------------------------------------------------------------------

static void start_game(int16_t new_seed) {
    deal_board(new_seed);
    keep_game();
    set_label_text(score_label(), "0");
    invalidate_window(the_game_window);
}

static void new_game_command(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND) start_game(1);
}

static void retry_game_command(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND) start_game(0);
}

static void show_record_command(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND) show_window(record_window(), 1);
}

static void hide_record_command(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND) show_window(record_window(), 0);
}

static void show_help_command(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND) show_window(help_window(), 1);
}

static void hide_help_command(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND) show_window(help_window(), 0);
}

// ---- Building ------------------------------------------------------------------

static Window* text_label(const char* text) {
    return create_label(text, system_font(), BLACK_INDEX);
}

// A bar entry, or an item that opens a submenu: returns the pull-down it opens.
static Window* add_submenu(const char* text, Window* menu) {
    return add_menu(add_menu_item(text_label(text), menu));
}

static void add_command(const char* text, Window* menu, GameCommand command,
                        MessageHandler handler) {
    Window* item = add_menu_item(text_label(text), menu);
    add_handler(item, 0, handler);
    command_items[command] = item;
}

// File: New Game, Retry Game, Exit. Window: Record and Help, each opening a
// submenu of Show and Hide. Made top to bottom, each pull-down right after
// the entry that opens it.
static void build_menus(Window* bar) {
    Window* file = add_submenu("File", bar);
    add_command("New Game", file, COMMAND_NEW_GAME, new_game_command);
    add_command("Retry Game", file, COMMAND_RETRY_GAME, retry_game_command);
    add_command("Exit", file, COMMAND_EXIT, quit_on_command);

    Window* windows = add_submenu("Window", bar);
    Window* record = add_submenu("Record", windows);
    add_command("Show", record, COMMAND_SHOW_RECORD, show_record_command);
    add_command("Hide", record, COMMAND_HIDE_RECORD, hide_record_command);
    Window* help = add_submenu("Help", windows);
    add_command("Show", help, COMMAND_SHOW_HELP, show_help_command);
    add_command("Hide", help, COMMAND_HIDE_HELP, hide_help_command);
}

const char* create_game_windows() {
    // A cell's picture is drawn 18 × 18, whole, over what its square showed
    // before; a smaller one would leave part of the square as it was, so it
    // is refused as a file that can't be read is.
    for (int16_t colour = 0; colour < CELL_IMAGE_COUNT; colour++) {
        Bitmap* picture = load_bmp(CELL_IMAGE_FILES[colour]);
        if (picture == nullptr || picture->width < CELL_PICTURE_SIZE ||
            picture->height < CELL_PICTURE_SIZE) {
            return CELL_IMAGE_FILES[colour];
        }
        set_cell_image(colour, picture);
    }
    if (const char* missing = load_help_pages()) return missing;

    // A game kept over a reload comes back as it was left; otherwise the
    // first board is dealt from the clock.
    int16_t restored = restore_kept_game();
    if (restored == 0) {
        deal_board(1);
        keep_game();
    }

    Window* board = create_window(0, 0, BOARD_WINDOW_SIZE, BOARD_WINDOW_SIZE);
    add_handler(board, 0, board_handler);
    set_cell_drawer(draw_cell);
    Window* score = text_label("0");
    set_score_label(score);
    if (restored != 0) show_score();

    // The score line lies directly under the board, the digits right after
    // the caption, which ends in a space.
    Window* content =
        create_panel(board->width, static_cast<int16_t>(board->height + score->height));
    place_child(board, content, 0, 0);
    place_child(text_label(SCORE_CAPTION), content, 0, board->height);
    place_child(score, content, text_width(SCORE_CAPTION, system_font()), board->height);

    the_game_window = create_framed_window("Tarvolin", content);
    build_menus(create_menu_bar(the_game_window));
    place_child(the_game_window, root_window(), 10, 10);

    create_record_window();
    return create_help_window();
}

void reset_game_windows_state() {
    the_game_window = nullptr;
    std::fill(std::begin(command_items), std::end(command_items), nullptr);
}

}  // namespace tarvolin
