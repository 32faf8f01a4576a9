// What the page reports, turned into calls of the host core: pointer events
// over the canvas and key presses. Plain C++, so that the suites run it
// natively beside the other adapters.
#pragma once

#include <brimsett/platform/web/browser_keys.h>

namespace brimsett {

// A key press (or its repeat) as the page reported it: its console bytes go
// to the core's console queue. The action says what else the page does
// with the key.
BrowserKeyAction page_key_down(const BrowserKeyPress& press);

}  // namespace brimsett

// A pointer move, press or release over the canvas, in screen pixels (off
// the screen while the pointer is captured), with the buttons held: bit 0
// left (or a finger), bit 1 right, bit 2 middle. The page's script calls it
// under its C name.
extern "C" void page_pointer_event(int x, int y, int buttons);
