// The BIOS pointing device (interrupt 15h) of a host backend: what the
// system installed and switched on. The backend turns host pointer moves
// into packets (pointer_packets.h) and hands them on here, in the main flow.
#pragma once

#include <vector>

#include <brimsett/platform/host/pointer_packets.h>

namespace brimsett {

// True while the device is switched on and a handler is installed. While it
// is not, the backend reports nothing, so that the first move after the
// device is switched on carries the whole difference.
bool pointing_device_listening();

// Calls the installed handler once per packet, in order, as the BIOS does.
void deliver_packets(const std::vector<PointerPacket>& packets);

}  // namespace brimsett
