// Host keys as PC console bytes. Keys are given by USB HID usage, which is
// what the host library reports as a key's scan code.
#include <brimsett/platform/host/key_bytes.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimsett {

namespace {

// USB HID keyboard usages.
constexpr int KEY_A = 0x04;
constexpr int KEY_C = 0x06;
constexpr int KEY_X = 0x1B;
constexpr int KEY_1 = 0x1E;
// The digit row runs 1 to 9 and then 0, so 0 has the highest usage of the ten: 0x1E + 9 = 0x27.
constexpr int KEY_0 = 0x27;
constexpr int KEY_ENTER = 0x28;
constexpr int KEY_ESCAPE = 0x29;
constexpr int KEY_BACKSPACE = 0x2A;
constexpr int KEY_TAB = 0x2B;
constexpr int KEY_SPACE = 0x2C;
constexpr int KEY_F1 = 0x3A;
constexpr int KEY_F10 = 0x43;
constexpr int KEY_F11 = 0x44;
constexpr int KEY_F12 = 0x45;
constexpr int KEY_HOME = 0x4A;
constexpr int KEY_DELETE = 0x4C;
constexpr int KEY_RIGHT = 0x4F;
constexpr int KEY_LEFT = 0x50;
constexpr int KEY_DOWN = 0x51;
constexpr int KEY_UP = 0x52;
constexpr int KEY_KEYPAD_ENTER = 0x58;
// One usage with two meanings: without Num Lock the cases expect the Up arrow's bytes, 0x00 0x48,
// and with it no bytes, since the digit then arrives as text.
constexpr int KEY_KEYPAD_8 = 0x60;
constexpr int KEY_LEFT_SHIFT = 0xE1;
constexpr int KEY_CAPS_LOCK = 0x39;

// No modifier held. The helpers after this one start from the same default and set a single flag,
// so a case differs from the plain key by one modifier.
HostKeyModifiers none() {
    return {};
}
HostKeyModifiers shift() {
    HostKeyModifiers m;
    m.shift = true;
    return m;
}
HostKeyModifiers ctrl() {
    HostKeyModifiers m;
    m.ctrl = true;
    return m;
}
HostKeyModifiers alt() {
    HostKeyModifiers m;
    m.alt = true;
    return m;
}
HostKeyModifiers num_lock() {
    HostKeyModifiers m;
    m.num_lock = true;
    return m;
}

// One key press and the exact bytes expected for it; an empty list means the press must give none.
// The name becomes part of the test's name, so it has to be unique in the list and hold only
// letters, digits and underscores.
struct KeyCase {
    const char* name;
    int usage;
    HostKeyModifiers modifiers;
    std::vector<uint8_t> bytes;
};

class KeyBytes : public testing::TestWithParam<KeyCase> {};

// Only the first count bytes are compared, so a count of 0 matches an empty list and whatever lies
// in the array past the count is ignored.
TEST_P(KeyBytes, PressGivesTheBytesOfAPcKeyboard) {
    const KeyCase& c = GetParam();
    ConsoleKey key = console_bytes_for_key(c.usage, c.modifiers);
    EXPECT_EQ(std::vector<uint8_t>(key.bytes, key.bytes + key.count), c.bytes);
}

// Extended keys give a 0 and then a scan code, the others a single byte. Many codes follow from a
// run: F1 to F10 start at 0x3B, so F10 is 0x3B + 9 = 0x44, and the shifted, Ctrl and Alt runs
// start at 0x54, 0x5E and 0x68, ten apart. F12 lies outside its run at 0x86. Ctrl with a letter
// gives the letter's place in the alphabet, C being 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyBytes,
    testing::Values(
        KeyCase{"F1", KEY_F1, none(), {0x00, 0x3B}}, KeyCase{"Up", KEY_UP, none(), {0x00, 0x48}},
        KeyCase{"Left", KEY_LEFT, none(), {0x00, 0x4B}},
        KeyCase{"Right", KEY_RIGHT, none(), {0x00, 0x4D}},
        KeyCase{"Down", KEY_DOWN, none(), {0x00, 0x50}},
        KeyCase{"ShiftedUp", KEY_UP, shift(), {0x00, 0x48}},
        KeyCase{"F10", KEY_F10, none(), {0x00, 0x44}},
        KeyCase{"ShiftF1", KEY_F1, shift(), {0x00, 0x54}},
        KeyCase{"CtrlF1", KEY_F1, ctrl(), {0x00, 0x5E}},
        KeyCase{"AltF1", KEY_F1, alt(), {0x00, 0x68}},
        KeyCase{"F12", KEY_F12, none(), {0x00, 0x86}},
        KeyCase{"Home", KEY_HOME, none(), {0x00, 0x47}},
        KeyCase{"Delete", KEY_DELETE, none(), {0x00, 0x53}},
        KeyCase{"Enter", KEY_ENTER, none(), {0x0D}},
        KeyCase{"KeypadEnter", KEY_KEYPAD_ENTER, none(), {0x0D}},
        KeyCase{"Escape", KEY_ESCAPE, none(), {0x1B}},
        KeyCase{"Backspace", KEY_BACKSPACE, none(), {0x08}},
        KeyCase{"Tab", KEY_TAB, none(), {0x09}},
        KeyCase{"ShiftTab", KEY_TAB, shift(), {0x00, 0x0F}},
        KeyCase{"CtrlA", KEY_A, ctrl(), {0x01}}, KeyCase{"CtrlC", KEY_C, ctrl(), {0x03}},
        KeyCase{"AltX", KEY_X, alt(), {0x00, 0x2D}}, KeyCase{"Alt1", KEY_1, alt(), {0x00, 0x78}},
        KeyCase{"Alt0", KEY_0, alt(), {0x00, 0x81}},
        KeyCase{"KeypadArrow", KEY_KEYPAD_8, none(), {0x00, 0x48}},
        // These type text, which arrives separately.
        KeyCase{"Letter", KEY_A, none(), {}}, KeyCase{"ShiftedLetter", KEY_A, shift(), {}},
        KeyCase{"Digit", KEY_1, none(), {}}, KeyCase{"Space", KEY_SPACE, none(), {}},
        KeyCase{"KeypadDigit", KEY_KEYPAD_8, num_lock(), {}},
        // Keys the BIOS never queues.
        KeyCase{"Shift", KEY_LEFT_SHIFT, shift(), {}},
        KeyCase{"CapsLock", KEY_CAPS_LOCK, none(), {}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// F11 toggles even with Shift held, while either Enter key needs Alt; Ctrl does not stand in for
// it.
TEST(KeyBytesFullscreen, AltEnterAndF11ToggleAndNothingElse) {
    EXPECT_TRUE(toggles_fullscreen(KEY_F11, none()));
    EXPECT_TRUE(toggles_fullscreen(KEY_F11, shift()));
    EXPECT_TRUE(toggles_fullscreen(KEY_ENTER, alt()));
    EXPECT_TRUE(toggles_fullscreen(KEY_KEYPAD_ENTER, alt()));
    EXPECT_FALSE(toggles_fullscreen(KEY_ENTER, none()));
    EXPECT_FALSE(toggles_fullscreen(KEY_ENTER, ctrl()));
    EXPECT_FALSE(toggles_fullscreen(KEY_F1, alt()));
}

// Each call appends to the same vector, so the final comparison checks the order too, and that
// both UTF-8 bytes of the accented letter were dropped without disturbing the text around them.
TEST(KeyBytesText, OnlyPrintableAsciiReachesTheConsole) {
    std::vector<uint8_t> bytes;
    console_bytes_for_text("a", bytes);
    console_bytes_for_text("Z~", bytes);
    console_bytes_for_text("\xC3\xA9", bytes);  // é: no console byte
    console_bytes_for_text(" ", bytes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'a', 'Z', '~', ' '}));
}

}  // namespace

}  // namespace brimsett
