#include <brimsett/widgets/desktop.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include <brimsett/gfx/display.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/message.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

#include "support/toolkit_fixture.h"

namespace brimsett {

namespace {

// The desktop picture is 3 × 5 with every pixel different, so a tile out of
// place shows.
uint8_t desktop_pixel(int c, int r) {
    return static_cast<uint8_t>(140 + c + 3 * r);
}

void write_toolkit_files() {
    write_border_set("simple", {2, 2, 2, 2, 20, 21, 22, 23});
    write_border_set("title", {1, 1, 1, 1, 50, 51, 52, 53});
    write_border_set("uline", {2, 2, 2, 2, 30, 31, 32, 33});
    write_border_set("push", {2, 2, 2, 2, 40, 41, 42, 43});
    write_bmp_file("brimsett.dat/desktop.bmp", 3, 5, desktop_pixel);
    write_flat_bmp("brimsett.dat/resize.bmp", 6, 6, 70);
    write_test_font(4, 8);
}

void start_machine() {
    open_display(nullptr);
    enable_pointing_device();
    init_pointer_records();
    init_message_queue();
}

// init_desktop runs once at start-up, so each test needs a process of its
// own, as ctest gives it; run together in one process, the later ones skip.
class Desktop : public testing::Test {
   protected:
    void SetUp() override {
        if (desktop_window() != nullptr) GTEST_SKIP() << "needs a process of its own";
        write_toolkit_files();
        start_machine();
    }
};

TEST_F(Desktop, TilesTheScreenWithItsPicture) {
    EXPECT_EQ(init_desktop(), nullptr);
    Window* desktop = desktop_window();
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(window_parent(desktop), root_window());
    EXPECT_EQ(first_child(root_window()), desktop);
    EXPECT_EQ(desktop->x, 0);
    EXPECT_EQ(desktop->y, 0);
    EXPECT_EQ(desktop->width, 640);
    EXPECT_EQ(desktop->height, 480);
    for (int y = 0; y < 480; y++) {
        for (int x = 0; x < 640; x++)
            ASSERT_EQ(fake_screen_pixel(x, y), desktop_pixel(x % 3, y % 5)) << x << ", " << y;
    }
}

// Windows attached later stand in front of the desktop, and a press on it
// raises nothing.
TEST_F(Desktop, StaysBehindWhenPressed) {
    init_desktop();
    Window* desktop = desktop_window();
    Window* window = keep_window(create_framed_window("w", create_panel(40, 20)));
    place_child(window, root_window(), 200, 200);
    deliver_messages();
    move_to(20, 20);
    press();
    release();
    EXPECT_EQ(first_child(root_window()), window);
    EXPECT_EQ(next_sibling(window), desktop);
    EXPECT_TRUE(screen_is_full_repaint());
}

// Start-up learns which file is missing. Without the desktop picture nothing
// is attached and the screen is left as it was; without the grip's picture
// the desktop is on the screen, tiled with its own.
struct MissingCase {
    bool remove_desktop, remove_resize;
    const char* named;
};

class MissingPictures : public Desktop, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPictures, AreNamedAndNothingIsDrawnWithout) {
    const MissingCase& c = GetParam();
    if (c.remove_desktop) std::filesystem::remove("brimsett.dat/desktop.bmp");
    if (c.remove_resize) std::filesystem::remove("brimsett.dat/resize.bmp");
    const uint8_t before = fake_screen_pixel(0, 0);

    EXPECT_STREQ(init_desktop(), c.named);
    if (c.remove_desktop) {
        EXPECT_EQ(desktop_window(), nullptr);
        EXPECT_EQ(first_child(root_window()), nullptr);
        for (int y = 0; y < 480; y += 7) {
            for (int x = 0; x < 640; x += 5)
                ASSERT_EQ(fake_screen_pixel(x, y), before) << x << ", " << y;
        }
    } else {
        ASSERT_NE(desktop_window(), nullptr);
        EXPECT_EQ(window_parent(desktop_window()), root_window());
        for (int y = 0; y < 480; y += 7) {
            for (int x = 0; x < 640; x += 5)
                ASSERT_EQ(fake_screen_pixel(x, y), desktop_pixel(x % 3, y % 5)) << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, MissingPictures,
                         testing::Values(MissingCase{true, false, DESKTOP_PICTURE_FILE},
                                         MissingCase{false, true, RESIZE_PICTURE_FILE},
                                         MissingCase{true, true, DESKTOP_PICTURE_FILE}));

}  // namespace

}  // namespace brimsett
