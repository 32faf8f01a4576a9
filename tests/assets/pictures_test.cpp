// The pictures of the play folder, drawn into the test's own folder and read
// back the way the system reads them: by relative DOS path with load_bmp.
#include "assets/pictures/pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/display.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/dos.h>

namespace tarvolin {
using namespace brimsett;

namespace {

struct FreeBitmap {
    void operator()(Bitmap* bitmap) const { free_bitmap(bitmap); }
};
using Picture = std::unique_ptr<Bitmap, FreeBitmap>;

const char* const border_sets[] = {"brimsett.dat\\border\\title\\",
                                   "brimsett.dat\\border\\simple\\",
                                   "brimsett.dat\\border\\uline\\", "brimsett.dat\\border\\push\\"};
const char* const piece_names[] = {"we.bmp", "ns.bmp",   "ne.bmp", "es.bmp",  "sw.bmp",
                                   "wn.bmp", "nesw.bmp", "ew.bmp", "sn.bmp",  "en.bmp",
                                   "se.bmp", "ws.bmp",   "nw.bmp", "nwse.bmp"};
const char* const cell_paths[] = {"cell\\gray.bmp",   "cell\\red.bmp",  "cell\\green.bmp",
                                  "cell\\yellow.bmp", "cell\\blue.bmp", "cell\\magenta.bmp",
                                  "cell\\cyan.bmp"};
const char* const help_paths[] = {"help\\1.bmp", "help\\2.bmp", "help\\3.bmp",
                                  "help\\4.bmp", "help\\5.bmp", "help\\6.bmp"};

std::vector<std::string> every_picture_path() {
    std::vector<std::string> paths = {"brimsett.dat\\cursor.bmp", "brimsett.dat\\desktop.bmp",
                                      "brimsett.dat\\resize.bmp", "next.bmp"};
    for (const char* set : border_sets)
        for (const char* name : piece_names) paths.push_back(std::string(set) + name);
    for (const char* path : cell_paths) paths.push_back(path);
    for (const char* path : help_paths) paths.push_back(path);
    return paths;
}

class Pictures : public testing::Test {
   protected:
    void SetUp() override { write_all_pictures(); }

