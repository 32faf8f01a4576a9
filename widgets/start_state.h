// The widget layer's modules put back to their start state, each as the
// program found it before its first call. Only reset_toolkit calls these:
// between two runs of a program in one process, every layer is reset at
// once.
#pragma once

namespace brimsett {

void reset_border_set_state();     // border_set.cpp: the loaded border sets
void reset_desktop_state();        // desktop.cpp: the desktop window and its pictures
void reset_font_state();           // font.cpp: the loaded fonts
void reset_framed_window_state();  // framed_window.cpp: a title-bar drag or resize under way
void reset_menu_state();           // menu.cpp: the open menu bar
void reset_resources_state();      // resources.cpp: the folder named or chosen

}  // namespace brimsett
