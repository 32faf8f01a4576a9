// Check boxes: their state, the click and the Space key that toggle it, and
// their drawing.
#include <brimsett/widgets/check_box.h>

#include <brimsett/base/memory.h>
#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display.h>
#include <brimsett/platform/dos.h>
#include <brimsett/widgets/border_set.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/utf8_text.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/keyboard.h>
#include <brimsett/win/message.h>
#include <brimsett/win/paint.h>

namespace brimsett {

namespace {

constexpr const char* BOX_BORDER = "brimsett.dat\\border\\simple\\";
constexpr int16_t INSIDE = 9;   // the white inside of the square, pixels a side
constexpr int16_t GAP = 4;      // between the square and the caption's outline
constexpr int16_t OUTLINE = 1;  // the focus outline's room on each side of the caption

// The tick, drawn in the inside from its second pixel across and down.
constexpr int16_t TICK_SIZE = 7;
constexpr const char* TICK[TICK_SIZE] = {
    "......#",  //
    ".....##",  //
    "#...##.",  //
    "##.##..",  //
    ".###...",  //
    "..#....",  //
    ".......",  //
};

// Widget data of a check box.
struct CheckBoxData {
    char* caption;        // the box's own copy, UTF-8
    uint16_t checked;     // 1 while checked
    uint16_t held;        // 1 from a press on the box to its release
    int16_t square_top;   // the square's top edge: square and caption share a middle
    int16_t caption_top;  // the caption's top edge
};

CheckBoxData* box_data(Window* box) {
    return static_cast<CheckBoxData*>(box->data);
}

const BorderLook* square_look() {
    return load_border_set(BOX_BORDER)->partner;  // sunken
}

int16_t square_width() {
    const BorderLook* look = square_look();
    return add16(INSIDE, left_thickness(look) + right_thickness(look));
}
int16_t square_height() {
    const BorderLook* look = square_look();
    return add16(INSIDE, top_thickness(look) + bottom_thickness(look));
}

void toggle(Window* box) {
    CheckBoxData* data = box_data(box);
    data->checked = data->checked != 0 ? 0 : 1;
    invalidate_window(box);
    post_after_input(box->handlers, MSG_COMMAND, nullptr, nullptr);
}

// A one-pixel outline dotted like a checkerboard: a pixel where its column
// and row within the outline add up to an even number.
void dotted_outline(DrawContext* context, int16_t x, int16_t y, int16_t width, int16_t height) {
    for (int16_t row = 0; row < height; ++row) {
        bool edge_row = row == 0 || row == height - 1;
        for (int16_t column = 0; column < width; ++column) {
            bool edge = edge_row || column == 0 || column == width - 1;
            if (edge && (row + column) % 2 == 0) {
                dc_fill_rect(context, add16(x, column), add16(y, row), 1, 1, BLACK_INDEX);
            }
        }
    }
}

void paint(Window* box, CheckBoxData* data, DrawContext* context) {
    send_message(window_parent(box) != nullptr ? window_parent(box)->handlers : nullptr,
                 MSG_PAINT_BACKGROUND, context);
    const BorderLook* look = square_look();
    int16_t top = data->square_top;
    draw_frame(context, 0, top, square_width(), square_height(), look);
    int16_t inside_x = left_thickness(look), inside_y = add16(top, top_thickness(look));
    dc_fill_rect(context, inside_x, inside_y, INSIDE, INSIDE, WHITE_INDEX);
    if (data->checked != 0) {
        for (int16_t row = 0; row < TICK_SIZE; ++row) {
            for (int16_t column = 0; column < TICK_SIZE; ++column) {
                if (TICK[row][column] != '#') continue;
                dc_fill_rect(context, add16(inside_x, 1 + column), add16(inside_y, 1 + row), 1, 1,
                             BLACK_INDEX);
            }
        }
    }
    int16_t caption_x = add16(square_width(), GAP + OUTLINE);
    draw_utf8_text(context, caption_x, data->caption_top, data->caption, system_font(),
                   BLACK_INDEX);
    if (get_focus() == box) {
        dotted_outline(context, add16(caption_x, -OUTLINE), add16(data->caption_top, -OUTLINE),
                       add16(utf8_text_width(data->caption, system_font()), 2 * OUTLINE),
                       add16(utf8_text_height(data->caption, system_font()), 2 * OUTLINE));
    }
}

}  // namespace

Window* create_check_box(const char* caption, uint16_t checked) {
    const Font* font = system_font();
    int16_t caption_width = utf8_text_width(caption, font);
    int16_t caption_height = add16(utf8_text_height(caption, font), 2 * OUTLINE);
    int16_t height = caption_height > square_height() ? caption_height : square_height();
    Window* box =
        create_window(0, 0, add16(square_width() + GAP + 2 * OUTLINE, caption_width), height);
    auto* data = static_cast<CheckBoxData*>(xalloc(sizeof(CheckBoxData)));
    data->caption = copy_text(caption);
    data->checked = checked != 0 ? 1 : 0;
    data->held = 0;
    data->square_top = static_cast<int16_t>((height - square_height()) / 2);
    data->caption_top = static_cast<int16_t>((height - caption_height) / 2 + OUTLINE);
    box->data = data;
    box->accepts_focus = 1;
    declare_drawing_handler(check_box_handler, 1);
    add_handler(box, 0, check_box_handler);
    return box;
}

uint16_t check_box_checked(Window* box) {
    return box_data(box)->checked;
}

void set_check_box_checked(Window* box, uint16_t checked) {
    box_data(box)->checked = checked != 0 ? 1 : 0;
    invalidate_window(box);
}

// The press holds the capture, so the release comes here wherever it is;
// only a release over the box toggles it.
void check_box_handler(void* window, uint16_t code, void* param) {
    auto* box = static_cast<Window*>(window);
    CheckBoxData* data = box_data(box);
    switch (code) {
        case MSG_PAINT:
            paint(box, data, static_cast<DrawContext*>(param));
            break;
        case MSG_BUTTON_DOWN:
            set_capture(box);
            data->held = 1;
            break;
        case MSG_BUTTON_UP:
            if (data->held == 0) break;
            data->held = 0;
            set_capture(nullptr);
            if (auto* event = static_cast<MouseEvent*>(param);
                event != nullptr && event->window == box)
                toggle(box);
            break;
        case MSG_KEY: {
            auto* key = static_cast<KeyEvent*>(param);
            if (key->character != ASCII_SPACE) break;
            key->taken = 1;
            toggle(box);
            break;
        }
        case MSG_FOCUS_GAINED:
        case MSG_FOCUS_LOST:
            invalidate_window(box);  // the outline comes or goes
            break;
        case MSG_DESTROY:
            heap_release(data->caption);
            heap_release(data);
            break;
        default:
            break;
    }
}

}  // namespace brimsett