    // The picture at the DOS path; the test fails when it can't be read.
    Picture load(const std::string& path) {
        Bitmap* bitmap = load_bmp(path.c_str());
        EXPECT_NE(bitmap, nullptr) << path;
        return Picture(bitmap);
    }
};

uint16_t pixel(const Bitmap* picture, int x, int y) {
    return get_pixel(picture, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

int count_of(const Bitmap* picture, uint16_t colour) {
    int count = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) count += pixel(picture, x, y) == colour;
    return count;
}

// Perceived brightness of a cube colour, 0 to 255.
double brightness(uint16_t index) {
    return 0.299 * index_red(index) + 0.587 * index_green(index) + 0.114 * index_blue(index);
}

double mean_brightness(const Bitmap* picture) {
    double sum = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) sum += brightness(pixel(picture, x, y));
    return sum / (picture->width * picture->height);
}

// The opaque colour a picture shows most.
uint16_t main_colour(const Bitmap* picture) {
    std::map<uint16_t, int> counts;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x)
            if (pixel(picture, x, y) != TRANSPARENT_INDEX) ++counts[pixel(picture, x, y)];
    uint16_t best = TRANSPARENT_INDEX;
    for (const auto& [colour, count] : counts)
        if (best == TRANSPARENT_INDEX || count > counts[best]) best = colour;
    return best;
}

// Whether the picture's opaque pixels appear unchanged somewhere in page.
bool appears_in(const Bitmap* picture, const Bitmap* page) {
    for (int top = 0; top + picture->height <= page->height; ++top)
        for (int left = 0; left + picture->width <= page->width; ++left) {
            bool same = true;
            for (int y = 0; same && y < picture->height; ++y)
                for (int x = 0; same && x < picture->width; ++x) {
                    uint16_t v = pixel(picture, x, y);
                    same = v == TRANSPARENT_INDEX || v == pixel(page, left + x, top + y);
                }
            if (same) return true;
        }
    return false;
}

// ---- Every file --------------------------------------------------------------------

TEST_F(Pictures, EveryPictureIsAnEightBitFileOfCubeColoursAndTransparency) {
    for (const std::string& path : every_picture_path()) {
        SCOPED_TRACE(path);
        Picture picture = load(path);
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(picture->width, 0);
        EXPECT_GT(picture->height, 0);
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x)
                ASSERT_LE(pixel(picture.get(), x, y), TRANSPARENT_INDEX) << "at " << x << ", " << y;

        std::FILE* file = open_dos_file(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        unsigned char header[30] = {};
        EXPECT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
        std::fclose(file);
        EXPECT_EQ(header[28] | header[29] << 8, 8) << "bits per pixel";
    }
}

// ---- Board cells ---------------------------------------------------------------------

TEST_F(Pictures, CellsCoverTheBoardsSquareInSixDistinctColoursAndAnEmptyWell) {
    std::vector<uint16_t> colours;
    for (const char* path : cell_paths) {
        SCOPED_TRACE(path);
        Picture cell = load(path);
        ASSERT_NE(cell, nullptr);
        // The board copies the top-left 18 × 18 of each.
        EXPECT_GE(cell->width, 18);
        EXPECT_GE(cell->height, 18);
        EXPECT_NE(pixel(cell.get(), 9, 9), TRANSPARENT_INDEX);
        colours.push_back(main_colour(cell.get()));
    }
    // The empty cell shows mostly the board's own ground.
    EXPECT_EQ(colours[0], 43);
    for (size_t i = 1; i < colours.size(); ++i) {
        EXPECT_NE(colours[i], 43) << cell_paths[i];
        for (size_t j = 1; j < i; ++j)
            EXPECT_NE(colours[i], colours[j]) << cell_paths[i] << " and " << cell_paths[j];
    }
}

TEST_F(Pictures, TilesAreLitFromTheTopLeft) {
    for (int code = 1; code <= 6; ++code) {
        SCOPED_TRACE(cell_paths[code]);
        Picture cell = load(cell_paths[code]);
        ASSERT_NE(cell, nullptr);
        // The second row and column in from each side: inside the outline.
        double top = 0, bottom = 0, left = 0, right = 0;
        for (int i = 4; i < 14; ++i) {
            top += brightness(pixel(cell.get(), i, 2));
            bottom += brightness(pixel(cell.get(), i, 15));
            left += brightness(pixel(cell.get(), 2, i));
            right += brightness(pixel(cell.get(), 15, i));
        }
        EXPECT_GT(top, bottom);
        EXPECT_GT(left, right);
    }
}

// ---- Border sets -----------------------------------------------------------------------

TEST_F(Pictures, BorderPiecesMeetTheEdgesBesideThem) {
    for (const char* set : border_sets) {
        SCOPED_TRACE(set);
        std::map<std::string, Picture> piece;
        for (const char* name : piece_names) piece[name] = load(std::string(set) + name);
        for (const auto& [name, bitmap] : piece) ASSERT_NE(bitmap, nullptr) << name;
        auto size_is = [&piece](const char* corner, const char* beside_x, const char* beside_y) {
            EXPECT_EQ(piece[corner]->width, piece[beside_x]->width)
                << corner << " and " << beside_x;
            EXPECT_EQ(piece[corner]->height, piece[beside_y]->height)
                << corner << " and " << beside_y;
        };
        // Normal look: top we, right ns, bottom ew, left sn.
        size_is("ne.bmp", "ns.bmp", "we.bmp");
        size_is("es.bmp", "ns.bmp", "ew.bmp");
        size_is("sw.bmp", "sn.bmp", "ew.bmp");
        size_is("wn.bmp", "sn.bmp", "we.bmp");
        // Pressed look: top ew, right sn, bottom we, left ns.
        size_is("en.bmp", "sn.bmp", "ew.bmp");
        size_is("se.bmp", "sn.bmp", "we.bmp");
        size_is("ws.bmp", "ns.bmp", "we.bmp");
        size_is("nw.bmp", "ns.bmp", "ew.bmp");
        // Frames are drawn with nothing painted under them, so a transparent
        // pixel would leave whatever the screen showed before.
        for (const auto& [name, bitmap] : piece)
            EXPECT_EQ(count_of(bitmap.get(), TRANSPARENT_INDEX), 0) << name;
    }
}

TEST_F(Pictures, RaisedFramesTurnSunkenWhenPressed) {
    for (const char* set : {"brimsett.dat\\border\\simple\\", "brimsett.dat\\border\\push\\"}) {
        SCOPED_TRACE(set);
        Picture top = load(std::string(set) + "we.bmp"), bottom = load(std::string(set) + "ew.bmp");
        Picture right = load(std::string(set) + "ns.bmp"), left = load(std::string(set) + "sn.bmp");
        ASSERT_TRUE(top && bottom && right && left);
        // The normal look draws we and sn at the top and left, the pressed
        // look draws ew and ns there.
        EXPECT_GT(mean_brightness(top.get()), mean_brightness(bottom.get()));
        EXPECT_GT(mean_brightness(left.get()), mean_brightness(right.get()));
        Picture normal_corner = load(std::string(set) + "wn.bmp");
        Picture pressed_corner = load(std::string(set) + "nw.bmp");
        ASSERT_TRUE(normal_corner && pressed_corner);
        EXPECT_GT(mean_brightness(normal_corner.get()), mean_brightness(pressed_corner.get()));
    }
}

TEST_F(Pictures, PushFrameKeepsItsThicknessWhenPressed) {
    // A button is sized by its normal look and a menu item by its pressed
    // look, and neither moves its content: the two looks must agree.
    Picture top = load("brimsett.dat\\border\\push\\we.bmp");
    Picture bottom = load("brimsett.dat\\border\\push\\ew.bmp");
    Picture right = load("brimsett.dat\\border\\push\\ns.bmp");
    Picture left = load("brimsett.dat\\border\\push\\sn.bmp");
    ASSERT_TRUE(top && bottom && right && left);
    EXPECT_EQ(top->height, bottom->height);
    EXPECT_EQ(right->width, left->width);
}

TEST_F(Pictures, MenusWindowsAndButtonsShareOneFaceColour) {
    // An unselected menu item is painted with the pressed push centre over
    // the menu bar's or the pull-down's centre; labels and images show their
    // container's centre. Any difference would show as patches.
    std::vector<std::string> centres = {
        "brimsett.dat\\border\\push\\nwse.bmp", "brimsett.dat\\border\\push\\nesw.bmp",
        "brimsett.dat\\border\\uline\\nesw.bmp", "brimsett.dat\\border\\simple\\nesw.bmp"};
    for (const std::string& path : centres) {
        Picture centre = load(path);
        ASSERT_NE(centre, nullptr);
        EXPECT_EQ(count_of(centre.get(), 43), centre->width * centre->height) << path;
    }
    // The grip sits on a framed window's centre.
    Picture grip = load("brimsett.dat\\resize.bmp");
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(pixel(grip.get(), 0, 0), 43);
    EXPECT_EQ(count_of(grip.get(), TRANSPARENT_INDEX), 0);
}

TEST_F(Pictures, TitleTextInBlackStandsOnALightBar) {
    Picture centre = load("brimsett.dat\\border\\title\\nesw.bmp");
    ASSERT_NE(centre, nullptr);
    EXPECT_GT(mean_brightness(centre.get()), 160);
}

// ---- Toolkit pictures -------------------------------------------------------------------

TEST_F(Pictures, PointerIsAnOutlinedArrowWithItsTipAtTheHotSpot) {
    Picture pointer = load("brimsett.dat\\cursor.bmp");
    ASSERT_NE(pointer, nullptr);
    EXPECT_NE(pixel(pointer.get(), 0, 0), TRANSPARENT_INDEX);
    EXPECT_GT(count_of(pointer.get(), TRANSPARENT_INDEX), 0);
    EXPECT_GT(count_of(pointer.get(), 0), 0) << "white fill";
    // Every opaque pixel at the arrow's edge is black, so the arrow shows on
    // light and dark ground alike.
    auto clear = [&pointer](int x, int y) {
        return x < 0 || y < 0 || x >= pointer->width || y >= pointer->height ||
               pixel(pointer.get(), x, y) == TRANSPARENT_INDEX;
    };
    for (int y = 0; y < pointer->height; ++y)
        for (int x = 0; x < pointer->width; ++x) {
            if (clear(x, y)) continue;
            bool edge = clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1);
            if (edge) {
                EXPECT_EQ(pixel(pointer.get(), x, y), 215) << x << ", " << y;
            }
        }
}

