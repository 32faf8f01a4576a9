#include <brimsett/platform/host/pointing_device.h>

#include <brimsett/platform/bios.h>

namespace brimsett {

namespace {

PointingDeviceHandler installed_handler = nullptr;
bool enabled = false;

}  // namespace

void pointing_device_reset() {
    enabled = false;
}
void pointing_device_set_packet_size(uint8_t) {}  // packets are always 3 bytes
void pointing_device_set_handler(PointingDeviceHandler handler) {
    installed_handler = handler;
}
void pointing_device_set_sample_rate(uint8_t) {}  // host events come as they come
void pointing_device_set_enabled(uint8_t on) {
    enabled = on != 0;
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
