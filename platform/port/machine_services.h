// Porter's API.
// The machine the toolkit runs on, as one table of services: the video
// BIOS, the pointing device, the console, files, the clock, the heap,
// standard output, the program's exit, what a desktop adds and the state
// kept from one run to the next. A backend fills the table and the program
// installs it (platform/machine.h).
//
// A backend adds a service by adding its entry to the table here, its
// function to the header the toolkit includes (dos.h for the DOS machine),
// that function's forwarding definition in machine.cpp, and the entry in
// the table of each backend (platform/fake, platform/host for the desktop
// and the browser). install_machine refuses a table with an entry missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <brimsett/platform/desktop.h>
#include <brimsett/platform/port/bios.h>

namespace brimsett {

// Interrupt 10h, as bios.h describes each call.
struct VideoBiosServices {
    uint16_t (*controller_info)(uint8_t* buffer);
    uint16_t (*mode_info)(uint16_t mode, uint8_t* buffer);
    uint16_t (*set_mode)(uint16_t mode);
    uint16_t (*current_mode)();
    uint16_t (*state_size)(uint16_t states);
    void (*save_state)(uint16_t states, uint8_t* buffer);
    void (*restore_state)(uint16_t states, const uint8_t* buffer);
    void (*set_window)(uint8_t window, uint16_t position);
    void (*set_colour_register)(uint16_t reg, uint8_t red, uint8_t green, uint8_t blue);
    uint8_t* (*real_mode_memory)(uint16_t segment, uint16_t offset);
};

// Interrupt 15h, AH = C2h.
struct PointingDeviceServices {
    void (*reset)();
    void (*set_packet_size)(uint8_t bytes);
    void (*set_handler)(PointingDeviceHandler handler);
    void (*set_sample_rate)(uint8_t rate_code);
    void (*set_enabled)(uint8_t enabled);
};

// Interrupt 21h, functions 0Bh and 07h.
struct ConsoleServices {
    uint8_t (*key_waiting)();
    uint8_t (*read_byte)();
};

// Files by DOS path, as dos.h describes each call.
struct FileServices {
    std::FILE* (*open)(const char* dos_path, const char* mode);
    bool (*remove)(const char* dos_path);
    std::FILE* (*open_replacement)(const char* dos_path, const char* mode, std::string* new_dos_path);
    bool (*flush)(std::FILE* file);
    bool (*replace)(const char* new_dos_path, const char* dos_path);
    int (*lock)(const char* dos_path);
    void (*unlock)(int lock);
};

struct HeapServices {
    void* (*allocate)(std::size_t size);
    void (*release)(void* block);
};

struct DesktopServices {
    void (*set_title)(const char* title);
    void (*set_close_handler)(CloseHandler handler);
    void (*idle_wait)();
};

// What the host keeps from one run to the next, as kept_state.h describes.
struct KeptStateServices {
    void (*keep)(const uint8_t* bytes, std::size_t size);
    std::size_t (*read)(uint8_t* buffer, std::size_t capacity);
};

struct MachineServices {
    const char* name;  // the backend's, for messages: "sdl", "web", "fake"
    // Puts the backend's machine in its power-on state: called by
    // install_machine once the table is in place, before any service.
    void (*start)();
    VideoBiosServices video;
    PointingDeviceServices pointing_device;
    ConsoleServices console;
    FileServices files;
    uint32_t (*calendar_seconds)();
    HeapServices heap;
    void (*write_standard_output)(const char* text);
    void (*exit_program)(int status);  // must not return
    DesktopServices desktop;
    KeptStateServices kept_state;
};

}  // namespace brimsett
