// Browser key presses as console bytes: KeyboardEvent codes to key usages,
// typing against keys, and which presses the browser keeps for itself.
#include <brimsett/platform/web/browser_keys.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimsett {

namespace {

// A KeyboardEvent code and the usage it must map to; 0 stands for a code with no usage.
struct CodeCase {
    const char* code;
    int usage;  // USB HID usage
};

class CodeUsage : public testing::TestWithParam<CodeCase> {};

TEST_P(CodeUsage, CodeNamesItsKey) {
    EXPECT_EQ(hid_usage_for_code(GetParam().code), GetParam().usage) << GetParam().code;
}

// The ends of the numbered runs, where a slip by one would show. Letters run from 04h to 1Dh, 26
// of them. Digits and keypad digits start at 1 and put 0 last: Digit1 is 1Eh and Digit0 nine
// further on, at 27h. Past the ends, and for names with a character too many or in the wrong case,
// the answer is 0.
INSTANTIATE_TEST_SUITE_P(
    Codes, CodeUsage,
    testing::Values(CodeCase{"KeyA", 0x04}, CodeCase{"KeyZ", 0x1D}, CodeCase{"Digit1", 0x1E},
                    CodeCase{"Digit0", 0x27}, CodeCase{"Numpad1", 0x59}, CodeCase{"Numpad0", 0x62},
                    CodeCase{"F1", 0x3A}, CodeCase{"F12", 0x45}, CodeCase{"ArrowUp", 0x52},
                    CodeCase{"ArrowLeft", 0x50}, CodeCase{"Enter", 0x28},
                    CodeCase{"NumpadEnter", 0x58}, CodeCase{"NumpadDecimal", 0x63},
                    // Names that only look like the numbered runs.
                    CodeCase{"F13", 0}, CodeCase{"F0", 0}, CodeCase{"Keya", 0},
                    CodeCase{"KeyAB", 0}, CodeCase{"Digit", 0}, CodeCase{"Digit10", 0},
                    CodeCase{"", 0}, CodeCase{"ShiftLeft", 0}));

// Builds a press from the key's place on the keyboard (code) and what the user's layout makes of
// it (key). The modifiers keep the defaults of BrowserKeyPress, and the cases rely on those being
// off.
BrowserKeyPress press(const char* code, const char* key) {
    BrowserKeyPress p;
    p.code = code;
    p.key = key;
    return p;
}
// This and the helpers below take the press by value and return the changed copy, so they nest:
// with_shift inside on_a_page_giving_tab sets both flags on one press.
BrowserKeyPress with_shift(BrowserKeyPress p) {
    p.shift = true;
    return p;
}
BrowserKeyPress with_ctrl(BrowserKeyPress p) {
    p.ctrl = true;
    return p;
}
BrowserKeyPress with_alt(BrowserKeyPress p) {
    p.alt = true;
    return p;
}
// Unlike its neighbours, sets no modifier key but a choice of the page.
BrowserKeyPress on_a_page_giving_tab(BrowserKeyPress p) {
    p.tab_is_programs = true;
    return p;
}
BrowserKeyPress with_meta(BrowserKeyPress p) {
    p.meta = true;
    return p;
}

struct KeyCase {
    // Becomes the end of the test's name, so GoogleTest needs it unique and free of spaces and
    // punctuation.
    const char* name;
    BrowserKeyPress press;
    // The bytes in the order they are put in the console, empty if the press gives none. Arrow and
    // function keys give two, 00h and then a code: Up is 00h, 48h.
    std::vector<uint8_t> console;
    // Independent of the bytes: F5 gives bytes yet stays with the browser, F11 gives none yet is
    // kept from it.
    bool prevent_default;
    bool toggle_fullscreen;
};

class KeyAction : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyAction, PressReachesTheConsoleOrTheBrowser) {
    const KeyCase& c = GetParam();
    BrowserKeyAction action = browser_key_action(c.press);
    EXPECT_EQ(action.console, c.console);
    EXPECT_EQ(action.prevent_default, c.prevent_default);
    EXPECT_EQ(action.toggle_fullscreen, c.toggle_fullscreen);
}

