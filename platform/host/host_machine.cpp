#include <brimsett/platform/host/host_machine.h>

#include <deque>
#include <vector>

#include <brimsett/platform/host/host_services.h>
#include <brimsett/platform/port/dos_files.h>
#include <brimsett/platform/port/machine_services.h>
#include <brimsett/platform/port/video_card.h>

namespace brimsett {

namespace {

// A host pointer position as the adapter reported it.
struct PointerState {
    int x, y;
    uint8_t buttons;
};

struct ConsoleByte {
    uint8_t byte;
    bool scan_code;  // the second byte of an extended key
};

struct Core {
    HostAdapter adapter{};

    // The pointing device as the system set it up.
    PointingDeviceHandler handler = nullptr;
    bool device_enabled = false;

    std::deque<PointerState> pointer;  // reported and not yet handed over, oldest first
    PointerReport report;
    std::vector<PointerPacket> packets;

    std::deque<ConsoleByte> console;
    bool scan_code_next = false;  // the last byte put in was 0, an extended key's first

    bool shown = false;     // a VESA mode is set
    Frame* frame = nullptr;
};

Core core;

// ---- Pointing device, interrupt 15h -------------------------------------------------

bool listening() {
    return core.device_enabled && core.handler != nullptr;
}

// A reset leaves the device off, as the PS/2 reset command does; the
// installed handler stays.
void device_reset() {
    core.device_enabled = false;
}
void device_set_packet_size(uint8_t) {}  // packets are always 3 bytes
void device_set_handler(PointingDeviceHandler handler) {
    core.handler = handler;
}
void device_set_sample_rate(uint8_t) {}  // host events come as they come
void device_set_enabled(uint8_t on) {
    core.device_enabled = on != 0;
}

// Packets for one reported state, by the press rule. While the device is off
// nothing is reported, so that the first move after it is switched on
// carries the whole difference.
void hand_over(const PointerState& state) {
    if (!listening()) return;
    core.packets.clear();
    report_pointer(core.report, state.x, state.y, core.report.buttons, core.packets);
    report_pointer(core.report, state.x, state.y, state.buttons, core.packets);
    for (const PointerPacket& packet : core.packets)
        core.handler(packet.status, packet.x_data, packet.y_data, 0);
}

// ---- Console, interrupt 21h -------------------------------------------------------------

uint8_t key_waiting() {
    core.adapter.poll();
    host_take_input();
    return core.console.empty() ? 0x00 : 0xFF;
}

uint8_t read_byte() {
    while (core.console.empty()) {
        core.adapter.wait();
        host_take_input();
    }
    ConsoleByte next = core.console.front();
    core.console.pop_front();
    // The system moves its pointer for an arrow key as soon as it has read
    // the scan code, before any more host input is handed over; the report
    // takes the same move now, so that both clamp at the screen's edges
    // alike and the next host position is measured from there.
    if (next.scan_code && follow_arrow_key(core.report, next.byte)) core.adapter.pointer_nudged();
    return next.byte;
}

// ---- Desktop ----------------------------------------------------------------------------------

void idle() {
    core.adapter.idle();
    host_take_input();
}

// ---- The card's hooks -----------------------------------------------------------------------

void on_bios_call(const char* call) {
    core.adapter.bios_called(call);
}

void on_mode_change(uint16_t mode) {
    bool graphics = mode >= 0x0100;
    if (graphics == core.shown) return;
    core.shown = graphics;
    // Whatever the host showed is stale.
    if (graphics && core.frame != nullptr) core.frame->valid = false;
    core.adapter.picture_shown(graphics);
}

}  // namespace

const PointingDeviceServices& host_pointing_device() {
    static const PointingDeviceServices device = {device_reset, device_set_packet_size,
                                                  device_set_handler, device_set_sample_rate,
                                                  device_set_enabled};
    return device;
}

MachineServices host_machine(const HostAdapter& adapter) {
    MachineServices machine{};
    machine.name = adapter.name;
    machine.start = adapter.start;
    machine.video = video_card_bios();
    machine.pointing_device = host_pointing_device();
    machine.console = {key_waiting, read_byte};
    machine.files = dos_files();
    machine.calendar_seconds = host_calendar_seconds;
    machine.heap = host_heap();
    machine.write_standard_output = host_write_standard_output;
    machine.exit_program = adapter.exit_program;
    machine.desktop = {adapter.set_title, adapter.set_close_handler, idle};
    return machine;
}

void start_host_core(const HostAdapter& adapter) {
    core.adapter = adapter;
    core.handler = nullptr;
    core.device_enabled = false;
    core.pointer.clear();
    core.report = PointerReport{};
    core.console.clear();
    core.scan_code_next = false;
    core.shown = false;
    if (core.frame != nullptr) {
        core.frame->valid = false;
        core.frame->byte_order_rgba = adapter.rgba_pixels;
    }
    set_bios_call_hook(on_bios_call);
    set_mode_change_hook(on_mode_change);
}

void host_console_bytes(const uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        core.console.push_back({bytes[i], core.scan_code_next});
        core.scan_code_next = !core.scan_code_next && bytes[i] == 0;
    }
}

void host_console_key(const ConsoleKey& key) {
    host_console_bytes(key.bytes, key.count);
}

void host_pointer(int x, int y, uint8_t buttons) {
    core.pointer.push_back({x, y, static_cast<uint8_t>(buttons & 0x07)});
}

void host_take_input() {
    while (!core.pointer.empty()) {
        PointerState state = core.pointer.front();
        core.pointer.pop_front();
        hand_over(state);
    }
}

void host_send_packet(const PointerPacket& packet) {
    if (listening()) core.handler(packet.status, packet.x_data, packet.y_data, 0);
}

bool host_pointing_device_enabled() {
    return core.device_enabled;
}

bool host_input_waiting() {
    return !core.pointer.empty() || !core.console.empty();
}

const PointerReport& host_pointer_report() {
    return core.report;
}

bool host_picture_shown() {
    return core.shown;
}

Frame& host_frame() {
    if (core.frame == nullptr) {
        core.frame = new Frame;
        core.frame->byte_order_rgba = core.adapter.rgba_pixels;
    }
    return *core.frame;
}

FrameChanges update_host_frame() {
    return update_frame(host_frame(), video_card_memory(), video_card_bytes_per_scan_line(),
                        video_card_dac());
}

}  // namespace brimsett
