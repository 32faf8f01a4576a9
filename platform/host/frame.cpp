#include <brimsett/platform/host/frame.h>

#include <algorithm>
#include <cstring>

namespace brimsett {

namespace {

void convert_row(Frame& frame, int row) {
    const uint8_t* source = &frame.shadow[row * FRAME_WIDTH];
    uint32_t* target = &frame.pixels[row * FRAME_WIDTH];
    for (int x = 0; x < FRAME_WIDTH; ++x) target[x] = frame.colours[source[x]];
}

void load_colours(Frame& frame, const uint8_t* dac) {
    std::memcpy(frame.dac, dac, sizeof frame.dac);
    for (int i = 0; i < 256; ++i) {
        uint32_t red = dac_level_to_8bit(dac[i * 3] & 0x3F);
        uint32_t green = dac_level_to_8bit(dac[i * 3 + 1] & 0x3F);
        uint32_t blue = dac_level_to_8bit(dac[i * 3 + 2] & 0x3F);
        uint32_t argb = 0xFF000000u | red << 16 | green << 8 | blue;
        uint8_t rgba[4] = {static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                           static_cast<uint8_t>(blue), 0xFF};
        if (frame.byte_order_rgba)
            std::memcpy(&frame.colours[i], rgba, sizeof rgba);
        else
            frame.colours[i] = argb;
    }
}

}  // namespace

ChangedRows update_frame(Frame& frame, const uint8_t* memory, std::size_t bytes_per_scan_line,
                         const uint8_t* dac) {
    bool everything = !frame.valid || std::memcmp(frame.dac, dac, sizeof frame.dac) != 0;
    if (everything) load_colours(frame, dac);
    frame.valid = true;

    ChangedRows changed{FRAME_HEIGHT, 0};
    for (int row = 0; row < FRAME_HEIGHT; ++row) {
        const uint8_t* line = memory + row * bytes_per_scan_line;
        uint8_t* shadow = &frame.shadow[row * FRAME_WIDTH];
        if (std::memcmp(shadow, line, FRAME_WIDTH) != 0) {
            std::memcpy(shadow, line, FRAME_WIDTH);
        } else if (!everything) {
            continue;
        }
        convert_row(frame, row);
        changed.first = std::min(changed.first, row);
        changed.last = row + 1;
    }
    if (changed.last == 0) return ChangedRows{};
    return changed;
}

PictureLayout layout_picture(int drawable_width, int drawable_height) {
    PictureLayout layout;
    layout.scale =
        std::max(1, std::min(drawable_width / FRAME_WIDTH, drawable_height / FRAME_HEIGHT));
    layout.x = (drawable_width - FRAME_WIDTH * layout.scale) / 2;
    layout.y = (drawable_height - FRAME_HEIGHT * layout.scale) / 2;
    return layout;
}

ScreenPoint screen_point(const PictureLayout& layout, int x, int y) {
    int dx = x - layout.x;
    int dy = y - layout.y;
    ScreenPoint point;
    point.on_picture =
        dx >= 0 && dy >= 0 && dx < FRAME_WIDTH * layout.scale && dy < FRAME_HEIGHT * layout.scale;
    point.x = std::clamp(dx / layout.scale, 0, FRAME_WIDTH - 1);
    point.y = std::clamp(dy / layout.scale, 0, FRAME_HEIGHT - 1);
    return point;
}

DrawablePoint drawable_point(const PictureLayout& layout, int x, int y) {
    return {layout.x + x * layout.scale + layout.scale / 2,
            layout.y + y * layout.scale + layout.scale / 2};
}

void scale_frame_rows(const Frame& frame, int first, int last, int scale, uint8_t* target,
                      std::size_t pitch) {
    for (int row = first; row < last; ++row) {
        const uint32_t* source = &frame.pixels[row * FRAME_WIDTH];
        auto* line = reinterpret_cast<uint32_t*>(target);
        if (scale == 1) {
            std::memcpy(line, source, FRAME_WIDTH * sizeof(uint32_t));
        } else {
            for (int x = 0; x < FRAME_WIDTH; ++x) line = std::fill_n(line, scale, source[x]);
        }
        // The row's other copies repeat the first.
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(target + copy * pitch, target,
                        std::size_t(FRAME_WIDTH) * scale * sizeof(uint32_t));
        target += scale * pitch;
    }
}

}  // namespace brimsett
