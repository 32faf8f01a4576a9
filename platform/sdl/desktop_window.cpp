// The desktop window that stands for the monitor, the mouse and the
// keyboard of the DOS machine.
//
// An adapter over the host core (platform/host/host_machine.h): the window
// opens when the card enters a VESA mode and closes when it goes back to a
// text mode. Host events are gathered only when the main flow asks for keys
// or idles; each becomes a host pointer position or console bytes for the
// core, which hands them to the system.
#include <brimsett/platform/sdl/desktop_window.h>

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <brimsett/platform/host/frame.h>
#include <brimsett/platform/host/host_machine.h>
#include <brimsett/platform/host/key_bytes.h>
#include <brimsett/platform/host/picture_layout.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/machine_services.h>
#include <brimsett/platform/port/video_card.h>
#include <brimsett/platform/sdl/desktop_diagnostics.h>

namespace brimsett {

namespace {

constexpr int LARGEST_START_SCALE = 3;
constexpr int FALLBACK_REFRESH_RATE = 60;  // when the display doesn't say

struct Desktop {
    bool started = false;
    bool available = false;  // the window and its surface could be had
    SDL_Window* window = nullptr;
    SDL_Surface* frame_surface = nullptr;  // the frame's pixels as an ARGB8888 surface
    // The window surface the picture was last shown on, and its size: a
    // different one needs the whole picture and the bars shown anew.
    SDL_Surface* shown_surface = nullptr;
    int shown_width = 0, shown_height = 0;
    std::vector<SDL_Rect> pushed;  // window pixels of the last present, as pushed
    Frame* frame = nullptr;        // the core's, once the window is there
    bool needs_present = false;  // exposed, resized or just shown
    bool host_pointer_shown = true;
    // Window size before full screen, put back on leaving it.
    int windowed_width = 0, windowed_height = 0;
    // Where the last host pointer event put the host pointer, in window
    // coordinates; false once it has left the window.
    bool host_pointer_in_window = false;
    int host_x = 0, host_y = 0;

    Uint64 refresh_ticks = 0;  // performance-counter ticks per display refresh
    Uint64 last_present = 0;   // performance counter at the last present
    unsigned long frames_presented = 0;
    Uint64 last_pump_ms = 0;
    // Host input was handed to the machine (packets, console bytes, a close
    // request) since the last idle wait returned. The system takes it in
    // the loop turn after the gathering, so the next idle wait must not
    // block on it.
    bool input_handed_over = false;

    uint8_t buttons = 0;  // host buttons held, in packet bits

    CloseHandler close_handler = nullptr;
    std::string title = "brimsett";  // of the window and of the messages on standard error
};

Desktop desktop;

void note_termination(int);

// Puts our handler back on SIGINT and SIGTERM wherever SDL left the default.
void catch_termination_where_unhandled() {
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action;
        sigaction(signal, nullptr, &action);
        if (action.sa_handler == SIG_DFL) std::signal(signal, note_termination);
    }
}

void give_up(const char* what) {
    std::fprintf(stderr, "%s: %s: %s\n", desktop.title.c_str(), what, SDL_GetError());
    if (desktop.window != nullptr) SDL_DestroyWindow(desktop.window);
    desktop.window = nullptr;
    SDL_Quit();  // which takes SDL's signal handlers down
    catch_termination_where_unhandled();
    // Without a monitor there is no VESA BIOS to speak of.
    VideoCardSettings absent;
    absent.bios_present = false;
    reset_video_card(absent);
}

int start_scale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    int fits = std::min(usable.w / FRAME_WIDTH, usable.h / FRAME_HEIGHT);
    return std::max(1, std::min(LARGEST_START_SCALE, fits));
}

// SDL's drivers that draw nowhere: for tests, and taken only when
// SDL_VIDEODRIVER names them.
bool draws_nowhere(const char* driver) {
    for (const char* test_driver : {"dummy", "evdev", "offscreen"})
        if (SDL_strcasecmp(driver, test_driver) == 0) return true;
    return false;
}

// Starts SDL's video on a driver that shows a window. When SDL_VIDEODRIVER
// names drivers, SDL takes the first of them that starts. Otherwise SDL would
// fall back to its offscreen driver where no display can be had (no X
// server, no Wayland compositor), and the game would run unseen for ever; so
// the drivers are tried one by one in SDL's own order, without those that
// draw nowhere. The error left behind names every driver that failed.
bool start_video_driver() {
    const char* named = SDL_getenv("SDL_VIDEODRIVER");
    if (named != nullptr && named[0] != '\0') return SDL_Init(SDL_INIT_VIDEO) == 0;
    std::string reasons;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (draws_nowhere(driver)) continue;
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
        reasons += (reasons.empty() ? "" : "; ") + std::string(SDL_GetError());
    }
    SDL_SetError("%s",
                 reasons.empty() ? "SDL has no video driver that shows a window" : reasons.c_str());
    return false;
}

