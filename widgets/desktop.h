// The desktop: the full-screen window behind every other, tiled with the
// desktop picture. Its start-up also reads the picture of the resize grip.
//
// The toolkit's data files (these two pictures, the system font and the
// border sets) are read once, at start-up, and a file that can't be read is
// reported to the caller: init_desktop names it, load_font answers null. The
// caller then builds no windows: no widget keeps a stand-in for a picture or
// a font it lacks. A border-set piece is the one file that may be missing: it
// takes its counterpart from the other look (border_set.h).
#pragma once

#include <cstdint>

struct Bitmap;
struct Window;

// The toolkit's pictures, relative to the current directory.
constexpr const char* DESKTOP_PICTURE_FILE = "brimsett.dat\\desktop.bmp";
constexpr const char* RESIZE_PICTURE_FILE = "brimsett.dat\\resize.bmp";

// Reads the desktop picture, attaches the desktop window to root_window, as
// its rearmost child, and reads the grip's picture. Called once at start-up,
// before any other window is attached to the root. Returns null when both
// pictures were read, otherwise the file text of the first that could not
// be: without the desktop picture nothing is attached.
const char* init_desktop();

// The desktop window; null before init_desktop.
Window* desktop_window();
// The grip's picture as init_desktop read it; null before it.
Bitmap* resize_picture();

// Tiles the desktop picture over the desktop on MSG_PAINT and ignores every
// other code: the desktop never rises in front of other windows, and clicks
// on it do nothing.
void desktop_handler(void* data, uint16_t code, void* param);
