// A memory picture to draw on, cleared to one colour, with a context whose
// region is the whole picture and whose origin is (origin_x, origin_y) of
// the picture. The context ends and the picture is freed with the canvas.
#pragma once

#include <cstdint>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/rect_list.h>

namespace brimsett {

struct Canvas {
    Bitmap* bitmap;
    DrawContext* dc;

    Canvas(int16_t width, int16_t height, uint8_t ground, int16_t origin_x = 0,
           int16_t origin_y = 0) {
        bitmap = create_bitmap(width, height);
        fill_rect_raw(bitmap, 0, 0, width, height, ground);
        dc = create_draw_context(bitmap, create_rect(0, 0, width, height), origin_x, origin_y);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() {
        end_draw(dc);
        free_bitmap(bitmap);
    }

    int at(int x, int y) const {
        return get_pixel(bitmap, static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
};

}  // namespace brimsett
