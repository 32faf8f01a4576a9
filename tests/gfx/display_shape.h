// The video card of the test double in a chosen shape, its window handed to
// the bitmaps the way open_display hands it, window A at position 0.
#pragma once

#include <cstdint>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/video_card.h>

namespace brimsett {

inline void use_display(uint16_t granularity_kb, uint16_t bytes_per_scan_line,
                        uint16_t window_size_kb = 64) {
    VideoCardSettings card;
    card.granularity_kb = granularity_kb;
    card.window_size_kb = window_size_kb;
    card.bytes_per_scan_line = bytes_per_scan_line;
    fake_set_video(card);
    DisplayWindow window;
    window.bytes_per_scan_line = bytes_per_scan_line;
    window.granularity = uint32_t{granularity_kb} * 1024;
    window.size = uint32_t{window_size_kb} * 1024;
    window.segment = card.window_segment;
    window.position = 0;
    set_display_window(window);
}

}  // namespace brimsett
