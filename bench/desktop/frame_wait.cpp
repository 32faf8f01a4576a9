// The game as it idled before its wait had no timeout: linked with SDL's
// event wait passing through here (ld's --wrap), where a wait for host input
// with no timeout ends after one frame at 60 Hz instead, so that the loop
// wakes about 60 times a second with nothing to do. The benchmarks set its
// processor time beside the real game's.
#include <SDL.h>

extern "C" {

int __real_SDL_WaitEventTimeout(SDL_Event* event, int timeout);

int __wrap_SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    constexpr int FRAME_MS = 17;
    return __real_SDL_WaitEventTimeout(event, timeout < 0 ? FRAME_MS : timeout);
}

}  // extern "C"
