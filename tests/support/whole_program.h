// Shared by the suites that run the whole program on the test double: the
// play folder's data files copied into the test's directory and the pointer
// moved by packets as the mouse would move it. Only suites built with
// TARVOLIN_PLAY_DIR include it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/framed_window_record.h>
#include <brimsett/widgets/label_record.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/window.h>

#include "app/startup.h"
#include "game/board.h"
#include "game/board_window.h"
#include "game/game_windows.h"
#include "game/move.h"
#include "support/test_main.h"

namespace tarvolin {
using namespace brimsett;

#ifndef TARVOLIN_PLAY_DIR
#error "whole-program suites are built with TARVOLIN_PLAY_DIR"
#endif

// ---- Data files ------------------------------------------------------------------

// Copies the pictures and the font of the play folder into the current
// directory, leaving out the files named in left_out (paths relative to the
// folder, with '/') and everything the game writes or runs from there.
inline void copy_play_folder(const std::set<std::string>& left_out = {}) {
    namespace fs = std::filesystem;
    const fs::path folder = TARVOLIN_PLAY_DIR;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), folder).generic_string();
        const std::string extension = entry.path().extension().string();
        if (extension != ".bmp" && extension != ".bdf") continue;
        if (relative == "screen.bmp" || left_out.count(relative) != 0) continue;
        fs::create_directories(fs::path(relative).parent_path().empty()
                                   ? fs::path(".")
                                   : fs::path(relative).parent_path());
        fs::copy_file(entry.path(), relative, fs::copy_options::overwrite_existing);
    }
}

// The pixels of the screen shot F1 wrote, top row first, 640 × 480 of them;
// empty, with a failure, when the file isn't an 8-bit picture of the screen.
// The file is read here because a memory bitmap can't hold the whole screen.
inline std::vector<uint8_t> read_screen_shot() {
    std::ifstream file("screen.bmp", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    auto field = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                     bytes[at + 3] << 24);
    };
    // Data offset at 10, width at 18, height at 22 (bottom row first), bits at 28.
    if (bytes.size() < 54 || field(18) != 640 || field(22) != 480 || bytes[28] != 8 ||
        bytes.size() != field(10) + 640u * 480u) {
        ADD_FAILURE() << "screen.bmp is not an 8-bit picture of the screen";
        return {};
    }
    std::vector<uint8_t> pixels(640u * 480u);
    for (size_t y = 0; y < 480; ++y) {
        std::copy_n(bytes.begin() + field(10) + (479 - y) * 640, 640, pixels.begin() + y * 640);
    }
    return pixels;
}

// ---- The pointer -------------------------------------------------------------------

// Where the packets sent so far have taken the pointer; it starts at (0, 0).
struct PacketPointer {
    int x = 0;
    int y = 0;
};
inline PacketPointer& packet_pointer() {
    static PacketPointer pointer;
    return pointer;
}
// Back at (0, 0) before each test, as the test double's pointer is.
inline const bool packet_pointer_cleared =
    (reset_before_each_test([] { packet_pointer() = PacketPointer{}; }), true);

// Sends the packets that take the pointer to screen (x, y), inside the
// screen, with the buttons held (bit 0 left, bit 1 right), each packet moving
// it at most 127 pixels a way, as a fast mouse does. Y grows upward in the
// device's data. A move of nothing still sends one packet, so that a button
// change on the spot reaches the system.
inline void packets_to(int x, int y, uint8_t buttons = 0) {
    PacketPointer& at = packet_pointer();
    do {
        int dx = std::max(-127, std::min(127, x - at.x));
        int dy = std::max(-127, std::min(127, y - at.y));
        fake_send_packet(static_cast<uint8_t>(0x08 | buttons), static_cast<uint8_t>(dx),
                         static_cast<uint8_t>(-dy));
        at.x += dx;
        at.y += dy;
    } while (at.x != x || at.y != y);
}

// A press at (x, y), then the release there: the pointer moves there with
// the button up first, as a hand does, so that the press is where it aims.
inline void click_at(int x, int y) {
    packets_to(x, y, 0);
    packets_to(x, y, 1);
    packets_to(x, y, 0);
}

