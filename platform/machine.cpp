// The services of bios.h, dos.h and desktop.h, each passed on to the table
// the program installed.
#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/machine_services.h>

#include <cstdlib>

#include <brimsett/platform/dos.h>
#include <brimsett/platform/kept_state.h>

namespace brimsett {

namespace {

MachineServices machine{};
bool installed = false;

// Writes one line to stderr and ends the process, so no caller needs a path for a refused table.
// For a backend named sdl without files.lock it prints "brimsett: sdl: the machine has no
// files.lock"; an empty backend drops the name and its colon.
[[noreturn]] void refuse(const char* backend, const char* what) {
    std::fprintf(stderr, "brimsett: %s%s%s\n", backend, backend[0] != '\0' ? ": " : "", what);
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

// The installed table; before the first install there is no machine to call.
const MachineServices& services() {
    // Checked on every call, because each forwarding function below comes through here; refuse
    // doesn't return, so the table is handed out only once it has passed install_machine.
    if (!installed)
        refuse("", "no machine installed: a program calls install_machine before the toolkit");
    return machine;
}

// Every entry of a table a backend filled, by name, for the refusal.
struct Entry {
    const char* name;
    bool present;
};

}  // namespace

// Checks the whole table before copying it, so a refused table never becomes the current one and
// its start never runs. A later call replaces the table and starts the new one; the old backend is
// not told from here.
void install_machine(const MachineServices& table) {
    // The name isn't among the checked entries: a backend may leave it null and is then called "a
    // backend" in the message.
    const char* name = table.name != nullptr ? table.name : "a backend";
    // Written out by hand, one row per function pointer of MachineServices and its nested tables.
    // A new service needs its row here too: without one a null entry passes the check and shows
    // only when a forwarding function calls through it.
    const Entry entries[] = {
        {"start", table.start != nullptr},
        {"video.controller_info", table.video.controller_info != nullptr},
        {"video.mode_info", table.video.mode_info != nullptr},
        {"video.set_mode", table.video.set_mode != nullptr},
        {"video.current_mode", table.video.current_mode != nullptr},
        {"video.state_size", table.video.state_size != nullptr},
        {"video.save_state", table.video.save_state != nullptr},
        {"video.restore_state", table.video.restore_state != nullptr},
        {"video.set_window", table.video.set_window != nullptr},
        {"video.set_colour_register", table.video.set_colour_register != nullptr},
        {"video.real_mode_memory", table.video.real_mode_memory != nullptr},
        {"pointing_device.reset", table.pointing_device.reset != nullptr},
        {"pointing_device.set_packet_size", table.pointing_device.set_packet_size != nullptr},
        {"pointing_device.set_handler", table.pointing_device.set_handler != nullptr},
        {"pointing_device.set_sample_rate", table.pointing_device.set_sample_rate != nullptr},
        {"pointing_device.set_enabled", table.pointing_device.set_enabled != nullptr},
        {"console.key_waiting", table.console.key_waiting != nullptr},
        {"console.read_byte", table.console.read_byte != nullptr},
        {"files.open", table.files.open != nullptr},
        {"files.remove", table.files.remove != nullptr},
        {"files.open_replacement", table.files.open_replacement != nullptr},
        {"files.flush", table.files.flush != nullptr},
        {"files.replace", table.files.replace != nullptr},
        {"files.lock", table.files.lock != nullptr},
        {"files.unlock", table.files.unlock != nullptr},
        {"calendar_seconds", table.calendar_seconds != nullptr},
        {"heap.allocate", table.heap.allocate != nullptr},
        {"heap.release", table.heap.release != nullptr},
        {"write_standard_output", table.write_standard_output != nullptr},
        {"exit_program", table.exit_program != nullptr},
        {"desktop.set_title", table.desktop.set_title != nullptr},
        {"desktop.set_close_handler", table.desktop.set_close_handler != nullptr},
        {"desktop.idle_wait", table.desktop.idle_wait != nullptr},
        {"kept_state.keep", table.kept_state.keep != nullptr},
        {"kept_state.read", table.kept_state.read != nullptr},
    };
    // Goes in the order listed and stops at the first gap: a table without files.lock and
    // kept_state.read is refused for files.lock alone.
    for (const Entry& entry : entries) {
        if (entry.present) continue;
        // The fixed words take 19 characters and the longest names, such as
        // pointing_device.set_packet_size, 31, so 51 bytes with the terminator fit; snprintf would
        // cut a longer name short instead of overrunning.
        char what[96];
        std::snprintf(what, sizeof what, "the machine has no %s", entry.name);
        refuse(name, what);
    }
    // Copied by value, so the caller's table may go away after this call; only pointers are
    // copied, so what they point to must live on.
    machine = table;
    // Set before start runs, so that a start which itself calls a toolkit service passes the check
    // in services() and reaches the new table.
    installed = true;
    machine.start();
}

// ---- Video BIOS, interrupt 10h -----------------------------------------------

uint16_t vbe_controller_info(uint8_t* buffer) {
    return services().video.controller_info(buffer);
}
uint16_t vbe_mode_info(uint16_t mode, uint8_t* buffer) {
    return services().video.mode_info(mode, buffer);
}
uint16_t vbe_set_mode(uint16_t mode) {
    return services().video.set_mode(mode);
}
uint16_t vbe_current_mode() {
    return services().video.current_mode();
}
uint16_t vbe_state_size(uint16_t states) {
    return services().video.state_size(states);
}
void vbe_save_state(uint16_t states, uint8_t* buffer) {
    // No buffer size goes along, so the caller must provide enough room beforehand: vbe_state_size
    // for the same mask gives it in 64-byte blocks, 3 blocks meaning 192 bytes.
    services().video.save_state(states, buffer);
}
void vbe_restore_state(uint16_t states, const uint8_t* buffer) {
    services().video.restore_state(states, buffer);
}
void vbe_set_window(uint8_t window, uint16_t position) {
    services().video.set_window(window, position);
}
void set_colour_register(uint16_t reg, uint8_t red, uint8_t green, uint8_t blue) {
    services().video.set_colour_register(reg, red, green, blue);
}
uint8_t* real_mode_memory(uint16_t segment, uint16_t offset) {
    return services().video.real_mode_memory(segment, offset);
}

// ---- Pointing device, interrupt 15h ------------------------------------------

void pointing_device_reset() {
    services().pointing_device.reset();
}
void pointing_device_set_packet_size(uint8_t bytes) {
    services().pointing_device.set_packet_size(bytes);
}
void pointing_device_set_handler(PointingDeviceHandler handler) {
    services().pointing_device.set_handler(handler);
}
void pointing_device_set_sample_rate(uint8_t rate_code) {
    services().pointing_device.set_sample_rate(rate_code);
}
void pointing_device_set_enabled(uint8_t enabled) {
    services().pointing_device.set_enabled(enabled);
}

// ---- Console, files, clock, heap, output, exit ------------------------------------

uint8_t console_key_waiting() {
    return services().console.key_waiting();
}
uint8_t console_read_byte() {
    return services().console.read_byte();
}
std::FILE* open_dos_file(const char* dos_path, const char* mode) {
    return services().files.open(dos_path, mode);
}
bool remove_dos_file(const char* dos_path) {
    return services().files.remove(dos_path);
}
std::FILE* open_replacement_dos_file(const char* dos_path, const char* mode,
                                     std::string* new_dos_path) {
    return services().files.open_replacement(dos_path, mode, new_dos_path);
}
bool flush_dos_file(std::FILE* file) {
    return services().files.flush(file);
}
bool replace_dos_file(const char* new_dos_path, const char* dos_path) {
    return services().files.replace(new_dos_path, dos_path);
}
int lock_dos_file(const char* dos_path) {
    // The number is returned as the backend gave it and not recorded here, so the caller has to
    // keep it for unlock_dos_file.
    return services().files.lock(dos_path);
}
void unlock_dos_file(int lock) {
    services().files.unlock(lock);
}
uint32_t calendar_seconds() {
    // This calls the table's entry, not this function again: the two only share a name.
    return services().calendar_seconds();
}
void* heap_allocate(std::size_t size) {
    return services().heap.allocate(size);
}
void heap_release(void* block) {
    services().heap.release(block);
}
void write_standard_output(const char* text) {
    services().write_standard_output(text);
}
void exit_program(int status) {
    services().exit_program(status);
    std::abort();  // a backend's exit that came back
}

// ---- Desktop -------------------------------------------------------------------

void set_desktop_title(const char* title) {
    services().desktop.set_title(title);
}
void set_close_handler(CloseHandler handler) {
    services().desktop.set_close_handler(handler);
}
void idle_wait() {
    services().desktop.idle_wait();
}

// ---- Kept state -----------------------------------------------------------------

void keep_state(const uint8_t* bytes, std::size_t size) {
    // The size is not compared with KEPT_STATE_LIMIT here; the backend's entry has to apply the
    // rules for 0 and for too many bytes.
    services().kept_state.keep(bytes, size);
}
std::size_t kept_state(uint8_t* buffer, std::size_t capacity) {
    return services().kept_state.read(buffer, capacity);
}

}  // namespace brimsett
