// Two copies of the whole game on the test double in one play folder, each a
// process of its own, each playing games to their end. One copy is held at
// each step of its save (the lock taken, the new file made, written,
// flushed, put in place) while the other saves, or killed there: the record
// is never empty, never a mix, and loses no score.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <brimsett/platform/dos.h>
#include <brimsett/win/message.h>

#include "game/game_windows.h"
#include "game/record.h"
#include "support/toolkit_fixture.h"
#include "support/whole_program.h"

namespace tarvolin {
using namespace brimsett;

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<int16_t>;

const Entries old_list = {50, 40, 30, 0, 0, 0, 0, 0, 0, 0};

std::string file_of(const Entries& entries) {
    std::string text;
    for (int16_t entry : entries) text += std::to_string(entry) + "\n";
    return text;
}

// The list with the scores entered, as an independent rule: all of them,
// best first, ten long.
Entries with_scores(Entries list, const std::vector<int16_t>& scores) {
    list.insert(list.end(), scores.begin(), scores.end());
    std::sort(list.begin(), list.end(), std::greater<int16_t>());
    list.resize(RECORD_PLACES);
    return list;
}

// ---- A copy of the game --------------------------------------------------------------
//
// The child tells its parent, one line at a time: "at STEP SCORE" when it
// stands still at the step it was told to stop at, and "done SCORE LIST"
// after each game, LIST being what its Record window shows then. It goes on
// from a stop, and on to the next game (Retry Game, the same deal), when
// the parent sends a byte.

int to_parent = -1;
int from_parent = -1;
const char* stop_step = nullptr;
bool stopped = false;

void tell_parent(const std::string& line) {
    std::string text = line + "\n";
    if (write(to_parent, text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(3);
}

void wait_for_parent() {
    char byte;
    if (read(from_parent, &byte, 1) != 1) _exit(4);
}

void stop_at_step(const char* step) {
    if (stopped || stop_step == nullptr || std::strcmp(step, stop_step) != 0) return;
    stopped = true;
    tell_parent(std::string("at ") + step + " " + std::to_string(game_state().score));
    wait_for_parent();
}

void play_to_the_end() {
    CellRectangle rectangle;
    while (game_state().game_status == GAME_PLAYING && find_matching_rectangle(&rectangle)) {
        drag_cells(rectangle.left, rectangle.upper, rectangle.right, rectangle.lower);
        run_until_idle();
    }
}

[[noreturn]] void run_copy(uint32_t clock, int games) {
    alarm(60);  // a copy that hangs ends by SIGALRM
    fake_set_clock(clock);
    set_dos_file_step_hook(stop_at_step);
    start_up();
    run_until_idle();
    for (int game = 0; game < games; ++game) {
        if (game > 0) {
            wait_for_parent();
            post_message(command_item(COMMAND_RETRY_GAME)->handlers, MSG_COMMAND, nullptr, nullptr);
            run_until_idle();
        }
        play_to_the_end();
        if (game_state().game_status == GAME_PLAYING) _exit(5);
        std::string line = "done " + std::to_string(game_state().score);
        for (int16_t place = 0; place < RECORD_PLACES; ++place)
            line += " " + std::to_string(record_entry(place));
        tell_parent(line);
    }
    _exit(0);
}

struct Copy {
    pid_t pid = -1;
    int lines = -1;  // the copy's lines to us
    int go = -1;     // our bytes to the copy
    std::string unread;

    // Starts a copy that deals from clock, plays games games and stands
    // still at step, if given, once.
    void start(uint32_t clock, int games, const char* step = nullptr) {
        int up[2], down[2];
        ASSERT_EQ(pipe(up), 0);
        ASSERT_EQ(pipe(down), 0);
        std::fflush(nullptr);
        pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            close(up[0]);
            close(down[1]);
            to_parent = up[1];
            from_parent = down[0];
            stop_step = step;
            run_copy(clock, games);
        }
        close(up[1]);
        close(down[0]);
        lines = up[0];
        go = down[1];
    }

    // The copy's next line; empty when it ended without one.
    std::string next_line() {
        while (unread.find('\n') == std::string::npos) {
            char buffer[256];
            ssize_t got = read(lines, buffer, sizeof buffer);
            if (got <= 0) return "";
            unread.append(buffer, static_cast<size_t>(got));
        }
        std::string line = unread.substr(0, unread.find('\n'));
        unread.erase(0, line.size() + 1);
        return line;
    }

    void resume() {
        char byte = 'g';
        ASSERT_EQ(write(go, &byte, 1), 1);
    }

    // The exit status, or 128 + the signal that ended it.
    int wait() {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        close(lines);
        close(go);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    void kill_now() {
        kill(pid, SIGKILL);
        EXPECT_EQ(wait(), 128 + SIGKILL);
    }
};

// "done SCORE LIST": the score and the list.
void parse_done(const std::string& line, int16_t* score, Entries* list) {
    std::istringstream words(line);
    std::string word;
    words >> word;
    ASSERT_EQ(word, "done") << line;
    int value;
    words >> value;
    *score = static_cast<int16_t>(value);
    list->clear();
    while (words >> value) list->push_back(static_cast<int16_t>(value));
}

// "at STEP SCORE": the score.
int16_t parse_at(const std::string& line, const std::string& step) {
    std::istringstream words(line);
    std::string at, named;
    int score = -1;
    words >> at >> named >> score;
    EXPECT_EQ(at + " " + named, "at " + step) << line;
    return static_cast<int16_t>(score);
}

// Whether the process waits for a lock, as the host's list of locks tells.
bool waiting_for_lock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream words(line);
        std::string number, arrow, kind, advisory, access;
        long holder = 0;
        words >> number >> arrow >> kind >> advisory >> access >> holder;
        if (arrow == "->" && holder == pid) return true;
    }
    return false;
}

// Whether the process has ended (a zombie counts: it can hold no lock).
bool ended(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(status)), std::istreambuf_iterator<char>());
    std::string::size_type paren = text.rfind(')');
    return paren == std::string::npos || text.compare(paren + 1, 3, " Z ") == 0;
}

