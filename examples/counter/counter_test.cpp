// The counter as a whole program on the test double: clicks on its button
// and its menu change the number on the screen.
#include "counter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <brimsett/gfx/display.h>
#include <brimsett/testing/program_test.h>
#include <brimsett/widgets/check_box.h>
#include <brimsett/widgets/menu.h>
#include <brimsett/widgets/text_field.h>
#include <brimsett/widgets/toolkit.h>
#include <brimsett/win/keyboard.h>

using namespace brimsett;

namespace {

// Each test in a play folder of its own, the test double as the machine.
class CounterTest : public testing::Test {
   protected:
    PlayFolder folder_{BRIMSETT_DATA_DIR};
    void SetUp() override {
        start_toolkit();
        counter_ = create_counter(200, 160);
        ASSERT_EQ(run_until_idle(), 1);
    }
    const char* shown() const { return label_text(counter_.number); }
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
    // Whether the group of five at group (0 for the first) shows its fifth
    // stroke: a red bar across the middle of the tally from the group's first
    // column to past its fourth stroke, and nothing red in the gap after it.
    bool crossed(int group) const {
        int16_t x = static_cast<int16_t>(group * 20), y = counter_.tally->height / 2;
        window_to_screen(counter_.tally, &x, &y);
        const uint16_t red = rgb_to_index(204, 0, 0);
        for (int column = 0; column < 16; ++column)
            if (fake_screen_pixel(x + column, y) != red) return false;
        for (int column = 16; column < 20; ++column)
            if (fake_screen_pixel(x + column, y) == red) return false;
        return true;
    }
    // Opens File in the menu bar, then chooses the item.
    void choose(Window* item) {
        ASSERT_TRUE(click_window(first_child(top_menu(window_parent(item)))));
        ASSERT_TRUE(click_window(item));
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
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click_window(counter_.button));
    EXPECT_STREQ(shown(), "3");
    EXPECT_TRUE(screen_shows_label(counter_.number));
    EXPECT_EQ(strokes_shown(), 3);
}
// guide: end

TEST_F(CounterTest, ResetShowsZeroAgain) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click_window(counter_.button));
    choose(counter_.reset_item);
    EXPECT_STREQ(shown(), "0");
    EXPECT_TRUE(screen_shows_label(counter_.number));
    EXPECT_EQ(strokes_shown(), 0);
    ASSERT_TRUE(click_window(counter_.button));
    EXPECT_STREQ(shown(), "1");
    EXPECT_EQ(strokes_shown(), 1);
}

// The fifth stroke goes across the four before it; the label grows a digit.
TEST_F(CounterTest, TenClicksMakeTwoGroupsAndTwoDigits) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(click_window(counter_.button));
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

// Four clicks are four strokes standing; the fifth crosses them and the
// sixth starts a new group.
TEST_F(CounterTest, OnlyTheFifthClickCrossesTheGroup) {
    struct Step {
        int clicks;
        int standing;
        bool first_crossed;
    };
    for (Step step : {Step{4, 4, false}, Step{5, 4, true}, Step{6, 5, true}}) {
        while (std::atol(shown()) < step.clicks) ASSERT_TRUE(click_window(counter_.button));
        EXPECT_EQ(strokes_shown(), step.standing) << step.clicks << " clicks";
        EXPECT_EQ(crossed(0), step.first_crossed) << step.clicks << " clicks";
        EXPECT_FALSE(crossed(1)) << step.clicks << " clicks";
    }
}

// A click on the field gives it the keys; its caret goes to the end of "1".
TEST_F(CounterTest, ATypedStepIsAddedByTheButtonAndByEnter) {
    ASSERT_TRUE(click_window(counter_.step));
    fake_type_bytes({ASCII_BACKSPACE, '5'});
    ASSERT_EQ(run_until_idle(), 1);
    EXPECT_STREQ(text_field_text(counter_.step), "5");
    ASSERT_TRUE(click_window(counter_.button));
    EXPECT_STREQ(shown(), "5");
    ASSERT_TRUE(click_window(counter_.step));
    fake_type_bytes({ASCII_ENTER});
    ASSERT_EQ(run_until_idle(), 1);
    EXPECT_STREQ(shown(), "10");
    EXPECT_TRUE(screen_shows_label(counter_.number));
    EXPECT_EQ(strokes_shown(), 8);
}

TEST_F(CounterTest, AStepThatIsNoWholeNumberAddsNothing) {
    ASSERT_TRUE(click_window(counter_.step));
    fake_type_bytes({'x'});
    ASSERT_EQ(run_until_idle(), 1);
    ASSERT_TRUE(click_window(counter_.button));
    EXPECT_STREQ(text_field_text(counter_.step), "1x");
    EXPECT_STREQ(shown(), "0");
}

TEST_F(CounterTest, TheCheckBoxHidesAndShowsTheTally) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click_window(counter_.button));
    ASSERT_TRUE(click_window(counter_.show_tally));
    EXPECT_EQ(check_box_checked(counter_.show_tally), 0);
    EXPECT_EQ(get_visible(counter_.tally), 0);
    EXPECT_EQ(strokes_shown(), 0);
    fake_type_bytes({' '});  // the click gave the box the focus
    ASSERT_EQ(run_until_idle(), 1);
    EXPECT_EQ(check_box_checked(counter_.show_tally), 1);
    EXPECT_EQ(strokes_shown(), 3);
}

// F1 and the arrows, which the field leaves, are still the loop's; the
// letters around them go into the field.
TEST_F(CounterTest, WhileTheFieldHasTheKeysF1StillWritesTheScreen) {
    ASSERT_TRUE(click_window(counter_.step));
    fake_type_bytes({'2'});
    fake_press_extended_key(SCAN_F1);
    fake_type_bytes({'3'});
    ASSERT_EQ(run_until_idle(), 1);
    EXPECT_STREQ(text_field_text(counter_.step), "123");
    EXPECT_TRUE(std::filesystem::exists("screen.bmp"));
}

// The state goes with each counter's handlers.
TEST_F(CounterTest, TwoCountersKeepTwoCounts) {
    Counter other = create_counter(200, 20);
    ASSERT_EQ(run_until_idle(), 1);
    ASSERT_TRUE(click_window(other.button));
    ASSERT_TRUE(click_window(other.button));
    ASSERT_TRUE(click_window(counter_.button));
    EXPECT_STREQ(label_text(other.number), "2");
    EXPECT_STREQ(shown(), "1");
}

TEST_F(CounterTest, ExitEndsTheLoop) {
    ASSERT_TRUE(click_window(first_child(top_menu(window_parent(counter_.exit_item)))));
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
