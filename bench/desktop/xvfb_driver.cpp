// The real game under an X server (Xvfb, on DISPLAY): how soon the first
// frame is presented after the program starts, how long after a host pointer
// event the frame that shows the pointer there is presented, and how much
// processor time the game takes while nothing happens, beside a build whose
// loop spins as the DOS loop does and one whose idle wait ends after a frame;
// and how much memory it takes at its peak, beside a minimal SDL2 program
// that opens the same window and surface. Prints its lines of the
// table.
//
//   xvfb_driver PLAY_FOLDER GAME TIMING_BUILD FRAME_WAIT_BUILD SPINNING_BUILD SDL_WINDOW
//
// The X screen is to be 640 × 480, so that the window opens at scale 1 in its
// top-left corner and screen positions are the game's own.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/figure_table.h"

using namespace tarvolin;

namespace {

constexpr double FRAME_NS = 1e9 / 60;  // the backend's frame when the display gives no rate
constexpr int START_RUNS = 7;
constexpr int POINTER_MOVES = 60;
constexpr int IDLE_SECONDS = 10;

double now_ns() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

void sleep_ms(int milliseconds) {
    timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

// ---- The game as a child --------------------------------------------------------

struct Game {
    pid_t pid = -1;
    int trace = -1;  // read end of the timing build's trace, or -1
    std::string pending;
    std::map<std::string, double> marks;  // the timing build's marks, nanoseconds
};

// Starts program (a path, then its arguments) in the play folder with its
// trace, if any, on descriptor 3.
Game start(const std::string& play_folder, const std::vector<std::string>& program) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) std::exit(2);
    Game game;
    game.pid = fork();
    if (game.pid == 0) {
        // The read end is closed first: it may be descriptor 3 itself.
        close(pipe_ends[0]);
        dup2(pipe_ends[1], 3);
        if (pipe_ends[1] != 3) close(pipe_ends[1]);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        if (chdir(play_folder.c_str()) != 0) _exit(127);
        std::vector<char*> arguments;
        for (const std::string& argument : program)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    close(pipe_ends[1]);
    game.trace = pipe_ends[0];
    return game;
}

// Closing the window asks the game to end as Exit does; SIGTERM says the same.
void stop(Game& game) {
    kill(game.pid, SIGTERM);
    int status;
    for (int i = 0; i < 200 && waitpid(game.pid, &status, WNOHANG) == 0; ++i) sleep_ms(10);
    if (waitpid(game.pid, &status, WNOHANG) == 0) {
        kill(game.pid, SIGKILL);
        waitpid(game.pid, &status, 0);
    }
    close(game.trace);
}

struct Present {
    double at_ns;
    int pointer_x, pointer_y;
};

// Adds what the program wrote on its trace to game.pending, waiting until the
// deadline (CLOCK_MONOTONIC nanoseconds) at most; false when nothing came.
bool read_more(Game& game, double deadline) {
    int left = int((deadline - now_ns()) / 1e6);
    if (left <= 0) return false;
    pollfd wait{game.trace, POLLIN, 0};
    if (poll(&wait, 1, left) <= 0) return false;
    char bytes[512];
    ssize_t got = read(game.trace, bytes, sizeof bytes);
    if (got <= 0) return false;
    game.pending.append(bytes, std::size_t(got));
    return true;
}

// The next present the timing build reports, waiting up to timeout_ms; false
// when none came.
bool next_present(Game& game, int timeout_ms, Present* present) {
    double deadline = now_ns() + timeout_ms * 1e6;
    for (;;) {
        std::size_t end = game.pending.find('\n');
        if (end != std::string::npos) {
            std::istringstream line(game.pending.substr(0, end));
            game.pending.erase(0, end + 1);
            std::string word;
            long long at = 0;
            line >> word >> at;
            if (word == "mark") {
                std::string what;
                line >> what;
                game.marks.emplace(what, double(at));
                continue;
            }
            line >> present->pointer_x >> present->pointer_y;
            if (word != "present") continue;
            present->at_ns = double(at);
            return true;
        }
        if (!read_more(game, deadline)) return false;
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// ---- The figures --------------------------------------------------------------------

// From the fork to the first present, and its parts, medians of several
// starts: up to the host's video (the program loaded, the pointer image and
// the font read), the host's video (SDL, the window and its surface), and
// the rest (the display opened, the desktop and the game's
// windows built, the first frame painted, converted and presented).
struct StartUp {
    double total = 0, before_video = 0, video = 0, after_video = 0;
};

StartUp start_to_first_frame(const std::string& play_folder, const std::string& timing_build) {
    std::vector<double> totals, before_video, video, after_video;
    for (int run = 0; run < START_RUNS; ++run) {
        double started = now_ns();
        Game game = start(play_folder, {timing_build});
        Present present;
        if (next_present(game, 5000, &present) && game.marks.count("video") &&
            game.marks.count("surface")) {
            totals.push_back(present.at_ns - started);
            before_video.push_back(game.marks["video"] - started);
            video.push_back(game.marks["surface"] - game.marks["video"]);
            after_video.push_back(present.at_ns - game.marks["surface"]);
        }
        stop(game);
    }
    return {median(totals), median(before_video), median(video), median(after_video)};
}

struct Latency {
    double median_ns = 0, worst_ns = 0;
    int seen = 0;
};

// Warps the X pointer about the game's picture, each time to a new place,
// and waits for the present whose frame has the pointer there.
Latency pointer_latency(const std::string& play_folder, const std::string& timing_build) {
    Latency latency;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return latency;
    Game game = start(play_folder, {timing_build});
    Present present;
    next_present(game, 5000, &present);
    sleep_ms(500);  // the start-up's own presents are over
    while (next_present(game, 50, &present)) {
    }
    std::vector<double> delays;
    for (int move = 0; move < POINTER_MOVES; ++move) {
        int x = 40 + (move * 37) % 560, y = 30 + (move * 53) % 420;
        double sent = now_ns();
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, x, y);
        XFlush(display);
        while (next_present(game, 1000, &present)) {
            if (present.pointer_x == x && present.pointer_y == y) {
                delays.push_back(present.at_ns - sent);
                break;
            }
        }
        // A pause that is no whole number of frames, so that the moves fall
        // at every phase of the frame.
        sleep_ms(47 + move % 7);
        while (next_present(game, 0, &present)) {
        }
    }
    stop(game);
    XCloseDisplay(display);
    latency.seen = int(delays.size());
    latency.median_ns = median(delays);
    latency.worst_ns = delays.empty() ? 0 : *std::max_element(delays.begin(), delays.end());
    return latency;
}

// Processor time of a process over all of its threads, in seconds: the sum
// of the scheduler's run time of each (the first field of
// /proc/PID/task/TID/schedstat, in nanoseconds).
double cpu_seconds(pid_t pid) {
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    double nanoseconds = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double run = 0;
        if (schedstat >> run) nanoseconds += run;
    }
    return nanoseconds / 1e9;
}

// The peak resident memory of a process (VmHWM), in kB.
double peak_memory_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 6, "VmHWM:") == 0) return std::stod(line.substr(6));
    return 0;
}

