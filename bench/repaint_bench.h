// Pixels written to display memory by each change of the game's screen,
// against the pixels it altered and against a full-screen repaint.
#pragma once

namespace tarvolin {

// Starts the game on the test double, makes each change and prints the
// section's lines of the table.
void print_repaint_figures();

}  // namespace tarvolin
