/*
 * Turns host key presses and typed text into the bytes a DOS console would deliver. A key press
 * goes through console_bytes_for_key, which yields one ASCII byte, a two-byte extended code or an
 * empty key; typed characters come separately through console_bytes_for_text. The two paths divide
 * the keyboard: a plain letter or top-row digit gives nothing as a key because its character
 * arrives as text. The window's event handler asks toggles_fullscreen first, so a key that
 * switches full screen is not turned into bytes. Nothing here keeps state between calls.
 */
#include "platform/sdl/key_bytes.h"

#include <SDL_scancode.h>

namespace {

struct ScanCode {
    SDL_Scancode key;
    uint8_t pc;  // scan code set 1, as the BIOS reports it
};

// Searched by key, so each key may appear once, while a pc value may repeat: Home and keypad 7
// both give 47h.
constexpr ScanCode SCAN_CODES[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},         {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},      {SDL_SCANCODE_4, 0x05},         {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},      {SDL_SCANCODE_7, 0x08},         {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},      {SDL_SCANCODE_0, 0x0B},         {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},      {SDL_SCANCODE_W, 0x11},         {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},      {SDL_SCANCODE_T, 0x14},         {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},      {SDL_SCANCODE_I, 0x17},         {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},      {SDL_SCANCODE_RETURN, 0x1C},    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},      {SDL_SCANCODE_D, 0x20},         {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},      {SDL_SCANCODE_H, 0x23},         {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},      {SDL_SCANCODE_L, 0x26},         {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},      {SDL_SCANCODE_C, 0x2E},         {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},      {SDL_SCANCODE_N, 0x31},         {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F2, 0x3C},        {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},     {SDL_SCANCODE_F5, 0x3F},        {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},     {SDL_SCANCODE_F8, 0x42},        {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},    {SDL_SCANCODE_F11, 0x85},       {SDL_SCANCODE_F12, 0x86},
    {SDL_SCANCODE_HOME, 0x47},   {SDL_SCANCODE_UP, 0x48},        {SDL_SCANCODE_PAGEUP, 0x49},
    {SDL_SCANCODE_LEFT, 0x4B},   {SDL_SCANCODE_RIGHT, 0x4D},     {SDL_SCANCODE_END, 0x4F},
    {SDL_SCANCODE_DOWN, 0x50},   {SDL_SCANCODE_PAGEDOWN, 0x51},  {SDL_SCANCODE_INSERT, 0x52},
    {SDL_SCANCODE_DELETE, 0x53}, {SDL_SCANCODE_KP_7, 0x47},      {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},   {SDL_SCANCODE_KP_4, 0x4B},      {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},   {SDL_SCANCODE_KP_1, 0x4F},      {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},   {SDL_SCANCODE_KP_0, 0x52},      {SDL_SCANCODE_KP_PERIOD, 0x53},
};

// Zero means the key has no entry; no entry may therefore use 0 as its code.
uint8_t pc_scan_code(int usage) {
    for (const ScanCode& code : SCAN_CODES)
        if (code.key == usage) return code.pc;
    return 0;
}

ConsoleKey ascii(uint8_t code) {
    ConsoleKey key;
    key.count = 1;
    key.bytes[0] = code;
    return key;
}

// Only the second byte is written; the first keeps the value ConsoleKey starts with. DOS programs
// recognise an extended key by a leading 0.
ConsoleKey extended(uint8_t scan_code) {
    ConsoleKey key;
    key.count = 2;
    key.bytes[1] = scan_code;
    return key;
}

bool is_letter(int usage) {
    return usage >= SDL_SCANCODE_A && usage <= SDL_SCANCODE_Z;
}
// SDL numbers the top row 1 to 9 and then 0, so 0 is the upper end of the range. The keypad digits
// follow the same order.
bool is_top_row_digit(int usage) {
    return usage >= SDL_SCANCODE_1 && usage <= SDL_SCANCODE_0;
}
bool is_keypad_digit(int usage) {
    return (usage >= SDL_SCANCODE_KP_1 && usage <= SDL_SCANCODE_KP_0) ||
           usage == SDL_SCANCODE_KP_PERIOD;
}
bool is_function_key(int usage) {
    return usage >= SDL_SCANCODE_F1 && usage <= SDL_SCANCODE_F12;
}

