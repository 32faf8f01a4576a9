// What one change of the screen costs in pixels: the game runs on the test
// double with its real windows, and for each change (a window moved, raised,
// hidden or shown, a pull-down opened or closed, a move on the board, a label
// changed) the display write hook counts every pixel stored into display
// memory. That is set against the pixels the change really altered, which no
// repaint can go below, and against the 307,200 pixels of the whole screen,
// which a toolkit that redraws everything writes for every change. Pixels
// stored more than once by one change are counted too: the window system
// promises that there are none.
//
// The pointer is left invisible (open_display without a picture), so that
// only the windows' painting is counted.
#include "bench/repaint_bench.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display.h>
#include <brimsett/gfx/display_writes.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/host/frame.h>
#include <brimsett/platform/port/video_card.h>
#include <brimsett/widgets/desktop.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/framed_window_record.h>
#include <brimsett/widgets/label_record.h>
#include <brimsett/widgets/menu.h>
#include <brimsett/widgets/menu_records.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/push_button.h>
#include <brimsett/widgets/resources.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/message.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

#include "bench/figure_table.h"
#include "game/board.h"
#include "game/board_window.h"
#include "game/game_windows.h"
#include "game/help.h"
#include "game/move.h"
#include "game/record.h"

namespace tarvolin {
using namespace brimsett;

namespace {

constexpr double SCREEN_PIXELS = 640.0 * 480.0;

// ---- Counting ----------------------------------------------------------------------

std::unordered_map<uint32_t, unsigned> stores;  // display address → stores since the change began

void count_stores(uint32_t address, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) ++stores[address + i];
}

std::vector<uint8_t> screen_now() {
    const uint8_t* memory = video_card_memory();
    std::vector<uint8_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y)
        std::copy_n(memory + std::size_t(y) * video_card_bytes_per_scan_line(), 640,
                    pixels.begin() + y * 640);
    return pixels;
}

struct Cost {
    double written = 0;   // pixels stored, each store counted
    double distinct = 0;  // pixels stored at least once
    double altered = 0;   // pixels whose value differs afterwards
    double converted = 0;     // frame pixels the present after the change converts and sends
    double rectangles = 0;    // how many rectangles they are in
    double band = 0;          // the full-width rows from the first changed row to the last
    double bounding_box = 0;  // the bounding box of the pixels altered
    // The stores beyond the first of a pixel, by the kind of window that
    // shows the pixel afterwards.
    std::map<std::string, double> repeated;
};

// The kind of a window, by the first handler of its chain.
const char* window_kind(Window* window) {
    struct Kind {
        MessageHandler handler;
        const char* name;
    };
    static const Kind kinds[] = {
        {desktop_handler, "desktop"},     {framed_window_handler, "frame"},
        {title_bar_handler, "title bar"}, {resize_grip_handler, "grip"},
        {panel_handler, "panel"},         {label_handler, "label"},
        {image_handler, "image"},         {box_handler, "box"},
        {menu_handler, "menu"},           {menu_item_handler, "menu item"},
        {push_button_handler, "button"},  {board_handler, "board"},
    };
    if (window == nullptr || window->handlers == nullptr) return "other";
    for (const Kind& kind : kinds)
        if (window->handlers->handler == kind.handler) return kind.name;
    return "other";
}

// ---- Driving the game ----------------------------------------------------------------

// Runs turns of the main loop until one finds nothing to do and idles.
void run_until_idle() {
    unsigned long idle_before = fake_idle_waits();
    for (long turn = 0; fake_idle_waits() == idle_before && turn < 1000000; ++turn)
        if (main_loop_turn() == 0) return;
}

int pointer_x = 0, pointer_y = 0;  // where the packets sent so far took the pointer

// Sends the packets that take the pointer to (x, y) with the buttons held
// (bit 0 left), then lets the loop handle them.
void pointer_to(int x, int y, uint8_t buttons) {
    do {
        int dx = std::clamp(x - pointer_x, -127, 127);
        int dy = std::clamp(y - pointer_y, -127, 127);
        fake_send_packet(static_cast<uint8_t>(0x08 | buttons), static_cast<uint8_t>(dx),
                         static_cast<uint8_t>(-dy));
        pointer_x += dx;
        pointer_y += dy;
    } while (pointer_x != x || pointer_y != y);
    run_until_idle();
}

