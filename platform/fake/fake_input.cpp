// The test double's pointing device and console, an adapter over the host
// core: pointer positions and keys come from the test, and reach the system
// through the core exactly as the desktop's and the browser's do; raw
// packets go straight to the installed handler, as the interrupt would
// hand them over.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/fake/fake_services.h>
#include <brimsett/platform/host/host_machine.h>

namespace brimsett {

namespace {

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
//
// The core's device, each call kept in the BIOS log.

void fake_pointing_device_reset() {
    log_bios_call("C201");
    host_pointing_device().reset();
}

void fake_pointing_device_set_packet_size(uint8_t bytes) {
    log_with_byte("C205", bytes);
    host_pointing_device().set_packet_size(bytes);
}

void fake_pointing_device_set_handler(PointingDeviceHandler handler) {
    log_bios_call("C207");
    host_pointing_device().set_handler(handler);
}

void fake_pointing_device_set_sample_rate(uint8_t rate_code) {
    log_with_byte("C202", rate_code);
    host_pointing_device().set_sample_rate(rate_code);
}

void fake_pointing_device_set_enabled(uint8_t enabled) {
    log_with_byte("C200", enabled);
    host_pointing_device().set_enabled(enabled);
}

void fake_send_packet(uint8_t status, uint8_t x_data, uint8_t y_data) {
    host_send_packet({status, x_data, y_data});
}

void fake_pointer_to(int x, int y, uint8_t buttons) {
    host_pointer(x, y, buttons);
    host_take_input();
}

void fake_click_at(int x, int y) {
    fake_pointer_to(x, y, 1);
    fake_pointer_to(x, y, 0);
}

bool fake_pointing_device_enabled() {
    return host_pointing_device_enabled();
}

// ---- Console, interrupt 21h ---------------------------------------------------

void fake_type_bytes(const std::vector<uint8_t>& bytes) {
    host_console_bytes(bytes.data(), bytes.size());
}

void fake_press_extended_key(uint8_t scan_code) {
    fake_type_bytes({0x00, scan_code});
}

// On the real machine the read waits for a key. A test has no one to press
// one, so waiting would only hang until the test's timeout: the process ends
// at once instead, saying why.
void fake_wait_for_input() {
    std::fputs("console read with no key queued by the test\n", stderr);
    std::abort();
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

void reset_fake_input() {
    close_handler = nullptr;
    desktop_title = "brimsett";
    idle_waits = 0;
    next_idle_action = nullptr;
}

}  // namespace brimsett
