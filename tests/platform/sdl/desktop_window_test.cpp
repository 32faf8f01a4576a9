// The desktop backend as a whole, on the host library's display-less video
// driver: the window follows the video mode, the picture follows display
// memory and the DAC, and the host's requests to end reach the close handler.
#include "platform/sdl/desktop_window.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/bios.h"
#include "platform/desktop.h"
#include "platform/dos.h"
#include "platform/video_card.h"

namespace {

// Every process of this suite runs without a display. The backend starts
// with the first BIOS call, so a test may still choose another driver first.
class NoDisplay : public testing::Environment {
   public:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};
testing::Environment* const no_display = testing::AddGlobalTestEnvironment(new NoDisplay);

// Idles until the backend has presented another frame; false if it never does.
bool idle_until_presented() {
    unsigned long before = desktop_frames_presented();
    for (int i = 0; i < 100 && desktop_frames_presented() == before; ++i) idle_wait();
    return desktop_frames_presented() != before;
}

TEST(DesktopWindow, WindowShowsTheGraphicsModeAndClosesForTextMode) {
    uint8_t info[256];
    ASSERT_EQ(vbe_controller_info(info), 0x004F);
    EXPECT_FALSE(desktop_window_shown());

    ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);
    EXPECT_TRUE(desktop_window_shown());
    set_colour_register(7, 63, 0, 32);
    vbe_set_window(0, 1);  // pixel (320, 102) is byte 102 × 640 + 320 - 65536 of window 1
    *real_mode_memory(0xA000, 102 * 640 + 320 - 65536) = 7;
    ASSERT_TRUE(idle_until_presented());
    EXPECT_EQ(desktop_frame_pixel(320, 102), 0xFFFF0082u);

    // With nothing changed, idling presents nothing.
    unsigned long presented = desktop_frames_presented();
    idle_wait();
    idle_wait();
    EXPECT_EQ(desktop_frames_presented(), presented);

    // A DAC change alone is a new picture.
    set_colour_register(7, 0, 63, 0);
    ASSERT_TRUE(idle_until_presented());
    EXPECT_EQ(desktop_frame_pixel(320, 102), 0xFF00FF00u);

    ASSERT_EQ(vbe_set_mode(0x03), 0x004F);
    EXPECT_FALSE(desktop_window_shown());
    presented = desktop_frames_presented();
    idle_wait();
    EXPECT_EQ(desktop_frames_presented(), presented);
}

int close_requests = 0;
void count_close() {
    ++close_requests;
}

TEST(DesktopWindow, TerminationSignalReachesTheCloseHandler) {
    uint8_t info[256];
    ASSERT_EQ(vbe_controller_info(info), 0x004F);
    set_close_handler(count_close);
    std::raise(SIGTERM);
    for (int i = 0; i < 100 && close_requests == 0; ++i) idle_wait();
    EXPECT_EQ(close_requests, 1);
}

TEST(DesktopWindowDeathTest, WithoutAWindowThereIsNoVesaBios) {
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            uint8_t info[256];
            uint16_t result = vbe_controller_info(info);
            std::fprintf(stderr, "4F00 gave %04X\n", result);
            std::exit(result == 0x004F ? 1 : 0);
        },
        testing::ExitedWithCode(0), "Tarvolin: no window can be opened: .+\n4F00 gave 4F00");
}

}  // namespace
