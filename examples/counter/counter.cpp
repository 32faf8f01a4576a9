#include "counter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <brimsett/gfx/display.h>
#include <brimsett/widgets/check_box.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/menu.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/push_button.h>
#include <brimsett/widgets/text_field.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

using namespace brimsett;

namespace {

constexpr int16_t GAP = 8;  // pixels between the client's edge and what it holds

// guide: state
// What the counter keeps. Its handlers are added with the state as their
// data, so they need no globals, and two counters keep two counts.
struct CounterState {
    long clicks;         // since the start or the last Reset
    Window* number;      // the label showing clicks
    Window* tally;       // the strokes of clicks
    Window* step;        // the text field holding the step
    Window* show_tally;  // the check box that shows or hides the tally
};
// guide: end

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
// A command is a handler added to the button, the menu item, the field or
// the check box after the widget's own; the widget sends or posts it
// MSG_COMMAND, and it ignores every other code. Each gets the counter's
// state as its data.
void show_clicks(CounterState* state) {
    char text[24];
    std::snprintf(text, sizeof text, "%ld", state->clicks);
    set_label_text(state->number, text);  // resizes the label and repaints it
    invalidate_window(state->tally);
}

// The step the field holds: a whole number from -1000 to 1000, or else 0.
long step_of(Window* field) {
    const char* text = text_field_text(field);
    char* end;
    long step = std::strtol(text, &end, 10);
    bool whole_number = end != text && *end == '\0';
    return whole_number && step >= -1000 && step <= 1000 ? step : 0;
}

void add_step(void* data, uint16_t code, void*) {
    if (code != MSG_COMMAND) return;
    auto* state = static_cast<CounterState*>(data);
    state->clicks += step_of(state->step);
    show_clicks(state);
}

void reset(void* data, uint16_t code, void*) {
    if (code != MSG_COMMAND) return;
    auto* state = static_cast<CounterState*>(data);
    state->clicks = 0;
    show_clicks(state);
}

void show_or_hide_tally(void* data, uint16_t code, void*) {
    if (code != MSG_COMMAND) return;
    auto* state = static_cast<CounterState*>(data);
    show_window(state->tally, check_box_checked(state->show_tally));
}

// The state goes with the counter's window.
void release_state(void* data, uint16_t code, void*) {
    if (code == MSG_DESTROY) delete static_cast<CounterState*>(data);
}
// guide: end

// guide: helpers
// A line of text: a label in the system font, black.
Window* text(const char* line) {
    return create_label(line, system_font(), BLACK_INDEX);
}

// A menu item named name at the end of menu, whose command is handler
// with data; the item is returned, since a menu gives no way back to it.
Window* add_command(Window* menu, const char* name, MessageHandler command, void* data) {
    Window* item = add_menu_item(text(name), menu);
    add_handler(item, 0, command, data);
    return item;
}
// guide: end

}  // namespace

// guide: building
Counter create_counter(int16_t x, int16_t y) {
    auto* state = new CounterState{};
    Counter counter;
    state->number = counter.number = text("0");
    state->tally = counter.tally = create_tally(5 * GROUP_WIDTH, 16, &state->clicks);
    Window* step_label = text("Step");
    state->step = counter.step = create_text_field(60, "1");
    add_handler(counter.step, 0, add_step, state);  // Enter in the field adds too
    state->show_tally = counter.show_tally = create_check_box("Show tally", 1);
    add_handler(counter.show_tally, 0, show_or_hide_tally, state);
    counter.button = create_push_button(text("Add"));
    add_handler(counter.button, 0, add_step, state);

    // The client: the number and the tally, the step and the check box
    // under them, the button at the bottom, on a panel, which has the
    // framed window paint the background under them all.
    int16_t second_row = counter.number->height + 2 * GAP;
    int16_t third_row = second_row + counter.step->height + GAP;
    int16_t width = std::max<int16_t>(
        200, step_label->width + counter.step->width + counter.show_tally->width + 4 * GAP);
    int16_t height = third_row + counter.button->height + GAP;
    Window* client = create_panel(width, height);
    place_child(counter.number, client, GAP, GAP);
    place_child(counter.tally, client, width - GAP - counter.tally->width, GAP);
    int16_t label_y = second_row + (counter.step->height - step_label->height) / 2;
    place_child(step_label, client, GAP, label_y);
    place_child(counter.step, client, 2 * GAP + step_label->width, second_row);
    int16_t box_y = second_row + (counter.step->height - counter.show_tally->height) / 2;
    place_child(counter.show_tally, client, width - GAP - counter.show_tally->width, box_y);
    place_child(counter.button, client, GAP, third_row);

    counter.window = create_framed_window("Counter", client);
    add_handler(counter.window, 0, release_state, state);
    Window* bar = create_menu_bar(counter.window);
    Window* file = add_menu(add_menu_item(text("File"), bar));
    counter.reset_item = add_command(file, "Reset", reset, state);
    counter.exit_item = add_command(file, "Exit", quit_on_command, nullptr);
    place_child(counter.window, root_window(), x, y);
    return counter;
}
// guide: end