void click(int x, int y) {
    pointer_to(x, y, 1);
    pointer_to(x, y, 0);
}

void centre_of(Window* window, int* x, int* y) {
    auto cx = static_cast<int16_t>(window->width / 2);
    auto cy = static_cast<int16_t>(window->height / 2);
    window_to_screen(window, &cx, &cy);
    *x = cx;
    *y = cy;
}

Window* client_of(Window* framed) {
    return static_cast<FramedWindowData*>(framed->data)->client;
}

const char* item_text(Window* item) {
    Window* content = first_child(item);
    return content != nullptr ? static_cast<LabelData*>(content->data)->text : "?";
}

Window* submenu_of(Window* item) {
    return static_cast<MenuItemData*>(item->data)->submenu;
}

// A point of the game window's client that only the client itself covers: a
// press there activates the window, and so closes its menus, and does
// nothing else.
void neutral_point(int* x, int* y) {
    Window* client = client_of(game_window());
    for (int16_t cy = 0; cy < client->height; ++cy) {
        for (int16_t cx = 0; cx < client->width; ++cx) {
            int16_t sx = cx, sy = cy;
            window_to_screen(client, &sx, &sy);
            if (window_at_point(sx, sy) == client) {
                *x = sx;
                *y = sy;
                return;
            }
        }
    }
    *x = *y = 0;
}

Window* board_window() {
    for (Window* child = first_child(client_of(game_window())); child != nullptr;
         child = next_sibling(child))
        if (child->handlers != nullptr && child->handlers->handler == board_handler) return child;
    return nullptr;
}

void cell_centre(int16_t column, int16_t row, int* x, int* y) {
    auto cx = static_cast<int16_t>(CELL_PITCH * column + CELL_PITCH / 2);
    auto cy = static_cast<int16_t>(CELL_PITCH * row + CELL_PITCH / 2);
    window_to_screen(board_window(), &cx, &cy);
    *x = cx;
    *y = cy;
}

// ---- The changes -----------------------------------------------------------------------

struct Change {
    std::string name;
    std::function<void()> prepare;  // not counted
    std::function<void()> act;      // counted
};

// The frame the host backends keep of the screen, brought up to date as
// the present after a change does it.
Frame& the_frame() {
    static Frame* frame = new Frame;
    return *frame;
}

FrameChanges update_the_frame() {
    return update_frame(the_frame(), video_card_memory(), video_card_bytes_per_scan_line(),
                        video_card_dac());
}

Cost measure(const Change& change) {
    if (change.prepare) change.prepare();
    run_until_idle();
    update_the_frame();
    std::vector<uint8_t> before = screen_now();
    stores.clear();
    set_display_write_hook(count_stores);
    change.act();
    run_until_idle();
    set_display_write_hook(nullptr);
    std::vector<uint8_t> after = screen_now();
    Cost cost;
    for (const auto& [address, count] : stores) {
        cost.written += count;
        cost.distinct += 1;
        if (count > 1) {
            auto x = static_cast<int16_t>(address % video_card_bytes_per_scan_line());
            auto y = static_cast<int16_t>(address / video_card_bytes_per_scan_line());
            cost.repeated[window_kind(window_at_point(x, y))] += count - 1;
        }
    }
    int left = 640, top = 480, right = 0, bottom = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        cost.altered += 1;
        left = std::min(left, int(i % 640));
        right = std::max(right, int(i % 640) + 1);
        top = std::min(top, int(i / 640));
        bottom = std::max(bottom, int(i / 640) + 1);
    }
    if (right > left) cost.bounding_box = double(right - left) * (bottom - top);
    FrameChanges changes = update_the_frame();
    int first_row = 480, last_row = 0;
    for (const FrameRect& rect : changes) {
        cost.converted += double(rect.width) * rect.height;
        first_row = std::min(first_row, rect.y);
        last_row = std::max(last_row, rect.y + rect.height);
    }
    cost.rectangles = double(changes.size());
    if (last_row > first_row) cost.band = 640.0 * (last_row - first_row);
    return cost;
}

