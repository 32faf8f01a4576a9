// Shared by the window-system suites that take pointer input: the start-up
// of the pointer path on the test double, and pointer moves to absolute
// positions.
#pragma once

#include <cstdint>
#include <vector>

#include <brimsett/gfx/display.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/win/window.h>

#include "support/test_main.h"

namespace brimsett {

// Where the samples of pointer_to took the pointer: (0, 0) at the start of
// each test, as the pointer is.
inline int16_t pointer_input_x = 0;
inline int16_t pointer_input_y = 0;
inline const bool pointer_input_cleared =
    (reset_before_each_test([] { pointer_input_x = pointer_input_y = 0; }), true);

// The display, the pointing device and the pointer records, in start-up
// order.
inline void start_pointer_input() {
    open_display(nullptr);
    enable_pointing_device();
    init_pointer_records();
}

// Windows live until the program ends; holding them here keeps the leak
// checker from taking the ones a test dropped for lost.
inline Window* new_window(int16_t x, int16_t y, int16_t width, int16_t height) {
    static auto* held = new std::vector<Window*>;
    held->push_back(create_window(x, y, width, height));
    return held->back();
}

// One pointer sample at (x, y) with the given buttons (bit 0 left, bit 1
// right), as one call of the device handler would queue it. The pointer
// starts at (0, 0).
inline void pointer_to(int16_t x, int16_t y, uint16_t buttons = 0) {
    move_pointer(static_cast<int16_t>(x - pointer_input_x), static_cast<int16_t>(y - pointer_input_y),
                 buttons & 1, buttons & 2);
    pointer_input_x = x;
    pointer_input_y = y;
}

// Every pointer record waiting, oldest first.
inline std::vector<MouseEvent> take_records() {
    std::vector<MouseEvent> records;
    MouseEvent record;
    while (next_pointer_record(&record) != 0) records.push_back(record);
    return records;
}

}  // namespace brimsett
