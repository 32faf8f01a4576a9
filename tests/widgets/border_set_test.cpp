#include <brimsett/widgets/border_set.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/rect_list.h>

#include "canvas.h"
#include "support/toolkit_fixture.h"

namespace brimsett {

namespace {

// Directory texts live as long as the program, as the cache requires; each
// test uses texts of its own, so that the tests of one process don't meet in
// the cache.
const char* lasting(const std::string& text) {
    static std::list<std::string> texts;
    texts.push_back(text);
    return texts.back().c_str();
}

// The 14 files of a set, each with the colour its uniform fixture piece has.
struct PieceFile {
    const char* name;
    uint8_t colour;
};
const PieceFile ALL_PIECES[] = {
    {"ne.bmp", 1},  {"es.bmp", 2},  {"sw.bmp", 3},    {"wn.bmp", 4},    {"en.bmp", 5},
    {"se.bmp", 6},  {"ws.bmp", 7},  {"nw.bmp", 8},    {"we.bmp", 9},    {"ew.bmp", 10},
    {"ns.bmp", 11}, {"sn.bmp", 12}, {"nesw.bmp", 13}, {"nwse.bmp", 14},
};
constexpr uint8_t BACKGROUND = 200;

// Makes the host directory of a DOS directory ("sets\full\" → "sets/full")
// holding every piece, size × size and uniform in its colour, except the
// files named in left_out.
void make_set(const std::string& dos_directory, int size,
              const std::vector<std::string>& left_out = {}) {
    std::string host = dos_directory;
    for (char& c : host) {
        if (c == '\\') c = '/';
    }
    for (const PieceFile& piece : ALL_PIECES) {
        bool skip = false;
        for (const std::string& name : left_out) skip = skip || name == piece.name;
        if (skip) continue;
        uint8_t colour = piece.colour;
        write_bmp_file(host + piece.name, size, size, [colour](int, int) { return colour; });
    }
}

// The colour of the uniform fixture piece, or 0 for the empty piece.
int colour_of(const Bitmap* piece) {
    if (piece->width == 0) return 0;
    return get_pixel(piece, 0, 0);
}

struct Area {
    int x, y, width, height;
    int colour;
};

// Checks every pixel of the canvas: inside the first area that holds it, that
// area's colour; elsewhere the background.
void expect_picture(const Canvas& canvas, const std::vector<Area>& areas) {
    int mismatches = 0;
    for (int y = 0; y < canvas.bitmap->height; y++) {
        for (int x = 0; x < canvas.bitmap->width; x++) {
            int expected = BACKGROUND;
            for (const Area& a : areas) {
                if (x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height) {
                    expected = a.colour;
                    break;
                }
            }
            if (canvas.at(x, y) != expected && mismatches++ < 10) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << canvas.at(x, y)
                              << ", expected " << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// ---- Loading ------------------------------------------------------------------

TEST(BorderSetLoading, EachFieldHoldsItsOwnFileInBothLooks) {
    make_set("sets\\full\\", 4);
    const BorderLook* normal = load_border_set("sets\\full\\");
    const BorderLook* pressed = normal->partner;
    ASSERT_NE(pressed, normal);
    EXPECT_EQ(pressed->partner, normal);

    EXPECT_EQ(colour_of(normal->top_right), 1);
    EXPECT_EQ(colour_of(normal->bottom_right), 2);
    EXPECT_EQ(colour_of(normal->bottom_left), 3);
    EXPECT_EQ(colour_of(normal->top_left), 4);
    EXPECT_EQ(colour_of(normal->top), 9);
    EXPECT_EQ(colour_of(normal->right), 11);
    EXPECT_EQ(colour_of(normal->centre), 13);
    EXPECT_EQ(colour_of(pressed->top_right), 5);
    EXPECT_EQ(colour_of(pressed->bottom_right), 6);
    EXPECT_EQ(colour_of(pressed->bottom_left), 7);
    EXPECT_EQ(colour_of(pressed->top_left), 8);
    EXPECT_EQ(colour_of(pressed->top), 10);
    EXPECT_EQ(colour_of(pressed->right), 12);
    EXPECT_EQ(colour_of(pressed->centre), 14);
}

// A set missing one file takes that piece from the same field of the other look.
struct GapCase {
    const char* missing;
    bool in_normal;  // the missing file belongs to the normal look
    Bitmap* BorderLook::*field;
};

class BorderSetGap : public testing::TestWithParam<GapCase> {};

TEST_P(BorderSetGap, FieldTakesTheOtherLooksPiece) {
    const GapCase& gap = GetParam();
    const char* directory = lasting("sets\\without-" + std::string(gap.missing) + "\\");
    make_set(directory, 4, {gap.missing});
    BorderLook* normal = load_border_set(directory);
    BorderLook* with_gap = gap.in_normal ? normal : normal->partner;
    BorderLook* other = with_gap->partner;
    ASSERT_NE(with_gap->*gap.field, nullptr);
    EXPECT_EQ(with_gap->*gap.field, other->*gap.field);
    EXPECT_GT((with_gap->*gap.field)->width, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BorderSetGap,
                         testing::Values(GapCase{"ne.bmp", true, &BorderLook::top_right},
                                         GapCase{"es.bmp", true, &BorderLook::bottom_right},
                                         GapCase{"sw.bmp", true, &BorderLook::bottom_left},
                                         GapCase{"wn.bmp", true, &BorderLook::top_left},
                                         GapCase{"we.bmp", true, &BorderLook::top},
                                         GapCase{"ns.bmp", true, &BorderLook::right},
                                         GapCase{"nesw.bmp", true, &BorderLook::centre},
                                         GapCase{"en.bmp", false, &BorderLook::top_right},
                                         GapCase{"se.bmp", false, &BorderLook::bottom_right},
                                         GapCase{"ws.bmp", false, &BorderLook::bottom_left},
                                         GapCase{"nw.bmp", false, &BorderLook::top_left},
                                         GapCase{"ew.bmp", false, &BorderLook::top},
                                         GapCase{"sn.bmp", false, &BorderLook::right},
                                         GapCase{"nwse.bmp", false, &BorderLook::centre}),
                         [](const testing::TestParamInfo<GapCase>& info) {
                             std::string name = info.param.missing;
                             return name.substr(0, name.find('.'));
                         });

TEST(BorderSetLoading, OnlyTheNormalFilesGiveTwoLooksDrawingTheSameEdgeTopAndBottom) {
    make_set("sets\\normal\\", 4,
             {"en.bmp", "se.bmp", "ws.bmp", "nw.bmp", "ew.bmp", "sn.bmp", "nwse.bmp"});
    const BorderLook* normal = load_border_set("sets\\normal\\");
    for (const BorderLook* look : {normal, static_cast<const BorderLook*>(normal->partner)}) {
        Canvas canvas(12, 12, BACKGROUND);
        draw_frame(canvas.dc, 0, 0, 12, 12, look);
        expect_picture(canvas, {{0, 0, 4, 4, 4},
                                {8, 0, 4, 4, 1},
                                {8, 8, 4, 4, 2},
                                {0, 8, 4, 4, 3},
                                {4, 0, 4, 4, 9},   // we.bmp at the top
                                {4, 8, 4, 4, 9},   // and at the bottom
                                {8, 4, 4, 4, 11},  // ns.bmp at the right
                                {0, 4, 4, 4, 11},  // and at the left
                                {4, 4, 4, 4, 13}});
    }
}

// Neither "ne.bmp" nor "en.bmp": the corner is the empty piece, so measuring it
// gives 0 and the edges beside it run on into the corner's place, the right
// edge (drawn after the top edge) uppermost.
TEST(BorderSetLoading, PieceMissingFromBothLooksIsEmptyAndTheFrameStillDraws) {
    make_set("sets\\no-corner\\", 4, {"ne.bmp", "en.bmp"});
    const BorderLook* normal = load_border_set("sets\\no-corner\\");
    ASSERT_NE(normal->top_right, nullptr);
    ASSERT_NE(normal->partner->top_right, nullptr);
    EXPECT_EQ(normal->top_right->width, 0);
    EXPECT_EQ(normal->top_right->height, 0);

    Canvas canvas(12, 12, BACKGROUND);
    draw_frame(canvas.dc, 0, 0, 12, 12, normal);
    expect_picture(canvas, {{0, 0, 4, 4, 4},
                            {8, 8, 4, 4, 2},
                            {0, 8, 4, 4, 3},
                            {8, 0, 4, 8, 11},  // the right edge starts at the top
                            {4, 0, 4, 4, 9},
                            {4, 8, 4, 4, 10},
                            {0, 4, 4, 4, 12},
                            {4, 4, 4, 4, 13}});
}

TEST(BorderSetLoading, DirectoryWithoutFilesGivesAnEmptySetThatDrawsNothing) {
    const BorderLook* normal = load_border_set("sets\\nowhere\\");
    for (const BorderLook* look : {normal, static_cast<const BorderLook*>(normal->partner)}) {
        for (const Bitmap* piece : {look->top, look->right, look->top_right, look->bottom_right,
                                    look->bottom_left, look->top_left, look->centre}) {
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->width, 0);
        }
        Canvas canvas(10, 10, BACKGROUND);
        draw_frame(canvas.dc, 0, 0, 10, 10, look);
        expect_picture(canvas, {});
    }
}

// With a 92-character directory, "ne.bmp" makes a 98-character path and is
// read; "nesw.bmp" and "nwse.bmp" would need 100 characters and a terminator
// more than the path buffer holds, so they count as unreadable.
TEST(BorderSetLoading, PathTooLongForTheBufferIsNotRead) {
    static const std::string directory = "sets\\" + std::string(86, 'd') + '\\';
    ASSERT_EQ(directory.size(), 92u);
    make_set(directory, 4);
    const BorderLook* normal = load_border_set(directory.c_str());
    EXPECT_EQ(colour_of(normal->top_right), 1);
    EXPECT_EQ(colour_of(normal->top), 9);
    EXPECT_EQ(normal->centre->width, 0);
    EXPECT_EQ(normal->partner->centre->width, 0);
}

// ---- The cache ----------------------------------------------------------------

TEST(BorderSetCache, SameTextFromTwoCopiesGivesTheSameSetReadOnce) {
    static const char first_copy[] = "sets\\cached\\";
    static const char second_copy[] = "sets\\cached\\";
    ASSERT_NE(static_cast<const void*>(first_copy), static_cast<const void*>(second_copy));
    make_set(first_copy, 4);
    BorderSet* first = load_border_set(first_copy);
    int16_t centre_width = first->centre->width;

    // Read from disk only the first time: the files are gone now.
    std::filesystem::remove_all("sets/cached");
    BorderSet* second = load_border_set(second_copy);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->centre->width, centre_width);
    EXPECT_EQ(colour_of(second->centre), 13);
}

TEST(BorderSetCache, DifferentTextIsADifferentSetEvenForTheSameFolder) {
    make_set("sets\\folder\\", 4);
    BorderSet* exact = load_border_set("sets\\folder\\");
    EXPECT_NE(load_border_set("sets\\FOLDER\\"), exact);
    EXPECT_NE(load_border_set("sets\\folder"), exact);
    EXPECT_EQ(load_border_set("sets\\folder\\"), exact);
}

// ---- Drawing ------------------------------------------------------------------

struct FrameCase {
    const char* name;
    bool pressed;
    int16_t origin_x, origin_y;  // of the context, on a 50 × 40 canvas
    int16_t x, y, width, height;
    std::vector<Area> picture;  // on the canvas
};

class DrawFrame : public testing::TestWithParam<FrameCase> {};

TEST_P(DrawFrame, PiecesLandWhereTheyBelong) {
    const FrameCase& frame = GetParam();
    make_set("sets\\frame\\", 4);
    const BorderLook* normal = load_border_set("sets\\frame\\");
    Canvas canvas(50, 40, BACKGROUND, frame.origin_x, frame.origin_y);
    draw_frame(canvas.dc, frame.x, frame.y, frame.width, frame.height,
               frame.pressed ? normal->partner : normal);
    expect_picture(canvas, frame.picture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawFrame,
    testing::Values(FrameCase{"Normal40x30",
                              false,
                              0,
                              0,
                              0,
                              0,
                              40,
                              30,
                              {{36, 0, 4, 4, 1},
                               {36, 26, 4, 4, 2},
                               {0, 26, 4, 4, 3},
                               {0, 0, 4, 4, 4},
                               {4, 0, 32, 4, 9},
                               {36, 4, 4, 22, 11},
                               {4, 26, 32, 4, 10},
                               {0, 4, 4, 22, 12},
                               {4, 4, 32, 22, 13}}},
                    // Pressed: "ew" at the top, "we" at the bottom, "sn" right, "ns" left.
                    FrameCase{"Pressed40x30",
                              true,
                              0,
                              0,
                              0,
                              0,
                              40,
                              30,
                              {{36, 0, 4, 4, 5},
                               {36, 26, 4, 4, 6},
                               {0, 26, 4, 4, 7},
                               {0, 0, 4, 4, 8},
                               {4, 0, 32, 4, 10},
                               {36, 4, 4, 22, 12},
                               {4, 26, 32, 4, 9},
                               {0, 4, 4, 22, 11},
                               {4, 4, 32, 22, 14}}},
                    // The frame's own position and the context's origin both move it.
                    FrameCase{"OffsetThroughOriginAndPosition",
                              false,
                              3,
                              2,
                              5,
                              4,
                              12,
                              10,
                              {{8, 6, 4, 4, 4},
                               {16, 6, 4, 4, 1},
                               {16, 12, 4, 4, 2},
                               {8, 12, 4, 4, 3},
                               {12, 6, 4, 4, 9},
                               {16, 10, 4, 2, 11},
                               {12, 12, 4, 4, 10},
                               {8, 10, 4, 2, 12},
                               {12, 10, 4, 2, 13}}},
                    FrameCase{"AsLargeAsItsCornersDrawsOnlyCorners",
                              false,
                              0,
                              0,
                              0,
                              0,
                              8,
                              8,
                              {{4, 0, 4, 4, 1}, {4, 4, 4, 4, 2}, {0, 4, 4, 4, 3}, {0, 0, 4, 4, 4}}},
                    // Smaller than its corners: the corners overlap, nothing else is drawn,
                    // and nothing lands outside the corners' own places.
                    FrameCase{
                        "SmallerThanItsCorners",
                        false,
                        0,
                        0,
                        0,
                        0,
                        6,
                        6,
                        {{0, 0, 4, 4, 4}, {0, 2, 4, 4, 3}, {2, 2, 4, 4, 2}, {2, 0, 4, 4, 1}}}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// A set whose four sides all differ: each side of the frame is as thick as
// its own piece, and the centre fills exactly what they leave. The pressed
// look has the sides turned round: 3 at the top, 5 right, 2 at the bottom, 4
// left, its corners in their own colour.
TEST(DrawFrameSides, EachSideIsAsThickAsItsOwnPiece) {
    write_border_set("uneven-frame", uneven_sides(100, 101, 102, 103));
    const BorderLook* normal = load_border_set("brimsett.dat\\border\\uneven-frame\\");
    {
        SCOPED_TRACE("normal look");
        Canvas canvas(40, 30, BACKGROUND);
        draw_frame(canvas.dc, 3, 2, 30, 20, normal);
        expect_picture(canvas, {{3 + UNEVEN_LEFT, 2 + UNEVEN_TOP, 30 - UNEVEN_LEFT - UNEVEN_RIGHT,
                                 20 - UNEVEN_TOP - UNEVEN_BOTTOM, 101},
                                {3, 2, 30, 20, 100}});
    }
    {
        SCOPED_TRACE("pressed look");
        Canvas canvas(40, 30, BACKGROUND);
        draw_frame(canvas.dc, 3, 2, 30, 20, normal->partner);
        expect_picture(canvas, {{28, 2, 5, 3, 102},
                                {28, 20, 5, 2, 102},
                                {3, 20, 4, 2, 102},
                                {3, 2, 4, 3, 102},
                                {7, 5, 21, 15, 103},
                                {3, 2, 30, 20, 100}});
    }
}

// Edges and centre repeat their pieces from their own target's top-left
// corner; a corner larger than the edges is drawn over the centre, and its
// transparent pixels let the centre show through.
TEST(DrawFrameTiles, PatternsStartAtTheirOwnCornerAndCornersCoverTheCentre) {
    auto column = [](int base) {
        return [base](int c, int) { return static_cast<uint8_t>(base + c); };
    };
    auto row = [](int base) {
        return [base](int, int r) { return static_cast<uint8_t>(base + r); };
    };
    // Edges 2 thick and 3 long; corners 3 × 3; centre 2 × 2.
    write_bmp_file("sets/pattern/we.bmp", 3, 2, column(20));
    write_bmp_file("sets/pattern/ew.bmp", 3, 2, column(30));
    write_bmp_file("sets/pattern/ns.bmp", 2, 3, row(40));
    write_bmp_file("sets/pattern/sn.bmp", 2, 3, row(50));
    write_bmp_file("sets/pattern/nesw.bmp", 2, 2,
                   [](int c, int r) { return static_cast<uint8_t>(60 + 2 * r + c); });
    for (const char* corner : {"ne.bmp", "es.bmp", "sw.bmp"}) {
        write_bmp_file(std::string("sets/pattern/") + corner, 3, 3,
                       [](int, int) { return uint8_t{70}; });
    }
    write_bmp_file("sets/pattern/wn.bmp", 3, 3, [](int c, int r) {
        return static_cast<uint8_t>(c == 2 && r == 2 ? TRANSPARENT_INDEX : 71);
    });
    const BorderLook* normal = load_border_set("sets\\pattern\\");

    Canvas canvas(12, 11, BACKGROUND);
    draw_frame(canvas.dc, 0, 0, 12, 11, normal);
    // Top edge from x = 3 to 8: columns 20, 21, 22, 20, 21, 22.
    for (int x = 3; x < 9; x++) EXPECT_EQ(canvas.at(x, 0), 20 + (x - 3) % 3) << "x " << x;
    // Bottom edge (ew.bmp) from x = 3, rows 9 and 10.
    for (int x = 3; x < 9; x++) EXPECT_EQ(canvas.at(x, 10), 30 + (x - 3) % 3) << "x " << x;
    // Right edge (ns.bmp) from y = 3 to 7.
    for (int y = 3; y < 8; y++) EXPECT_EQ(canvas.at(11, y), 40 + (y - 3) % 3) << "y " << y;
    // Left edge (sn.bmp) from y = 3.
    for (int y = 3; y < 8; y++) EXPECT_EQ(canvas.at(0, y), 50 + (y - 3) % 3) << "y " << y;
    // Centre from (2, 2): its pattern's top-left pixel lands there, under the
    // corner but for the corner's one transparent pixel.
    EXPECT_EQ(canvas.at(2, 2), 60);
    EXPECT_EQ(canvas.at(1, 1), 71);
    EXPECT_EQ(canvas.at(3, 2), 61);
    EXPECT_EQ(canvas.at(3, 3), 63);
    EXPECT_EQ(canvas.at(4, 4), 60);
    // The other corners are drawn over the centre's far corners.
    EXPECT_EQ(canvas.at(9, 2), 70);
    EXPECT_EQ(canvas.at(9, 8), 70);
    EXPECT_EQ(canvas.at(2, 8), 70);
}

}  // namespace

}  // namespace brimsett
