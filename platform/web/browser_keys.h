// Key presses as the browser reports them (KeyboardEvent) turned into what
// the DOS console gets, through the host key table both host backends share.
#pragma once

#include <cstdint>
#include <vector>

namespace brimsett {

struct BrowserKeyPress {
    const char* code = "";  // KeyboardEvent.code: the key's place ("KeyA", "F1", "ArrowUp")
    const char* key = "";   // KeyboardEvent.key: what it means now ("a", "A", "F1", "Home")
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    // The page gives Tab and Shift+Tab to the program, which moves its own
    // keyboard focus with them, instead of letting the browser move its focus
    // off the picture.
    bool tab_is_programs = false;
};

struct BrowserKeyAction {
    std::vector<uint8_t> console;     // bytes for the DOS console, in order
    bool toggle_fullscreen = false;   // F11 or Alt+Enter: the page's full screen, not the console
    bool prevent_default = false;     // the browser must not act on the key itself
};

// The USB HID usage of a KeyboardEvent.code; 0 for a code the table lacks.
int hid_usage_for_code(const char* code);

// What one key press (or its repeat) does. A key whose meaning is a single
// character, pressed without Ctrl, Alt or Meta, types that character; any
// other key goes through the PC key table. The browser keeps its own
// shortcuts (anything with Ctrl, Alt or Meta, Tab for the focus, F2 to F12:
// reload, the developer tools); the rest that reaches the console, F1, the
// arrows and the navigation keys among it, is the game's alone.
BrowserKeyAction browser_key_action(const BrowserKeyPress& press);

}  // namespace brimsett
