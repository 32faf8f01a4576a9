// Program API.
// Push buttons: any window framed with the "push" border set. A press shows
// the pressed look, which follows the pointer off and back onto the button
// while it is held; a release over the button posts MSG_COMMAND to the
// button's own chain, where the application adds its handler.
#pragma once

#include <brimsett/win/window.h>

namespace brimsett {

// A button around content, at (0, 0) and attached to nothing. The content
// sits inside the normal look's frame and stops taking the pointer, so
// pointer messages over the button go to the button.
Window* create_push_button(Window* content);

void push_button_handler(void* data, uint16_t code, void* param);

}  // namespace brimsett
