#include <brimsett/platform/web/browser_keys.h>

#include <cstring>

#include <brimsett/platform/host/key_bytes.h>

namespace brimsett {

namespace {

struct NamedCode {
    const char* code;
    int usage;
};

// The codes that are not one of the numbered runs (letters, digits, F keys).
constexpr NamedCode NAMED_CODES[] = {
    {"Enter", HID_RETURN},        {"Escape", HID_ESCAPE},       {"Backspace", HID_BACKSPACE},
    {"Tab", HID_TAB},             {"Minus", HID_MINUS},         {"Equal", HID_EQUALS},
    {"Insert", HID_INSERT},       {"Home", HID_HOME},
    {"PageUp", HID_PAGEUP},       {"Delete", HID_DELETE},       {"End", HID_END},
    {"PageDown", HID_PAGEDOWN},   {"ArrowRight", HID_RIGHT},    {"ArrowLeft", HID_LEFT},
    {"ArrowDown", HID_DOWN},      {"ArrowUp", HID_UP},          {"NumpadEnter", HID_KP_ENTER},
    {"NumpadDecimal", HID_KP_PERIOD},
};

// The number after prefix in code, when code is prefix and then 1 or 2 digits.
int numbered(const char* code, const char* prefix) {
    std::size_t length = std::strlen(prefix);
    if (std::strncmp(code, prefix, length) != 0) return -1;
    const char* digits = code + length;
    std::size_t count = std::strlen(digits);
    if (count < 1 || count > 2) return -1;
    int number = 0;
    for (const char* c = digits; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return -1;
        number = number * 10 + (*c - '0');
    }
    return number;
}

// Digits 1 to 9 and then 0 follow each other in the usage table.
int digit_usage(int first, int digit) {
    return digit == 0 ? first + 9 : first + digit - 1;
}

bool is_function_key_after_f1(int usage) {
    return usage > HID_F1 && usage <= HID_F12;
}

// A key meaning one printable ASCII character; the browser's other key
// names ("Enter", "ArrowUp", "é") are longer than one byte or outside it.
bool types_character(const char* key) {
    return key[0] >= 0x20 && key[0] <= 0x7E && key[1] == '\0';
}

}  // namespace

int hid_usage_for_code(const char* code) {
    if (code[0] == 'K' && code[1] == 'e' && code[2] == 'y' && code[3] >= 'A' && code[3] <= 'Z' &&
        code[4] == '\0')
        return HID_A + (code[3] - 'A');
    int number = numbered(code, "Digit");
    if (number >= 0 && number <= 9) return digit_usage(HID_1, number);
    number = numbered(code, "Numpad");
    if (number >= 0 && number <= 9) return digit_usage(HID_KP_1, number);
    number = numbered(code, "F");
    if (number >= 1 && number <= 12) return HID_F1 + number - 1;
    for (const NamedCode& named : NAMED_CODES)
        if (std::strcmp(named.code, code) == 0) return named.usage;
    return 0;
}

BrowserKeyAction browser_key_action(const BrowserKeyPress& press) {
    BrowserKeyAction action;
    int usage = hid_usage_for_code(press.code);
    HostKeyModifiers modifiers;
    modifiers.shift = press.shift;
    modifiers.ctrl = press.ctrl;
    modifiers.alt = press.alt;
    // The browser has applied Num Lock already: a keypad key that types no
    // character is its navigation key.
    modifiers.num_lock = press.shift;
    bool browser_shortcut = press.ctrl || press.alt || press.meta;

    if (toggles_fullscreen(usage, modifiers)) {
        action.toggle_fullscreen = true;
        action.prevent_default = true;
        return action;
    }
    if (!browser_shortcut && types_character(press.key)) {
        console_bytes_for_text(press.key, action.console);
        action.prevent_default = true;
        return action;
    }
    if (press.meta) return action;  // the system's and the browser's, never a PC key
    ConsoleKey key = console_bytes_for_key(usage, modifiers);
    action.console.assign(key.bytes, key.bytes + key.count);
    action.prevent_default = key.count != 0 && !browser_shortcut &&
                             (usage != HID_TAB || press.tab_is_programs) &&
                             !is_function_key_after_f1(usage);
    return action;
}

}  // namespace brimsett
