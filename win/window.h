// Program API.
// Windows: the tree of rectangles everything on the screen is made of, the
// handler chains that give them behaviour, the pointer hit test, the pointer
// records that tie each pointer event to the window under the pointer at the
// time, and the capture.
#pragma once

#include <cstdint>

namespace brimsett {

struct Window;

// ---- Message codes ---------------------------------------------------------

constexpr uint16_t MSG_PAINT = 100;             // param: DrawContext to draw with
constexpr uint16_t MSG_ACTIVATE = 101;          // param: null
constexpr uint16_t MSG_PAINT_BACKGROUND = 102;  // param: the child's DrawContext
constexpr uint16_t MSG_MENU_SELECT = 103;       // param: null or the menu item window
constexpr uint16_t MSG_MENU_CLOSE = 104;        // param: null
constexpr uint16_t MSG_BUTTON_DOWN = 202;       // param: MouseEvent
constexpr uint16_t MSG_BUTTON_UP = 203;         // param: MouseEvent
constexpr uint16_t MSG_MOUSE_MOVE = 204;        // param: MouseEvent
constexpr uint16_t MSG_COMMAND = 207;           // param: null
constexpr uint16_t MSG_CHILD_ATTACHED = 210;    // param: the child window
constexpr uint16_t MSG_CHILD_RAISED = 211;      // param: null
constexpr uint16_t MSG_CHILD_DETACHED = 212;    // param: the child window
// Sent to a window's chain by destroy_window, the window already out of the
// tree, just before its handler nodes and its record are released: each
// handler releases what it owns (a widget its record, a handler its data).
constexpr uint16_t MSG_DESTROY = 213;  // param: the window

// The pointer range: while a capture is set, the main loop delivers these
// codes to the capture window's chain instead of their own.
constexpr uint16_t MSG_POINTER_FIRST = 202;
constexpr uint16_t MSG_POINTER_LAST = 206;

// ---- Records ---------------------------------------------------------------

// data: what the handler was added with (add_handler), as a rule the window
// that holds the chain. The meaning of param depends on code (table above).
// No result.
using MessageHandler = void (*)(void* data, uint16_t code, void* param);

// One handler of a window's chain. A chain is in ascending priority, no two
// nodes with the same priority.
struct HandlerNode {
    MessageHandler handler;
    void* data;  // first argument of the call: the window whose chain holds the node, or
                 // the handler's own data
    int16_t priority;
    HandlerNode* next;
};

struct Window {
    uint16_t visible;          // 0 hides the window and all its descendants
    uint16_t accepts_pointer;  // 0 makes the whole subtree transparent to the pointer
    int16_t x, y;              // top-left corner relative to the parent's (screen for the root)
    int16_t width, height;     // pixels
    // The first child's prev is its parent; any other child's prev is the
    // sibling just in front of it. Null when not attached.
    Window* prev;
    Window* first_child;  // front-most child: drawn over the others, hit first
    Window* next;         // the sibling just behind this one
    HandlerNode* handlers;
    void* data;  // the widget's own record; never read by the window system
    // 1 when a press on the window, or Tab, gives it the keyboard focus
    // (keyboard.h); 0 at creation. Widgets that take keys set it.
    uint16_t accepts_focus;
    // Kept by the window system, for painting (see declare_drawing_handler):
    // what the window's own chain may do with a paint of an empty region, a
    // ChainKind; and how many windows of its subtree, itself included, have
    // a chain that may act on one.
    uint16_t chain_kind;
    uint32_t chain_watchers;
};

// What a chain may do with MSG_PAINT or MSG_PAINT_BACKGROUND whose region is
// empty: act on it in some way, nothing at all (its handlers only draw), or
// nothing but hand it to the parent's chain as MSG_PAINT_BACKGROUND.
enum ChainKind : uint16_t { CHAIN_MAY_ACT = 0, CHAIN_DRAWS_ONLY = 1, CHAIN_ASKS_PARENT = 2 };

// Item of the pointer record queue and parameter of the pointer messages.
struct MouseEvent {
    Window* window;              // the window under the pointer when the event was collected
    int16_t screen_x, screen_y;  // pointer position on the screen
    int16_t x, y;                // the same position relative to window's top-left corner
    uint16_t buttons;            // bit 0 left, bit 1 right; only bit 0 survives in messages
};

// ---- Tree and record -------------------------------------------------------

// Visible, accepting the pointer, not attached, no handlers, no data.
Window* create_window(int16_t x, int16_t y, int16_t width, int16_t height);
// The root covers the screen; made as create_window (0, 0, SCREEN_WIDTH,
// SCREEN_HEIGHT) on the
// first call. It is never attached, hidden or made transparent to the pointer.
Window* root_window();

// Null for the root and for windows that are not attached.
Window* window_parent(Window* window);
Window* first_child(Window* window);
Window* next_sibling(Window* window);
// Null for a first child.
Window* previous_sibling(Window* window);

void get_window_rect(Window* window, int16_t* x, int16_t* y, int16_t* width, int16_t* height);

// The raw setters below change the record only: nothing is repainted and no
// message is sent (paint.h holds the repainting forms). Each collects the
// waiting pointer events first, so that events from before the change are
// tied to the window that was under the pointer before it.
void set_window_rect(Window* window, int16_t x, int16_t y, int16_t width, int16_t height);
void set_visible(Window* window, uint16_t value);
uint16_t get_visible(Window* window);
void set_accepts_pointer(Window* window, uint16_t value);
uint16_t get_accepts_pointer(Window* window);

// Raw link changes; the window keeps its children. unlink_window of a window
// that is not attached changes nothing. link_front makes the window the
// front-most child of parent; link_behind places it just behind sibling,
// under sibling's parent. A link that would put a window inside its own
// subtree is refused and changes nothing.
void unlink_window(Window* window);
void link_front(Window* window, Window* parent);
void link_behind(Window* window, Window* sibling);

// ---- Coordinates -----------------------------------------------------------

// The sum of two coordinates or sizes in the model's 16-bit arithmetic,
// wrapping past 32,767 as a 16-bit register does.
inline int16_t add16(int32_t a, int32_t b) {
    return static_cast<int16_t>(a + b);
}

// Adds (window_to_screen) or subtracts (screen_to_window) the window's screen
// position and returns 1 when the window is attached, through its ancestors,
// to the root; otherwise returns 0 and leaves x and y alone.
int16_t window_to_screen(Window* window, int16_t* x, int16_t* y);
int16_t screen_to_window(Window* window, int16_t* x, int16_t* y);

// ---- Pointer ---------------------------------------------------------------

// The deepest visible window of the subtree containing (x, y), given in the
// coordinates of window's parent; edges inclusive on all four sides. With
// pointer_only set, windows that don't accept the pointer hide their subtree.
// Null when none.
Window* window_at(Window* window, int16_t x, int16_t y, uint16_t pointer_only);
// window_at (root, x, y, 1), and window_at (root, x, y, 0).
Window* pointer_target(int16_t x, int16_t y);
Window* window_at_point(int16_t x, int16_t y);

// Creates the pointer record queue (999 records at most); once, at start-up.
void init_pointer_records();
// Moves every pending pointer event into the pointer record queue, each tied
// to the window under the pointer now. Runs before every change of the tree,
// of a window's rectangle or of its flags. A full queue drops records.
void collect_pointer_events();
// Collects first, then copies the oldest record out: 1, or 0 when none.
int16_t next_pointer_record(MouseEvent* record);
// Collects first, then ties every waiting record that names window to the
// window under its position now. For a window that is about to be released,
// once it is out of the tree, so that no record leads to it.
void retie_pointer_records(Window* window);

// ---- Handlers and messages -------------------------------------------------

// Inserts a node for handler in ascending priority and returns the priority
// it got: a priority already taken is bumped past the nodes holding it, so
// handlers added at the same priority run in the order they were added.
int16_t add_handler(Window* window, int16_t priority, MessageHandler handler);
// The same, with data of the handler's own in place of the window as the
// first argument of every call: a program's state travels with its handler
// instead of living in globals. The data stays the caller's; a handler that
// owns it releases it on MSG_DESTROY.
int16_t add_handler(Window* window, int16_t priority, MessageHandler handler, void* data);
// Removes and releases the node of exactly this priority, if any.
void remove_handler(Window* window, int16_t priority);
// Removes and releases every node of the window's chain. A node whose
// handler is running is released once its call returns, and no node of the
// chain is called after it.
void remove_all_handlers(Window* window);
// Declares that handler, given MSG_PAINT or MSG_PAINT_BACKGROUND, does
// nothing but draw through the context it is given, or, with asks_parent
// set, that and send MSG_PAINT_BACKGROUND with the same context to its
// parent's chain. A region that is empty then leaves no trace of the
// message anywhere, and painting may skip a window, with its subtree, whose
// chains hold only such handlers where its region is empty (paint.h).
// Declare before adding the handler to any window; handlers never declared
// are taken to act on every paint.
void declare_drawing_handler(MessageHandler handler, uint16_t asks_parent);
// Calls every handler of the chain (a window's handlers field) in order.
void send_message(HandlerNode* chain, uint16_t code, void* param);

// ---- Capture ---------------------------------------------------------------

// The window the main loop sends pointer-range messages to, or null. Nothing
// else looks at it: hit tests and pointer records ignore it.
void set_capture(Window* window);
Window* get_capture();

}  // namespace brimsett
