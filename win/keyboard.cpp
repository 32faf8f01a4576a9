// The keyboard focus and the delivery of keys to it.
#include <brimsett/win/keyboard.h>

#include <brimsett/win/start_state.h>

namespace brimsett {

static Window* focus = nullptr;  // the window keys go to, or null

// ---- Focus ---------------------------------------------------------------------

void set_focus(Window* window) {
    if (window == focus) return;
    Window* old = focus;
    focus = window;
    if (old != nullptr) send_message(old->handlers, MSG_FOCUS_LOST, nullptr);
    if (window != nullptr) send_message(window->handlers, MSG_FOCUS_GAINED, nullptr);
}

Window* get_focus() {
    return focus;
}

void focus_on_press(Window* window) {
    while (window != nullptr && window->accepts_focus == 0) window = window_parent(window);
    set_focus(window);
}

void forget_focus_of(Window* window) {
    if (focus == window) focus = nullptr;
}

namespace {

// Whether the window and every ancestor is visible, up to the root.
bool shown(Window* window) {
    for (Window* w = window; w != nullptr; w = window_parent(w)) {
        if (w->visible == 0) return false;
        if (w == root_window()) return true;
    }
    return false;
}

// The place of a window in the order Tab walks: its screen position, row
// first, and for windows at the same spot the order the tree walk meets them.
struct TabPlace {
    int16_t y, x;
    int32_t walk;
};

bool before(const TabPlace& a, const TabPlace& b) {
    if (a.y != b.y) return a.y < b.y;
    if (a.x != b.x) return a.x < b.x;
    return a.walk < b.walk;
}

// Calls visit (window, place) for each visible window of the subtree that
// accepts the focus, parents before children, front to back. (x, y) is the
// screen position of the parent of window; walked counts the windows met.
template <typename Visit>
void each_focusable(Window* window, int16_t x, int16_t y, int32_t* walked, Visit& visit) {
    if (window->visible == 0) return;
    x = add16(x, window->x);
    y = add16(y, window->y);
    if (window->accepts_focus != 0) visit(window, TabPlace{y, x, (*walked)++});
    for (Window* child = window->first_child; child != nullptr; child = child->next) {
        each_focusable(child, x, y, walked, visit);
    }
}

// The window that follows the focus (or comes before it, going back) in
// the subtree, going round from the end to the start; with no focus in the
// subtree, its first (or last). Null when no window of it accepts the focus.
Window* next_in(Window* subtree, Window* from, uint16_t forward) {
    auto ahead = [forward](const TabPlace& a, const TabPlace& b) {
        return forward != 0 ? before(a, b) : before(b, a);
    };
    bool has_from = false;
    TabPlace from_place{};
    auto find_from = [&](Window* window, const TabPlace& place) {
        if (window == from) {
            has_from = true;
            from_place = place;
        }
    };
    int32_t walked = 0;
    each_focusable(subtree, 0, 0, &walked, find_from);
    Window* nearest = nullptr;
    TabPlace nearest_place{};
    Window* first = nullptr;
    TabPlace first_place{};
    auto choose = [&](Window* window, const TabPlace& place) {
        if (first == nullptr || ahead(place, first_place)) {
            first = window;
            first_place = place;
        }
        if (has_from && ahead(from_place, place) &&
            (nearest == nullptr || ahead(place, nearest_place))) {
            nearest = window;
            nearest_place = place;
        }
    };
    walked = 0;
    each_focusable(subtree, 0, 0, &walked, choose);
    return nearest != nullptr ? nearest : first;
}

// The root's child that holds the window; null for the root and for a
// window out of the tree.
Window* top_level_of(Window* window) {
    for (Window* w = window; w != nullptr; w = window_parent(w)) {
        if (window_parent(w) == root_window()) return w;
    }
    return nullptr;
}

}  // namespace

int16_t move_focus(uint16_t forward) {
    if (focus != nullptr && !shown(focus)) set_focus(nullptr);
    Window* next = nullptr;
    if (Window* top = top_level_of(focus); top != nullptr) {
        next = next_in(top, focus, forward);
    } else {
        // No focus: the front-most top-level window with a window to take it.
        for (Window* w = root_window()->first_child; w != nullptr && next == nullptr; w = w->next) {
            next = next_in(w, nullptr, forward);
        }
    }
    if (next == nullptr) return 0;
    set_focus(next);
    return 1;
}

// ---- Delivery ------------------------------------------------------------------

void deliver_key(KeyEvent* key) {
    key->taken = 0;
    if (focus != nullptr && !shown(focus)) set_focus(nullptr);
    if (focus != nullptr) send_message(focus->handlers, MSG_KEY, key);
    if (key->taken != 0) return;
    bool tab = key->character == ASCII_TAB;
    bool back_tab = key->character == 0 && key->scan_code == SCAN_SHIFT_TAB;
    if ((tab || back_tab) && move_focus(tab ? 1 : 0) != 0) key->taken = 1;
}

void reset_keyboard_state() {
    focus = nullptr;
}

}  // namespace brimsett
