// The browser page that stands for the monitor, the mouse and the keyboard
// of the DOS machine, and the end of the program.
//
// The page's own script (glue.js) owns the canvas, the pointer events, the
// files kept in the browser's storage and the text screen; this side keeps
// the machine's state. Nothing of the browser runs while the program runs:
// the page delivers input only while the program waits in idle_wait or in
// the console's waiting read, which yield to it (ASYNCIFY). What arrives is
// queued and handed on in the main flow as the program resumes, packets to
// the installed handler and keys to the console.
#include <brimsett/platform/web/page.h>

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <deque>
#include <vector>

#include <brimsett/platform/host/frame.h>
#include <brimsett/platform/host/host_services.h>
#include <brimsett/platform/host/pointer_packets.h>
#include <brimsett/platform/host/pointing_device.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/video_card.h>
#include <brimsett/platform/web/browser_keys.h>
#include <brimsett/platform/web/page_files.h>

// ---- The page's script -------------------------------------------------------------

// Yields to the browser until the page has something for the program: an
// input event or the animation frame asked for. No timer is set: with
// nothing due it waits as long as nothing happens.
EM_ASYNC_JS(void, page_wait_for_host, (), { await BrimsettPage.waitForHost(); });
// Yields to the browser for good: the program has ended.
EM_ASYNC_JS(void, page_halt, (), { await new Promise(() => {}); });
EM_JS(void, page_wake, (), { BrimsettPage.wake(); });
// Asks for one animation frame, unless one is asked for already.
EM_JS(void, page_request_frame, (), { BrimsettPage.requestFrame(); });
// Puts the count rectangles at rects (FrameRect records: x, y, width, height
// as 32-bit words) of the 640-pixel RGBA picture at pixels on the canvas.
EM_JS(void, page_put_rects, (const uint32_t* pixels, const brimsett::FrameRect* rects, int count),
      { BrimsettPage.putRects(pixels, rects, count); });
EM_JS(void, page_show_picture, (bool shown), { BrimsettPage.showPicture(shown); });
EM_JS(void, page_toggle_fullscreen, (), { BrimsettPage.toggleFullscreen(); });
EM_JS(void, page_end, (int status), { BrimsettPage.end(status); });
EM_JS(void, page_set_title, (const char* title), { document.title = UTF8ToString(title); });

namespace brimsett {

namespace {

// A pointer position and buttons as the page reported them.
struct PointerState {
    int x, y;         // screen pixels, may lie off the screen while captured
    uint8_t buttons;  // bit 0 left (or a finger), bit 1 right, bit 2 middle
};

struct Page {
    bool started = false;
    Frame* frame = nullptr;
    bool shown = false;            // a VESA mode is set
    bool frame_requested = false;  // an animation frame is asked for and not yet come
    bool frame_due = false;        // the animation frame came: put what changed
    FrameChanges unput;            // rectangles converted since the last put

    PointerReport report;
    std::deque<PointerState> pointer;  // as the page reported them, oldest first
    std::vector<PointerPacket> packets;

