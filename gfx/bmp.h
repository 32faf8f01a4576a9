// Program API.
// Windows BMP files: read with 1 to 8 bits a pixel, uncompressed, bottom row
// first; written with 8 bits a pixel and the colour cube as palette. A pixel
// value in a file is a colour index as it stands; the palette a file holds is
// never applied.
#pragma once

#include <cstdio>

#include <brimsett/gfx/bitmap.h>

namespace brimsett {

// A new memory bitmap of the picture in the file at the relative DOS path, or
// null when the file can't be opened or its header is refused.
Bitmap* load_bmp(const char* path);
// Reads one picture from the file's current position; null when the header is
// refused, a picture of no pixels included, in which case no bitmap was
// created.
Bitmap* read_bmp(std::FILE* file);
// Writes the bitmap (a memory bitmap or the screen) to the file at the
// relative DOS path, created or replaced whole. Nothing happens when it
// can't be made or written: an old file there stays as it was, and no part
// of the new one is left.
void save_bmp(const Bitmap* bitmap, const char* path);
// Writes one 8-bit picture of the bitmap at the file's current position.
void write_bmp(const Bitmap* bitmap, std::FILE* file);

}  // namespace brimsett
