// The desktop backend as a whole, on the host library's display-less video
// driver: the window follows the video mode, the picture follows display
// memory and the DAC, the host's requests to end reach the close handler, and
// host pointer events become packets that keep the system's pointer under
// the host's, at every scale, in full screen and after arrow-key nudges.
#include <brimsett/platform/sdl/desktop_diagnostics.h>
#include <brimsett/platform/sdl/desktop_window.h>

#include <SDL.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <brimsett/platform/desktop.h>
#include <brimsett/platform/dos.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/bios.h>
#include <brimsett/platform/port/video_card.h>

namespace brimsett {

namespace {

// Every process of this suite runs on the desktop machine without a
// display. The backend starts with the first BIOS call, so a test may still
// choose another driver first.
class NoDisplay : public testing::Environment {
   public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        install_machine(sdl_machine());
    }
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
              if (done_.wait_for(lock, std::chrono::milliseconds(delay_ms),
                                 [this] { return over_; }))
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
            set_desktop_title("Tarvolin");
            uint8_t info[256];
            uint16_t result = vbe_controller_info(info);
            std::fprintf(stderr, "4F00 gave %04X\n", result);
            // SDL took its own signal handlers down with it; the program's
            // stay, so that SIGTERM still ends it as Exit does.
            struct sigaction term;
            sigaction(SIGTERM, nullptr, &term);
            std::exit(result == 0x004F || term.sa_handler == SIG_DFL ? 1 : 0);
        },
        testing::ExitedWithCode(0), "Tarvolin: no window can be opened: .+\n4F00 gave 4F00");
}

// ---- The host pointer ---------------------------------------------------------------

// The system's pointer as the packets handed to the device handler move it:
// each move added, then clamped to the screen, as the system does.
struct SystemPointer {
    int x = 0, y = 0;
    uint8_t buttons = 0;
};
SystemPointer system_pointer;

void take_packet(uint16_t status, uint16_t x_data, uint16_t y_data, uint16_t) {
    system_pointer.x = std::clamp(system_pointer.x + static_cast<int8_t>(x_data), 0, 639);
    system_pointer.y = std::clamp(system_pointer.y - static_cast<int8_t>(y_data), 0, 479);
    system_pointer.buttons = status & 0x07;
}

// The window on the screen in mode 101h, sized width × height, with the
// device handler taking packets.
class HostPointer : public testing::Test {
   protected:
    void SetUp() override {
        set_desktop_title("Tarvolin");
        uint8_t info[256];
        ASSERT_EQ(vbe_controller_info(info), 0x004F);
        ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);
        window = SDL_GetWindowFromID(1);
        ASSERT_NE(window, nullptr);
        ASSERT_STREQ(SDL_GetWindowTitle(window), "Tarvolin") << "the title the program gave";
        pointing_device_set_handler(take_packet);
        pointing_device_set_enabled(1);
    }

    void resize(int width, int height) {
        SDL_SetWindowSize(window, width, height);
        push_host_input();  // ends the wait also where the size stayed
        idle_wait();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        ASSERT_EQ(w, width);
        ASSERT_EQ(h, height);
    }

    void push(SDL_Event& event) {
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        idle_wait();
    }

    // The host pointer moves to window position (x, y).
    void host_moves_to(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(window);
        event.motion.x = x;
        event.motion.y = y;
        push(event);
    }

    void host_button(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(window);
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }

    void host_key(SDL_Scancode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(window);
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = key;
        event.key.keysym.sym = SDL_GetKeyFromScancode(key);
        push(event);
    }

    static bool host_pointer_shown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

    SDL_Window* window = nullptr;
};

// Where the picture lies in a window of a size: the largest whole scale
// that fits, centred between bars.
struct MappingCase {
    const char* name;
    int width, height;  // the window's
    int left, top, scale;
};

