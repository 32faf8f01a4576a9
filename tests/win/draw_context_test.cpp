// Visible regions from begin_draw, and the clipping of the four dc_ forms.
// The drawing tests use memory bitmaps as targets: the region is in screen
// coordinates, and a memory bitmap at least as large shows it the same way.
#include <brimsett/win/draw_context.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/win/rect_list.h>
#include <brimsett/win/window.h>

#include "gfx/pointer_screen.h"
#include "support/test_seed.h"

namespace brimsett {

namespace {

// Screen coordinates where it describes a region. The sizes are plain ints so that a case can also
// hold an empty or negative one, as the table in EmptyOrNegativeSizeDrawsNothing does.
struct Box {
    int x, y, width, height;
};

// Every pixel of the screen inside the region, counted once per rectangle
// that covers it.
std::vector<int> region_counts(const Rect* list) {
    // One counter a screen pixel, row by row: pixel (x, y) is at y * 640 + x. Callers that index
    // the result have to use 640 as the row length too, even when their bitmap is narrower.
    std::vector<int> counts(640 * 480, 0);
    for (const Rect* r = list; r != nullptr; r = r->next) {
        for (int y = r->y; y < r->y + r->height; y++) {
            for (int x = r->x; x < r->x + r->width; x++) {
                // A rectangle may reach past the screen's edges. Those parts are left out of the
                // count, which also keeps the index inside the vector.
                if (x >= 0 && x < 640 && y >= 0 && y < 480) counts[y * 640 + x]++;
            }
        }
    }
    return counts;
}

// The region covers exactly the boxes (which must not overlap), each pixel once.
void expect_region(const Rect* list, const std::vector<Box>& boxes) {
    // Expected counts are 0 or 1, so two rectangles of the list that overlap give a 2 and fail.
    // How the region is split does not matter, only which pixels it covers.
    std::vector<int> expected(640 * 480, 0);
    for (const Box& b : boxes) {
        for (int y = b.y; y < b.y + b.height; y++) {
            for (int x = b.x; x < b.x + b.width; x++) expected[y * 640 + x] = 1;
        }
    }
    std::vector<int> actual = region_counts(list);
    int wrong = 0;
    for (int i = 0; i < 640 * 480; i++) {
        // The count goes up only at a mismatch, because && stops before it otherwise. The first
        // five wrong pixels are reported and the rest pass silently, so that a misplaced region
        // does not print thousands of lines.
        if (actual[i] != expected[i] && wrong++ < 5) {
            ADD_FAILURE() << "pixel (" << i % 640 << ", " << i / 640 << ") covered " << actual[i]
                          << " times, expected " << expected[i];
        }
    }
    // A rectangle without area covers no pixel and would slip through the counts above, so the
    // sizes are checked on their own.
    for (const Rect* r = list; r != nullptr; r = r->next) {
        EXPECT_GT(r->width, 0);
        EXPECT_GT(r->height, 0);
    }
}

// Windows live until the program ends; those left outside the tree stay
// reachable from here, a plain array that is never destroyed.
Window* loose_windows[8];
// Index of the next free slot. It only grows, so the calls of loose_window in one run have to stay
// within the eight slots of the array.
int loose_count = 0;

// Makes a window with no parent, which therefore does not reach the root. It is noted in the array
// because no tree holds it.
Window* loose_window(int x, int y, int width, int height) {
    Window* window = create_window(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                   static_cast<int16_t>(width), static_cast<int16_t>(height));
    loose_windows[loose_count++] = window;
    return window;
}

// Position is relative to the parent. The new window goes in front of its siblings, so the order
// of calls in a test is the stacking order: the last one made covers the others, and windows
// already there cannot cut it.
Window* child_of(Window* parent, int x, int y, int width, int height) {
    Window* window = create_window(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                   static_cast<int16_t>(width), static_cast<int16_t>(height));
    link_front(window, parent);
    return window;
}

// ---- Regions ---------------------------------------------------------------

struct RegionCase {
    // Becomes the end of the test's name, so it has to be unique in the list and hold only
    // letters, digits and underscores.
    std::string name;
    // Called in the test's body, not when the list of cases is built: the tree must not be made
    // during static initialization.
    std::function<Window*()> build;  // makes the tree, returns the window asked about
    // Where the window's own (0, 0) lies on the screen. It may be outside the region, as when a
    // parent cuts off the window's left edge.
    int origin_x, origin_y;
    // Boxes that must not overlap. An empty list expects a context that shows no pixel, which is
    // not the same as no context.
    std::vector<Box> region;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of RegionCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const RegionCase& c, std::ostream* out) {
    *out << c.name;
}

class BeginDrawRegion : public testing::TestWithParam<RegionCase> {};

TEST_P(BeginDrawRegion, CoversWhatCanBeSeen) {
    const RegionCase& c = GetParam();
    DrawContext* context = begin_draw(c.build());
    // Stops the test here, since the lines below read through the pointer.
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->bitmap, screen_bitmap());
    EXPECT_EQ(context->x, c.origin_x);
    EXPECT_EQ(context->y, c.origin_y);
    // Has to come before end_draw, as the list is reached through the context.
    expect_region(context->rects, c.region);
    end_draw(context);
}

INSTANTIATE_TEST_SUITE_P(
    Trees, BeginDrawRegion,
    testing::Values(RegionCase{"Root", [] { return root_window(); }, 0, 0, {{0, 0, 640, 480}}},
                    RegionCase{"Unobscured",
                               [] { return child_of(root_window(), 10, 10, 30, 20); },
                               10,
                               10,
                               {{10, 10, 30, 20}}},
                    RegionCase{"ChildClippedByParent",
                               [] {
                                   Window* parent = child_of(root_window(), 10, 10, 100, 100);
                                   // The child starts at 10 - 5 = 5 on the screen. Its columns 5
                                   // to 9 lie outside the parent, which leaves 15 of its 20
                                   // columns from 10 on, while the origin stays at 5.
                                   return child_of(parent, -5, 0, 20, 20);
                               },
                               5,
                               10,
                               {{10, 10, 15, 20}}},
                    RegionCase{"ClippedByScreen",
                               [] { return child_of(root_window(), 630, 470, 20, 20); },
                               630,
                               470,
                               {{630, 470, 10, 10}}},
                    RegionCase{"FrontSiblingCoversLeftHalf",
                               [] {
                                   Window* window = child_of(root_window(), 100, 100, 40, 20);
                                   // Covers columns 80 to 119 and rows 90 to 139, so all rows of
                                   // the window lose columns 100 to 119 and keep 120 to 139.
                                   child_of(root_window(), 80, 90, 40, 50);
                                   return window;
                               },
                               100,
                               100,
                               {{120, 100, 20, 20}}},
                    RegionCase{
                        "FrontSiblingInTheMiddle",
                        [] {
                            Window* window = child_of(root_window(), 0, 0, 40, 40);
                            // A hole inside the window leaves a frame: 10 full rows above, 20
                            // below, and beside the hole 10 columns on the left and 20 on the
                            // right.
                            child_of(root_window(), 10, 10, 10, 10);
                            return window;
                        },
                        0,
                        0,
                        {{0, 0, 40, 10}, {0, 10, 10, 10}, {20, 10, 20, 10}, {0, 20, 40, 20}}},
                    RegionCase{"HiddenFrontSiblingCutsNothing",
                               [] {
                                   Window* window = child_of(root_window(), 100, 100, 40, 20);
                                   // The same rectangle as in FrontSiblingCoversLeftHalf, where it
                                   // takes half of the window. Hidden, it must take nothing.
                                   set_visible(child_of(root_window(), 80, 90, 40, 50), 0);
                                   return window;
                               },
                               100,
                               100,
                               {{100, 100, 40, 20}}},
                    RegionCase{"SiblingBehindCutsNothing",
                               [] {
                                   // Made first and so behind the window, although it overlaps it.
                                   child_of(root_window(), 80, 90, 40, 50);
                                   return child_of(root_window(), 100, 100, 40, 20);
                               },
                               100,
                               100,
                               {{100, 100, 40, 20}}},
                    RegionCase{"OwnChildrenAreNotCut",
                               [] {
                                   Window* window = child_of(root_window(), 100, 100, 40, 20);
                                   // The child lies over the window's corner, yet the region still
                                   // holds those 100 pixels: a window's context does not spare its
                                   // own children.
                                   child_of(window, 0, 0, 10, 10);
                                   return window;
                               },
                               100,
                               100,
                               {{100, 100, 40, 20}}},
                    RegionCase{"WindowInFrontOfAnAncestorCuts",
                               [] {
                                   Window* parent = child_of(root_window(), 100, 100, 100, 100);
                                   Window* window = child_of(parent, 10, 10, 50, 50);
                                   // Not a sibling of the window but of its parent, and in front
                                   // of that. The window spans columns 110 to 159, so 130 to 159
                                   // remain.
                                   child_of(root_window(), 0, 0, 130, 480);  // covers x < 130
                                   return window;
                               },
                               110,
                               110,
                               {{130, 110, 30, 50}}},
                    RegionCase{"FrontSiblingsAtTwoLevels",
                               [] {
                                   Window* parent = child_of(root_window(), 100, 100, 100, 100);
                                   Window* window = child_of(parent, 0, 0, 100, 100);
                                   // The window's own sibling takes the top 20 rows and the
                                   // parent's sibling the rows from 180. Of rows 100 to 199 this
                                   // leaves 120 to 179, so cuts from both levels have to add up.
                                   child_of(parent, 0, 0, 100, 20);            // rows 100 to 119
                                   child_of(root_window(), 0, 180, 640, 300);  // rows from 180
                                   return window;
                               },
                               100,
                               100,
                               {{100, 120, 100, 60}}},
                    RegionCase{"WhollyCoveredIsEmptyNotNull",
                               [] {
                                   Window* window = child_of(root_window(), 100, 100, 40, 20);
                                   // Exactly the same rectangle, so nothing is left to see.
                                   // begin_draw must still give a context, because null stands for
                                   // a window that cannot be shown at all.
                                   child_of(root_window(), 100, 100, 40, 20);
                                   return window;
                               },
                               100,
                               100,
                               {}}),
    [](const testing::TestParamInfo<RegionCase>& info) { return info.param.name; });

TEST(BeginDraw, NullForWindowsThatCannotBeShown) {
    Window* hidden = child_of(root_window(), 10, 10, 50, 50);
    set_visible(hidden, 0);
    EXPECT_EQ(begin_draw(hidden), nullptr);
    EXPECT_EQ(begin_draw(child_of(hidden, 0, 0, 10, 10)), nullptr) << "under a hidden parent";

    Window* grandparent = child_of(root_window(), 100, 100, 100, 100);
    // The hidden window will be two levels up and the one between is not hidden itself, so looking
    // at the direct parent alone would not be enough.
    Window* under_hidden_grandparent = child_of(child_of(grandparent, 0, 0, 50, 50), 0, 0, 5, 5);
    set_visible(grandparent, 0);
    EXPECT_EQ(begin_draw(under_hidden_grandparent), nullptr);

    Window* unattached = loose_window(0, 0, 10, 10);
    EXPECT_EQ(begin_draw(unattached), nullptr);
    // This window does have a parent, but the chain of parents ends at the unattached window and
    // not at the root.
    EXPECT_EQ(begin_draw(child_of(unattached, 0, 0, 5, 5)), nullptr)
        << "in a tree that does not reach the root";
}

TEST(BeginDraw, IsASnapshotOfTheTreeWhenTaken) {
    Window* window = child_of(root_window(), 10, 10, 30, 30);
    DrawContext* context = begin_draw(window);
    ASSERT_NE(context, nullptr);
    // Both changes come after the context was taken. A region worked out anew would be empty under
    // the first and lie at (200, 200) after the second.
    child_of(root_window(), 10, 10, 30, 30);
    set_window_rect(window, 200, 200, 30, 30);
    EXPECT_EQ(context->x, 10);
    expect_region(context->rects, {{10, 10, 30, 30}});
    end_draw(context);
}

TEST(SetContextOrigin, MovesToTheWindowsScreenPosition) {
    Window* parent = child_of(root_window(), 100, 50, 100, 100);
    Window* window = child_of(parent, 7, -3, 10, 10);
    // Made by hand with an origin of (1, 2), which neither window below has, so a call that
    // changes nothing is noticed.
    DrawContext* context = create_draw_context(screen_bitmap(), nullptr, 1, 2);
    EXPECT_EQ(set_context_origin(context, window), context);
    // The offsets of the whole chain are added up: 100 + 7 = 107 and 50 - 3 = 47.
    EXPECT_EQ(context->x, 107);
    EXPECT_EQ(context->y, 47);

    Window* unattached = loose_window(30, 40, 10, 10);
    set_context_origin(context, unattached);
    // A window outside the tree has no screen position, so the origin becomes (0, 0) and not the
    // window's own (30, 40).
    EXPECT_EQ(context->x, 0);
    EXPECT_EQ(context->y, 0);
    end_draw(context);
}

// ---- Drawing ---------------------------------------------------------------

constexpr uint8_t GROUND = 9;

// Fills the whole bitmap with GROUND, so that what a test draws stands out. A test that uses
// drawn_pixels must draw in other colours than GROUND, and the caller frees the bitmap.
Bitmap* ground_bitmap(int width, int height) {
    Bitmap* bitmap = create_bitmap(static_cast<int16_t>(width), static_cast<int16_t>(height));
    fill_rect_raw(bitmap, 0, 0, bitmap->width, bitmap->height, GROUND);
    return bitmap;
}

// A context for the window with the memory bitmap as its target.
DrawContext* context_on(Bitmap* target, Window* window) {
    // The window has to be one that can be shown, as the result is not checked for null. Only the
    // target is exchanged: origin and region stay in screen coordinates, so the bitmap must reach
    // as far as the region does.
    DrawContext* context = begin_draw(window);
    context->bitmap = target;
    return context;
}

// Lists the pixels of target that differ from GROUND as "x,y=v" strings.
std::vector<std::string> drawn_pixels(const Bitmap* target) {
    // Listed row by row from the top, left to right in each. Expected lists have to be in that
    // order, as the vectors are compared element by element.
    std::vector<std::string> drawn;
    for (int16_t y = 0; y < target->height; y++) {
        for (int16_t x = 0; x < target->width; x++) {
            uint16_t v = get_pixel(target, x, y);
            if (v != GROUND) {
                drawn.push_back(std::to_string(x) + "," + std::to_string(y) + "=" +
                                std::to_string(v));
            }
        }
    }
    return drawn;
}

TEST(DcFillRect, DrawsInWindowCoordinates) {
    Bitmap* target = ground_bitmap(64, 64);
    DrawContext* context = context_on(target, child_of(root_window(), 10, 10, 30, 30));
    dc_fill_rect(context, 0, 0, 5, 5, 3);
    std::vector<std::string> expected;
    for (int y = 10; y < 15; y++) {
        for (int x = 10; x < 15; x++)
            expected.push_back(std::to_string(x) + "," + std::to_string(y) + "=3");
    }
    EXPECT_EQ(drawn_pixels(target), expected);
    end_draw(context);
    free_bitmap(target);
}

TEST(DcFillRect, ChildOutsideItsParentDrawsOnlyInsideIt) {
    Bitmap* target = ground_bitmap(64, 64);
    Window* parent = child_of(root_window(), 10, 10, 100, 100);
    DrawContext* context = context_on(target, child_of(parent, -5, 0, 20, 20));
    // The child's origin is at screen column 5, so the 10 columns run from 5 to 14. The parent
    // begins at 10 and leaves five of them.
    dc_fill_rect(context, 0, 0, 10, 1, 4);
    EXPECT_EQ(drawn_pixels(target),
              (std::vector<std::string>{"10,10=4", "11,10=4", "12,10=4", "13,10=4", "14,10=4"}));
    end_draw(context);
    free_bitmap(target);
}

TEST(DcFillRect, EmptyOrNegativeSizeDrawsNothing) {
    Bitmap* target = ground_bitmap(64, 64);
    DrawContext* context = context_on(target, child_of(root_window(), 0, 0, 64, 64));
    // Each side is tried as zero and as negative. The position lies well inside the region, so
    // only the size can keep the drawing away.
    const Box sizes[] = {{5, 5, 0, 10}, {5, 5, 10, 0}, {5, 5, -3, 10}, {5, 5, 10, -1}};
    for (const Box& b : sizes) {
        dc_fill_rect(context, static_cast<int16_t>(b.x), static_cast<int16_t>(b.y),
                     static_cast<int16_t>(b.width), static_cast<int16_t>(b.height), 1);
    }
    EXPECT_TRUE(drawn_pixels(target).empty());
    end_draw(context);
    free_bitmap(target);
}

TEST(DcCopyBitmap, CoveredLeftHalfTakesSourceFromTheCut) {
    Bitmap* target = ground_bitmap(64, 16);
    Window* window = child_of(root_window(), 10, 2, 8, 1);
    child_of(root_window(), 0, 0, 14, 16);  // covers columns up to 13
    Bitmap* source = create_bitmap(20, 1);
    // Each pixel's value tells its source column, 100 + x, so the result shows which column was
    // read.
    for (int16_t x = 0; x < 20; x++) source->pixels[x] = static_cast<uint8_t>(100 + x);
    DrawContext* context = context_on(target, window);
    // Source column 2 belongs at screen column 10. The first visible column is 14, four further
    // on, and so must show source column 6, value 106, and not start again at 102.
    dc_copy_bitmap(context, 0, 0, 8, 1, source, 2, 0);
    EXPECT_EQ(drawn_pixels(target),
              (std::vector<std::string>{"14,2=106", "15,2=107", "16,2=108", "17,2=109"}));
    end_draw(context);
    free_bitmap(source);
    free_bitmap(target);
}

TEST(DcTileBitmap, LeftClipKeepsThePatternAnchored) {
    Window* window = child_of(root_window(), 10, 0, 20, 4);
    Bitmap* source = create_bitmap(5, 3);
    // The value names the source pixel: 50 + 5 * row + column.
    for (int i = 0; i < 15; i++) source->pixels[i] = static_cast<uint8_t>(50 + i);

    Bitmap* whole = ground_bitmap(40, 4);
    DrawContext* context = context_on(whole, window);
    dc_tile_bitmap(context, 0, 0, 20, 4, source, 1, 0, 4, 3, 2, 1);
    end_draw(context);

    // Added only after the whole pattern was drawn. A region does not follow later changes to the
    // tree, so a new context has to be taken below.
    child_of(root_window(), 0, 0, 13, 4);  // hides the window's first 3 columns
    Bitmap* clipped = ground_bitmap(40, 4);
    context = context_on(clipped, window);
    dc_tile_bitmap(context, 0, 0, 20, 4, source, 1, 0, 4, 3, 2, 1);
    end_draw(context);

    for (int16_t y = 0; y < 4; y++) {
        for (int16_t x = 0; x < 40; x++) {
            // At column 13 the pattern is three steps on from phase 2, (2 + 3) % 4 = 1, which is
            // source column 2. A pattern started afresh at the cut would show source column 3
            // there.
            uint16_t expected = x < 13 ? GROUND : get_pixel(whole, x, y);
            EXPECT_EQ(get_pixel(clipped, x, y), expected) << "at " << x << ", " << y;
        }
    }
    // Row 0 starts phase 2 into the 4-wide region from source x 1: columns 3, 4, 1, 2, ...
    EXPECT_EQ(get_pixel(whole, 10, 0), 50 + 5 * 1 + 3);
    // Two steps on from phase 2 the 4-wide piece wraps round to its first column, source column 1.
    // The row is 1 because the vertical phase is 1.
    EXPECT_EQ(get_pixel(whole, 12, 0), 50 + 5 * 1 + 1);
    free_bitmap(clipped);
    free_bitmap(whole);
    free_bitmap(source);
}

// Each dc_ form, drawn through a region of many rectangles, gives exactly what
// the same call draws unclipped, where the region lies, and nothing elsewhere.
TEST(DcDrawing, RandomRegionsMatchTheUnclippedDrawingMasked) {
    const uint32_t seed = played_seed(20240611u);
    SCOPED_TRACE(seed_note(seed));
    std::mt19937 random(seed);
    // Both ends are included. The engine is captured by reference, so each call moves on the one
    // sequence that the whole test shares.
    auto between = [&](int low, int high) {
        return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(random));
    };

