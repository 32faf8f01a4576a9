// The graphics layer's modules put back to their start state, each as the
// program found it before its first call. Only reset_toolkit calls these:
// between two runs of a program in one process, every layer is reset at
// once.
#pragma once

namespace brimsett {

void reset_display_memory_state();  // bitmap.cpp: the display window, the write hook
void reset_display_state();         // display.cpp: the saved mode and video state
void reset_pointer_state();         // pointer.cpp: the queues, position and image

}  // namespace brimsett
