// Check boxes on the screen of the test double: their look checked or not,
// with the focus or without, the click and the Space key that toggle them,
// and the command each toggle posts. The "simple" set is one pixel thick,
// so the square is 11 × 11; glyphs are 4 × 8.
#include <brimsett/widgets/check_box.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <brimsett/widgets/panel.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/keyboard.h>

#include "support/toolkit_fixture.h"

namespace brimsett {
namespace {

// The values are arbitrary but distinct, so a pixel's value alone tells which part of the picture
// was painted there.
constexpr uint8_t EDGE = 20;
constexpr uint8_t PRESSED_CORNER = 22;
constexpr uint8_t GROUND = 80;  // what the parent paints under its children

void write_toolkit_files() {
    // Four sides one pixel thick, then four colours. EDGE paints the edges and PRESSED_CORNER the
    // corners of the pressed look, which is the one the square shows.
    write_border_set("simple", {1, 1, 1, 1, EDGE, 21, PRESSED_CORNER, 23});
    write_border_set("title", {1, 1, 1, 1, 50, 51, 52, 53});
    write_border_set("uline", {1, 1, 1, 1, 30, 31, 32, 33});
    write_border_set("push", {1, 1, 1, 1, 40, 41, 42, 43});
    write_flat_bmp("brimsett.dat/desktop.bmp", 4, 4, 60);
    write_flat_bmp("brimsett.dat/resize.bmp", 6, 6, 70);
    write_test_font(4, 8);
}

// A parent that paints GROUND, itself and under its children.
void ground_handler(void* data, uint16_t code, void* param) {
    auto* window = static_cast<Window*>(data);
    // The parameter is a draw context for these two codes, so the cast stays behind the test.
    if (code == MSG_PAINT || code == MSG_PAINT_BACKGROUND)
        dc_fill_rect(static_cast<DrawContext*>(param), 0, 0, window->width, window->height, GROUND);
}

// ' ' the parent's ground, 'c' a sunken corner, 'e' an edge, '.' white, '#'
// black, '?' anything else.
std::vector<std::string> picture_of(Window* window) {
    // Colours 21 and 23 of the "simple" set are left out on purpose: if either showed inside the
    // square, it would come out as '?' and fail the comparison.
    const std::map<int, char> legend = {
        {GROUND, ' '}, {PRESSED_CORNER, 'c'}, {EDGE, 'e'}, {0, '.'}, {215, '#'}};
    return window_picture(window, legend);
}

// File-level state, because the handler is a plain function that receives just the window, the
// code and the parameter.
int commands = 0;
bool checked_at_command = false;
void count_commands(void* data, uint16_t code, void*) {
    if (code != MSG_COMMAND) return;
    ++commands;
    // Read while the command is being handled, which proves that the box already holds its new
    // state by then. The value means something only after a command has been counted.
    checked_at_command = check_box_checked(static_cast<Window*>(data)) != 0;
}

class CheckBoxes : public ToolkitTest {
   protected:
    Window* box = nullptr;
    Window* parent = nullptr;

