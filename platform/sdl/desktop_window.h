// Program API.
// The desktop backend: its machine, which a program installs at start,
// install_machine(sdl_machine()).
#pragma once

namespace brimsett {

struct MachineServices;

// The machine of a window of SDL2 on the desktop.
const MachineServices& sdl_machine();

}  // namespace brimsett
