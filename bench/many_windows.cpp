// What one change costs on a screen of many windows: N framed windows with a
// label each, over the desktop, on the test double, in two layouts (a
// cascade and a random scatter). Each change is set beside the cost of
// redrawing every window of the screen unclipped into memory, measured on
// the same windows in the same run: what a toolkit that keeps no regions
// and repaints everything pays. A change to a window that can't be seen at
// all is set against a fixed limit of a tenth of a millisecond.
//
// Its own program, so that the windows of one size are the only ones in
// the tree; each size is built, measured and taken down in turn. Times are
// the median of five repetitions of at least 50 ms each.
#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>
#include <brimsett/widgets/desktop.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/resources.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/figure_table.h"

namespace tarvolin {
using namespace brimsett;

namespace {

constexpr int COUNTS[] = {10, 100, 300, 1000, 3000};
constexpr double HIDDEN_LIMIT_NS = 0.1e6;  // a change to a window no one sees
constexpr int16_t CLIENT_WIDTH = 160, CLIENT_HEIGHT = 100;

// ---- Timing ------------------------------------------------------------------------

// The median over five repetitions of the time one call of act takes, each
// repetition calling it for at least 50 ms.
double median_ns(const std::function<void()>& act) {
    using clock = std::chrono::steady_clock;
    std::vector<double> repetitions;
    for (int repetition = 0; repetition < 5; ++repetition) {
        long calls = 0;
        clock::time_point start = clock::now(), now;
        do {
            act();
            ++calls;
            now = clock::now();
        } while (now - start < std::chrono::milliseconds(50));
        repetitions.push_back(std::chrono::duration<double, std::nano>(now - start).count() /
                              double(calls));
    }
    std::sort(repetitions.begin(), repetitions.end());
    return repetitions[2];
}

// Heap requests of one call of act.
double allocations_of(const std::function<void()>& act) {
    unsigned long before = fake_allocation_count();
    act();
    return double(fake_allocation_count() - before);
}

// ---- The windows ---------------------------------------------------------------------

struct Screen {
    std::vector<Window*> framed;  // front to back
    std::vector<Window*> labels;  // framed[i]'s label
};

Window* framed_window_with_label(int number, Window** label) {
    Window* client = create_panel(CLIENT_WIDTH, CLIENT_HEIGHT);
    *label = create_label(("label " + std::to_string(number)).c_str(), system_font(), 215);
    place_child(*label, client, 8, 8);
    return create_framed_window(("window " + std::to_string(number)).c_str(), client);
}

// N windows on the root in front of the desktop, the first made at the back.
Screen build(int count, bool random_layout) {
    std::mt19937 random{uint32_t(count)};
    Screen screen;
    for (int i = 0; i < count; ++i) {
        Window* label;
        Window* window = framed_window_with_label(i, &label);
        int room_x = SCREEN_WIDTH - window->width, room_y = SCREEN_HEIGHT - window->height;
        int x =
            random_layout ? std::uniform_int_distribution<int>(0, room_x)(random) : i * 24 % room_x;
        int y =
            random_layout ? std::uniform_int_distribution<int>(0, room_y)(random) : i * 16 % room_y;
        // Raw links while building: one repaint of the whole at the end.
        set_window_rect(window, int16_t(x), int16_t(y), window->width, window->height);
        link_front(window, root_window());
        screen.framed.insert(screen.framed.begin(), window);
        screen.labels.insert(screen.labels.begin(), label);
    }
    invalidate_window(root_window());
    return screen;
}

// Takes the windows off the screen and releases them, as a program closing
// them would: the next size is then built in the heap these leave, not
// around thousands of windows still held.
void take_down(const Screen& screen) {
    for (Window* window : screen.framed) unlink_window(window);
    invalidate_window(root_window());
    for (Window* window : screen.framed) destroy_window_tree(window);
}

// Paints the window and its subtree into bitmap, each window whole, over
// whatever its children drew: no region is kept and nothing is cut.
void paint_unclipped(Window* window, Bitmap* bitmap, int16_t x, int16_t y) {
    for (Window* child = window->first_child; child != nullptr; child = child->next)
        paint_unclipped(child, bitmap, int16_t(x + child->x), int16_t(y + child->y));
    DrawContext* context =
        create_draw_context(bitmap, create_rect(x, y, window->width, window->height), x, y);
    send_message(window->handlers, MSG_PAINT, context);
    end_draw(context);
}

// Every window of the screen, the desktop and the root too, redrawn into a
// memory bitmap of its own size.
void redraw_all_unclipped(const Screen& screen, Bitmap* bitmap) {
    for (Window* window : screen.framed) paint_unclipped(window, bitmap, 0, 0);
    Window* desktop = desktop_window();
    for (int16_t y = 0; y < SCREEN_HEIGHT; y = int16_t(y + bitmap->height))
        for (int16_t x = 0; x < SCREEN_WIDTH; x = int16_t(x + bitmap->width)) {
            DrawContext* context = create_draw_context(
                bitmap, create_rect(0, 0, bitmap->width, bitmap->height), int16_t(-x), int16_t(-y));
            send_message(desktop->handlers, MSG_PAINT, context);
            end_draw(context);
        }
}

bool unseen(Window* window) {
    DrawContext* context = begin_draw(window);
    bool empty = context == nullptr || context->rects == nullptr;
    if (context != nullptr) end_draw(context);
    return empty;
}

// The back-most framed window that no one can see, and that no one sees
// either when moved 2 pixels right; -1 when there is none.
int hidden_window(const Screen& screen) {
    for (int i = int(screen.framed.size()) - 1; i >= 0; --i) {
        Window* w = screen.framed[std::size_t(i)];
        if (!unseen(w)) continue;
        set_window_rect(w, int16_t(w->x + 2), w->y, w->width, w->height);
        bool still = unseen(w);
        set_window_rect(w, int16_t(w->x - 2), w->y, w->width, w->height);
        if (still) return i;
    }
    return -1;
}

// Moves there and back: two changes a call.
void move_and_back(Window* window, int16_t dx, int16_t dy) {
    move_window(window, int16_t(window->x + dx), int16_t(window->y + dy), window->width,
                window->height);
    move_window(window, int16_t(window->x - dx), int16_t(window->y - dy), window->width,
                window->height);
}

int windows_under(Window* window) {
    int count = 1;
    for (Window* child = window->first_child; child != nullptr; child = child->next)
        count += windows_under(child);
    return count;
}

std::string count_text(int count) {
    return "N = " + format_count(count);
}

struct Measured {
    double moves[3] = {0, 0, 0};  // per change: the bottom, the middle and the top window
};

const char* const WHICH[] = {"bottom", "middle", "top"};

Measured measure(int count, bool random_layout) {
    const char* layout = random_layout ? "random" : "cascade";
    Screen screen = build(count, random_layout);
    Window* first = screen.framed.front();
    Bitmap* bitmap = create_bitmap(first->width, first->height);
    double peer = median_ns([&] { redraw_all_unclipped(screen, bitmap); });
    std::string peer_name = "every window redrawn unclipped into memory";

    const double windows = windows_under(root_window());
    Measured measured;
    struct Move {
        const char* which;
        Window* window;
    };
    const Move moves[] = {{WHICH[0], screen.framed.back()},
                          {WHICH[1], screen.framed[screen.framed.size() / 2]},
                          {WHICH[2], screen.framed.front()}};
    for (int m = 0; m < 3; ++m) {
        const Move& move = moves[m];
        double time = median_ns([&] { move_and_back(move.window, 24, 16); }) / 2;
        double allocations = allocations_of([&] { move_and_back(move.window, 24, 16); }) / 2;
        measured.moves[m] = time;
        std::string name = std::string("move the ") + move.which + " window by (24, 16), " +
                           count_text(count) + ", " + layout;
        bool held = count == 1000;
        print_figure({name, format_duration(time), peer_name, format_duration(peer), time / peer,
                      held ? at_most(2.0) : Target{}});
        print_figure({name, format_count(allocations) + " allocations", "windows in the tree",
                      format_count(windows), allocations / windows, Target{}});
    }

    int hidden = hidden_window(screen);
    if (hidden >= 0) {
        Window* window = screen.framed[std::size_t(hidden)];
        Window* label = screen.labels[std::size_t(hidden)];
        std::string where = count_text(count) + ", " + layout;
        double label_time = median_ns([&] {
                                set_label_text(label, "label A");
                                set_label_text(label, "label B");
                            }) /
                            2;
        double label_allocations = allocations_of([&] {
                                       set_label_text(label, "label A");
                                       set_label_text(label, "label B");
                                   }) /
                                   2;
        print_figure({"change the label of a window no one sees, " + where,
                      format_duration(label_time), "the limit", format_duration(HIDDEN_LIMIT_NS),
                      label_time / HIDDEN_LIMIT_NS, below(1.0)});
        print_figure({"change the label of a window no one sees, " + where,
                      format_count(label_allocations) + " allocations", "windows in the tree",
                      format_count(windows), label_allocations / windows, Target{}});
        double move_time = median_ns([&] { move_and_back(window, 2, 0); }) / 2;
        double move_allocations = allocations_of([&] { move_and_back(window, 2, 0); }) / 2;
        print_figure({"move a window no one sees by (2, 0), " + where, format_duration(move_time),
                      "the limit", format_duration(HIDDEN_LIMIT_NS), move_time / HIDDEN_LIMIT_NS,
                      below(1.0)});
        print_figure({"move a window no one sees by (2, 0), " + where,
                      format_count(move_allocations) + " allocations", "windows in the tree",
                      format_count(windows), move_allocations / windows, Target{}});
    }
    free_bitmap(bitmap);
    take_down(screen);
    return measured;
}

// Starts the toolkit in a copy of the play folder, which stays the current
// directory until the end: the border sets are read on first use.
std::filesystem::path start() {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / ("tarvolin-windows-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::copy(TARVOLIN_PLAY_FOLDER, folder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::current_path(folder);
    set_resource_folder("");
    open_display(nullptr);
    init_pointer_records();
    init_desktop();
    system_font();
    return folder;
}

}  // namespace

void print_many_window_figures() {
    std::filesystem::path folder = start();
    for (bool random_layout : {false, true}) {
        print_section(std::string("Many framed windows with a label each, ") +
                      (random_layout ? "scattered at random" : "in a cascade") +
                      ": one change against redrawing them all");
        Measured at_100, at_1000;
        for (int count : COUNTS) {
            Measured measured = measure(count, random_layout);
            if (count == 100) at_100 = measured;
            if (count == 1000) at_1000 = measured;
        }
        for (int m = 0; m < 3; ++m)
            print_figure({std::string("moving the ") + WHICH[m] + " window: N = 1,000 over N = 100, " +
                              (random_layout ? "random" : "cascade"),
                          format_duration(at_1000.moves[m]), "the same at N = 100",
                          format_duration(at_100.moves[m]), at_1000.moves[m] / at_100.moves[m],
                          at_most(10.0)});
    }
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
}

}  // namespace tarvolin

int main() {
    brimsett::install_machine(brimsett::fake_machine());
    tarvolin::print_table_header();
    tarvolin::print_many_window_figures();
    return 0;
}