// Starts SDL's video with SDL's own handlers of SIGINT and SIGTERM in place
// of ours: SDL turns the signal into a quit event, which also ends a wait
// for host input that has no timeout, where a flag of ours would go unseen
// until the next input. SDL installs its handlers only where none is set,
// so ours are taken down for the start, with both signals blocked so that
// none takes its default action in between; one that came meanwhile is
// delivered to SDL's handler once they are unblocked. Where SDL fails to
// start, or is told by its environment to leave signals alone, ours are put
// back; a wait with no timeout then sees the request with the next input.
bool start_host_library() {
    sigset_t termination, previous;
    sigemptyset(&termination);
    sigaddset(&termination, SIGINT);
    sigaddset(&termination, SIGTERM);
    sigprocmask(SIG_BLOCK, &termination, &previous);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    bool started = start_video_driver();
    catch_termination_where_unhandled();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return started;
}

// Brings up the host's video on the first use of the machine. The window is
// made at once but stays hidden until a VESA mode is set, so that a refusal
// in text mode never flashes one, while a host that can't give a window is
// known before the system asks for the BIOS.
void start_host_video() {
    if (desktop.started) return;
    desktop.started = true;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!start_host_library()) return give_up("no window can be opened");
    // The picture goes straight into the window's own surface, scaled by the
    // backend and pushed row band by row band, with no renderer: SDL's
    // OpenGL renderer takes most of the start to load its driver (on a host
    // without a GPU, a whole software rasteriser), and presenting only the
    // rows that changed costs less than any renderer's whole-window present.
    // On X11 SDL would still back the surface with a renderer's texture
    // unless told not to; drivers that have no surface of their own (such as
    // Wayland's) keep that as the only way to one.
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int scale = start_scale();
    desktop.window = SDL_CreateWindow(
        desktop.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, FRAME_WIDTH * scale,
        FRAME_HEIGHT * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (desktop.window == nullptr) return give_up("no window can be opened");
    // Never smaller than the picture.
    SDL_SetWindowMinimumSize(desktop.window, FRAME_WIDTH, FRAME_HEIGHT);
    if (SDL_GetWindowSurface(desktop.window) == nullptr)
        return give_up("no surface for the picture");

    SDL_DisplayMode mode;
    int rate = FALLBACK_REFRESH_RATE;
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) rate = mode.refresh_rate;
    desktop.refresh_ticks = SDL_GetPerformanceFrequency() / static_cast<Uint64>(rate);
    desktop.frame = &host_frame();
    desktop.frame_surface = SDL_CreateRGBSurfaceWithFormatFrom(
        desktop.frame->pixels, FRAME_WIDTH, FRAME_HEIGHT, 32, FRAME_WIDTH * sizeof(uint32_t),
        SDL_PIXELFORMAT_ARGB8888);
    if (desktop.frame_surface == nullptr) return give_up("no surface for the picture");
    SDL_StartTextInput();
    // SDL is deliberately not shut down at exit: destroying the window there
    // races the wake-up event SDL sends it over its second X connection, and
    // the X error that follows would turn a clean Exit into status 1. The
    // window is hidden once the text mode is back, and the host takes the
    // window and the connection down with the process.
    desktop.available = true;
}

