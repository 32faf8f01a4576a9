/*
 * Checks the clipping arithmetic against tables of hand-worked cases: a drawn rectangle is cut to
 * the 40 × 30 target and, for copies, to the source as well, and the source position or tile phase
 * has to move along with the cut. The clip functions change their arguments in place, so a test
 * copies the case's values into locals, makes the call and compares the locals with the expected
 * results. The tile region check is a plain yes or no on coordinates. The bitmaps get no pixel
 * storage, since the results depend on sizes alone.
 */
#include <brimsett/gfx/clipping.h>

#include <gtest/gtest.h>

#include <cstdint>

#include <brimsett/gfx/bitmap.h>

namespace brimsett {

namespace {

// A target wider than it is high, so that an axis clipped against the other
// axis's limit shows.
const Bitmap TARGET = {40, 30, BITMAP_MEMORY, nullptr};

struct Rectangle {
    int16_t x, y, width, height;
};

bool operator==(const Rectangle& a, const Rectangle& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// googletest finds this overload through the argument's namespace and uses it in failure messages;
// without it a mismatch would be shown as raw bytes.
void PrintTo(const Rectangle& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

// ---- From a source ---------------------------------------------------------------

// A source of 20 × 10 pixels. Each case cuts one axis: the other stays
// inside both, so the cut shows where it lands.
struct SourceCase {
    const char* name;
    Rectangle drawn;
    int16_t source_x, source_y;
    bool left;
    Rectangle clipped;  // compared only when something is left
    int16_t clipped_source_x, clipped_source_y;
};

void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.name;
}

class ClipSourceRect : public testing::TestWithParam<SourceCase> {};

TEST_P(ClipSourceRect, KeepsWhatTheUnclippedCallDrawsThere) {
    const SourceCase& c = GetParam();
    Rectangle r = c.drawn;
    int16_t source_x = c.source_x, source_y = c.source_y;
    // All six positions and sizes go in by address and come back clipped. The result is asserted
    // first, because the outputs are worth comparing only when it is true.
    ASSERT_EQ(
        clip_source_rect(&TARGET, &r.x, &r.y, &r.width, &r.height, 20, 10, &source_x, &source_y),
        c.left);
    if (!c.left) return;
    EXPECT_EQ(r, c.clipped);
    EXPECT_EQ(source_x, c.clipped_source_x);
    EXPECT_EQ(source_y, c.clipped_source_y);
}

// In BothCutsAtTheFront the target's edge takes 4 columns, which leaves x 0, width 16 and source
// column -2; the source's start then takes 2 more, which leaves x 2, width 14 and source column 0.
// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipSourceRect,
    testing::Values(
        SourceCase{"TargetLeftEdgeMovesTheSource", {-5, 2, 10, 4}, 0, 0, true, {0, 2, 5, 4}, 5, 0},
        SourceCase{"TargetRightEdge", {35, 2, 10, 4}, 0, 0, true, {35, 2, 5, 4}, 0, 0},
        SourceCase{"TargetBottomEdge", {3, 27, 4, 8}, 1, 0, true, {3, 27, 4, 3}, 1, 0},
        SourceCase{
            "SourceBeforeItsStartMovesTheTarget", {10, 2, 10, 4}, -3, 0, true, {13, 2, 7, 4}, 0, 0},
        SourceCase{"SourceRightEnd", {10, 2, 10, 4}, 15, 0, true, {10, 2, 5, 4}, 15, 0},
        SourceCase{"SourceBottomEnd", {1, 1, 4, 8}, 0, 6, true, {1, 1, 4, 4}, 0, 6},
        SourceCase{"BothCutsAtTheFront", {-4, 0, 20, 4}, -6, 0, true, {2, 0, 14, 4}, 0, 0},
        SourceCase{"BeyondTheTarget", {40, 0, 5, 5}, 0, 0, false, {}, 0, 0},
        SourceCase{"BeyondTheSource", {0, 0, 5, 5}, 0, 10, false, {}, 0, 0},
        SourceCase{"EmptyToBeginWith", {0, 0, 0, 5}, 0, 0, false, {}, 0, 0}),
    [](const testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// ---- Tiles ---------------------------------------------------------------------------

// A region of 4 × 3 pixels.
struct TileCase {
    const char* name;
    Rectangle drawn;
    // The column and row of the region that land on the rectangle's unclipped corner. They may
    // exceed the region's size going in; the expected results lie below 4 and 3.
    int16_t phase_x, phase_y;
    bool left;
    Rectangle clipped;
    int16_t clipped_phase_x, clipped_phase_y;
};

void PrintTo(const TileCase& c, std::ostream* out) {
    *out << c.name;
}

class ClipTileRect : public testing::TestWithParam<TileCase> {};

TEST_P(ClipTileRect, KeepsThePatternAnchoredToTheUnclippedCorner) {
    const TileCase& c = GetParam();
    Rectangle r = c.drawn;
    int16_t phase_x = c.phase_x, phase_y = c.phase_y;
    ASSERT_EQ(clip_tile_rect(&TARGET, &r.x, &r.y, &r.width, &r.height, 4, 3, &phase_x, &phase_y),
              c.left);
    if (!c.left) return;
    EXPECT_EQ(r, c.clipped);
    EXPECT_EQ(phase_x, c.clipped_phase_x);
    EXPECT_EQ(phase_y, c.clipped_phase_y);
}

// A cut at the front adds its length to the phase, and the sum is taken modulo the region's size:
// 5 columns cut from phase 0 give 5 mod 4 = 1, and 4 rows cut from phase 1 give 5 mod 3 = 2. The
// wrap also applies when nothing is cut, so 9 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipTileRect,
    testing::Values(
        TileCase{"CutOfFiveStartsAtColumnOne", {-5, 0, 10, 3}, 0, 0, true, {0, 0, 5, 3}, 1, 0},
        TileCase{"CutAtTheTopMovesTheRowPhase", {0, -4, 4, 10}, 0, 1, true, {0, 0, 4, 6}, 0, 2},
        TileCase{"UncutPhasesAreWrapped", {0, 0, 4, 3}, 9, 7, true, {0, 0, 4, 3}, 1, 1},
        // 32760 + 20 is 32780 mod 3, row 2; wrapped negative in 16 bits it
        // would be -32756 mod 3, row 1.
        TileCase{
            "GrownPhaseDoesNotWrapNegative", {0, -20, 4, 30}, 0, 32760, true, {0, 0, 4, 10}, 0, 2},
        TileCase{"NothingLeft", {-10, 0, 10, 3}, 0, 0, false, {}, 0, 0}),
    [](const testing::TestParamInfo<TileCase>& info) { return std::string(info.param.name); });

struct RegionCase {
    const char* name;
    Rectangle region;
    bool inside;
};

void PrintTo(const RegionCase& c, std::ostream* out) {
    *out << c.name;
}

class TileRegion : public testing::TestWithParam<RegionCase> {};

// Of a source of 20 × 10 pixels.
TEST_P(TileRegion, IsANonEmptyPartOfTheSource) {
    const RegionCase& c = GetParam();
    const Bitmap source = {20, 10, BITMAP_MEMORY, nullptr};
    EXPECT_EQ(tile_region_inside(&source, c.region.x, c.region.y, c.region.width, c.region.height),
              c.inside);
}

// A region may end exactly at the source's edge, as 19 + 1 = 20 columns and 9 + 1 = 10 rows do,
// but not one past it, as 16 + 5 = 21 does. Apart from the empty ones, each refused region breaks
// one edge, so a missing comparison fails under its own name.
INSTANTIATE_TEST_SUITE_P(Cases, TileRegion,
                         testing::Values(RegionCase{"Whole", {0, 0, 20, 10}, true},
                                         RegionCase{"ToTheFarCorner", {19, 9, 1, 1}, true},
                                         RegionCase{"NoColumns", {0, 0, 0, 10}, false},
                                         RegionCase{"NoRows", {0, 0, 20, 0}, false},
                                         RegionCase{"BeforeTheLeftEdge", {-1, 0, 5, 5}, false},
                                         RegionCase{"AboveTheTopEdge", {0, -1, 5, 5}, false},
                                         RegionCase{"PastTheRightEdge", {16, 0, 5, 5}, false},
                                         RegionCase{"PastTheBottomEdge", {0, 6, 5, 5}, false}),
                         [](const testing::TestParamInfo<RegionCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

}  // namespace brimsett
