// Program API.
// Controls of the test double: the machine a test runs the system on. The
// video BIOS answers come from the emulated card (video_card.h), configured
// here; input is injected, output and memory are read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <brimsett/platform/port/video_card.h>

namespace brimsett {

struct MachineServices;

// The test double as a machine, for install_machine: every test program
// installs it before its first test.
const MachineServices& fake_machine();

// Puts the double back as it is when the program starts: the card powered
// on with its standard answers, the BIOS log empty, no handler installed and
// the pointer of fake_pointer_to at (0, 0), no keys queued, no close handler,
// the default title, the clock at 0, the heap refusing nothing and counting
// from 0, output empty, nothing kept, no idle waits counted or idle action
// left. Every
// block the heap still holds is released: a pointer kept from before is as
// stale as it would be in a new process.
void fake_reset_machine();

// ---- Video -----------------------------------------------------------------

// Reconfigures the emulated card (power-on state, the given answers).
void fake_set_video(const VideoCardSettings& settings);
// Pixel (x, y) of the 640 × 480 picture as display memory holds it.
uint8_t fake_screen_pixel(int x, int y);
// One BIOS call as the system made it, for tests of call order:
// "4F00", "4F05 0003" (window position 3), "C200 01", ...
const std::vector<std::string>& fake_bios_log();
void fake_clear_bios_log();

// ---- Pointing device and keyboard ------------------------------------------

// Delivers one 3-byte packet to the installed handler at once, as the
// interrupt would, when the device is enabled; dropped otherwise. The
// pointer report of fake_pointer_to does not follow it.
void fake_send_packet(uint8_t status, uint8_t x_data, uint8_t y_data);
bool fake_pointing_device_enabled();
// The host pointer at screen (x, y) with the buttons held (bit 0 left, bit 1
// right), as the desktop and the browser report theirs: the host core sends
// at once the packets that take the system's pointer there from where the
// reports so far (and the arrow keys the system read) left it, (0, 0) at
// first: a long move in even packets of at most 127 pixels a way, then a
// change of the buttons in a packet of its own on the spot. Nothing is sent
// when nothing changed, or while the device is off.
void fake_pointer_to(int x, int y, uint8_t buttons = 0);
// A press of the left button at (x, y), then the release there.
void fake_click_at(int x, int y);
// Queues bytes for the console (an extended key is 0 then its scan code).
void fake_type_bytes(const std::vector<uint8_t>& bytes);
void fake_press_extended_key(uint8_t scan_code);
// Calls the registered close handler, as closing the window does.
void fake_close_window();
// The title the program gave its desktop window.
const std::string& fake_desktop_title();

// ---- Kept state ----------------------------------------------------------------

// What the program keeps for its next run (keep_state), byte for byte;
// empty while nothing is kept.
const std::string& fake_kept_state();
// Puts bytes in the place of what is kept, as an earlier run of the program,
// or anybody else, would have left them there; empty keeps nothing. Unlike
// keep_state it takes any size, for tests of what the program does with
// more than it can read.
void fake_set_kept_state(const std::string& bytes);

// ---- Clock, heap, output -----------------------------------------------------

void fake_set_clock(uint32_t seconds);
// Heap requests from the nth one from now on (1 = the next) are refused;
// 0 lets every request through again.
void fake_fail_allocations_from(unsigned long n);
// Heap requests made since the program started.
unsigned long fake_allocation_count();
// Bytes in the blocks the heap has given and not had back: the sizes asked
// for, exact in every build.
std::size_t fake_heap_bytes();
// Everything written to standard output so far (it is also written to the
// real standard output). With mirroring on it goes to standard error as well,
// where death tests can match it.
const std::string& fake_standard_output();
void fake_mirror_output_to_stderr(bool on);
// Number of idle waits the main loop made.
unsigned long fake_idle_waits();
// Runs action once, in the next idle wait: what a person does while the
// program waits for input, for tests that run the whole program to its end.
void fake_at_next_idle(void (*action)());

}  // namespace brimsett
