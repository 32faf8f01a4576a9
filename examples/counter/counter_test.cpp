// The counter as a whole program on the test double: clicks on its button
// and its menu change the number on the screen.
#include "counter.h"

#include <brimsett/gfx/display.h>

#include "example_test.h"

using namespace brimsett;

namespace {

class CounterTest : public ExampleTest {
   protected:
    void SetUp() override {
        start_toolkit();
        counter_ = create_counter(200, 160);
        ASSERT_EQ(run_until_idle(), 1);
    }
    const char* shown() const { return static_cast<LabelData*>(counter_.number->data)->text; }
    // The strokes the screen shows in the tally: each a black column 2 wide,
    // one every 4 pixels.
    int strokes_shown() const {
        int16_t x = 0, y = 0;
        window_to_screen(counter_.tally, &x, &y);
        int strokes = 0;
        for (int column = 0; column < counter_.tally->width; ++column) {
            bool black = fake_screen_pixel(x + column, y) == BLACK_INDEX;
            if (black && column % 4 == 1 && fake_screen_pixel(x + column + 1, y) == BLACK_INDEX)
                ++strokes;
        }
        return strokes;
    }
    // Opens File in the menu bar, then chooses the item.
    void choose(Window* item) {
        click_window(first_child(top_menu(window_parent(item))));
        click_window(item);
    }
    Counter counter_{};
};

TEST_F(CounterTest, StartsAtZero) {
    EXPECT_STREQ(shown(), "0");
    EXPECT_TRUE(screen_shows_label(counter_.number));
    EXPECT_EQ(strokes_shown(), 0);
}

// guide: three clicks
TEST_F(CounterTest, EachClickAddsOne) {
    for (int i = 0; i < 3; ++i) click_window(counter_.button);
    EXPECT_STREQ(shown(), "3");
    EXPECT_TRUE(screen_shows_label(counter_.number));
    EXPECT_EQ(strokes_shown(), 3);
}
// guide: end

TEST_F(CounterTest, ResetShowsZeroAgain) {
    for (int i = 0; i < 3; ++i) click_window(counter_.button);
    choose(counter_.reset_item);
    EXPECT_STREQ(shown(), "0");
    EXPECT_TRUE(screen_shows_label(counter_.number));
    EXPECT_EQ(strokes_shown(), 0);
    click_window(counter_.button);
    EXPECT_STREQ(shown(), "1");
    EXPECT_EQ(strokes_shown(), 1);
}

// The fifth stroke goes across the four before it; the label grows a digit.
TEST_F(CounterTest, TenClicksMakeTwoGroupsAndTwoDigits) {
    for (int i = 0; i < 10; ++i) click_window(counter_.button);
    EXPECT_STREQ(shown(), "10");
    EXPECT_TRUE(screen_shows_label(counter_.number));
    EXPECT_EQ(strokes_shown(), 8);
    int16_t x = 0, y = counter_.tally->height / 2;
    window_to_screen(counter_.tally, &x, &y);
    for (int column : {0, 15, 20, 35}) {
        EXPECT_NE(fake_screen_pixel(x + column, y), fake_screen_pixel(x + column, y - 4))
            << "no stroke across at column " << column;
    }
}

TEST_F(CounterTest, ExitEndsTheLoop) {
    click_window(first_child(top_menu(window_parent(counter_.exit_item))));
    int16_t x = counter_.exit_item->width / 2, y = counter_.exit_item->height / 2;
    ASSERT_EQ(window_to_screen(counter_.exit_item, &x, &y), 1);
    fake_click_at(x, y);
    EXPECT_EQ(run_until_idle(), 0);
}

TEST_F(CounterTest, ClosingTheWindowEndsTheLoop) {
    close_posts_command(counter_.exit_item);
    fake_close_window();
    EXPECT_EQ(run_until_idle(), 0);
}

}  // namespace