void PrintTo(const MappingCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowMapping : public HostPointer, public testing::WithParamInterface<MappingCase> {};

// The host pointer over each corner pixel and the middle of the picture puts
// the system's pointer there, hidden; over each bar it is shown, and the
// system's pointer waits at the nearest edge.
TEST_P(WindowMapping, PicturePixelsUnderTheHostPointer) {
    const MappingCase& c = GetParam();
    resize(c.width, c.height);
    struct Spot {
        int x, y;  // screen pixel
    };
    for (Spot spot : {Spot{0, 0}, Spot{639, 0}, Spot{0, 479}, Spot{639, 479}, Spot{320, 240}}) {
        for (int within : {0, c.scale - 1}) {  // first and last window pixel of the screen pixel
            host_moves_to(c.left + spot.x * c.scale + within, c.top + spot.y * c.scale + within);
            EXPECT_EQ(system_pointer.x, spot.x) << "at " << spot.x << ", " << spot.y;
            EXPECT_EQ(system_pointer.y, spot.y) << "at " << spot.x << ", " << spot.y;
            EXPECT_FALSE(host_pointer_shown()) << "over " << spot.x << ", " << spot.y;
        }
    }
    struct BarSpot {
        int window_x, window_y;
        int x, y;  // the system's pointer
    };
    const BarSpot bar_spots[] = {
        {c.left - 1, c.top + 100 * c.scale, 0, 100},
        {c.left + 640 * c.scale, c.top + 100 * c.scale, 639, 100},
        {c.left + 200 * c.scale, c.top - 1, 200, 0},
        {c.left + 200 * c.scale, c.top + 480 * c.scale, 200, 479},
    };
    for (const BarSpot& spot : bar_spots) {
        if (spot.window_x < 0 || spot.window_y < 0 || spot.window_x >= c.width ||
            spot.window_y >= c.height)
            continue;  // no bar on that side
        host_moves_to(spot.window_x, spot.window_y);
        EXPECT_TRUE(host_pointer_shown()) << "over " << spot.window_x << ", " << spot.window_y;
        EXPECT_EQ(system_pointer.x, spot.x) << "over " << spot.window_x << ", " << spot.window_y;
        EXPECT_EQ(system_pointer.y, spot.y) << "over " << spot.window_x << ", " << spot.window_y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowMapping,
    testing::Values(MappingCase{"ScaleOneWithoutBars", 640, 480, 0, 0, 1},
                    MappingCase{"ScaleOneWithBars", 900, 500, 130, 10, 1},
                    MappingCase{"ScaleTwoWithBars", 1400, 1000, 60, 20, 2},
                    MappingCase{"ScaleTwoBarsAboveAndBelow", 1280, 1100, 0, 70, 2},
                    MappingCase{"ScaleThreeWithoutBars", 1920, 1440, 0, 0, 3},
                    MappingCase{"ScaleThreeWithBars", 2001, 1500, 40, 30, 3}),
    [](const testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

// ---- The present ----------------------------------------------------------------------

// What the window shows, read back from its surface, against display memory
// through the DAC: the picture at the layout's scale, the bars black. The
// first difference, or none.
::testing::AssertionResult window_shows_the_screen(SDL_Window* window) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    int scale = std::max(1, std::min(surface->w / 640, surface->h / 480));
    int left = (surface->w - 640 * scale) / 2, top = (surface->h - 480 * scale) / 2;
    const uint8_t* memory = video_card_memory();
    const uint8_t* dac = video_card_dac();
    auto level = [](uint8_t six_bits) { return uint8_t((six_bits * 259 + 33) >> 6); };
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            Uint32 word;
            std::memcpy(&word,
                        static_cast<uint8_t*>(surface->pixels) + std::size_t(y) * surface->pitch +
                            std::size_t(x) * 4,
                        4);
            Uint8 r, g, b;
            SDL_GetRGB(word, surface->format, &r, &g, &b);
            int px = (x - left) / scale, py = (y - top) / scale;
            bool on_picture = x >= left && y >= top && px < 640 && py < 480;
            uint8_t index =
                on_picture ? memory[std::size_t(py) * video_card_bytes_per_scan_line() + px] : 0;
            Uint8 er = on_picture ? level(dac[index * 3]) : 0;
            Uint8 eg = on_picture ? level(dac[index * 3 + 1]) : 0;
            Uint8 eb = on_picture ? level(dac[index * 3 + 2]) : 0;
            if (r != er || g != eg || b != eb)
                return ::testing::AssertionFailure()
                       << "window pixel (" << x << ", " << y << ") shows " << int(r) << ", "
                       << int(g) << ", " << int(b) << " for " << int(er) << ", " << int(eg)
                       << ", " << int(eb);
        }
    }
    return ::testing::AssertionSuccess();
}

// A window of 640 × 480 at each scale, with bars of 6 and 4 pixels.
class Present : public HostPointer, public testing::WithParamInterface<int> {
   protected:
    // Presents what changed, once a display refresh from the last present
    // has passed.
    static bool presented() {
        SDL_Delay(20);
        return idle_until_presented();
    }
};

TEST_P(Present, SendsOnlyTheChangedRectanglesAndTheWindowShowsTheScreen) {
    const int scale = GetParam();
    resize(640 * scale + 12, 480 * scale + 8);
    set_colour_register(5, 63, 10, 0);
    set_colour_register(9, 0, 20, 63);
    ASSERT_TRUE(presented());
    EXPECT_TRUE(window_shows_the_screen(window));

    // Two changes far apart: a 30 × 20 box and a 7 × 3 one in the corner.
    uint8_t* memory = video_card_memory();
    const std::size_t line = video_card_bytes_per_scan_line();
    for (int y = 10; y < 30; ++y) std::memset(memory + y * line + 10, 5, 30);
    for (int y = 477; y < 480; ++y) std::memset(memory + y * line + 633, 9, 7);
    ASSERT_TRUE(presented());
    std::vector<DesktopRect> pushed = desktop_last_present();
    ASSERT_EQ(pushed.size(), 2u);
    int s = scale;
    EXPECT_EQ(pushed[0].x, 6 + 10 * s);
    EXPECT_EQ(pushed[0].y, 4 + 10 * s);
    EXPECT_EQ(pushed[0].width, 30 * s);
    EXPECT_EQ(pushed[0].height, 20 * s);
    EXPECT_EQ(pushed[1].x, 6 + 633 * s);
    EXPECT_EQ(pushed[1].y, 4 + 477 * s);
    EXPECT_EQ(pushed[1].width, 7 * s);
    EXPECT_EQ(pushed[1].height, 3 * s);
    EXPECT_TRUE(window_shows_the_screen(window));

    // A change inside one already shown, and one beside it on the same rows.
    for (int y = 15; y < 18; ++y) std::memset(memory + y * line + 20, 9, 4);
    for (int y = 15; y < 18; ++y) std::memset(memory + y * line + 300, 5, 2);
    ASSERT_TRUE(presented());
    EXPECT_EQ(desktop_last_present().size(), 2u);
    EXPECT_TRUE(window_shows_the_screen(window));
}

INSTANTIATE_TEST_SUITE_P(Scales, Present, testing::Values(1, 2, 3));

// In full screen the picture stands at scale 1 between the bars of the
// display-less driver's 1024 × 768 desktop; back in the window it fills the
// window again. Rows changed in either land where the picture shows them.
TEST_F(HostPointer, FullScreenShowsTheScreenBetweenBarsAndBack) {
    uint8_t* memory = video_card_memory();
    const std::size_t line = video_card_bytes_per_scan_line();
    auto change_rows = [&](int first, int last, int seed) {
        for (int y = first; y < last; ++y)
            for (int x = 0; x < 640; ++x)
                memory[std::size_t(y) * line + std::size_t(x)] =
                    static_cast<uint8_t>(x / 4 + 7 * y + seed);
    };
    auto present = [] {
        SDL_Delay(20);
        return idle_until_presented();
    };
    change_rows(0, 480, 0);
    host_key(SDL_SCANCODE_F11);
    ASSERT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    ASSERT_TRUE(present());
    EXPECT_TRUE(window_shows_the_screen(window));
    change_rows(200, 240, 30);
    ASSERT_TRUE(present());
    EXPECT_TRUE(window_shows_the_screen(window));

    host_key(SDL_SCANCODE_F11);
    ASSERT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    change_rows(0, 10, 60);
    ASSERT_TRUE(present());
    EXPECT_TRUE(window_shows_the_screen(window));
}

// The display-less driver's desktop is 1024 × 768: in full screen the
// picture stands at scale 1 between bars of 192 and 144 pixels.
TEST_F(HostPointer, FullScreenMapsTheDesktopOntoThePicture) {
    host_key(SDL_SCANCODE_F11);
    ASSERT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    host_moves_to(192 + 639, 144 + 479);
    EXPECT_EQ(system_pointer.x, 639);
    EXPECT_EQ(system_pointer.y, 479);
    EXPECT_FALSE(host_pointer_shown());
    host_moves_to(100, 144 + 20);
    EXPECT_EQ(system_pointer.x, 0);
    EXPECT_EQ(system_pointer.y, 20);
    EXPECT_TRUE(host_pointer_shown());

    // Back in the window of 640 × 480 it opened with on that desktop.
    host_key(SDL_SCANCODE_F11);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    host_moves_to(3, 4);
    EXPECT_EQ(system_pointer.x, 3);
    EXPECT_EQ(system_pointer.y, 4);
    EXPECT_FALSE(host_pointer_shown());
}

// The host pointer stands still while the window changes size under it.
TEST_F(HostPointer, ResizingMovesThePictureUnderAStillHostPointer) {
    resize(640, 480);
    host_moves_to(100, 100);
    ASSERT_EQ(system_pointer.x, 100);
    ASSERT_FALSE(host_pointer_shown());

    resize(1400, 1000);  // scale 2 from (60, 20)
    EXPECT_EQ(system_pointer.x, 20);
    EXPECT_EQ(system_pointer.y, 40);
    EXPECT_FALSE(host_pointer_shown());

    resize(900, 500);  // scale 1 from (130, 10): (100, 100) is over the left bar
    EXPECT_EQ(system_pointer.x, 0);
    EXPECT_EQ(system_pointer.y, 90);
    EXPECT_TRUE(host_pointer_shown());
}

// Arrow keys as the system reads them, at scale 2 from (60, 20): over the
// picture the host pointer follows each nudge, also against the screen's
// edges, and a host move afterwards puts the system's pointer under it.
TEST_F(HostPointer, HostPointerFollowsArrowKeyNudges) {
    resize(1400, 1000);
    struct Nudge {
        SDL_Scancode key;
        uint8_t scan_code;
        int dx, dy;
    };
    const Nudge nudges[] = {{SDL_SCANCODE_RIGHT, 0x4D, 1, 0},
                            {SDL_SCANCODE_LEFT, 0x4B, -1, 0},
                            {SDL_SCANCODE_UP, 0x48, 0, -1},
                            {SDL_SCANCODE_DOWN, 0x50, 0, 1}};
    struct Spot {
        int x, y;  // screen pixel
    };
    for (Spot start : {Spot{100, 50}, Spot{0, 0}, Spot{639, 479}}) {
        for (const Nudge& nudge : nudges) {
            host_moves_to(60 + 2 * start.x, 20 + 2 * start.y);
            for (int i = 0; i < 3; ++i) {
                host_key(nudge.key);
                ASSERT_EQ(console_read_byte(), 0x00);
                ASSERT_EQ(console_read_byte(), nudge.scan_code);
                // What the system does with the key.
                system_pointer.x = std::clamp(system_pointer.x + nudge.dx, 0, 639);
                system_pointer.y = std::clamp(system_pointer.y + nudge.dy, 0, 479);
                push_host_input();  // ends the wait also where the host pointer stayed
                idle_wait();
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                EXPECT_EQ((x - 60) / 2, system_pointer.x) << "from " << start.x << ", " << start.y;
                EXPECT_EQ((y - 20) / 2, system_pointer.y) << "from " << start.x << ", " << start.y;
            }
            host_moves_to(60 + 2 * 300 + 1, 20 + 2 * 200 + 1);
            EXPECT_EQ(system_pointer.x, 300);
            EXPECT_EQ(system_pointer.y, 200);
        }
    }
}

}  // namespace

}  // namespace brimsett
