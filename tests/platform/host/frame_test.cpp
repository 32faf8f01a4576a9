// The window's picture: DAC levels on the 8-bit scale, rows converted only
// when they change, and the integer-scaled, letterboxed placement.
#include <brimsett/platform/host/frame.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace brimsett {

namespace {

TEST(Frame, DacLevelsSpreadRoundedOverTheFullScale) {
    EXPECT_EQ(dac_level_to_8bit(0), 0);
    EXPECT_EQ(dac_level_to_8bit(63), 255);
    EXPECT_EQ(dac_level_to_8bit(32), 130);
    for (int level = 0; level < 64; ++level)
        EXPECT_EQ(dac_level_to_8bit(static_cast<uint8_t>(level)),
                  static_cast<int>(std::lround(level * 255.0 / 63.0)))
            << "level " << level;
}

// Display memory and DAC of a card with the given scan line, the frame after
// its first update.
struct Screen {
    explicit Screen(std::size_t bytes_per_scan_line)
        : bytes_per_scan_line(bytes_per_scan_line),
          memory(bytes_per_scan_line * FRAME_HEIGHT),
          dac(256 * 3),
          frame(new Frame) {
        for (int i = 0; i < 256; ++i) dac[i * 3] = static_cast<uint8_t>(i % 64);
        update();
    }
    ChangedRows update() {
        return update_frame(*frame, memory.data(), bytes_per_scan_line, dac.data());
    }
    uint32_t pixel(int x, int y) const { return frame->pixels[y * FRAME_WIDTH + x]; }

    std::size_t bytes_per_scan_line;
    std::vector<uint8_t> memory;
    std::vector<uint8_t> dac;
    std::unique_ptr<Frame> frame;
};

TEST(Frame, FirstUpdateConvertsEveryRow) {
    std::vector<uint8_t> memory(640 * 480, 5);
    std::vector<uint8_t> dac(256 * 3, 0);
    dac[5 * 3] = 63;
    dac[5 * 3 + 2] = 32;
    auto frame = std::make_unique<Frame>();
    ChangedRows rows = update_frame(*frame, memory.data(), 640, dac.data());
    EXPECT_EQ(rows.first, 0);
    EXPECT_EQ(rows.last, 480);
    EXPECT_EQ(frame->pixels[0], 0xFFFF0082u);
    EXPECT_EQ(frame->pixels[640 * 480 - 1], 0xFFFF0082u);
}

// A browser canvas takes each pixel as red, green, blue and alpha bytes.
TEST(Frame, CanvasOrderHoldsRedGreenBlueAlphaBytes) {
    std::vector<uint8_t> memory(640 * 480, 5);
    std::vector<uint8_t> dac(256 * 3, 0);
    dac[5 * 3] = 63;
    dac[5 * 3 + 1] = 16;
    dac[5 * 3 + 2] = 32;
    auto frame = std::make_unique<Frame>();
    frame->byte_order_rgba = true;
    update_frame(*frame, memory.data(), 640, dac.data());
    const auto* bytes = reinterpret_cast<const uint8_t*>(&frame->pixels[640 * 479 + 639]);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4),
              (std::vector<uint8_t>{255, dac_level_to_8bit(16), 130, 255}));
}

TEST(Frame, NothingChangedMeansNoRows) {
    Screen screen(640);
    ChangedRows rows = screen.update();
    EXPECT_EQ(rows.first, rows.last);
}

TEST(Frame, OnlyTheChangedRowsAreConverted) {
    Screen screen(1024);
    screen.memory[100 * 1024 + 7] = 20;
    screen.memory[140 * 1024 + 639] = 21;
    ChangedRows rows = screen.update();
    EXPECT_EQ(rows.first, 100);
    EXPECT_EQ(rows.last, 141);
    EXPECT_EQ(screen.pixel(7, 100), 0xFF000000u | uint32_t{dac_level_to_8bit(20)} << 16);
    EXPECT_EQ(screen.pixel(639, 140), 0xFF000000u | uint32_t{dac_level_to_8bit(21)} << 16);
    EXPECT_EQ(screen.pixel(7, 101), 0xFF000000u);
}

TEST(Frame, MemoryBeyondTheVisibleRowIsNotPartOfThePicture) {
    Screen screen(1024);
    screen.memory[3 * 1024 + 700] = 9;
    ChangedRows rows = screen.update();
    EXPECT_EQ(rows.first, rows.last);
}