    Bitmap* source = create_bitmap(24, 16);
    for (int i = 0; i < 24 * 16; i++) {
        // Every seventh pixel is transparent, so copying and tiling meet such pixels too. As 24 is
        // not a multiple of 7, they shift from row to row and do not line up in columns.
        source->pixels[i] = static_cast<uint8_t>(i % 7 == 0 ? TRANSPARENT_INDEX : i % 200);
    }
    MonoBitmap* mono = create_mono_bitmap(24, 16);
    for (int16_t y = 0; y < 16; y++) {
        // Sets one bit in four along a row, at 0, 4, 8 and so on in row 0, with the start shifting
        // in the rows below.
        for (int16_t x = 0; x < 24; x++) set_mono_pixel(mono, x, y, (x * 3 + y * 5) % 4 == 0);
    }

    for (int round = 0; round < 200; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A region of the 64 × 64 area with holes cut out of it.
        Rect* region =
            create_rect(between(0, 10), between(0, 10), between(20, 54), between(20, 54));
        // Up to four holes. subtract_rect returns the new list, which replaces the old one. The
        // holes may take the whole region, and then the drawing must leave no trace.
        for (int cut = between(0, 4); cut > 0; cut--) {
            region = subtract_rect(region, 0, between(0, 60), between(0, 60), between(1, 20),
                                   between(1, 20));
        }
        // The origin and position may be negative, so that drawings also start left of or above
        // the region.
        int16_t origin_x = between(-5, 20), origin_y = between(-5, 20);
        int16_t x = between(-10, 40), y = between(-10, 40);
        int op = round % 4;
        // The mask and the copy read their source unclipped: keep it inside.
        bool reads_source = op == 1 || op == 2;
        // Sizes below 1 occur as well and must draw nothing. With the largest offsets, 6 + 18 = 24
        // and 4 + 12 = 16 just reach the source's edges. A tile may be larger, since it repeats a
        // 5 × 4 piece that lies inside the source.
        int16_t width = between(-2, reads_source ? 18 : 40);
        int16_t height = between(-2, reads_source ? 12 : 40);
        int16_t sx = between(0, 6), sy = between(0, 4);

        auto draw = [&](DrawContext* context) {
            switch (op) {
                case 0:
                    dc_fill_rect(context, x, y, width, height, 77);
                    break;
                case 1:
                    dc_draw_mono(context, x, y, width, height, mono, sx, sy, 78);
                    break;
                case 2:
                    dc_copy_bitmap(context, x, y, width, height, source, sx, sy);
                    break;
                case 3:
                    // The two phases are drawn inside the lambda, so each call of it uses up
                    // random numbers. They run to 9, past the size of the piece, so that wrapping
                    // is tried too.
                    dc_tile_bitmap(context, x, y, width, height, source, sx, sy, 5, 4,
                                   between(0, 9), between(0, 9));
                    break;
            }
        };
        // The same random numbers for both drawings.
        std::mt19937 saved = random;
        Bitmap* unclipped = ground_bitmap(64, 64);
        // The drawing can only fall between -15 and 99 on either axis, so this rectangle cuts
        // nothing and the result serves as the model.
        DrawContext* context =
            create_draw_context(unclipped, create_rect(-100, -100, 300, 300), origin_x, origin_y);
        draw(context);
        end_draw(context);
        // Without this the second tiling would get other phases and the two pictures could not be
        // compared.
        random = saved;
        Bitmap* clipped = ground_bitmap(64, 64);
        // Counted before the list is handed to the context, because end_draw comes ahead of the
        // comparison.
        std::vector<int> inside = region_counts(region);
        context = create_draw_context(clipped, region, origin_x, origin_y);
        draw(context);
        end_draw(context);

        for (int16_t py = 0; py < 64; py++) {
            for (int16_t px = 0; px < 64; px++) {
                // The counts have the screen's row length of 640, although the bitmaps are 64
                // wide.
                uint16_t expected = inside[py * 640 + px] ? get_pixel(unclipped, px, py) : GROUND;
                // An ASSERT, so the first wrong pixel ends the test, with the seed and the round
                // in its message.
                ASSERT_EQ(get_pixel(clipped, px, py), expected)
                    << "op " << op << " at " << px << ", " << py;
            }
        }
        free_bitmap(clipped);
        free_bitmap(unclipped);
    }
    free_mono_bitmap(mono);
    free_bitmap(source);
}

