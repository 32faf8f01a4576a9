// A minimal SDL2 program that shows a 640 × 480 picture scaled by a whole
// number in a window, and nothing else, for the benchmarks to set beside the
// game: the way the desktop backend does it (the window's own surface, only
// the changed rows scaled into it and pushed) and the ways it could
// otherwise (SDL's software or OpenGL renderer presenting a streaming
// texture scaled to the whole window).
//
//   sdl_window WAY SCALE
//     shows the picture one way ("surface", "software" or "opengl"), writes
//     "shown" on file descriptor 3 and waits for host input until it is
//     ended: the peer of the game's peak memory.
//   sdl_window --presents
//     prints the lines of the table: what bringing the window up and a
//     present cost each way at scales 1, 2 and 3, each measured in a process
//     of its own. The X screen must hold a window of 1920 × 1440.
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

#include <brimsett/platform/host/frame.h>

#include "bench/figure_table.h"

using namespace brimsett;
using namespace tarvolin;

namespace {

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
    bool surface = false;  // the window's surface, else a renderer and a texture
    int scale = 1;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    Frame* frame = new Frame;
};

// The window, and the renderer named by way with its texture unless way is
// "surface".
bool show(const char* way, int scale, Shown& shown) {
    shown.surface = std::strcmp(way, "surface") == 0;
    shown.scale = scale;
    std::fill_n(shown.frame->pixels, FRAME_WIDTH * FRAME_HEIGHT, 0xFF336699u);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (!shown.surface) SDL_SetHint(SDL_HINT_RENDER_DRIVER, way);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    shown.window =
        SDL_CreateWindow("sdl_window", 0, 0, FRAME_WIDTH * scale, FRAME_HEIGHT * scale, 0);
    if (shown.window == nullptr) return false;
    if (shown.surface) return SDL_GetWindowSurface(shown.window) != nullptr;
    shown.renderer = SDL_CreateRenderer(shown.window, -1, 0);
    if (shown.renderer == nullptr) return false;
    shown.texture = SDL_CreateTexture(shown.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, FRAME_WIDTH, FRAME_HEIGHT);
    return shown.texture != nullptr;
}

// Shows rows [first, first + count): scaled into the window's surface and
// pushed alone, or uploaded to the texture and the whole window presented.
void present(Shown& shown, int first, int count) {
    if (shown.surface) {
        SDL_Surface* surface = SDL_GetWindowSurface(shown.window);
        scale_frame_rect(*shown.frame, FrameRect{0, first, FRAME_WIDTH, count}, shown.scale,
                         static_cast<uint8_t*>(surface->pixels) +
                             std::size_t(first) * shown.scale * std::size_t(surface->pitch),
                         std::size_t(surface->pitch));
        SDL_Rect rows{0, first * shown.scale, FRAME_WIDTH * shown.scale, count * shown.scale};
        SDL_UpdateWindowSurfaceRects(shown.window, &rows, 1);
        return;
    }
    SDL_Rect rows{0, first, FRAME_WIDTH, count};
    SDL_UpdateTexture(shown.texture, &rows, &shown.frame->pixels[std::size_t(first) * FRAME_WIDTH],
                      FRAME_WIDTH * int(sizeof(uint32_t)));
    SDL_SetRenderDrawColor(shown.renderer, 0, 0, 0, 255);
    SDL_RenderClear(shown.renderer);
    SDL_RenderCopy(shown.renderer, shown.texture, nullptr, nullptr);
    SDL_RenderPresent(shown.renderer);
}

int stay_shown(const char* way, int scale) {
    Shown shown;
    if (!show(way, scale, shown)) {
        std::fprintf(stderr, "sdl_window: %s\n", SDL_GetError());
        return 1;
    }
    present(shown, 0, FRAME_HEIGHT);
    if (write(3, "shown\n", 6) != 6) {
        // No one listening: the window stays all the same.
    }
    SDL_Event event;
    for (;;) SDL_WaitEvent(&event);
}

// What bringing the window up with its first present costs (wall time), and
// one present after a pointer move: wall time in the calling flow (median)
// and run time over all threads (mean), nanoseconds.
struct Cost {
    double start_ns = 0, wall_ns = 0, run_ns = 0;
};

Cost measure(const char* way, int scale) {
    Cost cost;
    Shown shown;
    double started = now_ns();
    if (!show(way, scale, shown)) return {};
    present(shown, 0, FRAME_HEIGHT);
    cost.start_ns = now_ns() - started;
    for (int i = 0; i < 10; ++i) present(shown, 0, FRAME_HEIGHT);
    std::vector<double> walls;
    double run_before = process_run_ns();
    for (int i = 0; i < PRESENTS; ++i) {
        int first = (i * 37) % (FRAME_HEIGHT - POINTER_ROWS);
        for (int row = first; row < first + POINTER_ROWS; ++row)
            std::fill_n(&shown.frame->pixels[std::size_t(row) * FRAME_WIDTH + 300], 16,
                        0xFF000000u + i);
        double begun = now_ns();
        present(shown, first, POINTER_ROWS);
        walls.push_back(now_ns() - begun);
    }
    cost.run_ns = (process_run_ns() - run_before) / PRESENTS;
    std::sort(walls.begin(), walls.end());
    cost.wall_ns = walls[walls.size() / 2];
    return cost;
}

// Measures in a child process, so that each way starts afresh.
Cost measure_apart(const char* way, int scale) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        Cost cost = measure(way, scale);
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
    print_section(
        "Showing the picture under Xvfb: the window's surface, changed rows only (ours), "
        "against SDL's renderers");
    std::fflush(stdout);  // before the children inherit the buffer
    const char* const peers[] = {"software", "opengl"};
    const char* const peer_names[] = {"SDL's software renderer",
                                      "SDL's OpenGL renderer (llvmpipe)"};
    for (int scale = 1; scale <= 3; ++scale) {
        Cost ours = measure_apart("surface", scale);
        std::string at = " at scale " + std::to_string(scale);
        for (int peer = 0; peer < 2; ++peer) {
            Cost other = measure_apart(peers[peer], scale);
            print_figure({"window up and the first present" + at, format_duration(ours.start_ns),
                          peer_names[peer], format_duration(other.start_ns),
                          ours.start_ns / other.start_ns, Target{}});
            print_figure({"a present after a pointer move, processor of all threads" + at,
                          format_duration(ours.run_ns), peer_names[peer],
                          format_duration(other.run_ns), ours.run_ns / other.run_ns, Target{}});
            print_figure({"a present after a pointer move, time in the calling flow" + at,
                          format_duration(ours.wall_ns), peer_names[peer],
                          format_duration(other.wall_ns), ours.wall_ns / other.wall_ns, Target{}});
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--presents") == 0) {
        print_presents();
        return 0;
    }
    if (argc == 3) return stay_shown(argv[1], std::atoi(argv[2]));
    std::fprintf(stderr, "usage: %s WAY SCALE | --presents\n", argv[0]);
    return 2;
}
