#include <brimsett/platform/host/frame.h>

#include <algorithm>
#include <cstring>

namespace brimsett {

namespace {

void convert_rect(Frame& frame, const FrameRect& rect) {
    for (int row = rect.y; row < rect.y + rect.height; ++row) {
        const uint8_t* source = &frame.shadow[row * FRAME_WIDTH + rect.x];
        uint32_t* target = &frame.pixels[row * FRAME_WIDTH + rect.x];
        for (int x = 0; x < rect.width; ++x) target[x] = frame.colours[source[x]];
    }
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

// Calls run (left, right) for each run of pixels [left, right) in which
// the two rows differ, left to right.
template <typename Run>
void for_each_changed_run(const uint8_t* old_row, const uint8_t* new_row, Run run) {
    int x = 0;
    while (x < FRAME_WIDTH) {
        // Eight equal pixels at a time, then one by one.
        while (x + 8 <= FRAME_WIDTH && std::memcmp(old_row + x, new_row + x, 8) == 0) x += 8;
        while (x < FRAME_WIDTH && old_row[x] == new_row[x]) ++x;
        if (x == FRAME_WIDTH) return;
        int left = x;
        while (x < FRAME_WIDTH && old_row[x] != new_row[x]) ++x;
        run(left, x);
    }
}

// A rectangle grown down the frame from the changed runs joined to it.
struct GrowingRect {
    FrameRect rect;
    long changed = 0;  // pixels of the runs joined to it
};

// Runs this close to a rectangle, across, may join it.
constexpr int JOINING_GAP = 16;

long area(int left, int top, int right, int bottom) {
    return long(right - left) * long(bottom - top);
}

// Joins run [left, right) of row to the first rectangle still growing (one
// that took a run of this row or the row above) that it lies near and that
// stays no larger than half as much again as the changed pixels it holds;
// otherwise the run starts a rectangle of its own.
void join_run(std::vector<GrowingRect>& growing, int row, int left, int right) {
    for (GrowingRect& g : growing) {
        FrameRect& r = g.rect;
        if (left >= r.x + r.width + JOINING_GAP || right <= r.x - JOINING_GAP) continue;
        int new_left = std::min(left, r.x), new_right = std::max(right, r.x + r.width);
        long changed = g.changed + (right - left);
        if (2 * area(new_left, r.y, new_right, row + 1) > 3 * changed) continue;
        r = {new_left, r.y, new_right - new_left, row + 1 - r.y};
        g.changed = changed;
        return;
    }
    growing.push_back({{left, row, right - left, 1}, right - left});
}

// Moves the rectangles that took no run of the row above row out of those
// still growing.
void finish_rects(std::vector<GrowingRect>& growing, int row, FrameChanges& finished) {
    auto still = std::partition(growing.begin(), growing.end(), [row](const GrowingRect& g) {
        return g.rect.y + g.rect.height >= row;
    });
    for (auto g = still; g != growing.end(); ++g) finished.push_back(g->rect);
    growing.erase(still, growing.end());
}

// Past this many rectangles in one update (a change as fine as a dither
// over much of the screen), the changes go as their bounding box: finding
// more would cost more than converting it.
constexpr std::size_t MOST_RECTS = 1024;

FrameRect bounding_box(const FrameChanges& changes) {
    int left = FRAME_WIDTH, top = FRAME_HEIGHT, right = 0, bottom = 0;
    for (const FrameRect& r : changes) {
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace

FrameChanges update_frame(Frame& frame, const uint8_t* memory, std::size_t bytes_per_scan_line,
                          const uint8_t* dac) {
    bool everything = !frame.valid || std::memcmp(frame.dac, dac, sizeof frame.dac) != 0;
    if (everything) load_colours(frame, dac);
    frame.valid = true;

    std::vector<GrowingRect> growing;
    FrameChanges changes;
    for (int row = 0; row < FRAME_HEIGHT; ++row) {
        const uint8_t* line = memory + row * bytes_per_scan_line;
        uint8_t* shadow = &frame.shadow[row * FRAME_WIDTH];
        if (std::memcmp(shadow, line, FRAME_WIDTH) == 0) continue;
        if (!everything) {
            finish_rects(growing, row, changes);
            for_each_changed_run(shadow, line,
                                 [&](int left, int right) { join_run(growing, row, left, right); });
        }
        std::memcpy(shadow, line, FRAME_WIDTH);
    }
    finish_rects(growing, FRAME_HEIGHT + 1, changes);
    if (everything) changes = {{0, 0, FRAME_WIDTH, FRAME_HEIGHT}};
    if (changes.size() > MOST_RECTS) changes = {bounding_box(changes)};
    for (const FrameRect& rect : changes) convert_rect(frame, rect);
    return changes;
}

void scale_frame_rect(const Frame& frame, const FrameRect& rect, int scale, uint8_t* target,
                      std::size_t pitch) {
    const std::size_t line_bytes = std::size_t(rect.width) * scale * sizeof(uint32_t);
    for (int row = rect.y; row < rect.y + rect.height; ++row) {
        const uint32_t* source = &frame.pixels[row * FRAME_WIDTH + rect.x];
        auto* line = reinterpret_cast<uint32_t*>(target);
        if (scale == 1) {
            std::memcpy(line, source, std::size_t(rect.width) * sizeof(uint32_t));
        } else {
            for (int x = 0; x < rect.width; ++x) line = std::fill_n(line, scale, source[x]);
        }
        // The row's other copies repeat the first.
        for (int copy = 1; copy < scale; ++copy)
            std::memcpy(target + copy * pitch, target, line_bytes);
        target += scale * pitch;
    }
}

}  // namespace brimsett
