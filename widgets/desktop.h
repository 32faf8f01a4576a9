// Program API.
// The desktop: the full-screen window behind every other, tiled with the
// desktop picture. Its start-up also reads the picture of the resize grip.
#pragma once

#include <cstdint>

namespace brimsett {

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

}  // namespace brimsett
