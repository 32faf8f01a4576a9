// The whole program against hostile data files and outputs it can't write:
// each data file missing in turn, each picture replaced by a tiny one and by
// the largest one a bitmap holds (and the cells by ones just too small), and
// "screen.bmp" and "record.txt" in a read-only folder, in the way of a
// directory, or on a full disk. The program either refuses to start with the
// line that names the file, the display put back, or runs soundly: a move,
// a menu, the help pages and F1 work and, where the pictures are the game's
// own, the screen equals a full repaint. Nothing may crash or read beyond a
// picture.
//
// Each run is a child process, so that it starts from a fresh program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/video_card.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/message.h>

#include "app/startup.h"
#include "game/board.h"
#include "game/game_windows.h"
#include "game/help.h"
#include "game/record.h"
#include "support/toolkit_fixture.h"
#include "support/whole_program.h"

namespace tarvolin {
using namespace brimsett;

namespace fs = std::filesystem;

namespace {

const std::string FONT_FILE = "brimsett.dat/system.bdf";

std::string file_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// ---- Runs in a child process -------------------------------------------------------

// How a child ended: its status and what the program left behind.
struct Ending {
    int status = -1;     // exit status, or 128 + the signal that ended it
    std::string output;  // what the program wrote on standard output
    bool text_mode = false;
    bool device_on = false;
    std::string log;  // the child's own messages, failed checks among them
};

int ending_file = -1;  // where the child writes what it leaves behind

void write_ending() {
    // The output of a run on a full disk must still reach the parent.
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &unlimited);
    std::string text = std::string(video_card_mode() == 0x03 ? "text" : "graphics") + " " +
                       (fake_pointing_device_enabled() ? "on" : "off") + "\n" +
                       fake_standard_output();
    if (write(ending_file, text.data(), text.size()) < 0) _exit(120);
    close(ending_file);
}

// Runs body in a child process, in the current directory; the program may end
// inside it. Each run writes the same files, so that the folder needs setting
// up anew for every run.
Ending in_child(const std::function<void()>& body) {
    // The child's own failed checks are those after the ones its parent made.
    const testing::TestResult* result =
        testing::UnitTest::GetInstance()->current_test_info()->result();
    const int parts_before = result->total_part_count();
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        ending_file = open("ending.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(open("child.log", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        alarm(60);  // a run that hangs ends by SIGALRM
        std::atexit(write_ending);
        body();
        write_ending();
        std::fflush(stdout);
        bool failed = false;
        for (int i = parts_before; i < result->total_part_count(); i++)
            failed = failed || result->GetTestPartResult(i).failed();
        _exit(failed ? 1 : 0);
    }
    Ending ending;
    int status = 0;
    if (waitpid(child, &status, 0) == child)
        ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    chmod(".", 0755);  // after a run in a read-only folder
    std::string text = file_text("ending.txt");
    ending.text_mode = text.compare(0, 4, "text") == 0;
    ending.device_on = text.find(" on\n") != std::string::npos;
    ending.output =
        text.substr(text.find('\n') == std::string::npos ? text.size() : text.find('\n') + 1);
    ending.log = file_text("child.log");
    std::error_code ignored;
    fs::remove("ending.txt", ignored);
    fs::remove("child.log", ignored);
    return ending;
}

// Clicks the Help window's next button, the panel's last child.
void turn_help_page() {
    Window* next = first_child(framed_client(help_window()));
    while (next_sibling(next) != nullptr) next = next_sibling(next);
    click_window(next);
}

// Plays one rectangle with matching corners, if there is one.
void play_a_move() {
    CellRectangle rectangle;
    if (!find_matching_rectangle(&rectangle)) return;
    drag_cells(rectangle.left, rectangle.upper, rectangle.right, rectangle.lower);
    run_until_idle();
}

// Start-up and a short game: a move, the File menu opened and closed by a
// press on the desktop, a turn of the help pages and F1.
void short_session() {
    start_up();
    run_until_idle();
    play_a_move();
    click_window(menu_items(game_menu_bar()).at(0));  // "File"
    click_at(630, 470);
    run_until_idle();
    turn_help_page();
    fake_press_extended_key(0x3B);  // F1
    run_until_idle();
}

// The short game, after which the screen must equal a full repaint: every
// window painted all that it covers, and no change left anything behind.
void short_session_repainted() {
    short_session();
    EXPECT_TRUE(screen_is_full_repaint());
}

// ---- The data files ------------------------------------------------------------------

// Empties the current directory, the test's own, and copies the play folder
// into it, leaving out the files named. The font is the small fixture font
// unless the font is left out, so that every run starts up quickly.
void use_play_folder(const std::set<std::string>& left_out) {
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        fs::remove_all(entry.path());
    std::set<std::string> not_copied = left_out;
    not_copied.insert(FONT_FILE);
    copy_play_folder(not_copied);
    if (left_out.count(FONT_FILE) == 0) write_test_font(8, 16);
}

// The pictures and the font of the play folder, paths relative to it with '/'.
std::vector<std::string> data_files() {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TARVOLIN_PLAY_DIR)) {
        std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".bmp" || extension == ".bdf"))
            files.push_back(fs::relative(entry.path(), TARVOLIN_PLAY_DIR).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string dos_path(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool is_border_piece(const std::string& file) {
    return file.compare(0, 20, "brimsett.dat/border/") == 0;
}

bool is_cell(const std::string& file) {
    return file.compare(0, 5, "cell/") == 0;
}

// The run refused to start with the line naming the file, the display and
// the pointing device put back.
::testing::AssertionResult refused_naming(const Ending& ending, const std::string& file) {
    std::string line = "can't read " + dos_path(file) + ".\n";
    if (ending.status == 1 && ending.output == line && ending.text_mode && !ending.device_on)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected the refusal \"" << line << "\", got status " << ending.status
           << ", output \"" << ending.output << "\""
           << (ending.text_mode ? "" : ", the display not put back")
           << (ending.device_on ? ", the pointing device on" : "") << "\n"
           << ending.log;
}

::testing::AssertionResult ran_soundly(const Ending& ending) {
    if (ending.status == 0 && ending.output.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "status " << ending.status << ", output \"" << ending.output << "\"\n"
           << ending.log;
}

// Without a border piece the frame it belongs to takes the other look's, or
// none; every other file is needed.
TEST(DataFiles, EachMissingInTurnIsRefusedByNameOrDoneWithout) {
    std::vector<std::string> files = data_files();
    ASSERT_GT(files.size(), 60u);
    for (const std::string& file : files) {
        use_play_folder({file});
        Ending ending = in_child(short_session_repainted);
        if (is_border_piece(file))
            EXPECT_TRUE(ran_soundly(ending)) << "without " << file;
        else
            EXPECT_TRUE(refused_naming(ending, file)) << "without " << file;
    }
}

struct Replacement {
    const char* name;
    int width, height;
};

// A pattern with a transparent pixel in every five, so that keyed copies skip
// some of it.
uint8_t pattern(int x, int y) {
    int n = x * 7 + y * 3;
    return static_cast<uint8_t>(n % 5 == 0 ? TRANSPARENT_INDEX : n % 216);
}

// A cell picture is drawn 18 × 18 whole; a smaller one is refused. Every
// other picture is drawn at whatever size it has. The screen is not held to a
// full repaint here: the pattern's transparent pixels in a frame show what
// lay behind it, which a full repaint, painting every pixel once, leaves
// unpainted.
TEST(DataFiles, EachPictureOfAnotherSizeIsRefusedByNameOrDrawnWithinItself) {
    const Replacement sizes[] = {{"one pixel", 1, 1},
                                 {"the largest bitmap", 255, 257},
                                 {"one column short of a cell", 17, 18},
                                 {"one row short of a cell", 18, 17}};
    for (const std::string& file : data_files()) {
        if (fs::path(file).extension() != ".bmp") continue;
        for (const Replacement& size : sizes) {
            if (!is_cell(file) && size.width >= 17 && size.width <= 18) continue;
            use_play_folder({});
            write_bmp_file(file, size.width, size.height, pattern);
            Ending ending = in_child(short_session);
            if (is_cell(file) && (size.width < 18 || size.height < 18))
                EXPECT_TRUE(refused_naming(ending, file)) << file << " as " << size.name;
            else
                EXPECT_TRUE(ran_soundly(ending)) << file << " as " << size.name;
        }
    }
}

// Something else than a file under a file's name: a named pipe, which would
// hold an open until another process took its other end, a directory, or a
// device that never ends. A data file is then refused by name; the record
// and the screen shot are left out as when they can't be read or written.
enum class StandIn { NAMED_PIPE, DIRECTORY, ENDLESS_DEVICE };

struct StandInCase {
    const char* name;
    const char* file;
    StandIn stand_in;
    bool refused;
};

void PrintTo(const StandInCase& c, std::ostream* out) {
    *out << c.name;
}

class StandInForAFile : public testing::TestWithParam<StandInCase> {};

TEST_P(StandInForAFile, IsRefusedByNameOrLeftOutWithoutWaiting) {
    const StandInCase& c = GetParam();
    use_play_folder({c.file});
    if (c.stand_in == StandIn::NAMED_PIPE) {
        ASSERT_EQ(mkfifo(c.file, 0644), 0);
    }
    if (c.stand_in == StandIn::DIRECTORY) fs::create_directories(c.file);
    if (c.stand_in == StandIn::ENDLESS_DEVICE) fs::create_symlink("/dev/zero", c.file);
    Ending ending = in_child(short_session_repainted);
    if (c.refused)
        EXPECT_TRUE(refused_naming(ending, c.file));
    else
        EXPECT_TRUE(ran_soundly(ending));
}

INSTANTIATE_TEST_SUITE_P(
    Files, StandInForAFile,
    testing::Values(
        StandInCase{"PointerImageAsAPipe", "brimsett.dat/cursor.bmp", StandIn::NAMED_PIPE, true},
        StandInCase{"FontAsAnEndlessDevice", "brimsett.dat/system.bdf", StandIn::ENDLESS_DEVICE,
                    true},
        StandInCase{"CellAsADirectory", "cell/red.bmp", StandIn::DIRECTORY, true},
        StandInCase{"HelpPageAsAnEndlessDevice", "help/3.bmp", StandIn::ENDLESS_DEVICE, true},
        StandInCase{"RecordAsAPipe", "record.txt", StandIn::NAMED_PIPE, false},
        StandInCase{"RecordAsAnEndlessDevice", "record.txt", StandIn::ENDLESS_DEVICE, false},
        StandInCase{"ScreenShotAsAPipe", "screen.bmp", StandIn::NAMED_PIPE, false}),
    [](const testing::TestParamInfo<StandInCase>& info) { return std::string(info.param.name); });

// ---- Outputs that can't be written -------------------------------------------------------

enum class Obstacle {
    DIRECTORY,  // a directory of the file's name
    READ_ONLY,  // the folder can't be written
    FULL_DISK,  // no byte can be written to any file
};

struct Unwritable {
    const char* name;
    Obstacle obstacle;
};

void PrintTo(const Unwritable& unwritable, std::ostream* out) {
    *out << unwritable.name;
}

// In the child: runs write with the obstacle in the way. A directory is made
// before; the folder is made read-only, and root, which writes anywhere,
// given up for good; a full disk lasts while write runs.
void while_blocked(Obstacle obstacle, const std::function<void()>& write) {
    if (obstacle == Obstacle::READ_ONLY) {
        ASSERT_EQ(chmod(".", 0555), 0);
        const uid_t nobody = 65534;
        if (geteuid() == 0) {
            ASSERT_TRUE(setgid(nobody) == 0 && setuid(nobody) == 0) << "could not give up root";
        }
    }
    if (obstacle == Obstacle::FULL_DISK) {
        // Writing beyond the size limit fails as on a full disk; the signal
        // that would end the program for it is ignored.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    write();
    rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &unlimited);
}

class UnwritableOutput : public testing::TestWithParam<Unwritable> {};

// F1 writes nothing and the game goes on.
TEST_P(UnwritableOutput, ScreenShotIsLeftOutAndTheGameGoesOn) {
    const Obstacle obstacle = GetParam().obstacle;
    use_play_folder({});
    if (obstacle == Obstacle::DIRECTORY) fs::create_directory(SCREEN_SHOT_FILE);
    Ending ending = in_child([&] {
        start_up();
        run_until_idle();
        while_blocked(obstacle, [] {
            fake_press_extended_key(0x3B);  // F1
            run_until_idle();
        });
        int16_t score = game_state().score;
        play_a_move();
        EXPECT_GT(game_state().score, score) << "the game did not go on";
        EXPECT_TRUE(screen_is_full_repaint());
        // Nowhere is the picture written, neither whole nor a part of it.
        EXPECT_FALSE(fs::is_regular_file(SCREEN_SHOT_FILE)) << "a screen shot was written";
    });
    EXPECT_TRUE(ran_soundly(ending));
    EXPECT_EQ(fs::is_directory(SCREEN_SHOT_FILE), obstacle == Obstacle::DIRECTORY);
    for (const fs::directory_entry& entry : fs::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().rfind("screen.bmp.", 0), std::string::npos)
            << entry.path() << " was left behind";
}

// The game ends and offers its score: the list in memory takes it, the old
// file stays as it was, and a new game can be played.
TEST_P(UnwritableOutput, RecordKeepsTheOldFileAndTheGameGoesOn) {
    const Obstacle obstacle = GetParam().obstacle;
    use_play_folder({});
    const std::string old_record = "70\n60\n";
    if (obstacle != Obstacle::DIRECTORY) std::ofstream(RECORD_FILE) << old_record;
    if (obstacle == Obstacle::DIRECTORY) fs::create_directory(RECORD_FILE);
    Ending ending = in_child([&] {
        start_up();
        run_until_idle();
        std::vector<int16_t> expected = {70, 60, 0, 0, 0, 0, 0, 0, 0, 0};
        if (obstacle == Obstacle::DIRECTORY) expected = std::vector<int16_t>(10, 0);
        while_blocked(obstacle, [] {
            CellRectangle rectangle;
            while (find_matching_rectangle(&rectangle)) {
                drag_cells(rectangle.left, rectangle.upper, rectangle.right, rectangle.lower);
                run_until_idle();
            }
        });
        ASSERT_NE(game_state().game_status, GAME_PLAYING);
        expected.insert(std::upper_bound(expected.begin(), expected.end(), game_state().score,
                                         std::greater<int16_t>()),
                        game_state().score);
        expected.pop_back();
        for (int16_t place = 0; place < RECORD_PLACES; place++)
            EXPECT_EQ(record_entry(place), expected[place]) << "place " << place + 1;

        post_message(command_item(COMMAND_NEW_GAME)->handlers, MSG_COMMAND, nullptr, nullptr);
        run_until_idle();
        play_a_move();
        EXPECT_GT(game_state().score, 0) << "the game did not go on";
        EXPECT_TRUE(screen_is_full_repaint());
    });
    EXPECT_TRUE(ran_soundly(ending));
    if (obstacle == Obstacle::DIRECTORY)
        EXPECT_TRUE(fs::is_directory(RECORD_FILE));
    else
        EXPECT_EQ(file_text(RECORD_FILE), old_record);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, UnwritableOutput,
                         testing::Values(Unwritable{"Directory", Obstacle::DIRECTORY},
                                         Unwritable{"ReadOnlyFolder", Obstacle::READ_ONLY},
                                         Unwritable{"FullDisk", Obstacle::FULL_DISK}),
                         [](const testing::TestParamInfo<Unwritable>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

}  // namespace tarvolin
