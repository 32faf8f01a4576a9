// Program API.
// The keyboard: keys as messages to the window that has the focus, and how
// the focus moves. The main loop reads each key from the console and hands
// it here; a key no window takes goes on to the loop's default answer
// (main_loop.h).
//
// The focus is one window or none, none at start. It moves:
//   - on a press: to the pressed window, or else its nearest ancestor, that
//     accepts the focus (accepts_focus, window.h); a press where none does
//     leaves no window with the focus, so the keys go back to the default;
//   - by Tab and Shift+Tab, when the focus window does not take them: to the
//     next or the previous window that accepts the focus within the same
//     top-level window (the root's child that holds it), in reading order
//     of their screen positions, top to bottom and then left to right,
//     going round at the end; with no focus, Tab goes to the first such
//     window of the front-most top-level window that has one;
//   - by set_focus, to any window.
// A window that can't be seen (hidden, or out of the tree) loses the focus
// when the next key comes.
#pragma once

#include <cstdint>

#include <brimsett/win/window.h>

namespace brimsett {

// ---- Messages ----------------------------------------------------------------

constexpr uint16_t MSG_KEY = 220;           // param: KeyEvent, sent to the focus window
constexpr uint16_t MSG_FOCUS_GAINED = 221;  // param: null
constexpr uint16_t MSG_FOCUS_LOST = 222;    // param: null

// ---- Keys ----------------------------------------------------------------------

// A key as the console gives it: an ordinary key is one byte, an extended
// key 0 and then its scan code.
struct KeyEvent {
    uint8_t character;  // an ordinary key's byte, 01h to FFh; 0 for an extended key
    uint8_t scan_code;  // an extended key's scan code; 0 for an ordinary key
    uint16_t taken;     // 0 when sent; a handler that acts on the key sets it to 1
};

// Bytes of ordinary keys.
constexpr uint8_t ASCII_BACKSPACE = 0x08;
constexpr uint8_t ASCII_TAB = 0x09;
constexpr uint8_t ASCII_ENTER = 0x0D;
constexpr uint8_t ASCII_ESCAPE = 0x1B;
constexpr uint8_t ASCII_SPACE = 0x20;

// Scan codes of extended keys.
constexpr uint8_t SCAN_SHIFT_TAB = 0x0F;
constexpr uint8_t SCAN_F1 = 0x3B;
constexpr uint8_t SCAN_HOME = 0x47;
constexpr uint8_t SCAN_UP = 0x48;
constexpr uint8_t SCAN_LEFT = 0x4B;
constexpr uint8_t SCAN_RIGHT = 0x4D;
constexpr uint8_t SCAN_END = 0x4F;
constexpr uint8_t SCAN_DOWN = 0x50;
constexpr uint8_t SCAN_DELETE = 0x53;

// ---- Focus ---------------------------------------------------------------------

// Gives window (or none) the focus. The window that had it gets
// MSG_FOCUS_LOST, then the new one MSG_FOCUS_GAINED; nothing when the focus
// stays where it is.
void set_focus(Window* window);
Window* get_focus();
// The focus as a press on window leaves it (the rule above).
void focus_on_press(Window* window);
// Moves the focus by Tab (forward 1) or Shift+Tab (forward 0). Returns 1
// when a window accepts the focus there, 0 when none does.
int16_t move_focus(uint16_t forward);
// For a window about to be released: if it has the focus, no window has it
// any more; nothing is sent to it.
void forget_focus_of(Window* window);

// ---- Delivery ------------------------------------------------------------------

// Sends the key to the focus window's chain as MSG_KEY. Tab and Shift+Tab
// that it does not take move the focus and count as taken. On return
// key->taken tells whether a window took the key.
void deliver_key(KeyEvent* key);

}  // namespace brimsett
