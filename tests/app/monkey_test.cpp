// The monkey: 100,000 random pointer moves, presses, releases and keys
// through the whole program on the test double, from a seed printed at the
// start (TARVOLIN_SEED=<seed> runs that sequence again). At every
// quiet point, when the program has nothing left to do and no button is
// held, the game and the screen must be sound:
//   - every column's cells rest on the bottom, no gaps under them;
//   - the score lies in 0 to 2,048 (16 rectangles of at most 64 cells, doubled);
//   - the game status is what the board says, the score line shows the score;
//   - the screen equals a full repaint of the window tree;
//   - the heap holds no more than it did in the first thousand events.
// Now and then the monkey plays a move whose corners match, or chooses a
// command through the menus, so that games end and every window is used;
// it never chooses Exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>

#include <brimsett/gfx/pointer.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/widgets/menu.h>
#include <brimsett/widgets/menu_records.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

#include "app/startup.h"
#include "game/board.h"
#include "game/board_window.h"
#include "game/game_windows.h"
#include "game/move.h"
#include "support/full_repaint.h"
#include "support/test_seed.h"
#include "support/whole_program.h"

namespace tarvolin {
using namespace brimsett;

namespace {

constexpr long EVENTS = 100000;

double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ---- Checks ---------------------------------------------------------------------------

::testing::AssertionResult board_rests_on_the_bottom() {
    const Board& board = game_state().board;
    for (int16_t column = 0; column < BOARD_COLUMNS; column++) {
        bool filled_above = false;
        for (int16_t row = 0; row < BOARD_ROWS; row++) {
            int16_t cell = board_cell(board, column, row);
            if (cell < CELL_EMPTY || cell > CELL_CYAN)
                return ::testing::AssertionFailure()
                       << "cell (" << column << ", " << row << ") holds colour " << cell;
            if (cell != CELL_EMPTY) filled_above = true;
            if (cell == CELL_EMPTY && filled_above)
                return ::testing::AssertionFailure()
                       << "column " << column << " has a gap at row " << row;
        }
    }
    return ::testing::AssertionSuccess();
}

// ---- The monkey -----------------------------------------------------------------------

// A planned pointer event: the pointer at (x, y) with the buttons.
struct Event {
    int x, y;
    uint8_t buttons;  // bit 0 left, bit 1 right
};

class Monkey {
   public:
    explicit Monkey(uint32_t seed) : random_(seed) {}

    // The next event; every change of the buttons comes without a move.
    void act() {
        PacketPointer& at = packet_pointer();
        if (planned_.empty() && buttons_ == 0) {
            if (goal_ != GAME_COMMAND_COUNT) {
                plan_the_next_menu_click();
            } else if (chance(1)) {
                // Any command but Exit.
                goal_ = static_cast<GameCommand>(between(0, GAME_COMMAND_COUNT - 1));
                if (goal_ == COMMAND_EXIT) goal_ = COMMAND_NEW_GAME;
                clicks_left_ = 4;
                plan_the_next_menu_click();
            } else if (chance(3) && game_state().game_status == GAME_PLAYING) {
                plan_a_move();
            }
        }
        if (!planned_.empty()) {
            Event event = planned_.front();
            planned_.pop_front();
            if (event.buttons != buttons_) move_to(event.x, event.y);
            set_buttons(event.buttons);
            move_to(event.x, event.y);
            return;
        }
        int kind = between(0, 99);
        if (kind < 45) {
            // A move of a hand: a few pixels, now and then a long way.
            int reach = chance(10) ? 127 : 12;
            move_to(at.x + between(-reach, reach), at.y + between(-reach, reach));
        } else if (kind < 60) {
            // Straight to somewhere in the game's windows, or anywhere.
            int x = chance(70) ? between(10, 260) : between(0, SCREEN_WIDTH - 1);
            int y = chance(70) ? between(10, 300) : between(0, SCREEN_HEIGHT - 1);
            move_to(x, y);
        } else if (kind < 93 || buttons_ != 0) {
            // Mostly the left button, now and then the right one. Keys wait
            // for the buttons to be up: an arrow key's move reports them up.
            set_buttons(static_cast<uint8_t>(buttons_ ^ (chance(90) ? 1 : 2)));
            move_to(at.x, at.y);
        } else {
            press_a_key();
        }
    }

    uint8_t buttons() const { return buttons_; }

    // After the loop has run: an arrow key moves the pointer beside the
    // packets, so the packets take up from where the pointer is drawn.
    void follow_the_pointer() {
        packet_pointer().x = pointer_drawn_x();
        packet_pointer().y = pointer_drawn_y();
    }

   private:
    bool chance(int percent) { return static_cast<int>(random_() % 100) < percent; }
    int between(int low, int high) {
        return low + static_cast<int>(random_() % static_cast<uint32_t>(high - low + 1));
    }

    // Moves with the buttons as they are. The point is held to the screen,
    // as the pointer is, so that the packets' idea of where the pointer is
    // stays true.
    void move_to(int x, int y) {
        packets_to(std::clamp(x, 0, SCREEN_WIDTH - 1), std::clamp(y, 0, SCREEN_HEIGHT - 1),
                   buttons_);
    }

    // Never a press or release on Exit: the run would end there.
    void set_buttons(uint8_t buttons) {
        PacketPointer& at = packet_pointer();
        if (pointer_target(static_cast<int16_t>(at.x), static_cast<int16_t>(at.y)) ==
            command_item(COMMAND_EXIT))
            return;
        buttons_ = buttons;
    }

