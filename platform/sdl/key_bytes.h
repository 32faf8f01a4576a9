// Host keys as the bytes a PC keyboard puts into the DOS console: an ASCII
// code for an ordinary key, 0 then the scan code for an extended key.
#pragma once

#include <cstdint>
#include <vector>

struct HostKeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;  // the left Alt key; the right one may be AltGr, which types text
    bool num_lock = false;
};

struct ConsoleKey {
    uint8_t count = 0;  // 0: the press puts nothing into the console
    uint8_t bytes[2] = {0, 0};
};

// The console bytes of one key press, the key given by its USB HID usage
// (which is what the host reports as the key's scan code). Keys that type
// text give nothing here: their characters arrive as text input, laid out as
// the user's keyboard has them.
ConsoleKey console_bytes_for_key(int usage, HostKeyModifiers modifiers);

// Alt+Enter and F11 switch between window and full screen; they never reach
// the console.
bool toggles_fullscreen(int usage, HostKeyModifiers modifiers);

// Appends the ASCII characters (20h to 7Eh) of a piece of UTF-8 text input;
// other characters have no console byte and are left out.
void console_bytes_for_text(const char* utf8, std::vector<uint8_t>& bytes);
