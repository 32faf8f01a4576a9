// The whole program on the test double, with the play folder's pictures and
// font: the start-up order, a game played through mouse packets, the two ways
// out, and the refusals when a data file can't be read.
#include "app/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/video_card.h>
#include <brimsett/widgets/desktop.h>
#include <brimsett/widgets/toolkit.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/message.h>
#include <brimsett/win/window.h>

#include "game/board.h"
#include "game/board_window.h"
#include "game/game_windows.h"
#include "game/help.h"
#include "game/record.h"
#include "support/regex_quoted.h"
#include "support/whole_program.h"

namespace tarvolin {
using namespace brimsett;

namespace {

constexpr uint16_t TEXT_MODE = 0x0003;

void start_game() {
    copy_play_folder();
    fake_set_clock(1000);
    start_up();
}

// Position of the first call of the log that starts with prefix; the log's
// size when there is none.
size_t first_call(const std::string& prefix) {
    const std::vector<std::string>& log = fake_bios_log();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].compare(0, prefix.size(), prefix) == 0) return i;
    }
    return log.size();
}

// ---- Start-up ------------------------------------------------------------------

TEST(StartUp, OpensTheDisplayThenEnablesThePointingDevice) {
    start_game();

    ASSERT_FALSE(fake_bios_log().empty());
    EXPECT_EQ(fake_bios_log().front(), "4F00") << "nothing comes before the controller query";
    const std::vector<std::string> order = {"4F00",    "4F01 0101", "4F02 0101", "C201",
                                            "C205 03", "C207",      "C202 05",   "C200 01"};
    for (size_t i = 1; i < order.size(); ++i) {
        EXPECT_LT(first_call(order[i - 1]), first_call(order[i]))
            << order[i - 1] << " before " << order[i];
    }
    EXPECT_EQ(video_card_mode(), 0x0101);
    EXPECT_TRUE(fake_pointing_device_enabled());
    EXPECT_EQ(fake_desktop_title(), "Tarvolin");
}

TEST(StartUp, StacksTheDesktopGameRecordAndHelpWindowsBackToFront) {
    start_game();

    std::vector<Window*> front_to_back;
    for (Window* child = first_child(root_window()); child != nullptr;
         child = next_sibling(child)) {
        front_to_back.push_back(child);
    }
    EXPECT_EQ(front_to_back, (std::vector<Window*>{help_window(), record_window(), game_window(),
                                                   desktop_window()}));
    EXPECT_STREQ(framed_title(game_window()), "Tarvolin");
    EXPECT_STREQ(framed_title(record_window()), "Record");
    EXPECT_STREQ(framed_title(help_window()), "Help");
    EXPECT_EQ(game_window()->x, 10);
    EXPECT_EQ(game_window()->y, 10);
    EXPECT_EQ(game_state().game_status, GAME_PLAYING);
    EXPECT_EQ(game_state().deal_seed, 1000) << "the first deal takes its seed from the clock";
}

// ---- Playing -----------------------------------------------------------------------

TEST(WholeProgram, ADragOfMatchingCornersScoresAndRedrawsTheBoard) {
    start_game();
    CellRectangle rectangle;
    ASSERT_TRUE(find_matching_rectangle(&rectangle));
    std::vector<int16_t> before = board_cells();
    drag_cells(rectangle.right, rectangle.upper, rectangle.left, rectangle.lower);
    ASSERT_EQ(run_until_idle(), 1);

    EXPECT_EQ(game_state().score, rectangle.area());
    EXPECT_EQ(std::string(label_text(score_label())), std::to_string(rectangle.area()));
    std::vector<int16_t> after = board_cells();
    EXPECT_EQ(std::count(after.begin(), after.end(), CELL_EMPTY), 4);
    EXPECT_NE(after, before);
    // Each corner column lost two cells, so its top two squares show the
    // empty cell's picture, whose pixel (9, 9) lies at the square's centre.
    Bitmap* empty = cell_image(CELL_EMPTY);
    Bitmap* red = cell_image(CELL_RED);
    ASSERT_NE(empty->pixels[9 * empty->width + 9], red->pixels[9 * red->width + 9]);
    for (int16_t column : {rectangle.left, rectangle.right}) {
        for (int16_t row : {0, 1}) {
            int x, y;
            cell_centre(column, row, &x, &y);
            EXPECT_EQ(fake_screen_pixel(x, y), empty->pixels[9 * empty->width + 9])
                << "column " << column << ", row " << row;
        }
    }
}

TEST(WholeProgram, F1WritesTheScreenWithThePointerOverTheGame) {
    start_game();
    packets_to(300, 200);
    run_until_idle();
    fake_press_extended_key(SCAN_F1);
    run_until_idle();

    std::vector<uint8_t> shot = read_screen_shot();
    ASSERT_EQ(shot.size(), 640u * 480u);
    Bitmap* pointer = load_bmp(POINTER_IMAGE_FILE);
    int pointer_pixels = 0;
    for (int y = 0; y < pointer->height; ++y) {
        for (int x = 0; x < pointer->width; ++x) {
            uint8_t pixel = pointer->pixels[y * pointer->width + x];
            if (pixel == TRANSPARENT_INDEX) continue;
            pointer_pixels++;
            EXPECT_EQ(shot[(200 + y) * 640 + 300 + x], pixel) << x << ", " << y;
        }
    }
    EXPECT_GT(pointer_pixels, 0);
    free_bitmap(pointer);
}