// ---- On the screen, under the pointer -------------------------------------------

// Each dc_ form drawing one colour over the context's (0, 0, 40, 40).
struct ScreenDrawing {
    const char* name;
    // Draws at (0, 0) of the context, so the context's origin decides where on the target the
    // square lands.
    void (*draw)(DrawContext* context);
};

void fill_forty(DrawContext* context) {
    dc_fill_rect(context, 0, 0, 40, 40, 77);
}
void mono_forty(DrawContext* context) {
    MonoBitmap* mono = create_mono_bitmap(40, 40);
    for (int16_t y = 0; y < 40; y++) {
        // All bits are set, so the whole square takes the colour and can be compared with the
        // other forms.
        for (int16_t x = 0; x < 40; x++) set_mono_pixel(mono, x, y, 1);
    }
    dc_draw_mono(context, 0, 0, 40, 40, mono, 0, 0, 77);
    free_mono_bitmap(mono);
}
void copy_forty(DrawContext* context) {
    Bitmap* picture = create_bitmap(40, 40);
    std::memset(picture->pixels, 77, 40 * 40);
    dc_copy_bitmap(context, 0, 0, 40, 40, picture, 0, 0);
    free_bitmap(picture);
}
void tile_forty(DrawContext* context) {
    Bitmap* piece = create_bitmap(3, 3);
    // One colour throughout, so the phase cannot show. Since 40 = 13 * 3 + 1, the last column and
    // row come from pieces that are cut off.
    std::memset(piece->pixels, 77, 3 * 3);
    dc_tile_bitmap(context, 0, 0, 40, 40, piece, 0, 0, 3, 3, 0, 0);
    free_bitmap(piece);
}

