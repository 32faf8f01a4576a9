// Menus: building the bar and its pull-downs, their layout, and the handlers
// that select, open, close and choose.
#include <brimsett/widgets/menu.h>

#include <brimsett/base/memory.h>
#include <brimsett/gfx/bitmap.h>
#include <brimsett/platform/dos.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/menu_records.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/start_state.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/paint.h>

namespace brimsett {

namespace {

// Directory texts of the sets the menus are drawn with; the set cache keeps
// these pointers.
constexpr const char* BAR_BORDER = "brimsett.dat\\border\\uline\\";
constexpr const char* PULL_DOWN_BORDER = "brimsett.dat\\border\\simple\\";
constexpr const char* ITEM_BORDER = "brimsett.dat\\border\\push\\";

// The menus of at most one bar are open at a time, wherever its framed window
// is; a pull-down belongs to the root while it is open, so these two are the
// only link from a framed window's activation to its menus.
Window* open_bar = nullptr;
Window* last_closed_bar = nullptr;

MenuData* menu_data(Window* menu) {
    return static_cast<MenuData*>(menu->data);
}
MenuItemData* item_data(Window* item) {
    return static_cast<MenuItemData*>(item->data);
}

}  // namespace

// ---- Building --------------------------------------------------------------

Window* create_menu(uint16_t is_bar, uint16_t horizontal, BorderLook* look) {
    Window* menu = create_window(0, 0, add16(left_thickness(look), right_thickness(look)),
                                 add16(top_thickness(look), bottom_thickness(look)));
    auto* data = static_cast<MenuData*>(xalloc(sizeof(MenuData)));
    data->is_bar = is_bar;
    data->horizontal = horizontal;
    data->selected = nullptr;
    data->parent_menu = nullptr;
    data->look = look;
    menu->data = data;
    declare_drawing_handler(menu_handler, 0);
    add_handler(menu, 0, menu_handler);
    return menu;
}

Window* create_menu_bar(Window* framed_window) {
    Window* bar = create_menu(1, 1, load_border_set(BAR_BORDER));
    set_menu_bar(framed_window, bar);
    return bar;
}

Window* add_menu_item(Window* content, Window* menu) {
    BorderLook* pressed = load_border_set(ITEM_BORDER)->partner;
    Window* item = create_window(
        0, 0, add16(content->width, left_thickness(pressed) + right_thickness(pressed)),
        add16(content->height, top_thickness(pressed) + bottom_thickness(pressed)));
    set_accepts_pointer(content, 0);
    place_child(content, item, left_thickness(pressed), top_thickness(pressed));

    auto* data = static_cast<MenuItemData*>(xalloc(sizeof(MenuItemData)));
    data->submenu = nullptr;
    data->look = pressed;
    item->data = data;
    declare_drawing_handler(menu_item_handler, 0);
    add_handler(item, 0, menu_item_handler);

    // The newest item becomes the menu's front child; layout_menu counts on
    // that order to stand the items in the order they were added.
    attach_window(item, menu);
    layout_menu(menu);
    // A bar not yet given to a framed window has no window to stretch it.
    Window* framed_window = window_parent(menu);
    if (menu_data(menu)->is_bar != 0 && framed_window != nullptr)
        layout_framed_window(framed_window);
    return item;
}

Window* add_menu(Window* item) {
    Window* pull_down = create_menu(0, 0, load_border_set(PULL_DOWN_BORDER));
    menu_data(pull_down)->parent_menu = window_parent(item);
    item_data(item)->submenu = pull_down;
    return pull_down;
}

// Children run from the newest item (front) to the oldest, so each is placed
// just before the one placed before it, counting back from the far end.
void layout_menu(Window* menu) {
    MenuData* data = menu_data(menu);
    int16_t across = 0;   // sum of the item widths (horizontal) or heights (vertical)
    int16_t largest = 0;  // the largest item height (horizontal) or width (vertical)
    for (Window* child = first_child(menu); child != nullptr; child = next_sibling(child)) {
        int16_t along = data->horizontal != 0 ? child->width : child->height;
        int16_t side = data->horizontal != 0 ? child->height : child->width;
        across = add16(across, along);
        if (side > largest) largest = side;
    }

    int16_t left = left_thickness(data->look);
    int16_t top = top_thickness(data->look);
    if (data->horizontal != 0) {
        int16_t x = add16(left, across);
        for (Window* child = first_child(menu); child != nullptr; child = next_sibling(child)) {
            x = add16(x, -child->width);
            move_window(child, x, top, child->width, largest);
        }
        move_window(menu, menu->x, menu->y, add16(across, left + right_thickness(data->look)),
                    add16(largest, top + bottom_thickness(data->look)));
    } else {
        int16_t y = add16(top, across);
        for (Window* child = first_child(menu); child != nullptr; child = next_sibling(child)) {
            y = add16(y, -child->height);
            move_window(child, left, y, largest, child->height);
        }
        move_window(menu, menu->x, menu->y, add16(largest, left + right_thickness(data->look)),
                    add16(across, top + bottom_thickness(data->look)));
    }
}

// ---- Opening and state -----------------------------------------------------

void open_submenu(Window* pull_down, int16_t x, int16_t y) {
    if (window_parent(pull_down) != nullptr) return;
    menu_data(pull_down)->selected = nullptr;
    place_child(pull_down, root_window(), x, y);
}

uint16_t is_selected_item(Window* item) {
    Window* menu = window_parent(item);
    if (menu == nullptr) return 0;
    return menu_data(menu)->selected == item ? 1 : 0;
}

Window* top_menu(Window* menu) {
    while (menu_data(menu)->parent_menu != nullptr) menu = menu_data(menu)->parent_menu;
    return menu;
}

Window* open_menu_bar() {
    return open_bar;
}

Window* last_closed_menu_bar() {
    return last_closed_bar;
}

void close_menus_on_activation() {
    if (open_bar != nullptr) send_message(open_bar->handlers, MSG_MENU_CLOSE, nullptr);
    last_closed_bar = open_bar;
    open_bar = nullptr;
}

// ---- Handlers --------------------------------------------------------------

// Selecting an item closes what the previously selected item had open and
// opens the new item's pull-down beside it: below a bar item, to the right of
// a pull-down item.
void menu_handler(void* data, uint16_t code, void* param) {
    auto* menu = static_cast<Window*>(data);
    MenuData* menu_record = menu_data(menu);
    switch (code) {
        case MSG_PAINT:
            draw_frame(static_cast<DrawContext*>(param), 0, 0, menu->width, menu->height,
                       menu_record->look);
            break;
        case MSG_MENU_SELECT: {
            auto* item = static_cast<Window*>(param);
            if (menu_record->is_bar != 0) open_bar = menu;
            if (item == menu_record->selected) break;
            if (menu_record->selected != nullptr)
                send_message(menu_record->selected->handlers, MSG_MENU_CLOSE, nullptr);
            menu_record->selected = item;
            Window* submenu = item_data(item)->submenu;
            if (submenu != nullptr) {
                int16_t x = menu_record->horizontal != 0 ? 0 : item->width;
                int16_t y = menu_record->horizontal != 0 ? item->height : 0;
                window_to_screen(item, &x, &y);
                open_submenu(submenu, x, y);
            }
            break;
        }
        case MSG_MENU_CLOSE:
            // The selected item closes its own pull-down first, so pull-downs
            // leave the screen deepest first; the bar itself stays.
            if (menu_record->selected != nullptr)
                send_message(menu_record->selected->handlers, MSG_MENU_CLOSE, param);
            if (menu_record->is_bar == 0) detach_window(menu);
            break;
        case MSG_DESTROY:
            if (open_bar == menu) open_bar = nullptr;
            if (last_closed_bar == menu) last_closed_bar = nullptr;
            heap_release(menu_record);
            break;
        default:
            break;
    }
}

namespace {

// A press, or a move over an open menu, selects the item unless it is
// selected already or its bar is the one whose menus this press just closed.
void select_under_pointer(Window* item, Window* menu) {
    if (menu == last_closed_bar || menu_data(menu)->selected == item) return;
    send_message(item->handlers, MSG_MENU_SELECT, nullptr);
}

void paint_item_background(Window* item, DrawContext* context) {
    Bitmap* centre = item_data(item)->look->centre;
    dc_tile_bitmap(context, 0, 0, item->width, item->height, centre, 0, 0, centre->width,
                   centre->height, 0, 0);
}

}  // namespace

void menu_item_handler(void* data, uint16_t code, void* param) {
    auto* item = static_cast<Window*>(data);
    Window* menu = window_parent(item);
    MenuItemData* item_record = item_data(item);
    switch (code) {
        case MSG_PAINT:
            if (is_selected_item(item) != 0) {
                draw_frame(static_cast<DrawContext*>(param), 0, 0, item->width, item->height,
                           item_record->look);
            } else {
                paint_item_background(item, static_cast<DrawContext*>(param));
            }
            break;
        case MSG_PAINT_BACKGROUND:
            paint_item_background(item, static_cast<DrawContext*>(param));
            break;
        case MSG_MENU_SELECT:
            send_message(menu->handlers, MSG_MENU_SELECT, item);
            invalidate_window(item);
            break;
        case MSG_MENU_CLOSE:
            menu_data(menu)->selected = nullptr;
            if (item_record->submenu != nullptr)
                send_message(item_record->submenu->handlers, MSG_MENU_CLOSE, param);
            invalidate_window(item);
            break;
        case MSG_BUTTON_DOWN:
            select_under_pointer(item, menu);
            break;
        case MSG_MOUSE_MOVE:
            if (menu_data(menu)->is_bar != 0 && menu != open_bar) break;
            select_under_pointer(item, menu);
            break;
        case MSG_BUTTON_UP:
            if (item_record->submenu != nullptr) break;
            // Every menu closes before the command runs, so what the command
            // draws is not covered by a pull-down that is about to leave.
            send_message(top_menu(menu)->handlers, MSG_MENU_CLOSE, nullptr);
            open_bar = nullptr;
            send_message(item->handlers, MSG_COMMAND, nullptr);
            break;
        case MSG_DESTROY:
            // The pull-down is the item's, though it is no child of it.
            if (item_record->submenu != nullptr) destroy_window_tree(item_record->submenu);
            heap_release(item_record);
            break;
        default:
            break;
    }
}

void reset_menu_state() {
    open_bar = nullptr;
    last_closed_bar = nullptr;
}

}  // namespace brimsett