// Screen position of (x, y) in the window's coordinates.
inline void window_point(Window* window, int16_t x, int16_t y, int* screen_x, int* screen_y) {
    EXPECT_EQ(window_to_screen(window, &x, &y), 1) << "window not on the screen";
    *screen_x = x;
    *screen_y = y;
}

// ---- The game's windows ---------------------------------------------------------------

inline Window* framed_client(Window* framed_window) {
    return static_cast<FramedWindowData*>(framed_window->data)->client;
}

// The text its title bar shows.
inline const char* framed_title(Window* framed_window) {
    return static_cast<const char*>(
        static_cast<FramedWindowData*>(framed_window->data)->title_bar->data);
}

// The child of parent whose first handler is handler; null when none.
inline Window* child_with_handler(Window* parent, MessageHandler handler) {
    for (Window* child = first_child(parent); child != nullptr; child = next_sibling(child)) {
        if (child->handlers != nullptr && child->handlers->handler == handler) return child;
    }
    return nullptr;
}

// The board window inside the game window.
inline Window* game_board_window() {
    return child_with_handler(framed_client(game_window()), board_handler);
}

// Screen position of the centre of a cell's square.
inline void cell_centre(int16_t column, int16_t row, int* x, int* y) {
    window_point(game_board_window(), static_cast<int16_t>(CELL_PITCH * column + CELL_PITCH / 2),
                 static_cast<int16_t>(CELL_PITCH * row + CELL_PITCH / 2), x, y);
}

// A rectangle of the board whose four corners match; false when none is left.
struct CellRectangle {
    int16_t left, upper, right, lower;
    int16_t area() const { return static_cast<int16_t>((right - left + 1) * (lower - upper + 1)); }
};
inline bool find_matching_rectangle(CellRectangle* found) {
    for (int16_t left = 0; left < BOARD_COLUMNS; ++left) {
        for (int16_t right = static_cast<int16_t>(left + 1); right < BOARD_COLUMNS; ++right) {
            for (int16_t upper = 0; upper < BOARD_ROWS; ++upper) {
                for (int16_t lower = static_cast<int16_t>(upper + 1); lower < BOARD_ROWS; ++lower) {
                    if (corners_match(left, right, upper, lower) != 0) {
                        *found = {left, upper, right, lower};
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// A drag with the left button from the centre of one cell to that of
// another, through a point halfway. The loop runs after the press and after
// the moves, as it would between a person's movements. The release is sent
// and left for the caller to dispatch.
inline void drag_cells(int16_t from_column, int16_t from_row, int16_t to_column, int16_t to_row) {
    int from_x, from_y, to_x, to_y;
    cell_centre(from_column, from_row, &from_x, &from_y);
    cell_centre(to_column, to_row, &to_x, &to_y);
    packets_to(from_x, from_y, 0);
    packets_to(from_x, from_y, 1);
    run_until_idle();
    packets_to((from_x + to_x) / 2, (from_y + to_y) / 2, 1);
    packets_to(to_x, to_y, 1);
    run_until_idle();
    packets_to(to_x, to_y, 0);
}

inline std::vector<int16_t> board_cells() {
    const Board& board = game_state().board;
    return std::vector<int16_t>(std::begin(board.cells), std::end(board.cells));
}

// The items of a menu in the order they stand: left to right in a bar, top to
// bottom in a pull-down.
inline std::vector<Window*> menu_items(Window* menu) {
    std::vector<Window*> items;
    for (Window* item = first_child(menu); item != nullptr; item = next_sibling(item)) {
        items.push_back(item);
    }
    std::sort(items.begin(), items.end(),
              [](Window* a, Window* b) { return a->x + a->y < b->x + b->y; });
    return items;
}

inline Window* game_menu_bar() {
    return static_cast<FramedWindowData*>(game_window()->data)->menu_bar;
}

// Clicks the centre of a window on the screen and dispatches what follows.
inline void click_window(Window* window) {
    int x, y;
    window_point(window, static_cast<int16_t>(window->width / 2),
                 static_cast<int16_t>(window->height / 2), &x, &y);
    click_at(x, y);
    run_until_idle();
}

}  // namespace tarvolin
