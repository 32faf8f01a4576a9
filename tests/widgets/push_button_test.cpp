#include <brimsett/widgets/push_button.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/paint.h>

#include "support/toolkit_fixture.h"

namespace brimsett {

namespace {

// The "push" set's four sides differ in thickness (UNEVEN_TOP and so on).
// The shared edges carry NORMAL_EDGE in both looks, so the looks differ in
// their corners and centres.
constexpr uint8_t NORMAL_EDGE = 40;
constexpr uint8_t NORMAL_CENTRE = 41;
constexpr uint8_t PRESSED_EDGE = 42;
constexpr uint8_t PRESSED_CENTRE = 43;
constexpr uint8_t PICTURE = 120;
constexpr uint8_t COVER = 130;

void write_toolkit_files() {
    write_border_set("simple", {2, 2, 2, 2, 20, 21, 22, 23});
    write_border_set("title", {1, 1, 1, 1, 50, 51, 52, 53});
    write_border_set("uline", {2, 2, 2, 2, 30, 31, 32, 33});
    write_border_set("push",
                     uneven_sides(NORMAL_EDGE, NORMAL_CENTRE, PRESSED_EDGE, PRESSED_CENTRE));
    write_flat_bmp("brimsett.dat/desktop.bmp", 4, 4, 60);
    write_flat_bmp("brimsett.dat/resize.bmp", 6, 6, 70);
    write_test_font(4, 8);
}

// What MSG_COMMAND found when it reached the application's handler.
struct Command {
    Window* button;
    bool drawn_normal;  // the button's corner in the normal look by then
};
std::vector<Command> commands;

void command_recorder(void* data, uint16_t code, void*) {
    if (code != MSG_COMMAND) return;
    auto* button = static_cast<Window*>(data);
    commands.push_back({button, pixel_of(button, 0, 0) == NORMAL_EDGE});
}

void cover_handler(void* data, uint16_t code, void* param) {
    auto* window = static_cast<Window*>(data);
    if (code == MSG_PAINT)
        dc_fill_rect(static_cast<DrawContext*>(param), 0, 0, window->width, window->height, COVER);
}

bool drawn_pressed(Window* button) {
    return pixel_of(button, 0, 0) == PRESSED_EDGE &&
           pixel_of(button, button->width - 1, button->height - 1) == PRESSED_EDGE;
}
bool drawn_normal(Window* button) {
    return pixel_of(button, 0, 0) == NORMAL_EDGE &&
           pixel_of(button, button->width - 1, button->height - 1) == NORMAL_EDGE;
}

class PushButtons : public ToolkitTest {
   protected:
    Window* button = nullptr;
    Window* content = nullptr;

    // A button round a 40 × 20 picture, at screen (100, 100). The picture's
    // top-left pixel is transparent.
    void SetUp() override {
        start_window_system(write_toolkit_files);
        commands.clear();

        Bitmap* picture = create_bitmap(40, 20);
        for (int i = 0; i < 40 * 20; i++) picture->pixels[i] = PICTURE;
        picture->pixels[0] = TRANSPARENT_INDEX;
        content = create_image(picture);
        button = on_root(create_push_button(content), 100, 100);
        add_handler(button, 0, command_recorder);
    }

    void to_button() { move_to(120, 110); }
    void off_button() { move_to(200, 200); }
};

TEST_F(PushButtons, FramesItsContentInTheNormalLook) {
    EXPECT_EQ(button->width, UNEVEN_LEFT + 40 + UNEVEN_RIGHT);
    EXPECT_EQ(button->height, UNEVEN_TOP + 20 + UNEVEN_BOTTOM);
    EXPECT_EQ(window_parent(content), button);
    EXPECT_EQ(content->x, UNEVEN_LEFT);
    EXPECT_EQ(content->y, UNEVEN_TOP);
    EXPECT_EQ(get_accepts_pointer(content), 0);
    EXPECT_TRUE(drawn_normal(button));
    EXPECT_EQ(pixel_of(button, UNEVEN_LEFT + 1, UNEVEN_TOP), PICTURE);
    // Through the transparent pixel.
    EXPECT_EQ(pixel_of(button, UNEVEN_LEFT, UNEVEN_TOP), NORMAL_CENTRE);
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(PushButtons, ClickShowsThePressedLookAndIssuesOneCommand) {
    to_button();
    press();
    EXPECT_TRUE(drawn_pressed(button));
    // The content keeps its background and its place.
    EXPECT_EQ(pixel_of(button, UNEVEN_LEFT, UNEVEN_TOP), NORMAL_CENTRE);
    EXPECT_EQ(pixel_of(button, UNEVEN_LEFT + 1, UNEVEN_TOP), PICTURE);
    EXPECT_TRUE(commands.empty());

    release();
    EXPECT_TRUE(drawn_normal(button));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].button, button);
    EXPECT_TRUE(commands[0].drawn_normal);
    EXPECT_EQ(get_capture(), nullptr);
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(PushButtons, PressedLookFollowsThePointerWhileHeld) {
    to_button();
    press();
    off_button();
    EXPECT_TRUE(drawn_normal(button));
    move_to(110, 120);
    EXPECT_TRUE(drawn_pressed(button));
    release();
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_TRUE(drawn_normal(button));
}

TEST_F(PushButtons, ReleaseOffTheButtonIssuesNothing) {
    to_button();
    press();
    off_button();
    release();
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(drawn_normal(button));
    EXPECT_EQ(get_capture(), nullptr);
    EXPECT_TRUE(screen_is_full_repaint());
}

// The right half of the button lies under another window: over it the
// pointer is off the button.
TEST_F(PushButtons, CoveredPartCountsAsOffTheButton) {
    Window* cover = create_window(0, 0, 30, 40);
    add_handler(cover, 0, cover_handler);
    on_root(cover, 123, 90);
    move_to(110, 110);
    press();
    EXPECT_EQ(pixel_of(button, 0, 0), PRESSED_EDGE);
    move_to(130, 110);
    EXPECT_EQ(pixel_of(button, 0, 0), NORMAL_EDGE);
    release();
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(screen_is_full_repaint());
}

// After a click the pointer-inside flag still holds 1. A press elsewhere
// followed by a release that reaches the button in the same packet as the
// move onto it must not be taken for a click.
TEST_F(PushButtons, ReleaseOverAButtonPressedElsewhereIssuesNothing) {
    to_button();
    press();
    release();
    ASSERT_EQ(commands.size(), 1u);

    off_button();
    press();
    move_and_set_button(120, 110, 0);
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_TRUE(drawn_normal(button));
    EXPECT_EQ(get_capture(), nullptr);
}

}  // namespace

}  // namespace brimsett
