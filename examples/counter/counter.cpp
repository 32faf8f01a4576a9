#include "counter.h"

#include <algorithm>
#include <cstdio>

#include <brimsett/gfx/display.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/menu.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/push_button.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

using namespace brimsett;

namespace {

constexpr int16_t GAP = 8;  // pixels between the client's edge and what it holds

long clicks;     // since the start or the last Reset
Window* number;  // the label showing clicks
Window* tally;   // the strokes of clicks

// guide: widget
// The tally, a widget of the counter's own: one stroke a click, in groups of
// five, the fifth drawn across the four before it. It is transparent, as
// the toolkit's labels are: it has its parent paint the background under
// it, then draws only its strokes. Clicks on it go on to its parent.
constexpr int16_t STROKE_PITCH = 4;                // from one stroke to the next
constexpr int16_t GROUP_WIDTH = 5 * STROKE_PITCH;  // four strokes and a gap

void tally_handler(void* data, uint16_t code, void* param) {
    auto* window = static_cast<Window*>(data);  // the window whose chain this is
    Window* parent = window_parent(window);
    switch (code) {
        case MSG_PAINT: {
            auto* context = static_cast<DrawContext*>(param);
            send_message(parent->handlers, MSG_PAINT_BACKGROUND, context);
            long strokes = *static_cast<const long*>(window->data);
            uint16_t red = rgb_to_index(204, 0, 0);
            for (long n = 0; n < strokes; ++n) {
                int16_t left = static_cast<int16_t>(n / 5 * GROUP_WIDTH);
                if (left + GROUP_WIDTH > window->width) break;  // no room for more
                if (n % 5 == 4) {
                    dc_fill_rect(context, left, window->height / 2 - 1, 4 * STROKE_PITCH, 2, red);
                } else {
                    int16_t x = static_cast<int16_t>(left + n % 5 * STROKE_PITCH + 1);
                    dc_fill_rect(context, x, 0, 2, window->height, BLACK_INDEX);
                }
            }
            break;
        }
        case MSG_BUTTON_DOWN:
        case MSG_BUTTON_UP:
        case MSG_MOUSE_MOVE:
            relocate_mouse_event(parent, static_cast<MouseEvent*>(param));
            send_message(parent->handlers, code, param);
            break;
        default:
            break;  // every other message is not the tally's business
    }
}

// A tally of the count at strokes, which the caller keeps and changes; after
// a change the caller repaints the tally with invalidate_window.
Window* create_tally(int16_t width, int16_t height, long* strokes) {
    Window* window = create_window(0, 0, width, height);
    window->data = strokes;
    add_handler(window, 0, tally_handler);
    return window;
}
// guide: end

// guide: commands
// A command is a handler added to the button or the menu item after the
// widget's own; the widget sends or posts it MSG_COMMAND, and it ignores
// every other code.
void show_clicks() {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", clicks);
    set_label_text(number, text);  // resizes the label and repaints it
    invalidate_window(tally);
}

void add_one(void*, uint16_t code, void*) {
    if (code != MSG_COMMAND) return;
    ++clicks;
    show_clicks();
}

void reset(void*, uint16_t code, void*) {
    if (code != MSG_COMMAND) return;
    clicks = 0;
    show_clicks();
}
// guide: end

Window* text(const char* line) {
    return create_label(line, system_font(), BLACK_INDEX);
}

Window* add_command(Window* menu, const char* name, MessageHandler command) {
    Window* item = add_menu_item(text(name), menu);
    add_handler(item, 0, command);
    return item;
}

}  // namespace

// guide: building
Counter create_counter(int16_t x, int16_t y) {
    Counter counter;
    clicks = 0;
    number = counter.number = text("0");
    tally = counter.tally = create_tally(5 * GROUP_WIDTH, 16, &clicks);
    counter.button = create_push_button(text("Add one"));
    add_handler(counter.button, 0, add_one);

    // The client: the number and the tally above the button, on a panel,
    // which has the framed window paint the background under all three.
    int16_t width = std::max<int16_t>(200, counter.button->width + 2 * GAP);
    int16_t height = number->height + counter.button->height + 3 * GAP;
    Window* client = create_panel(width, height);
    place_child(number, client, GAP, GAP);
    place_child(tally, client, width - GAP - tally->width, GAP);
    place_child(counter.button, client, GAP, number->height + 2 * GAP);

    counter.window = create_framed_window("Counter", client);
    Window* bar = create_menu_bar(counter.window);
    Window* file = add_menu(add_menu_item(text("File"), bar));
    counter.reset_item = add_command(file, "Reset", reset);
    counter.exit_item = add_command(file, "Exit", quit_on_command);
    place_child(counter.window, root_window(), x, y);
    return counter;
}
// guide: end
