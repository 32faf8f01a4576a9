// The one core of the backends that stand on a host (the desktop, the
// browser, the test double): it answers the pointing device and the
// console, keeps the queue of console bytes with its scan codes, the
// pointer report and the one press rule, the arrow keys' nudges, the picture
// and its mode changes, and sets the emulated card's hooks. An adapter turns
// its host's events into calls of the core and does for the core what only
// it can: bring up the host's video, wait for host input, show the picture.
//
// Host events may arrive at any moment (a browser delivers them while the
// program waits); the core hands them to the system only in the main flow,
// as the machine's services are called, in the order they came.
#pragma once

#include <cstddef>
#include <cstdint>

#include <brimsett/platform/desktop.h>
#include <brimsett/platform/host/frame.h>
#include <brimsett/platform/host/key_bytes.h>
#include <brimsett/platform/host/pointer_packets.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/machine_services.h>

namespace brimsett {

// What an adapter does for the core. Every entry is required.
struct HostAdapter {
    const char* name;  // the machine's, as install_machine names it
    // The machine's power-on, as it is installed: it starts the core for
    // this adapter (start_host_core), then the adapter's own state.
    void (*start)();
    // Every video BIOS call, written as the card writes it ("4F02 0101"),
    // before the card looks at it: a host brings up its video with the
    // first, and makes the card one without a VESA BIOS when it can't.
    void (*bios_called)(const char* call);
    // The card entered a VESA mode (true) or went back to a text mode.
    void (*picture_shown)(bool shown);
    // The console is asked whether a key waits: take what the host has
    // brought, without waiting for more.
    void (*poll)();
    // The console's read found no byte: wait until the host brings input
    // (or put a byte into the console some other way).
    void (*wait)();
    // The main loop has nothing to do: show the picture if it changed, then
    // wait for host input.
    void (*idle)();
    // The system has moved its pointer by an arrow key, and the report with
    // it (host_pointer_report): the host's pointer may follow.
    void (*pointer_nudged)();
    void (*set_title)(const char* title);
    void (*set_close_handler)(CloseHandler handler);
    void (*exit_program)(int status);  // must not return
    // The picture's pixels as the bytes R, G, B, A (a canvas's image data)
    // rather than ARGB words.
    bool rgba_pixels;
};

// The machine of an adapter: the emulated card, files by DOS path, the
// host's clock, heap and standard output, and the core's pointing device,
// console and desktop services around the adapter's.
MachineServices host_machine(const HostAdapter& adapter);

// Puts the core in its power-on state (no handler, nothing reported, nothing
// typed, text mode), serving adapter from now on, and sets the card's hooks.
// The core serves one adapter at a time, the one whose machine was
// installed last.
void start_host_core(const HostAdapter& adapter);

// ---- What an adapter calls -----------------------------------------------------

// Puts console bytes at the end of the console queue, as a PC keyboard puts
// them: an extended key is 0 and then its scan code.
void host_console_bytes(const uint8_t* bytes, std::size_t count);
void host_console_key(const ConsoleKey& key);

// The host pointer is at screen position (x, y), possibly off the screen
// while a button holds it, with these buttons (bit 0 left, bit 1 right,
// bit 2 middle). Kept until the core takes host input.
//
// The press rule: the pointer first moves to (x, y) with the buttons as they
// were, then, in a packet of its own and without moving, the buttons
// change. A press or a release thus always happens where the system has
// already shown the pointer, and the windows under it have had the move.
void host_pointer(int x, int y, uint8_t buttons);

// Hands the pointer events kept so far to the system's device handler, in
// the main flow. The core does it after every poll, wait and idle of the
// adapter; an adapter or a test double that reports outside those calls it
// itself.
void host_take_input();

// The core's pointing device, which a machine that keeps a log of the
// calls passes them on to.
const PointingDeviceServices& host_pointing_device();

// Hands one packet, as it is, to the device handler while the device is on
// and has one: a test double's raw packet. The report does not follow it.
void host_send_packet(const PointerPacket& packet);
// True while the device is switched on.
bool host_pointing_device_enabled();

// True while host input waits to be handed over or console bytes wait to be
// read.
bool host_input_waiting();

// What the packets handed over so far have told the system: where its
// pointer is.
const PointerReport& host_pointer_report();

// True while the card is in a VESA mode.
bool host_picture_shown();
// The picture, made on first use; invalid (all of it to be converted)
// again after each mode change.
Frame& host_frame();
// Brings the picture up to date with the card's display memory and DAC.
FrameChanges update_host_frame();

}  // namespace brimsett