// Where place and meaning differ, the key decides: KeyQ with "a" types a, and Numpad8 gives 8 or
// Up. Ctrl keeps the low five bits of the letter, so r, 72h, becomes 12h. The function at the end
// names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyAction,
    testing::Values(
        // The game's keys, which the browser would otherwise act on.
        KeyCase{"F1", press("F1", "F1"), {0x00, 0x3B}, true, false},
        KeyCase{"Up", press("ArrowUp", "ArrowUp"), {0x00, 0x48}, true, false},
        KeyCase{"Down", press("ArrowDown", "ArrowDown"), {0x00, 0x50}, true, false},
        KeyCase{"Left", press("ArrowLeft", "ArrowLeft"), {0x00, 0x4B}, true, false},
        KeyCase{"Right", press("ArrowRight", "ArrowRight"), {0x00, 0x4D}, true, false},
        KeyCase{"PageDown", press("PageDown", "PageDown"), {0x00, 0x51}, true, false},
        // Typing follows the user's layout: the key's meaning, not its place.
        KeyCase{"Letter", press("KeyA", "a"), {'a'}, true, false},
        KeyCase{"LetterOfAnotherLayout", press("KeyQ", "a"), {'a'}, true, false},
        KeyCase{"ShiftedDigit", with_shift(press("Digit1", "!")), {'!'}, true, false},
        KeyCase{"Space", press("Space", " "), {' '}, true, false},
        KeyCase{"KeypadDigit", press("Numpad8", "8"), {'8'}, true, false},
        KeyCase{"KeypadWithoutNumLock", press("Numpad8", "ArrowUp"), {0x00, 0x48}, true, false},
        KeyCase{"ShiftedKeypad", with_shift(press("Numpad8", "ArrowUp")), {0x00, 0x48}, true,
                false},
        KeyCase{"Enter", press("Enter", "Enter"), {0x0D}, true, false},
        KeyCase{"NonAsciiCharacter", press("Quote", "\xC3\xA9"), {}, false, false},
        // The browser's own shortcuts still give their console bytes.
        KeyCase{"CtrlR", with_ctrl(press("KeyR", "r")), {0x12}, false, false},
        KeyCase{"AltX", with_alt(press("KeyX", "x")), {0x00, 0x2D}, false, false},
        KeyCase{"F5", press("F5", "F5"), {0x00, 0x3F}, false, false},
        KeyCase{"F12", press("F12", "F12"), {0x00, 0x86}, false, false},
        KeyCase{"Tab", press("Tab", "Tab"), {0x09}, false, false},
        KeyCase{"ShiftTab", with_shift(press("Tab", "Tab")), {0x00, 0x0F}, false, false},
        // A page that gives Tab to the program keeps the browser's focus where it is.
        KeyCase{"TabOfTheProgram", on_a_page_giving_tab(press("Tab", "Tab")), {0x09}, true, false},
        KeyCase{"ShiftTabOfTheProgram", on_a_page_giving_tab(with_shift(press("Tab", "Tab"))),
                {0x00, 0x0F}, true, false},
        KeyCase{"CtrlTabStaysTheBrowsers", on_a_page_giving_tab(with_ctrl(press("Tab", "Tab"))),
                {0x09}, false, false},
        KeyCase{"MetaA", with_meta(press("KeyA", "a")), {}, false, false},
        // Full screen is the page's.
        KeyCase{"F11", press("F11", "F11"), {}, true, true},
        KeyCase{"AltEnter", with_alt(press("Enter", "Enter")), {}, true, true},
        // Keys that put nothing in the console are left alone.
        KeyCase{"Shift", with_shift(press("ShiftLeft", "Shift")), {}, false, false},
        KeyCase{"UnknownCode", press("Lang1", "HangulMode"), {}, false, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace brimsett
