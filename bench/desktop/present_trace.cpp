// The timing build of the game: the same program, linked with some of the
// desktop backend's calls into SDL passing through here (ld's --wrap). Each
// writes one line on file descriptor 3, when the driver opened it:
//   present <CLOCK_MONOTONIC nanoseconds> <pointer x> <pointer y>
//     after every present, with the screen position at which the frame just
//     presented shows the pointer. The frame is converted from display
//     memory right before its present, in the main flow, so the pointer's
//     drawn position is the one the frame holds.
//   mark <CLOCK_MONOTONIC nanoseconds> <what>
//     as the host's video starts ("video"), once SDL's video is up ("sdl"),
//     and once the window and its surface exist ("window", "surface"), to
//     tell the start-up's parts apart.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include <brimsett/gfx/pointer.h>

using namespace brimsett;

namespace {

long long now_ns() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void trace(const char* line, int length) {
    if (write(3, line, static_cast<size_t>(length)) < 0) {
        // No driver listening: the game runs on untraced.
    }
}

void mark(const char* what) {
    char line[96];
    trace(line, std::snprintf(line, sizeof line, "mark %lld %s\n", now_ns(), what));
}

}  // namespace

extern "C" {

int __real_SDL_UpdateWindowSurface(SDL_Window* window);
int __real_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count);
int __real_SDL_Init(Uint32 flags);
SDL_Window* __real_SDL_CreateWindow(const char* title, int x, int y, int width, int height,
                                    Uint32 flags);
SDL_Surface* __real_SDL_GetWindowSurface(SDL_Window* window);

namespace {

void trace_present() {
    char line[96];
    trace(line, std::snprintf(line, sizeof line, "present %lld %d %d\n", now_ns(),
                              pointer_drawn_x(), pointer_drawn_y()));
}

}  // namespace

int __wrap_SDL_UpdateWindowSurface(SDL_Window* window) {
    int result = __real_SDL_UpdateWindowSurface(window);
    trace_present();
    return result;
}

int __wrap_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    int result = __real_SDL_UpdateWindowSurfaceRects(window, rects, count);
    trace_present();
    return result;
}

int __wrap_SDL_Init(Uint32 flags) {
    mark("video");
    int result = __real_SDL_Init(flags);
    mark("sdl");
    return result;
}

SDL_Window* __wrap_SDL_CreateWindow(const char* title, int x, int y, int width, int height,
                                    Uint32 flags) {
    SDL_Window* window = __real_SDL_CreateWindow(title, x, y, width, height, flags);
    mark("window");
    return window;
}

// The backend asks for the surface again at every present; the first time
// it is made.
SDL_Surface* __wrap_SDL_GetWindowSurface(SDL_Window* window) {
    static bool marked = false;
    SDL_Surface* surface = __real_SDL_GetWindowSurface(window);
    if (!marked) mark("surface");
    marked = true;
    return surface;
}

}  // extern "C"
