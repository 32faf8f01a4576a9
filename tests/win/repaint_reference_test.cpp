// The window system's regions and paint messages against a plain reference:
// the same random changes played on two copies of one tree of many windows,
// one under the system's own painting and one under the reference, which
// builds every region the plain way, one list operation after another on
// the whole screen. Every region begin_draw gives and every paint message,
// with its origin and its region rectangle by rectangle in list order, must
// be the reference's; the system may leave out only paints of an empty
// region to windows whose handlers are declared to do nothing with them.
#include <brimsett/gfx/display.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/rect_list.h>
#include <brimsett/win/window.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/test_seed.h"

namespace brimsett {

namespace {

// ---- The reference -----------------------------------------------------------------

// begin_draw, written as its steps say, for the tree under top (the copy's
// root): the parent's region less each visible sibling in front, clipped to
// the window; null when the window or an ancestor is hidden or the window
// is outside top's tree.
DrawContext* reference_begin_draw(Window* window, Window* top) {
    if (window->visible == 0) return nullptr;
    if (window == top) {
        return create_draw_context(screen_bitmap(),
                                   create_rect(window->x, window->y, window->width, window->height),
                                   window->x, window->y);
    }
    Window* parent = window_parent(window);
    if (parent == nullptr) return nullptr;
    DrawContext* context = reference_begin_draw(parent, top);
    if (context == nullptr) return nullptr;
    for (Window* front = parent->first_child; front != window; front = front->next) {
        if (front->visible == 0) continue;
        context->rects = subtract_rect(context->rects, 0, int16_t(context->x + front->x),
                                       int16_t(context->y + front->y), front->width, front->height);
    }
    context->x = int16_t(context->x + window->x);
    context->y = int16_t(context->y + window->y);
    context->rects =
        intersect_rect(context->rects, 0, context->x, context->y, window->width, window->height);
    return context;
}

void reference_paint_tree(Window* window, DrawContext* context) {
    if (window->visible == 0) return;
    Rect* saved = context->rects;
    context->rects =
        intersect_rect(saved, 1, context->x, context->y, window->width, window->height);
    for (Window* child = window->first_child; child != nullptr; child = child->next) {
        context->x = int16_t(context->x + child->x);
        context->y = int16_t(context->y + child->y);
        reference_paint_tree(child, context);
        context->x = int16_t(context->x - child->x);
        context->y = int16_t(context->y - child->y);
    }
    send_message(window->handlers, MSG_PAINT, context);
    free_rect_list(context->rects);
    context->rects = subtract_rect(saved, 0, context->x, context->y, window->width, window->height);
}

void reference_paint_siblings(Window* window, DrawContext* context) {
    reference_paint_tree(window, context);
    context->x = int16_t(context->x - window->x);
    context->y = int16_t(context->y - window->y);
    for (Window* sibling = window->next; sibling != nullptr; sibling = sibling->next) {
        context->x = int16_t(context->x + sibling->x);
        context->y = int16_t(context->y + sibling->y);
        reference_paint_tree(sibling, context);
        context->x = int16_t(context->x - sibling->x);
        context->y = int16_t(context->y - sibling->y);
    }
}

// The window's screen position in top's tree.
void reference_origin(Window* window, Window* top, DrawContext* context) {
    context->x = 0;
    context->y = 0;
    for (Window* w = window; w != nullptr; w = w == top ? nullptr : window_parent(w)) {
        context->x = int16_t(context->x + w->x);
        context->y = int16_t(context->y + w->y);
    }
}

struct ReferenceSnapshot {
    DrawContext* old_context;
    Window* old_next;
    Window* old_parent;
};

ReferenceSnapshot reference_snapshot(Window* window, Window* top) {
    return {reference_begin_draw(window, top), window->next, window_parent(window)};
}

void reference_repaint(Window* window, ReferenceSnapshot snapshot, Window* top) {
    DrawContext* now = reference_begin_draw(window, top);
    DrawContext* before = snapshot.old_context;
    if (now != nullptr) {
        Rect* region = before != nullptr && before->x == now->x && before->y == now->y
                           ? subtract_rect_list(now->rects, 1, before->rects, 1)
                           : copy_rect_list(now->rects);
        DrawContext* own = create_draw_context(screen_bitmap(), region, now->x, now->y);
        reference_paint_tree(window, own);
        end_draw(own);
    }
    if (before != nullptr) {
        Rect* region = now != nullptr ? subtract_rect_list(before->rects, 1, now->rects, 1)
                                      : copy_rect_list(before->rects);
        DrawContext* uncovered = create_draw_context(screen_bitmap(), region, before->x, before->y);
        if (snapshot.old_next != nullptr) {
            reference_origin(snapshot.old_next, top, uncovered);
            reference_paint_siblings(snapshot.old_next, uncovered);
        }
        if (snapshot.old_parent != nullptr) {
            reference_origin(snapshot.old_parent, top, uncovered);
            reference_paint_tree(snapshot.old_parent, uncovered);
        }
        end_draw(uncovered);
        end_draw(before);
    }
    if (now != nullptr) end_draw(now);
}

// ---- Recording ---------------------------------------------------------------------

struct Paint {
    int window;  // index in its copy of the tree: 0 the top, 1 the desktop, then the pool
    uint16_t code;
    int origin_x, origin_y;
    std::vector<Rect> region;  // next links cleared
};

bool operator==(const Paint& a, const Paint& b) {
    if (a.window != b.window || a.code != b.code || a.origin_x != b.origin_x || a.origin_y != b.origin_y ||
        a.region.size() != b.region.size())
        return false;
    for (std::size_t i = 0; i < a.region.size(); ++i) {
        const Rect &p = a.region[i], &q = b.region[i];
        if (p.x != q.x || p.y != q.y || p.width != q.width || p.height != q.height) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const Paint& paint) {
    out << "code " << paint.code << " to window " << paint.window << " at (" << paint.origin_x << ", " << paint.origin_y << "):";
    for (const Rect& r : paint.region)
        out << " (" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
    return out;
}

std::vector<Rect> rects_of(const Rect* list) {
    std::vector<Rect> rects;
    for (const Rect* r = list; r != nullptr; r = r->next)
        rects.push_back({r->x, r->y, r->width, r->height, nullptr});
    return rects;
}

std::vector<Paint> system_paints, reference_paints;
std::vector<Window*> system_windows, reference_windows;

int index_in(const std::vector<Window*>& windows, Window* window) {
    return int(std::find(windows.begin(), windows.end(), window) - windows.begin());
}

// How a pool window's handler takes a paint: it may act on any (it records
// them), it only draws, or it only draws and asks its parent to paint its
// background, as a label does. The two last are declared so in the system's
// copy, and their paints of an empty region may be left out there; the
// reference sends every one. Each kind records what it gets either way.
enum Kind { ACTS, DRAWS, ASKS };

Kind kind_of(int index) {
    return index < 2 ? ACTS : Kind(index % 3);
}

void record(std::vector<Paint>* paints, const std::vector<Window*>& windows, void* data,
            uint16_t code, void* param) {
    if (code != MSG_PAINT && code != MSG_PAINT_BACKGROUND) return;
    auto* context = static_cast<DrawContext*>(param);
    int index = index_in(windows, static_cast<Window*>(data));
    paints->push_back({index, code, context->x, context->y, rects_of(context->rects)});
    if (kind_of(index) == ASKS) {
        Window* parent = window_parent(static_cast<Window*>(data));
        if (parent != nullptr) send_message(parent->handlers, MSG_PAINT_BACKGROUND, context);
    }
}

void system_recorder(void* data, uint16_t code, void* param) {
    record(&system_paints, system_windows, data, code, param);
}
void system_drawing_recorder(void* data, uint16_t code, void* param) {
    record(&system_paints, system_windows, data, code, param);
}
void system_asking_recorder(void* data, uint16_t code, void* param) {
    record(&system_paints, system_windows, data, code, param);
}
void reference_recorder(void* data, uint16_t code, void* param) {
    record(&reference_paints, reference_windows, data, code, param);
}

// The paints that may be left out: of an empty region, to a window whose
// handler was declared to do nothing with one.
std::vector<Paint> that_show(const std::vector<Paint>& paints) {
    std::vector<Paint> shown;
    for (const Paint& paint : paints)
        if (!paint.region.empty() || kind_of(paint.window) == ACTS) shown.push_back(paint);
    return shown;
}

// ---- The changes ---------------------------------------------------------------------

enum class Change { attach, attach_behind, detach, move, resize, show_or_hide, raise, invalidate };

class RepaintReference : public testing::TestWithParam<uint32_t> {};

constexpr int POOL = 120;
constexpr int CHANGES = 150;

TEST_P(RepaintReference, RegionsAndPaintMessagesAreThePlainOnes) {
    const uint32_t seed = GetParam();
    SCOPED_TRACE(seed_note(seed));
    std::mt19937 random(seed);
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    open_display(nullptr);
    // Windows an earlier case of this process left under the root go.
    while (root_window()->first_child != nullptr) unlink_window(root_window()->first_child);

    // Two copies: the system's under the root, the reference's under a top
    // window of the root's size that stands for it.
    system_windows = {root_window(), create_window(0, 0, 640, 480)};
    reference_windows = {create_window(0, 0, 640, 480), create_window(0, 0, 640, 480)};
    for (int i = 0; i < POOL; ++i) {
        int x = between(-40, 600), y = between(-40, 440);
        int width = between(8, 200), height = between(8, 160);
        for (auto* windows : {&system_windows, &reference_windows})
            windows->push_back(
                create_window(int16_t(x), int16_t(y), int16_t(width), int16_t(height)));
    }
    declare_drawing_handler(system_drawing_recorder, 0);
    declare_drawing_handler(system_asking_recorder, 1);
    for (std::size_t i = 0; i < system_windows.size(); ++i) {
        const MessageHandler handlers[] = {system_recorder, system_drawing_recorder,
                                           system_asking_recorder};
        add_handler(system_windows[i], 0, handlers[kind_of(int(i))]);
    }
    for (Window* w : reference_windows) add_handler(w, 0, reference_recorder);
    Window* top = reference_windows[0];
    auto both = [&](int i, auto act) {
        act(system_windows[i], true);
        act(reference_windows[i], false);
    };
    // Most windows straight on the desktop, the others inside another.
    auto a_parent = [&] { return between(0, 9) < 7 ? 1 : between(0, POOL + 1); };
    link_front(system_windows[1], root_window());
    link_front(reference_windows[1], top);
    for (int i = 2; i < POOL + 2; ++i) {
        int parent = a_parent();
        link_front(system_windows[i], system_windows[parent]);
        link_front(reference_windows[i], reference_windows[parent]);
    }

    for (int step = 0; step < CHANGES; ++step) {
        int i = between(2, POOL + 1);
        Window* w = system_windows[i];
        Change change = static_cast<Change>(between(0, 7));
        if (window_parent(w) == nullptr) change = Change::attach;
        if (w->visible == 0 && between(0, 3) != 0) change = Change::show_or_hide;
        int other = change == Change::attach ? a_parent() : between(2, POOL + 1);
        int x = between(-60, 620), y = between(-60, 460);
        int width = between(0, 220), height = between(0, 180);
        SCOPED_TRACE("step " + std::to_string(step) + ": change " + std::to_string(int(change)) +
                     " of window " + std::to_string(i));
        system_paints.clear();
        reference_paints.clear();
        // The reference plays the same raw change between its own snapshot
        // and repaint.
        both(i, [&](Window* window, bool system) {
            const std::vector<Window*>& windows = system ? system_windows : reference_windows;
            Window* parent = windows[std::size_t(other)];
            if (system) {
                switch (change) {
                    case Change::attach:
                        attach_window(window, parent);
                        break;
                    case Change::attach_behind:
                        attach_behind(window, parent);
                        break;
                    case Change::detach:
                        detach_window(window);
                        break;
                    case Change::move:
                        move_window(window, int16_t(x), int16_t(y), window->width, window->height);
                        break;
                    case Change::resize:
                        move_window(window, window->x, window->y, int16_t(width), int16_t(height));
                        break;
                    case Change::show_or_hide:
                        show_window(window, window->visible ? 0 : 1);
                        break;
                    case Change::raise:
                        if (window_parent(window) != nullptr)
                            attach_window(window, window_parent(window));
                        break;
                    case Change::invalidate:
                        invalidate_window(window);
                        break;
                }
                return;
            }
            if (change == Change::invalidate) {
                DrawContext* context = reference_begin_draw(window, top);
                if (context == nullptr) return;
                reference_paint_tree(window, context);
                end_draw(context);
                return;
            }
            if (change == Change::raise) parent = window_parent(window);
            if (change == Change::detach && window_parent(window) == nullptr) return;
            if (change == Change::attach_behind && window_parent(parent) == nullptr) return;
            if (parent == nullptr) return;
            ReferenceSnapshot snapshot = reference_snapshot(window, top);
            switch (change) {
                case Change::attach:
                case Change::raise:
                    link_front(window, parent);
                    break;
                case Change::attach_behind:
                    link_behind(window, parent);
                    break;
                case Change::detach:
                    unlink_window(window);
                    break;
                case Change::move:
                    set_window_rect(window, int16_t(x), int16_t(y), window->width, window->height);
                    break;
                case Change::resize:
                    set_window_rect(window, window->x, window->y, int16_t(width), int16_t(height));
                    break;
                case Change::show_or_hide:
                    set_visible(window, window->visible ? 0 : 1);
                    break;
                case Change::invalidate:
                    break;
            }
            bool refused = (change == Change::attach || change == Change::raise ||
                            change == Change::attach_behind) &&
                           window->prev != parent;
            if (refused) {
                if (snapshot.old_context != nullptr) end_draw(snapshot.old_context);
                return;
            }
            reference_repaint(window, snapshot, top);
        });
        std::vector<Paint> mine = that_show(system_paints), plain = that_show(reference_paints);
        ASSERT_EQ(mine.size(), plain.size());
        for (std::size_t m = 0; m < mine.size(); ++m)
            ASSERT_EQ(mine[m], plain[m]) << "paint message " << m;

        // The regions of a few windows, also those the change didn't reach.
        for (int probe = 0; probe < 8; ++probe) {
            int j = between(1, POOL + 1);
            DrawContext* ours = begin_draw(system_windows[std::size_t(j)]);
            DrawContext* theirs = reference_begin_draw(reference_windows[std::size_t(j)], top);
            ASSERT_EQ(ours == nullptr, theirs == nullptr) << "window " << j;
            if (ours == nullptr) continue;
            EXPECT_EQ((Paint{j, 0, ours->x, ours->y, rects_of(ours->rects)}),
                      (Paint{j, 0, theirs->x, theirs->y, rects_of(theirs->rects)}));
            end_draw(ours);
            end_draw(theirs);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RepaintReference, testing::ValuesIn(played_seeds(1, 6)));

}  // namespace

}  // namespace brimsett
