// Host keys as the bytes a PC keyboard puts into the DOS console: an ASCII
// code for an ordinary key, 0 then the scan code for an extended key.
#pragma once

#include <cstdint>
#include <vector>

namespace brimsett {

// USB HID keyboard usages (page 07h), the host's name for a key: A to Z,
// 1 to 9 then 0, F1 to F12 and keypad 1 to 9 then 0 each run in one block.
constexpr int HID_A = 0x04;
constexpr int HID_B = 0x05;
constexpr int HID_C = 0x06;
constexpr int HID_D = 0x07;
constexpr int HID_E = 0x08;
constexpr int HID_F = 0x09;
constexpr int HID_G = 0x0A;
constexpr int HID_H = 0x0B;
constexpr int HID_I = 0x0C;
constexpr int HID_J = 0x0D;
constexpr int HID_K = 0x0E;
constexpr int HID_L = 0x0F;
constexpr int HID_M = 0x10;
constexpr int HID_N = 0x11;
constexpr int HID_O = 0x12;
constexpr int HID_P = 0x13;
constexpr int HID_Q = 0x14;
constexpr int HID_R = 0x15;
constexpr int HID_S = 0x16;
constexpr int HID_T = 0x17;
constexpr int HID_U = 0x18;
constexpr int HID_V = 0x19;
constexpr int HID_W = 0x1A;
constexpr int HID_X = 0x1B;
constexpr int HID_Y = 0x1C;
constexpr int HID_Z = 0x1D;
constexpr int HID_1 = 0x1E;
constexpr int HID_2 = 0x1F;
constexpr int HID_3 = 0x20;
constexpr int HID_4 = 0x21;
constexpr int HID_5 = 0x22;
constexpr int HID_6 = 0x23;
constexpr int HID_7 = 0x24;
constexpr int HID_8 = 0x25;
constexpr int HID_9 = 0x26;
constexpr int HID_0 = 0x27;
constexpr int HID_RETURN = 0x28;
constexpr int HID_ESCAPE = 0x29;
constexpr int HID_BACKSPACE = 0x2A;
constexpr int HID_TAB = 0x2B;
constexpr int HID_MINUS = 0x2D;
constexpr int HID_EQUALS = 0x2E;
constexpr int HID_F1 = 0x3A;
constexpr int HID_F2 = 0x3B;
constexpr int HID_F3 = 0x3C;
constexpr int HID_F4 = 0x3D;
constexpr int HID_F5 = 0x3E;
constexpr int HID_F6 = 0x3F;
constexpr int HID_F7 = 0x40;
constexpr int HID_F8 = 0x41;
constexpr int HID_F9 = 0x42;
constexpr int HID_F10 = 0x43;
constexpr int HID_F11 = 0x44;
constexpr int HID_F12 = 0x45;
constexpr int HID_INSERT = 0x49;
constexpr int HID_HOME = 0x4A;
constexpr int HID_PAGEUP = 0x4B;
constexpr int HID_DELETE = 0x4C;
constexpr int HID_END = 0x4D;
constexpr int HID_PAGEDOWN = 0x4E;
constexpr int HID_RIGHT = 0x4F;
constexpr int HID_LEFT = 0x50;
constexpr int HID_DOWN = 0x51;
constexpr int HID_UP = 0x52;
constexpr int HID_KP_ENTER = 0x58;
constexpr int HID_KP_1 = 0x59;
constexpr int HID_KP_2 = 0x5A;
constexpr int HID_KP_3 = 0x5B;
constexpr int HID_KP_4 = 0x5C;
constexpr int HID_KP_5 = 0x5D;
constexpr int HID_KP_6 = 0x5E;
constexpr int HID_KP_7 = 0x5F;
constexpr int HID_KP_8 = 0x60;
constexpr int HID_KP_9 = 0x61;
constexpr int HID_KP_0 = 0x62;
constexpr int HID_KP_PERIOD = 0x63;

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

}  // namespace brimsett
