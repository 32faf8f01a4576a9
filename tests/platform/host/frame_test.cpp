// The window's picture: DAC levels on the 8-bit scale, rectangles converted
// only around what changed, and rectangles enlarged by a whole scale.
#include <brimsett/platform/host/frame.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace brimsett {

bool operator==(const FrameRect& a, const FrameRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void PrintTo(const FrameRect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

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
    FrameChanges update() {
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
    FrameChanges changes = update_frame(*frame, memory.data(), 640, dac.data());
    EXPECT_EQ(changes, (FrameChanges{{0, 0, 640, 480}}));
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

TEST(Frame, NothingChangedMeansNoRectangles) {
    Screen screen(640);
    EXPECT_TRUE(screen.update().empty());
}

// Two pixels far apart are two rectangles of one pixel each, not the rows
// between them.
TEST(Frame, OnlyTheChangedRectanglesAreConverted) {
    Screen screen(1024);
    screen.memory[100 * 1024 + 7] = 20;
    screen.memory[140 * 1024 + 639] = 21;
    EXPECT_EQ(screen.update(), (FrameChanges{{7, 100, 1, 1}, {639, 140, 1, 1}}));
    EXPECT_EQ(screen.pixel(7, 100), 0xFF000000u | uint32_t{dac_level_to_8bit(20)} << 16);
    EXPECT_EQ(screen.pixel(639, 140), 0xFF000000u | uint32_t{dac_level_to_8bit(21)} << 16);
    EXPECT_EQ(screen.pixel(7, 101), 0xFF000000u);
}

TEST(Frame, AChangedRectangleIsOneRectangle) {
    Screen screen(640);
    for (int y = 30; y < 90; ++y)
        for (int x = 200; x < 333; ++x) screen.memory[std::size_t(y) * 640 + x] = 7;
    EXPECT_EQ(screen.update(), (FrameChanges{{200, 30, 133, 60}}));
}

TEST(Frame, MemoryBeyondTheVisibleRowIsNotPartOfThePicture) {
    Screen screen(1024);
    screen.memory[3 * 1024 + 700] = 9;
    EXPECT_TRUE(screen.update().empty());
}

TEST(Frame, DacChangeConvertsEverything) {
    Screen screen(640);
    screen.dac[0 * 3 + 1] = 63;  // colour 0, on every pixel, turns green
    EXPECT_EQ(screen.update(), (FrameChanges{{0, 0, 640, 480}}));
    EXPECT_EQ(screen.pixel(320, 479), 0xFF00FF00u);
}

// Random changes, as windows make them: filled rectangles, text-like
// speckles, single pixels. After each update the whole frame shows display
// memory, every changed pixel lies in a rectangle, and the rectangles hold
// at most half as many pixels again as changed.
TEST(Frame, RectanglesHoldEveryChangeAndLittleMore) {
    const uint32_t seed = 23;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    Screen screen(640);
    for (int step = 0; step < 200; ++step) {
        std::vector<uint8_t> before = screen.memory;
        for (int shape = between(1, 6); shape > 0; --shape) {
            int x = between(0, 639), y = between(0, 479);
            int width = between(1, 640 - x), height = between(1, std::min(200, 480 - y));
            int kind = between(0, 2);
            auto colour = static_cast<uint8_t>(between(0, 255));
            for (int row = y; row < y + height; ++row)
                for (int column = x; column < x + width; ++column)
                    if (kind == 0 || (kind == 1 && between(0, 5) == 0) ||
                        (kind == 2 && row == y && column == x))
                        screen.memory[std::size_t(row) * 640 + column] = colour;
        }
        FrameChanges changes = screen.update();
        long changed = 0, converted = 0;
        std::vector<bool> covered(640 * 480, false);
        for (const FrameRect& r : changes) {
            converted += long(r.width) * r.height;
            for (int row = r.y; row < r.y + r.height; ++row)
                for (int column = r.x; column < r.x + r.width; ++column)
                    covered[std::size_t(row) * 640 + column] = true;
        }
        for (int i = 0; i < 640 * 480; ++i) {
            if (before[std::size_t(i)] != screen.memory[std::size_t(i)]) {
                ++changed;
                ASSERT_TRUE(covered[std::size_t(i)])
                    << "step " << step << ": (" << i % 640 << ", " << i / 640 << ") changed";
            }
            ASSERT_EQ(screen.frame->pixels[i], 0xFF000000u | uint32_t{dac_level_to_8bit(
                                                                 screen.memory[std::size_t(i)] % 64)}
                                                                 << 16)
                << "step " << step << ": (" << i % 640 << ", " << i / 640 << ")";
        }
        // One rectangle may be the bounding box of changes too fine to hold.
        if (changes.size() > 1) {
            EXPECT_LE(2 * converted, 3 * changed) << "step " << step;
        }
    }
}

}  // namespace

// A scaled rectangle lands where it shows, every frame pixel a square of
// scale × scale target pixels, and the target around it, including the
// pitch's padding, is left as it was.
class FrameScaling : public testing::TestWithParam<int> {};

TEST_P(FrameScaling, PixelsBecomeSquaresOfTheScale) {
    const int scale = GetParam();
    auto frame = std::make_unique<Frame>();
    for (int i = 0; i < FRAME_WIDTH * FRAME_HEIGHT; ++i) frame->pixels[i] = 0xFF000000u + i;
    const FrameRect rect{5, 7, 20, 3};
    // One scaled pixel of margin all round, and padding at each row's end.
    const std::size_t width = std::size_t(rect.width + 2) * scale + 3;
    const std::size_t rows = std::size_t(rect.height + 2) * scale;
    const uint32_t untouched = 0x12345678;
    std::vector<uint32_t> target(width * rows, untouched);
    scale_frame_rect(*frame, rect, scale, reinterpret_cast<uint8_t*>(&target[width * scale + scale]),
                     width * sizeof(uint32_t));
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            int column = int(x) / scale - 1, row = int(y) / scale - 1;
            bool inside = int(x) >= scale && column < rect.width && int(y) >= scale &&
                          row < rect.height;
            uint32_t expected =
                inside ? frame->pixels[(rect.y + row) * FRAME_WIDTH + rect.x + column] : untouched;
            ASSERT_EQ(target[y * width + x], expected) << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameScaling, testing::Values(1, 2, 3));

}  // namespace brimsett