void raise(Window* window) {
    attach_window(window, root_window());
}

void move_by(Window* window, int16_t dx, int16_t dy) {
    move_window(window, static_cast<int16_t>(window->x + dx), static_cast<int16_t>(window->y + dy),
                window->width, window->height);
}

std::vector<Change> changes() {
    struct Named {
        const char* name;
        Window* (*window)();
    };
    const Named windows[] = {{"game window", game_window},
                             {"Record window", record_window},
                             {"Help window", help_window}};
    std::vector<Change> list;
    // Raised in turn from the back: each of them is behind another when it rises.
    for (const Named& w : windows)
        list.push_back({std::string("raise the ") + w.name,
                        [w] { attach_behind(w.window(), first_child(root_window())); },
                        [w] { raise(w.window()); }});
    for (const Named& w : windows)
        list.push_back({std::string("move the ") + w.name + " by (24, 16)", nullptr,
                        [w] { move_by(w.window(), 24, 16); }});
    for (const Named& w : windows) {
        list.push_back(
            {std::string("hide the ") + w.name, nullptr, [w] { show_window(w.window(), 0); }});
        list.push_back(
            {std::string("show the ") + w.name, nullptr, [w] { show_window(w.window(), 1); }});
    }

    // Each pull-down of the game window's bar, opened by a click on its item
    // and closed by a click in the window; each pull-down of theirs opened
    // by moving onto its item, and closed with its parent by a click in the
    // window.
    Window* bar = static_cast<FramedWindowData*>(game_window()->data)->menu_bar;
    auto bring_game_window_forward = [] { raise(game_window()); };
    for (Window* item = first_child(bar); item != nullptr; item = next_sibling(item)) {
        if (submenu_of(item) == nullptr) continue;
        std::string name = item_text(item);
        list.push_back({"open the " + name + " pull-down", bring_game_window_forward, [item] {
                            int x, y;
                            centre_of(item, &x, &y);
                            click(x, y);
                        }});
        list.push_back({"close the " + name + " pull-down", nullptr, [] {
                            int x, y;
                            neutral_point(&x, &y);
                            click(x, y);
                        }});
        Window* pull_down = submenu_of(item);
        for (Window* inner = first_child(pull_down); inner != nullptr;
             inner = next_sibling(inner)) {
            if (submenu_of(inner) == nullptr) continue;
            std::string inner_name = item_text(inner);
            auto open_outer = [item] {
                int x, y;
                centre_of(item, &x, &y);
                click(x, y);
            };
            list.push_back(
                {"open the " + name + " › " + inner_name + " pull-down", open_outer, [inner] {
                     int x, y;
                     centre_of(inner, &x, &y);
                     pointer_to(x, y, 0);
                 }});
            list.push_back(
                {"close the " + name + " › " + inner_name + " and the " + name + " pull-downs",
                 nullptr, [] {
                     int x, y;
                     neutral_point(&x, &y);
                     click(x, y);
                 }});
        }
    }

    // A move on the board: the press and the drag to the far corner show the
    // outline; the release plays the move, redraws the cells that fell and
    // the score.
    list.push_back({"a move on the board (the release)",
                    [] {
                        raise(game_window());
                        run_until_idle();
                        for (int16_t left = 0; left < BOARD_COLUMNS; ++left)
                            for (int16_t right = left + 1; right < BOARD_COLUMNS; ++right)
                                for (int16_t upper = 0; upper < BOARD_ROWS; ++upper)
                                    for (int16_t lower = upper + 1; lower < BOARD_ROWS; ++lower)
                                        if (corners_match(left, right, upper, lower) != 0) {
                                            int x, y, to_x, to_y;
                                            cell_centre(left, upper, &x, &y);
                                            cell_centre(right, lower, &to_x, &to_y);
                                            pointer_to(x, y, 0);
                                            pointer_to(x, y, 1);
                                            pointer_to(to_x, to_y, 1);
                                            return;
                                        }
                    },
                    [] { pointer_to(pointer_x, pointer_y, 0); }});
    list.push_back(
        {"the score label changes", nullptr, [] { set_label_text(score_label(), "1234"); }});
    return list;
}

