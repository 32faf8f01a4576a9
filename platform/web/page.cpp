// The browser page that stands for the monitor, the mouse and the keyboard
// of the DOS machine, and the end of the program.
//
// An adapter over the host core (platform/host/host_machine.h). The page's
// own script (glue.js) owns the canvas, the pointer events, the files kept
// in the browser's storage and the text screen. Nothing of the browser runs
// while the program runs: the page delivers input only while the program
// waits in idle_wait or in the console's waiting read, which yield to it
// (ASYNCIFY). What arrives goes to the core, which hands it on in the main
// flow as the program resumes, packets to the installed handler and keys to
// the console.
#include <brimsett/platform/web/page.h>

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include <brimsett/platform/host/frame.h>
#include <brimsett/platform/host/host_machine.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/machine_services.h>
#include <brimsett/platform/web/browser_keys.h>
#include <brimsett/platform/web/page_events.h>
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
// Whether a key press (KeyboardEvent.key) is the program's, not the page's own.
EM_JS(bool, page_key_is_programs, (const char* key),
      { return BrimsettPage.keyIsPrograms(UTF8ToString(key)); });
// Whether the page gives Tab to the program (data-takes-tab on #page).
EM_JS(bool, page_tab_is_programs, (), { return BrimsettPage.tabIsPrograms(); });

namespace brimsett {

namespace {

struct Page {
    bool started = false;
    bool frame_requested = false;  // an animation frame is asked for and not yet come
    bool frame_due = false;        // the animation frame came: put what changed
    FrameChanges unput;            // rectangles converted since the last put
};

Page page;

// Converts what changed and adds its rectangles to those waiting for the
// animation frame.
void convert_changes() {
    FrameChanges changes = update_host_frame();
    page.unput.insert(page.unput.end(), changes.begin(), changes.end());
}

// ---- The picture ---------------------------------------------------------------

// At the animation frame: puts every rectangle that changed since the last one.
void put_frame() {
    page.frame_due = false;
    if (!host_picture_shown()) return;
    convert_changes();
    if (page.unput.empty()) return;
    page_put_rects(host_frame().pixels, page.unput.data(), static_cast<int>(page.unput.size()));
    page.unput.clear();
}

// Between animation frames: asks for one when the picture changed. The
// rectangles converted here wait for the frame; once it is asked for, the
// comparison is left to the frame itself.
void ask_for_frame_if_changed() {
    if (!host_picture_shown() || page.frame_requested) return;
    convert_changes();
    if (page.unput.empty()) return;
    page.frame_requested = true;
    page_request_frame();
}

void show_picture(bool shown) {
    page_show_picture(shown);
}

// ---- Input -------------------------------------------------------------------------

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
    if (!page_key_is_programs(event->key)) return EM_FALSE;
    BrowserKeyPress press;
    press.code = event->code;
    press.key = event->key;
    press.shift = event->shiftKey != 0;
    press.ctrl = event->ctrlKey != 0;
    press.alt = event->altKey != 0;
    press.meta = event->metaKey != 0;
    press.tab_is_programs = page_tab_is_programs();
    BrowserKeyAction action = page_key_down(press);
    // The page's full screen must be asked for while the key's event is handled.
    if (action.toggle_fullscreen && !event->repeat) page_toggle_fullscreen();
    if (!action.console.empty()) page_wake();
    return action.prevent_default ? EM_TRUE : EM_FALSE;
}

// Starts with the first BIOS call: the keys, which the page takes wherever
// its focus is, as long as they are the program's.
void start_page() {
    if (page.started) return;
    page.started = true;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                    on_key_down);
}

void on_bios_call(const char*) {
    start_page();
}

// Waits for the page; the core then takes what it brought.
void wait_for_host() {
    start_page();
    ask_for_frame_if_changed();
    if (!host_input_waiting() && !page.frame_due) page_wait_for_host();
    take_changed_files();
    if (page.frame_due) put_frame();
}

// Nothing waits for the page between the program's waits: it delivers input
// only while the program yields to it.
void poll() {}

// The system nudges its pointer for an arrow key; the browser's own pointer
// can't be moved, and the next pointer event puts the system's under it
// again.
void pointer_nudged() {}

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

// ---- Exit -------------------------------------------------------------------------------

// The page shows what the program printed in place of the canvas; the
// program, its stack and its memory stay as they are, never resumed.
void end_program(int status) {
    std::fflush(stdout);
    page_end(status);
    page_halt();
    __builtin_unreachable();
}

void start();

const HostAdapter& page_adapter() {
    static const HostAdapter adapter = {
        "web", start, on_bios_call, show_picture, poll, wait_for_host, wait_for_host,
        pointer_nudged, keep_title, keep_close_handler, end_program,
        true,  // a canvas's image data is R, G, B, A bytes
    };
    return adapter;
}

void start() {
    start_host_core(page_adapter());
}

}  // namespace

const MachineServices& web_machine() {
    static const MachineServices machine = [] {
        MachineServices m = host_machine(page_adapter());
        m.files = page_files();
        m.kept_state = page_kept_state_services();
        return m;
    }();
    return machine;
}

}  // namespace brimsett

// ---- What the page's script calls ------------------------------------------------------
// Exported under their C names, outside the toolkit's namespace. The pointer
// events come in through page_pointer_event (page_events.h).

// The animation frame asked for has come.
extern "C" EMSCRIPTEN_KEEPALIVE void page_animation_frame() {
    brimsett::page.frame_requested = false;
    brimsett::page.frame_due = true;
}

// A key typed into the page's own text input (typing.js, a touch screen's
// keyboard), as KeyboardEvent.code and .key would name it, with Shift held
// or not: it reaches the program as the same key pressed on the page would,
// Tab included. The script first writes the two names where
// page_typed_key_name (0 for the code, 1 for the key) says, each in UTF-8 of
// at most 31 bytes and a zero byte.
static char typed_names[2][32];

extern "C" EMSCRIPTEN_KEEPALIVE char* page_typed_key_name(int which) {
    return typed_names[which == 0 ? 0 : 1];
}

extern "C" EMSCRIPTEN_KEEPALIVE void page_typed_key(int shift) {
    brimsett::BrowserKeyPress press;
    press.code = typed_names[0];
    press.key = typed_names[1];
    press.shift = shift != 0;
    press.tab_is_programs = true;
    if (!brimsett::page_key_down(press).console.empty()) page_wake();
}
