// The game window, its menus and its seven commands, on the whole program
// with the play folder's pictures and font.
#include "game/game_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/menu.h>
#include <brimsett/widgets/menu_records.h>
#include <brimsett/win/message.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

#include "app/startup.h"
#include "game/board.h"
#include "game/board_window.h"
#include "game/help.h"
#include "game/record.h"
#include "support/whole_program.h"

namespace tarvolin {
using namespace brimsett;

namespace {

// The clock is set before start_up because the first deal takes its seed from it: with the
// default, deal_seed is 1000 once the program is up. The play folder has to be in place by then
// too, and running until idle lets the messages of the start be handled before a test looks at
// windows or pixels.
void start_game(uint32_t clock = 1000) {
    copy_play_folder();
    fake_set_clock(clock);
    start_up();
    run_until_idle();
}

// Posts the command straight to the menu item's handlers, so no menu opens and the pointer stays
// where it is. A post only queues the message; the run until idle delivers it. A failed ASSERT
// leaves this helper only, and the calling test goes on.
void issue(GameCommand command) {
    ASSERT_EQ(post_message(command_item(command)->handlers, MSG_COMMAND, nullptr, nullptr), 1);
    run_until_idle();
}

// The whole screen, top row first. Two of these can be compared for equality because issue() moves
// no pointer between them.
std::vector<uint8_t> screen() {
    std::vector<uint8_t> pixels;
    pixels.reserve(640 * 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) pixels.push_back(fake_screen_pixel(x, y));
    }
    return pixels;
}

// The children in sibling order, which the tests below compare to see that the stacking order is
// kept.
std::vector<Window*> root_children() {
    std::vector<Window*> children;
    for (Window* child = first_child(root_window()); child != nullptr;
         child = next_sibling(child)) {
        children.push_back(child);
    }
    return children;
}

// The text of a menu item's label.
std::string item_text(Window* item) {
    return label_text(first_child(item));
}

// The item's data is cast without a check, so pass only menu items.
Window* submenu(Window* item) {
    return static_cast<MenuItemData*>(item->data)->submenu;
}

// Plays the first matching rectangle through the mouse.
void play_a_move() {
    CellRectangle rectangle;
    // Stops here if no rectangle is left, since the corners would then be unset.
    ASSERT_TRUE(find_matching_rectangle(&rectangle));
    drag_cells(rectangle.left, rectangle.upper, rectangle.right, rectangle.lower);
    run_until_idle();
    // Shows that the drag counted when the score stood at 0 before it.
    ASSERT_GT(game_state().score, 0);
}

// The number of picture pixels of the board on the screen that differ from
// the cell pictures the board holds, where no other window covers the board;
// transparent pixels are not counted. The pointer is taken to the screen's
// bottom-right corner first, out of the way.
int cells_differing_from_their_pictures() {
    packets_to(639, 479);
    run_until_idle();
    int x0 = 0, y0 = 0;
    // The board's own corner in screen coordinates; every pixel position below is counted from it.
    window_point(game_board_window(), 0, 0, &x0, &y0);
    int differences = 0;
    for (int16_t row = 0; row < BOARD_ROWS; ++row) {
        for (int16_t column = 0; column < BOARD_COLUMNS; ++column) {
            const Bitmap* picture = cell_image(board_cell(game_state().board, column, row));
            for (int y = 0; y < CELL_PICTURE_SIZE; ++y) {
                for (int x = 0; x < CELL_PICTURE_SIZE; ++x) {
                    // Rows are stepped by the picture's own width, which may be larger than the
                    // part a cell shows; only the top-left square is compared.
                    uint8_t pixel = picture->pixels[y * picture->width + x];
                    if (pixel == TRANSPARENT_INDEX) continue;
                    // The 1 is the margin before the picture within its square: with a pitch of
                    // 20, pixel 5 of column 3 lies at x0 + 66.
                    int screen_x = x0 + CELL_PITCH * column + 1 + x;
                    int screen_y = y0 + CELL_PITCH * row + 1 + y;
                    // Pixels where another window lies on top are left out, so a result of 0
                    // speaks only for the part of the board that can be seen.
                    if (window_at_point(static_cast<int16_t>(screen_x),
                                        static_cast<int16_t>(screen_y)) != game_board_window())
                        continue;
                    if (fake_screen_pixel(screen_x, screen_y) != pixel) differences++;
                }
            }
        }
    }
    return differences;
}

// ---- Building ----------------------------------------------------------------------

TEST(GameWindow, HoldsTheBoardWithTheScoreLineDirectlyUnderIt) {
    start_game();
    Window* content = framed_client(game_window());
    Window* board = game_board_window();
    ASSERT_NE(board, nullptr);
    Window* score = score_label();
    ASSERT_EQ(window_parent(score), content);
    Window* caption = nullptr;
    // The caption has no accessor used here, so it is found as the child that is neither the board
    // nor the score.
    for (Window* child = first_child(content); child != nullptr; child = next_sibling(child)) {
        if (child != board && child != score) caption = child;
    }
    ASSERT_NE(caption, nullptr);

    EXPECT_EQ(std::string(label_text(caption)), "Score : ");
    EXPECT_EQ(std::string(label_text(score)), "0");
    EXPECT_EQ((std::vector<int16_t>{board->x, board->y, board->width, board->height}),
              (std::vector<int16_t>{0, 0, 160, 160}));
    EXPECT_EQ((std::vector<int16_t>{caption->x, caption->y}), (std::vector<int16_t>{0, 160}));
    // The score starts where the caption's text ends, so its x follows from the font and is
    // measured, not written as a number.
    EXPECT_EQ((std::vector<int16_t>{score->x, score->y}),
              (std::vector<int16_t>{text_width("Score : ", system_font()), 160}));
    EXPECT_EQ(content->width, 160);
    EXPECT_EQ(content->height, 160 + score->height);
    EXPECT_EQ(cells_differing_from_their_pictures(), 0);
}

TEST(GameWindow, MenusHoldTheSevenCommandsInTheirPlaces) {
    start_game();
    std::vector<Window*> bar = menu_items(game_menu_bar());
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_EQ(item_text(bar[0]), "File");
    EXPECT_EQ(item_text(bar[1]), "Window");

    std::vector<Window*> file = menu_items(submenu(bar[0]));
    EXPECT_EQ(file,
              (std::vector<Window*>{command_item(COMMAND_NEW_GAME),
                                    command_item(COMMAND_RETRY_GAME), command_item(COMMAND_EXIT)}));
    // The comparison above doesn't stop the test when it fails, so the size is made sure of before
    // the items are indexed.
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(item_text(file[0]), "New Game");
    EXPECT_EQ(item_text(file[1]), "Retry Game");
    EXPECT_EQ(item_text(file[2]), "Exit");

    std::vector<Window*> windows = menu_items(submenu(bar[1]));
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(item_text(windows[0]), "Record");
    EXPECT_EQ(item_text(windows[1]), "Help");
    EXPECT_EQ(menu_items(submenu(windows[0])),
              (std::vector<Window*>{command_item(COMMAND_SHOW_RECORD),
                                    command_item(COMMAND_HIDE_RECORD)}));
    EXPECT_EQ(
        menu_items(submenu(windows[1])),
        (std::vector<Window*>{command_item(COMMAND_SHOW_HELP), command_item(COMMAND_HIDE_HELP)}));
    for (GameCommand command : {COMMAND_SHOW_RECORD, COMMAND_SHOW_HELP}) {
        EXPECT_EQ(item_text(command_item(command)), "Show");
    }
    for (GameCommand command : {COMMAND_HIDE_RECORD, COMMAND_HIDE_HELP}) {
        EXPECT_EQ(item_text(command_item(command)), "Hide");
    }
}

// Goes the way a player does, by clicks through two menu levels. A menu's window has a parent only
// while it is open, so each parent check confirms that the next item can be clicked.
TEST(GameWindow, HelpHideChosenThroughTheSubmenuHidesTheHelpWindow) {
    start_game();
    Window* window_entry = menu_items(game_menu_bar()).at(1);
    click_window(window_entry);
    Window* help_entry = menu_items(submenu(window_entry)).at(1);
    ASSERT_NE(window_parent(help_entry), nullptr) << "the Window menu is open";
    click_window(help_entry);
    ASSERT_NE(window_parent(command_item(COMMAND_HIDE_HELP)), nullptr) << "the submenu is open";
    click_window(command_item(COMMAND_HIDE_HELP));

    EXPECT_EQ(get_visible(help_window()), 0);
    // The record window has a Hide item of the same wording; it must not have been the one that
    // answered.
    EXPECT_EQ(get_visible(record_window()), 1);
    EXPECT_EQ(window_parent(submenu(window_entry)), nullptr) << "the menus closed";
}

// ---- New Game and Retry Game ---------------------------------------------------------

TEST(GameCommands, RetryRightAfterStartUpDealsTheSameBoard) {
    start_game();
    std::vector<int16_t> dealt = board_cells();
    fake_set_clock(5000);

    issue(COMMAND_RETRY_GAME);

    EXPECT_EQ(board_cells(), dealt);
    // The clock already stood at 5000, so a retry that read it would have left 5000 here.
    EXPECT_EQ(game_state().deal_seed, 1000);
}

TEST(GameCommands, RetryAfterMovesDealsTheLastNewGamesBoardWithScoreZero) {
    start_game();
    fake_set_clock(2000);
    // Three clock values keep the possible deals apart: 1000 at the start, 2000 for this new game,
    // 3000 at the retry. Only the board of 2000 is right afterwards.
    issue(COMMAND_NEW_GAME);
    std::vector<int16_t> dealt = board_cells();
    play_a_move();
    play_a_move();
    // Without a changed board, the comparison after the retry would prove nothing.
    ASSERT_NE(board_cells(), dealt);
    fake_set_clock(3000);

    issue(COMMAND_RETRY_GAME);

    EXPECT_EQ(board_cells(), dealt);
    EXPECT_EQ(game_state().score, 0);
    EXPECT_EQ(game_state().game_status, GAME_PLAYING);
    EXPECT_EQ(std::string(label_text(score_label())), "0");
    EXPECT_EQ(cells_differing_from_their_pictures(), 0) << "the board on the screen";
}

// The seed is the clock's value, so two new games at 7000 give one board and 7001 gives another.
// The move in between changes the board and the score, so that the equal board must come from a
// fresh deal.
TEST(GameCommands, NewGameTwiceInOneClockSecondDealsTheSameBoard) {
    start_game(1000);
    fake_set_clock(7000);
    issue(COMMAND_NEW_GAME);
    std::vector<int16_t> first = board_cells();
    play_a_move();

    issue(COMMAND_NEW_GAME);
    EXPECT_EQ(board_cells(), first);
    EXPECT_EQ(game_state().score, 0);

    fake_set_clock(7001);
    issue(COMMAND_NEW_GAME);
    EXPECT_EQ(game_state().deal_seed, 7001);
    EXPECT_NE(board_cells(), first);
}

TEST(GameCommands, NewGameAfterGameOverRemovesTheBanner) {
    start_game();
    // End the game where it stands, as a last move would, and show it.
    play_a_move();
    game_state().game_status = GAME_OVER;
    invalidate_window(game_board_window());
    // This call runs the program until idle itself before it reads the screen. It also makes sure
    // there is a banner to remove, so that the 0 at the end means something.
    ASSERT_GT(cells_differing_from_their_pictures(), 0) << "the banner covers part of a cell";

    issue(COMMAND_NEW_GAME);

    EXPECT_EQ(game_state().game_status, GAME_PLAYING);
    EXPECT_EQ(std::string(label_text(score_label())), "0");
    std::vector<int16_t> cells = board_cells();
    // The move played above emptied some cells, so a board without empty ones has been dealt anew.
    EXPECT_EQ(std::count(cells.begin(), cells.end(), CELL_EMPTY), 0) << "a full board";
    EXPECT_EQ(cells_differing_from_their_pictures(), 0);
}

// ---- Show and Hide ---------------------------------------------------------------------

struct SideWindow {
    const char* name;
    // A function and not a window, because the parameter values are made before any test has
    // started the program and created its windows.
    Window* (*window)();
    GameCommand show, hide;
};

// GoogleTest finds this by the argument's type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const SideWindow& side, std::ostream* out) {
    *out << side.name;
}

