// The board window: shows the board and turns drags into moves.
#pragma once

#include <cstdint>

struct DrawContext;

// ---- Cells ---------------------------------------------------------------------

// Copies the picture of the colour of cell (column, row) into its square.
void draw_cell(DrawContext* context, int16_t column, int16_t row);
