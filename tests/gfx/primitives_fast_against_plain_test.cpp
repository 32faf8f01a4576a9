// The raw primitives against their plain pixel-by-pixel forms: on the same
// random drawings both leave the same pixels, move the display window at the
// same calls, and store the same display pixels as the write hook sees them.
#include <brimsett/gfx/primitives_plain.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display_writes.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/bios.h>
#include <brimsett/platform/port/video_card.h>

#include "gfx/display_shape.h"
#include "gfx/owned_bitmap.h"
#include "support/test_seed.h"

namespace brimsett {

namespace {

// How often each display address was stored to since the hook was set.
std::map<uint32_t, unsigned>& stores() {
    // The map outlives a single test, so a test clears it before it counts. An address not stored
    // to has no entry at all, which lets two maps be compared whole.
    static std::map<uint32_t, unsigned> counts;
    return counts;
}

// A run is split into single pixels, so one call for addresses 250 to 252 counts the same as three
// calls of length 1. The forms may group their stores differently and still compare equal.
void count_stores(uint32_t address, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) ++stores()[address + i];
}

// Everything a drawing can change: display memory, the window, the memory
// bitmaps, and what it did on the way (window moves, display stores).
struct Machine {
    // All of the card's memory is kept, not just the picture, so a stray write past the end of a
    // row shows up too.
    std::vector<uint8_t> display;
    uint16_t window_position;
    std::vector<std::vector<uint8_t>> bitmaps;
    std::vector<std::string> window_moves;
    // Counts rather than a set: a pixel stored twice with the same value leaves memory alike but
    // still differs here.
    std::map<uint32_t, unsigned> stores;
};

Machine capture(const std::vector<Bitmap*>& bitmaps) {
    Machine machine;
    machine.display.assign(video_card_memory(), video_card_memory() + video_card_memory_size());
    machine.window_position = display_window().position;
    for (const Bitmap* bitmap : bitmaps)
        machine.bitmaps.emplace_back(bitmap->pixels,
                                     bitmap->pixels + bitmap->width * bitmap->height);
    // rfind with start 0 can match only at the beginning, so this keeps the calls that start with
    // 4F05, in the order they were made.
    for (const std::string& call : fake_bios_log())
        if (call.rfind("4F05", 0) == 0) machine.window_moves.push_back(call);
    machine.stores = stores();
    return machine;
}

// Takes the same bitmaps in the same order as the capture did, since they are matched by index and
// keep their sizes.
void restore(const Machine& machine, const std::vector<Bitmap*>& bitmaps) {
    std::memcpy(video_card_memory(), machine.display.data(), machine.display.size());
    // The position is put back twice, in the drawing code's own record and on the card. If the two
    // disagreed, a drawing could skip a window move it needs.
    DisplayWindow window = display_window();
    window.position = machine.window_position;
    set_display_window(window);
    vbe_set_window(0, machine.window_position);
    for (std::size_t i = 0; i < bitmaps.size(); ++i)
        std::memcpy(bitmaps[i]->pixels, machine.bitmaps[i].data(), machine.bitmaps[i].size());
    // Clearing comes last, so that the window call just above is not taken for a move made by the
    // next drawing.
    fake_clear_bios_log();
    stores().clear();
}

void fill_randomly(Bitmap* bitmap, std::mt19937& random) {
    for (int16_t y = 0; y < bitmap->height; ++y) {
        // The offset is worked out afresh for each row, because a display line can be longer than
        // the picture is wide.
        int32_t offset = pixel_offset(bitmap, 0, y);
        // In row 0, columns 0 to 7 and 40 to 47 are made transparent seven times in eight, and
        // columns 8 to 39 one time in four.
        for (int16_t x = 0; x < bitmap->width; ++x) {
            // Transparent pixels come alone and in stretches, so that words
            // of eight are wholly opaque, wholly transparent and mixed.
            bool clear = (x / 8 + y) % 5 == 0 ? random() % 8 != 0 : random() % 4 == 0;
            put_next_pixel(bitmap, &offset, clear ? TRANSPARENT_INDEX : random() % 256);
        }
    }
}

OwnedMono random_mono(int16_t width, int16_t height, std::mt19937& random) {
    OwnedMono mono{create_mono_bitmap(width, height)};
    // The bits run on from row to row without padding and the last byte is rounded up: 37 × 21 =
    // 777 bits take 98 bytes.
    std::size_t bytes = (std::size_t(width) * std::size_t(height) + 7) / 8;
    for (std::size_t i = 0; i < bytes; ++i) {
        unsigned kind = random() % 4;
        // About half the bytes are all zeros or all ones, so whole bytes of one kind turn up often
        // beside mixed ones.
        mono->bits[i] = kind == 0 ? 0x00 : kind == 1 ? 0xFF : static_cast<uint8_t>(random());
    }
    return mono;
}

// The window size comes before the line length here, while use_display takes the line length
// second.
struct DisplayShape {
    const char* name;
    uint16_t granularity_kb;
    uint16_t window_size_kb;
    uint16_t bytes_per_scan_line;
};

class FastPrimitives : public testing::TestWithParam<DisplayShape> {};

// Memory bitmaps and the screen as targets and sources, a bitmap drawn onto
// itself, rectangles anywhere around and across the edges, and a mask of
// more bits than 16-bit bit numbers reach.
TEST_P(FastPrimitives, DrawAndMoveTheWindowAsThePlainForms) {
    const DisplayShape& shape = GetParam();
    use_display(shape.granularity_kb, shape.bytes_per_scan_line, shape.window_size_kb);
    const uint32_t seed = played_seed(1);
    SCOPED_TRACE(seed_note(seed));
    std::mt19937 random(seed);
    Bitmap* screen = screen_bitmap();
    fill_randomly(screen, random);
    OwnedBitmap memory{create_bitmap(173, 91)};
    fill_randomly(memory, random);
    OwnedBitmap small{create_bitmap(13, 7)};
    fill_randomly(small, random);
    OwnedMono mono = random_mono(37, 21, random);
    // 400 × 170 is 68000 bits, past the 65535 a 16-bit number can hold.
    OwnedMono large_mono = random_mono(400, 170, random);
    std::vector<Bitmap*> bitmaps{memory, small};
    set_display_write_hook(count_stores);

    // Both ends are included, so low must not exceed high. Equal ends are fine: the remainder by 1
    // is 0 and the result is low.
    auto coordinate = [&](int low, int high) {
        return static_cast<int16_t>(low + int(random() % unsigned(high - low + 1)));
    };
    for (int step = 0; step < 400; ++step) {
        // Every random choice of a step is made before either form draws, so both get the same
        // arguments.
        unsigned primitive = random() % 5;
        Bitmap* target = random() % 2 ? screen : memory;
        const Bitmap* source = random() % 3 == 0 ? screen : random() % 2 ? memory : small;
        const MonoBitmap* mask = random() % 4 == 0 ? large_mono : mono;
        int16_t x, y, width, height;
        if (target == screen) {
            // Rectangles may start off any edge, and sizes of zero or below are drawn too, so the
            // forms must also agree on when there is nothing to do.
            x = coordinate(-60, 660), y = coordinate(-60, 500);
            width = coordinate(-5, 300), height = coordinate(-5, 60);
        } else {
            x = coordinate(-20, 180), y = coordinate(-15, 95);
            width = coordinate(-3, 180), height = coordinate(-3, 40);
        }
        // The source corner may be negative or just past the last pixel, so part or all of the
        // rectangle can lack source pixels.
        int16_t source_x = coordinate(-10, source->width),
                source_y = coordinate(-10, source->height);
        int16_t mask_x = coordinate(-5, mask->width), mask_y = coordinate(-5, mask->height);
        // Unlike the source corner above, the tiled region is at least 1 × 1 and lies inside its
        // source: in the 13 × 7 bitmap a region 5 wide starts at column 0 to 8.
        int16_t region_width = coordinate(1, std::min<int>(source->width, 40));
        int16_t region_height = coordinate(1, std::min<int>(source->height, 9));
        int16_t region_x = coordinate(0, source->width - region_width);
        int16_t region_y = coordinate(0, source->height - region_height);
        // The phase can be larger than the region, which is at most 40 × 9.
        int16_t phase_x = coordinate(0, 60), phase_y = coordinate(0, 20);
        auto value = static_cast<uint16_t>(random());

        auto draw = [&](bool plain) {
            switch (primitive) {
                case 0:
                    (plain ? xor_rect_plain : xor_rect_raw)(target, x, y, width, height, value);
                    break;
                case 1:
                    (plain ? fill_rect_plain : fill_rect_raw)(target, x, y, width, height, value);
                    break;
                case 2:
                    (plain ? draw_mono_plain : draw_mono_raw)(target, x, y, width, height, mask,
                                                              mask_x, mask_y, value);
                    break;
                case 3:
                    (plain ? copy_bitmap_plain : copy_bitmap_raw)(target, x, y, width, height,
                                                                  source, source_x, source_y);
                    break;
                // Primitive 4, the last value the remainder by 5 can give.
                default:
                    (plain ? tile_bitmap_plain : tile_bitmap_raw)(
                        target, x, y, width, height, source, region_x, region_y, region_width,
                        region_height, phase_x, phase_y);
                    break;
            }
        };
        SCOPED_TRACE("step " + std::to_string(step) + ", primitive " + std::to_string(primitive) +
                     ", rectangle (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                     std::to_string(width) + ", " + std::to_string(height) + ")");
        Machine before = capture(bitmaps);
        // Nothing has changed yet, but this empties the log and the counts and sets the window
        // just as the restore before the second drawing does.
        restore(before, bitmaps);
        draw(true);
        Machine plain = capture(bitmaps);
        // Without this the second form would draw over the first one's result, and a repeated XOR
        // would cancel itself.
        restore(before, bitmaps);
        draw(false);
        // The result is left in place, so the next step draws on what this one made.
        Machine fast = capture(bitmaps);
        ASSERT_EQ(fast.window_position, plain.window_position);
        ASSERT_EQ(fast.window_moves, plain.window_moves);
        // Compared inside ASSERT_TRUE so that a failure prints the short message instead of memory
        // contents.
        ASSERT_TRUE(fast.display == plain.display) << "display memory differs";
        ASSERT_TRUE(fast.bitmaps == plain.bitmaps) << "a memory bitmap differs";
        ASSERT_TRUE(fast.stores == plain.stores) << "different display pixels were stored";
    }
    set_display_write_hook(nullptr);
}

// Lines of 640 do not divide the windows evenly: from address 0, an 8 KB window ends inside row 12
// at column 512, and a 64 KB one inside row 102 at column 256.
INSTANTIATE_TEST_SUITE_P(Windows, FastPrimitives,
                         testing::Values(DisplayShape{"granularity_64k", 64, 64, 640},
                                         DisplayShape{"granularity_4k", 4, 64, 640},
                                         DisplayShape{"granularity_16k_wide_lines", 16, 64, 1024},
                                         DisplayShape{"window_of_8k", 4, 8, 640}),
                         [](const testing::TestParamInfo<DisplayShape>& info) {
                             return info.param.name;
                         });

// The hook sees every display pixel a drawing stores, once, and none it
// passes over.
TEST(DisplayWriteHook, SeesEachStoredPixelOnceAndNoPassedOverOne) {
    use_display(4, 640, 64);
    OwnedBitmap holed{create_bitmap(16, 1)};
    // Columns 0, 3, 6, 9, 12 and 15 are transparent, leaving ten pixels to be stored.
    for (int x = 0; x < 16; ++x) holed->pixels[x] = x % 3 == 0 ? TRANSPARENT_INDEX : 7;
    stores().clear();
    set_display_write_hook(count_stores);
    // Row 6 starts at 3840, so the copy spans addresses 4090 to 4105 and crosses 4096, a multiple
    // of the 4 KB granularity.
    copy_bitmap_raw(screen_bitmap(), 250, 6, 16, 1, holed, 0,
                    0);  // across the window end at x = 256
    fill_rect_raw(screen_bitmap(), 0, 0, 3, 2, 9);
    set_display_write_hook(nullptr);
    std::map<uint32_t, unsigned> expected;
    for (int x = 250; x < 266; ++x)
        if ((x - 250) % 3 != 0) expected[6 * 640 + x] = 1;
    for (uint32_t address : {0u, 1u, 2u, 640u, 641u, 642u}) expected[address] = 1;
    // Comparing whole maps also catches extra entries: a store to a transparent pixel would add a
    // key, and a double store would give 2 where 1 is expected.
    EXPECT_EQ(stores(), expected);
}

}  // namespace

}  // namespace brimsett
