// Program API.
// The browser backend's machine, which the program installs at start:
// install_machine(web_machine()).
#pragma once

namespace brimsett {

struct MachineServices;

const MachineServices& web_machine();

struct KeptStateServices;
// The page's storage of the state kept over a reload (kept_state.cpp).
KeptStateServices page_kept_state_services();

}  // namespace brimsett
