/*
 * Checks five raw drawing calls (xor, fill, mono mask, keyed copy and tile) against a slow
 * pixel-by-pixel reference and against hand-worked results. For the parameterised edge and random
 * tests, the target and the picture are copied into Grids, the reference draws on the target's
 * copy, the real call draws on the bitmap, and the two results are compared cell by cell. For the
 * screen that comparison takes in all of display memory, so a stray write fails too. Screen tests
 * set the display shape with use_display before they take the screen bitmap. The named tests at
 * the end use bitmaps small enough to trace by hand.
 */
#include <brimsett/gfx/primitives.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/video_card.h>

#include "gfx/display_shape.h"
#include "gfx/owned_bitmap.h"
#include "support/test_seed.h"

namespace brimsett {

namespace {

// ---- The plain reference ----------------------------------------------------

// What a bitmap holds, as a grid the reference drawings below work on pixel by
// pixel from the definitions. For the display, cells is the whole of display
// memory, so that a byte written anywhere it shouldn't be shows up too.
struct Grid {
    int width = 0, height = 0;  // the drawable extent
    int stride = 0;             // cells from one row to the next
    std::vector<uint8_t> cells;

    // The extent is half-open: x equal to width is already outside, even where stride is larger
    // and a cell exists there.
    bool inside(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    // There is no bounds check, so callers test inside() first or know the position is valid. Rows
    // are stride cells apart, not width.
    uint8_t& at(int x, int y) { return cells[std::size_t(y) * stride + x]; }
    uint8_t at(int x, int y) const { return cells[std::size_t(y) * stride + x]; }
};

// Takes a snapshot by copying, so later drawing on the bitmap leaves the Grid unchanged. A memory
// bitmap is read as rows packed without gaps. On the screen the stride can exceed the width, and
// the bytes between the end of one row and the start of the next are kept as well.
Grid grid_of(const Bitmap* bitmap) {
    Grid grid;
    grid.width = bitmap->width;
    grid.height = bitmap->height;
    if (bitmap->kind == BITMAP_MEMORY) {
        grid.stride = bitmap->width;
        grid.cells.assign(bitmap->pixels, bitmap->pixels + bitmap->width * bitmap->height);
    } else {
        grid.stride = video_card_bytes_per_scan_line();
        grid.cells.assign(video_card_memory(), video_card_memory() + video_card_memory_size());
    }
    return grid;
}

struct Rect {
    int16_t x, y, width, height;
};

// Every target pixel of the rectangle that lies on the target, with the
// position (c, r) inside the rectangle.
template <typename Paint>
void for_each_target_pixel(Grid& target, Rect rect, Paint paint) {
    // A zero or negative width or height runs no iterations, so such a rectangle draws nothing. c
    // and r count from the unclipped corner: with rect.x = -4 the first pixel painted is at x = 0
    // with c = 4, which is how clipping keeps the source aligned.
    for (int r = 0; r < rect.height; ++r)
        for (int c = 0; c < rect.width; ++c)
            if (target.inside(rect.x + c, rect.y + r))
                paint(target.at(rect.x + c, rect.y + r), c, r);
}

// The key is tested on the source value, so a transparent source pixel leaves the target alone
// whatever the target holds.
void keyed(uint8_t& pixel, uint8_t value) {
    if (value != TRANSPARENT_INDEX) pixel = value;
}

// Bits run on from one row to the next without padding, highest bit of a byte first. In a 3-wide
// mask, (0, 1) is bit n = 3, found by shifting byte 0 right by 4. The caller checks the range.
bool mono_bit(const MonoBitmap* mono, int x, int y) {
    int n = y * mono->width + x;
    return (mono->bits[n / 8] >> (7 - n % 8)) & 1;
}

// The fixtures a drawing reads from, and where.
struct Sources {
    // Must point to a bitmap even for xor, fill and mono, because expect_drawn_as_defined copies
    // it into a Grid before it looks at the primitive.
    const Bitmap* picture;
    int16_t source_x, source_y;
    const MonoBitmap* mono;
    int16_t mono_x, mono_y;
    Rect region;  // of picture, for the tile
    // Offset into the region at which the rectangle's unclipped corner starts; it may be larger
    // than the region, since the reference wraps it.
    int16_t phase_x, phase_y;
    uint16_t colour;
};

enum class Primitive { xor_rect, fill_rect, draw_mono, copy_bitmap, tile_bitmap };

const char* name_of(Primitive primitive) {
    switch (primitive) {
        case Primitive::xor_rect:
            return "xor";
        case Primitive::fill_rect:
            return "fill";
        case Primitive::draw_mono:
            return "mono";
        case Primitive::copy_bitmap:
            return "copy";
        case Primitive::tile_bitmap:
            return "tile";
    }
    return "";
}

// Passes the colour on with all 16 bits, while the reference cuts it to a byte, so a call that let
// the upper bits matter would differ.
void draw(Primitive primitive, Bitmap* target, Rect rect, const Sources& from) {
    switch (primitive) {
        case Primitive::xor_rect:
            xor_rect_raw(target, rect.x, rect.y, rect.width, rect.height, from.colour);
            break;
        case Primitive::fill_rect:
            fill_rect_raw(target, rect.x, rect.y, rect.width, rect.height, from.colour);
            break;
        case Primitive::draw_mono:
            draw_mono_raw(target, rect.x, rect.y, rect.width, rect.height, from.mono, from.mono_x,
                          from.mono_y, from.colour);
            break;
        case Primitive::copy_bitmap:
            copy_bitmap_raw(target, rect.x, rect.y, rect.width, rect.height, from.picture,
                            from.source_x, from.source_y);
            break;
        case Primitive::tile_bitmap:
            tile_bitmap_raw(target, rect.x, rect.y, rect.width, rect.height, from.picture,
                            from.region.x, from.region.y, from.region.width, from.region.height,
                            from.phase_x, from.phase_y);
            break;
    }
}

// The definitions: source pixels are those of the picture before the drawing;
// a source position outside its bitmap leaves the target pixel as it was.
void draw_reference(Primitive primitive, Grid& target, Rect rect, const Sources& from,
                    const Grid& picture) {
    // The low byte is the colour drawn: 0x1A5 draws 0xA5.
    auto value = static_cast<uint8_t>(from.colour);
    switch (primitive) {
        case Primitive::xor_rect:
            for_each_target_pixel(target, rect, [&](uint8_t& p, int, int) { p ^= value; });
            break;
        case Primitive::fill_rect:
            for_each_target_pixel(target, rect, [&](uint8_t& p, int, int) { p = value; });
            break;
        case Primitive::draw_mono:
            for_each_target_pixel(target, rect, [&](uint8_t& p, int c, int r) {
                // Clear bits and positions off the mask both leave the target pixel alone; there
                // is no background colour.
                int x = from.mono_x + c, y = from.mono_y + r;
                if (x >= 0 && x < from.mono->width && y >= 0 && y < from.mono->height &&
                    mono_bit(from.mono, x, y))
                    p = value;
            });
            break;
        case Primitive::copy_bitmap:
            for_each_target_pixel(target, rect, [&](uint8_t& p, int c, int r) {
                // Reads from the snapshot rather than the live target, so copying a bitmap onto
                // itself is defined as if the source were read in full first.
                int x = from.source_x + c, y = from.source_y + r;
                if (picture.inside(x, y)) keyed(p, picture.at(x, y));
            });
            break;
        case Primitive::tile_bitmap:
            for_each_target_pixel(target, rect, [&](uint8_t& p, int c, int r) {
                // The modulo needs a region at least one pixel wide and high and a phase that
                // isn't negative, and at() needs the region to lie inside the picture; the callers
                // provide all three. With region.x = 1, width 5 and phase 2, c = 0 reads x = 3 and
                // c = 3 wraps to x = 1.
                int x = from.region.x + (from.phase_x + c) % from.region.width;
                int y = from.region.y + (from.phase_y + r) % from.region.height;
                keyed(p, picture.at(x, y));
            });
            break;
    }
}

// Makes about one pixel in transparent_in transparent, so that keyed drawing has holes to respect.
// The random value can also hit the transparent index by chance, so even a large transparent_in
// doesn't rule such pixels out.
void fill_randomly(Bitmap* bitmap, std::mt19937& random, int transparent_in = 4) {
    for (int16_t y = 0; y < bitmap->height; ++y) {
        // The offset is looked up afresh for each row because put_next_pixel carries it along
        // within a row, and on the screen the next row may start further on than the last pixel
        // drawn.
        int32_t offset = pixel_offset(bitmap, 0, y);
        for (int16_t x = 0; x < bitmap->width; ++x) {
            auto value = static_cast<uint16_t>(random() % 256);
            if (random() % transparent_in == 0) value = TRANSPARENT_INDEX;
            put_next_pixel(bitmap, &offset, value);
        }
    }
}

OwnedMono random_mono(int16_t width, int16_t height, std::mt19937& random) {
    OwnedMono mono{create_mono_bitmap(width, height)};
    for (int16_t y = 0; y < height; ++y)
        for (int16_t x = 0; x < width; ++x) set_mono_pixel(mono, x, y, random() % 2);
    return mono;
}

// Draws and compares the target with the reference drawing on a copy of it.
void expect_drawn_as_defined(Primitive primitive, Bitmap* target, Rect rect, const Sources& from) {
    // Both snapshots must be taken before draw(), since target and from.picture may be the same
    // bitmap.
    Grid expected = grid_of(target);
    Grid picture = grid_of(from.picture);
    draw_reference(primitive, expected, rect, from, picture);
    draw(primitive, target, rect, from);
    Grid drawn = grid_of(target);
    ASSERT_EQ(drawn.cells.size(), expected.cells.size());
    // Comparing whole vectors first spares an assertion per cell when all is well; the loop below
    // then finds and reports the first cell that differs. The x it prints comes from the stride,
    // so on the screen it can lie beyond the visible width.
    if (drawn.cells == expected.cells) return;
    for (std::size_t i = 0; i < drawn.cells.size(); ++i)
        ASSERT_EQ(drawn.cells[i], expected.cells[i])
            << name_of(primitive) << " of (" << rect.x << ", " << rect.y << ", " << rect.width
            << ", " << rect.height << "): cell " << i << " (x " << i % drawn.stride << ", y "
            << i / drawn.stride << ")";
}

// ---- Clipping at each edge --------------------------------------------------------

struct EdgeCase {
    const char* name;
    Rect rect;  // on a 16 × 12 target
};

// The wholly outside cases just touch the target: -9 + 9 = 0 ends at the left edge, and x = 16 is
// the first column past the right one. An off-by-one in the clipping would draw there.
const EdgeCase edge_cases[] = {
    {"inside", {3, 2, 6, 5}},
    {"over_the_left_edge", {-4, 2, 9, 5}},
    {"over_the_right_edge", {12, 2, 9, 5}},
    {"over_the_top_edge", {3, -3, 6, 7}},
    {"over_the_bottom_edge", {3, 9, 6, 7}},
    {"over_every_edge", {-5, -4, 30, 25}},
    {"wholly_left", {-9, 2, 9, 5}},
    {"wholly_right", {16, 2, 4, 5}},
    {"wholly_above", {3, -5, 6, 5}},
    {"wholly_below", {3, 12, 6, 5}},
    {"no_width", {3, 2, 0, 5}},
    {"negative_height", {3, 2, 6, -3}},
};

class ClippedAtEdge : public testing::TestWithParam<std::tuple<Primitive, EdgeCase>> {};

TEST_P(ClippedAtEdge, DrawsWhatTheUnclippedCallWouldHaveDrawnOnTheTarget) {
    // A fixed seed gives each primitive and edge the same pixels, so a failing case repeats
    // exactly.
    std::mt19937 random(7);
    OwnedBitmap target{create_bitmap(16, 12)};
    fill_randomly(target, random);
    OwnedBitmap picture{create_bitmap(40, 30)};
    fill_randomly(picture, random);
    OwnedMono mono = random_mono(40, 30, random);
    // The sources are big enough that only the target's edges clip. The largest rectangle, 30 ×
    // 25, reads the picture up to (31, 25) and the mask up to (32, 26), both inside 40 × 30.
    Sources from{picture, 2, 1, mono, 3, 2, {1, 2, 5, 3}, 2, 1, 0x1A5};
    expect_drawn_as_defined(std::get<0>(GetParam()), target, std::get<1>(GetParam()).rect, from);
}

// Five primitives by twelve rectangles give 60 tests, with names such as copy_over_the_left_edge.
// GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Edges, ClippedAtEdge,
                         testing::Combine(testing::Values(Primitive::xor_rect, Primitive::fill_rect,
                                                          Primitive::draw_mono,
                                                          Primitive::copy_bitmap,
                                                          Primitive::tile_bitmap),
                                          testing::ValuesIn(edge_cases)),
                         [](const testing::TestParamInfo<std::tuple<Primitive, EdgeCase>>& info) {
                             return std::string(name_of(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });

// ---- Random drawings against the reference ----------------------------------------

struct DisplayShape {
    const char* name;
    uint16_t granularity_kb;
    uint16_t bytes_per_scan_line;
};

class RandomDrawing : public testing::TestWithParam<DisplayShape> {};

// Targets and sources are memory bitmaps and the screen, including a bitmap
// copied onto itself; rectangles fall anywhere around and across the edges,
// and on the screen across window boundaries.
TEST_P(RandomDrawing, MatchesTheReference) {
    // Comes before the screen bitmap is taken and filled, so that both work on the shape under
    // test.
    use_display(GetParam().granularity_kb, GetParam().bytes_per_scan_line);
    const uint32_t seed = played_seed(1);
    SCOPED_TRACE(seed_note(seed));
    std::mt19937 random(seed);
    Bitmap* screen = screen_bitmap();
    fill_randomly(screen, random, 8);
    OwnedBitmap memory{create_bitmap(37, 23)};
    fill_randomly(memory, random);
    OwnedBitmap small{create_bitmap(9, 6)};
    fill_randomly(small, random);
    OwnedMono mono = random_mono(21, 13, random);

    // Both ends are included: (-3, 50) takes the remainder by 54, giving 0 to 53, and so -3 to 50.
    // high must not be below low.
    auto coordinate = [&](int low, int high) {
        return static_cast<int16_t>(low + int(random() % unsigned(high - low + 1)));
    };
    const Primitive primitives[] = {Primitive::xor_rect, Primitive::fill_rect, Primitive::draw_mono,
                                    Primitive::copy_bitmap, Primitive::tile_bitmap};
    for (int step = 0; step < 300; ++step) {
        Primitive primitive = primitives[random() % 5];
        Bitmap* target = random() % 2 ? screen : memory;
        // Screen, memory and small each come up about a third of the time, so the picture is often
        // the target itself, which the copy is expected to handle.
        const Bitmap* picture = random() % 3 == 0 ? screen : random() % 2 ? memory : small;
        // A tile reading the bitmap it draws on sees its own drawing; that is
        // not what the reference models.
        if (primitive == Primitive::tile_bitmap && picture == target) picture = small;
        Rect rect;
        // The low ends of the sizes are negative, so empty and negative rectangles turn up among
        // the ordinary ones.
        if (target == screen)
            rect = {coordinate(-60, 660), coordinate(-60, 500), coordinate(-5, 200),
                    coordinate(-5, 120)};
        else
            rect = {coordinate(-20, 40), coordinate(-15, 25), coordinate(-3, 50),
                    coordinate(-3, 35)};
        // Source positions run from before the picture to just past its far edge, and phases up to
        // 40 exceed the largest region, 12 × 9, so they wrap. The braces matter: a braced list is
        // evaluated left to right, which keeps the random sequence the same for a given seed.
        Sources from{picture,
                     coordinate(-10, picture->width),
                     coordinate(-10, picture->height),
                     mono,
                     coordinate(-5, 20),
                     coordinate(-5, 12),
                     {},
                     coordinate(0, 40),
                     coordinate(0, 40),
                     static_cast<uint16_t>(random())};
        // The size is chosen before the position, so that the region stays inside the picture, as
        // the reference requires. For the 9 × 6 bitmap, a width of 9 leaves only x = 0.
        from.region.width = coordinate(1, std::min<int>(picture->width, 12));
        from.region.height = coordinate(1, std::min<int>(picture->height, 9));
        from.region.x = coordinate(0, picture->width - from.region.width);
        from.region.y = coordinate(0, picture->height - from.region.height);
        SCOPED_TRACE("step " + std::to_string(step));
        expect_drawn_as_defined(primitive, target, rect, from);
        // A failed ASSERT inside the helper returns only from the helper, so without this check
        // the remaining steps would run on.
        if (HasFatalFailure()) return;
    }
}

// In the 1024-byte case the rows are longer than the 640 visible pixels, so a call that took the
// width for the stride would land in the wrong place.
INSTANTIATE_TEST_SUITE_P(Windows, RandomDrawing,
                         testing::Values(DisplayShape{"granularity_64k", 64, 640},
                                         DisplayShape{"granularity_4k", 4, 640},
                                         DisplayShape{"granularity_16k_wide_lines", 16, 1024}),
                         [](const testing::TestParamInfo<DisplayShape>& info) {
                             return info.param.name;
                         });

// ---- Cases worth naming -----------------------------------------------------------

OwnedBitmap bitmap_of(int16_t width, int16_t height, const std::vector<uint8_t>& pixels) {
    OwnedBitmap bitmap{create_bitmap(width, height)};
    std::memcpy(bitmap->pixels, pixels.data(), pixels.size());
    return bitmap;
}

// For memory bitmaps only: it reads pixels directly as packed rows.
std::vector<uint8_t> pixels_of(const Bitmap* bitmap) {
    return std::vector<uint8_t>(bitmap->pixels, bitmap->pixels + bitmap->width * bitmap->height);
}

TEST(FillRect, OverTheScreenCornerFillsOnlyTheVisiblePart) {
    use_display(4, 640);
    Bitmap* screen = screen_bitmap();
    // Of columns and rows -10 to 9, only 0 to 9 are on the screen.
    fill_rect_raw(screen, -10, -10, 20, 20, 33);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(fake_screen_pixel(x, y), x < 10 && y < 10 ? 33 : 0) << x << ", " << y;
    EXPECT_EQ(fake_screen_pixel(639, 479), 0);  // nothing wrapped round to the far end
}

TEST(CopyBitmap, ClippedAtTheLeftTakesItsFirstPixelFurtherIn) {
    OwnedBitmap target = bitmap_of(4, 1, {0, 0, 0, 0});
    OwnedBitmap source = bitmap_of(8, 1, {10, 11, 12, 13, 14, 15, 16, 17});
    // Target x = 0 is column 3 of the rectangle, so it reads source x = 1 + 3 = 4, which holds 14.
    // The rectangle ends before x = 3, which keeps its 0.
    copy_bitmap_raw(target, -3, 0, 6, 1, source, 1, 0);
    EXPECT_EQ(pixels_of(target), (std::vector<uint8_t>{14, 15, 16, 0}));
}

TEST(CopyBitmap, SkipsTransparentPixels) {
    OwnedBitmap target = bitmap_of(3, 2, {1, 2, 3, 4, 5, 6});
    OwnedBitmap clear = bitmap_of(3, 2, std::vector<uint8_t>(6, TRANSPARENT_INDEX));
    copy_bitmap_raw(target, 0, 0, 3, 2, clear, 0, 0);
    EXPECT_EQ(pixels_of(target), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    OwnedBitmap holed = bitmap_of(3, 1, {9, TRANSPARENT_INDEX, 9});
    copy_bitmap_raw(target, 0, 1, 3, 1, holed, 0, 0);
    EXPECT_EQ(pixels_of(target), (std::vector<uint8_t>{1, 2, 3, 9, 5, 9}));
}

// Target pixels that would read from outside the source stay as they were.
TEST(CopyBitmap, ReadsNothingOutsideItsSource) {
    OwnedBitmap target = bitmap_of(5, 1, {1, 1, 1, 1, 1});
    OwnedBitmap source = bitmap_of(2, 1, {7, 8});
    // Columns 0 and 1 would read source x = -2 and -1, and column 4 would read x = 2, one past the
    // end; only columns 2 and 3 draw.
    copy_bitmap_raw(target, 0, 0, 5, 1, source, -2, 0);
    EXPECT_EQ(pixels_of(target), (std::vector<uint8_t>{1, 1, 7, 8, 1}));
}

// The passed-over pixels advance the running offset too: a keyed row across
// the window's end lands at the right addresses and moves the window once.
TEST(CopyBitmap, KeyedRowAcrossTheWindowEndMovesTheWindowOnce) {
    use_display(64, 640);
    Bitmap* screen = screen_bitmap();
    OwnedBitmap row{create_bitmap(640, 1)};
    // x = 255, the last pixel before the window's end, is a multiple of 3 and so transparent: the
    // boundary is reached on a pixel that isn't written.
    for (int x = 0; x < 640; ++x) row->pixels[x] = x % 3 == 0 ? TRANSPARENT_INDEX : x % 200 + 1;
    unsigned long moves = video_card_window_moves();
    // Row 102 starts at 102 × 640 = 65,280, which leaves 256 pixels before the boundary.
    copy_bitmap_raw(screen, 0, 102, 640, 1, row, 0, 0);  // 65,536 is at x = 256
    EXPECT_EQ(video_card_window_moves() - moves, 1u);
    for (int x = 0; x < 640; ++x)
        ASSERT_EQ(fake_screen_pixel(x, 102), x % 3 == 0 ? 0 : x % 200 + 1) << "x " << x;
}

struct Shift {
    const char* name;
    int16_t dx, dy;
};

class CopyOntoItself : public testing::TestWithParam<Shift> {};

// As if the whole source were read before any target pixel changed.
TEST_P(CopyOntoItself, GivesThePictureAsItWasBefore) {
    std::mt19937 random(3);
    OwnedBitmap bitmap{create_bitmap(12, 9)};
    // Hardly any pixels are transparent here, so a source pixel overwritten too early is unlikely
    // to be hidden by the key.
    fill_randomly(bitmap, random, 1000);
    Grid before = grid_of(bitmap);
    Shift shift = GetParam();
    // The source covers x 2 to 9 and y 2 to 6, and with each shift listed below the copy stays
    // inside 12 × 9, so clipping plays no part.
    copy_bitmap_raw(bitmap, static_cast<int16_t>(2 + shift.dx), static_cast<int16_t>(2 + shift.dy),
                    8, 5, bitmap, 2, 2);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 12; ++x) {
            int sx = x - shift.dx, sy = y - shift.dy;
            bool copied =
                x >= 2 + shift.dx && x < 10 + shift.dx && y >= 2 + shift.dy && y < 7 + shift.dy;
            uint8_t expected = before.at(x, y);
            // copied is tested first because sx and sy can be off the bitmap for pixels outside
            // the copied rectangle, and at() doesn't check.
            if (copied && before.at(sx, sy) != TRANSPARENT_INDEX) expected = before.at(sx, sy);
            ASSERT_EQ(bitmap->pixels[y * 12 + x], expected) << x << ", " << y;
        }
    }
}

// The directions call for different orders of reading. Moving down one row from the top would
// overwrite row 3 before it had been read for row 4; moving up has the same trouble from the
// bottom, and left and right have it within a row.
INSTANTIATE_TEST_SUITE_P(Shifts, CopyOntoItself,
                         testing::Values(Shift{"down", 0, 1}, Shift{"up", 0, -1},
                                         Shift{"right", 1, 0}, Shift{"left", -1, 0},
                                         Shift{"down_right", 2, 1}, Shift{"up_left", -1, -2}),
                         [](const testing::TestParamInfo<Shift>& info) { return info.param.name; });

TEST(TileBitmap, ClippedAtTheLeftKeepsThePatternAnchoredToTheUnclippedCorner) {
    OwnedBitmap target = bitmap_of(6, 1, std::vector<uint8_t>(6, 0));
    OwnedBitmap tile = bitmap_of(4, 1, {10, 11, 12, 13});
    // Target x = 0 is column 5 of the rectangle, and 5 % 4 = 1, so the row starts with 11 rather
    // than 10.
    tile_bitmap_raw(target, -5, 0, 11, 1, tile, 0, 0, 4, 1, 0, 0);
    EXPECT_EQ(pixels_of(target), (std::vector<uint8_t>{11, 12, 13, 10, 11, 12}));
}

TEST(TileBitmap, PhaseStartsEveryRowFurtherIntoTheRegion) {
    OwnedBitmap target = bitmap_of(6, 2, std::vector<uint8_t>(12, 0));
    OwnedBitmap tile =
        bitmap_of(4, 4, {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33});
    // A horizontal phase of 3 starts both rows at the tile's last column and wraps to its first on
    // the next pixel.
    tile_bitmap_raw(target, 0, 0, 6, 2, tile, 0, 0, 4, 4, 3, 0);
    EXPECT_EQ(pixels_of(target), (std::vector<uint8_t>{3, 0, 1, 2, 3, 0, 13, 10, 11, 12, 13, 10}));
}

TEST(TileBitmap, RepeatsARegionInsideItsSource) {
    OwnedBitmap target = bitmap_of(5, 3, std::vector<uint8_t>(15, 0));
    OwnedBitmap source = bitmap_of(4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // The region holds 6, 7 over 10, 11. A vertical phase of 1 starts with its second row, and
    // target row 2 wraps round to that row again.
    tile_bitmap_raw(target, 0, 0, 5, 3, source, 1, 1, 2, 2, 0, 1);
    EXPECT_EQ(pixels_of(target),
              (std::vector<uint8_t>{10, 11, 10, 11, 10, 6, 7, 6, 7, 6, 10, 11, 10, 11, 10}));
}

TEST(TileBitmap, OfOnePixelFillsTheRectangle) {
    OwnedBitmap target = bitmap_of(4, 3, std::vector<uint8_t>(12, 1));
    OwnedBitmap source = bitmap_of(2, 1, {5, 7});
    // The rectangle is clipped at the left and the bottom, leaving x 0 to 2 and y 1 to 2. The
    // pixel repeated is the 7 at source x = 1.
    tile_bitmap_raw(target, -1, 1, 4, 5, source, 1, 0, 1, 1, 0, 0);
    EXPECT_EQ(pixels_of(target), (std::vector<uint8_t>{1, 1, 1, 1, 7, 7, 7, 1, 7, 7, 7, 1}));
}

// A one-pixel tile of the transparent index is as transparent as any other
// tile: the rectangle keeps what it had.
TEST(TileBitmap, OfOneTransparentPixelLeavesTheTargetAlone) {
    OwnedBitmap target = bitmap_of(3, 2, {1, 2, 3, 4, 5, 6});
    OwnedBitmap source = bitmap_of(1, 1, {TRANSPARENT_INDEX});
    tile_bitmap_raw(target, 0, 0, 3, 2, source, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(pixels_of(target), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

struct BadRegion {
    const char* name;
    Rect region;  // of a 4 × 3 source
};

class TileOfBadRegion : public testing::TestWithParam<BadRegion> {};

TEST_P(TileOfBadRegion, DrawsNothing) {
    OwnedBitmap target = bitmap_of(3, 2, {1, 2, 3, 4, 5, 6});
    // No target pixel is 9, so a single pixel drawn from the source would show.
    OwnedBitmap source = bitmap_of(4, 3, std::vector<uint8_t>(12, 9));
    Rect region = GetParam().region;
    tile_bitmap_raw(target, 0, 0, 3, 2, source, region.x, region.y, region.width, region.height, 0,
                    0);
    EXPECT_EQ(pixels_of(target), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

// A region that lies partly outside the source is refused as a whole, not cut down to the part
// inside: x = 3 with width 2 reaches column 4 of a source whose last column is 3.
INSTANTIATE_TEST_SUITE_P(Regions, TileOfBadRegion,
                         testing::Values(BadRegion{"no_width", {0, 0, 0, 2}},
                                         BadRegion{"negative_height", {0, 0, 2, -1}},
                                         BadRegion{"left_of_the_source", {-1, 0, 2, 2}},
                                         BadRegion{"past_the_right_edge", {3, 0, 2, 2}},
                                         BadRegion{"past_the_bottom_edge", {0, 2, 2, 2}},
                                         BadRegion{"one_pixel_outside", {4, 0, 1, 1}}),
                         [](const testing::TestParamInfo<BadRegion>& info) {
                             return info.param.name;
                         });

TEST(XorRect, TwiceRestoresAndWith255MirrorsTheIndex) {
    OwnedBitmap target = bitmap_of(3, 1, {40, 0, 215});
    // Xor with 255 turns an index i into 255 - i, so 40 and 215 change places.
    xor_rect_raw(target, 0, 0, 3, 1, 255);
    EXPECT_EQ(pixels_of(target), (std::vector<uint8_t>{215, 255, 40}));
    xor_rect_raw(target, 0, 0, 3, 1, 255);
    EXPECT_EQ(pixels_of(target), (std::vector<uint8_t>{40, 0, 215}));
}

TEST(XorRect, OnTheScreenAcrossTheWindowEndChangesEachPixelOnce) {
    use_display(64, 640);
    Bitmap* screen = screen_bitmap();
    fill_rect_raw(screen, 0, 102, 640, 1, 40);
    // The row crosses the window's end at x = 256. A pixel xored twice there would be back at 40
    // instead of 215.
    xor_rect_raw(screen, 0, 102, 640, 1, 255);
    for (int x = 0; x < 640; ++x) ASSERT_EQ(fake_screen_pixel(x, 102), 215) << "x " << x;
}

// A glyph eight pixels wide: row r is byte r, its top bit at the left.
TEST(DrawMono, ReadsEightWideGlyphsAByteARow) {
    OwnedMono glyph{create_mono_bitmap(8, 2)};
    glyph->bits[0] = 0x81;
    glyph->bits[1] = 0x60;
    OwnedBitmap target = bitmap_of(8, 2, std::vector<uint8_t>(16, 0));
    // Only the low byte of 0x305 is drawn, hence the 5s; clear bits leave the 0s in place.
    draw_mono_raw(target, 0, 0, 8, 2, glyph, 0, 0, 0x305);
    EXPECT_EQ(pixels_of(target),
              (std::vector<uint8_t>{5, 0, 0, 0, 0, 0, 0, 5, 0, 5, 5, 0, 0, 0, 0, 0}));
}

// Rows of a mask are not padded: in a 3-wide mask, row 1 starts at bit 3.
TEST(DrawMono, FollowsTheUnpaddedStreamFromASourceOffset) {
    OwnedMono mono{create_mono_bitmap(3, 3)};
    mono->bits[0] = 0x12;  // 000 100 10
    mono->bits[1] = 0x80;  // 1
    OwnedBitmap target = bitmap_of(2, 2, {9, 9, 9, 9});
    // Starting at mask row 1, the first target row reads bits 3 and 4 (1, 0) and the second reads
    // bits 6 and 7 (1, 0). Rows padded to whole bytes would give a different picture.
    draw_mono_raw(target, 0, 0, 2, 2, mono, 0, 1, 1);
    EXPECT_EQ(pixels_of(target), (std::vector<uint8_t>{1, 9, 1, 9}));
}

}  // namespace

}  // namespace brimsett
