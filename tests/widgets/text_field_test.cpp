// Text fields on the screen of the test double: their look, the keys that
// edit them, the press that places the caret, and the scrolling and
// clipping of text wider than the field. The "simple" set is one pixel thick
// and the glyphs are 4 × 8, so a field 16 wide is 12 high, its text starts
// at (3, 2) and 10 pixels of it can be seen.
#include <brimsett/widgets/text_field.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <brimsett/win/keyboard.h>
#include <brimsett/win/message.h>

#include "support/toolkit_fixture.h"

namespace brimsett {
namespace {

constexpr uint8_t EDGE = 20;            // the edges of both looks
constexpr uint8_t PRESSED_CORNER = 22;  // the sunken look's corners

void write_toolkit_files() {
    write_border_set("simple", {1, 1, 1, 1, EDGE, 21, PRESSED_CORNER, 23});
    write_border_set("title", {1, 1, 1, 1, 50, 51, 52, 53});
    write_border_set("uline", {1, 1, 1, 1, 30, 31, 32, 33});
    write_border_set("push", {1, 1, 1, 1, 40, 41, 42, 43});
    write_flat_bmp("brimsett.dat/desktop.bmp", 4, 4, 60);
    write_flat_bmp("brimsett.dat/resize.bmp", 6, 6, 70);
    write_test_font(4, 8);
}

// The window as the screen shows it: 'c' a sunken corner, 'e' an edge, '.'
// white, '#' black, '?' anything else.
std::vector<std::string> picture_of(Window* window) {
    const std::map<int, char> legend = {{PRESSED_CORNER, 'c'}, {EDGE, 'e'}, {0, '.'}, {215, '#'}};
    return window_picture(window, legend);
}

int commands = 0;
void count_commands(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND) ++commands;
}

class TextFields : public ToolkitTest {
   protected:
    Window* field = nullptr;