// The peak memory of the minimal SDL2 program, once it has shown its window.
double minimal_peak_memory_kb(const std::string& play_folder, const std::string& sdl_window) {
    Game minimal = start(play_folder, {sdl_window, "surface", "1"});
    double deadline = now_ns() + 5e9;
    while (minimal.pending.find('\n') == std::string::npos && read_more(minimal, deadline)) {
    }
    double peak = peak_memory_kb(minimal.pid);
    stop(minimal);
    return peak;
}

// The share of one core the program takes over ten seconds in which nothing
// happens, from two seconds after its start.
struct Idle {
    double share = 0;    // of one core
    double peak_kb = 0;  // the peak memory at the end
};

Idle idle_cpu(const std::string& play_folder, const std::string& program) {
    Game game = start(play_folder, {program});
    sleep_ms(2000);
    double before = cpu_seconds(game.pid);
    double started = now_ns();
    sleep_ms(IDLE_SECONDS * 1000);
    Idle idle;
    idle.share = (cpu_seconds(game.pid) - before) / ((now_ns() - started) / 1e9);
    idle.peak_kb = peak_memory_kb(game.pid);
    stop(game);
    return idle;
}

std::string megabytes(double kb) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", kb * 1024 / 1e6);
    return text;
}

std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g %%", share * 100);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr,
                     "usage: %s PLAY_FOLDER GAME TIMING_BUILD FRAME_WAIT_BUILD SPINNING_BUILD "
                     "SDL_WINDOW\n",
                     argv[0]);
        return 2;
    }
    std::string play_folder = argv[1], game = argv[2], timing = argv[3], frame_wait = argv[4],
                spinning = argv[5], sdl_window = argv[6];
    signal(SIGPIPE, SIG_IGN);

    print_section("The game under Xvfb");
    StartUp first = start_to_first_frame(play_folder, timing);
    print_figure({"start to the first presented frame (median of 7 starts)",
                  format_duration(first.total), "the target", format_duration(100e6),
                  first.total / 100e6, below(1.0)});
    const std::pair<const char*, double> parts[] = {
        {"of it: up to the host's video (loading, pointer image, font)", first.before_video},
        {"of it: the host's video (SDL, window, surface)", first.video},
        {"of it: display, desktop, windows, first frame and its present", first.after_video},
    };
    for (const auto& [part, time] : parts)
        print_figure({part, format_duration(time), "the whole start", format_duration(first.total),
                      time / first.total, Target{}});

    Latency latency = pointer_latency(play_folder, timing);
    std::string moves = " (" + std::to_string(latency.seen) + " of " +
                        std::to_string(POINTER_MOVES) + " pointer moves)";
    print_figure({"host pointer event to the present that shows it, median" + moves,
                  format_duration(latency.median_ns), "one frame at 60 Hz",
                  format_duration(FRAME_NS), latency.median_ns / FRAME_NS, at_most(1.0)});
    print_figure({"host pointer event to the present that shows it, worst" + moves,
                  format_duration(latency.worst_ns), "one frame at 60 Hz",
                  format_duration(FRAME_NS), latency.worst_ns / FRAME_NS, at_most(1.0)});

    Idle idle_game = idle_cpu(play_folder, game);
    double idle = idle_game.share;
    double woken = idle_cpu(play_folder, frame_wait).share;
    double spin = idle_cpu(play_folder, spinning).share;
    const char* name = "processor while idle for 10 s, all threads, the game";
    print_figure({name, percent(idle), "one core", "100 %", idle, below(0.001)});
    print_figure({name, percent(idle), "a build whose idle wait ends after a frame", percent(woken),
                  idle / woken, Target{}});
    print_figure(
        {name, percent(idle), "a build whose loop spins", percent(spin), idle / spin, Target{}});

    double minimal = minimal_peak_memory_kb(play_folder, sdl_window);
    print_figure({"peak memory (VmHWM) after 12 s, the game", megabytes(idle_game.peak_kb),
                  "a minimal SDL2 program: the same window and surface", megabytes(minimal),
                  idle_game.peak_kb / minimal, Target{}});
    return 0;
}
