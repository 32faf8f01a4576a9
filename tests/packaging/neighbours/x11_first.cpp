// X11's and SDL's headers before every header of the toolkit; each side's
// Window and Font stay apart.
#include <SDL.h>
#include <X11/Xlib.h>

#include BRIMSETT_ALL_HEADERS

#include <cstdio>

int toolkit_first_check();

int main() {
    // Xlib's Window and Font are resource numbers; the toolkit's are records.
    ::Window x11_window = 0;
    ::Font x11_font = 0;
    static_assert(sizeof(::Window) == sizeof(XID), "Xlib's Window is an XID");
    static_assert(sizeof(brimsett::Window) > sizeof(XID), "the toolkit's Window is its record");
    brimsett::Window* window = nullptr;
    const brimsett::Font* font = nullptr;
    SDL_Window* sdl_window = nullptr;
    std::printf("%lu %lu %p %p %p %d\n", static_cast<unsigned long>(x11_window),
                static_cast<unsigned long>(x11_font), static_cast<void*>(window),
                static_cast<const void*>(font), static_cast<void*>(sdl_window),
                toolkit_first_check());
    return 0;
}
