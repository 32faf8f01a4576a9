// Program API.
// The machine the toolkit runs on: a backend's table of services
// (platform/port/machine_services.h), which the program installs at start,
// before anything else of the toolkit runs:
//
//     install_machine(sdl_machine());
//
// The toolkit calls the functions of bios.h, dos.h and desktop.h, which
// pass each call on to the installed table; it never names a backend. So a
// program may link several backends and choose one of them as it starts.
#pragma once

namespace brimsett {

struct MachineServices;

// Makes machine the one the toolkit's calls reach (a copy of the table is
// kept) and starts it. A table with an entry left null is refused: the
// program ends at once, saying which entry is missing. A call of any
// service before the first install ends the program the same way.
void install_machine(const MachineServices& machine);

}  // namespace brimsett
