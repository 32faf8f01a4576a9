// Panels, labels, images and boxes, and the placing of a window into its
// parent.
#include <brimsett/widgets/panel.h>

#include <cstddef>
#include <cstring>

#include <brimsett/base/memory.h>
#include <brimsett/gfx/bitmap.h>
#include <brimsett/platform/dos.h>
#include <brimsett/widgets/border_set.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/label_record.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/paint.h>

namespace brimsett {

namespace {

bool is_pointer_message(uint16_t code) {
    return code == MSG_BUTTON_DOWN || code == MSG_BUTTON_UP || code == MSG_MOUSE_MOVE;
}

// The parent's chain, or none for a widget that is not attached: a message
// sent to none reaches nobody.
HandlerNode* parent_chain(Window* window) {
    Window* parent = window_parent(window);
    return parent != nullptr ? parent->handlers : nullptr;
}

// Asks the parent to paint what shows under the widget, in the widget's own
// context: the parent draws from the context's origin, the widget's corner.
void paint_background_of(Window* window, DrawContext* context) {
    send_message(parent_chain(window), MSG_PAINT_BACKGROUND, context);
}

// Passes a pointer message on to the parent, its position re-expressed
// relative to the parent first.
void relocate_to_parent(Window* window, uint16_t code, void* param) {
    Window* parent = window_parent(window);
    if (parent == nullptr) return;
    relocate_mouse_event(parent, static_cast<MouseEvent*>(param));
    send_message(parent->handlers, code, param);
}

LabelData* label_data(Window* label) {
    return static_cast<LabelData*>(label->data);
}

}  // namespace

// ---- Text copies -----------------------------------------------------------

// A text too long for one block can never be served, and ends the program as
// exhausted memory does rather than wrap the size and overrun the copy.
char* copy_text(const char* text) {
    std::size_t length = std::strlen(text) + 1;
    if (length > UINT16_MAX) out_of_memory();
    auto* copy = static_cast<char*>(xalloc(static_cast<uint16_t>(length)));
    std::memcpy(copy, text, length);
    return copy;
}

// ---- Making ----------------------------------------------------------------

Window* create_panel(int16_t width, int16_t height) {
    Window* panel = create_window(0, 0, width, height);
    declare_drawing_handler(panel_handler, 1);
    add_handler(panel, 0, panel_handler);
    return panel;
}

Window* create_label(const char* text, Font* font, uint16_t colour) {
    Window* label = create_window(0, 0, text_width(text, font), text_height(text, font));
    auto* data = static_cast<LabelData*>(xalloc(sizeof(LabelData)));
    data->text = copy_text(text);
    data->colour = colour;
    data->font = font;
    label->data = data;
    declare_drawing_handler(label_handler, 1);
    add_handler(label, 0, label_handler);
    return label;
}

Window* create_image(Bitmap* bitmap) {
    Window* image = create_window(0, 0, bitmap->width, bitmap->height);
    image->data = bitmap;
    declare_drawing_handler(image_handler, 1);
    add_handler(image, 0, image_handler);
    return image;
}

Window* create_box(BorderLook* look, int16_t width, int16_t height) {
    Window* box = create_window(0, 0, width, height);
    box->data = look;
    declare_drawing_handler(box_handler, 0);
    add_handler(box, 0, box_handler);
    return box;
}

void set_label_text(Window* label, const char* text) {
    LabelData* data = label_data(label);
    // The copy comes first: text may be the label's own old copy.
    char* copy = copy_text(text);
    heap_release(data->text);
    data->text = copy;
    move_window(label, label->x, label->y, text_width(copy, data->font),
                text_height(copy, data->font));
    invalidate_window(label);
}

const char* label_text(const Window* label) {
    return static_cast<const LabelData*>(label->data)->text;
}
Font* label_font(const Window* label) {
    return static_cast<const LabelData*>(label->data)->font;
}
uint16_t label_colour(const Window* label) {
    return static_cast<const LabelData*>(label->data)->colour;
}

// ---- Placing and pointer events --------------------------------------------

void place_child(Window* window, Window* parent, int16_t x, int16_t y) {
    int16_t old_x, old_y, width, height;
    get_window_rect(window, &old_x, &old_y, &width, &height);
    if (window_parent(window) != parent) detach_window(window);
    set_window_rect(window, x, y, width, height);
    attach_window(window, parent);
}

void relocate_mouse_event(Window* window, MouseEvent* event) {
    event->x = event->screen_x;
    event->y = event->screen_y;
    screen_to_window(window, &event->x, &event->y);
}

// ---- Handlers --------------------------------------------------------------

void panel_handler(void* data, uint16_t code, void* param) {
    auto* panel = static_cast<Window*>(data);
    if (code == MSG_PAINT || code == MSG_PAINT_BACKGROUND) {
        paint_background_of(panel, static_cast<DrawContext*>(param));
    } else if (is_pointer_message(code)) {
        relocate_to_parent(panel, code, param);
    }
}

void label_handler(void* data, uint16_t code, void* param) {
    auto* label = static_cast<Window*>(data);
    if (code == MSG_PAINT) {
        auto* context = static_cast<DrawContext*>(param);
        paint_background_of(label, context);
        LabelData* label_record = label_data(label);
        draw_text(context, 0, 0, label_record->text, label_record->font, label_record->colour);
    } else if (is_pointer_message(code)) {
        relocate_to_parent(label, code, param);
    } else if (code == MSG_DESTROY) {
        LabelData* label_record = label_data(label);
        heap_release(label_record->text);
        heap_release(label_record);
    }
}

void image_handler(void* data, uint16_t code, void* param) {
    auto* image = static_cast<Window*>(data);
    if (code == MSG_PAINT) {
        auto* context = static_cast<DrawContext*>(param);
        paint_background_of(image, context);
        dc_copy_bitmap(context, 0, 0, image->width, image->height,
                       static_cast<const Bitmap*>(image->data), 0, 0);
    } else if (is_pointer_message(code)) {
        // The event stays relative to the image.
        send_message(parent_chain(image), code, param);
    }
}

void box_handler(void* data, uint16_t code, void* param) {
    auto* box = static_cast<Window*>(data);
    auto* look = static_cast<const BorderLook*>(box->data);
    if (code == MSG_PAINT) {
        draw_frame(static_cast<DrawContext*>(param), 0, 0, box->width, box->height, look);
    } else if (code == MSG_PAINT_BACKGROUND) {
        const Bitmap* centre = look->centre;
        dc_tile_bitmap(static_cast<DrawContext*>(param), 0, 0, box->width, box->height, centre, 0,
                       0, centre->width, centre->height, 0, 0);
    } else if (is_pointer_message(code)) {
        send_message(parent_chain(box), code, param);
    }
}

}  // namespace brimsett
