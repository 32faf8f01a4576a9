// The picture drawn sharp at any size: the whole scale's squares, the
// sharp bilinear sample checked against a plain one-pixel-at-a-time
// reference on random pictures, the part of a zoomed view, and a changed
// part drawn alone giving what a whole drawing gives.
#include <brimsett/platform/host/sharp_picture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <brimsett/platform/host/frame.h>

namespace brimsett {

namespace {

// Each pixel has one chance in five of starting a new colour, so runs average five pixels and
// carry on from the end of one row into the next. A colour is a full 32-bit draw, so all four
// bytes vary, the top one too.
std::vector<uint32_t> random_pixels(std::mt19937& random) {
    std::vector<uint32_t> pixels(FRAME_WIDTH * FRAME_HEIGHT);
    // Runs of one colour, as a screen has, between sharp edges.
    uint32_t colour = 0;
    for (uint32_t& pixel : pixels) {
        if (random() % 5 == 0) colour = random();
        pixel = colour;
    }
    return pixels;
}

// The plain reference: the enlarged picture held whole, sampled bilinearly
// at each drawable pixel's middle, in floating point.
uint8_t reference_channel(const std::vector<uint32_t>& pixels, const PictureLayout& layout,
                          int x, int y, int shift) {
    const int scale = layout.scale;
    // Finds, along one axis, the two source pixels a drawable pixel lies between and the second
    // one's weight. With count 4, scale 2 and size 12 the enlarged picture is 8 wide: offset 4
    // lands at 2.5, between enlarged pixels 2 and 3, both of source pixel 1, so it stays unmixed.
    // Offset 5 lands at about 3.17, between 3 and 4, and takes about a sixth of source pixel 2.
    auto axis = [scale](int offset, int size, int count, int& a, int& b, double& weight) {
        double enlarged = double(count) * scale;
        // The halves line up pixel middles, not edges. In an enlargement the first position can
        // fall below 0, and in the example above offset 0 gives about -0.17, so both ends are
        // clamped to keep the indices in the picture.
        double at = std::clamp((offset + 0.5) * enlarged / size - 0.5, 0.0, enlarged - 1);
        int first = int(std::floor(at));
        // At the last enlarged pixel there is no next one, so it is paired with itself.
        int second = std::min(first + 1, int(enlarged) - 1);
        a = first / scale;
        b = second / scale;
        weight = at - first;
    };
    int left, right, top, bottom;
    double u, v;
    axis(x - layout.x, layout.width, FRAME_WIDTH, left, right, u);
    axis(y - layout.y, layout.height, FRAME_HEIGHT, top, bottom, v);
    auto channel = [&](int px, int py) { return double(pixels[py * FRAME_WIDTH + px] >> shift & 0xFF); };
    double value = (1 - v) * ((1 - u) * channel(left, top) + u * channel(right, top)) +
                   v * ((1 - u) * channel(left, bottom) + u * channel(right, bottom));
    return static_cast<uint8_t>(std::lround(value));
}

// The target holds only the shown part, row after row without padding: its first element is the
// drawable pixel at (shown.x, shown.y).
struct Drawn {
    DrawableRect shown;
    std::vector<uint32_t> target;
};

Drawn draw_all(const std::vector<uint32_t>& pixels, const PictureLayout& layout, int width,
               int height) {
    Drawn drawn;
    drawn.shown = picture_in_area(layout, width, height);
    // A filler value makes pixels that the drawing leaves out show up in the comparisons.
    drawn.target.assign(std::size_t(drawn.shown.width) * drawn.shown.height, 0x12345678u);
    draw_sharp_picture(pixels.data(), layout, drawn.shown, drawn.target.data(), 0, 0, FRAME_WIDTH,
                       FRAME_HEIGHT);
    return drawn;
}

TEST(SharpPicture, AWholeScaleDrawsEachPixelAsItsSquare) {
    auto frame = std::make_unique<Frame>();
    // Neighbours differ by 7, so mixing colours across a square's edge would break the exact
    // comparison below.
    for (int i = 0; i < FRAME_WIDTH * FRAME_HEIGHT; ++i) frame->pixels[i] = 0xFF000000u + i * 7;
    std::vector<uint32_t> pixels(frame->pixels, frame->pixels + FRAME_WIDTH * FRAME_HEIGHT);
    for (int scale : {1, 2, 3}) {
        PictureLayout layout = layout_picture(FRAME_WIDTH * scale, FRAME_HEIGHT * scale,
                                              PictureFit::whole_scale);
        Drawn drawn = draw_all(pixels, layout, FRAME_WIDTH * scale, FRAME_HEIGHT * scale);
        std::vector<uint32_t> squares(drawn.target.size());
        // The last argument is the length of a target row in bytes, not in pixels.
        scale_frame_rect(*frame, FrameRect{0, 0, FRAME_WIDTH, FRAME_HEIGHT}, scale,
                         reinterpret_cast<uint8_t*>(squares.data()),
                         std::size_t(FRAME_WIDTH) * scale * sizeof(uint32_t));
        ASSERT_EQ(drawn.target, squares) << "scale " << scale;
    }
}

// Every layout the page can take: filled, shrunk, zoomed past the stage.
struct Area {
    // The size of the drawable, which must be the one the layout was made for, as both go to
    // draw_all.
    int width, height;
    PictureLayout layout;
};

std::vector<Area> areas() {
    return {{1280, 730, layout_picture(1280, 730, PictureFit::fill)},
            {1000, 900, layout_picture(1000, 900, PictureFit::fill)},
            {1440, 1080, layout_picture(1440, 1080, PictureFit::fill)},
            {500, 300, layout_picture(500, 300, PictureFit::fill)},
            {1170, 1400, layout_picture_view(1170, 1400, 3, 4.2, 200, 100)},
            {1170, 700, layout_picture_view(1170, 700, 3, 2.5, 600, 470)}};
}

TEST(SharpPicture, SamplesTheEnlargedPictureBilinearly) {
    // A new seed each run covers new pictures; the failure message prints it, so that a failing
    // run can be repeated with that number.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels = random_pixels(random);
    for (const Area& area : areas()) {
        Drawn drawn = draw_all(pixels, area.layout, area.width, area.height);
        for (int y = 0; y < drawn.shown.height; ++y) {
            for (int x = 0; x < drawn.shown.width; ++x) {
                uint32_t got = drawn.target[std::size_t(y) * drawn.shown.width + x];
                for (int shift = 0; shift < 32; shift += 8) {
                    // The reference takes positions in the whole drawable, while x and y count
                    // from the corner of the shown part.
                    int want = reference_channel(pixels, area.layout, drawn.shown.x + x,
                                                 drawn.shown.y + y, shift);
                    int difference = std::abs(int(got >> shift & 0xFF) - want);
                    // The weights are 256ths.
                    ASSERT_LE(difference, 1)
                        << "seed " << seed << ", area " << area.width << " x " << area.height
                        << ", at (" << x << ", " << y << ") channel at bit " << shift;
                }
            }
        }
    }
}

TEST(SharpPicture, AZoomedViewDrawsThePartOnTheArea) {
    PictureLayout view = layout_picture_view(1170, 2300, 3, 4.2, 200, 100);
    // Without a picture that starts left of the area, the checks below would not exercise any
    // cutting off.
    ASSERT_LT(view.x, 0);
    DrawableRect shown = picture_in_area(view, 1170, 2300);
    EXPECT_EQ(shown.x, 0);
    EXPECT_EQ(shown.y, view.y);
    EXPECT_EQ(shown.width, 1170);
    EXPECT_EQ(shown.height, view.height);
    // The whole picture where it fits.
    PictureLayout fill = layout_picture(1280, 730, PictureFit::fill);
    DrawableRect all = picture_in_area(fill, 1280, 730);
    EXPECT_EQ(all.x, fill.x);
    EXPECT_EQ(all.width, fill.width);
    EXPECT_EQ(all.height, fill.height);
}

// What changed, drawn alone over the old drawing, gives the new drawing;
// the pixels that differ lie in the rectangle it says it drew.
TEST(SharpPicture, AChangedPartDrawnAloneGivesTheWholeDrawing) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::vector<uint32_t> before = random_pixels(random);
    for (const Area& area : areas()) {
        Drawn old_drawing = draw_all(before, area.layout, area.width, area.height);
        for (int round = 0; round < 6; ++round) {
            int left = int(random() % FRAME_WIDTH), top = int(random() % FRAME_HEIGHT);
            // The part is 1 to 50 pixels wide before the cut at the picture's edge, and never
            // empty: from the last column, right is still left + 1.
            int right = std::min(FRAME_WIDTH, left + 1 + int(random() % 50));
            int bottom = std::min(FRAME_HEIGHT, top + 1 + int(random() % 50));
            // Each round starts again from the first picture, so old_drawing stays the right
            // starting point for it.
            std::vector<uint32_t> after = before;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) after[y * FRAME_WIDTH + x] = random();
            Drawn whole = draw_all(after, area.layout, area.width, area.height);
            std::vector<uint32_t> target = old_drawing.target;
            // The part's edges reach further than its own squares: in the reference, a drawable
            // pixel next to a changed source pixel may mix some of it in. Such pixels must be
            // redrawn too, with their unchanged neighbours read from the new picture. The
            // rectangle returned counts from the corner of the target, as the check below uses it.
            DrawableRect drawn = draw_sharp_picture(after.data(), area.layout, old_drawing.shown,
                                                    target.data(), left, top, right, bottom);
            ASSERT_EQ(target, whole.target)
                << "seed " << seed << ", area " << area.width << " x " << area.height
                << ", pixels [" << left << ", " << right << ") x [" << top << ", " << bottom << ")";
            // The equality above says nothing about the returned rectangle. One that is too small
            // would leave stale pixels with a caller that passes on only that part; one larger
            // than needed passes here.
            for (int y = 0; y < whole.shown.height; ++y)
                for (int x = 0; x < whole.shown.width; ++x) {
                    std::size_t at = std::size_t(y) * whole.shown.width + x;
                    if (whole.target[at] == old_drawing.target[at]) continue;
                    ASSERT_TRUE(x >= drawn.x && x < drawn.x + drawn.width && y >= drawn.y &&
                                y < drawn.y + drawn.height)
                        << "seed " << seed << ": (" << x << ", " << y << ") changed outside";
                }
        }
    }
}

TEST(SharpPicture, NothingToDrawOutsideThePicture) {
    PictureLayout layout = layout_picture(1280, 730, PictureFit::fill);
    DrawableRect shown = picture_in_area(layout, 1280, 730);
    std::vector<uint32_t> pixels(FRAME_WIDTH * FRAME_HEIGHT, 1);
    std::vector<uint32_t> target(std::size_t(shown.width) * shown.height, 0);
    // The rows overlap the picture, but the columns 700 to 800 are expected to miss it. The source
    // is all ones and the target all zeros, so a stray write would lower the count of zeros below.
    DrawableRect drawn =
        draw_sharp_picture(pixels.data(), layout, shown, target.data(), 700, 0, 800, 480);
    EXPECT_EQ(drawn.width, 0);
    EXPECT_EQ(std::count(target.begin(), target.end(), 0u), std::ptrdiff_t(target.size()));
}

}  // namespace

}  // namespace brimsett
