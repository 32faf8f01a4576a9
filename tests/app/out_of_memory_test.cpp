// Out of memory at every allocation: the whole program runs on the test
// double, start-up and then a played game, once for each heap request, with
// that request and every later one refused. Each run must end as exhausted
// memory ends the program: the pointing device off, the display back in its
// text mode, then "no memory.\n" and exit status 0; none may crash, hang or
// go on as if nothing had happened.
//
// With a small fixture font every request is tried; with the real font,
// whose glyphs make most of the requests, the requests are sampled evenly.
//
// Each run is a process of its own. The program is deterministic, so a run
// need not start from the beginning: a coordinator process plays the session
// step by step, from one quiet point to the next, and before each step forks
// one run for each request the step makes. The run refuses its request and
// every later one and plays the step; it is the same run as one that started
// afresh and refused that request.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/video_card.h>
#include <brimsett/widgets/menu.h>
#include <brimsett/widgets/menu_records.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/window.h>

#include "app/startup.h"
#include "game/board.h"
#include "game/game_windows.h"
#include "game/help.h"
#include "game/record.h"
#include "support/toolkit_fixture.h"
#include "support/whole_program.h"

namespace tarvolin {
using namespace brimsett;

namespace {

// ---- The session
// ----------------------------------------------------------------

// Chooses a command the way a player does: the bar entry, then each pull-down
// entry down to the item, a click each. Returns 0 when the loop ended.
int16_t choose(GameCommand command) {
    std::vector<Window*> path;  // the entries that open the item's menus, then the item
    for (Window* item = command_item(command); item != nullptr;) {
        path.insert(path.begin(), item);
        Window* menu = window_parent(item);
        Window* parent_menu = static_cast<MenuData*>(menu->data)->parent_menu;
        Window* opener = nullptr;
        for (Window* entry = parent_menu == nullptr ? nullptr : first_child(parent_menu);
             entry != nullptr; entry = next_sibling(entry)) {
            if (static_cast<MenuItemData*>(entry->data)->submenu == menu) opener = entry;
        }
        item = opener;
    }
    int16_t running = 1;
    for (Window* entry : path) {
        int x, y;
        window_point(entry, static_cast<int16_t>(entry->width / 2),
                     static_cast<int16_t>(entry->height / 2), &x, &y);
        click_at(x, y);
        running = run_until_idle();
    }
    return running;
}

// Start-up, a whole game, a screen shot, the windows hidden and shown again,
// a turn of the help pages, a new game and Exit: every kind of request the
// program makes. Each stage but the game is one step; the game is one step
// a move.
enum Stage {
    START_UP,
    PLAYING,
    SCREEN_SHOT,
    HIDE_RECORD,
    SHOW_RECORD,
    HIDE_HELP,
    SHOW_HELP,
    NEXT_PAGE,
    NEW_GAME,
    EXIT,
    FINISHED
};

const char* const STAGE_NAMES[] = {"start-up",    "the game",  "F1",        "Hide Record",
                                   "Show Record", "Hide Help", "Show Help", "the next page",
                                   "New Game",    "Exit"};

Stage stage = START_UP;

// Plays the next step of the session and moves on to the stage after it.
// The checks make sure the session does what it says; they fail only in a
// run whose requests are all granted.
void take_step() {
    switch (stage) {
        case START_UP:
            start_up();
            run_until_idle();
            stage = PLAYING;
            break;
        case PLAYING: {
            // The first rectangle with matching corners, until the game ends
            // and offers its score to the record.
            CellRectangle rectangle;
            if (find_matching_rectangle(&rectangle)) {
                drag_cells(rectangle.left, rectangle.upper, rectangle.right, rectangle.lower);
                run_until_idle();
            }
            if (game_state().game_status != GAME_PLAYING) stage = SCREEN_SHOT;
            break;
        }
        case SCREEN_SHOT:
            fake_press_extended_key(0x3B);  // F1
            run_until_idle();
            stage = HIDE_RECORD;
            break;
        case HIDE_RECORD:
            choose(COMMAND_HIDE_RECORD);
            EXPECT_EQ(get_visible(record_window()), 0);
            stage = SHOW_RECORD;
            break;
        case SHOW_RECORD:
            choose(COMMAND_SHOW_RECORD);
            EXPECT_EQ(get_visible(record_window()), 1);
            stage = HIDE_HELP;
            break;
        case HIDE_HELP:
            choose(COMMAND_HIDE_HELP);
            EXPECT_EQ(get_visible(help_window()), 0);
            stage = SHOW_HELP;
            break;
        case SHOW_HELP:
            choose(COMMAND_SHOW_HELP);
            EXPECT_EQ(get_visible(help_window()), 1);
            stage = NEXT_PAGE;
            break;
        case NEXT_PAGE: {
            // The next button is the Help panel's last child.
            Window* next = first_child(framed_client(help_window()));
            while (next_sibling(next) != nullptr) next = next_sibling(next);
            click_window(next);
            EXPECT_EQ(help_page_index(), 1);
            stage = NEW_GAME;
            break;
        }
        case NEW_GAME:
            choose(COMMAND_NEW_GAME);
            EXPECT_EQ(game_state().game_status, GAME_PLAYING);
            stage = EXIT;
            break;
        case EXIT:
            EXPECT_EQ(choose(COMMAND_EXIT), 0) << "Exit did not end the loop";
            shut_down();
            stage = FINISHED;
            break;
        case FINISHED:
            break;
    }
}

// ---- The ending of a run
// ----------------------------------------------------------

// Where standard output stood when the display last went back to text mode;
// -1 while it never did.
long output_at_text_mode = -1;

void note_mode(uint16_t mode) {
    if (mode == 0x03) output_at_text_mode = static_cast<long>(fake_standard_output().size());
}

// Exit statuses of a run beside the program's own 0.
constexpr int WENT_ON = 3;       // the program played the step on past a refused request
constexpr int WRONG_ENDING = 4;  // it ended, but not as exhausted memory ends

// Runs when the program ends through exit_program. A display that was never
// opened is in text mode all along. The leak check at exit is left out (by
// _exit): the program never releases anything, and the check would only slow
// every run down.
void check_ending() {
    const std::string& output = fake_standard_output();
    const std::string message = "no memory.\n";
    std::size_t message_at = output.size() - message.size();
    const char* fault = nullptr;
    if (output.size() < message.size() || output.compare(message_at, message.size(), message) != 0)
        fault = "the output does not end with \"no memory.\"";
    else if (output.find(message) != message_at)
        fault = "\"no memory.\" was written more than once";
    else if (video_card_mode() != 0x03)
        fault = "the display was left in its graphics mode";
    else if (output_at_text_mode > static_cast<long>(message_at))
        fault = "\"no memory.\" came before the display was restored";
    else if (fake_pointing_device_enabled())
        fault = "the pointing device was left on";
    if (fault == nullptr) _exit(0);
    std::fprintf(stderr, "%s; the output was: %s\n", fault, output.c_str());
    _exit(WRONG_ENDING);
}

// The status of a child process: its exit status, or 128 + the signal that
// ended it.
int wait_for(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The requests the next step makes, from a copy of this process that plays
// it; -1 when the copy fails.
long requests_of_next_step() {
    int report[2];
    if (pipe(report) != 0) return -1;
    std::fflush(nullptr);
    pid_t copy = fork();
    if (copy == 0) {
        close(report[0]);
        unsigned long before = fake_allocation_count();
        take_step();
        long made = static_cast<long>(fake_allocation_count() - before);
        if (::testing::Test::HasFailure()) made = -1;
        _exit(write(report[1], &made, sizeof made) == sizeof made ? 0 : 1);
    }
    close(report[1]);
    long made = -1;
    if (read(report[0], &made, sizeof made) != sizeof made) made = -1;
    close(report[0]);
    if (wait_for(copy) != 0) made = -1;
    return made;
}

// Plays the next step in a copy of this process with the nth request from
// now on refused; its status.
int run_refusing(unsigned long n) {
    std::fflush(nullptr);
    pid_t run = fork();
    if (run == 0) {
        dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
        alarm(60);  // a run that hangs ends by SIGALRM
        std::atexit(check_ending);
        fake_fail_allocations_from(n);
        take_step();
        _exit(WENT_ON);
    }
    return wait_for(run);
}

// ---- The coordinator
// -----------------------------------------------------------------

struct Outcome {
    unsigned long requests = 0;  // made by the whole session
    unsigned long runs = 0;      // runs with a request refused
    std::string faults;          // one line a run that ended wrongly; the first few
};

// Plays the session step by step and, before each step, runs it once for
// each chosen request it makes: those whose number in the session, counted
// from 0, is first plus a multiple of stride. Runs in a process of its own,
// which ends here.
[[noreturn]] void coordinate(unsigned long first, unsigned long stride, int report) {
    set_mode_change_hook(note_mode);
    Outcome outcome;
    int faults = 0;
    while (stage != FINISHED) {
        long made = requests_of_next_step();
        if (made < 0) {
            outcome.faults +=
                std::string(STAGE_NAMES[stage]) + " fails with every request granted\n";
            break;
        }
        for (unsigned long n = 1; n <= static_cast<unsigned long>(made); n++) {
            unsigned long request = outcome.requests + n - 1;  // of the whole session, from 0
            if (request % stride != first % stride) continue;
            outcome.runs++;
            int status = run_refusing(n);
            if (status == 0 || ++faults > 10) continue;
            outcome.faults += "request " + std::to_string(request) + " (in " + STAGE_NAMES[stage] +
                              ") refused: " +
                              (status == WENT_ON        ? "the program went on"
                               : status == WRONG_ENDING ? "the ending was wrong (see above)"
                                                        : "status " + std::to_string(status)) +
                              "\n";
        }
        take_step();
        outcome.requests += static_cast<unsigned long>(made);
    }
    std::string text = std::to_string(outcome.requests) + " " + std::to_string(outcome.runs) +
                       "\n" + outcome.faults;
    _exit(write(report, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
}

// Runs the coordinator and checks what it found.
void refuse_requests(unsigned long first, unsigned long stride) {
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    std::fflush(nullptr);
    pid_t coordinator = fork();
    if (coordinator == 0) {
        close(report[0]);
        coordinate(first, stride, report[1]);
    }
    close(report[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    close(report[0]);
    ASSERT_EQ(wait_for(coordinator), 0) << text;

    unsigned long requests = 0, runs = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "%lu %lu", &requests, &runs), 2) << text;
    std::printf("%lu of the session's %lu heap requests refused, one run each\n", runs, requests);
    EXPECT_GT(runs, 0ul);
    EXPECT_EQ(text.substr(text.find('\n') + 1), "");
}

// With the small font every request is tried, in four shares that can run
// side by side: share k takes the requests k, k + 4, k + 8 ...
constexpr unsigned long SHARES = 4;

class OutOfMemoryShare : public testing::TestWithParam<unsigned long> {};

TEST_P(OutOfMemoryShare, EveryRequestWithASmallFontEndsTheProgramCleanly) {
    copy_play_folder({"brimsett.dat/system.bdf"});
    write_test_font(8, 16);
    refuse_requests(GetParam(), SHARES);
}

INSTANTIATE_TEST_SUITE_P(Shares, OutOfMemoryShare, testing::Range(0ul, SHARES));

// About 300 runs, spread evenly over the session's requests.
TEST(OutOfMemory, EvenlySampledRequestsWithTheRealFilesEndTheProgramCleanly) {
    copy_play_folder();
    refuse_requests(0, 97);
}

}  // namespace

}  // namespace tarvolin
