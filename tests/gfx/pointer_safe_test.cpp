/*
 * Draws through the pointer-safe functions on a fake screen while the mouse pointer moves, and
 * compares the result with the same drawing made by the raw functions on memory bitmaps that never
 * hold a pointer. After each random step the display must equal that reference with the pointer
 * laid over it, and the pointer's save-under must equal the reference beneath it. The random runs
 * repeat from a seed, on plain and banked cards. Separate tests settle when a drawing has the
 * pointer redrawn and show that drawing on a memory bitmap leaves it alone. The display and
 * pointer must be opened before anything is drawn.
 */
#include <brimsett/gfx/pointer_safe.h>

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/video_card.h>

#include "gfx/pointer_screen.h"
#include "support/test_seed.h"

namespace brimsett {

namespace {

// The caller owns the result and releases it with free_bitmap. Pixels are filled in row order from
// the shared generator, so the picture depends on how much was drawn from it before.
Bitmap* random_bitmap(std::mt19937& random, int16_t width, int16_t height) {
    Bitmap* bitmap = create_bitmap(width, height);
    for (int i = 0; i < width * height; i++) {
        // About one pixel in five transparent.
        bitmap->pixels[i] = random() % 5 == 0 ? TRANSPARENT_INDEX : random() % 216;
    }
    return bitmap;
}

MonoBitmap* random_mono(std::mt19937& random, int16_t width, int16_t height) {
    MonoBitmap* mono = create_mono_bitmap(width, height);
    for (int16_t y = 0; y < height; y++) {
        // Set pixel by pixel through the library, so the test doesn't depend on how the bits are
        // packed.
        for (int16_t x = 0; x < width; x++) set_mono_pixel(mono, x, y, random() % 2);
    }
    return mono;
}

// The pictures a test draws from, released when it ends, however it ends.
struct Sources {
    // Members are initialised in the order they are declared, so the picture takes its random
    // numbers before the mask. Swapping the two would change the pictures a seed produces.
    Bitmap* picture;
    MonoBitmap* mask;
    Sources(std::mt19937& random, int16_t width, int16_t height)
        : picture(random_bitmap(random, width, height)), mask(random_mono(random, width, height)) {}
    ~Sources() {
        free_bitmap(picture);
        free_mono_bitmap(mask);
    }
};

// ---- The reference: what the screen shows without the pointer -------------------

// A memory bitmap holds at most 65,535 pixels, so the reference screen is five
// strips of 128 columns, each drawn with the raw forms shifted to its place.
constexpr int16_t STRIP_WIDTH = 128;
// Must divide evenly, or the right-hand columns would have no strip. A strip has 128 × 480 =
// 61,440 pixels, which stays within the limit.
constexpr int STRIPS = 640 / STRIP_WIDTH;

struct ReferenceScreen {
    Bitmap* strips[STRIPS];

