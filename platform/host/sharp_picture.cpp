#include <brimsett/platform/host/sharp_picture.h>

#include <algorithm>
#include <vector>

namespace brimsett {

namespace {

// What one drawable column (or row) takes from the picture: the two pixels
// whose enlarged squares hold the enlarged pixels either side of its middle,
// and how much of the second, in 256ths.
struct Tap {
    int first = 0, second = 0;
    uint32_t weight = 0;
};

// The tap of the drawable pixel offset pixels from the picture's start,
// where the picture spans size drawable pixels for its pixels at the whole
// scale scale. The drawable pixel's middle lies at (offset + 1/2) ×
// enlarged / size in the enlarged picture, and the bilinear sample mixes
// the enlarged pixels whose middles lie either side of it: from the one at
// that − 1/2. Counted in 1 / (2 × size): n = (2 × offset + 1) × enlarged −
// size. Past the first or last middle it takes the edge pixel alone.
Tap tap_at(int offset, int size, int pixels, int scale) {
    const int64_t enlarged = int64_t{pixels} * scale;
    const int64_t unit = 2 * int64_t{size};
    const int64_t n = (2 * int64_t{offset} + 1) * enlarged - size;
    if (n <= 0) return {0, 0, 0};
    const int64_t first = n / unit;
    if (first >= enlarged - 1) return {pixels - 1, pixels - 1, 0};
    Tap tap;
    tap.first = static_cast<int>(first / scale);
    tap.second = static_cast<int>((first + 1) / scale);
    tap.weight = tap.first == tap.second
                     ? 0
                     : static_cast<uint32_t>(((n % unit) * 256 + size) / unit);  // rounded
    return tap;
}

// The four pixels around a sample, mixed channel by channel by the weights
// of the right column (across) and the lower row (down), in 256ths.
uint32_t mix(uint32_t top_left, uint32_t top_right, uint32_t bottom_left, uint32_t bottom_right,
             uint32_t across, uint32_t down) {
    const uint32_t weights[4] = {(256 - across) * (256 - down), across * (256 - down),
                                 (256 - across) * down, across * down};
    const uint32_t corners[4] = {top_left, top_right, bottom_left, bottom_right};
    uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = 1u << 15;  // rounds the 65536ths
        for (int i = 0; i < 4; ++i) sum += (corners[i] >> shift & 0xFF) * weights[i];
        mixed |= (sum >> 16) << shift;
    }
    return mixed;
}

// The drawable offsets from the picture's start, along an axis, whose
// samples can touch pixels [from, to): those over the pixels' squares. A
// drawable pixel just before them mixes in the first only where its middle
// lies within half an enlarged pixel of it, which is over it already, the
// enlarged pixels being no wider than drawable ones; so for the last.
void reach(int from, int to, int size, int pixels, int& first, int& last) {
    first = static_cast<int>(int64_t{from} * size / pixels);
    last = static_cast<int>((int64_t{to} * size + pixels - 1) / pixels);
}

}  // namespace

DrawableRect picture_in_area(const PictureLayout& layout, int drawable_width,
                             int drawable_height) {
    DrawableRect rect;
    rect.x = std::max(0, layout.x);
    rect.y = std::max(0, layout.y);
    rect.width = std::max(0, std::min(drawable_width, layout.x + layout.width) - rect.x);
    rect.height = std::max(0, std::min(drawable_height, layout.y + layout.height) - rect.y);
    return rect;
}

DrawableRect draw_sharp_picture(const uint32_t* pixels, const PictureLayout& layout,
                                const DrawableRect& shown, uint32_t* target, int left, int top,
                                int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, FRAME_WIDTH);
    bottom = std::min(bottom, FRAME_HEIGHT);
    if (left >= right || top >= bottom || layout.width <= 0 || layout.height <= 0) return {};
    int first_column, last_column, first_row, last_row;
    reach(left, right, layout.width, FRAME_WIDTH, first_column, last_column);
    reach(top, bottom, layout.height, FRAME_HEIGHT, first_row, last_row);
    // In target coordinates, inside the target.
    DrawableRect drawn;
    drawn.x = std::max(layout.x + first_column, shown.x) - shown.x;
    drawn.y = std::max(layout.y + first_row, shown.y) - shown.y;
    int end_x = std::min(layout.x + last_column, shown.x + shown.width) - shown.x;
    int end_y = std::min(layout.y + last_row, shown.y + shown.height) - shown.y;
    if (drawn.x >= end_x || drawn.y >= end_y) return {};
    drawn.width = end_x - drawn.x;
    drawn.height = end_y - drawn.y;

    std::vector<Tap> across(drawn.width);
    for (int i = 0; i < drawn.width; ++i)
        across[i] = tap_at(shown.x + drawn.x + i - layout.x, layout.width, FRAME_WIDTH, layout.scale);
    for (int j = 0; j < drawn.height; ++j) {
        Tap down =
            tap_at(shown.y + drawn.y + j - layout.y, layout.height, FRAME_HEIGHT, layout.scale);
        const uint32_t* upper = pixels + down.first * FRAME_WIDTH;
        const uint32_t* lower = pixels + down.second * FRAME_WIDTH;
        uint32_t* line = target + (drawn.y + j) * shown.width + drawn.x;
        for (int i = 0; i < drawn.width; ++i) {
            const Tap& tap = across[i];
            if (tap.weight == 0 && down.weight == 0) {
                line[i] = upper[tap.first];  // inside one pixel's square: the pixel itself
            } else {
                line[i] = mix(upper[tap.first], upper[tap.second], lower[tap.first],
                              lower[tap.second], tap.weight, down.weight);
            }
        }
    }
    return drawn;
}

}  // namespace brimsett
