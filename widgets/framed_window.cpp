// Framed windows: layout, frame and title bar, the title drag that moves the
// window and the grip drag that resizes its client.
#include <brimsett/widgets/framed_window.h>

#include <initializer_list>

#include <brimsett/base/memory.h>
#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display.h>
#include <brimsett/gfx/pointer_safe.h>
#include <brimsett/platform/dos.h>
#include <brimsett/widgets/border_set.h>
#include <brimsett/widgets/desktop.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window_record.h>
#include <brimsett/widgets/menu.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/start_state.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/paint.h>

namespace brimsett {

namespace {

// Directory texts of the sets; the set cache keeps these pointers.
constexpr const char* FRAME_BORDER = "brimsett.dat\\border\\simple\\";
constexpr const char* TITLE_BORDER = "brimsett.dat\\border\\title\\";

// Space between the frame's inner edge and the column it holds, each side.
constexpr int16_t FRAME_GAP = 2;

// The title drag. Screen coordinates throughout; one drag at a time for the
// whole system.
uint16_t dragging = 0;
int16_t grab_x = 0, grab_y = 0;        // pointer minus the framed window's corner at the press
int16_t outline_x = 0, outline_y = 0;  // top-left corner of the outline on the screen

// The resize drag, in screen coordinates; the grip holding the capture
// stands for its dragging flag.
int16_t resize_start_x = 0, resize_start_y = 0;
int16_t resize_current_x = 0, resize_current_y = 0;

FramedWindowData* framed_data(Window* framed_window) {
    return static_cast<FramedWindowData*>(framed_window->data);
}

// Tiles a look's centre over the window's whole area: the background every
// child of a framed window that asks for one is given.
void tile_centre(DrawContext* context, Window* window, const BorderLook* look) {
    const Bitmap* centre = look->centre;
    dc_tile_bitmap(context, 0, 0, window->width, window->height, centre, 0, 0, centre->width,
                   centre->height, 0, 0);
}

// The screen position of the window's top-left corner; (0, 0) for a window
// outside the tree.
void screen_corner(Window* window, int16_t* x, int16_t* y) {
    *x = 0;
    *y = 0;
    window_to_screen(window, x, y);
}

// The pointer's travel since the grip was pressed, limited so that the
// client never ends smaller than the grip. A client that already is smaller
// keeps its size: the limit never forces it to grow.
void resize_travel(Window* grip, Window* client, int16_t* dx, int16_t* dy) {
    int32_t travel_x = resize_current_x - resize_start_x;
    int32_t travel_y = resize_current_y - resize_start_y;
    int32_t least_width = client->width < grip->width ? client->width : grip->width;
    int32_t least_height = client->height < grip->height ? client->height : grip->height;
    if (client->width + travel_x < least_width) travel_x = least_width - client->width;
    if (client->height + travel_y < least_height) travel_y = least_height - client->height;
    *dx = static_cast<int16_t>(travel_x);
    *dy = static_cast<int16_t>(travel_y);
}

// The outline of the framed window as the resize drag would leave it.
void xor_resize_outline(Window* grip) {
    Window* framed_window = window_parent(grip);
    int16_t dx, dy, x, y;
    resize_travel(grip, framed_data(framed_window)->client, &dx, &dy);
    screen_corner(framed_window, &x, &y);
    xor_outline(x, y, add16(framed_window->width, dx), add16(framed_window->height, dy));
}

// The title bar's height for title: its text in the system font inside the
// "title" frame.
int16_t title_bar_height(const char* title) {
    BorderSet* look = load_border_set(TITLE_BORDER);
    return add16(add16(text_height(title, system_font()), top_thickness(look)),
                 bottom_thickness(look));
}

}  // namespace

// ---- Making ----------------------------------------------------------------

Window* create_framed_window(const char* title, Window* client) {
    load_border_set(FRAME_BORDER);
    Window* framed_window = create_window(0, 0, 0, 0);
    auto* data = static_cast<FramedWindowData*>(xalloc(sizeof(FramedWindowData)));
    data->title_bar = create_title_bar(title);
    data->menu_bar = nullptr;
    data->resize_grip = nullptr;
    data->client = client;
    framed_window->data = data;
    layout_framed_window(framed_window);
    declare_drawing_handler(framed_window_handler, 0);
    add_handler(framed_window, 0, framed_window_handler);
    return framed_window;
}

Window* create_title_bar(const char* title) {
    Window* title_bar = create_window(0, 0, 0, title_bar_height(title));
    title_bar->data = copy_text(title);
    declare_drawing_handler(title_bar_handler, 0);
    add_handler(title_bar, 0, title_bar_handler);
    return title_bar;
}

const char* window_title(const Window* framed_window) {
    return static_cast<const char*>(framed_window_title_bar(framed_window)->data);
}

Window* framed_window_title_bar(const Window* framed_window) {
    return static_cast<const FramedWindowData*>(framed_window->data)->title_bar;
}

Window* framed_window_menu_bar(const Window* framed_window) {
    return static_cast<const FramedWindowData*>(framed_window->data)->menu_bar;
}

Window* framed_window_resize_grip(const Window* framed_window) {
    return static_cast<const FramedWindowData*>(framed_window->data)->resize_grip;
}

Window* framed_window_client(const Window* framed_window) {
    return static_cast<const FramedWindowData*>(framed_window->data)->client;
}

void set_window_title(Window* framed_window, const char* title) {
    Window* title_bar = framed_data(framed_window)->title_bar;
    // The copy comes first: title may be the title bar's own old copy.
    char* copy = copy_text(title);
    heap_release(title_bar->data);
    title_bar->data = copy;
    move_window(title_bar, title_bar->x, title_bar->y, title_bar->width, title_bar_height(copy));
    layout_framed_window(framed_window);
    invalidate_window(title_bar);
}

// Each piece goes in at the bottom of what is placed so far, as wide as the
// client; the grip stands at the client's right end.
void layout_framed_window(Window* framed_window) {
    const BorderLook* frame = load_border_set(FRAME_BORDER);
    FramedWindowData* data = framed_data(framed_window);
    Window* client = data->client;
    int16_t x0 = add16(left_thickness(frame), FRAME_GAP);
    int16_t y = add16(top_thickness(frame), FRAME_GAP);
    for (Window* bar : {data->title_bar, data->menu_bar}) {
        if (bar == nullptr) continue;
        move_window(bar, x0, y, client->width, bar->height);
        attach_window(bar, framed_window);
        y = add16(y, bar->height);
    }
    place_child(client, framed_window, x0, y);
    y = add16(y, client->height);
    if (Window* grip = data->resize_grip; grip != nullptr) {
        place_child(grip, framed_window, add16(add16(x0, client->width), -grip->width), y);
        y = add16(y, grip->height);
    }
    int16_t width = add16(add16(x0, client->width), right_thickness(frame) + FRAME_GAP);
    int16_t height = add16(y, bottom_thickness(frame) + FRAME_GAP);
    if (width == framed_window->width && height == framed_window->height) return;
    move_window(framed_window, framed_window->x, framed_window->y, width, height);
    // The move paints only what the new size uncovers or covers; the frame's
    // old right and bottom edges lie inside the window and must go too.
    invalidate_window(framed_window);
}

Window* add_resize_grip(Window* framed_window) {
    Bitmap* picture = resize_picture();
    Window* grip = create_window(0, 0, picture->width, picture->height);
    grip->data = picture;
    // The handler comes before the layout: on a window already on the screen
    // the layout paints the grip.
    declare_drawing_handler(resize_grip_handler, 0);
    add_handler(grip, 0, resize_grip_handler);
    framed_data(framed_window)->resize_grip = grip;
    layout_framed_window(framed_window);
    return grip;
}

void set_menu_bar(Window* framed_window, Window* bar) {
    framed_data(framed_window)->menu_bar = bar;
    layout_framed_window(framed_window);
}

// ---- Outline ---------------------------------------------------------------

void xor_outline(int16_t x, int16_t y, int16_t width, int16_t height) {
    Bitmap* screen = screen_bitmap();
    xor_rect(screen, x, y, width, 2, 255);
    xor_rect(screen, x, add16(add16(y, height), -2), width, 2, 255);
    xor_rect(screen, x, add16(y, 2), 2, add16(height, -4), 255);
    xor_rect(screen, add16(add16(x, width), -2), add16(y, 2), 2, add16(height, -4), 255);
}

// ---- Handlers --------------------------------------------------------------

void framed_window_handler(void* data, uint16_t code, void* param) {
    auto* framed_window = static_cast<Window*>(data);
    switch (code) {
        case MSG_PAINT:
            draw_frame(static_cast<DrawContext*>(param), 0, 0, framed_window->width,
                       framed_window->height, load_border_set(FRAME_BORDER));
            break;
        case MSG_PAINT_BACKGROUND:
            tile_centre(static_cast<DrawContext*>(param), framed_window,
                        load_border_set(FRAME_BORDER));
            break;
        case MSG_ACTIVATE:
            // The press that follows finds the menus closed and the window in
            // front.
            close_menus_on_activation();
            if (Window* parent = window_parent(framed_window); parent != nullptr)
                attach_window(framed_window, parent);
            break;
        case MSG_DESTROY:
            heap_release(framed_window->data);
            break;
        default:
            break;
    }
}

// The outline follows the pointer at the grab offset, but the grabbed point
// stays inside the framed window's parent, both edges included; the window
// itself may still end partly outside. Nothing moves but the outline until
// the release, which moves the window once.
void title_bar_handler(void* data, uint16_t code, void* param) {
    auto* title_bar = static_cast<Window*>(data);
    Window* framed_window = window_parent(title_bar);
    if (code == MSG_PAINT) {
        auto* context = static_cast<DrawContext*>(param);
        const BorderLook* look = load_border_set(TITLE_BORDER);
        draw_frame(context, 0, 0, title_bar->width, title_bar->height, look);
        draw_text(context, left_thickness(look), top_thickness(look),
                  static_cast<const char*>(title_bar->data), system_font(), BLACK_INDEX);
        return;
    }
    if (code == MSG_DESTROY) {
        heap_release(title_bar->data);
        return;
    }
    if (framed_window == nullptr) return;
    auto* event = static_cast<MouseEvent*>(param);
    switch (code) {
        case MSG_BUTTON_DOWN:
            set_capture(title_bar);
            screen_corner(framed_window, &outline_x, &outline_y);
            dragging = 1;
            grab_x = add16(event->screen_x, -outline_x);
            grab_y = add16(event->screen_y, -outline_y);
            xor_outline(outline_x, outline_y, framed_window->width, framed_window->height);
            break;
        case MSG_MOUSE_MOVE: {
            if (dragging == 0) break;
            xor_outline(outline_x, outline_y, framed_window->width, framed_window->height);
            outline_x = add16(event->screen_x, -grab_x);
            outline_y = add16(event->screen_y, -grab_y);
            // A window taken off the screen during the drag has no parent to
            // keep the point in.
            if (Window* parent = window_parent(framed_window); parent != nullptr) {
                int16_t px = event->screen_x;
                int16_t py = event->screen_y;
                screen_to_window(parent, &px, &py);
                if (px < 0) outline_x = add16(outline_x, -px);
                if (px >= parent->width) outline_x = add16(outline_x, parent->width - px);
                if (py < 0) outline_y = add16(outline_y, -py);
                if (py >= parent->height) outline_y = add16(outline_y, parent->height - py);
            }
            xor_outline(outline_x, outline_y, framed_window->width, framed_window->height);
            break;
        }
        case MSG_BUTTON_UP: {
            if (dragging == 0) break;
            xor_outline(outline_x, outline_y, framed_window->width, framed_window->height);
            if (Window* parent = window_parent(framed_window); parent != nullptr) {
                int16_t x = outline_x;
                int16_t y = outline_y;
                screen_to_window(parent, &x, &y);
                move_window(framed_window, x, y, framed_window->width, framed_window->height);
            }
            dragging = 0;
            set_capture(nullptr);
            break;
        }
        default:
            break;
    }
}

void resize_grip_handler(void* data, uint16_t code, void* param) {
    auto* grip = static_cast<Window*>(data);
    Window* framed_window = window_parent(grip);
    if (code == MSG_PAINT) {
        dc_copy_bitmap(static_cast<DrawContext*>(param), 0, 0, grip->width, grip->height,
                       static_cast<const Bitmap*>(grip->data), 0, 0);
        return;
    }
    if (framed_window == nullptr) return;
    auto* event = static_cast<MouseEvent*>(param);
    switch (code) {
        case MSG_BUTTON_DOWN:
            set_capture(grip);
            resize_start_x = resize_current_x = event->screen_x;
            resize_start_y = resize_current_y = event->screen_y;
            xor_resize_outline(grip);
            break;
        case MSG_MOUSE_MOVE:
            if (get_capture() != grip) break;
            xor_resize_outline(grip);
            resize_current_x = event->screen_x;
            resize_current_y = event->screen_y;
            xor_resize_outline(grip);
            break;
        case MSG_BUTTON_UP: {
            if (get_capture() != grip) break;
            xor_resize_outline(grip);
            Window* client = framed_data(framed_window)->client;
            int16_t dx, dy;
            resize_travel(grip, client, &dx, &dy);
            move_window(client, client->x, client->y, add16(client->width, dx),
                        add16(client->height, dy));
            // The layout repaints the whole window when its size changes.
            layout_framed_window(framed_window);
            set_capture(nullptr);
            break;
        }
        default:
            break;
    }
}

void reset_framed_window_state() {
    dragging = 0;
    resize_start_x = resize_start_y = 0;
    resize_current_x = resize_current_y = 0;
}

}  // namespace brimsett