// Brings the game up on the test double as start-up does, but with the
// pointer left invisible, in a folder of its own with the play folder's
// pictures and font.
void start_the_game() {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("tarvolin-repaint-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::copy(TARVOLIN_PLAY_FOLDER, folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::current_path(folder);
    set_resource_folder("");
    fake_set_clock(1);
    open_display(nullptr);
    enable_pointing_device();
    init_pointer_records();
    init_desktop();
    init_message_queue();
    create_game_windows();
    run_until_idle();
}

// A change that stores nothing has nothing to store twice and alters
// nothing: it is at its bound.
double ratio(double written, double bound) {
    return written == 0 && bound == 0 ? 1.0 : written / bound;
}

}  // namespace

void print_repaint_figures() {
    start_the_game();
    print_section("Repaint, pixels written to display memory by one change");
    std::vector<std::pair<std::string, Cost>> costs;
    for (const Change& change : changes()) {
        Cost cost = measure(change);
        costs.push_back({change.name, cost});
        std::string written = format_count(cost.written);
        std::string repeated;
        for (const auto& [kind, count] : cost.repeated)
            repeated += (repeated.empty() ? " (again: " : ", ") + kind + " " + format_count(count);
        if (!repeated.empty()) repeated += ")";
        print_figure({change.name, written, "pixels stored, each counted once" + repeated,
                      format_count(cost.distinct), ratio(cost.written, cost.distinct), Target{}});
        print_figure({change.name, written, "pixels altered (the lower bound)",
                      format_count(cost.altered), ratio(cost.written, cost.altered), Target{}});
        print_figure({change.name, written, "the whole screen", format_count(SCREEN_PIXELS),
                      cost.written / SCREEN_PIXELS, Target{}});
    }

    // The present after each change, as both host backends make it from
    // the frame they share: the rectangles converted, and the same
    // rectangles scaled into the desktop window's surface or put on the
    // browser's 640 × 480 canvas.
    print_section("The present after each change: frame pixels converted and sent");
    Cost total;
    for (const auto& [name, cost] : costs) {
        std::string converted = format_count(cost.converted) + " in " +
                                format_count(cost.rectangles) + " rectangles";
        print_figure({name, converted, "pixels stored by the change (its rectangles)",
                      format_count(cost.distinct), ratio(cost.converted, cost.distinct),
                      at_most(1.5)});
        print_figure({name, converted, "pixels altered", format_count(cost.altered),
                      ratio(cost.converted, cost.altered), Target{}});
        total.converted += cost.converted;
        total.distinct += cost.distinct;
        total.altered += cost.altered;
        total.band += cost.band;
        total.bounding_box += cost.bounding_box;
    }
    for (int scale : {1, 2, 3}) {
        double area = double(scale) * scale;
        std::string at = " at scale " + std::to_string(scale);
        print_figure({"all changes, desktop window surface" + at,
                      format_count(total.converted * area) + " pixels",
                      "pixels stored by the changes, scaled", format_count(total.distinct * area),
                      ratio(total.converted, total.distinct), at_most(1.5)});
        print_figure({"all changes, desktop window surface" + at,
                      format_count(total.converted * area) + " pixels",
                      "the rows from first to last changed, as before",
                      format_count(total.band * area), ratio(total.converted, total.band),
                      Target{}});
    }
    // The page's canvas holds the picture at 640 × 480 whatever the scale
    // it is shown at: the browser enlarges it.
    print_figure({"all changes, browser canvas", format_count(total.converted) + " pixels",
                  "pixels stored by the changes", format_count(total.distinct),
                  ratio(total.converted, total.distinct), at_most(1.5)});
    print_figure({"all changes, browser canvas", format_count(total.converted) + " pixels",
                  "pixels altered", format_count(total.altered),
                  ratio(total.converted, total.altered), Target{}});
    print_figure({"all changes, browser canvas", format_count(total.converted) + " pixels",
                  "bounding boxes of the pixels altered", format_count(total.bounding_box),
                  ratio(total.converted, total.bounding_box), Target{}});

    std::filesystem::path folder = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
}

}  // namespace tarvolin