    // Now and then the monkey plays: a drag over a rectangle whose corners
    // match, so that games are won and lost and scores recorded.
    void plan_a_move() {
        CellRectangle rectangle;
        if (!find_matching_rectangle(&rectangle)) return;
        int from_x, from_y, to_x, to_y;
        cell_centre(rectangle.left, rectangle.upper, &from_x, &from_y);
        cell_centre(rectangle.right, rectangle.lower, &to_x, &to_y);
        planned_.push_back({from_x, from_y, 0});
        planned_.push_back({from_x, from_y, 1});
        planned_.push_back({to_x, to_y, 1});
        planned_.push_back({to_x, to_y, 0});
    }

    // Now and then the monkey chooses a command as a player does: the bar
    // entry, then each pull-down entry down to the item, one click each,
    // each planned once the menu it lies in is open. It gives up when the
    // clicks go astray.
    void plan_the_next_menu_click() {
        if (clicks_left_-- == 0) {
            goal_ = GAME_COMMAND_COUNT;
            return;
        }
        // The deepest entry of the item's path that is on the screen.
        for (Window* entry = command_item(goal_); entry != nullptr;) {
            int16_t x = static_cast<int16_t>(entry->width / 2);
            int16_t y = static_cast<int16_t>(entry->height / 2);
            if (window_to_screen(entry, &x, &y) != 0) {
                planned_.push_back({x, y, 0});
                planned_.push_back({x, y, 1});
                planned_.push_back({x, y, 0});
                if (entry == command_item(goal_)) goal_ = GAME_COMMAND_COUNT;
                return;
            }
            entry = opener_of(window_parent(entry));
        }
        goal_ = GAME_COMMAND_COUNT;
    }

    // The entry that opens a pull-down; null for a bar.
    static Window* opener_of(Window* menu) {
        Window* parent_menu = static_cast<MenuData*>(menu->data)->parent_menu;
        if (parent_menu == nullptr) return nullptr;
        for (Window* entry = first_child(parent_menu); entry != nullptr;
             entry = next_sibling(entry))
            if (static_cast<MenuItemData*>(entry->data)->submenu == menu) return entry;
        return nullptr;
    }

    void press_a_key() {
        static const uint8_t scan_codes[] = {0x48, 0x4B, 0x4D, 0x50, 0x01, 0x3C};
        if (chance(2)) {
            fake_press_extended_key(0x3B);  // F1
        } else if (chance(20)) {
            fake_type_bytes({static_cast<uint8_t>(between(1, 255))});
        } else {
            fake_press_extended_key(scan_codes[between(0, 5)]);
        }
    }

    std::mt19937 random_;  // the same sequence for the same seed on every platform
    uint8_t buttons_ = 0;
    std::deque<Event> planned_;
    GameCommand goal_ = GAME_COMMAND_COUNT;  // the command being chosen; the count for none
    int clicks_left_ = 0;
};

// The suite always plays the same sequence, so that a run of it is
// repeatable; other seeds are explored by naming them.
constexpr uint32_t DEFAULT_MONKEY_SEED = 20261222;

TEST(Monkey, HundredThousandRandomEventsKeepTheGameAndTheScreenSound) {
    const uint32_t seed = played_seed(DEFAULT_MONKEY_SEED);
    std::printf("monkey %s\n", seed_note(seed).c_str());
    SCOPED_TRACE(seed_note(seed));
    copy_play_folder();
    fake_set_clock(seed);
    start_up();
    run_until_idle();

    Monkey monkey(seed);
    long quiet_points = 0, games_ended = 0;
    int16_t last_status = game_state().game_status;
    // What the program's heap may hold: the most it held at a quiet point of
    // the first WARM_UP events, in which it takes what it keeps, and a little
    // more for texts that grow by a digit.
    constexpr long WARM_UP = 1000;
    constexpr std::size_t SLACK = 4096;
    std::size_t heap_limit = 0;
    double start = seconds();
    for (long event = 0; event < EVENTS; event++) {
        monkey.act();
        ASSERT_EQ(run_until_idle(), 1) << "the loop ended, at event " << event;
        monkey.follow_the_pointer();
        // The test double keeps every BIOS call; the run needs none of them.
        fake_clear_bios_log();
        if (monkey.buttons() != 0 || get_capture() != nullptr) continue;

        // A quiet point.
        quiet_points++;
        const GameState& state = game_state();
        if (state.game_status != last_status && state.game_status != GAME_PLAYING) games_ended++;
        last_status = state.game_status;
        ASSERT_TRUE(board_rests_on_the_bottom()) << "event " << event;
        ASSERT_GE(state.score, 0) << "event " << event;
        ASSERT_LE(state.score, 2048) << "event " << event;
        ASSERT_EQ(state.game_status, evaluate_board()) << "event " << event;
        ASSERT_EQ(std::string(label_text(score_label())), std::to_string(state.score))
            << "event " << event;
        ASSERT_TRUE(screen_is_full_repaint("event" + std::to_string(event))) << "event " << event;
        std::size_t heap = fake_heap_bytes();
        if (event < WARM_UP) {
            heap_limit = std::max(heap_limit, heap + SLACK);
        } else {
            ASSERT_LE(heap, heap_limit) << "the heap grew, at event " << event;
        }
    }
    std::printf("%ld quiet points, %ld games ended, %.0f s\n", quiet_points, games_ended,
                seconds() - start);
    EXPECT_GT(games_ended, 0) << "the monkey never ended a game";
}

}  // namespace

}  // namespace tarvolin
