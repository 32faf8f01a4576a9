// Porter's API.
// The emulated VESA card behind the video BIOS functions of bios.h. One card
// serves every backend: each puts the card's answers (video_card_bios) in
// its machine's table; the host backends show its display memory through
// its DAC, the test double lets tests set every answer and read everything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <brimsett/platform/screen.h>

namespace brimsett {

struct VideoBiosServices;

struct VideoCardSettings {
    bool bios_present = true;                                // 4F00h answers 004Fh
    uint16_t vbe_version = 0x0200;                           // BCD, 0200h = VBE 2.0
    std::vector<uint16_t> modes = {0x0100, 0x0101, 0x0103};  // FFFFh is appended
    uint8_t window_a_attributes = 0x07;                      // present, readable, writable
    uint16_t granularity_kb = 64;
    uint16_t window_size_kb = 64;
    uint16_t window_segment = 0xA000;
    uint16_t bytes_per_scan_line = SCREEN_WIDTH;
};

// Puts the card in its power-on state (mode 03h current, text DAC) with these
// answers. Called by each backend at start; tests call it again to reconfigure.
void reset_video_card(const VideoCardSettings& settings);

// The card's answers to the video BIOS calls, for a backend's machine table.
const VideoBiosServices& video_card_bios();

// ---- What the backends read ------------------------------------------------

uint16_t video_card_mode();
// Display memory from absolute address 0; at least bytes per scan line × 480
// plus one window of slack.
uint8_t* video_card_memory();
std::size_t video_card_memory_size();
uint16_t video_card_bytes_per_scan_line();
// The DAC: 256 entries of red, green, blue, 6-bit each.
const uint8_t* video_card_dac();
// Current position of window A, in granularity units.
uint16_t video_card_window_position();
// Counts of window-control calls (4F05h) and of changes to the DAC (colour
// register loads, and the palettes that mode sets and state restores load),
// for tests and for the desktop backend's "has the picture changed" check.
unsigned long video_card_window_moves();
unsigned long video_card_dac_changes();

// The card tells its backend of what happens through two hooks, which the
// backend sets as its machine starts (null: nobody is told).
//
// Called after every mode set with the new mode, so the desktop backend can
// open its window for mode 101h and close it for the text mode.
using ModeChangeHook = void (*)(uint16_t mode);
void set_mode_change_hook(ModeChangeHook hook);

// Called on entry to every video BIOS function with the call as text: the
// function number and the registers it was given, in hex ("4F00",
// "4F02 0101", "4F05 0003", "1010 0000 3C 3C 3C"). It runs before the
// function looks at the card, so it may reconfigure it: the desktop backend
// brings up the host's video on the first call and, when it can't, resets
// the card to one without a VESA BIOS. The test double keeps the calls.
using BiosCallHook = void (*)(const char* call);
void set_bios_call_hook(BiosCallHook hook);

}  // namespace brimsett
