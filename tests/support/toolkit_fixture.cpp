/*
 * Writes the picture, border and font files a suite needs, starts the window system, then plays
 * the user's hand and reads the screen back. Input goes out as packets that carry relative steps,
 * so the position and button kept here must follow each packet sent; start_window_system first
 * brings both to a known state. The input helpers end in deliver_messages, which dispatches until
 * the queue is empty unless a WhileBusy scope holds it back. The screen checks read the test
 * double's pixels, and text_shown undoes the coding that write_test_font puts into its glyphs.
 */
#include "support/toolkit_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <brimsett/gfx/display.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/widgets/desktop.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/message.h>
#include <brimsett/win/paint.h>

namespace brimsett {

namespace {

// Where the packets sent here took the pointer, and the left button as they
// hold it.
int16_t at_x = 0;
int16_t at_y = 0;
// Must be 0 or 1, as send_step ors it into the packet's first byte, where bit 0 is the left
// button.
uint16_t left = 0;

// dx must lie in -128 to 127 and dy in -127 to 127: a dy of -128 negates to 128, whose byte reads
// as -128 again, a step the wrong way.
void send_step(int dx, int dy) {
    // The device's Y grows upward.
    fake_send_packet(static_cast<uint8_t>(0x08 | left), static_cast<uint8_t>(dx),
                     static_cast<uint8_t>(-dy));
}

}  // namespace

// ---- Files ---------------------------------------------------------------------

void write_bmp_file(const std::string& host_path, int width, int height,
                    const std::function<uint8_t(int c, int r)>& pixel) {
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) / 4 * 4 = 8.
    int row_bytes = (width + 3) / 4 * 4;
    std::vector<uint8_t> file;
    auto put16 = [&](uint32_t v) {
        file.push_back(static_cast<uint8_t>(v));
        file.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    file.push_back('B');
    file.push_back('M');
    put32(54 + 1024 + row_bytes * height);  // file size
    put32(0);                               // reserved
    put32(54 + 1024);                       // pixel data offset
    put32(40);                              // header size
    put32(width);
    put32(height);
    put16(1);  // planes
    put16(8);  // bits per pixel
    put32(0);  // compression
    put32(0);  // image size
    put32(0);  // horizontal resolution
    put32(0);  // vertical resolution
    put32(0);  // colours used: 256
    put32(0);  // important colours
    // The palette, 256 entries of four bytes, all zero. The 1024 in the file size and in the data
    // offset counts these bytes, so the three change together.
    file.insert(file.end(), 1024, 0);
    // With a positive height the bottom row comes first. The padding columns are written as 0
    // without asking pixel, which so gets only columns below width.
    for (int r = height - 1; r >= 0; r--) {
        for (int c = 0; c < row_bytes; c++) file.push_back(c < width ? pixel(c, r) : 0);
    }
    std::filesystem::path path(host_path);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read at once.
    std::ofstream(host_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
}

void write_flat_bmp(const std::string& host_path, int width, int height, uint8_t colour) {
    write_bmp_file(host_path, width, height, [colour](int, int) { return colour; });
}

void write_border_set(const std::string& name, const BorderSetFiles& set) {
    std::string directory = "brimsett.dat/border/" + name + "/";
    auto piece = [&](const char* file, int width, int height, uint8_t colour) {
        write_flat_bmp(directory + file, width, height, colour);
    };
    // Normal corners, clockwise from the top right.
    piece("ne.bmp", set.right, set.top, set.edge);
    piece("es.bmp", set.right, set.bottom, set.edge);
    piece("sw.bmp", set.left, set.bottom, set.edge);
    piece("wn.bmp", set.left, set.top, set.edge);
    // Pressed corners: that look's top is the normal bottom, its right the
    // normal left.
    piece("en.bmp", set.left, set.bottom, set.pressed_edge);
    piece("se.bmp", set.left, set.top, set.pressed_edge);
    piece("ws.bmp", set.right, set.top, set.pressed_edge);
    piece("nw.bmp", set.right, set.bottom, set.pressed_edge);
    piece("we.bmp", 2, set.top, set.edge);
    piece("ew.bmp", 2, set.bottom, set.edge);
    piece("ns.bmp", set.right, 2, set.edge);
    piece("sn.bmp", set.left, 2, set.edge);
    for (auto [file, colour] :
         {std::pair{"nesw.bmp", set.centre}, {"nwse.bmp", set.pressed_centre}}) {
        if (set.patterned_centres) {
            // C++17 doesn't let a lambda capture a structured binding by its name, hence the copy
            // made in the capture.
            write_bmp_file(directory + file, 4, 4, [colour = colour](int c, int r) {
                return patterned_centre_pixel(colour, c, r);
            });
        } else {
            piece(file, 2, 2, colour);
        }
    }
}

// The pattern repeats every 4 pixels both ways: with centre 32, pixel (7, 6) is 32 + 4 * 2 + 3 =
// 43.
uint8_t patterned_centre_pixel(uint8_t centre, int x, int y) {
    return static_cast<uint8_t>(centre + 4 * (y % 4) + x % 4);
}

BorderSetFiles uneven_sides(uint8_t edge, uint8_t centre, uint8_t pressed_edge,
                            uint8_t pressed_centre) {
    return {UNEVEN_TOP, UNEVEN_RIGHT, UNEVEN_BOTTOM, UNEVEN_LEFT,
            edge,       centre,       pressed_edge,  pressed_centre};
}

void write_test_font(int cell_width, int cell_height) {
    std::string text = "STARTFONT 2.1\nFONTBOUNDINGBOX " + std::to_string(cell_width) + " " +
                       std::to_string(cell_height) + " 0 0\n";
    const char* hex = "0123456789ABCDEF";
    for (int code = 0x20; code < 0x7F; code++) {
        text += "STARTCHAR c\nENCODING " + std::to_string(code) + "\nDWIDTH " +
                std::to_string(cell_width) + " 0\nBBX " + std::to_string(cell_width) + " " +
                std::to_string(cell_height) + " 0 0\nBITMAP\n";
        for (int r = 0; r < cell_height; r++) {
            int bits = 0;
            // Bit 7 is column 0 and bit 6 column 1. Seven rows hold the seven bits of the code:
            // 'A' is 41h, so rows 0 and 6 are C0h and the others 80h. Each row is written as a
            // single byte, which limits a glyph to 8 columns.
            if (code != ' ') bits = 0x80 | (r < 7 && ((code >> r) & 1) != 0 ? 0x40 : 0);
            text += std::string{hex[bits >> 4], hex[bits & 15], '\n'};
        }
        text += "ENDCHAR\n";
    }
    text += "ENDFONT\n";
    std::filesystem::create_directories("brimsett.dat");
    std::ofstream("brimsett.dat/system.bdf", std::ios::binary) << text;
}

void write_file(const std::string& host_path, const std::string& text) {
    std::filesystem::path path(host_path);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(host_path, std::ios::binary) << text;
}

std::string file_text(const std::string& host_path) {
    std::ifstream file(host_path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// ---- Start-up and input ---------------------------------------------------------------

void start_window_system(void (*write_toolkit_files)()) {
    write_toolkit_files();
    open_display(nullptr);
    enable_pointing_device();
    init_pointer_records();
    init_desktop();
    init_message_queue();
    // The pointer may start anywhere; the screen's corner clamps it to (0, 0).
    left = 0;
    // Six steps of 127 make 762 pixels each way, more than the 640 × 480 screen. send_step doesn't
    // update at_x and at_y, so they are set by hand afterwards.
    for (int i = 0; i < 6; i++) send_step(-127, -127);
    at_x = 0;
    at_y = 0;
    deliver_messages();
}

static int busy = 0;  // WhileBusy scopes open

WhileBusy::WhileBusy() {
    busy++;
}

// Scopes may nest, as only the end of the outermost one delivers. The handlers then run inside
// this destructor.
WhileBusy::~WhileBusy() {
    if (--busy == 0) deliver_messages();
}

void deliver_messages() {
    if (busy != 0) return;
    HandlerNode* chain;
    uint16_t code;
    void* param;
    while (get_message(&chain, &code, &param) != 0) dispatch_message(chain, code, param);
}

// Each axis is limited by itself, so the shorter one arrives first: (0, 0) to (300, 100) goes by
// (127, 100), (127, 0) and (46, 0). The target must be on the screen, or the clamped pointer and
// at_x, at_y part ways. When the pointer is already there, no packet is sent.
void move_to(int16_t x, int16_t y) {
    while (at_x != x || at_y != y) {
        int dx = x - at_x;
        int dy = y - at_y;
        dx = dx > 127 ? 127 : dx < -128 ? -128 : dx;
        // The device's Y is negated on the way in, so an upward step stops
        // at 127 as well.
        dy = dy > 127 ? 127 : dy < -127 ? -127 : dy;
        send_step(dx, dy);
        at_x = static_cast<int16_t>(at_x + dx);
        at_y = static_cast<int16_t>(at_y + dy);
    }
    deliver_messages();
}

// A step of (0, 0) still sends a packet, and that carries the button change.
void press() {
    move_and_set_button(at_x, at_y, 1);
}

void release() {
    move_and_set_button(at_x, at_y, 0);
}

// left is set before send_step, which reads it. Nothing is split here, so both distances must be
// within send_step's range.
void move_and_set_button(int16_t x, int16_t y, uint16_t left_state) {
    left = left_state;
    send_step(x - at_x, y - at_y);
    at_x = x;
    at_y = y;
    deliver_messages();
}

uint16_t left_button_held() {
    return left;
}
int16_t pointer_screen_x() {
    return at_x;
}
int16_t pointer_screen_y() {
    return at_y;
}

// The vector is never deleted: a plain static one would be destroyed at exit and drop the pointers
// that keep the windows reachable.
Window* keep_window(Window* window) {
    static auto* kept = new std::vector<Window*>;
    kept->push_back(window);
    return window;
}

// ---- Fixture ---------------------------------------------------------------------

void ToolkitTest::TearDown() {
    // The release goes out while the windows are still on the root. They are then detached but not
    // freed, since keep_window holds them, and the last delivery leaves no message of theirs to
    // the next test.
    if (left_button_held() != 0) release();
    for (Window* window : top_level) detach_window(window);
    deliver_messages();
}

Window* ToolkitTest::on_root(Window* window, int16_t x, int16_t y) {
    top_level.push_back(keep_window(window));
    place_child(window, root_window(), x, y);
    deliver_messages();
    return window;
}

// ---- Screen checks ------------------------------------------------------------------

std::vector<uint8_t> grab_screen() {
    // Row by row from the top, so pixel (x, y) is at index y * SCREEN_WIDTH + x.
    std::vector<uint8_t> pixels;
    pixels.reserve(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        for (int x = 0; x < SCREEN_WIDTH; x++) pixels.push_back(fake_screen_pixel(x, y));
    }
    return pixels;
}

// window_to_screen turns x and y, this function's own copies, into screen coordinates in place.
// What is read is the screen, so a window lying on top shows its own colours here.
int pixel_of(Window* window, int16_t x, int16_t y) {
    window_to_screen(window, &x, &y);
    return fake_screen_pixel(x, y);
}

std::vector<std::string> window_picture(Window* window, const std::map<int, char>& legend) {
    std::vector<std::string> rows;
    for (int16_t y = 0; y < window->height; ++y) {
        std::string row;
        for (int16_t x = 0; x < window->width; ++x) {
            auto found = legend.find(pixel_of(window, x, y));
            row += found != legend.end() ? found->second : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

std::string text_shown(Window* window, int16_t x, int16_t y, int glyph_count, int cell_width,
                       uint8_t ink) {
    std::string text;
    for (int g = 0; g < glyph_count; g++) {
        auto left_x = static_cast<int16_t>(x + g * cell_width);
        // Column 0 of a glyph is ink on every row, so its top pixel tells whether a glyph stands
        // here. A space has no ink and reads as '?'.
        if (pixel_of(window, left_x, y) != ink) {
            text += '?';
            continue;
        }
        // Column 1 gives the code back, row r as bit r: ink on rows 0 and 6 makes 1 + 64 = 65,
        // 'A'. The ink must differ from the background, or every cell would read as 127.
        int code = 0;
        for (int r = 0; r < 7; r++) {
            if (pixel_of(window, static_cast<int16_t>(left_x + 1), static_cast<int16_t>(y + r)) ==
                ink)
                code |= 1 << r;
        }
        text += static_cast<char>(code);
    }
    return text;
}

}  // namespace brimsett
