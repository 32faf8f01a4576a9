// The picture drawn at a layout's size: every pixel enlarged to a square of
// the layout's whole scale (nearest pixels), that enlarged picture sampled
// bilinearly at the middle of each drawable pixel ("sharp bilinear"). At a
// whole scale that is the squares themselves; otherwise every pixel keeps
// its width and only the drawable pixels on the edge between two pixels
// mix them. The page shows its picture so, in the part of the stage the
// picture covers.
#pragma once

#include <cstdint>

#include <brimsett/platform/host/picture_layout.h>

namespace brimsett {

// A rectangle of drawable pixels, half-open.
struct DrawableRect {
    int x = 0, y = 0;
    int width = 0, height = 0;
};

// The part of a drawable area of the given size that the layout's picture
// covers: all of the picture where it fits, the whole area where a zoomed
// picture is larger.
DrawableRect picture_in_area(const PictureLayout& layout, int drawable_width,
                             int drawable_height);

// Draws the drawable pixels of shown (a rectangle of the area, as
// picture_in_area gives it) that frame pixels [left, right) × [top, bottom)
// reach, from pixels (FRAME_WIDTH × FRAME_HEIGHT 32-bit pixels, row after
// row, each of four 8-bit channels mixed alike, so any channel order) into
// target (shown.width × shown.height pixels, row after row, its (0, 0)
// showing drawable pixel (shown.x, shown.y)). Returns the pixels drawn, in
// target coordinates; empty when none.
DrawableRect draw_sharp_picture(const uint32_t* pixels, const PictureLayout& layout,
                                const DrawableRect& shown, uint32_t* target, int left, int top,
                                int right, int bottom);

}  // namespace brimsett
