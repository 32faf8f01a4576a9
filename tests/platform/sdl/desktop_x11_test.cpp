// The desktop backend on a real X server (an Xvfb of the test's own): while
// a host button is held the backend captures the host mouse, so that a
// release outside the window still arrives, and it lets go on the release.
// The display-less drivers can't capture, so this needs an X server.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <brimsett/platform/desktop.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/bios.h>
#include <brimsett/platform/sdl/desktop_window.h>

// Under LeakSanitizer: libdbus, which SDL's X11 video brings up, keeps
// allocations of its own to the end. The backend's own leaks are found by
// the suite on the display-less driver.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace brimsett {

namespace {

// Starts the tests' X server (scripts/x-server, which picks a display
// number of its own) for the process and points the backend at it; the
// server ends with the process's tests.
class OwnXServer : public testing::Environment {
   public:
    void SetUp() override {
        install_machine(sdl_machine());
        int display_pipe[2];
        if (pipe(display_pipe) != 0) return;
        server_ = fork();
        if (server_ == 0) {
            dup2(display_pipe[1], STDOUT_FILENO);
            close(display_pipe[0]);
            close(display_pipe[1]);
            execl(X_SERVER_SCRIPT, X_SERVER_SCRIPT, "1280x1024", static_cast<char*>(nullptr));
            _exit(126);
        }
        close(display_pipe[1]);
        // The script prints the display once the server takes connections,
        // and gives up by itself after a while.
        std::string display;
        char c;
        while (server_ > 0 && read(display_pipe[0], &c, 1) == 1 && c != '\n') display += c;
        close(display_pipe[0]);
        if (display.empty()) {
            int status = 0;
            if (server_ > 0) waitpid(server_, &status, 0);
            installed_ = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
            server_ = -1;
            return;
        }
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        running_ = true;
    }
    void TearDown() override {
        if (server_ <= 0) return;
        kill(server_, SIGTERM);
        waitpid(server_, nullptr, 0);
    }
    static bool running() { return running_; }
    static bool installed() { return installed_; }

   private:
    pid_t server_ = -1;
    static bool running_;
    static bool installed_;
};
bool OwnXServer::running_ = false;
bool OwnXServer::installed_ = true;
testing::Environment* const x_server = testing::AddGlobalTestEnvironment(new OwnXServer);

// An event of no meaning to the machine, which ends an idle wait.
void idle_once() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
    idle_wait();
}

void push_button(SDL_Window* window, Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = 100;
    event.button.y = 100;
    SDL_PushEvent(&event);
    idle_once();
}

bool captured(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_CAPTURE) != 0;
}

TEST(DesktopOnX, HostMouseIsCapturedWhileAButtonIsHeld) {
    if (!OwnXServer::installed()) GTEST_SKIP() << "Xvfb is not installed: no X server to test on";
    ASSERT_TRUE(OwnXServer::running()) << "Xvfb did not start";
    set_desktop_title("Tarvolin");
    uint8_t info[256];
    ASSERT_EQ(vbe_controller_info(info), 0x004F) << "no window on the X server";
    ASSERT_EQ(vbe_set_mode(0x0101), 0x004F);
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    ASSERT_STREQ(SDL_GetWindowTitle(window), "Tarvolin");
    // The host captures the mouse for the window that has the keyboard; with
    // no window manager to give it, the window takes it itself.
    for (int i = 0; i < 300 && SDL_GetKeyboardFocus() != window; ++i) {
        SDL_SetWindowInputFocus(window);
        SDL_Delay(10);
        idle_once();
    }
    ASSERT_EQ(SDL_GetKeyboardFocus(), window) << "the window never got the keyboard";
    EXPECT_FALSE(captured(window));

    push_button(window, SDL_MOUSEBUTTONDOWN);
    EXPECT_TRUE(captured(window)) << "a held button does not capture the mouse";
    push_button(window, SDL_MOUSEBUTTONUP);
    EXPECT_FALSE(captured(window)) << "the release does not let the mouse go";

    // Going back to the text mode lets go of a mouse held when it came.
    push_button(window, SDL_MOUSEBUTTONDOWN);
    ASSERT_TRUE(captured(window));
    ASSERT_EQ(vbe_set_mode(0x03), 0x004F);
    EXPECT_FALSE(captured(window));
}

}  // namespace

}  // namespace brimsett
