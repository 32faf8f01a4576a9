// What the desktop backend shows, for its own suites and for diagnostics.
// The machine services themselves are declared in platform/bios.h, dos.h
// and desktop.h.
#pragma once

#include <cstdint>

namespace brimsett {

// True while a VESA mode is set and the window is on the desktop.
bool desktop_window_shown();
// Frames handed to the host so far.
unsigned long desktop_frames_presented();
// ARGB8888 of screen pixel (x, y) in the picture last converted for the
// window; 0 before the first.
uint32_t desktop_frame_pixel(int x, int y);

}  // namespace brimsett
