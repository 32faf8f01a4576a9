// The browser backend's machine, which the program installs at start:
// install_machine(web_machine()).
#pragma once

namespace brimsett {

struct MachineServices;

const MachineServices& web_machine();

}  // namespace brimsett
