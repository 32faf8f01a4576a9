// A minimal SDL2 program that does what the desktop backend does to show the
// picture, and nothing else: a window of 640 × 480 times a scale, a renderer,
// a 640 × 480 ARGB streaming texture, and presents of it scaled to the
// window, for the benchmarks to set beside the game.
//
//   sdl_window RENDERER SCALE
//     opens the window with SDL's renderer of that name ("software" or
//     "opengl"), presents one frame, writes "shown" on file descriptor 3 and
//     waits for host input until it is ended: the peer of the game's peak
//     memory.
//   sdl_window --presents
//     prints the lines of the table: what a present costs with each renderer
//     at scales 1, 2 and 3, each measured in a process of its own. The X
//     screen must hold a window of 1920 × 1440.
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/figure_table.h"

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;
constexpr int PRESENTS = 120;
constexpr int POINTER_ROWS = 20;  // rows a pointer move changes, about its height

double now_ns() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

// Run time of all of this process's threads, nanoseconds (schedstat).
double process_run_ns() {
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double run = 0;
        if (schedstat >> run) total += run;
    }
    return total;
}

struct Shown {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(WIDTH * HEIGHT, 0xFF336699u);
};

// The backend's own hints, and the renderer asked for by name.
bool show(const char* renderer_name, int scale, Shown& shown) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer_name);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    shown.window = SDL_CreateWindow("sdl_window", 0, 0, WIDTH * scale, HEIGHT * scale, 0);
    if (shown.window == nullptr) return false;
    shown.renderer = SDL_CreateRenderer(shown.window, -1, 0);
    if (shown.renderer == nullptr) return false;
    shown.texture = SDL_CreateTexture(shown.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT);
    return shown.texture != nullptr;
}

// Uploads rows [first, first + count) and presents the picture scaled to the
// window, as the backend does.
void present(Shown& shown, int first, int count) {
    SDL_Rect rows{0, first, WIDTH, count};
    SDL_UpdateTexture(shown.texture, &rows, &shown.pixels[std::size_t(first) * WIDTH],
                      WIDTH * int(sizeof(uint32_t)));
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(shown.renderer, &width, &height);
    SDL_SetRenderDrawColor(shown.renderer, 0, 0, 0, 255);
    SDL_RenderClear(shown.renderer);
    SDL_RenderCopy(shown.renderer, shown.texture, nullptr, nullptr);
    SDL_RenderPresent(shown.renderer);
}

int stay_shown(const char* renderer_name, int scale) {
    Shown shown;
    if (!show(renderer_name, scale, shown)) {
        std::fprintf(stderr, "sdl_window: %s\n", SDL_GetError());
        return 1;
    }
    present(shown, 0, HEIGHT);
    if (write(3, "shown\n", 6) != 6) {
        // No one listening: the window stays all the same.
    }
    SDL_Event event;
    for (;;) SDL_WaitEvent(&event);
}

// What one present after a pointer move costs: wall time in the main flow
// (median) and run time over all threads (mean), nanoseconds.
struct Cost {
    double wall_ns = 0, run_ns = 0;
};

Cost measure(const char* renderer_name, int scale) {
    Shown shown;
    if (!show(renderer_name, scale, shown)) return {};
    for (int i = 0; i < 10; ++i) present(shown, 0, HEIGHT);
    std::vector<double> walls;
    double run_before = process_run_ns();
    for (int i = 0; i < PRESENTS; ++i) {
        int first = (i * 37) % (HEIGHT - POINTER_ROWS);
        for (int row = first; row < first + POINTER_ROWS; ++row)
            std::fill_n(&shown.pixels[std::size_t(row) * WIDTH + 300], 16, 0xFF000000u + i);
        double started = now_ns();
        present(shown, first, POINTER_ROWS);
        walls.push_back(now_ns() - started);
    }
    Cost cost;
    cost.run_ns = (process_run_ns() - run_before) / PRESENTS;
    std::sort(walls.begin(), walls.end());
    cost.wall_ns = walls[walls.size() / 2];
    return cost;
}

// Measures in a child process, so that each renderer starts afresh.
Cost measure_apart(const char* renderer_name, int scale) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        Cost cost = measure(renderer_name, scale);
        if (write(ends[1], &cost, sizeof cost) != sizeof cost) _exit(1);
        _exit(0);
    }
    close(ends[1]);
    Cost cost;
    if (read(ends[0], &cost, sizeof cost) != sizeof cost) cost = {};
    close(ends[0]);
    waitpid(child, nullptr, 0);
    return cost;
}

void print_presents() {
    print_section("A present after a pointer move (20 rows uploaded), SDL's renderers under Xvfb");
    std::fflush(stdout);  // before the children inherit the buffer
    for (int scale = 1; scale <= 3; ++scale) {
        Cost software = measure_apart("software", scale);
        Cost opengl = measure_apart("opengl", scale);
        std::string at = " at scale " + std::to_string(scale);
        print_figure({"processor, all threads, software renderer" + at,
                      format_duration(software.run_ns), "OpenGL renderer (llvmpipe)",
                      format_duration(opengl.run_ns), software.run_ns / opengl.run_ns, Target{}});
        print_figure({"time in the main flow, software renderer" + at,
                      format_duration(software.wall_ns), "OpenGL renderer (llvmpipe)",
                      format_duration(opengl.wall_ns), software.wall_ns / opengl.wall_ns,
                      Target{}});
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--presents") == 0) {
        print_presents();
        return 0;
    }
    if (argc == 3) return stay_shown(argv[1], std::atoi(argv[2]));
    std::fprintf(stderr, "usage: %s RENDERER SCALE | --presents\n", argv[0]);
    return 2;
}
