// A memory picture to draw on, cleared to one colour, with a context whose
// region is the whole picture and whose origin is (origin_x, origin_y) of
// the picture. The context ends and the picture is freed with the canvas.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    // The picture as rows of '#' for ink, '.' for paper and '?' for any
    // other colour, top row first.
    std::vector<std::string> picture(uint8_t ink, uint8_t paper) const {
        std::vector<std::string> rows;
        for (int y = 0; y < bitmap->height; y++) {
            std::string row;
            for (int x = 0; x < bitmap->width; x++) {
                int v = at(x, y);
                row += v == ink ? '#' : v == paper ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
};

}  // namespace brimsett
