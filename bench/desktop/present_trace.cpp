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
//     and once the window, its renderer and its texture exist ("window",
//     "renderer", "texture"), to tell the start-up's parts apart.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "gfx/pointer.h"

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

void __real_SDL_RenderPresent(SDL_Renderer* renderer);
int __real_SDL_Init(Uint32 flags);
SDL_Window* __real_SDL_CreateWindow(const char* title, int x, int y, int width, int height,
                                    Uint32 flags);
SDL_Renderer* __real_SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags);
SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int width,
                                      int height);

void __wrap_SDL_RenderPresent(SDL_Renderer* renderer) {
    __real_SDL_RenderPresent(renderer);
    char line[96];
    trace(line, std::snprintf(line, sizeof line, "present %lld %d %d\n", now_ns(),
                              pointer_drawn_x(), pointer_drawn_y()));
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

SDL_Renderer* __wrap_SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    SDL_Renderer* renderer = __real_SDL_CreateRenderer(window, index, flags);
    mark("renderer");
    return renderer;
}

SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int width,
                                      int height) {
    SDL_Texture* texture = __real_SDL_CreateTexture(renderer, format, access, width, height);
    mark("texture");
    return texture;
}

}  // extern "C"