void show_host_pointer(bool show) {
    if (show == desktop.host_pointer_shown) return;
    desktop.host_pointer_shown = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// ---- The picture ---------------------------------------------------------------

// Shows the changed rectangles of the frame in the window, or, on a window
// surface other than the last one shown on, the whole picture and the bars
// around it. Where the surface holds the frame's own pixel layout and the
// whole picture, each rectangle is scaled straight into it; otherwise SDL's
// scaling blit converts and clips it. Only the rectangles are pushed.
void show_changes(FrameChanges changes) {
    SDL_Surface* surface = SDL_GetWindowSurface(desktop.window);
    if (surface == nullptr) return;
    bool whole = surface != desktop.shown_surface || surface->w != desktop.shown_width ||
                 surface->h != desktop.shown_height;
    if (whole) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        changes = {{0, 0, FRAME_WIDTH, FRAME_HEIGHT}};
    }
    if (changes.empty()) return;
    PictureLayout layout = layout_picture(surface->w, surface->h, PictureFit::whole_scale);
    Uint32 format = surface->format->format;
    bool same_layout = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
    SDL_Rect all{0, 0, surface->w, surface->h};
    desktop.pushed.clear();
    for (const FrameRect& rect : changes) {
        SDL_Rect target{layout.x + rect.x * layout.scale, layout.y + rect.y * layout.scale,
                        rect.width * layout.scale, rect.height * layout.scale};
        bool inside = target.x >= 0 && target.y >= 0 && target.x + target.w <= surface->w &&
                      target.y + target.h <= surface->h;
        if (same_layout && inside && !SDL_MUSTLOCK(surface)) {
            auto* pixels = static_cast<uint8_t*>(surface->pixels);
            scale_frame_rect(*desktop.frame, rect, layout.scale,
                             pixels + std::size_t(target.y) * std::size_t(surface->pitch) +
                                 std::size_t(target.x) * sizeof(uint32_t),
                             std::size_t(surface->pitch));
        } else {
            SDL_Rect source{rect.x, rect.y, rect.width, rect.height};
            SDL_BlitScaled(desktop.frame_surface, &source, surface, &target);
        }
        SDL_Rect shown;
        if (SDL_IntersectRect(&target, &all, &shown)) desktop.pushed.push_back(shown);
    }
    if (whole) {
        SDL_UpdateWindowSurface(desktop.window);
        desktop.pushed = {all};
    } else if (!desktop.pushed.empty()) {
        SDL_UpdateWindowSurfaceRects(desktop.window, desktop.pushed.data(),
                                     static_cast<int>(desktop.pushed.size()));
    }
    desktop.shown_surface = surface;
    desktop.shown_width = surface->w;
    desktop.shown_height = surface->h;
}

// Converts the rectangles that changed and shows them, unless nothing changed or
// the last present was less than one display refresh ago; what
// is held back then goes with a later call. Returns the milliseconds until
// a held-back present may go, rounded up, or -1 when none was held back.
int present_if_changed() {
    if (!desktop.available || !host_picture_shown()) return -1;
    Uint64 now = SDL_GetPerformanceCounter();
    Uint64 since = now - desktop.last_present;
    if (desktop.frames_presented != 0 && since < desktop.refresh_ticks) {
        Uint64 frequency = SDL_GetPerformanceFrequency();
        return static_cast<int>(((desktop.refresh_ticks - since) * 1000 + frequency - 1) /
                                frequency);
    }
    FrameChanges changes = update_host_frame();
    if (changes.empty() && !desktop.needs_present) return -1;
    // Exposed, resized or just shown: the whole picture again.
    if (desktop.needs_present) desktop.shown_surface = nullptr;
    show_changes(changes);
    desktop.needs_present = false;
    desktop.last_present = now;
    ++desktop.frames_presented;
    return -1;
}

void show_picture(bool graphics) {
    if (!desktop.available) return;
    if (graphics) {
        desktop.needs_present = true;
        SDL_ShowWindow(desktop.window);
        SDL_RaiseWindow(desktop.window);
    } else {
        SDL_CaptureMouse(SDL_FALSE);
        show_host_pointer(true);
        SDL_HideWindow(desktop.window);
    }
}

// ---- Host events -------------------------------------------------------------------

// Where the picture lies in the window. Window coordinates (those of host
// pointer events) and drawable pixels differ on high-density displays.
struct WindowMapping {
    int window_width = 0, window_height = 0;  // window coordinates
    int width = 0, height = 0;                // drawable pixels
    PictureLayout layout;                     // in drawable pixels
};

bool window_mapping(WindowMapping& mapping) {
    SDL_GetWindowSize(desktop.window, &mapping.window_width, &mapping.window_height);
    SDL_GetWindowSizeInPixels(desktop.window, &mapping.width, &mapping.height);
    if (mapping.window_width <= 0 || mapping.window_height <= 0 || mapping.width <= 0 ||
        mapping.height <= 0)
        return false;
    mapping.layout = layout_picture(mapping.width, mapping.height, PictureFit::whole_scale);
    return true;
}

// Reports the host pointer at the screen pixel under window position (x, y),
// with the buttons held.
void pointer_at(int x, int y) {
    desktop.host_pointer_in_window = true;
    desktop.host_x = x;
    desktop.host_y = y;
    WindowMapping mapping;
    if (!window_mapping(mapping)) return;
    ScreenPoint point = screen_point(mapping.layout, x * mapping.width / mapping.window_width,
                                     y * mapping.height / mapping.window_height);
    show_host_pointer(!point.on_picture);
    host_pointer(point.x, point.y, desktop.buttons);
}

