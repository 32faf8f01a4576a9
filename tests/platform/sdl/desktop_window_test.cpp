// The desktop backend as a whole, on the host library's display-less video
// driver: the window follows the video mode, the picture follows display
// memory and the DAC, and the host's requests to end reach the close handler.
#include "platform/sdl/desktop_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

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

// An event of no meaning to the machine, which ends an idle wait.
void push_host_input() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

// Idles until the backend has presented another frame; false if it never
// does. Input waits each time, so that a wait after a present ends.
bool idle_until_presented() {
    unsigned long before = desktop_frames_presented();
    for (int i = 0; i < 100 && desktop_frames_presented() == before; ++i) {
        push_host_input();
        idle_wait();
    }
    return desktop_frames_presented() != before;
}

// Host input from another thread after a pause, or what act does instead;
// nothing if the test is done with it before the pause ends.
class LaterInput {
   public:
    explicit LaterInput(int delay_ms, std::function<void()> act = push_host_input)
        : thread_([this, delay_ms, act] {
              // Signals raised for the process go to the thread that waits.
              sigset_t all;
              sigfillset(&all);
              pthread_sigmask(SIG_BLOCK, &all, nullptr);
              std::unique_lock<std::mutex> lock(mutex_);
              if (done_.wait_for(lock, std::chrono::milliseconds(delay_ms), [this] { return over_; }))
                  return;
              came_ = true;
              act();
          }) {}
    ~LaterInput() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            over_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    bool came() const { return came_; }

   private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool over_ = false;  // the test is done with it; under mutex_
    std::atomic<bool> came_{false};
    std::thread thread_;
};

// Idles with nothing due and no host event pending, so that only host input
// ends the wait; one that ends before the input came fails the test.
void idle_wait_with_input_after(int delay_ms) {
    push_host_input();
    idle_wait();    // takes what the host sent so far: the window shown or hidden
    SDL_Delay(50);  // no present held back by the refresh any more
    LaterInput input(delay_ms);
    idle_wait();
    EXPECT_TRUE(input.came()) << "the idle wait ended with no host input";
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
    idle_wait_with_input_after(100);
    EXPECT_EQ(desktop_frames_presented(), presented);

    // A DAC change alone is a new picture.
    set_colour_register(7, 0, 63, 0);
    ASSERT_TRUE(idle_until_presented());
    EXPECT_EQ(desktop_frame_pixel(320, 102), 0xFF00FF00u);

    ASSERT_EQ(vbe_set_mode(0x03), 0x004F);
    EXPECT_FALSE(desktop_window_shown());
    presented = desktop_frames_presented();
    idle_wait_with_input_after(100);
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

TEST(DesktopWindow, TerminationSignalEndsAnIdleWaitWithNoTimeout) {
    uint8_t info[256];
    ASSERT_EQ(vbe_controller_info(info), 0x004F);
    set_close_handler(count_close);
    LaterInput signal(100, [] { kill(getpid(), SIGTERM); });
    LaterInput fallback(3000);
    idle_wait();
    EXPECT_TRUE(signal.came());
    EXPECT_FALSE(fallback.came()) << "the signal left the wait going";
    EXPECT_EQ(close_requests, 1);
}

int packets = 0;
void count_packet(uint16_t, uint16_t, uint16_t, uint16_t) {
    ++packets;
}

// Packets handed over while the main flow asks for keys are taken in the
// loop turn after, so the idle wait of this turn must not block on them.
TEST(DesktopWindow, InputGatheredBeforeTheIdleWaitEndsItAtOnce) {
    uint8_t info[256];
    ASSERT_EQ(vbe_controller_info(info), 0x004F);
    ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);
    pointing_device_set_handler(count_packet);
    pointing_device_set_enabled(1);
    push_host_input();
    idle_wait();    // the first frame presented, the window's own events taken
    SDL_Delay(50);  // no present held back by the refresh any more
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 100;
    SDL_PushEvent(&motion);
    SDL_Delay(2);  // the backend gathers input at most once a millisecond
    console_key_waiting();
    ASSERT_GT(packets, 0);

    LaterInput fallback(2000);
    idle_wait();
    EXPECT_FALSE(fallback.came()) << "the idle wait blocked with input not yet taken";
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
