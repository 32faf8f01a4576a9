// The window system's modules put back to their start state, each as the
// program found it before its first call. Only reset_toolkit calls these:
// between two runs of a program in one process, every layer is reset at
// once.
#pragma once

namespace brimsett {

void reset_handler_state();          // handler.cpp: the deliveries in progress
void reset_keyboard_state();         // keyboard.cpp: the focus
void reset_main_loop_state();        // main_loop.cpp: the quit flag, close and key answers
void reset_message_state();          // message.cpp: the queue and the current message
void reset_paint_state();            // paint.cpp: walks and changes in progress
void reset_pointer_records_state();  // pointer_records.cpp: the record queue, the capture
void reset_region_steps_state();     // region_steps.cpp: the arrays kept for the next run
void reset_window_state();           // window.cpp: the root

}  // namespace brimsett
