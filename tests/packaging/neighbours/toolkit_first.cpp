// Every header of the toolkit before X11's and SDL's, with the toolkit's
// names imported: a program's unqualified names still reach each side.
#include BRIMSETT_ALL_HEADERS

#include <SDL.h>
#include <X11/Xlib.h>

using namespace brimsett;

int toolkit_first_check() {
    ::Window x11_window = None;  // X11's, named from the global namespace
    brimsett::Window* window = nullptr;
    MessageHandler handler = nullptr;
    return static_cast<int>(x11_window) + (window == nullptr) + (handler == nullptr);
}
