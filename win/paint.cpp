#include <brimsett/win/paint.h>

#include <new>

#include <brimsett/base/memory.h>
#include <brimsett/platform/dos.h>
#include <brimsett/win/keyboard.h>
#include <brimsett/win/message.h>
#include <brimsett/win/rect_list.h>
#include <brimsett/win/start_state.h>

namespace brimsett {

// ---- Changes asked for while painting ----------------------------------------

namespace {

enum class ChangeKind { attach_front, attach_behind, detach, move, show, destroy, destroy_tree };

// A window change asked for by a handler while it was being painted, kept
// until the painting has finished.
struct PendingChange {
    ChangeKind kind;
    Window* window;
    Window* other;                // attach_front: the parent; attach_behind: the sibling
    int16_t x, y, width, height;  // move: the new rectangle, parent coordinates
    uint16_t visible;             // show: the new flag
    PendingChange* next;
};

}  // namespace

static int16_t painting_depth = 0;  // painting walks in progress, nested
static int16_t change_depth = 0;    // window changes in progress, nested
static bool running_pending = false;
static PendingChange* first_pending = nullptr;
static PendingChange* last_pending = nullptr;

// True when a change must wait: the walk in progress holds regions and
// sibling links that the change would make stale. The change is queued.
static bool defer_change(ChangeKind kind, Window* window, Window* other = nullptr, int16_t x = 0,
                         int16_t y = 0, int16_t width = 0, int16_t height = 0,
                         uint16_t visible = 0) {
    if (painting_depth == 0) return false;
    auto* change = new (xalloc(sizeof(PendingChange)))
        PendingChange{kind, window, other, x, y, width, height, visible, nullptr};
    if (last_pending == nullptr) {
        first_pending = change;
    } else {
        last_pending->next = change;
    }
    last_pending = change;
    return true;
}

// The waiting changes run once no painting and no change is in progress, so
// that the change during whose painting they were asked for has also sent its
// notifications. They run one after the other, in the order they were asked
// for; those that their own painting asks for join the end of the queue.
static void run_pending_changes() {
    if (painting_depth != 0 || change_depth != 0 || running_pending) return;
    running_pending = true;
    while (first_pending != nullptr) {
        PendingChange change = *first_pending;
        heap_release(first_pending);
        first_pending = change.next;
        if (first_pending == nullptr) last_pending = nullptr;
        switch (change.kind) {
            case ChangeKind::attach_front:
                attach_window(change.window, change.other);
                break;
            case ChangeKind::attach_behind:
                attach_behind(change.window, change.other);
                break;
            case ChangeKind::detach:
                detach_window(change.window);
                break;
            case ChangeKind::move:
                move_window(change.window, change.x, change.y, change.width, change.height);
                break;
            case ChangeKind::show:
                show_window(change.window, change.visible);
                break;
            case ChangeKind::destroy:
                destroy_window(change.window);
                break;
            case ChangeKind::destroy_tree:
                destroy_window_tree(change.window);
                break;
        }
    }
    running_pending = false;
}

// Forgets the waiting changes that name the window, which is being released.
static void drop_pending_changes_of(Window* window) {
    PendingChange** link = &first_pending;
    last_pending = nullptr;
    while (*link != nullptr) {
        PendingChange* change = *link;
        if (change->window == window || change->other == window) {
            *link = change->next;
            heap_release(change);
        } else {
            last_pending = change;
            link = &change->next;
        }
    }
}

static void begin_painting() {
    painting_depth++;
}
static void end_painting() {
    painting_depth--;
    run_pending_changes();
}
static void begin_change() {
    change_depth++;
}
static void end_change() {
    change_depth--;
    run_pending_changes();
}

// ---- Painting --------------------------------------------------------------

// The walk of paint_tree:
// 1. a hidden window paints nothing and cuts nothing;
// 2. the region is clipped to the window's rectangle, the entry region kept;
// 3. the children paint, front to back, each cutting its rectangle out;
// 4. the window paints what is left;
// 5. the window's rectangle is cut from the entry region, for the windows
//    behind it and its parent.
//
// Where the region is empty, the walk still hands every visible window its
// message: a handler may count paints, or act on them otherwise, whatever
// the region. Only a subtree whose chains hold nothing but handlers declared
// to draw and nothing else (declare_drawing_handler) is passed over: drawing
// through an empty region draws nothing, so no one could tell the message
// from none. Its top window must not be one that asks its parent to paint
// (a label, a panel): that request would leave the subtree and reach a
// chain that may act on it.
static bool unseen_subtree(const Window* window, const Rect* region) {
    return region == nullptr && window->chain_watchers == 0 &&
           window->chain_kind != CHAIN_ASKS_PARENT;
}

// A window whose rectangle misses the region is passed over in the same way
// once the region is clipped to it; the region behind it is the same
// rectangles turned round, as the cut makes them.
static void paint_subtree(Window* window, DrawContext* context, uint16_t code) {
    if (window->visible == 0) return;
    if (unseen_subtree(window, context->rects)) return;
    Rect* entry = context->rects;
    context->rects =
        intersect_rect(entry, 1, context->x, context->y, window->width, window->height);
    if (unseen_subtree(window, context->rects)) {
        context->rects =
            subtract_rect(entry, 0, context->x, context->y, window->width, window->height);
        return;
    }
    for (Window* child = window->first_child; child != nullptr; child = child->next) {
        context->x = static_cast<int16_t>(context->x + child->x);
        context->y = static_cast<int16_t>(context->y + child->y);
        paint_subtree(child, context, code);
        context->x = static_cast<int16_t>(context->x - child->x);
        context->y = static_cast<int16_t>(context->y - child->y);
    }
    send_message(window->handlers, code, context);
    free_rect_list(context->rects);
    context->rects = subtract_rect(entry, 0, context->x, context->y, window->width, window->height);
}

static void paint_behind(Window* window, DrawContext* context, uint16_t code) {
    paint_subtree(window, context, code);
    context->x = static_cast<int16_t>(context->x - window->x);
    context->y = static_cast<int16_t>(context->y - window->y);
    for (Window* sibling = window->next; sibling != nullptr; sibling = sibling->next) {
        context->x = static_cast<int16_t>(context->x + sibling->x);
        context->y = static_cast<int16_t>(context->y + sibling->y);
        paint_subtree(sibling, context, code);
        context->x = static_cast<int16_t>(context->x - sibling->x);
        context->y = static_cast<int16_t>(context->y - sibling->y);
    }
}

DrawContext* paint_tree(Window* window, DrawContext* context, uint16_t code) {
    begin_painting();
    paint_subtree(window, context, code);
    end_painting();
    return context;
}

DrawContext* paint_siblings(Window* window, DrawContext* context, uint16_t code) {
    begin_painting();
    paint_behind(window, context, code);
    end_painting();
    return context;
}

void invalidate_window(Window* window) {
    DrawContext* context = begin_draw(window);
    if (context == nullptr) return;
    begin_painting();
    paint_subtree(window, context, MSG_PAINT);
    end_draw(context);
    end_painting();
}

// ---- Repaint after a change --------------------------------------------------

RepaintSnapshot* take_snapshot(Window* window) {
    auto* snapshot = new (xalloc(sizeof(RepaintSnapshot))) RepaintSnapshot;
    snapshot->old_context = begin_draw(window);
    snapshot->old_next = window->next;
    snapshot->old_parent = window_parent(window);
    return snapshot;
}

void free_snapshot(RepaintSnapshot* snapshot) {
    if (snapshot->old_context != nullptr) end_draw(snapshot->old_context);
    heap_release(snapshot);
}

// Two areas are painted, each by the windows that now lie there:
// 1. what the window newly shows, by the window's own subtree: where its
//    screen position is unchanged, only the part of its new region that the
//    old one did not hold (its pixels elsewhere are still right); otherwise
//    the whole new region;
// 2. what it no longer covers (its old region minus its new one), from
//    behind: the siblings that were behind it, in order, and then the old
//    parent's subtree, which paints the parent where nothing else lies.
void repaint_after_change(Window* window, RepaintSnapshot* snapshot, uint16_t code) {
    begin_painting();
    DrawContext* now = begin_draw(window);
    DrawContext* before = snapshot->old_context;

    if (now != nullptr) {
        Rect* region = before != nullptr && before->x == now->x && before->y == now->y
                           ? subtract_rect_list(now->rects, 1, before->rects, 1)
                           : copy_rect_list(now->rects);
        DrawContext* own = create_draw_context(screen_bitmap(), region, now->x, now->y);
        paint_subtree(window, own, code);
        end_draw(own);
    }

    if (before != nullptr) {
        Rect* region = now != nullptr ? subtract_rect_list(before->rects, 1, now->rects, 1)
                                      : copy_rect_list(before->rects);
        DrawContext* uncovered = create_draw_context(screen_bitmap(), region, before->x, before->y);
        if (snapshot->old_next != nullptr) {
            set_context_origin(uncovered, snapshot->old_next);
            paint_behind(snapshot->old_next, uncovered, code);
        }
        if (snapshot->old_parent != nullptr) {
            set_context_origin(uncovered, snapshot->old_parent);
            paint_subtree(snapshot->old_parent, uncovered, code);
        }
        end_draw(uncovered);
    }

    if (now != nullptr) end_draw(now);
    free_snapshot(snapshot);
    end_painting();
}

// ---- Window changes ----------------------------------------------------------

// The notifications of a change of place: the parent hears of a raise, or the
// old parent, if any, and the new one of the move from one to the other.
static void notify_new_place(Window* window, Window* old_parent, Window* new_parent) {
    if (old_parent == new_parent) {
        send_message(new_parent->handlers, MSG_CHILD_RAISED, nullptr);
        return;
    }
    if (old_parent != nullptr) send_message(old_parent->handlers, MSG_CHILD_DETACHED, window);
    send_message(new_parent->handlers, MSG_CHILD_ATTACHED, window);
}

// Each change below runs between begin_change and end_change, so that the
// changes its painting asked for wait until its notifications are out.

void attach_window(Window* window, Window* parent) {
    if (defer_change(ChangeKind::attach_front, window, parent)) return;
    begin_change();
    Window* old_parent = window_parent(window);
    RepaintSnapshot* snapshot = take_snapshot(window);
    link_front(window, parent);
    if (window->prev == parent) {
        repaint_after_change(window, snapshot, MSG_PAINT);
        notify_new_place(window, old_parent, parent);
    } else {
        // Refused: parent lies in the window's own subtree, nothing moved.
        free_snapshot(snapshot);
    }
    end_change();
}

void attach_behind(Window* window, Window* sibling) {
    if (defer_change(ChangeKind::attach_behind, window, sibling)) return;
    // Behind a window without a parent (the root, or one outside the tree)
    // there is no place among siblings: there would be no parent to tell of
    // the attach, and the window would hang from the sibling's next link,
    // which the sibling's own next attach overwrites, leaving the window
    // claiming a parent whose list doesn't hold it.
    if (window_parent(sibling) == nullptr) return;
    begin_change();
    Window* old_parent = window_parent(window);
    RepaintSnapshot* snapshot = take_snapshot(window);
    link_behind(window, sibling);
    if (window->prev == sibling) {
        repaint_after_change(window, snapshot, MSG_PAINT);
        notify_new_place(window, old_parent, window_parent(window));
    } else {
        // Refused: sibling is the window itself or lies in its subtree.
        free_snapshot(snapshot);
    }
    end_change();
}

void detach_window(Window* window) {
    if (defer_change(ChangeKind::detach, window)) return;
    Window* parent = window_parent(window);
    if (parent == nullptr) return;
    begin_change();
    RepaintSnapshot* snapshot = take_snapshot(window);
    unlink_window(window);
    repaint_after_change(window, snapshot, MSG_PAINT);
    send_message(parent->handlers, MSG_CHILD_DETACHED, window);
    end_change();
}

void move_window(Window* window, int16_t x, int16_t y, int16_t width, int16_t height) {
    if (defer_change(ChangeKind::move, window, nullptr, x, y, width, height)) return;
    begin_change();
    RepaintSnapshot* snapshot = take_snapshot(window);
    set_window_rect(window, x, y, width, height);
    repaint_after_change(window, snapshot, MSG_PAINT);
    end_change();
}

void show_window(Window* window, uint16_t visible) {
    if (defer_change(ChangeKind::show, window, nullptr, 0, 0, 0, 0, visible)) return;
    begin_change();
    RepaintSnapshot* snapshot = take_snapshot(window);
    set_visible(window, visible);
    repaint_after_change(window, snapshot, MSG_PAINT);
    end_change();
}

void destroy_window(Window* window) {
    if (window == root_window()) return;
    if (defer_change(ChangeKind::destroy, window)) return;
    begin_change();
    detach_window(window);
    // Nothing may keep a link into the released record: a window linked
    // behind one outside the tree still has a prev link after the detach,
    // and the children outlive the window, unattached.
    unlink_window(window);
    while (window->first_child != nullptr) unlink_window(window->first_child);
    retie_pointer_records(window);
    retarget_messages_of(window);
    if (get_capture() == window) set_capture(nullptr);
    forget_focus_of(window);
    drop_pending_changes_of(window);
    send_message(window->handlers, MSG_DESTROY, window);
    remove_all_handlers(window);
    heap_release(window);
    end_change();
}

// The window leaves the screen first, in one repaint; its descendants are
// then out of the tree, and go before it, deepest first.
void destroy_window_tree(Window* window) {
    if (window == root_window()) return;
    if (defer_change(ChangeKind::destroy_tree, window)) return;
    begin_change();
    detach_window(window);
    while (Window* child = window->first_child) {
        unlink_window(child);
        destroy_window_tree(child);
    }
    destroy_window(window);
    end_change();
}

void reset_paint_state() {
    painting_depth = 0;
    change_depth = 0;
    running_pending = false;
    first_pending = last_pending = nullptr;
}

}  // namespace brimsett