    void SetUp() override {
        start_window_system(write_toolkit_files);
        commands = 0;
    }
    void make(const char* text, int16_t width = 16) {
        field = on_root(create_text_field(width, text), 100, 100);
        add_handler(field, 0, count_commands);
    }
    // Clicks the field at (x, y) of its own, which gives it the focus.
    void click(int16_t x, int16_t y) {
        move_to(static_cast<int16_t>(100 + x), static_cast<int16_t>(100 + y));
        press();
        release();
    }
    // Delivers keys as the main loop does: each character of text, or the
    // extended keys' scan codes; returns whether each was taken.
    std::vector<uint16_t> type(const std::string& text) {
        std::vector<uint16_t> taken;
        for (char c : text) taken.push_back(key(static_cast<uint8_t>(c), 0));
        deliver_messages();
        return taken;
    }
    uint16_t key(uint8_t character, uint8_t scan_code) {
        KeyEvent event{character, scan_code, 0};
        deliver_key(&event);
        return event.taken;
    }
    void keys(std::initializer_list<uint8_t> scan_codes) {
        for (uint8_t scan_code : scan_codes) key(0, scan_code);
        deliver_messages();
    }
};

TEST_F(TextFields, ShowsItsTextInASunkenFrameAndTheCaretWhileItHasTheFocus) {
    make("ab");
    EXPECT_EQ(field->height, 12);
    EXPECT_EQ(picture_of(field), (std::vector<std::string>{
                                     "ceeeeeeeeeeeeeec",
                                     "e..............e",
                                     "e..##..#.......e",
                                     "e..#...##......e",
                                     "e..#...#.......e",
                                     "e..#...#.......e",
                                     "e..#...#.......e",
                                     "e..##..##......e",
                                     "e..##..##......e",
                                     "e..#...#.......e",
                                     "e..............e",
                                     "ceeeeeeeeeeeeeec",
                                 }));
    click(14, 5);  // beyond the text: the caret goes to its end
    ASSERT_EQ(get_focus(), field);
    EXPECT_EQ(text_field_caret(field), 2);
    EXPECT_EQ(picture_of(field), (std::vector<std::string>{
                                     "ceeeeeeeeeeeeeec",
                                     "e..............e",
                                     "e..##..#..#....e",
                                     "e..#...##.#....e",
                                     "e..#...#..#....e",
                                     "e..#...#..#....e",
                                     "e..#...#..#....e",
                                     "e..##..##.#....e",
                                     "e..##..##.#....e",
                                     "e..#...#..#....e",
                                     "e..............e",
                                     "ceeeeeeeeeeeeeec",
                                 }));
    focus_on_press(root_window());  // a press elsewhere: the caret goes
    EXPECT_EQ(get_focus(), nullptr);
    EXPECT_EQ(picture_of(field)[2], "e..##..#.......e");
    EXPECT_TRUE(screen_is_full_repaint());
}

// A new field's caret stands at the end of its text, scrolled into sight.
// With the caret at the start, text beyond the inside is cut at the frame,
// whose right edge the fourth glyph would cover; at the end again, the first
// glyphs are gone.
TEST_F(TextFields, LongTextIsClippedToTheInsideAndScrollsToTheCaret) {
    make("abcdefgh");
    click(1, 5);
    EXPECT_EQ(text_field_caret(field), 5) << "the press was on the sixth glyph, scrolled";
    keys({SCAN_HOME});
    EXPECT_EQ(text_field_caret(field), 0);
    EXPECT_EQ(picture_of(field), (std::vector<std::string>{
                                     "ceeeeeeeeeeeeeec",
                                     "e..............e",
                                     "e.###..#...##..e",
                                     "e.##...##..##..e",
                                     "e.##...#...#...e",
                                     "e.##...#...#...e",
                                     "e.##...#...#...e",
                                     "e.###..##..##..e",
                                     "e.###..##..##..e",
                                     "e.##...#...#...e",
                                     "e..............e",
                                     "ceeeeeeeeeeeeeec",
                                 }));
    keys({SCAN_END});
    EXPECT_EQ(picture_of(field), (std::vector<std::string>{
                                     "ceeeeeeeeeeeeeec",
                                     "e..............e",
                                     "e#...##..#..#..e",
                                     "e##..##..#..#..e",
                                     "e##..##..#..#..e",
                                     "e#...#...##.#..e",
                                     "e#...#...#..#..e",
                                     "e##..##..##.#..e",
                                     "e##..##..##.#..e",
                                     "e#...#...#..#..e",
                                     "e..............e",
                                     "ceeeeeeeeeeeeeec",
                                 }));
    EXPECT_TRUE(screen_is_full_repaint());
}

struct EditCase {
    const char* name;
    const char* start;
    std::vector<KeyEvent> keys;
    const char* text;
    uint16_t caret;
};

KeyEvent ch(char c) {
    return {static_cast<uint8_t>(c), 0, 0};
}
KeyEvent ex(uint8_t scan_code) {
    return {0, scan_code, 0};
}
const KeyEvent BACKSPACE = {ASCII_BACKSPACE, 0, 0};

class TextFieldEditing : public TextFields, public testing::WithParamInterface<EditCase> {};

TEST_P(TextFieldEditing, KeysChangeTheTextAndMoveTheCaretByWholeCharacters) {
    const EditCase& c = GetParam();
    make(c.start, 60);
    set_focus(field);
    for (KeyEvent k : c.keys) {
        deliver_key(&k);
        EXPECT_EQ(k.taken, 1);
    }
    EXPECT_EQ(std::string(text_field_text(field)), c.text);
    EXPECT_EQ(text_field_caret(field), c.caret);
}

// "é€" is 2 + 3 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldEditing,
    testing::Values(
        EditCase{"TypingGoesInAtTheCaret", "", {ch('x'), ch('y'), ch('z')}, "xyz", 3},
        EditCase{"BackspaceTakesTheCharacterBefore", "abc",
                 {ex(SCAN_LEFT), ex(SCAN_LEFT), BACKSPACE}, "bc", 0},
        EditCase{"DeleteTakesTheCharacterAfter", "abc", {ex(SCAN_HOME), ex(SCAN_DELETE)}, "bc", 0},
        EditCase{"InsertingInTheMiddle", "abc", {ex(SCAN_HOME), ex(SCAN_RIGHT), ch('x')}, "axbc",
                 2},
        EditCase{"BackspaceAtTheStartAndDeleteAtTheEndDoNothing", "ab",
                 {ex(SCAN_DELETE), ex(SCAN_HOME), BACKSPACE}, "ab", 0},
        EditCase{"TheCaretStopsAtBothEnds", "ab",
                 {ex(SCAN_RIGHT), ex(SCAN_LEFT), ex(SCAN_LEFT), ex(SCAN_LEFT), ch('x')}, "xab", 1},
        EditCase{"MultiByteCharactersGoWhole", "\xC3\xA9\xE2\x82\xAC",
                 {ex(SCAN_LEFT), BACKSPACE, ex(SCAN_RIGHT)}, "\xE2\x82\xAC", 3},
        EditCase{"DeleteTakesAWholeCharacter", "\xE2\x82\xAC" "a", {ex(SCAN_HOME), ex(SCAN_DELETE)},
                 "a", 0}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(TextFields, EnterPostsTheCommandAndOtherKeysAreLeftAlone) {
    make("ab");
    set_focus(field);
    EXPECT_EQ(type("\r"), std::vector<uint16_t>{1});
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(key(0, SCAN_UP), 0);
    EXPECT_EQ(key(0, SCAN_F1), 0);
    EXPECT_EQ(key(ASCII_ESCAPE, 0), 0);
    EXPECT_EQ(key(0xE9, 0), 0) << "a byte beyond ASCII is no character of its own";
    EXPECT_STREQ(text_field_text(field), "ab");
    EXPECT_EQ(commands, 1);
}

// Glyphs are 4 wide from x = 3: a press goes to the nearer boundary.
TEST_F(TextFields, APressPutsTheCaretAtTheNearestBoundary) {
    make("abcd", 40);
    for (auto [x, caret] : std::vector<std::pair<int16_t, uint16_t>>{
             {3, 0}, {4, 0}, {5, 1}, {8, 1}, {9, 2}, {17, 4}, {38, 4}, {0, 0}}) {
        click(x, 5);
        EXPECT_EQ(text_field_caret(field), caret) << "press at x " << x;
    }
}

TEST_F(TextFields, TextStopsAtTheLimitOnAWholeCharacter) {
    std::string long_text(TEXT_FIELD_MAX_BYTES - 1, 'a');
    make((long_text + "\xE2\x82\xAC").c_str());
    EXPECT_EQ(std::string(text_field_text(field)), long_text) << "the euro would not fit whole";
    set_focus(field);
    EXPECT_EQ(type("bc"), (std::vector<uint16_t>{1, 1}));
    EXPECT_EQ(std::string(text_field_text(field)), long_text + "b");
    set_text_field_text(field, "new");
    EXPECT_STREQ(text_field_text(field), "new");
    EXPECT_EQ(text_field_caret(field), 3);
    EXPECT_EQ(commands, 0);
}

}  // namespace
}  // namespace brimsett
