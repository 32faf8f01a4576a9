#include "game/board_window.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <brimsett/gfx/display.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/window.h>

#include "game/board.h"
#include "game/kept_game.h"
#include "game/move.h"
#include "game/record.h"
#include "game/start_state.h"

namespace tarvolin {
using namespace brimsett;

// ---- Module state ----------------------------------------------------------------

static Bitmap* cell_images[CELL_IMAGE_COUNT];  // by colour code; owned by whoever loaded them
static Window* the_score_label;

// The drag in progress, one for the program. Cells are (column, row), 0 to 7.
struct Drag {
    int16_t dragging;  // 1 from a press on a cell to its release, else 0
    int16_t start_column, start_row;
    int16_t current_column, current_row;  // the cell the outline reaches
};
static Drag drag;

void set_cell_image(int16_t colour_code, Bitmap* image) {
    cell_images[colour_code] = image;
}

Bitmap* cell_image(int16_t colour_code) {
    return cell_images[colour_code];
}

void set_score_label(Window* label) {
    the_score_label = label;
}

Window* score_label() {
    return the_score_label;
}

// ---- Drawing ---------------------------------------------------------------------

void draw_cell(DrawContext* context, int16_t column, int16_t row) {
    int16_t colour = board_cell(game_state().board, column, row);
    dc_copy_bitmap(context, static_cast<int16_t>(CELL_PITCH * column + 1),
                   static_cast<int16_t>(CELL_PITCH * row + 1), CELL_PICTURE_SIZE, CELL_PICTURE_SIZE,
                   cell_images[colour], 0, 0);
}

void draw_selection(DrawContext* context, uint16_t colour) {
    int16_t left =
        drag.start_column < drag.current_column ? drag.start_column : drag.current_column;
    int16_t top = drag.start_row < drag.current_row ? drag.start_row : drag.current_row;
    auto columns = static_cast<int16_t>(drag.start_column + drag.current_column - 2 * left);
    auto rows = static_cast<int16_t>(drag.start_row + drag.current_row - 2 * top);

    auto x = static_cast<int16_t>(CELL_PITCH * left);
    auto y = static_cast<int16_t>(CELL_PITCH * top);
    auto width = static_cast<int16_t>(CELL_PITCH * columns + CELL_PITCH - 1);
    auto height = static_cast<int16_t>(CELL_PITCH * rows + CELL_PITCH - 1);
    // The top and bottom strips stop one pixel short of the right edge; the
    // right strip, starting one pixel lower, closes the bottom-right corner.
    dc_fill_rect(context, x, y, width, 1, colour);
    dc_fill_rect(context, x, static_cast<int16_t>(y + height), width, 1, colour);
    dc_fill_rect(context, x, y, 1, height, colour);
    dc_fill_rect(context, static_cast<int16_t>(x + width), static_cast<int16_t>(y + 1), 1, height,
                 colour);
}

void draw_banner(DrawContext* context) {
    const char* text = nullptr;
    if (game_state().game_status == GAME_OVER) text = "game over";
    if (game_state().game_status == GAME_CLEAR) text = "game clear";
    if (text == nullptr) return;
    draw_text(context, 0, 0, text, system_font(), BOARD_INK_COLOUR);
}

// ---- Handler ---------------------------------------------------------------------

static void paint_board(Window* window, DrawContext* context) {
    dc_fill_rect(context, 0, 0, window->width, window->height, BOARD_GROUND_COLOUR);
    for (int16_t row = 0; row < BOARD_ROWS; ++row) {
        for (int16_t column = 0; column < BOARD_COLUMNS; ++column) {
            draw_cell(context, column, row);
        }
    }
    draw_banner(context);
}

void show_score() {
    char text[8];
    std::snprintf(text, sizeof text, "%d", game_state().score);
    set_label_text(the_score_label, text);
}

// The cell under a window-relative coordinate, held to 0 to 7; the board is
// square, so the same bound serves columns and rows.
static int16_t clamped_cell(int16_t coordinate) {
    auto cell = static_cast<int16_t>(coordinate / CELL_PITCH);
    if (cell < 0) return 0;
    if (cell > BOARD_COLUMNS - 1) return BOARD_COLUMNS - 1;
    return cell;
}

// The hit test counts a window's right and bottom edges as inside it, so a
// press can arrive at x = 160 or y = 160, beyond the last square: such a
// press, like one outside the window, starts no drag.
//
// begin_draw gives no context while the board can't be seen (an ancestor
// hidden); the drag then goes on without drawing.
static void press(Window* window, const MouseEvent* event) {
    if (event->x < 0 || event->x >= BOARD_WINDOW_SIZE) return;
    if (event->y < 0 || event->y >= BOARD_WINDOW_SIZE) return;
    set_capture(window);
    drag.start_column = drag.current_column = static_cast<int16_t>(event->x / CELL_PITCH);
    drag.start_row = drag.current_row = static_cast<int16_t>(event->y / CELL_PITCH);
    drag.dragging = 1;
    if (DrawContext* context = begin_draw(window)) {
        draw_selection(context, BOARD_INK_COLOUR);
        end_draw(context);
    }
}

// Erasing the outline paints ground over whatever of the banner it crossed;
// the banner's ink is drawn again at once, so that it stays whole while the
// player goes on dragging after the end of a game.
static void erase_selection(DrawContext* context) {
    draw_selection(context, BOARD_GROUND_COLOUR);
    draw_banner(context);
}

// The event was addressed to whatever lies under the pointer; it is taken
// relative to the board window, which holds the capture for the whole drag.
// The outline is redrawn on every move, also when its cell stays the same.
static void follow(Window* window, MouseEvent* event) {
    if (drag.dragging == 0) return;
    relocate_mouse_event(window, event);
    int16_t column = clamped_cell(event->x);
    int16_t row = clamped_cell(event->y);
    DrawContext* context = begin_draw(window);
    if (context != nullptr) erase_selection(context);
    drag.current_column = column;
    drag.current_row = row;
    if (context != nullptr) {
        draw_selection(context, BOARD_INK_COLOUR);
        end_draw(context);
    }
}

// Plays the rectangle the outline last showed; the release position itself
// doesn't change it. The order is the move rule's: the score is shown after
// the move, the end is settled, a doubled score is shown again, and only then
// is the final score recorded and the banner drawn. The game is kept as it
// now stands, or forgotten once it has ended.
static void release(Window* window, MouseEvent* event) {
    if (drag.dragging == 0) return;
    relocate_mouse_event(window, event);
    DrawContext* context = begin_draw(window);
    if (context != nullptr) erase_selection(context);
    drag.dragging = 0;
    if (play_move(context, drag.start_column, drag.start_row, drag.current_column,
                  drag.current_row) == 1) {
        show_score();
        int16_t status = settle_after_move();
        if (status != GAME_PLAYING) {
            if (status == GAME_CLEAR) show_score();
            record_score(game_state().score);
            if (context != nullptr) draw_banner(context);
        }
        keep_game();
    }
    if (context != nullptr) end_draw(context);
    set_capture(nullptr);
}

void board_handler(void* data, uint16_t code, void* param) {
    auto* window = static_cast<Window*>(data);
    switch (code) {
        case MSG_PAINT:
            paint_board(window, static_cast<DrawContext*>(param));
            break;
        case MSG_BUTTON_DOWN:
            press(window, static_cast<MouseEvent*>(param));
            break;
        case MSG_MOUSE_MOVE:
            follow(window, static_cast<MouseEvent*>(param));
            break;
        case MSG_BUTTON_UP:
            release(window, static_cast<MouseEvent*>(param));
            break;
        default:
            break;
    }
}

void reset_board_window_state() {
    std::fill(std::begin(cell_images), std::end(cell_images), nullptr);
    the_score_label = nullptr;
    drag = Drag{};
}

}  // namespace tarvolin
