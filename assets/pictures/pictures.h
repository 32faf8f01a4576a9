// The pictures of the play folder: the board's cells, the toolkit's border
// sets, pointer, desktop tile and resize grip, and the help window's pages
// and next button. Each writer saves its files into the current directory
// under the relative DOS paths the system opens them by; the folders they go
// into must exist.
#pragma once

#include <cstdint>

namespace brimsett {
struct Bitmap;
}  // namespace brimsett

namespace tarvolin {
using namespace brimsett;

// ---- Everything at once ----------------------------------------------------------

// Creates the folders (brimsett.dat, its border sets, cell, help) in the
// current directory and writes every picture into them.
void write_all_pictures();

// ---- Board cells (cell\*.bmp) ----------------------------------------------------

// Cells are CELL_SIZE square; corners left transparent show the board's
// ground colour.
constexpr int CELL_SIZE = 18;
// The picture of colour code 0 (empty) to 6 (cyan), in the board's order:
// empty, red, green, yellow, blue, magenta, cyan.
Bitmap* make_cell_picture(int colour_code);
void write_cell_pictures();

// ---- Border sets (brimsett.dat\border\*\) ------------------------------------------

void write_border_sets();

// ---- Toolkit pictures (brimsett.dat\*.bmp) --------------------------------------

// The arrow pointer; its top-left pixel is the hot spot and is ink.
Bitmap* make_pointer_picture();
void write_toolkit_pictures();

// ---- Help window (help\1.bmp to help\6.bmp, next.bmp) ---------------------------

// An arrow pointing right, transparent around it, height rows high.
Bitmap* make_arrow_picture(int width, int height, int red_level, int green_level, int blue_level);
void write_help_pictures();

}  // namespace tarvolin