TEST_F(Pictures, DesktopTileIsOpaque) {
    // Nothing lies behind the desktop.
    Picture desktop = load("brimsett.dat\\desktop.bmp");
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(count_of(desktop.get(), TRANSPARENT_INDEX), 0);
}

// ---- Help window ------------------------------------------------------------------------

TEST_F(Pictures, HelpPagesShareOneSizeAndTheWindowFitsTheScreen) {
    Picture first = load(help_paths[0]);
    Picture next = load("next.bmp");
    Picture simple_top = load("brimsett.dat\\border\\simple\\we.bmp");
    Picture simple_bottom = load("brimsett.dat\\border\\simple\\ew.bmp");
    Picture simple_right = load("brimsett.dat\\border\\simple\\ns.bmp");
    Picture simple_left = load("brimsett.dat\\border\\simple\\sn.bmp");
    Picture title_top = load("brimsett.dat\\border\\title\\we.bmp");
    Picture title_bottom = load("brimsett.dat\\border\\title\\ew.bmp");
    Picture push_top = load("brimsett.dat\\border\\push\\we.bmp");
    Picture push_bottom = load("brimsett.dat\\border\\push\\ew.bmp");
    Picture push_right = load("brimsett.dat\\border\\push\\ns.bmp");
    Picture push_left = load("brimsett.dat\\border\\push\\sn.bmp");
    ASSERT_TRUE(first && next && simple_top && simple_bottom && simple_right && simple_left &&
                title_top && title_bottom && push_top && push_bottom && push_right && push_left);

    // The window is sized by the first page; the others match it, so that
    // none is cut or leaves a gap.
    for (const char* path : help_paths) {
        Picture page = load(path);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->width, first->width) << path;
        EXPECT_EQ(page->height, first->height) << path;
    }

    // The longest caption is fourteen full-width characters of the 16-pixel
    // system font.
    const int caption_width = 14 * 16, glyph_height = 16;
    int panel_width = first->width + caption_width, panel_height = first->height;
    int window_width = simple_left->width + 2 + panel_width + simple_right->width + 2;
    int title_height = glyph_height + title_top->height + title_bottom->height;
    int window_height =
        simple_top->height + 2 + title_height + panel_height + simple_bottom->height + 2;
    // The window stands at (100, 200).
    EXPECT_LE(100 + window_width, 640);
    EXPECT_LE(200 + window_height, 480);

    // The next button, 5 pixels in from the panel's bottom-right corner,
    // stays clear of the page at its left and of the caption line above
    // (glyph cells 10 to 26 pixels below the panel's top).
    int button_width = next->width + push_left->width + push_right->width;
    int button_height = next->height + push_top->height + push_bottom->height;
    EXPECT_GE(panel_width - button_width - 5, first->width);
    EXPECT_GE(panel_height - button_height - 5, 10 + glyph_height);
}

TEST_F(Pictures, HelpPagesShowTheBoardsOwnCellPictures) {
    std::vector<Picture> cells;
    for (const char* path : cell_paths) cells.push_back(load(path));
    for (const Picture& cell : cells) ASSERT_NE(cell, nullptr);
    for (const char* path : help_paths) {
        Picture page = load(path);
        ASSERT_NE(page, nullptr);
        int shown = 0;
        for (const Picture& cell : cells) shown += appears_in(cell.get(), page.get());
        // Empty wells and at least four colours on every page.
        EXPECT_GE(shown, 5) << path;
    }
}

TEST_F(Pictures, NextButtonShowsAShapeOnATransparentGround) {
    Picture next = load("next.bmp");
    ASSERT_NE(next, nullptr);
    int w = next->width - 1, h = next->height - 1;
    for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}})
        EXPECT_EQ(pixel(next.get(), x, y), TRANSPARENT_INDEX) << x << ", " << y;
    EXPECT_GT(next->width * next->height - count_of(next.get(), TRANSPARENT_INDEX),
              next->width * next->height / 4);
}

}  // namespace

}  // namespace tarvolin