TEST(Frame, DacChangeConvertsEverything) {
    Screen screen(640);
    screen.dac[0 * 3 + 1] = 63;  // colour 0, on every pixel, turns green
    ChangedRows rows = screen.update();
    EXPECT_EQ(rows.first, 0);
    EXPECT_EQ(rows.last, 480);
    EXPECT_EQ(screen.pixel(320, 479), 0xFF00FF00u);
}

struct LayoutCase {
    int width, height;
    int x, y, scale;
};

class FrameLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(FrameLayout, LargestWholeScaleCentred) {
    const LayoutCase& c = GetParam();
    PictureLayout layout = layout_picture(c.width, c.height);
    EXPECT_EQ(layout.scale, c.scale);
    EXPECT_EQ(layout.x, c.x);
    EXPECT_EQ(layout.y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameLayout,
                         testing::Values(LayoutCase{640, 480, 0, 0, 1},
                                         LayoutCase{1920, 1080, 320, 60, 2},
                                         LayoutCase{1920, 1440, 0, 0, 3},
                                         LayoutCase{1279, 2000, 319, 760, 1},
                                         LayoutCase{700, 500, 30, 10, 1}));

TEST(FrameLayout, DrawablePositionsMapToScreenPixels) {
    PictureLayout layout = layout_picture(1920, 1080);  // scale 2 at (320, 60)
    ScreenPoint inside = screen_point(layout, 320 + 2 * 100 + 1, 60 + 2 * 50);
    EXPECT_TRUE(inside.on_picture);
    EXPECT_EQ(inside.x, 100);
    EXPECT_EQ(inside.y, 50);

    ScreenPoint last = screen_point(layout, 320 + 1279, 60 + 959);
    EXPECT_TRUE(last.on_picture);
    EXPECT_EQ(last.x, 639);
    EXPECT_EQ(last.y, 479);

    ScreenPoint left_bar = screen_point(layout, 319, 500);
    EXPECT_FALSE(left_bar.on_picture);
    EXPECT_EQ(left_bar.x, 0);
    EXPECT_EQ(left_bar.y, 220);

    ScreenPoint below = screen_point(layout, 2000, 1079);
    EXPECT_FALSE(below.on_picture);
    EXPECT_EQ(below.x, 639);
    EXPECT_EQ(below.y, 479);
}

// Where a nudged pointer puts the host pointer: a drawable position that
// maps back to the same screen pixel, on the picture, at every scale.
TEST(FrameLayout, ScreenPixelsMapToDrawablePositionsOnThemselves) {
    for (const LayoutCase& c : {LayoutCase{640, 480, 0, 0, 1}, LayoutCase{1920, 1080, 320, 60, 2},
                                LayoutCase{1920, 1440, 0, 0, 3}}) {
        PictureLayout layout = layout_picture(c.width, c.height);
        for (int x : {0, 1, 320, 638, 639}) {
            for (int y : {0, 1, 240, 478, 479}) {
                DrawablePoint middle = drawable_point(layout, x, y);
                ScreenPoint back = screen_point(layout, middle.x, middle.y);
                EXPECT_TRUE(back.on_picture);
                EXPECT_EQ(back.x, x) << "scale " << c.scale;
                EXPECT_EQ(back.y, y) << "scale " << c.scale;
            }
        }
    }
}

}  // namespace

// Each scaled row band lands where it shows, every frame pixel a square of
// scale × scale target pixels, and the target outside the band, including
// the pitch's padding, is left as it was.
class FrameScaling : public testing::TestWithParam<int> {};

TEST_P(FrameScaling, RowsBecomeSquaresOfTheScale) {
    const int scale = GetParam();
    auto frame = std::make_unique<Frame>();
    for (int i = 0; i < FRAME_WIDTH * FRAME_HEIGHT; ++i) frame->pixels[i] = 0xFF000000u + i;
    const int first = 7, last = 10;
    const std::size_t width = std::size_t(FRAME_WIDTH) * scale + 3;  // pixels a target row, padded
    const std::size_t rows = std::size_t(last - first + 2) * scale;
    const uint32_t untouched = 0x12345678;
    std::vector<uint32_t> target(width * rows, untouched);
    // The band starts one scaled row down and at pixel 0 of its rows.
    scale_frame_rows(*frame, first, last, scale, reinterpret_cast<uint8_t*>(&target[width * scale]),
                     width * sizeof(uint32_t));
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            int row = int(y) / scale - 1 + first;
            bool in_band = row >= first && row < last && x < std::size_t(FRAME_WIDTH) * scale;
            uint32_t expected =
                in_band ? frame->pixels[row * FRAME_WIDTH + int(x) / scale] : untouched;
            ASSERT_EQ(target[y * width + x], expected) << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameScaling, testing::Values(1, 2, 3));

}  // namespace brimsett
