// SIGINT and SIGTERM against the real game: the binary of the play folder,
// run under SDL's dummy video driver in a folder of its own data files, gets
// the signal at moments from the first instant it can take one, in the midst
// of reading its files, to long after it came up. Every time it must end as
// Exit ends it: status 0, nothing written on either output, no record
// written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "game/record.h"
#include "support/whole_program.h"

namespace tarvolin {

namespace {

const std::string GAME = std::string(TARVOLIN_PLAY_DIR) + "/tarvolin";

std::string file_text(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The signals the process catches, from /proc: the SigCgt mask, a bit a
// signal.
uint64_t caught_signals(pid_t process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, 7, "SigCgt:") == 0) return std::stoull(line.substr(7), nullptr, 16);
    }
    return 0;
}

bool catches(pid_t process, int signal) {
    return (caught_signals(process) >> (signal - 1) & 1) != 0;
}

const char* const FONT_FOLDER = "brimsett.dat";
const char* const FONT_NAME = "system.bdf";

// Makes the copied font long to read, by comment lines after its first one,
// so that a signal sent when it is seen opened comes while it is being read:
// the font as it stands takes a few milliseconds, less than a loaded machine
// may take to run the test again.
void lengthen_font() {
    const std::string path = std::string(FONT_FOLDER) + "/" + FONT_NAME;
    std::string text = file_text(path.c_str());
    const size_t first_line_end = text.find('\n') + 1;
    std::string comments;
    for (int line = 0; line < 100000; ++line) comments += "COMMENT read slowly, word by word\n";
    text.insert(first_line_end, comments);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Tells when the font is opened: the kernel queues the open as an event, so
// the test sees it however late it looks.
class FontOpening {
public:
    FontOpening() : events_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (events_ >= 0) inotify_add_watch(events_, FONT_FOLDER, IN_OPEN);
    }
    ~FontOpening() {
        if (events_ >= 0) close(events_);
    }
    bool came() {
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        while (!opened_ && (length = read(events_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && std::string(event->name) == FONT_NAME) opened_ = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opened_;
    }

private:
    int events_;
    bool opened_ = false;
};

enum class Moment {
    CAUGHT,        // from when the process catches the signal
    READING_FONT,  // from when it opens the font, which it reads before the
                   // display is opened, through the first moments of its start-up
};

struct SignalCase {
    const char* name;
    int signal;
    Moment moment;
    int delay_ms;  // after the moment
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class TerminationSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(TerminationSignal, EndsTheGameAsExitDoes) {
    const SignalCase& c = GetParam();
    ASSERT_TRUE(std::filesystem::exists(GAME)) << GAME << " is not built";
    copy_play_folder();
    lengthen_font();
    FontOpening font_opening;

    pid_t game = fork();
    ASSERT_NE(game, -1);
    if (game == 0) {
        dup2(open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        dup2(open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        execl(GAME.c_str(), "tarvolin", static_cast<char*>(nullptr));
        _exit(127);
    }

    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto moment_came = [&] {
        return c.moment == Moment::CAUGHT ? catches(game, c.signal) : font_opening.came();
    };
    while (!moment_came() && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
    ASSERT_TRUE(moment_came()) << "the moment never came";
    std::this_thread::sleep_for(std::chrono::milliseconds(c.delay_ms));
    ASSERT_EQ(kill(game, c.signal), 0);

    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(game, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ended == 0) {
        kill(game, SIGKILL);
        waitpid(game, &status, 0);
        FAIL() << "the game went on after the signal";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << file_text("stderr.txt");
    EXPECT_EQ(file_text("stdout.txt"), "");
    EXPECT_EQ(file_text("stderr.txt"), "");
    EXPECT_FALSE(std::filesystem::exists(RECORD_FILE)) << "the end writes no record";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, TerminationSignal,
    testing::Values(SignalCase{"TermAsSoonAsCaught", SIGTERM, Moment::CAUGHT, 0},
                    SignalCase{"IntAsSoonAsCaught", SIGINT, Moment::CAUGHT, 0},
                    SignalCase{"TermWhileReadingTheFont", SIGTERM, Moment::READING_FONT, 0},
                    SignalCase{"IntWhileReadingTheFont", SIGINT, Moment::READING_FONT, 0},
                    SignalCase{"TermOnceUp", SIGTERM, Moment::READING_FONT, 1500},
                    SignalCase{"IntOnceUp", SIGINT, Moment::READING_FONT, 1500}),
    [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace tarvolin
