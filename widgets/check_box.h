// Program API.
// The check box: a small sunken square (the "simple" border set's pressed
// look, white inside) that shows a tick while it is checked, and its caption
// beside it in the system font, UTF-8. A click on it (a press and a release
// over it) toggles it, and so does Space while it has the keyboard focus; a
// press gives it the focus, shown as a dotted outline round the caption.
// Each toggle posts MSG_COMMAND to the box's own chain, behind the input
// received so far, where the program adds its handler and reads
// check_box_checked. Around the square and the caption the box is
// transparent: its parent paints the background there.
#pragma once

#include <cstdint>

#include <brimsett/win/window.h>

namespace brimsett {

// A box with a copy of caption, checked when checked is 1. At (0, 0),
// attached to nothing, its handler at priority 0.
Window* create_check_box(const char* caption, uint16_t checked);
// 1 while the box is checked, 0 otherwise.
uint16_t check_box_checked(Window* box);
// Sets the state (any value but 0 checks it) and repaints; no MSG_COMMAND.
void set_check_box_checked(Window* box, uint16_t checked);

void check_box_handler(void* data, uint16_t code, void* param);

}  // namespace brimsett
