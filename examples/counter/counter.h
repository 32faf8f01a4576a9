// The counter: a framed window with a number, a tally of strokes and a push
// button, each click of the button adding one to both, and a File menu whose
// Reset puts them back to nothing and whose Exit ends the program.
#pragma once

#include <cstdint>

namespace brimsett {
struct Window;
}

// The windows of the counter that a program or a test reaches for.
struct Counter {
    brimsett::Window* window;      // the framed window "Counter"
    brimsett::Window* number;      // the label showing the count
    brimsett::Window* tally;       // one stroke a click, in groups of five
    brimsett::Window* button;      // "Add one"
    brimsett::Window* reset_item;  // File, Reset
    brimsett::Window* exit_item;   // File, Exit
};

// Builds the counter showing 0 and puts it on the screen at (x, y). Once,
// after start_toolkit.
Counter create_counter(int16_t x, int16_t y);