// ---- The ways out ----------------------------------------------------------------------

void expect_display_put_back() {
    EXPECT_EQ(video_card_mode(), TEXT_MODE);
    EXPECT_FALSE(fake_pointing_device_enabled());
}

TEST(WholeProgram, ExitFromTheFileMenuEndsTheLoopAndPutsTheDisplayBack) {
    start_game();
    click_window(menu_items(game_menu_bar()).at(0));  // "File"
    ASSERT_NE(window_parent(command_item(COMMAND_EXIT)), nullptr) << "the File menu is open";

    int x, y;
    window_point(command_item(COMMAND_EXIT), 2, 2, &x, &y);
    click_at(x, y);
    EXPECT_EQ(run_until_idle(), 0) << "the loop went on after Exit";
    shut_down();

    expect_display_put_back();
    EXPECT_FALSE(std::filesystem::exists(RECORD_FILE)) << "Exit writes no record";
}

// The program, once it waits for input, is given the Exit command. At the
// end the pointing device goes off before the text mode is set, and the
// state found at start-up is put back after it, as the mode change reloads
// the colours.
TEST(WholeProgram, RunsUntilExitAndReturnsZero) {
    copy_play_folder();
    fake_at_next_idle(
        [] { post_message(command_item(COMMAND_EXIT)->handlers, MSG_COMMAND, nullptr, nullptr); });
    EXPECT_EQ(run_tarvolin(), 0);
    expect_display_put_back();
    size_t device_off = first_call("C200 00");
    size_t text_mode = first_call("4F02 0003");
    size_t state_back = first_call("4F04 02");
    ASSERT_LT(state_back, fake_bios_log().size()) << "the state is never put back";
    EXPECT_LT(device_off, text_mode);
    EXPECT_LT(text_mode, state_back);
}

// Input that came before the close is handled before the program ends.
TEST(WholeProgram, ClosingTheWindowEndsTheProgramAsExitDoes) {
    start_game();
    CellRectangle rectangle;
    ASSERT_TRUE(find_matching_rectangle(&rectangle));
    drag_cells(rectangle.left, rectangle.upper, rectangle.right, rectangle.lower);
    fake_close_window();

    EXPECT_EQ(run_until_idle(), 0);
    shut_down();

    EXPECT_EQ(game_state().score, rectangle.area());
    expect_display_put_back();
}

TEST(WholeProgram, ClosingTheWindowWithTheQueueFullStillEnds) {
    start_game();
    run_until_idle();
    while (post_message(nullptr, MSG_CHILD_RAISED, nullptr, nullptr) != 0) {
    }
    fake_close_window();

    EXPECT_EQ(main_loop_turn(), 0);
}

// ---- Refusals ----------------------------------------------------------------------------

int count_calls(const std::string& prefix) {
    return static_cast<int>(std::count_if(
        fake_bios_log().begin(), fake_bios_log().end(),
        [&](const std::string& call) { return call.compare(0, prefix.size(), prefix) == 0; }));
}

// Written at exit, after the program's own line, so that the death test sees
// what the program left the machine in.
void report_machine_at_exit() {
    std::fprintf(stderr, "[mode %04X, mode sets %d, device %s]\n", video_card_mode(),
                 count_calls("4F02"), fake_pointing_device_enabled() ? "on" : "off");
}

struct MissingFile {
    const char* name;
    const char* file;      // in the play folder
    const char* dos_path;  // as the line names it
    bool display_opened;   // the refusal comes after the display was switched
};

void PrintTo(const MissingFile& missing, std::ostream* out) {
    *out << missing.name;
}

class MissingDataFile : public testing::TestWithParam<MissingFile> {};

TEST_P(MissingDataFile, NamesItAndEndsWithStatusOneOnTheTextScreen) {
    const MissingFile& missing = GetParam();
    copy_play_folder({missing.file});
    std::string expected = regex_quoted("can't read " + std::string(missing.dos_path) + ".\n");
    expected += missing.display_opened ? "\\[mode 0003, mode sets [1-9], device off\\]"
                                       : "\\[mode 0003, mode sets 0, device off\\]";
    EXPECT_EXIT(
        {
            fake_mirror_output_to_stderr(true);
            std::atexit(report_machine_at_exit);
            start_up();
            std::exit(0);
        },
        testing::ExitedWithCode(1), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingDataFile,
    testing::Values(
        MissingFile{"cursor", "brimsett.dat/cursor.bmp", "brimsett.dat\\cursor.bmp", false},
        MissingFile{"font", "brimsett.dat/system.bdf", "brimsett.dat\\system.bdf", false},
        MissingFile{"desktop", "brimsett.dat/desktop.bmp", "brimsett.dat\\desktop.bmp", true},
        MissingFile{"resize_grip", "brimsett.dat/resize.bmp", "brimsett.dat\\resize.bmp", true},
        MissingFile{"first_cell", "cell/gray.bmp", "cell\\gray.bmp", true},
        MissingFile{"last_cell", "cell/cyan.bmp", "cell\\cyan.bmp", true},
        MissingFile{"first_help_page", "help/1.bmp", "help\\1.bmp", true},
        MissingFile{"last_help_page", "help/6.bmp", "help\\6.bmp", true},
        MissingFile{"next_button", "next.bmp", "next.bmp", true}));

}  // namespace

}  // namespace tarvolin
