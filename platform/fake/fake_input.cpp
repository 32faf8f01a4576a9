// The test double's pointing device and console: packets and keys come from
// the test, and reach the system exactly as the interrupt and DOS would hand
// them over.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/fake/fake_services.h>

namespace brimsett {

namespace {

struct PointingDevice {
    PointingDeviceHandler handler = nullptr;
    bool enabled = false;
    uint8_t packet_size = 3;
    uint8_t sample_rate_code = 5;
};

PointingDevice pointing_device;
std::deque<uint8_t> console_bytes;
CloseHandler close_handler = nullptr;
std::string desktop_title = "brimsett";
unsigned long idle_waits = 0;
void (*next_idle_action)() = nullptr;  // run once by the next idle wait

void log_with_byte(const char* function, uint8_t value) {
    char call[16];
    std::snprintf(call, sizeof call, "%s %02X", function, value);
    log_bios_call(call);
}

}  // namespace

// ---- Pointing device, interrupt 15h ------------------------------------------

// A reset leaves the device disabled at its default rate, as the PS/2 reset
// command does; the installed handler stays.
void fake_pointing_device_reset() {
    log_bios_call("C201");
    pointing_device.enabled = false;
    pointing_device.sample_rate_code = 5;
}

void fake_pointing_device_set_packet_size(uint8_t bytes) {
    log_with_byte("C205", bytes);
    pointing_device.packet_size = bytes;
}

void fake_pointing_device_set_handler(PointingDeviceHandler handler) {
    log_bios_call("C207");
    pointing_device.handler = handler;
}

void fake_pointing_device_set_sample_rate(uint8_t rate_code) {
    log_with_byte("C202", rate_code);
    pointing_device.sample_rate_code = rate_code;
}

void fake_pointing_device_set_enabled(uint8_t enabled) {
    log_with_byte("C200", enabled);
    pointing_device.enabled = enabled != 0;
}

void fake_send_packet(uint8_t status, uint8_t x_data, uint8_t y_data) {
    if (!pointing_device.enabled || pointing_device.handler == nullptr) return;
    pointing_device.handler(status, x_data, y_data, 0);
}

void fake_pointer_to(int x, int y, uint8_t buttons) {
    static int at_x = 0, at_y = 0;  // where the packets sent here took the pointer
    do {
        int dx = std::max(-127, std::min(127, x - at_x));
        int dy = std::max(-127, std::min(127, y - at_y));
        // Y grows upward in the device's data.
        fake_send_packet(static_cast<uint8_t>(0x08 | buttons), static_cast<uint8_t>(dx),
                         static_cast<uint8_t>(-dy));
        at_x += dx;
        at_y += dy;
    } while (at_x != x || at_y != y);
}

void fake_click_at(int x, int y) {
    fake_pointer_to(x, y, 1);
    fake_pointer_to(x, y, 0);
}

bool fake_pointing_device_enabled() {
    return pointing_device.enabled;
}

// ---- Console, interrupt 21h ---------------------------------------------------

uint8_t fake_console_key_waiting() {
    return console_bytes.empty() ? 0x00 : 0xFF;
}

// On the real machine the read waits for a key. A test has no one to press
// one, so waiting would only hang until the test's timeout: the process ends
// at once instead, saying why.
uint8_t fake_console_read_byte() {
    if (console_bytes.empty()) {
        std::fputs("console read with no key queued by the test\n", stderr);
        std::abort();
    }
    uint8_t byte = console_bytes.front();
    console_bytes.pop_front();
    return byte;
}

void fake_type_bytes(const std::vector<uint8_t>& bytes) {
    console_bytes.insert(console_bytes.end(), bytes.begin(), bytes.end());
}

void fake_press_extended_key(uint8_t scan_code) {
    fake_type_bytes({0x00, scan_code});
}

// ---- Desktop -----------------------------------------------------------------

void fake_set_close_handler(CloseHandler handler) {
    close_handler = handler;
}

void fake_set_desktop_title(const char* title) {
    desktop_title = title;
}

const std::string& fake_desktop_title() {
    return desktop_title;
}

void fake_close_window() {
    if (close_handler != nullptr) close_handler();
}

void fake_idle_wait() {
    ++idle_waits;
    if (void (*action)() = next_idle_action) {
        next_idle_action = nullptr;
        action();
    }
}

void fake_at_next_idle(void (*action)()) {
    next_idle_action = action;
}

unsigned long fake_idle_waits() {
    return idle_waits;
}

}  // namespace brimsett
