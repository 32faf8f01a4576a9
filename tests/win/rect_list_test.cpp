/*
 * Tests operations on linked lists of rectangles: subtracting and intersecting a rectangle,
 * subtracting one list from another, copying and releasing. Tests with fixed data build a list
 * from plain boxes, run an operation and turn the result back into boxes, so that both contents
 * and order are compared. The ownership tests compare the fake heap's byte count before and after,
 * with the keep flag at 0 and at 1. The property tests build regions from seeded random numbers
 * and count how often the result covers each pixel. Order is left out there, since coverage alone
 * decides.
 */
#include <brimsett/win/rect_list.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <random>
#include <vector>

#include <brimsett/platform/fake/fake_machine.h>

#include "support/test_seed.h"

namespace brimsett {

namespace {

// Plain values in place of list nodes: a Box stays valid after the list it was read from is
// released, and equality looks at position and size, not at node identity.
struct Box {
    int x, y, width, height;
    bool operator==(const Box& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// GoogleTest prints boxes through this operator when a comparison fails; it has to sit in the
// namespace of Box to be found.
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.x << ", " << box.y << ", " << box.width << ", " << box.height << ")";
}

// Reads the list without releasing it, so the caller still owns the nodes. An empty list, which is
// a null pointer, gives an empty vector.
std::vector<Box> boxes(RectList list) {
    std::vector<Box> result;
    for (Rect* rect = list; rect != nullptr; rect = rect->next) {
        result.push_back({rect->x, rect->y, rect->width, rect->height});
    }
    return result;
}

// Builds a list holding the boxes in the given order.
RectList make_list(const std::vector<Box>& list) {
    RectList result = nullptr;
    // push_rect puts the new rectangle at the head, so the boxes are pushed last to first for the
    // first box to end up in front.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        result = push_rect(result, static_cast<int16_t>(it->x), static_cast<int16_t>(it->y),
                           static_cast<int16_t>(it->width), static_cast<int16_t>(it->height));
    }
    return result;
}

// ---- subtract_rect: the pieces and their order ---------------------------------

struct SubtractCase {
    const char* name;
    std::vector<Box> input;
    Box cut;
    std::vector<Box> expected;
};

// Makes GoogleTest show the name of a case as its parameter instead of a dump of its bytes.
void PrintTo(const SubtractCase& c, std::ostream* out) {
    *out << c.name;
}

class SubtractPieces : public testing::TestWithParam<SubtractCase> {};

TEST_P(SubtractPieces, GivesThePiecesInListOrder) {
    const SubtractCase& c = GetParam();
    RectList list = make_list(c.input);
    // The keep flag 0 hands the list over to the call, so afterwards only the result is freed and
    // list must not be touched.
    RectList result =
        subtract_rect(list, 0, static_cast<int16_t>(c.cut.x), static_cast<int16_t>(c.cut.y),
                      static_cast<int16_t>(c.cut.width), static_cast<int16_t>(c.cut.height));
    EXPECT_EQ(boxes(result), c.expected);
    free_rect_list(result);
}

// Pieces come in the order above, left, right, below. In HoleInTheMiddle the cut spans 10 to 20
// both ways: above is rows 0 to 10 at full width, left is x 0 to 10, right starts at x 20 with
// width 20, and below starts at row 20 with height 20. Pieces without area are left out. A cut
// that shares rows with the rectangle splits it at those rows even if it lies wholly to one side,
// as in CutBesideRowsOverlapping, where the left piece keeps the full width of 40.
const SubtractCase subtract_cases[] = {
    {"HoleInTheMiddle",
     {{0, 0, 40, 40}},
     {10, 10, 10, 10},
     {{0, 0, 40, 10}, {0, 10, 10, 10}, {20, 10, 20, 10}, {0, 20, 40, 20}}},
    {"CutCoveringEverything", {{0, 0, 40, 40}, {50, 0, 5, 5}}, {-5, -5, 100, 100}, {}},
    {"CutBesideRowsOverlapping",
     {{0, 0, 40, 40}},
     {100, 0, 10, 10},
     {{0, 0, 40, 10}, {0, 10, 40, 30}}},
    {"CutWhollyBelowKeepsTheAbovePiece", {{0, 0, 40, 40}}, {0, 50, 10, 10}, {{0, 0, 40, 40}}},
    {"CutWhollyAboveKeepsTheBelowPiece", {{0, 0, 40, 40}}, {0, -20, 10, 10}, {{0, 0, 40, 40}}},
    {"CutTouchingTheBottomEdge", {{0, 0, 40, 40}}, {0, 40, 40, 10}, {{0, 0, 40, 40}}},
    {"ZeroWidthSplitsTheRowsItSpans",
     {{0, 0, 40, 40}},
     {10, 5, 0, 10},
     {{0, 0, 40, 5}, {0, 5, 10, 10}, {10, 5, 30, 10}, {0, 15, 40, 25}}},
    {"ZeroHeightSplitsAboveAndBelow",
     {{0, 0, 40, 40}},
     {5, 10, 10, 0},
     {{0, 0, 40, 10}, {0, 10, 40, 30}}},
    // A negative size is cut as size 0 at the same corner, so the pieces
    // still tile the input instead of overlapping.
    {"NegativeWidthCutsLikeZeroWidth",
     {{0, 0, 40, 40}},
     {20, 5, -10, 10},
     {{0, 0, 40, 5}, {0, 5, 20, 10}, {20, 5, 20, 10}, {0, 15, 40, 25}}},
    {"NegativeHeightCutsLikeZeroHeight",
     {{0, 0, 40, 40}},
     {5, 10, 10, -30},
     {{0, 0, 40, 10}, {0, 10, 40, 30}}},
    // The last input rectangle's pieces come first.
    {"TwoRectanglesLastOnesPiecesFirst",
     {{0, 0, 10, 10}, {20, 0, 10, 10}},
     {5, 0, 20, 5},
     {{25, 0, 5, 5}, {20, 5, 10, 5}, {0, 0, 5, 5}, {0, 5, 10, 5}}},
    {"EmptyInput", {}, {0, 0, 10, 10}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SubtractPieces, testing::ValuesIn(subtract_cases),
                         [](const testing::TestParamInfo<SubtractCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must differ within the suite; new cases have to keep to
                             // that.
                             return std::string(info.param.name);
                         });

// ---- intersect_rect ----------------------------------------------------------------

struct IntersectCase {
    const char* name;
    std::vector<Box> input;
    Box clip;
    std::vector<Box> expected;
};

void PrintTo(const IntersectCase& c, std::ostream* out) {
    *out << c.name;
}

class IntersectPieces : public testing::TestWithParam<IntersectCase> {};

TEST_P(IntersectPieces, ClipsEachRectangleInReverseOrder) {
    const IntersectCase& c = GetParam();
    RectList list = make_list(c.input);
    RectList result =
        intersect_rect(list, 0, static_cast<int16_t>(c.clip.x), static_cast<int16_t>(c.clip.y),
                       static_cast<int16_t>(c.clip.width), static_cast<int16_t>(c.clip.height));
    EXPECT_EQ(boxes(result), c.expected);
    free_rect_list(result);
}

// In ClipsAndSkips the clip spans 5 to 25 both ways. The first box keeps 5 to 10 on both axes, the
// second keeps x 20 to 25 and rows 5 to 10, and the third starts at row 30 and is dropped. The
// second box's piece leads because the result is in reverse order.
const IntersectCase intersect_cases[] = {
    {"TouchingAlongAnEdgeIsEmpty", {{0, 0, 40, 40}}, {40, 0, 10, 40}, {}},
    {"TouchingAlongTheBottomIsEmpty", {{0, 0, 40, 40}}, {0, 40, 40, 10}, {}},
    {"OrderIsReversed",
     {{0, 0, 10, 10}, {20, 0, 10, 10}},
     {0, 0, 100, 100},
     {{20, 0, 10, 10}, {0, 0, 10, 10}}},
    {"ClipsAndSkips",
     {{0, 0, 10, 10}, {20, 0, 10, 10}, {0, 30, 10, 10}},
     {5, 5, 20, 20},
     {{20, 5, 5, 5}, {5, 5, 5, 5}}},
    {"NegativeClipIsEmpty", {{0, 0, 40, 40}}, {30, 30, -10, -10}, {}},
    {"EmptyInput", {}, {0, 0, 10, 10}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, IntersectPieces, testing::ValuesIn(intersect_cases),
                         [](const testing::TestParamInfo<IntersectCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- Lists as a whole ----------------------------------------------------------

TEST(RectList, CopyKeepsTheOrderInNewNodes) {
    RectList list = make_list({{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}});
    RectList copy = copy_rect_list(list);
    EXPECT_EQ(boxes(copy), boxes(list));
    // Compares the nodes pair by pair, since equal contents alone would also hold for a copy that
    // shared its nodes with the list.
    for (Rect *a = list, *b = copy; a != nullptr; a = a->next, b = b->next) EXPECT_NE(a, b);
    free_rect_list(list);
    free_rect_list(copy);
    EXPECT_EQ(copy_rect_list(nullptr), nullptr);
    free_rect_list(nullptr);
}

TEST(RectList, SubtractListCutsInTheOrderOfB) {
    RectList a = create_rect(0, 0, 40, 40);
    RectList b = make_list({{10, 10, 10, 10}, {0, 0, 40, 5}});
    // The hole is cut first, giving (0, 0, 40, 10), (0, 10, 10, 10), (20, 10, 20, 10), (0, 20, 40,
    // 20). The second cut reverses these and trims the top one to (0, 5, 40, 5). Taking B in the
    // other order would cover the same area but list the pieces the other way round, so the
    // expected order tells the two apart.
    RectList result = subtract_rect_list(a, 0, b, 0);
    EXPECT_EQ(
        boxes(result),
        (std::vector<Box>{{0, 20, 40, 20}, {20, 10, 20, 10}, {0, 10, 10, 10}, {0, 5, 40, 5}}));
    free_rect_list(result);
}

TEST(RectList, SubtractListWithEmptyBIsACopyOfA) {
    RectList a = make_list({{0, 0, 10, 10}, {20, 0, 10, 10}});
    // The flag 1 keeps a alive, so it can be compared with the result, and both lists are freed at
    // the end.
    RectList result = subtract_rect_list(a, 1, nullptr, 0);
    EXPECT_EQ(boxes(result), boxes(a));
    EXPECT_NE(result, a);
    free_rect_list(result);
    free_rect_list(a);
}

TEST(RectList, SubtractListOfAListFromItselfReleasesItOnce) {
    std::size_t before = fake_heap_bytes();
    RectList a = make_list({{0, 0, 10, 10}, {20, 0, 10, 10}});
    // Both flags are 0 for the same nodes, so each argument on its own would call for their
    // release. The result is empty and needs no freeing, which lets the byte count be compared
    // directly.
    EXPECT_EQ(subtract_rect_list(a, 0, a, 0), nullptr);
    EXPECT_EQ(fake_heap_bytes(), before);
}

// ---- Ownership: the keep flags ---------------------------------------------------

// Each operation run on the list (0, 0, 40, 40), (50, 0, 10, 10) with the
// given keep flag; for subtract_rect_list the flag goes to both lists.
struct Operation {
    const char* name;
    RectList (*run)(RectList list, uint16_t keep);
};

const Operation operations[] = {
    {"subtract_rect", [](RectList l, uint16_t k) { return subtract_rect(l, k, 10, 10, 10, 10); }},
    {"intersect_rect", [](RectList l, uint16_t k) { return intersect_rect(l, k, 5, 5, 50, 50); }},
    {"subtract_rect_list_a",
     [](RectList l, uint16_t k) { return subtract_rect_list(l, k, nullptr, 0); }},
    {"subtract_rect_list_b",
     [](RectList l, uint16_t k) {
         // The first list is made here and passed with flag 0, so whatever k is, only the fate of
         // l shows up in the byte count.
         return subtract_rect_list(create_rect(0, 0, 100, 100), 0, l, k);
     }},
};

void PrintTo(const Operation& operation, std::ostream* out) {
    *out << operation.name;
}

class KeepFlag : public testing::TestWithParam<Operation> {};

TEST_P(KeepFlag, ZeroReleasesTheInput) {
    // Taken before the input is built: the count returns to this value only if the operation
    // released the input as well as any nodes it made for its own use.
    std::size_t before = fake_heap_bytes();
    RectList result = GetParam().run(make_list({{0, 0, 40, 40}, {50, 0, 10, 10}}), 0);
    free_rect_list(result);
    EXPECT_EQ(fake_heap_bytes(), before);
}

TEST_P(KeepFlag, OneLeavesTheInputUnchanged) {
    std::size_t before = fake_heap_bytes();
    RectList input = make_list({{0, 0, 40, 40}, {50, 0, 10, 10}});
    // Remembered so that the test notices relinked nodes, not just changed coordinates.
    Rect* second = input->next;
    RectList result = GetParam().run(input, 1);
    // Freed before the input is examined, so a result that shared nodes with the input would not
    // go unnoticed.
    free_rect_list(result);
    EXPECT_EQ(input->next, second);
    EXPECT_EQ(boxes(input), (std::vector<Box>{{0, 0, 40, 40}, {50, 0, 10, 10}}));
    free_rect_list(input);
    EXPECT_EQ(fake_heap_bytes(), before);
}

TEST_P(KeepFlag, EmptyInputReleasesNothing) {
    // An unrelated live rectangle, allocated before the count is taken; it must survive a call
    // that is given nothing to release.
    RectList other = create_rect(1, 1, 1, 1);
    std::size_t before = fake_heap_bytes();
    RectList result = GetParam().run(nullptr, 0);
    free_rect_list(result);
    EXPECT_EQ(fake_heap_bytes(), before);
    EXPECT_EQ(boxes(other), (std::vector<Box>{{1, 1, 1, 1}}));
    free_rect_list(other);
}

INSTANTIATE_TEST_SUITE_P(Operations, KeepFlag, testing::ValuesIn(operations),
                         [](const testing::TestParamInfo<Operation>& info) {
                             return std::string(info.param.name);
                         });

// ---- Properties on random regions -------------------------------------------------

// Coordinates stay in a small square so that the pixel coverage can be
// counted directly.
constexpr int SIDE = 48;

// Positions run from -8 to 40 and sizes up to 24, so no edge lies beyond 64, the end of the pixel
// scan in expect_exact_cover. The braces evaluate left to right, which fixes the order in which
// the numbers are drawn.
Box random_box(std::mt19937& random, int min_size) {
    std::uniform_int_distribution<int> position(-8, SIDE - 8);
    std::uniform_int_distribution<int> size(min_size, 24);
    return {position(random), position(random), size(random), size(random)};
}

// The right and bottom edges are exclusive, so a box of zero or negative size holds no pixel: with
// x 20 and width -10, no x is both at least 20 and below 10.
bool inside(const Box& box, int x, int y) {
    return box.x <= x && x < box.x + box.width && box.y <= y && y < box.y + box.height;
}

// A region of non-overlapping rectangles: a rectangle with holes cut in it.
RectList random_region(std::mt19937& random) {
    RectList region = create_rect(0, 0, SIDE, SIDE);
    std::uniform_int_distribution<int> holes(0, 5);
    for (int n = holes(random); n > 0; n--) {
        // Size at least 1, so each hole has area, though it may lie partly outside the region or
        // over an earlier hole.
        Box hole = random_box(random, 1);
        region =
            subtract_rect(region, 0, static_cast<int16_t>(hole.x), static_cast<int16_t>(hole.y),
                          static_cast<int16_t>(hole.width), static_cast<int16_t>(hole.height));
    }
    return region;
}

// Checks that result covers exactly the pixels that wanted says, each once,
// and holds no empty rectangles.
template <typename Wanted>
void expect_exact_cover(RectList result, Wanted wanted) {
    // A failed ASSERT leaves only this function, so callers have to check HasFatalFailure
    // themselves.
    for (Rect* rect = result; rect != nullptr; rect = rect->next) {
        ASSERT_GT(rect->width, 0);
        ASSERT_GT(rect->height, 0);
    }
    std::vector<Box> pieces = boxes(result);
    for (int y = -16; y < SIDE + 16; y++) {
        for (int x = -16; x < SIDE + 16; x++) {
            int covered = 0;
            // Counts the pieces instead of stopping at the first hit, so a pixel covered by two
            // overlapping pieces gives 2 and fails.
            for (const Box& piece : pieces) covered += inside(piece, x, y) ? 1 : 0;
            ASSERT_EQ(covered, wanted(x, y) ? 1 : 0) << "pixel (" << x << ", " << y << ")";
        }
    }
}

bool in_region(const std::vector<Box>& region, int x, int y) {
    for (const Box& box : region) {
        if (inside(box, x, y)) return true;
    }
    return false;
}

TEST(RectListProperty, SubtractCoversTheRegionMinusTheCutOnce) {
    for (uint32_t seed : played_seeds(1, 300)) {
        SCOPED_TRACE(seed_note(seed));
        std::mt19937 random(seed);
        RectList region = random_region(random);
        // Sizes from -4 up bring in zero and negative cuts, which may split the region but must
        // not remove a pixel.
        Box cut = random_box(random, -4);
        // Copied out now because the call below releases the region, while the check still needs
        // its old extent.
        std::vector<Box> before = boxes(region);
        RectList result =
            subtract_rect(region, 0, static_cast<int16_t>(cut.x), static_cast<int16_t>(cut.y),
                          static_cast<int16_t>(cut.width), static_cast<int16_t>(cut.height));
        expect_exact_cover(
            result, [&](int x, int y) { return in_region(before, x, y) && !inside(cut, x, y); });
        free_rect_list(result);
        // Stops at the first failing seed, after the result has been freed.
        if (HasFatalFailure()) return;
    }
}

TEST(RectListProperty, IntersectCoversTheRegionInsideTheClipOnce) {
    for (uint32_t seed : played_seeds(1, 300)) {
        SCOPED_TRACE(seed_note(seed));
        std::mt19937 random(seed);
        RectList region = random_region(random);
        // A clip of zero or negative size contains no pixel, so the result is then expected to be
        // empty.
        Box clip = random_box(random, -4);
        std::vector<Box> before = boxes(region);
        RectList result =
            intersect_rect(region, 0, static_cast<int16_t>(clip.x), static_cast<int16_t>(clip.y),
                           static_cast<int16_t>(clip.width), static_cast<int16_t>(clip.height));
        expect_exact_cover(
            result, [&](int x, int y) { return in_region(before, x, y) && inside(clip, x, y); });
        free_rect_list(result);
        if (HasFatalFailure()) return;
    }
}

TEST(RectListProperty, SubtractListCoversAMinusEveryRectangleOfB) {
    for (uint32_t seed : played_seeds(1, 300)) {
        SCOPED_TRACE(seed_note(seed));
        std::mt19937 random(seed);
        RectList a = random_region(random);
        // B's rectangles may overlap each other; only A must not.
        std::vector<Box> b_boxes;
        std::uniform_int_distribution<int> count(0, 4);
        // Sizes start at 0 here, so B can hold empty rectangles, and with a count of 0 it is an
        // empty list.
        for (int n = count(random); n > 0; n--) b_boxes.push_back(random_box(random, 0));
        RectList b = make_list(b_boxes);
        std::vector<Box> a_boxes = boxes(a);
        RectList result = subtract_rect_list(a, 0, b, 0);
        // Works from the two vectors, since both lists were given up with flag 0. A pixel inside
        // several rectangles of B is still simply expected to be uncovered.
        expect_exact_cover(result, [&](int x, int y) {
            return in_region(a_boxes, x, y) && !in_region(b_boxes, x, y);
        });
        free_rect_list(result);
        if (HasFatalFailure()) return;
    }
}

}  // namespace

}  // namespace brimsett
