// The helpers of programs' tests, on the toolkit's own resources: the play
// folder, the click and the check of a label, including where they must
// answer no.
#include <brimsett/testing/program_test.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <brimsett/gfx/display.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/push_button.h>
#include <brimsett/widgets/toolkit.h>
#include <brimsett/win/message.h>
#include <brimsett/win/paint.h>

#ifndef TARVOLIN_PLAY_DIR
#error "the suite is built with TARVOLIN_PLAY_DIR, a folder holding brimsett.dat"
#endif

namespace brimsett {
namespace {

TEST(PlayFolder, IsAFreshCurrentFolderWithTheResourcesAndGoesWithTheObject) {
    // Declared outside the block, so that the path can still be checked once both folders are
    // gone.
    std::string path;
    {
        PlayFolder folder(TARVOLIN_PLAY_DIR);
        path = folder.path();
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(path));
        EXPECT_TRUE(std::filesystem::exists("brimsett.dat/system.bdf"));
        EXPECT_FALSE(std::filesystem::exists("record.txt"));
        // Made while the first folder still lives, so the two must not share a path.
        PlayFolder other(TARVOLIN_PLAY_DIR);
        EXPECT_NE(other.path(), path);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(PlayFolder, WithoutResourcesEndsTheTestProgramSayingWhy) {
    // The statement runs in a child process, so its end doesn't stop the suite; the text is
    // matched against what the child writes to stderr.
    EXPECT_DEATH(PlayFolder("/nonexistent"), "can't copy brimsett.dat from /nonexistent");
}

int clicks = 0;
void count(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND) ++clicks;
}

class ProgramTest : public testing::Test {
   protected:
    // As a member it is built before SetUp runs and destroyed after the test, so start_toolkit
    // already runs inside the play folder.
    PlayFolder folder_{TARVOLIN_PLAY_DIR};
    void SetUp() override { start_toolkit(); }
};

TEST_F(ProgramTest, AClickReachesTheWindowOnTheScreenAndNoneOffIt) {
    Window* button = create_push_button(create_label("Press", system_font(), BLACK_INDEX));
    // The count is shared by the whole process and has to be cleared before the handler is added.
    clicks = 0;
    add_handler(button, 0, count);
    EXPECT_FALSE(click_window(button)) << "the button is on no screen yet";
    place_child(button, root_window(), 100, 100);
    EXPECT_TRUE(click_window(button));
    // Exactly one, though click_window was called twice: the refused click must not have reached
    // the handler.
    EXPECT_EQ(clicks, 1);
}

// EUC-JP text, two bytes a character, is read as the label draws it.
TEST_F(ProgramTest, ALabelIsShownOnlyWhileTheScreenShowsAllOfIt) {
    Window* label = create_label("Kana \xA4\xA2\xA4\xA4", system_font(), BLACK_INDEX);
    EXPECT_FALSE(screen_shows_label(label));
    place_child(label, root_window(), 100, 100);
    EXPECT_TRUE(screen_shows_label(label));
    Window* cover = create_push_button(create_label("X", system_font(), BLACK_INDEX));
    // The cover starts 40 pixels right of the label's corner and 2 below it, so the beginning of
    // the text stays visible; a label shown in part must still be answered with no.
    place_child(cover, root_window(), 140, 102);
    EXPECT_FALSE(screen_shows_label(label));
}

}  // namespace
}  // namespace brimsett
