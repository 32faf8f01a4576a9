// Shared by the pointer suites: a pointer image, the cards the display is
// opened on with it, placing the pointer, and comparing the screen with what it should show: a
// background with the pointer image keyed on top at its drawn position.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/video_card.h>

namespace brimsett {

constexpr int POINTER_SIZE = 16;

// A 16 × 16 triangle, the top-left pixel the hot spot: (c, r) is ink for
// c ≤ r, in shades 100 to 149 no background of the tests uses, and
// transparent elsewhere.
inline uint8_t pointer_image_pixel(int c, int r) {
    return c <= r ? static_cast<uint8_t>(100 + (c + 2 * r) % 50) : TRANSPARENT_INDEX;
}

inline Bitmap* make_pointer_image() {
    Bitmap* image = create_bitmap(POINTER_SIZE, POINTER_SIZE);
    for (int r = 0; r < POINTER_SIZE; r++) {
        for (int c = 0; c < POINTER_SIZE; c++) {
            image->pixels[r * POINTER_SIZE + c] = pointer_image_pixel(c, r);
        }
    }
    return image;
}

// Small banks and rows wider than the picture: a pointer row can straddle a
// bank boundary, and a pixel written past x = 639 would land off the picture
// rather than at the start of the next row.
inline VideoCardSettings banked_card() {
    VideoCardSettings card;
    card.granularity_kb = 4;
    card.bytes_per_scan_line = 1024;
    return card;
}

// The display on a card of the given shape with the pointer image, and the
// pointing device switched on.
inline void open_with_pointer(const VideoCardSettings& card = VideoCardSettings{}) {
    fake_set_video(card);
    open_display(make_pointer_image());
    enable_pointing_device();
}

// Moves the tracked pointer to (x, y) with the buttons up and brings the
// screen up to date, leaving no event waiting.
inline void place_pointer(int16_t x, int16_t y) {
    move_pointer(-1000, -1000, 0, 0);
    move_pointer(x, y, 0, 0);
    PointerEvent event;
    while (read_pointer_event(&event)) {
    }
}

using Background = std::function<uint8_t(int x, int y)>;

// What the screen should show at (x, y): the pointer's ink where it is drawn,
// the background elsewhere.
inline uint8_t expected_pixel(const Background& background, int x, int y, bool pointer_shown) {
    int c = x - pointer_drawn_x(), r = y - pointer_drawn_y();
    if (pointer_shown && c >= 0 && c < POINTER_SIZE && r >= 0 && r < POINTER_SIZE &&
        pointer_image_pixel(c, r) != TRANSPARENT_INDEX) {
        return pointer_image_pixel(c, r);
    }
    return background(x, y);
}

// Empty when the whole screen is as expected, else the first differences.
inline std::string screen_differences(const Background& background, bool pointer_shown = true) {
    std::ostringstream report;
    int differences = 0;
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++) {
            uint8_t want = expected_pixel(background, x, y, pointer_shown);
            uint8_t got = fake_screen_pixel(x, y);
            if (want == got) continue;
            if (differences++ < 8) {
                report << "(" << x << ", " << y << ") is " << int{got} << ", not " << int{want}
                       << "; ";
            }
        }
    }
    if (differences > 0) report << differences << " pixels differ";
    return report.str();
}

}  // namespace brimsett