    ReferenceScreen() {
        for (Bitmap*& strip : strips) {
            strip = create_bitmap(STRIP_WIDTH, 480);
            std::memset(strip->pixels, 0, STRIP_WIDTH * 480);  // the screen after the mode set
        }
    }
    ~ReferenceScreen() {
        for (Bitmap* strip : strips) free_bitmap(strip);
    }
    uint8_t pixel(int x, int y) const {
        // For (300, 10) the strip is 300 / 128 = 2 and the column 300 % 128 = 44, so the offset is
        // 10 × 128 + 44 = 1324.
        return strips[x / STRIP_WIDTH]->pixels[y * STRIP_WIDTH + x % STRIP_WIDTH];
    }
    // Calls draw (target, x) once per strip with x moved into the strip.
    template <typename Draw>
    void draw(int16_t x, Draw draw) {
        // All strips are visited and the raw form clips away what falls outside. A rectangle at x
        // 100, 50 wide, reaches strip 0 at 100 and strip 1 at -28, where its last 22 columns land
        // in columns 0 to 21. The reference therefore relies on clipping that moves the source
        // position or phase along with the cut.
        for (int s = 0; s < STRIPS; s++) {
            draw(strips[s], static_cast<int16_t>(x - s * STRIP_WIDTH));
        }
    }
};

// Empty when display memory shows the reference with the pointer on top and
// the save-under holds the reference under the pointer; else what differs.
std::string check_screen(const ReferenceScreen& reference) {
    std::ostringstream report;
    const uint8_t* memory = video_card_memory();
    // Lines in display memory may be longer than 640 bytes, so rows are found by this length and
    // only the visible part is compared.
    uint16_t line = video_card_bytes_per_scan_line();
    // Where the pointer is drawn, which lags behind where it should be while a movement waits to
    // be shown.
    int px = pointer_drawn_x(), py = pointer_drawn_y();
    for (int y = 0; y < 480; y++) {
        const uint8_t* row = memory + y * line;
        bool pointer_row = y >= py && y < py + POINTER_SIZE;
        // Rows without the pointer are compared a strip at a time, which keeps a full check after
        // every step affordable. A row that differs falls through to the pixel loop, which finds
        // the first wrong pixel and reports it.
        if (!pointer_row) {
            bool same = true;
            for (int s = 0; s < STRIPS && same; s++) {
                same = std::memcmp(row + s * STRIP_WIDTH,
                                   reference.strips[s]->pixels + y * STRIP_WIDTH, STRIP_WIDTH) == 0;
            }
            if (same) continue;
        }
        for (int x = 0; x < 640; x++) {
            uint8_t want = reference.pixel(x, y);
            // Transparent pixels of the pointer leave the reference value in place, so the drawing
            // has to show through them.
            if (pointer_row && x >= px && x < px + POINTER_SIZE &&
                pointer_image_pixel(x - px, y - py) != TRANSPARENT_INDEX) {
                want = pointer_image_pixel(x - px, y - py);
            }
            if (row[x] != want) {
                report << "screen (" << x << ", " << y << ") is " << int{row[x]} << ", not "
                       << int{want};
                return report.str();
            }
        }
    }
    // An error here can't be seen on the screen yet: it would appear only once the pointer moves
    // away and these pixels are put back. Checking now ties it to the step that caused it.
    const Bitmap* under = pointer_save_under();
    for (int r = 0; r < POINTER_SIZE; r++) {
        for (int c = 0; c < POINTER_SIZE; c++) {
            int x = px + c, y = py + r;
            if (x >= 640 || y >= 480) continue;  // beyond the screen, never put back
            uint8_t got = under->pixels[r * POINTER_SIZE + c];
            if (got != reference.pixel(x, y)) {
                report << "save-under (" << c << ", " << r << ") is " << int{got} << ", not "
                       << int{reference.pixel(x, y)};
                return report.str();
            }
        }
    }
    return "";
}

// ---- Seeded random drawing with the pointer moving ---------------------------------

struct DrawingRun {
    const char* name;
    unsigned seed;
    VideoCardSettings card;
};

void PrintTo(const DrawingRun& run, std::ostream* out) {
    *out << run.name;
}

const DrawingRun runs[] = {
    {"seed_1_plain", 1, VideoCardSettings{}}, {"seed_2_plain", 2, VideoCardSettings{}},
    {"seed_3_plain", 3, VideoCardSettings{}}, {"seed_4_banked", 4, banked_card()},
    {"seed_5_banked", 5, banked_card()},      {"seed_6_banked", 6, banked_card()},
};

class PointerSafeDrawing : public testing::TestWithParam<DrawingRun> {};

// Whatever is drawn and however the pointer moves in between, the screen is
// what the raw forms alone would have drawn, with the pointer on top where it
// is drawn, and the save-under holds what lies under it.
TEST_P(PointerSafeDrawing, ScreenIsTheDrawingWithThePointerOnTop) {
    const DrawingRun& run = GetParam();
    // The generator and the trace both use the value played_seed returns, so a failure names the
    // seed that was really played.
    const uint32_t seed = played_seed(run.seed);
    SCOPED_TRACE(seed_note(seed));
    std::mt19937 random(seed);
    // Needs low < high, since an empty range would divide by zero. between(-40, 41) has 81
    // results, from -40 to 40.
    auto between = [&random](int low, int high) {  // low ≤ result < high
        return static_cast<int16_t>(low + static_cast<int>(random() % (high - low)));
    };

    open_with_pointer(run.card);
    Sources sources(random, 40, 30);
    Bitmap* source = sources.picture;
    MonoBitmap* mono = sources.mask;
    // Starts out all zero, so it matches the screen only if nothing but the pointer has been drawn
    // since the mode was set.
    ReferenceScreen reference;
    place_pointer(between(0, 640), between(0, 480));
    Bitmap* screen = screen_bitmap();

    for (int step = 0; step < 600; step++) {
        std::ostringstream what;
        // Three of the eight values move the pointer or read its events; the other five draw, so
        // movements and drawings mix in changing order.
        switch (random() % 8) {
            case 0: {
                int16_t dx = between(-40, 41), dy = between(-40, 41);
                what << "packet " << dx << ", " << dy;
                // Bit 3 is set in the first byte, as in any packet of this kind, and the two
                // lowest bits are random button states. dy is negated because the device counts
                // upward as positive and the screen downward.
                fake_send_packet(static_cast<uint8_t>(0x08 | random() % 4),
                                 static_cast<uint8_t>(dx), static_cast<uint8_t>(-dy));
                break;
            }
            case 1: {
                // 700 is more than the screen's width and height, so the jump overshoots an edge
                // on both axes from any position. The signs are opposite, so it heads for the top
                // right or the bottom left.
                int16_t far = random() % 2 ? 700 : -700;
                what << "arrow or jump";
                if (random() % 2) {
                    move_pointer(between(-1, 2), between(-1, 2), 0, 0);
                } else {
                    move_pointer(far, static_cast<int16_t>(-far), 0, 0);
                }
                break;
            }
            case 2: {
                what << "read events";
                PointerEvent event;
                // Empties the queue and drops the events; the check after the step shows that
                // reading them upsets neither the screen nor the save-under.
                while (read_pointer_event(&event)) {
                }
                break;
            }
            default: {
                // Half the rectangles near the pointer, the rest anywhere, some
                // beyond the screen's edges, some empty.
                bool near = random() % 2;
                // Taken from the drawn position, since a pointer of 16 × 16 pixels would seldom be
                // hit by rectangles spread over the whole screen.
                int16_t x = near ? between(pointer_drawn_x() - 40, pointer_drawn_x() + 40)
                                 : between(-60, 660);
                int16_t y = near ? between(pointer_drawn_y() - 40, pointer_drawn_y() + 40)
                                 : between(-60, 500);
                // From -2 to 69, so zero and negative sizes occur and have to draw nothing.
                int16_t width = between(-2, 70), height = between(-2, 70);
                what << "rectangle " << x << ", " << y << ", " << width << " × " << height << ": ";
                switch (random() % 5) {
                    case 0: {
                        auto value = static_cast<uint16_t>(random() % 256);
                        what << "xor " << value;
                        xor_rect(screen, x, y, width, height, value);
                        // The safe form draws once on the screen and the raw form on the strips
                        // with the same arguments; only x is shifted. Both need the same y, size
                        // and value, or the reference would drift from the screen.
                        reference.draw(x, [&](Bitmap* strip, int16_t sx) {
                            xor_rect_raw(strip, sx, y, width, height, value);
                        });
                        break;
                    }
                    case 1: {
                        auto colour = static_cast<uint16_t>(random() % 256);
                        what << "fill " << colour;
                        fill_rect(screen, x, y, width, height, colour);
                        reference.draw(x, [&](Bitmap* strip, int16_t sx) {
                            fill_rect_raw(strip, sx, y, width, height, colour);
                        });
                        break;
                    }
                    case 2: {
                        // The source region stays inside the mask.
                        int16_t mx = between(0, mono->width), my = between(0, mono->height);
                        // The + 1 makes the full remaining width possible: in a mask 40 wide, mx
                        // 39 allows a width of 0 or 1.
                        int16_t w = between(0, mono->width - mx + 1);
                        int16_t h = between(0, mono->height - my + 1);
                        auto colour = static_cast<uint16_t>(random() % 217);
                        what << "mono from " << mx << ", " << my;
                        draw_mono(screen, x, y, w, h, mono, mx, my, colour);
                        // mx is passed on unshifted. Where a strip cuts 28 columns off the front,
                        // clipping has to start reading at mx + 28.
                        reference.draw(x, [&](Bitmap* strip, int16_t sx) {
                            draw_mono_raw(strip, sx, y, w, h, mono, mx, my, colour);
                        });
                        break;
                    }
                    case 3: {
                        int16_t bx = between(0, source->width), by = between(0, source->height);
                        int16_t w = between(0, source->width - bx + 1);
                        int16_t h = between(0, source->height - by + 1);
                        what << "copy from " << bx << ", " << by;
                        copy_bitmap(screen, x, y, w, h, source, bx, by);
                        reference.draw(x, [&](Bitmap* strip, int16_t sx) {
                            copy_bitmap_raw(strip, sx, y, w, h, source, bx, by);
                        });
                        break;
                    }
                    default: {
                        int16_t bx = between(0, source->width), by = between(0, source->height);
                        // At least 1, unlike the sizes for a copy, because the phase is taken
                        // modulo the region's size and an empty region can't be tiled.
                        int16_t w = between(1, source->width - bx + 1);
                        int16_t h = between(1, source->height - by + 1);
                        // Up to 59, beyond a region of at most 40 × 30, so phases that need
                        // wrapping occur.
                        int16_t phase_x = between(0, 60), phase_y = between(0, 60);
                        what << "tile " << bx << ", " << by << ", " << w << " × " << h << " phase "
                             << phase_x << ", " << phase_y;
                        tile_bitmap(screen, x, y, width, height, source, bx, by, w, h, phase_x,
                                    phase_y);
                        // The pattern has to run on across strip borders. A strip that cuts 28
                        // columns off the front continues it only if the column phase grows by 28.
                        reference.draw(x, [&](Bitmap* strip, int16_t sx) {
                            tile_bitmap_raw(strip, sx, y, width, height, source, bx, by, w, h,
                                            phase_x, phase_y);
                        });
                        break;
                    }
                }
            }
        }
        std::string difference = check_screen(reference);
        // Stops at the first difference, because later steps would keep reporting the same damage.
        // The message names the step and its arguments, so the failing call can be repeated alone.
        ASSERT_EQ(difference, "") << "seed " << run.seed << ", step " << step << ": " << what.str()
                                  << "; pointer drawn at " << pointer_drawn_x() << ", "
                                  << pointer_drawn_y();
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, PointerSafeDrawing, testing::ValuesIn(runs),
                         [](const testing::TestParamInfo<DrawingRun>& info) {
                             return std::string(info.param.name);
                         });

// ---- When the pointer is redrawn -----------------------------------------------------

// The pointer sits unmoved at (100, 100); a pixel of its ink is spoilt behind
// its back. Only a drawing whose rectangle meets the pointer's 16 × 16 square
// (half-open) has it redrawn, which mends the pixel.
TEST(PointerSafeDrawing, RedrawsAnUnmovedPointerOnlyWhenTheRectangleMeetsIt) {
    struct Case {
        int16_t x, y, width, height;
        bool redrawn;
    };
    // The pointer covers columns and rows 100 to 115. A rectangle starting at 116 misses it and
    // one starting at 115 meets it; 80 + 20 ends at 100 and misses, while 81 + 20 reaches column
    // 100. In the last case 90 + 32767 is 32857, which would turn negative in 16 bits and look
    // like a miss.
    const Case cases[] = {
        {116, 100, 5, 5, false},      {115, 100, 5, 5, true},
        {80, 100, 20, 5, false},      {81, 100, 20, 5, true},
        {100, 116, 5, 5, false},      {100, 115, 5, 1, true},
        {100, 80, 5, 20, false},      {100, 81, 5, 20, true},
        {105, 105, 0, 5, false},      {105, 105, -3, 5, false},
        {114, 100, 2, 2, true},  // only transparent pixels of it
        {300, 300, 10, 10, false},    {0, 0, 640, 480, true},
        {90, 90, 32767, 32767, true},  // edges past 32,767, drawn to the screen's edge
    };
    open_with_pointer(VideoCardSettings{});
    place_pointer(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.x << ", " << c.y << ", " << c.width << " × " << c.height);
        // The raw form is used because it doesn't redraw the pointer. It runs again for each case,
        // since an earlier one may have mended the pixel. The test needs the pointer's pixel (15,
        // 15) to be opaque and of a colour other than 7.
        fill_rect_raw(screen_bitmap(), 115, 115, 1, 1, 7);
        fill_rect(screen_bitmap(), c.x, c.y, c.width, c.height, 9);
        // None of the rectangles expected to miss covers (115, 115), so 7 survives there. Where
        // one that meets the pointer does cover it, the pointer must be on top of the fill again.
        EXPECT_EQ(fake_screen_pixel(115, 115), c.redrawn ? pointer_image_pixel(15, 15) : 7);
    }
}

TEST(PointerSafeDrawing, DrawingAnywhereOnTheScreenFollowsAMovedPointer) {
    open_with_pointer(VideoCardSettings{});
    place_pointer(100, 100);
    fake_send_packet(0x08, 50, 0);
    // Far from both the old and the new position, so the pointer moves because something was drawn
    // on the screen, not because the rectangle met it.
    fill_rect(screen_bitmap(), 400, 400, 10, 10, 9);
    EXPECT_EQ(pointer_drawn_x(), 150);
    EXPECT_EQ(fake_screen_pixel(150, 100), pointer_image_pixel(0, 0));
    // The black of the fresh screen is back where the pointer was, which shows that the save-under
    // was put back.
    EXPECT_EQ(fake_screen_pixel(100, 100), 0);
}

// A memory target is drawn exactly as by the raw forms; neither the screen nor
// the pointer is touched, even with the pointer waiting to be moved.
TEST(PointerSafeDrawing, OnAMemoryBitmapLeavesThePointerAlone) {
    open_with_pointer(VideoCardSettings{});
    std::mt19937 random(7);
    Sources sources(random, 12, 9);
    Bitmap* source = sources.picture;
    MonoBitmap* mono = sources.mask;
    Sources targets(random, 30, 20);
    Bitmap* safe = targets.picture;
    Sources copies(random, 30, 20);
    Bitmap* raw = copies.picture;
    // Both targets must start out equal, since xor and transparent pixels let the old contents
    // show in the result.
    std::memcpy(raw->pixels, safe->pixels, 30 * 20);
    place_pointer(5, 5);
    // This movement stays pending: drawing on the screen would carry it out, while drawing in
    // memory must not.
    fake_send_packet(0x08, 50, 0);

    // The rectangles for xor, fill and copy hang over the target's edges, so clipping is compared
    // as well. The drawings pile up on the same two bitmaps, and a single comparison at the end
    // covers them all.
    xor_rect(safe, -3, 2, 20, 30, 0x5A);
    xor_rect_raw(raw, -3, 2, 20, 30, 0x5A);
    fill_rect(safe, 25, -4, 10, 10, 216);
    fill_rect_raw(raw, 25, -4, 10, 10, 216);
    draw_mono(safe, 1, 1, 12, 9, mono, 0, 0, 44);
    draw_mono_raw(raw, 1, 1, 12, 9, mono, 0, 0, 44);
    copy_bitmap(safe, 20, 15, 12, 9, source, 0, 0);
    copy_bitmap_raw(raw, 20, 15, 12, 9, source, 0, 0);
    tile_bitmap(safe, 0, 10, 30, 10, source, 2, 1, 5, 4, 3, 1);
    tile_bitmap_raw(raw, 0, 10, 30, 10, source, 2, 1, 5, 4, 3, 1);

    EXPECT_EQ(std::memcmp(safe->pixels, raw->pixels, 30 * 20), 0);
    EXPECT_EQ(pointer_drawn_x(), 5);
    EXPECT_EQ(fake_screen_pixel(5, 5), pointer_image_pixel(0, 0));
    // Column 55 is 5 + 50, where the pointer would stand had the pending movement been carried
    // out.
    EXPECT_EQ(fake_screen_pixel(55, 5), 0);
}

}  // namespace

}  // namespace brimsett