    // The box "a" at (10, 10) of a parent at screen (100, 100).
    void SetUp() override {
        start_window_system(write_toolkit_files);
        commands = 0;
        parent = create_window(0, 0, 60, 40);
        add_handler(parent, 0, ground_handler);
        box = create_check_box("a", 0);
        add_handler(box, 0, count_commands);
        place_child(box, parent, 10, 10);
        on_root(parent, 100, 100);
    }
    // Takes box coordinates. The parent's 100 plus the box's 10 gives 110, so (15, 5) is pressed
    // at screen (125, 115). The button stays down until the test calls release().
    void press_at(int16_t x, int16_t y) {
        move_to(static_cast<int16_t>(110 + x), static_cast<int16_t>(110 + y));
        press();
    }
    // Returns the event's taken mark: 1 when the box used the key, 0 when it left it alone.
    // Messages are delivered before returning, so a command posted by the key is already counted.
    uint16_t key(uint8_t character, uint8_t scan_code = 0) {
        KeyEvent event{character, scan_code, 0};
        deliver_key(&event);
        deliver_messages();
        return event.taken;
    }
};

TEST_F(CheckBoxes, ShowsTheSquareAndTheCaptionAndTheTickWhenChecked) {
    // 11 for the square, 4 of gap, then the 4-pixel glyph with one column on either side for the
    // focus outline: 11 + 4 + 1 + 4 + 1 = 21. The square sets the height, as the outlined caption
    // needs only 8 + 2 = 10 rows.
    EXPECT_EQ(box->width, 21);
    EXPECT_EQ(box->height, 11);
    EXPECT_EQ(picture_of(box), (std::vector<std::string>{
                                   "ceeeeeeeeec          ",
                                   "e.........e     ##   ",
                                   "e.........e     #    ",
                                   "e.........e     #    ",
                                   "e.........e     #    ",
                                   "e.........e     #    ",
                                   "e.........e     ##   ",
                                   "e.........e     ##   ",
                                   "e.........e     #    ",
                                   "e.........e          ",
                                   "ceeeeeeeeec          ",
                               }));
    // Any nonzero argument means checked, and the state reads back as exactly 1.
    set_check_box_checked(box, 7);
    EXPECT_EQ(check_box_checked(box), 1);
    set_focus(box);
    // The focus outline runs round columns 15 to 20 and rows 0 to 9, with a dot wherever column
    // plus row is odd: 15 + 0 at the top left, 20 + 1 at the right. The caption's own pixels stay
    // as they were.
    EXPECT_EQ(picture_of(box), (std::vector<std::string>{
                                   "ceeeeeeeeec    # # # ",
                                   "e.........e     ##  #",
                                   "e.......#.e    ##    ",
                                   "e......##.e     #   #",
                                   "e.#...##..e    ##    ",
                                   "e.##.##...e     #   #",
                                   "e..###....e    ###   ",
                                   "e...#.....e     ##  #",
                                   "e.........e    ##    ",
                                   "e.........e     # # #",
                                   "ceeeeeeeeec          ",
                               }));
    EXPECT_EQ(commands, 0) << "setting the state is no command";
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(CheckBoxes, AClickTogglesItGivesItTheFocusAndPostsOneCommand) {
    press_at(15, 5);  // on the caption
    EXPECT_EQ(get_focus(), box);
    EXPECT_EQ(check_box_checked(box), 0) << "the press alone toggles nothing";
    release();
    EXPECT_EQ(check_box_checked(box), 1);
    EXPECT_EQ(commands, 1);
    EXPECT_TRUE(checked_at_command);
    EXPECT_EQ(get_capture(), nullptr);
    press_at(3, 3);  // on the square
    release();
    EXPECT_EQ(check_box_checked(box), 0);
    EXPECT_EQ(commands, 2);
    EXPECT_FALSE(checked_at_command);
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(CheckBoxes, AReleaseOffTheBoxTogglesNothing) {
    press_at(3, 3);
    // The parent covers 100 to 159 across and 100 to 139 down, so this point is outside both
    // windows. The release must still end the capture.
    move_to(200, 200);
    release();
    EXPECT_EQ(check_box_checked(box), 0);
    EXPECT_EQ(commands, 0);
    EXPECT_EQ(get_capture(), nullptr);
}

TEST_F(CheckBoxes, SpaceTogglesItWhileItHasTheFocusAndOtherKeysAreLeftAlone) {
    EXPECT_EQ(key(' '), 0) << "without the focus the box hears no key";
    EXPECT_EQ(check_box_checked(box), 0);
    set_focus(box);
    EXPECT_EQ(key(' '), 1);
    EXPECT_EQ(check_box_checked(box), 1);
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(key('x'), 0);
    EXPECT_EQ(key(ASCII_ENTER), 0);
    // A key without a character: the character is 0 and the scan code alone names it.
    EXPECT_EQ(key(0, SCAN_LEFT), 0);
    EXPECT_EQ(check_box_checked(box), 1);
    EXPECT_EQ(commands, 1);
}

}  // namespace
}  // namespace brimsett
