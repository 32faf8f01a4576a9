// What the desktop backend shows, for its own suites and for diagnostics.
#pragma once

#include <cstdint>
#include <vector>

namespace brimsett {

// True while a VESA mode is set and the window is on the desktop.
bool desktop_window_shown();
// Frames handed to the host so far.
unsigned long desktop_frames_presented();
// A rectangle of window pixels, half-open.
struct DesktopRect {
    int x, y, width, height;
};
// The rectangles of the window the last present pushed to the host: the
// changed parts of the picture, scaled, or the whole window when it was
// shown anew.
std::vector<DesktopRect> desktop_last_present();
// ARGB8888 of screen pixel (x, y) in the picture last converted for the
// window; 0 before the first.
uint32_t desktop_frame_pixel(int x, int y);

}  // namespace brimsett