// The system has moved its pointer by an arrow key's nudge, and the report
// with it. The host pointer is moved to follow while it is over the picture
// (hidden there, so the player sees only the system's pointer): the nudge then
// stays where the player put it, and the next move of the mouse goes on from
// there. Over the bars or outside the window the host pointer is the
// player's and stays put; so it does where the host can't move it (Wayland).
// There the next host move brings the system's pointer back under the
// host's, since the report knows of the nudge. The move's own motion event
// lands on the reported pixel and sends nothing.
void follow_nudge_with_host_pointer() {
    WindowMapping mapping;
    if (desktop.host_pointer_shown || !window_mapping(mapping)) return;
    const PointerReport& report = host_pointer_report();
    DrawablePoint point = drawable_point(mapping.layout, report.x, report.y);
    SDL_WarpMouseInWindow(desktop.window, point.x * mapping.window_width / mapping.width,
                          point.y * mapping.window_height / mapping.height);
}

uint8_t button_bit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0x01;
        case SDL_BUTTON_RIGHT:
            return 0x02;
        case SDL_BUTTON_MIDDLE:
            return 0x04;
        default:
            return 0;
    }
}

HostKeyModifiers modifiers_of(Uint16 mod) {
    HostKeyModifiers modifiers;
    modifiers.shift = (mod & KMOD_SHIFT) != 0;
    modifiers.ctrl = (mod & KMOD_CTRL) != 0;
    modifiers.alt = (mod & KMOD_LALT) != 0;
    modifiers.num_lock = (mod & KMOD_NUM) != 0;
    return modifiers;
}

// Leaving full screen puts the window's size back as it was. A window
// manager does so by itself, but without one (a bare X server, SDL's
// display-less drivers) SDL would keep the desktop's size as the window's
// while the window itself is back to its old size, and the host pointer would
// then be mapped onto the picture as if it were still in full screen.
void toggle_fullscreen() {
    Uint32 flags = SDL_GetWindowFlags(desktop.window);
    bool fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (fullscreen) {
        SDL_SetWindowFullscreen(desktop.window, 0);
        if (desktop.windowed_width > 0)  // full screen came from F11, not from elsewhere
            SDL_SetWindowSize(desktop.window, desktop.windowed_width, desktop.windowed_height);
    } else {
        SDL_GetWindowSize(desktop.window, &desktop.windowed_width, &desktop.windowed_height);
        SDL_SetWindowFullscreen(desktop.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    desktop.needs_present = true;
}

void end_program(int status);

// Closing the window, SIGINT and SIGTERM ask the program to end. Before the application has said
// how, the program simply ends.
void request_close() {
    if (desktop.close_handler != nullptr)
        desktop.close_handler();
    else
        end_program(0);
}

// Every host event the machine cares about is turned into machine input here.
void handle_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            request_close();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                    desktop.needs_present = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    desktop.needs_present = true;
                    // The picture moved under a host pointer that stood
                    // still: the system's pointer goes to the pixel now
                    // under it, and it is hidden or shown for what it is over.
                    if (host_picture_shown() && desktop.host_pointer_in_window)
                        pointer_at(desktop.host_x, desktop.host_y);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    desktop.host_pointer_in_window = false;
                    show_host_pointer(true);
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (host_picture_shown()) pointer_at(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            uint8_t bit = button_bit(event.button.button);
            if (event.type == SDL_MOUSEBUTTONDOWN)
                desktop.buttons |= bit;
            else
                desktop.buttons &= static_cast<uint8_t>(~bit);
            // Held buttons keep the host pointer ours, so a release outside
            // the window still arrives.
            SDL_CaptureMouse(desktop.buttons != 0 ? SDL_TRUE : SDL_FALSE);
            if (host_picture_shown()) pointer_at(event.button.x, event.button.y);
            break;
        }
        case SDL_KEYDOWN: {
            HostKeyModifiers modifiers = modifiers_of(event.key.keysym.mod);
            int usage = event.key.keysym.scancode;
            if (toggles_fullscreen(usage, modifiers)) {
                if (!event.key.repeat) toggle_fullscreen();
                break;
            }
            host_console_key(console_bytes_for_key(usage, modifiers));
            break;
        }
        case SDL_TEXTINPUT: {
            // Ctrl and Alt combinations arrive as keys; their text is not typed.
            if (SDL_GetModState() & (KMOD_CTRL | KMOD_LALT)) break;
            std::vector<uint8_t> bytes;
            console_bytes_for_text(event.text.text, bytes);
            host_console_bytes(bytes.data(), bytes.size());
            break;
        }
        default:
            break;
    }
}