// F1 to F10 and F11, F12 with Shift, Ctrl and Alt move to their own code
// ranges, as on a PC keyboard.
ConsoleKey function_key(int usage, HostKeyModifiers modifiers) {
    // Alt wins over Ctrl, and Ctrl over Shift, when several are held. Shift+F3 has index 2 and
    // gives 54h + 2 = 56h.
    int index = usage - SDL_SCANCODE_F1;
    if (index < 10) {
        int base = modifiers.alt ? 0x68 : modifiers.ctrl ? 0x5E : modifiers.shift ? 0x54 : 0x3B;
        return extended(static_cast<uint8_t>(base + index));
    }
    // F11 and F12 have index 10 and 11, hence the 10 taken off: Ctrl+F12 gives 89h + 11 - 10 =
    // 8Ah.
    int base = modifiers.alt ? 0x8B : modifiers.ctrl ? 0x89 : modifiers.shift ? 0x87 : 0x85;
    return extended(static_cast<uint8_t>(base + index - 10));
}

}  // namespace

ConsoleKey console_bytes_for_key(int usage, HostKeyModifiers modifiers) {
    switch (usage) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return ascii(0x0D);
        case SDL_SCANCODE_ESCAPE:
            return ascii(0x1B);
        case SDL_SCANCODE_BACKSPACE:
            return ascii(0x08);
        case SDL_SCANCODE_TAB:
            return modifiers.shift ? extended(0x0F) : ascii(0x09);
        default:
            break;
    }
    if (is_function_key(usage)) return function_key(usage, modifiers);
    if (is_letter(usage)) {
        if (modifiers.alt) return extended(pc_scan_code(usage));
        // Ctrl+A to Ctrl+Z become 1 to 26, so Ctrl+C is 03h. The event handler drops text typed
        // with Ctrl held, so the letter doesn't arrive a second time.
        if (modifiers.ctrl) return ascii(static_cast<uint8_t>(usage - SDL_SCANCODE_A + 1));
        return ConsoleKey{};
    }
    if (is_top_row_digit(usage)) {
        // Alt+1 to Alt+9 and Alt+0 are 78h to 81h.
        if (modifiers.alt) return extended(static_cast<uint8_t>(0x78 + usage - SDL_SCANCODE_1));
        return ConsoleKey{};
    }
    // With Num Lock on (and no Shift to reverse it) the keypad types digits.
    if (is_keypad_digit(usage) && modifiers.num_lock != modifiers.shift) return ConsoleKey{};
    uint8_t scan_code = pc_scan_code(usage);
    if (scan_code == 0) return ConsoleKey{};  // modifiers, locks, keys that type text
    return extended(scan_code);
}

bool toggles_fullscreen(int usage, HostKeyModifiers modifiers) {
    if (usage == SDL_SCANCODE_F11) return true;
    return modifiers.alt && (usage == SDL_SCANCODE_RETURN || usage == SDL_SCANCODE_KP_ENTER);
}

// Appends to bytes without clearing it. Only printable ASCII passes: every byte of a multi-byte
// UTF-8 character is 80h or above, so "aé" adds just the "a".
void console_bytes_for_text(const char* utf8, std::vector<uint8_t>& bytes) {
    for (const char* c = utf8; *c != '\0'; ++c) {
        // Where char is signed, bytes from 80h up would be negative; the cast makes the range
        // check see their real values.
        auto byte = static_cast<uint8_t>(*c);
        if (byte >= 0x20 && byte <= 0x7E) bytes.push_back(byte);
    }
}