// The name is also the end of the test's name, so a new form needs one that is unique.
const ScreenDrawing screen_drawings[] = {
    {"fill", fill_forty}, {"mono", mono_forty}, {"copy", copy_forty}, {"tile", tile_forty}};

class DrawingUnderThePointer : public testing::TestWithParam<ScreenDrawing> {};

// The pointer stays drawn on top of what a context draws over it, and its
// save-under takes what was drawn, so that moving the pointer away shows it.
TEST_P(DrawingUnderThePointer, KeepsThePointerOnTopAndItsSaveUnderTrue) {
    // The pointer has to be on the screen before anything is drawn, because the test is about
    // drawing beneath it.
    open_with_pointer();
    place_pointer(100, 100);
    // Made by hand, without a window: the region and the origin are the same square, which holds
    // the pointer's position.
    DrawContext* context =
        create_draw_context(screen_bitmap(), create_rect(90, 90, 40, 40), 90, 90);
    GetParam().draw(context);
    end_draw(context);

    // What the screen should show apart from the pointer: 77 in columns and rows 90 to 129, and 0
    // elsewhere.
    auto drawn = [](int x, int y) -> uint8_t {
        return x >= 90 && x < 130 && y >= 90 && y < 130 ? 77 : 0;
    };
    EXPECT_EQ(screen_differences(drawn), "");
    const Bitmap* under = pointer_save_under();
    ASSERT_NE(under, nullptr);
    int wrong = 0;
    // Pixel (c, r) of the save-under belongs to screen (100 + c, 100 + r). It must hold the new
    // drawing, not what was there when the pointer arrived.
    for (int16_t r = 0; r < POINTER_SIZE; r++) {
        for (int16_t c = 0; c < POINTER_SIZE; c++)
            wrong += get_pixel(under, c, r) != drawn(100 + c, 100 + r);
    }
    EXPECT_EQ(wrong, 0) << "save-under pixels not what was drawn under the pointer";

    // Far enough away to uncover the square, so pixels wrongly kept under the pointer would now
    // appear on the screen.
    place_pointer(300, 300);
    EXPECT_EQ(screen_differences(drawn), "") << "once the pointer has moved away";
}

INSTANTIATE_TEST_SUITE_P(Forms, DrawingUnderThePointer, testing::ValuesIn(screen_drawings),
                         [](const testing::TestParamInfo<ScreenDrawing>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

}  // namespace brimsett
