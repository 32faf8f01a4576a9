// The viewer as a whole program on the test double: a folder of two pictures
// and a damaged one, turned through with the buttons.
#include "viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <brimsett/gfx/bmp.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/dos.h>
#include <brimsett/testing/program_test.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/toolkit.h>

using namespace brimsett;

namespace {

// A picture of two colours in stripes, so that a shift or a mirror shows.
Bitmap* striped(int16_t width, int16_t height, uint16_t one, uint16_t other) {
    Bitmap* bitmap = create_bitmap(width, height);
    for (int16_t y = 0; y < height; ++y) fill_rect_raw(bitmap, 0, y, width, 1, y % 3 ? one : other);
    return bitmap;
}

// Whether the screen shows the whole bitmap where the viewer's picture stands.
bool screen_shows(const Bitmap* bitmap) {
    Window* picture = shown_picture();
    if (picture == nullptr) return false;
    int16_t left = 0, top = 0;
    if (window_to_screen(picture, &left, &top) == 0) return false;
    for (int16_t y = 0; y < bitmap->height; ++y) {
        for (int16_t x = 0; x < bitmap->width; ++x) {
            if (fake_screen_pixel(left + x, top + y) != bitmap->pixels[y * bitmap->width + x])
                return false;
        }
    }
    return true;
}

class ViewerTest : public testing::Test {
   protected:
    PlayFolder folder_{BRIMSETT_DATA_DIR};
    void SetUp() override {
        std::filesystem::create_directory("pictures");
        first_ = striped(30, 20, 30, 180);
        second_ = striped(50, 12, 100, 5);
        save_bmp(first_, "pictures/a.bmp");
        save_bmp(second_, "pictures/B.BMP");
        // A header cut off in the middle: the file is there but holds no picture.
        std::ofstream("pictures/c.bmp", std::ios::binary) << "BM\x36\x04";
        std::ofstream("pictures/notes.txt") << "not a picture";
        start_toolkit();
        viewer_ = create_viewer("pictures", 120, 80);
        ASSERT_EQ(run_until_idle(), 1);
    }
    const char* title() const { return window_title(viewer_.window); }
    Bitmap* first_ = nullptr;
    Bitmap* second_ = nullptr;
    Viewer viewer_{};
};

TEST_F(ViewerTest, ShowsTheFirstPictureTitledWithItsName) {
    EXPECT_STREQ(title(), "B.BMP");  // names in byte order: capitals first
    EXPECT_TRUE(screen_shows(second_));
    EXPECT_EQ(get_visible(viewer_.message), 0);
}

TEST_F(ViewerTest, NextShowsTheNextPictureAndPreviousTheOneBefore) {
    ASSERT_TRUE(click_window(viewer_.next));
    EXPECT_STREQ(title(), "a.bmp");
    EXPECT_TRUE(screen_shows(first_));
    ASSERT_TRUE(click_window(viewer_.previous));
    EXPECT_STREQ(title(), "B.BMP");
    EXPECT_TRUE(screen_shows(second_));
}

TEST_F(ViewerTest, ADamagedPictureIsNamedInItsWindow) {
    ASSERT_TRUE(click_window(viewer_.next));
    ASSERT_TRUE(click_window(viewer_.next));
    EXPECT_STREQ(title(), "c.bmp");
    EXPECT_EQ(shown_picture(), nullptr);
    EXPECT_STREQ(label_text(viewer_.message), "can't read c.bmp");
    EXPECT_TRUE(screen_shows_label(viewer_.message));
}

TEST_F(ViewerTest, TheButtonsGoRoundFromTheLastToTheFirst) {
    ASSERT_TRUE(click_window(viewer_.previous));
    EXPECT_STREQ(title(), "c.bmp");
    ASSERT_TRUE(click_window(viewer_.next));
    EXPECT_STREQ(title(), "B.BMP");
    EXPECT_TRUE(screen_shows(second_));
}

TEST_F(ViewerTest, TheGripResizesTheWindow) {
    Window* client = framed_window_client(viewer_.window);
    Window* grip = framed_window_resize_grip(viewer_.window);
    ASSERT_NE(grip, nullptr);
    int16_t width = client->width, height = client->height;
    int16_t x = 1, y = 1;
    ASSERT_EQ(window_to_screen(grip, &x, &y), 1);
    fake_pointer_to(x, y, 0);
    fake_pointer_to(x, y, 1);
    ASSERT_EQ(run_until_idle(), 1);
    fake_pointer_to(x + 40, y + 30, 1);
    ASSERT_EQ(run_until_idle(), 1);
    fake_pointer_to(x + 40, y + 30, 0);
    ASSERT_EQ(run_until_idle(), 1);
    EXPECT_EQ(client->width, width + 40);
    EXPECT_EQ(client->height, height + 30);
    EXPECT_TRUE(screen_shows(second_));
    ASSERT_TRUE(click_window(viewer_.next));
    EXPECT_EQ(client->width, width + 40) << "a smaller picture keeps the size the grip gave";
}

// Each switch releases the picture shown and its window, handler node
// included, and makes them again for the next file. Five hundred on and
// five hundred back end on the picture they started from, with every block
// of the way given back. One round first, so that the message label holds
// its longest text and the loop a pointer message's event, as they do after.
TEST_F(ViewerTest, AThousandSwitchesLeaveTheHeapAsItWas) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click_window(viewer_.next));
    std::size_t before = fake_heap_bytes();
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(click_window(viewer_.next));
    for (int i = 0; i < 500; ++i) ASSERT_TRUE(click_window(viewer_.previous));
    EXPECT_STREQ(title(), "B.BMP");
    EXPECT_TRUE(screen_shows(second_));
    EXPECT_EQ(fake_heap_bytes(), before);
}

// A picture taller than the window grows the window to hold all of it, below
// the buttons. A folder whose name ends in .bmp is no picture: Next goes
// round to the one picture there is.
TEST(ViewerOfATallPicture, ShowsItWholeAndPassesOverAFolderNamedLikeOne) {
    PlayFolder folder(BRIMSETT_DATA_DIR);
    std::filesystem::create_directories("tall/zz.bmp");
    Bitmap* tall = striped(40, 200, 60, 150);
    save_bmp(tall, "tall/tall.bmp");
    start_toolkit();
    Viewer viewer = create_viewer("tall", 120, 40);
    ASSERT_EQ(run_until_idle(), 1);
    EXPECT_TRUE(screen_shows(tall));
    ASSERT_TRUE(click_window(viewer.next));
    EXPECT_STREQ(window_title(viewer.window), "tall.bmp");
    EXPECT_TRUE(screen_shows(tall));
    free_bitmap(tall);
}

TEST(ViewerOfNoPictures, SaysSoInItsWindow) {
    PlayFolder folder(BRIMSETT_DATA_DIR);
    std::filesystem::create_directory("empty");
    start_toolkit();
    Viewer viewer = create_viewer("empty", 120, 80);
    ASSERT_EQ(run_until_idle(), 1);
    EXPECT_STREQ(label_text(viewer.message), "no pictures in empty");
    EXPECT_TRUE(screen_shows_label(viewer.message));
    ASSERT_TRUE(click_window(viewer.next));
    EXPECT_EQ(shown_picture(), nullptr);
}

}  // namespace
