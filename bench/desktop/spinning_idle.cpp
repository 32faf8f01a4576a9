// The game as the DOS loop runs it: on the desktop's machine with its idle
// wait replaced by nothing, so that a turn with nothing to do goes straight
// on to the next. Events are still gathered and frames still presented when
// the loop asks whether a key is waiting. The benchmarks set its processor
// time beside the real game's.
#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/machine_services.h>
#include <brimsett/platform/sdl/desktop_window.h>

#include "app/startup.h"

int main() {
    brimsett::MachineServices machine = brimsett::sdl_machine();
    machine.desktop.idle_wait = [] {};
    brimsett::install_machine(machine);
    return tarvolin::run_tarvolin();
}
