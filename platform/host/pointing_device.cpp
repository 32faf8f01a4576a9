/*
 * Keeps the handler and the on/off switch that the system sets through the service table, and
 * hands a host backend's packets to that handler while the device is on.
 */
#include <brimsett/platform/host/pointing_device.h>

#include <brimsett/platform/host/host_services.h>
#include <brimsett/platform/machine.h>

namespace brimsett {

namespace {

PointingDeviceHandler installed_handler = nullptr;
bool enabled = false;

// Leaves the installed handler in place, so after a reset set_enabled(1) alone is enough to let
// packets through to it again.
void reset() {
    enabled = false;
}
void set_packet_size(uint8_t) {}  // packets are always 3 bytes
void set_handler(PointingDeviceHandler handler) {
    installed_handler = handler;
}
void set_sample_rate(uint8_t) {}  // host events come as they come
void set_enabled(uint8_t on) {
    enabled = on != 0;
}

}  // namespace

const PointingDeviceServices& host_pointing_device() {
    static const PointingDeviceServices device = {reset, set_packet_size, set_handler,
                                                  set_sample_rate, set_enabled};
    return device;
}

bool pointing_device_listening() {
    return enabled && installed_handler != nullptr;
}

void deliver_packets(const std::vector<PointerPacket>& packets) {
    if (!pointing_device_listening()) return;
    for (const PointerPacket& packet : packets)
        installed_handler(packet.status, packet.x_data, packet.y_data, 0);
}

}  // namespace brimsett