    std::deque<uint8_t> console;
    bool scan_code_next = false;  // the byte read last was 0, an extended key's first
};

Page page;

// Converts what changed and adds its rectangles to those waiting for the
// animation frame.
void convert_changes() {
    FrameChanges changes = update_frame(*page.frame, video_card_memory(),
                                        video_card_bytes_per_scan_line(), video_card_dac());
    page.unput.insert(page.unput.end(), changes.begin(), changes.end());
}

// ---- The picture ---------------------------------------------------------------

// At the animation frame: puts every rectangle that changed since the last one.
void put_frame() {
    page.frame_due = false;
    if (!page.shown) return;
    convert_changes();
    if (page.unput.empty()) return;
    page_put_rects(page.frame->pixels, page.unput.data(), static_cast<int>(page.unput.size()));
    page.unput.clear();
}

// Between animation frames: asks for one when the picture changed. The
// rectangles converted here wait for the frame; once it is asked for, the
// comparison is left to the frame itself.
void ask_for_frame_if_changed() {
    if (!page.shown || page.frame_requested) return;
    convert_changes();
    if (page.unput.empty()) return;
    page.frame_requested = true;
    page_request_frame();
}

void on_mode_change(uint16_t mode) {
    bool graphics = mode >= 0x0100;
    if (graphics == page.shown) return;
    page.shown = graphics;
    if (graphics) page.frame->valid = false;  // the canvas shows nothing of this memory yet
    page_show_picture(graphics);
}

// ---- Input -------------------------------------------------------------------------

// Hands what the page reported to the machine, in the main flow. A press or
// a release is reported after the move to its place, in a packet of its own,
// so that it happens where the pointer (or the finger) is.
void take_host_input() {
    while (!page.pointer.empty()) {
        PointerState state = page.pointer.front();
        page.pointer.pop_front();
        if (!pointing_device_listening()) continue;
        page.packets.clear();
        report_pointer(page.report, state.x, state.y, page.report.buttons, page.packets);
        report_pointer(page.report, state.x, state.y, state.buttons, page.packets);
        deliver_packets(page.packets);
    }
    take_changed_files();
    if (page.frame_due) put_frame();
}

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
    BrowserKeyPress press;
    press.code = event->code;
    press.key = event->key;
    press.shift = event->shiftKey != 0;
    press.ctrl = event->ctrlKey != 0;
    press.alt = event->altKey != 0;
    press.meta = event->metaKey != 0;
    BrowserKeyAction action = browser_key_action(press);
    // The page's full screen must be asked for while the key's event is handled.
    if (action.toggle_fullscreen && !event->repeat) page_toggle_fullscreen();
    if (!action.console.empty()) {
        page.console.insert(page.console.end(), action.console.begin(), action.console.end());
        page_wake();
    }
    return action.prevent_default ? EM_TRUE : EM_FALSE;
}

// Starts with the first BIOS call: the picture's memory and the keys, which
// the canvas takes while it has the focus.
void start_page() {
    if (page.started) return;
    page.started = true;
    page.frame = new Frame;
    page.frame->byte_order_rgba = true;
    emscripten_set_keydown_callback("#screen", nullptr, EM_FALSE, on_key_down);
}

void on_bios_call(const char*) {
    start_page();
}

// Waits for the page, then takes what it brought.
void wait_for_host() {
    ask_for_frame_if_changed();
    if (page.pointer.empty() && page.console.empty() && !page.frame_due) page_wait_for_host();
    take_host_input();
}

// As the machine is installed: the page starts with the first BIOS call.
void start() {
    set_bios_call_hook(on_bios_call);
    set_mode_change_hook(on_mode_change);
}

}  // namespace

}  // namespace brimsett

// ---- What the page's script calls ------------------------------------------------------
// Exported under their C names, outside the toolkit's namespace.

// A pointer move, press or release over the canvas, in screen pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void page_pointer_event(int x, int y, int buttons) {
    brimsett::page.pointer.push_back({x, y, static_cast<uint8_t>(buttons & 0x07)});
}

// The animation frame asked for has come.
extern "C" EMSCRIPTEN_KEEPALIVE void page_animation_frame() {
    brimsett::page.frame_requested = false;
    brimsett::page.frame_due = true;
}

namespace brimsett {

namespace {

// ---- Console, interrupt 21h -----------------------------------------------------------

uint8_t key_waiting() {
    return page.console.empty() ? 0x00 : 0xFF;
}

uint8_t read_byte() {
    start_page();
    while (page.console.empty()) wait_for_host();
    uint8_t byte = page.console.front();
    page.console.pop_front();
    // The system nudges its pointer for an arrow key; the report follows, so
    // that the next pointer event puts the pointer under the browser's again.
    // The browser's own pointer can't be moved.
    if (page.scan_code_next) follow_arrow_key(page.report, byte);
    page.scan_code_next = !page.scan_code_next && byte == 0;
    return byte;
}

// ---- Desktop ----------------------------------------------------------------------------

// Closing the tab ends the page at once, with nothing left to do: the record
// is kept in the browser's storage as each write completes. So the page
// never asks the program to end, and the handler is not needed.
void keep_close_handler(CloseHandler) {}

// The program's name becomes the page's title, which the browser shows on
// the tab.
void keep_title(const char* title) {
    page_set_title(title);
}

void idle() {
    start_page();
    wait_for_host();
}

// ---- Exit -------------------------------------------------------------------------------

// The page shows what the program printed in place of the canvas; the
// program, its stack and its memory stay as they are, never resumed.
void end_program(int status) {
    std::fflush(stdout);
    page_end(status);
    page_halt();
    __builtin_unreachable();
}

}  // namespace

const MachineServices& web_machine() {
    static const MachineServices machine = [] {
        MachineServices m{};
        m.name = "web";
        m.start = start;
        m.video = video_card_bios();
        m.pointing_device = host_pointing_device();
        m.console = {key_waiting, read_byte};
        m.files = page_files();
        m.calendar_seconds = host_calendar_seconds;
        m.heap = host_heap();
        m.write_standard_output = host_write_standard_output;
        m.exit_program = end_program;
        m.desktop = {keep_title, keep_close_handler, idle};
        m.kept_state = page_kept_state_services();
        return m;
    }();
    return machine;
}

}  // namespace brimsett
