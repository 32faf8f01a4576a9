// The game's entry point on the desktop. The command line is not read.
#include <brimsett/platform/machine.h>
#include <brimsett/platform/sdl/desktop_window.h>

#include "app/startup.h"

using namespace brimsett;
using namespace tarvolin;

int main() {
    install_machine(sdl_machine());
    return run_tarvolin();
}
