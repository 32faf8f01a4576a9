// Program API.
// Painting and the window changes that repaint. The screen keeps no record of
// what is on it: whatever a change uncovers is drawn again by the windows
// that lie there. Painting walks a subtree front to back, children before
// their parent, and hands each visible window a context whose region is what
// nothing painted before it covers, so that no pixel is drawn twice.
#pragma once

#include <cstdint>

#include <brimsett/win/draw_context.h>
#include <brimsett/win/window.h>

namespace brimsett {

// ---- Painting --------------------------------------------------------------
//
// code is the message the painted windows receive; the system always passes
// MSG_PAINT. Handlers must not keep or release the context they are given.
// A handler may call the window changes below while it paints: they wait
// until the painting in progress has finished and then run in the order they
// were asked for, so that the walk never meets a tree that changes under it.

// On entry the context's origin is the window's screen position and its
// region the area to paint. On return the origin is unchanged and the region
// has lost the window's rectangle, if the window is visible.
DrawContext* paint_tree(Window* window, DrawContext* context, uint16_t code);
// paint_tree of the window and then of every sibling behind it. On entry the
// origin is the window's screen position; on return it is its parent's.
DrawContext* paint_siblings(Window* window, DrawContext* context, uint16_t code);
// Repaints the window and its subtree within its visible region; nothing
// when the window can't be seen.
void invalidate_window(Window* window);

// ---- Repaint after a change --------------------------------------------------

// What could be seen of a window just before a change.
struct RepaintSnapshot {
    DrawContext* old_context;  // begin_draw before the change (owned); null if unseen
    Window* old_next;          // the sibling behind the window before the change
    Window* old_parent;        // the parent before the change
};

// take_snapshot must run before the raw change it describes, and
// repaint_after_change right after it, with the tree otherwise untouched in
// between: the repaint tells what to draw from the difference between the
// window's old and new visible regions and paints the old one from the
// windows that were behind it. repaint_after_change releases the snapshot.
RepaintSnapshot* take_snapshot(Window* window);
void free_snapshot(RepaintSnapshot* snapshot);
void repaint_after_change(Window* window, RepaintSnapshot* snapshot, uint16_t code);

// ---- Window changes ----------------------------------------------------------
//
// Each takes its snapshot, makes the raw change, repaints, and only then
// sends its notifications, so handlers that hear of a change find the screen
// up to date. collect_pointer_events must run before any change of the tree:
// the raw changes of window.h run it first, so pointer events from before a
// change stay tied to the windows that were under the pointer then.

// Makes the window the front-most child of parent, taking it from its old
// parent or raising it among its siblings. The parent then gets
// MSG_CHILD_RAISED, or the old parent MSG_CHILD_DETACHED and the new one
// MSG_CHILD_ATTACHED. A link into the window's own subtree is refused: nothing
// changes and nothing is sent.
void attach_window(Window* window, Window* parent);
// The same, placing the window just behind sibling; the parent is then
// sibling's. Nothing happens when sibling has no parent (the root, or a
// window outside the tree).
void attach_behind(Window* window, Window* sibling);
// Takes the window out of its parent and repaints what it covered; the old
// parent gets MSG_CHILD_DETACHED. Nothing happens for a window without one.
void detach_window(Window* window);
// Sets the rectangle, in parent coordinates, and repaints.
void move_window(Window* window, int16_t x, int16_t y, int16_t width, int16_t height);
// Sets the visible flag and repaints.
void show_window(Window* window, uint16_t visible);
// Detaches the window, unlinks its children (they stay, unattached), ties
// the waiting pointer records and pointer messages that name it to the
// windows now under them, leaves the other messages waiting for its chain
// to nobody, and clears the capture and the focus if the window holds them.
// Then its chain gets MSG_DESTROY, on which each handler releases what it
// owns (the widgets of the toolkit their records), and its handler nodes
// and record are released. The root is never destroyed.
void destroy_window(Window* window);
// destroy_window of the window and of every window in its subtree, as a
// widget made of several windows (a push button and its content, a framed
// window and its bars) goes as a whole.
void destroy_window_tree(Window* window);

}  // namespace brimsett
