// The window tree: records, links, coordinates and the hit test.
#include <brimsett/win/window.h>

#include <brimsett/base/memory.h>
#include <brimsett/gfx/bitmap.h>
#include <brimsett/win/chain_kind.h>
#include <brimsett/win/start_state.h>

namespace brimsett {

static Window* root = nullptr;  // made by the first root_window call

// ---- Tree and record -------------------------------------------------------

Window* create_window(int16_t x, int16_t y, int16_t width, int16_t height) {
    auto* window = static_cast<Window*>(xalloc(sizeof(Window)));
    window->visible = 1;
    window->accepts_pointer = 1;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    window->prev = nullptr;
    window->first_child = nullptr;
    window->next = nullptr;
    window->handlers = nullptr;
    window->data = nullptr;
    window->accepts_focus = 0;
    window->chain_kind = CHAIN_DRAWS_ONLY;  // no handler: a paint reaches no one
    window->chain_watchers = 0;
    return window;
}

Window* root_window() {
    if (root == nullptr) root = create_window(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    return root;
}

// Walks prev links over the siblings in front until the window whose first
// child the walk came from.
Window* window_parent(Window* window) {
    for (Window* w = window; w->prev != nullptr; w = w->prev) {
        if (w->prev->first_child == w) return w->prev;
    }
    return nullptr;
}

Window* first_child(Window* window) {
    return window->first_child;
}
Window* next_sibling(Window* window) {
    return window->next;
}

Window* previous_sibling(Window* window) {
    Window* prev = window->prev;
    return prev != nullptr && prev->next == window ? prev : nullptr;
}

void get_window_rect(Window* window, int16_t* x, int16_t* y, int16_t* width, int16_t* height) {
    *x = window->x;
    *y = window->y;
    *width = window->width;
    *height = window->height;
}

void set_window_rect(Window* window, int16_t x, int16_t y, int16_t width, int16_t height) {
    collect_pointer_events();
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
}

void set_visible(Window* window, uint16_t value) {
    collect_pointer_events();
    window->visible = value;
}

uint16_t get_visible(Window* window) {
    return window->visible;
}

void set_accepts_pointer(Window* window, uint16_t value) {
    collect_pointer_events();
    window->accepts_pointer = value;
}

uint16_t get_accepts_pointer(Window* window) {
    return window->accepts_pointer;
}

// ---- Links -----------------------------------------------------------------

// Adds count to the watchers of every window from first up to the root.
static void add_watchers(Window* first, int32_t count) {
    if (count == 0) return;
    for (Window* w = first; w != nullptr; w = window_parent(w))
        w->chain_watchers = static_cast<uint32_t>(static_cast<int32_t>(w->chain_watchers) + count);
}

void note_chain_changed(Window* window, uint16_t kind) {
    int32_t before = window->chain_kind == CHAIN_MAY_ACT ? 1 : 0;
    int32_t after = kind == CHAIN_MAY_ACT ? 1 : 0;
    window->chain_kind = kind;
    add_watchers(window, after - before);
}

void unlink_window(Window* window) {
    collect_pointer_events();
    Window* prev = window->prev;
    if (prev == nullptr) return;
    // A window left behind a loose one that was then linked elsewhere is in
    // no parent's list, and was never counted in one.
    bool listed = prev->first_child == window || prev->next == window;
    Window* parent = listed ? window_parent(window) : nullptr;
    if (parent != nullptr) add_watchers(parent, -static_cast<int32_t>(window->chain_watchers));
    if (prev->first_child == window) {
        prev->first_child = window->next;
    } else if (prev->next == window) {
        prev->next = window->next;
    }
    if (window->next != nullptr) window->next->prev = prev;
    window->prev = nullptr;
    window->next = nullptr;
}

// True when place is the window itself or lies in its subtree. Linking a
// window there would close a loop in the tree, and every walk over it (the
// parent search, the hit test, painting) would then never end.
static bool inside_subtree(Window* window, Window* place) {
    for (Window* w = place; w != nullptr; w = window_parent(w)) {
        if (w == window) return true;
    }
    return false;
}

void link_front(Window* window, Window* parent) {
    collect_pointer_events();
    if (inside_subtree(window, parent)) return;
    unlink_window(window);
    window->prev = parent;
    window->next = parent->first_child;
    parent->first_child = window;
    if (window->next != nullptr) window->next->prev = window;
    add_watchers(parent, static_cast<int32_t>(window->chain_watchers));
}

void link_behind(Window* window, Window* sibling) {
    collect_pointer_events();
    if (inside_subtree(window, sibling)) return;
    unlink_window(window);
    window->prev = sibling;
    window->next = sibling->next;
    sibling->next = window;
    if (window->next != nullptr) window->next->prev = window;
    Window* parent = window_parent(window);
    if (parent != nullptr) add_watchers(parent, static_cast<int32_t>(window->chain_watchers));
}

// ---- Coordinates -----------------------------------------------------------

// The window's screen position: the sum of its own and its ancestors'
// positions, in 16-bit arithmetic. False when the top ancestor is not the root.
static bool screen_position(Window* window, int16_t* x, int16_t* y) {
    int16_t sum_x = 0;
    int16_t sum_y = 0;
    Window* w = window;
    for (;;) {
        sum_x = static_cast<int16_t>(sum_x + w->x);
        sum_y = static_cast<int16_t>(sum_y + w->y);
        Window* parent = window_parent(w);
        if (parent == nullptr) break;
        w = parent;
    }
    if (w != root) return false;
    *x = sum_x;
    *y = sum_y;
    return true;
}

int16_t window_to_screen(Window* window, int16_t* x, int16_t* y) {
    int16_t screen_x, screen_y;
    if (!screen_position(window, &screen_x, &screen_y)) return 0;
    *x = static_cast<int16_t>(*x + screen_x);
    *y = static_cast<int16_t>(*y + screen_y);
    return 1;
}

int16_t screen_to_window(Window* window, int16_t* x, int16_t* y) {
    int16_t screen_x, screen_y;
    if (!screen_position(window, &screen_x, &screen_y)) return 0;
    *x = static_cast<int16_t>(*x - screen_x);
    *y = static_cast<int16_t>(*y - screen_y);
    return 1;
}

// ---- Hit test --------------------------------------------------------------

Window* window_at(Window* window, int16_t x, int16_t y, uint16_t pointer_only) {
    if (window->visible == 0) return nullptr;
    if (pointer_only != 0 && window->accepts_pointer == 0) return nullptr;
    // Both edges count: a window of width 20 at 0 answers for 0 to 20.
    auto right = static_cast<int16_t>(window->x + window->width);
    auto bottom = static_cast<int16_t>(window->y + window->height);
    if (x < window->x || x > right || y < window->y || y > bottom) return nullptr;
    auto local_x = static_cast<int16_t>(x - window->x);
    auto local_y = static_cast<int16_t>(y - window->y);
    for (Window* child = window->first_child; child != nullptr; child = child->next) {
        Window* hit = window_at(child, local_x, local_y, pointer_only);
        if (hit != nullptr) return hit;
    }
    return window;
}

Window* pointer_target(int16_t x, int16_t y) {
    return window_at(root_window(), x, y, 1);
}
Window* window_at_point(int16_t x, int16_t y) {
    return window_at(root_window(), x, y, 0);
}

void reset_window_state() {
    root = nullptr;
}

}  // namespace brimsett