// Each test of this suite runs once for the record window and once for the help window, starting
// the program afresh each time.
class ShowAndHide : public testing::TestWithParam<SideWindow> {};

TEST_P(ShowAndHide, RepeatingACommandChangesNothing) {
    start_game();
    const SideWindow& side = GetParam();
    std::vector<Window*> order = root_children();
    std::vector<uint8_t> shown = screen();

    // Both side windows are visible after the start, so this Show has nothing to do.
    issue(side.show);
    EXPECT_EQ(screen(), shown) << "Show on a visible window";

    issue(side.hide);
    EXPECT_EQ(get_visible(side.window()), 0);
    std::vector<uint8_t> hidden = screen();
    // Makes sure the first Hide changed the screen; otherwise the second one's equality would say
    // nothing.
    EXPECT_NE(hidden, shown);
    issue(side.hide);
    EXPECT_EQ(screen(), hidden) << "Hide on a hidden window";
    EXPECT_EQ(root_children(), order);
}

// What the window covered shows what lies behind it; shown again, it comes
// back at its old place in the stacking order, not in front.
TEST_P(ShowAndHide, HideUncoversWhatLiesBehindAndShowPutsItBackInItsPlace) {
    start_game();
    const SideWindow& side = GetParam();
    std::vector<Window*> order = root_children();
    // Position and order are noted before the hide, since the window has to return to exactly
    // these.
    int16_t x = side.window()->x, y = side.window()->y;
    std::vector<uint8_t> shown = screen();

    issue(side.hide);
    std::vector<uint8_t> hidden = screen();
    // Everything is drawn again from the windows as they are now. Had the hide left remains of the
    // window on the screen, this would wipe them out and the two images would differ.
    invalidate_window(root_window());
    EXPECT_EQ(screen(), hidden) << "a full repaint draws what the hide left";

    issue(side.show);
    EXPECT_EQ(get_visible(side.window()), 1);
    EXPECT_EQ(root_children(), order);
    EXPECT_EQ(side.window()->x, x);
    EXPECT_EQ(side.window()->y, y);
    // An equal screen also covers what the order check can't: that the window's contents, and
    // whatever overlaps it, were drawn again as before.
    EXPECT_EQ(screen(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ShowAndHide,
    testing::Values(SideWindow{"record", record_window, COMMAND_SHOW_RECORD, COMMAND_HIDE_RECORD},
                    SideWindow{"help", help_window, COMMAND_SHOW_HELP, COMMAND_HIDE_HELP}));

}  // namespace

}  // namespace tarvolin
