// Text fields: the text, its caret and scroll, the keys that edit them, and
// their drawing.
#include <brimsett/widgets/text_field.h>

#include <cstring>

#include <brimsett/base/memory.h>
#include <brimsett/gfx/display.h>
#include <brimsett/platform/dos.h>
#include <brimsett/widgets/border_set.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/utf8_text.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/keyboard.h>
#include <brimsett/win/message.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/rect_list.h>

namespace brimsett {

namespace {

constexpr const char* FIELD_BORDER = "brimsett.dat\\border\\simple\\";
constexpr int16_t PAD_X = 2;  // pixels between the frame and the text, left and right
constexpr int16_t PAD_Y = 1;  // and above and below

// Widget data of a field.
struct TextFieldData {
    char text[TEXT_FIELD_MAX_BYTES + 1];  // UTF-8, terminated
    uint16_t length;                      // bytes of text
    uint16_t caret;                       // bytes before the caret, on a character boundary
    int16_t scroll;                       // pixels of the text scrolled out at the left
};

TextFieldData* field_data(Window* field) {
    return static_cast<TextFieldData*>(field->data);
}

const BorderLook* field_look() {
    return load_border_set(FIELD_BORDER)->partner;  // sunken
}

int16_t text_line_height() {
    return utf8_text_height(" ", system_font());
}

// The width the text can take inside the frame.
int16_t visible_width(Window* field) {
    const BorderLook* look = field_look();
    return add16(field->width, -(left_thickness(look) + right_thickness(look) + 2 * PAD_X));
}

// Copies text up to its last whole character within the field's limit.
void take_text(TextFieldData* data, const char* text) {
    const char* end = text;
    while (*end != '\0') {
        uint32_t character;
        const char* after = next_utf8_character(end, &character);
        if (after - text > TEXT_FIELD_MAX_BYTES) break;
        end = after;
    }
    data->length = static_cast<uint16_t>(end - text);
    std::memcpy(data->text, text, data->length);
    data->text[data->length] = '\0';
    data->caret = data->length;
    data->scroll = 0;
}

// The character boundaries as decoding meets them, so that a malformed byte
// is one character, as it is drawn.
uint16_t next_boundary(const TextFieldData* data, uint16_t at) {
    if (at >= data->length) return data->length;
    uint32_t character;
    return static_cast<uint16_t>(next_utf8_character(data->text + at, &character) - data->text);
}
uint16_t previous_boundary(const TextFieldData* data, uint16_t at) {
    uint16_t previous = 0;
    for (uint16_t boundary = 0; boundary < at; boundary = next_boundary(data, boundary)) {
        previous = boundary;
    }
    return previous;
}

void remove_bytes(TextFieldData* data, uint16_t from, uint16_t to) {
    std::memmove(data->text + from, data->text + to, data->length - to + 1u);
    data->length = static_cast<uint16_t>(data->length - (to - from));
}

// Scrolls so that the caret is in sight, and so that no room is left empty
// at the right while text is scrolled out at the left.
void keep_caret_in_sight(Window* field, TextFieldData* data) {
    const Font* font = system_font();
    int16_t visible = visible_width(field);
    int16_t caret_x = utf8_text_width(data->text, font, data->caret);
    int16_t total = utf8_text_width(data->text, font);
    if (caret_x - data->scroll > visible) data->scroll = add16(caret_x, -visible);
    if (caret_x < data->scroll) data->scroll = caret_x;
    if (data->scroll > 0 && total - data->scroll < visible) {
        data->scroll = total > visible ? add16(total, -visible) : 0;
    }
}

// The boundary nearest x, in the field's own coordinates.
uint16_t boundary_at(const TextFieldData* data, int16_t x) {
    const Font* font = system_font();
    int32_t text_x = x - (left_thickness(field_look()) + PAD_X) + data->scroll;
    int32_t left = 0;
    for (uint16_t at = 0; at < data->length;) {
        uint32_t character;
        uint16_t after =
            static_cast<uint16_t>(next_utf8_character(data->text + at, &character) - data->text);
        int16_t width = utf8_character_width(character, font);
        if (text_x < left + width / 2) return at;
        left += width;
        at = after;
    }
    return data->length;
}

// Acts on an editing key; false for a key the field leaves alone.
bool edit(Window* field, TextFieldData* data, const KeyEvent* key) {
    if (key->character >= 0x20 && key->character <= 0x7E) {
        if (data->length >= TEXT_FIELD_MAX_BYTES) return true;  // full: the key goes nowhere
        std::memmove(data->text + data->caret + 1, data->text + data->caret,
                     data->length - data->caret + 1u);
        data->text[data->caret] = static_cast<char>(key->character);
        ++data->length;
        ++data->caret;
        return true;
    }
    switch (key->character) {
        case ASCII_BACKSPACE:
            if (data->caret > 0) {
                uint16_t from = previous_boundary(data, data->caret);
                remove_bytes(data, from, data->caret);
                data->caret = from;
            }
            return true;
        case ASCII_ENTER:
            post_after_input(field->handlers, MSG_COMMAND, nullptr, nullptr);
            return true;
        case 0:
            break;
        default:
            return false;
    }
    switch (key->scan_code) {
        case SCAN_DELETE:
            remove_bytes(data, data->caret, next_boundary(data, data->caret));
            return true;
        case SCAN_LEFT:
            data->caret = previous_boundary(data, data->caret);
            return true;
        case SCAN_RIGHT:
            data->caret = next_boundary(data, data->caret);
            return true;
        case SCAN_HOME:
            data->caret = 0;
            return true;
        case SCAN_END:
            data->caret = data->length;
            return true;
        default:
            return false;
    }
}

// The frame, the white inside, and in it, clipped to it, the text and the
// caret while the field has the focus.
void paint(Window* field, TextFieldData* data, DrawContext* context) {
    const BorderLook* look = field_look();
    const Font* font = system_font();
    int16_t left = left_thickness(look), top = top_thickness(look);
    int16_t inside_width = add16(field->width, -(left + right_thickness(look)));
    int16_t inside_height = add16(field->height, -(top + bottom_thickness(look)));
    draw_frame(context, 0, 0, field->width, field->height, look);
    dc_fill_rect(context, left, top, inside_width, inside_height, WHITE_INDEX);

    DrawContext* inside =
        create_draw_context(context->bitmap,
                            intersect_rect(context->rects, 1, add16(context->x, left),
                                           add16(context->y, top), inside_width, inside_height),
                            context->x, context->y);
    int16_t text_x = add16(left + PAD_X, -data->scroll);
    int16_t text_y = add16(top, PAD_Y);
    draw_utf8_text(inside, text_x, text_y, data->text, font, BLACK_INDEX);
    if (get_focus() == field) {
        int16_t caret_x = add16(text_x, utf8_text_width(data->text, font, data->caret) - 1);
        dc_fill_rect(inside, caret_x, text_y, 1, text_line_height(), BLACK_INDEX);
    }
    end_draw(inside);
}

}  // namespace

Window* create_text_field(int16_t width, const char* text) {
    const BorderLook* look = field_look();
    int16_t height =
        add16(top_thickness(look) + bottom_thickness(look) + 2 * PAD_Y, text_line_height());
    Window* field = create_window(0, 0, width, height);
    auto* data = static_cast<TextFieldData*>(xalloc(sizeof(TextFieldData)));
    take_text(data, text);
    field->data = data;
    field->accepts_focus = 1;
    keep_caret_in_sight(field, data);
    declare_drawing_handler(text_field_handler, 0);
    add_handler(field, 0, text_field_handler);
    return field;
}

const char* text_field_text(Window* field) {
    return field_data(field)->text;
}

void set_text_field_text(Window* field, const char* text) {
    TextFieldData* data = field_data(field);
    take_text(data, text);
    keep_caret_in_sight(field, data);
    invalidate_window(field);
}

uint16_t text_field_caret(Window* field) {
    return field_data(field)->caret;
}

void text_field_handler(void* window, uint16_t code, void* param) {
    auto* field = static_cast<Window*>(window);
    TextFieldData* data = field_data(field);
    switch (code) {
        case MSG_PAINT:
            paint(field, data, static_cast<DrawContext*>(param));
            break;
        case MSG_BUTTON_DOWN: {
            // The press gave the field the focus on its way here.
            auto* event = static_cast<MouseEvent*>(param);
            if (event == nullptr) break;
            int16_t x = event->screen_x, y = event->screen_y;
            screen_to_window(field, &x, &y);
            data->caret = boundary_at(data, x);
            keep_caret_in_sight(field, data);
            invalidate_window(field);
            break;
        }
        case MSG_KEY: {
            auto* key = static_cast<KeyEvent*>(param);
            if (!edit(field, data, key)) break;
            key->taken = 1;
            keep_caret_in_sight(field, data);
            invalidate_window(field);
            break;
        }
        case MSG_FOCUS_GAINED:
        case MSG_FOCUS_LOST:
            invalidate_window(field);  // the caret comes or goes
            break;
        case MSG_DESTROY:
            heap_release(data);
            break;
        default:
            break;
    }
}

}  // namespace brimsett
