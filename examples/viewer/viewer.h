// The picture viewer: the BMP files of one folder, shown one at a time in a
// framed window titled with the file's name, with buttons for the previous
// and the next picture and a grip to resize the window. A file that can't be
// read is named in the window instead of its picture.
#pragma once

#include <cstdint>

namespace brimsett {
struct Window;
}

// The windows of the viewer that a program or a test reaches for.
struct Viewer {
    brimsett::Window* window;    // the framed window, titled with the shown file's name
    brimsett::Window* previous;  // the button "Previous"
    brimsett::Window* next;      // the button "Next"
    brimsett::Window* message;   // the label naming a file that can't be read; hidden otherwise
};

// Builds the viewer for the files of folder whose names end in ".bmp" (in
// any case), in the order of their names, shows the first and puts the
// viewer on the screen at (x, y). Once, after start_toolkit.
Viewer create_viewer(const char* folder, int16_t x, int16_t y);
// The picture shown now, or null when the file can't be read or the folder
// holds no pictures.
brimsett::Window* shown_picture();
