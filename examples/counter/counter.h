// The counter: a framed window with a number, a tally of strokes, a step
// the user types, a check box that shows or hides the tally, and a push
// button, each click of the button (or Enter in the step) adding the step to
// both, and a File menu whose Reset puts them back to nothing and whose Exit
// ends the program.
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
    brimsett::Window* step;        // the text field of the step, "1" at first
    brimsett::Window* show_tally;  // the check box "Show tally", checked at first
    brimsett::Window* button;      // "Add"
    brimsett::Window* reset_item;  // File, Reset
    brimsett::Window* exit_item;   // File, Exit
};

// Builds the counter showing 0 and puts it on the screen at (x, y), after
// start_toolkit. Its state goes with its handlers, so a program may build
// more than one.
Counter create_counter(int16_t x, int16_t y);
