// Shared by the suites that run the whole program on the test double: the
// play folder's data files copied into the test's directory, the pointer
// moved by packets as the mouse would move it, and the main loop run until
// it has nothing left to do. Only suites built with TARVOLIN_PLAY_DIR
// include it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/main_loop.h"
#include "app/startup.h"
#include "game/board_window.h"
#include "platform/fake/fake_machine.h"
#include "widgets/framed_window.h"
#include "win/window.h"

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

// A press at (x, y), then the release there.
inline void click_at(int x, int y) {
    packets_to(x, y, 1);
    packets_to(x, y, 0);
}

// Screen position of (x, y) in the window's coordinates.
inline void window_point(Window* window, int16_t x, int16_t y, int* screen_x, int* screen_y) {
    EXPECT_EQ(window_to_screen(window, &x, &y), 1) << "window not on the screen";
    *screen_x = x;
    *screen_y = y;
}

// ---- The loop ------------------------------------------------------------------------

// Runs turns of the main loop until one finds nothing to do and idles.
// Returns 0 when a turn ended the loop instead.
inline int16_t run_until_idle() {
    unsigned long idle_before = fake_idle_waits();
    for (long turn = 0; fake_idle_waits() == idle_before; ++turn) {
        if (main_loop_turn() == 0) return 0;
        if (turn > 1000000) {
            ADD_FAILURE() << "the loop never idles";
            return 1;
        }
    }
    return 1;
}

// ---- The game's windows ---------------------------------------------------------------

inline Window* framed_client(Window* framed_window) {
    return static_cast<FramedWindowData*>(framed_window->data)->client;
}

// The child of parent whose first handler is handler; null when none.
inline Window* child_with_handler(Window* parent, MessageHandler handler) {
    for (Window* child = first_child(parent); child != nullptr; child = next_sibling(child)) {
        if (child->handlers != nullptr && child->handlers->handler == handler) return child;
    }
    return nullptr;
}