// Set by SIGINT and SIGTERM, from the program's start on; read and cleared
// only in the main flow.
volatile std::sig_atomic_t termination_requested = 0;

void note_termination(int) {
    termination_requested = 1;
}

void pump_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle_event(event);
        desktop.input_handed_over = true;
    }
    desktop.last_pump_ms = SDL_GetTicks64();
    if (termination_requested != 0) {
        termination_requested = 0;
        request_close();
        desktop.input_handed_over = true;
    }
}

// Waits up to timeout_ms for host input, or with -1 until it arrives, then
// takes all that came.
void wait_for_events(int timeout_ms) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms)) handle_event(event);
    pump_events();
}

void on_bios_call(const char*) {
    start_host_video();
}

// As the machine is installed. SIGINT and SIGTERM are caught from the start,
// not only once the host library is up: during start-up (the font alone
// takes a while to read) their default action would kill the program
// outright. Their handler only notes the request; the first gathering of
// host events acts on it as on closing the window, so the program ends as
// Exit ends it. Once the host library is up its own handlers take over
// (start_host_library).
const HostAdapter& desktop_adapter();

void start() {
    start_host_core(desktop_adapter());
    std::signal(SIGINT, note_termination);
    std::signal(SIGTERM, note_termination);
}

// ---- Console, interrupt 21h -----------------------------------------------------------

// Events are pumped at most about once a millisecond.
void poll() {
    start_host_video();
    if (desktop.available && SDL_GetTicks64() != desktop.last_pump_ms) {
        pump_events();
        present_if_changed();
    }
}

void wait() {
    start_host_video();
    if (!desktop.available) {
        // Without a window the terminal is the console.
        int byte = std::getchar();
        uint8_t read = byte == EOF ? 0x1A : static_cast<uint8_t>(byte);
        host_console_bytes(&read, 1);
        return;
    }
    int present_due_ms = present_if_changed();
    wait_for_events(present_due_ms);
}

// ---- Desktop ----------------------------------------------------------------------------

void keep_close_handler(CloseHandler handler) {
    desktop.close_handler = handler;
}

void keep_title(const char* title) {
    desktop.title = title;
}

// Blocks with no timeout when no present is held back and the machine has
// taken all the host input there was: the program then costs nothing until
// the user does something.
void idle() {
    start_host_video();
    if (!desktop.available) return;
    int present_due_ms = present_if_changed();
    wait_for_events(desktop.input_handed_over ? 0 : present_due_ms);
    desktop.input_handed_over = false;
}

// ---- Exit ---------------------------------------------------------------------------

// The program ends as the host's C library ends it.
void end_program(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

// ---- Kept state ---------------------------------------------------------------------

// The desktop keeps nothing from one run to the next: its program ends only
// when the person asks it to, and then deliberately.
void keep_nothing(const uint8_t*, std::size_t) {}
std::size_t nothing_kept(uint8_t*, std::size_t) {
    return 0;
}

const HostAdapter& desktop_adapter() {
    static const HostAdapter adapter = {
        "sdl", start, on_bios_call, show_picture, poll, wait, idle,
        follow_nudge_with_host_pointer, keep_title, keep_close_handler, end_program,
        false,  // SDL's surfaces take ARGB words
    };
    return adapter;
}

}  // namespace

const MachineServices& sdl_machine() {
    static const MachineServices machine = [] {
        MachineServices m = host_machine(desktop_adapter());
        m.kept_state = {keep_nothing, nothing_kept};
        return m;
    }();
    return machine;
}

bool desktop_window_shown() {
    return desktop.available && host_picture_shown();
}

unsigned long desktop_frames_presented() {
    return desktop.frames_presented;
}

std::vector<DesktopRect> desktop_last_present() {
    std::vector<DesktopRect> rects;
    for (const SDL_Rect& r : desktop.pushed) rects.push_back({r.x, r.y, r.w, r.h});
    return rects;
}

uint32_t desktop_frame_pixel(int x, int y) {
    if (desktop.frame == nullptr || x < 0 || x >= FRAME_WIDTH || y < 0 || y >= FRAME_HEIGHT)
        return 0;
    return desktop.frame->pixels[y * FRAME_WIDTH + x];
}

}  // namespace brimsett
