#include <brimsett/gfx/bitmap.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/video_card.h>

#include "gfx/display_shape.h"

namespace brimsett {

namespace {

uint8_t display_memory(uint32_t address) {
    return video_card_memory()[address];
}

// ---- The screen bitmap ---------------------------------------------------------

TEST(ScreenBitmap, EveryCallGivesTheSameRecordWithItsFieldsPutBack) {
    Bitmap* screen = screen_bitmap();
    screen->width = 3;
    screen->height = 4;
    screen->kind = BITMAP_MEMORY;
    Bitmap* again = screen_bitmap();
    EXPECT_EQ(again, screen);
    EXPECT_EQ(again->width, 640);
    EXPECT_EQ(again->height, 480);
    EXPECT_EQ(again->kind, BITMAP_DISPLAY);
    EXPECT_EQ(again->pixels, nullptr);
}

TEST(ScreenBitmap, FreeingItLeavesItIntact) {
    Bitmap* screen = screen_bitmap();
    free_bitmap(screen);
    EXPECT_EQ(screen->width, 640);
    EXPECT_EQ(screen->height, 480);
    EXPECT_EQ(screen->kind, BITMAP_DISPLAY);
}

// ---- Memory bitmaps ----------------------------------------------------------------

TEST(MemoryBitmap, HoldsUpTo65535PixelsRowAfterRow) {
    Bitmap* bitmap = create_bitmap(255, 257);
    ASSERT_EQ(bitmap->kind, BITMAP_MEMORY);
    ASSERT_EQ(bitmap->width, 255);
    ASSERT_EQ(bitmap->height, 257);
    for (int16_t y = 0; y < 257; ++y) {
        int32_t offset = pixel_offset(bitmap, 0, y);
        for (int x = 0; x < 255; ++x) put_next_pixel(bitmap, &offset, static_cast<uint16_t>(x + y));
    }
    EXPECT_EQ(bitmap->pixels[0], 0);
    EXPECT_EQ(bitmap->pixels[255], 1);  // (0, 1) follows (254, 0) with no gap
    EXPECT_EQ(get_pixel(bitmap, 254, 256), (254 + 256) & 0xFF);
    EXPECT_EQ(get_pixel(bitmap, 17, 3), 20);
    free_bitmap(bitmap);
}

TEST(MemoryBitmap, StoresOnlyTheLowEightBitsOfAValue) {
    Bitmap* bitmap = create_bitmap(2, 1);
    int32_t offset = 0;
    put_next_pixel(bitmap, &offset, 0x1234);
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(bitmap->pixels[0], 0x34);
    free_bitmap(bitmap);
}

struct UnholdableSize {
    const char* name;
    int16_t width, height;
};

class UnholdableBitmap : public testing::TestWithParam<UnholdableSize> {};

// A bitmap that can't be held ends the program as exhausted memory does.
TEST_P(UnholdableBitmap, EndsTheProgramWithTheMemoryMessage) {
    fake_mirror_output_to_stderr(true);
    EXPECT_EXIT(create_bitmap(GetParam().width, GetParam().height), testing::ExitedWithCode(0),
                "^no memory\\.\n$");
}

INSTANTIATE_TEST_SUITE_P(Sizes, UnholdableBitmap,
                         testing::Values(UnholdableSize{"negative_width", -1, 5},
                                         UnholdableSize{"exactly_65536_pixels", 256, 256},
                                         UnholdableSize{"more_than_16_bits_of_pixels", 300, 300},
                                         UnholdableSize{"negative_both_ways", -1, -1}),
                         [](const testing::TestParamInfo<UnholdableSize>& info) {
                             return info.param.name;
                         });

// ---- Display addressing ---------------------------------------------------------

TEST(DisplayAddressing, OffsetIsTheAddressRelativeToTheCurrentWindow) {
    use_display(4, 1024);
    Bitmap* screen = screen_bitmap();
    EXPECT_EQ(pixel_offset(screen, 5, 3), 3 * 1024 + 5);
    EXPECT_EQ(seek_display_window(70000), 70000 - 17 * 4096);
    EXPECT_EQ(display_window().position, 17);
    EXPECT_EQ(video_card_window_position(), 17);
    EXPECT_EQ(pixel_offset(screen, 5, 3), 3 * 1024 + 5 - 17 * 4096);
    // Back down: 1000 bytes before the window's start.
    EXPECT_EQ(seek_display_window(-1000), 17 * 4096 - 1000 - 16 * 4096);
    EXPECT_EQ(display_window().position, 16);
}

struct StraddlingRow {
    const char* name;
    uint16_t granularity_kb;
    int16_t y;                         // a row whose pixels cross the end of window A at position 0
    int16_t first_beyond;              // x of the first pixel past the window
    uint16_t position_after;           // where the window lands
    unsigned long moves_reading_back;  // from there, walking the row again from x = 0
};

class RowAcrossWindowEnd : public testing::TestWithParam<StraddlingRow> {};

TEST_P(RowAcrossWindowEnd, MovesTheWindowOnceAtTheFirstPixelBeyondIt) {
    const StraddlingRow& row = GetParam();
    use_display(row.granularity_kb, 640);
    Bitmap* screen = screen_bitmap();
    unsigned long moves_before = video_card_window_moves();
    int32_t offset = pixel_offset(screen, 0, row.y);
    for (int x = 0; x < 640; ++x) {
        put_next_pixel(screen, &offset, static_cast<uint16_t>(x * 7 + 1));
        unsigned long moves = video_card_window_moves() - moves_before;
        ASSERT_EQ(moves, x < row.first_beyond ? 0u : 1u) << "after pixel " << x;
    }
    EXPECT_EQ(display_window().position, row.position_after);
    for (int x = 0; x < 640; ++x)
        ASSERT_EQ(fake_screen_pixel(x, row.y), static_cast<uint8_t>(x * 7 + 1)) << "x " << x;
    // Reading the row back moves the window back to the row's start, and on
    // again only if the row doesn't fit in the window from there.
    offset = pixel_offset(screen, 0, row.y);
    for (int x = 0; x < 640; ++x)
        ASSERT_EQ(get_next_pixel(screen, &offset), static_cast<uint8_t>(x * 7 + 1)) << "x " << x;
    EXPECT_EQ(video_card_window_moves() - moves_before, 1 + row.moves_reading_back);
}

// Row 102 starts at 65,280 with 640 bytes a scan line: pixel 256 is the first
// at 65,536.
INSTANTIATE_TEST_SUITE_P(Granularities, RowAcrossWindowEnd,
                         testing::Values(StraddlingRow{"granularity_64k", 64, 102, 256, 1, 2},
                                         StraddlingRow{"granularity_4k", 4, 102, 256, 16, 1}),
                         [](const testing::TestParamInfo<StraddlingRow>& info) {
                             return info.param.name;
                         });

class WalkPastRowEnd : public testing::TestWithParam<uint16_t> {};

TEST_P(WalkPastRowEnd, ContinuesInDisplayMemoryAfterTheRow) {
    uint16_t bytes_per_scan_line = GetParam();
    use_display(16, bytes_per_scan_line);
    Bitmap* screen = screen_bitmap();
    int32_t offset = pixel_offset(screen, 600, 30);
    for (int i = 0; i < 100; ++i) put_next_pixel(screen, &offset, static_cast<uint16_t>(i + 1));
    uint32_t start = 30u * bytes_per_scan_line + 600;
    for (uint32_t i = 0; i < 100; ++i) ASSERT_EQ(display_memory(start + i), i + 1) << "i " << i;
    if (bytes_per_scan_line == 640) {
        EXPECT_EQ(fake_screen_pixel(639, 30), 40);
        EXPECT_EQ(fake_screen_pixel(0, 31), 41);
    }
}

INSTANTIATE_TEST_SUITE_P(ScanLines, WalkPastRowEnd, testing::Values(640, 1024));

// pixel_rows on the display gives exactly the rows that lie wholly inside
// window A, from the first on: the last it gives ends inside the window, and
// the one after it would reach past it. Rows of a rectangle at every height
// around the ends of small windows, of several widths and starts.
TEST(DisplayAddressing, PixelRowsAreTheRowsWhollyInsideTheWindow) {
    struct Shape {
        uint16_t granularity_kb, window_size_kb, bytes_per_scan_line;
    };
    for (Shape shape : {Shape{4, 8, 640}, Shape{64, 64, 640}, Shape{16, 64, 1024}}) {
        use_display(shape.granularity_kb, shape.bytes_per_scan_line, shape.window_size_kb);
        Bitmap* screen = screen_bitmap();
        const int32_t window_size = int32_t{shape.window_size_kb} * 1024;
        const int32_t stride = shape.bytes_per_scan_line;
        for (int16_t y = 0; y < 480; y += 3) {
            for (int16_t x : {0, 1, 255, 600}) {
                for (int32_t length : {1, 2, 40, 640 - x}) {
                    for (int16_t count : {1, 2, 7, 30}) {
                        SCOPED_TRACE("window " + std::to_string(shape.window_size_kb) + "K, (" +
                                     std::to_string(x) + ", " + std::to_string(y) + "), " +
                                     std::to_string(length) + " wide, " +
                                     std::to_string(count) + " rows");
                        int32_t offset = pixel_offset(screen, x, y);
                        PixelRows rows = pixel_rows(screen, &offset, length, stride, count);
                        // offset is now relative to the window pixel_rows chose.
                        auto fits = [&](int32_t row) {
                            return offset >= 0 && offset + row * stride + length <= window_size;
                        };
                        ASSERT_GE(rows.count, 0);
                        ASSERT_LE(rows.count, count);
                        if (rows.count > 0) {
                            ASSERT_TRUE(fits(rows.count - 1)) << rows.count << " rows given";
                            ASSERT_EQ(rows.bytes, video_card_memory() +
                                                      uint32_t{display_window().position} *
                                                          shape.granularity_kb * 1024 +
                                                      offset);
                        }
                        if (rows.count < count) {
                            ASSERT_FALSE(fits(rows.count)) << rows.count << " rows given";
                        }
                    }
                }
            }
        }
    }
}

TEST(DisplayAddressing, AnOffsetBeforeTheWindowMovesItBackDown) {
    use_display(64, 640);
    Bitmap* screen = screen_bitmap();
    video_card_memory()[5 * 640 + 9] = 77;
    int32_t offset = pixel_offset(screen, 0, 200);
    put_next_pixel(screen, &offset, 1);
    ASSERT_EQ(display_window().position, 1);
    EXPECT_EQ(get_pixel(screen, 9, 5), 77);
    EXPECT_EQ(display_window().position, 0);
    EXPECT_EQ(video_card_window_position(), 0);
}

TEST(DisplayAddressing, AccessWithinTheWindowNeverMovesIt) {
    use_display(4, 1024);
    Bitmap* screen = screen_bitmap();
    fake_clear_bios_log();
    for (int16_t y = 0; y < 64; ++y) {
        int32_t offset = pixel_offset(screen, 0, y);
        for (int x = 0; x < 640; ++x) put_next_pixel(screen, &offset, 9);
    }
    EXPECT_TRUE(fake_bios_log().empty());
    EXPECT_EQ(fake_screen_pixel(639, 63), 9);
}

// With a granularity larger than the window, part of every granule can't be
// reached through it; those pixels are left alone instead of landing
// elsewhere, and the walk still ends.
TEST(DisplayAddressing, GranularityBeyondTheWindowLeavesUnreachablePixelsAlone) {
    use_display(128, 640, 64);
    Bitmap* screen = screen_bitmap();
    int32_t offset = pixel_offset(screen, 0, 150);  // 96,000: in granule 0, past its 64 KB
    put_next_pixel(screen, &offset, 5);
    EXPECT_EQ(display_memory(96000), 0);
    EXPECT_EQ(get_pixel(screen, 0, 150), 0);
    offset = pixel_offset(screen, 0, 210);  // 134,400: 3,328 into granule 1
    put_next_pixel(screen, &offset, 6);
    EXPECT_EQ(display_memory(134400), 6);
    EXPECT_EQ(display_window().position, 1);
}

// ---- Span clipping --------------------------------------------------------------

struct SpanCase {
    int16_t start, length, low, high;
    int16_t clipped_start, clipped_length, cut;
};

class ClipSpan : public testing::TestWithParam<SpanCase> {};

TEST_P(ClipSpan, CutsToTheRangeAndReportsTheFrontCut) {
    SpanCase span = GetParam();
    int16_t start = span.start, length = span.length;
    EXPECT_EQ(clip_span(&start, &length, span.low, span.high), span.cut);
    EXPECT_EQ(start, span.clipped_start);
    EXPECT_EQ(length, span.clipped_length);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, ClipSpan,
    testing::Values(SpanCase{-5, 10, 0, 640, 0, 5, 5},          // cut at the front
                    SpanCase{630, 20, 0, 640, 630, 10, 0},      // cut at the back
                    SpanCase{700, 10, 0, 640, 700, -60, 0},     // beyond: negative length
                    SpanCase{-30, 10, 0, 640, 0, -20, 30},      // before: negative length
                    SpanCase{10, 20, 0, 640, 10, 20, 0},        // inside: untouched
                    SpanCase{-10, 700, 0, 640, 0, 640, 10},     // both ends
                    SpanCase{100, 32700, 0, 640, 100, 540, 0},  // end past 32,767
                    SpanCase{5, 10, 8, 12, 8, 4, 3}));          // a range not starting at 0

// ---- Mono bitmaps ------------------------------------------------------------------

TEST(MonoBitmap, PixelsFormOneStreamMostSignificantBitFirst) {
    MonoBitmap* mono = create_mono_bitmap(3, 5);  // 15 bits in 2 bytes
    mono->bits[0] = mono->bits[1] = 0;
    set_mono_pixel(mono, 0, 1, 1);  // bit 3
    EXPECT_EQ(mono->bits[0], 0x10);
    set_mono_pixel(mono, 2, 4, 7);  // bit 14, across the byte
    EXPECT_EQ(mono->bits[1], 0x02);
    set_mono_pixel(mono, 0, 0, 1);
    set_mono_pixel(mono, 0, 1, 0);
    EXPECT_EQ(mono->bits[0], 0x80);
    EXPECT_EQ(mono->bits[1], 0x02);
    free_mono_bitmap(mono);
}

TEST(MonoBitmap, OfNoPixelsHasNoBits) {
    MonoBitmap* mono = create_mono_bitmap(0, 16);
    EXPECT_EQ(mono->bits, nullptr);
    EXPECT_EQ(mono->height, 16);
    free_mono_bitmap(mono);
}

TEST(MonoBitmap, BitsTheHeapCantGiveEndTheProgramWithTheMemoryMessage) {
    fake_mirror_output_to_stderr(true);
    EXPECT_EXIT(
        {
            fake_fail_allocations_from(2);  // the record is had, the bits are not
            create_mono_bitmap(16, 16);
        },
        testing::ExitedWithCode(0), "^no memory\\.\n$");
}

}  // namespace

}  // namespace brimsett
