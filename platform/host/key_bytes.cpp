/*
 * Turns a key press, given as a USB HID usage with its modifiers, into the bytes a DOS program
 * reads from the console. console_bytes_for_key first settles the keys with a fixed ASCII code,
 * then works out function keys, letters and digits by arithmetic on their usage blocks, and looks
 * up what remains in the scan code table. A result with count 0 means the press itself adds
 * nothing; typed characters go through console_bytes_for_text. No state is kept between calls.
 */
#include <brimsett/platform/host/key_bytes.h>

namespace brimsett {

namespace {

struct ScanCode {
    int key;  // USB HID usage
    uint8_t pc;  // scan code set 1, as the BIOS reports it
};

// Searched by usage, so scan codes may repeat: keypad 7 and Home share 47h, which makes the keypad
// act as navigation keys when it isn't typing digits.
constexpr ScanCode SCAN_CODES[] = {
    {HID_ESCAPE, 0x01}, {HID_1, 0x02},         {HID_2, 0x03},
    {HID_3, 0x04},      {HID_4, 0x05},         {HID_5, 0x06},
    {HID_6, 0x07},      {HID_7, 0x08},         {HID_8, 0x09},
    {HID_9, 0x0A},      {HID_0, 0x0B},         {HID_MINUS, 0x0C},
    {HID_EQUALS, 0x0D}, {HID_BACKSPACE, 0x0E}, {HID_TAB, 0x0F},
    {HID_Q, 0x10},      {HID_W, 0x11},         {HID_E, 0x12},
    {HID_R, 0x13},      {HID_T, 0x14},         {HID_Y, 0x15},
    {HID_U, 0x16},      {HID_I, 0x17},         {HID_O, 0x18},
    {HID_P, 0x19},      {HID_RETURN, 0x1C},    {HID_A, 0x1E},
    {HID_S, 0x1F},      {HID_D, 0x20},         {HID_F, 0x21},
    {HID_G, 0x22},      {HID_H, 0x23},         {HID_J, 0x24},
    {HID_K, 0x25},      {HID_L, 0x26},         {HID_Z, 0x2C},
    {HID_X, 0x2D},      {HID_C, 0x2E},         {HID_V, 0x2F},
    {HID_B, 0x30},      {HID_N, 0x31},         {HID_M, 0x32},
    {HID_F1, 0x3B},     {HID_F2, 0x3C},        {HID_F3, 0x3D},
    {HID_F4, 0x3E},     {HID_F5, 0x3F},        {HID_F6, 0x40},
    {HID_F7, 0x41},     {HID_F8, 0x42},        {HID_F9, 0x43},
    {HID_F10, 0x44},    {HID_F11, 0x85},       {HID_F12, 0x86},
    {HID_HOME, 0x47},   {HID_UP, 0x48},        {HID_PAGEUP, 0x49},
    {HID_LEFT, 0x4B},   {HID_RIGHT, 0x4D},     {HID_END, 0x4F},
    {HID_DOWN, 0x50},   {HID_PAGEDOWN, 0x51},  {HID_INSERT, 0x52},
    {HID_DELETE, 0x53}, {HID_KP_7, 0x47},      {HID_KP_8, 0x48},
    {HID_KP_9, 0x49},   {HID_KP_4, 0x4B},      {HID_KP_5, 0x4C},
    {HID_KP_6, 0x4D},   {HID_KP_1, 0x4F},      {HID_KP_2, 0x50},
    {HID_KP_3, 0x51},   {HID_KP_0, 0x52},      {HID_KP_PERIOD, 0x53},
};

// No table entry has scan code 0, so 0 can stand for a key that isn't listed.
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

// bytes[0] keeps its initial 0, the lead byte that marks an extended key.
ConsoleKey extended(uint8_t scan_code) {
    ConsoleKey key;
    key.count = 2;
    key.bytes[1] = scan_code;
    return key;
}

bool is_letter(int usage) {
    return usage >= HID_A && usage <= HID_Z;
}
// The upper bound is HID_0 because zero follows nine in usage order.
bool is_top_row_digit(int usage) {
    return usage >= HID_1 && usage <= HID_0;
}
bool is_keypad_digit(int usage) {
    return (usage >= HID_KP_1 && usage <= HID_KP_0) ||
           usage == HID_KP_PERIOD;
}
bool is_function_key(int usage) {
    return usage >= HID_F1 && usage <= HID_F12;
}

// F1 to F10 and F11, F12 with Shift, Ctrl and Alt move to their own code
// ranges, as on a PC keyboard.
ConsoleKey function_key(int usage, HostKeyModifiers modifiers) {
    int index = usage - HID_F1;
    if (index < 10) {
        // Alt wins over Ctrl, and Ctrl over Shift. Ctrl+F3 has index 2 and gives 5Eh + 2 = 60h.
        int base = modifiers.alt ? 0x68 : modifiers.ctrl ? 0x5E : modifiers.shift ? 0x54 : 0x3B;
        return extended(static_cast<uint8_t>(base + index));
    }
    // Shift+F12 has index 11 and gives 87h + 11 - 10 = 88h.
    int base = modifiers.alt ? 0x8B : modifiers.ctrl ? 0x89 : modifiers.shift ? 0x87 : 0x85;
    return extended(static_cast<uint8_t>(base + index - 10));
}

}  // namespace

ConsoleKey console_bytes_for_key(int usage, HostKeyModifiers modifiers) {
    switch (usage) {
        case HID_RETURN:
        case HID_KP_ENTER:
            return ascii(0x0D);
        case HID_ESCAPE:
            return ascii(0x1B);
        case HID_BACKSPACE:
            return ascii(0x08);
        case HID_TAB:
            return modifiers.shift ? extended(0x0F) : ascii(0x09);
        default:
            break;
    }
    // Must come before the table lookup, which knows only the codes without modifiers.
    if (is_function_key(usage)) return function_key(usage, modifiers);
    if (is_letter(usage)) {
        if (modifiers.alt) return extended(pc_scan_code(usage));
        // Ctrl+A to Ctrl+Z become 1 to 26; Ctrl+C is 6 - 4 + 1 = 3.
        if (modifiers.ctrl) return ascii(static_cast<uint8_t>(usage - HID_A + 1));
        return ConsoleKey{};
    }
    if (is_top_row_digit(usage)) {
        // Alt+1 to Alt+9 and Alt+0 are 78h to 81h.
        if (modifiers.alt) return extended(static_cast<uint8_t>(0x78 + usage - HID_1));
        return ConsoleKey{};
    }
    // With Num Lock on (and no Shift to reverse it) the keypad types digits.
    if (is_keypad_digit(usage) && modifiers.num_lock != modifiers.shift) return ConsoleKey{};
    uint8_t scan_code = pc_scan_code(usage);
    if (scan_code == 0) return ConsoleKey{};  // modifiers, locks, keys that type text
    return extended(scan_code);
}

// Only answers the question: console_bytes_for_key still returns bytes for these keys (0, 85h for
// F11), so a caller has to ask here first.
bool toggles_fullscreen(int usage, HostKeyModifiers modifiers) {
    if (usage == HID_F11) return true;
    return modifiers.alt && (usage == HID_RETURN || usage == HID_KP_ENTER);
}

void console_bytes_for_text(const char* utf8, std::vector<uint8_t>& bytes) {
    for (const char* c = utf8; *c != '\0'; ++c) {
        auto byte = static_cast<uint8_t>(*c);
        // Every byte of a multi-byte UTF-8 character is 80h or above, so testing single bytes
        // drops such a character whole.
        if (byte >= 0x20 && byte <= 0x7E) bytes.push_back(byte);
    }
}

}  // namespace brimsett
