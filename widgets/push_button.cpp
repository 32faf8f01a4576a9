// Push buttons: the pressed look while held, the command on a completed
// click.
#include <brimsett/widgets/push_button.h>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/widgets/border_set.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/message.h>
#include <brimsett/win/paint.h>

namespace brimsett {

namespace {

constexpr const char* PUSH_BORDER = "brimsett.dat\\border\\push\\";

// One press at a time for the whole system. A button shows its pressed look
// exactly while it is the pressed button and the pointer is over it.
Window* pressed_button = nullptr;  // the button being held, or null
uint16_t pointer_inside = 0;       // 1 while the pointer is over the held button

}  // namespace

Window* create_push_button(Window* content) {
    BorderSet* look = load_border_set(PUSH_BORDER);
    int16_t left = left_thickness(look);
    int16_t top = top_thickness(look);
    Window* button = create_window(0, 0, add16(add16(content->width, right_thickness(look)), left),
                                   add16(add16(content->height, top), bottom_thickness(look)));
    set_accepts_pointer(content, 0);
    place_child(content, button, left, top);
    declare_drawing_handler(push_button_handler, 0);
    add_handler(button, 0, push_button_handler);
    return button;
}

// Only the held button follows the pointer and issues a command, so a
// release over a button that was pressed elsewhere, or a move over one that
// is not held, does nothing: the inside flag may still hold 1 from the
// button's last click.
void push_button_handler(void* data, uint16_t code, void* param) {
    auto* button = static_cast<Window*>(data);
    const BorderLook* look = load_border_set(PUSH_BORDER);
    switch (code) {
        case MSG_PAINT: {
            const BorderLook* shown =
                pressed_button == button && pointer_inside == 1 ? look->partner : look;
            draw_frame(static_cast<DrawContext*>(param), 0, 0, button->width, button->height,
                       shown);
            break;
        }
        case MSG_PAINT_BACKGROUND: {
            // The normal look's centre in both states: the content doesn't move
            // or change its surroundings when the button is pressed.
            const Bitmap* centre = look->centre;
            dc_tile_bitmap(static_cast<DrawContext*>(param), 0, 0, button->width, button->height,
                           centre, 0, 0, centre->width, centre->height, 0, 0);
            break;
        }
        case MSG_BUTTON_DOWN:
            set_capture(button);
            pressed_button = button;
            pointer_inside = 1;
            invalidate_window(button);
            break;
        case MSG_MOUSE_MOVE: {
            if (pressed_button != button) break;
            // The capture brings every move here; the window under the pointer
            // tells whether it is over the button and not over a window in front.
            uint16_t inside = static_cast<MouseEvent*>(param)->window == button ? 1 : 0;
            if (inside != pointer_inside) {
                pointer_inside = inside;
                invalidate_window(button);
            }
            break;
        }
        case MSG_BUTTON_UP:
            if (pressed_button != button) break;
            pressed_button = nullptr;
            if (pointer_inside == 1) {
                // Queued behind the pointer input already received, and handled
                // after the button is drawn in its normal look again.
                post_after_input(button->handlers, MSG_COMMAND, nullptr, nullptr);
                invalidate_window(button);
            }
            set_capture(nullptr);
            break;
        case MSG_DESTROY:
            if (pressed_button == button) pressed_button = nullptr;
            break;
        default:
            break;
    }
}

}  // namespace brimsett