// Files beside the record but the record and its lock file: new files left
// behind.
std::vector<std::string> leftovers() {
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(".")) {
        std::string name = entry.path().filename().string();
        if (name.rfind("record.", 0) == 0 && name != RECORD_FILE && name != "record.lck")
            left.push_back(name);
    }
    return left;
}

const uint32_t CLOCK_A = 1700000000;
const uint32_t CLOCK_B = 1700003600;

class RecordCopies : public testing::TestWithParam<const char*> {
   protected:
    void SetUp() override {
        copy_play_folder();
        write_test_font(8, 16);
        write_file(RECORD_FILE, file_of(old_list));
    }
};

const char* const steps[] = {"locked", "opened", "written", "flushed", "replaced", "unlocking"};

std::string step_name(const testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    name[0] = static_cast<char>(std::toupper(name[0]));
    return name;
}

// Copy A stands still at the step while copy B ends its game and saves: B
// waits for A's lock, the file stays the old list or A's whole list, and
// in the end it holds both scores.
TEST_P(RecordCopies, OneHeldAtAStepWhileTheOtherSaves) {
    const std::string step = GetParam();
    Copy a, b;
    a.start(CLOCK_A, 1, GetParam());
    const int16_t score_a = parse_at(a.next_line(), step);
    const std::string old_file = file_of(old_list);
    const std::string a_file = file_of(with_scores(old_list, {score_a}));
    const bool a_replaced = step == "replaced" || step == "unlocking";
    EXPECT_EQ(file_text(RECORD_FILE), a_replaced ? a_file : old_file);

    b.start(CLOCK_B, 1);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!waiting_for_lock(b.pid) && !ended(b.pid) && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(waiting_for_lock(b.pid)) << "B did not wait for A's lock";
    EXPECT_EQ(file_text(RECORD_FILE), a_replaced ? a_file : old_file);

    a.resume();
    int16_t score, score_b;
    Entries shown_a, shown_b;
    parse_done(a.next_line(), &score, &shown_a);
    EXPECT_EQ(score, score_a);
    parse_done(b.next_line(), &score_b, &shown_b);
    EXPECT_EQ(a.wait(), 0);
    EXPECT_EQ(b.wait(), 0);

    const Entries both = with_scores(old_list, {score_a, score_b});
    EXPECT_EQ(file_text(RECORD_FILE), file_of(both));
    EXPECT_EQ(shown_a, with_scores(old_list, {score_a}));
    EXPECT_EQ(shown_b, both);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

// Copy A is killed at the step: the record holds the old list or A's whole
// list, and B's save after it keeps what the file held and cleans up what
// A left.
TEST_P(RecordCopies, OneKilledAtAStepLeavesTheOldListOrTheNew) {
    const std::string step = GetParam();
    Copy a, b;
    a.start(CLOCK_A, 1, GetParam());
    const int16_t score_a = parse_at(a.next_line(), step);
    a.kill_now();
    const bool a_replaced = step == "replaced" || step == "unlocking";
    const Entries after_a = a_replaced ? with_scores(old_list, {score_a}) : old_list;
    EXPECT_EQ(file_text(RECORD_FILE), file_of(after_a));

    b.start(CLOCK_B, 1);
    int16_t score_b;
    Entries shown_b;
    parse_done(b.next_line(), &score_b, &shown_b);
    EXPECT_EQ(b.wait(), 0);
    EXPECT_EQ(file_text(RECORD_FILE), file_of(with_scores(after_a, {score_b})));
    EXPECT_EQ(shown_b, with_scores(after_a, {score_b}));
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Steps, RecordCopies, testing::ValuesIn(steps), step_name);

// Both copies end a game, then each ends another (the same deal again): the
// file holds all four scores, and each copy's Record window shows the
// other's score from its own next save on.
TEST(RecordCopiesPlaying, BothScoresInTheFileAndOnBothScreens) {
    copy_play_folder();
    write_test_font(8, 16);
    write_file(RECORD_FILE, file_of(old_list));
    Copy a, b;
    a.start(CLOCK_A, 2);
    b.start(CLOCK_B, 2);
    int16_t score_a, score_b, again;
    Entries shown;
    parse_done(a.next_line(), &score_a, &shown);
    parse_done(b.next_line(), &score_b, &shown);

    a.resume();
    parse_done(a.next_line(), &again, &shown);
    EXPECT_EQ(again, score_a);
    EXPECT_EQ(shown, with_scores(old_list, {score_a, score_b, score_a})) << "A's window";
    b.resume();
    parse_done(b.next_line(), &again, &shown);
    const Entries all = with_scores(old_list, {score_a, score_b, score_a, score_b});
    EXPECT_EQ(shown, all) << "B's window";
    EXPECT_EQ(a.wait(), 0);
    EXPECT_EQ(b.wait(), 0);
    EXPECT_EQ(file_text(RECORD_FILE), file_of(all));
}

}  // namespace

}  // namespace tarvolin
