// Menus on the screen of the fake machine: their layout, and the interaction
// driven by pointer packets through the message queue as the main loop
// delivers it. Every border set is in flat colours of its own. The pull-down
// and title sets are 2 pixels thick on every side; the menu bar's and the
// items' sets have four sides of different thickness, as the game's menu bar
// set has, so that a side taken for another shows. The glyphs are 8 × 16, so
// an item's width is 8 pixels a character plus its frame.
#include <brimsett/widgets/menu.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/menu_records.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

#include "support/toolkit_fixture.h"

namespace brimsett {

namespace {

// ---- Fixture files -------------------------------------------------------------

// Colours of the fixture sets. A set of base colour B draws its normal look
// with corners and edges B and centre B + 1; its pressed look has corners
// B + 2 and centre B + 3 (the edge files are shared by both looks).
constexpr uint8_t SIMPLE = 20;  // framed windows and pull-downs
constexpr uint8_t ULINE = 30;   // the menu bar
constexpr uint8_t PUSH = 40;    // items: a selected one is framed in the pressed look
constexpr uint8_t TITLE = 50;
constexpr uint8_t PRESSED_CORNER = PUSH + 2;
constexpr uint8_t PRESSED_CENTRE = PUSH + 3;
constexpr uint8_t DESKTOP = 60;
constexpr uint8_t GRIP = 70;
constexpr uint8_t CLIENT = 80;  // the clients paint themselves flat

// The set of base colour base, in 2 × 2 pieces.
BorderSetFiles flat_set(uint8_t base) {
    return {2,
            2,
            2,
            2,
            base,
            static_cast<uint8_t>(base + 1),
            static_cast<uint8_t>(base + 2),
            static_cast<uint8_t>(base + 3)};
}

// The bar's set is uneven_sides: 2 at the top, 4 right, 3 at the bottom, 5
// left. Items are framed in the pressed look of the "push" set, whose sides
// are those of uneven_sides turned round: 3 at the top, 5 right, 2 at the
// bottom, 4 left. So an item is its content and 9 × 5 pixels, the content at
// (4, 3).
constexpr int16_t ITEM_LEFT = UNEVEN_RIGHT;
constexpr int16_t ITEM_TOP = UNEVEN_BOTTOM;
constexpr int16_t ITEM_EXTRA_WIDTH = UNEVEN_LEFT + UNEVEN_RIGHT;
constexpr int16_t ITEM_EXTRA_HEIGHT = UNEVEN_TOP + UNEVEN_BOTTOM;

BorderSetFiles uneven_set(uint8_t base) {
    return uneven_sides(base, static_cast<uint8_t>(base + 1), static_cast<uint8_t>(base + 2),
                        static_cast<uint8_t>(base + 3));
}

void write_toolkit_files() {
    write_border_set("simple", flat_set(SIMPLE));
    write_border_set("uline", uneven_set(ULINE));
    write_border_set("push", uneven_set(PUSH));
    write_border_set("title", flat_set(TITLE));
    write_flat_bmp("brimsett.dat/desktop.bmp", 4, 4, DESKTOP);
    write_flat_bmp("brimsett.dat/resize.bmp", 8, 8, GRIP);
    write_test_font(8, 16);
}

// ---- Input ---------------------------------------------------------------------

struct Point {
    int16_t x, y;
};

// The screen position of the window's centre.
Point centre_of(Window* window) {
    auto x = static_cast<int16_t>(window->width / 2);
    auto y = static_cast<int16_t>(window->height / 2);
    window_to_screen(window, &x, &y);
    return {x, y};
}

void click(Window* window) {
    Point p = centre_of(window);
    move_to(p.x, p.y);
    press();
    release();
}

// ---- Screen checks ------------------------------------------------------------------

// A selected item shows the pressed frame at its corner; an unselected one is
// the pressed look's centre all over. (2, 1) of the content lies under the
// label's first glyph, in a column the test font never inks.
bool drawn_in(Window* item, int corner) {
    return pixel_of(item, 0, 0) == corner &&
           pixel_of(item, ITEM_LEFT + 2, ITEM_TOP + 1) == PRESSED_CENTRE;
}
bool drawn_selected(Window* item) {
    return drawn_in(item, PRESSED_CORNER);
}
bool drawn_unselected(Window* item) {
    return drawn_in(item, PRESSED_CENTRE);
}

// ---- Handlers of the test --------------------------------------------------------------

void flat_client_handler(void* data, uint16_t code, void* param) {
    auto* window = static_cast<Window*>(data);
    if (code == MSG_PAINT)
        dc_fill_rect(static_cast<DrawContext*>(param), 0, 0, window->width, window->height, CLIENT);
}

// What a command handler saw when MSG_COMMAND reached it.
struct Command {
    Window* item;
    Window* open_bar;          // open_menu_bar () at that moment
    bool pull_down_on_screen;  // any pull-down of the game's menus still attached
    bool bar_item_selected;    // any bar item still selected
};
std::vector<Command> commands;
std::vector<Window*> pull_downs;  // of the menus under test
Window* the_bar = nullptr;

void command_recorder(void* data, uint16_t code, void*) {
    if (code != MSG_COMMAND) return;
    bool attached = false;
    for (Window* pull_down : pull_downs) attached = attached || window_parent(pull_down) != nullptr;
    bool selected = static_cast<MenuData*>(the_bar->data)->selected != nullptr;
    commands.push_back({static_cast<Window*>(data), open_menu_bar(), attached, selected});
}

Window* flat_client(int16_t width, int16_t height) {
    Window* client = create_window(0, 0, width, height);
    add_handler(client, 0, flat_client_handler);
    return client;
}

Window* text_label(const char* text) {
    return create_label(text, system_font(), 215);
}

// ---- The game's menus ------------------------------------------------------------------
//
// A framed window at (10, 10) with a 200 × 100 client and the menus the game
// builds. With its 2-pixel frames and 16-pixel text: the bar at screen
// (14, 34), 26 high; "File" at (19, 36) and "Window" at (60, 36), both 21
// high; the client at (14, 60).

class Menus : public testing::Test {
   protected:
    Window* frame = nullptr;
    Window* bar = nullptr;
    Window* file = nullptr;
    Window* file_menu = nullptr;
    Window* new_game = nullptr;
    Window* retry_game = nullptr;
    Window* exit_item = nullptr;
    Window* window_item = nullptr;
    Window* window_menu = nullptr;
    Window* record = nullptr;
    Window* record_menu = nullptr;
    Window* record_show = nullptr;
    Window* record_hide = nullptr;
    Window* help = nullptr;
    Window* help_menu = nullptr;
    Window* help_show = nullptr;
    Window* help_hide = nullptr;
    Window* client = nullptr;

    Window* leaf(const char* text, Window* menu) {
        Window* item = add_menu_item(text_label(text), menu);
        add_handler(item, 0, command_recorder);
        return item;
    }
    Window* opener(const char* text, Window* menu, Window** pull_down) {
        Window* item = add_menu_item(text_label(text), menu);
        *pull_down = add_menu(item);
        pull_downs.push_back(*pull_down);
        return item;
    }

    void SetUp() override {
        // One start-up per process; each test builds its menus afresh, in
        // front of whatever an earlier test of the same process left.
        start_window_system(write_toolkit_files);
        // Closed menus, and no bar whose closing could swallow a press.
        close_menus_on_activation();
        close_menus_on_activation();
        commands.clear();
        pull_downs.clear();

        client = flat_client(200, 100);
        frame = keep_window(create_framed_window("Game", client));
        bar = create_menu_bar(frame);
        the_bar = bar;
        file = opener("File", bar, &file_menu);
        new_game = leaf("New Game", file_menu);
        retry_game = leaf("Retry Game", file_menu);
        exit_item = leaf("Exit", file_menu);
        window_item = opener("Window", bar, &window_menu);
        record = opener("Record", window_menu, &record_menu);
        record_show = leaf("Show", record_menu);
        record_hide = leaf("Hide", record_menu);
        help = opener("Help", window_menu, &help_menu);
        help_show = leaf("Show", help_menu);
        help_hide = leaf("Hide", help_menu);
        place_child(frame, root_window(), 10, 10);
        deliver_messages();
    }

    void TearDown() override {
        // Leave the next test of the process a screen without these menus.
        move_to(630, 470);
        if (left_button_held() != 0) release();
        close_menus_on_activation();
        detach_window(frame);
        deliver_messages();
    }

    MenuData* menu(Window* window) { return static_cast<MenuData*>(window->data); }
    bool on_screen(Window* pull_down) { return window_parent(pull_down) == root_window(); }
    Point screen_position(Window* window) {
        int16_t x = 0;
        int16_t y = 0;
        window_to_screen(window, &x, &y);
        return {x, y};
    }
};

void expect_rect(Window* window, int16_t x, int16_t y, int16_t width, int16_t height) {
    EXPECT_EQ(window->x, x);
    EXPECT_EQ(window->y, y);
    EXPECT_EQ(window->width, width);
    EXPECT_EQ(window->height, height);
}

// ---- Layout --------------------------------------------------------------------------------

TEST_F(Menus, BarItemsStandLeftToRightInTheOrderAdded) {
    // "File" 32 × 16 and "Window" 48 × 16 inside their item frames, from the
    // bar's left and top thickness.
    expect_rect(file, UNEVEN_LEFT, UNEVEN_TOP, 32 + ITEM_EXTRA_WIDTH, 16 + ITEM_EXTRA_HEIGHT);
    expect_rect(window_item, UNEVEN_LEFT + 32 + ITEM_EXTRA_WIDTH, UNEVEN_TOP, 48 + ITEM_EXTRA_WIDTH,
                16 + ITEM_EXTRA_HEIGHT);
    EXPECT_EQ(bar->height, UNEVEN_TOP + 16 + ITEM_EXTRA_HEIGHT + UNEVEN_BOTTOM);
    // The framed window stretched the bar to its client's width.
    expect_rect(bar, 4, 24, 200, 26);
    expect_rect(client, 4, 50, 200, 100);
}

TEST(MenuLayout, UnstretchedBarIsItsItemsInsideItsFrame) {
    write_toolkit_files();
    Window* bar = keep_window(create_menu(1, 1, load_border_set("brimsett.dat\\border\\uline\\")));
    expect_rect(bar, 0, 0, UNEVEN_LEFT + UNEVEN_RIGHT, UNEVEN_TOP + UNEVEN_BOTTOM);
    Window* file = add_menu_item(create_window(0, 0, 32, 16), bar);
    Window* window = add_menu_item(create_window(0, 0, 48, 16), bar);
    expect_rect(file, 5, 2, 41, 21);
    expect_rect(window, 46, 2, 57, 21);
    expect_rect(bar, 0, 0, 5 + 41 + 57 + 4, 2 + 21 + 3);
}

TEST(MenuLayout, PullDownItemsAreStackedAndAsWideAsTheWidest) {
    write_toolkit_files();
    Window* pull_down =
        keep_window(create_menu(0, 0, load_border_set("brimsett.dat\\border\\simple\\")));
    Window* first = add_menu_item(create_window(0, 0, 56, 16), pull_down);
    Window* widest = add_menu_item(create_window(0, 0, 80, 20), pull_down);
    Window* last = add_menu_item(create_window(0, 0, 36, 12), pull_down);
    expect_rect(first, 2, 2, 89, 21);
    expect_rect(widest, 2, 23, 89, 25);
    expect_rect(last, 2, 48, 89, 17);
    expect_rect(pull_down, 0, 0, 93, 67);
}

TEST(MenuLayout, ItemContentSitsInsideThePushFrameAndLetsThePointerThrough) {
    write_toolkit_files();
    Window* pull_down =
        keep_window(create_menu(0, 0, load_border_set("brimsett.dat\\border\\simple\\")));
    Window* content = create_window(0, 0, 10, 10);
    Window* item = add_menu_item(content, pull_down);
    EXPECT_EQ(window_parent(content), item);
    expect_rect(content, ITEM_LEFT, ITEM_TOP, 10, 10);
    EXPECT_EQ(get_accepts_pointer(content), 0);
    EXPECT_EQ(window_parent(item), pull_down);
    EXPECT_EQ(static_cast<MenuItemData*>(item->data)->submenu, nullptr);
}

TEST_F(Menus, PullDownItemsStandTopToBottomInTheOrderAdded) {
    // As wide as "Retry Game", 80 pixels and the item frame.
    expect_rect(new_game, 2, 2, 89, 21);
    expect_rect(retry_game, 2, 23, 89, 21);
    expect_rect(exit_item, 2, 44, 89, 21);
    EXPECT_EQ(file_menu->width, 93);
    EXPECT_EQ(file_menu->height, 67);
}

TEST_F(Menus, PullDownsKnowTheirParentMenusAndTheBarIsTheTop) {
    EXPECT_EQ(menu(file_menu)->parent_menu, bar);
    EXPECT_EQ(menu(record_menu)->parent_menu, window_menu);
    EXPECT_EQ(menu(bar)->parent_menu, nullptr);
    EXPECT_EQ(top_menu(record_menu), bar);
    EXPECT_EQ(top_menu(bar), bar);
    EXPECT_EQ(menu(bar)->is_bar, 1);
    EXPECT_EQ(menu(record_menu)->is_bar, 0);
    EXPECT_EQ(menu(record_menu)->horizontal, 0);
    // Closed pull-downs have no parent.
    EXPECT_EQ(window_parent(file_menu), nullptr);
    EXPECT_EQ(window_parent(record_menu), nullptr);
}

TEST(MenuLayout, BarWiderThanTheClientTakesTheClientsWidthAndCutsItsItems) {
    write_toolkit_files();
    Window* frame = keep_window(create_framed_window("Narrow", create_window(0, 0, 60, 40)));
    Window* bar = create_menu_bar(frame);
    add_menu_item(create_window(0, 0, 40, 16), bar);
    Window* beyond = add_menu_item(create_window(0, 0, 40, 16), bar);
    EXPECT_EQ(bar->width, 60);
    EXPECT_EQ(beyond->x, 54);  // reaches past the bar's right edge at 60
    EXPECT_EQ(frame->width, 4 + 60 + 2 + 2);
}

// ---- Opening --------------------------------------------------------------------------------

TEST_F(Menus, PressOnABarEntryOpensItsPullDownBelowIt) {
    ASSERT_TRUE(drawn_unselected(file));
    Point p = centre_of(file);
    move_to(p.x, p.y);
    press();
    EXPECT_EQ(open_menu_bar(), bar);
    EXPECT_EQ(is_selected_item(file), 1);
    EXPECT_TRUE(drawn_selected(file));
    ASSERT_TRUE(on_screen(file_menu));
    // At the item's bottom-left corner: "File" is at screen (19, 36), 21 high.
    Point at = screen_position(file_menu);
    EXPECT_EQ(at.x, 19);
    EXPECT_EQ(at.y, 57);
    EXPECT_EQ(root_window()->first_child, file_menu);
    EXPECT_EQ(fake_screen_pixel(19, 57), SIMPLE);
    EXPECT_TRUE(drawn_unselected(new_game));
    EXPECT_EQ(menu(file_menu)->selected, nullptr);
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(Menus, SubmenuOpensAtTheRightOfItsItem) {
    click(window_item);
    ASSERT_TRUE(on_screen(window_menu));
    EXPECT_EQ(screen_position(window_menu).x, 60);
    EXPECT_EQ(screen_position(window_menu).y, 57);
    Point p = centre_of(record);
    move_to(p.x, p.y);
    EXPECT_TRUE(drawn_selected(record));
    ASSERT_TRUE(on_screen(record_menu));
    // "Record" is at screen (62, 59), 57 wide.
    EXPECT_EQ(screen_position(record_menu).x, 119);
    EXPECT_EQ(screen_position(record_menu).y, 59);
    EXPECT_FALSE(on_screen(help_menu));
    EXPECT_TRUE(screen_is_full_repaint());

    p = centre_of(help);
    move_to(p.x, p.y);
    EXPECT_FALSE(on_screen(record_menu));
    ASSERT_TRUE(on_screen(help_menu));
    EXPECT_EQ(screen_position(help_menu).x, 119);
    EXPECT_EQ(screen_position(help_menu).y, 80);
    EXPECT_TRUE(drawn_unselected(record));
    EXPECT_TRUE(drawn_selected(help));
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(Menus, OpeningAnOpenPullDownAgainChangesNothing) {
    click(file);
    Point p = centre_of(retry_game);
    move_to(p.x, p.y);
    ASSERT_EQ(menu(file_menu)->selected, retry_game);
    open_submenu(file_menu, 300, 300);
    EXPECT_EQ(screen_position(file_menu).x, 19);
    EXPECT_EQ(menu(file_menu)->selected, retry_game);
}

// ---- Tracking ---------------------------------------------------------------------------------

TEST_F(Menus, HighlightFollowsThePointerAndStaysWhenItLeaves) {
    click(file);
    ASSERT_TRUE(on_screen(file_menu));

    Point p = centre_of(retry_game);
    move_to(p.x, p.y);
    EXPECT_EQ(menu(file_menu)->selected, retry_game);
    EXPECT_TRUE(drawn_selected(retry_game));
    EXPECT_TRUE(drawn_unselected(new_game));

    p = centre_of(exit_item);
    move_to(p.x, p.y);
    EXPECT_EQ(menu(file_menu)->selected, exit_item);
    EXPECT_TRUE(drawn_selected(exit_item));
    EXPECT_TRUE(drawn_unselected(retry_game));

    // Out over the client: nothing else is entered, so "Exit" stays selected.
    move_to(180, 140);
    EXPECT_EQ(menu(file_menu)->selected, exit_item);
    EXPECT_TRUE(drawn_selected(exit_item));
    EXPECT_TRUE(drawn_selected(file));
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(Menus, MovingToAnotherBarEntrySwitchesPullDownsWithOrWithoutAButton) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "button held" : "button up");
        Point p = centre_of(file);
        move_to(p.x, p.y);
        press();
        if (!held) release();
        ASSERT_TRUE(on_screen(file_menu));

        p = centre_of(window_item);
        move_to(p.x, p.y);
        EXPECT_FALSE(on_screen(file_menu));
        EXPECT_TRUE(on_screen(window_menu));
        EXPECT_TRUE(drawn_unselected(file));
        EXPECT_TRUE(drawn_selected(window_item));
        EXPECT_EQ(open_menu_bar(), bar);
        // What the "File" pull-down covered (the client and the bar's lower
        // edge) is drawn again.
        EXPECT_EQ(fake_screen_pixel(20, 70), CLIENT);
        EXPECT_EQ(fake_screen_pixel(20, 58), ULINE);
        EXPECT_TRUE(screen_is_full_repaint());

        if (held) release();
        // Close for the next round with a press on the client.
        move_to(180, 140);
        press();
        release();
        ASSERT_FALSE(on_screen(window_menu));
    }
}

TEST_F(Menus, MovingOverAClosedBarSelectsNothing) {
    Point p = centre_of(file);
    move_to(p.x, p.y);
    p = centre_of(window_item);
    move_to(p.x, p.y);
    EXPECT_EQ(open_menu_bar(), nullptr);
    EXPECT_EQ(menu(bar)->selected, nullptr);
    EXPECT_FALSE(on_screen(file_menu));
    EXPECT_FALSE(on_screen(window_menu));
    EXPECT_TRUE(drawn_unselected(window_item));
}

// ---- Choosing ---------------------------------------------------------------------------------

// Each way of reaching "Exit" ends the same: the menus are closed and drawn
// closed before the one command reaches "Exit"'s chain.
enum class Route { DragFromBar, ClickBarThenClickItem };

class Choosing : public Menus, public testing::WithParamInterface<Route> {};

TEST_P(Choosing, ReleaseOnALeafClosesEveryMenuThenCommandsItOnce) {
    Point p = centre_of(file);
    move_to(p.x, p.y);
    press();
    Point exit_at = centre_of(exit_item);
    switch (GetParam()) {
        case Route::DragFromBar:
            move_to(exit_at.x, exit_at.y);
            break;
        case Route::ClickBarThenClickItem:
            release();
            move_to(exit_at.x, exit_at.y);
            press();
            break;
    }
    ASSERT_TRUE(on_screen(file_menu));
    ASSERT_TRUE(commands.empty());
    release();

    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].item, exit_item);
    EXPECT_EQ(commands[0].open_bar, nullptr);
    EXPECT_FALSE(commands[0].pull_down_on_screen);
    EXPECT_FALSE(commands[0].bar_item_selected);
    EXPECT_EQ(open_menu_bar(), nullptr);
    EXPECT_EQ(menu(file_menu)->selected, nullptr);
    EXPECT_TRUE(drawn_unselected(file));
    EXPECT_EQ(fake_screen_pixel(exit_at.x, exit_at.y), CLIENT);
    EXPECT_TRUE(screen_is_full_repaint());
}

INSTANTIATE_TEST_SUITE_P(Routes, Choosing,
                         testing::Values(Route::DragFromBar, Route::ClickBarThenClickItem));

// The screen as a command handler finds it: the pull-downs already gone.
std::vector<uint8_t> screen_at_command;
void screen_grabber(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND) screen_at_command = grab_screen();
}

TEST_F(Menus, CommandHandlerFindsTheScreenAlreadyRepainted) {
    add_handler(help_hide, 0, screen_grabber);
    click(window_item);
    Point p = centre_of(help);
    move_to(p.x, p.y);
    p = centre_of(help_hide);
    move_to(p.x, p.y);
    press();
    screen_at_command.clear();
    release();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].item, help_hide);
    ASSERT_FALSE(screen_at_command.empty());
    EXPECT_EQ(screen_at_command, grab_screen());
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(Menus, ReleaseOnAnEntryWithAPullDownOrElsewhereChangesNothing) {
    Point p = centre_of(file);
    move_to(p.x, p.y);
    press();
    release();  // on "File" itself
    EXPECT_TRUE(on_screen(file_menu));
    EXPECT_EQ(open_menu_bar(), bar);

    p = centre_of(window_item);
    move_to(p.x, p.y);
    p = centre_of(record);
    move_to(p.x, p.y);
    press();
    release();  // on "Record", which opens a pull-down
    EXPECT_TRUE(on_screen(record_menu));

    // A press on the desktop leaves the menus open, and so does its release.
    move_to(600, 400);
    press();
    release();
    EXPECT_TRUE(on_screen(window_menu));
    EXPECT_TRUE(on_screen(record_menu));
    EXPECT_EQ(open_menu_bar(), bar);
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(Menus, DragOffTheMenusAndReleaseLeavesThemOpenWithoutACommand) {
    Point p = centre_of(file);
    move_to(p.x, p.y);
    press();
    p = centre_of(retry_game);
    move_to(p.x, p.y);
    move_to(180, 140);  // over the client
    release();
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(on_screen(file_menu));
    EXPECT_EQ(menu(file_menu)->selected, retry_game);
}

// ---- Closing ---------------------------------------------------------------------------------

// A press anywhere in the framed window closes every menu, chooses nothing,
// and repaints what the pull-downs covered.
struct ClosingPress {
    const char* where;
    int16_t x, y;  // screen
};

class ClosingInTheFramedWindow : public Menus, public testing::WithParamInterface<ClosingPress> {};

TEST_P(ClosingInTheFramedWindow, PressClosesAllMenusWithoutACommand) {
    click(window_item);
    Point p = centre_of(help);
    move_to(p.x, p.y);
    p = centre_of(help_show);
    move_to(p.x, p.y);
    ASSERT_TRUE(on_screen(help_menu));

    move_to(GetParam().x, GetParam().y);
    press();
    EXPECT_FALSE(on_screen(window_menu));
    EXPECT_FALSE(on_screen(help_menu));
    EXPECT_EQ(open_menu_bar(), nullptr);
    EXPECT_EQ(last_closed_menu_bar(), bar);
    for (Window* m : {bar, window_menu, help_menu}) EXPECT_EQ(menu(m)->selected, nullptr);
    EXPECT_TRUE(drawn_unselected(window_item));
    release();
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(on_screen(window_menu));
    EXPECT_TRUE(screen_is_full_repaint());
}

INSTANTIATE_TEST_SUITE_P(
    Places, ClosingInTheFramedWindow,
    testing::Values(ClosingPress{"Client", 180, 140}, ClosingPress{"TitleBar", 150, 20},
                    ClosingPress{"Frame", 11, 100}, ClosingPress{"OpenEntry", 78, 46},
                    ClosingPress{"OtherEntry", 30, 46}, ClosingPress{"EmptyBar", 190, 46}),
    [](const testing::TestParamInfo<ClosingPress>& info) { return std::string(info.param.where); });

TEST_F(Menus, SecondPressOnTheOpenEntryClosesAndAThirdOpensAgain) {
    Point p = centre_of(file);
    move_to(p.x, p.y);
    press();
    release();
    ASSERT_TRUE(on_screen(file_menu));

    press();
    EXPECT_FALSE(on_screen(file_menu));
    EXPECT_EQ(menu(bar)->selected, nullptr);
    release();
    EXPECT_FALSE(on_screen(file_menu));
    // Moving over the bar now opens nothing.
    p = centre_of(window_item);
    move_to(p.x, p.y);
    EXPECT_FALSE(on_screen(window_menu));
    EXPECT_TRUE(screen_is_full_repaint());

    p = centre_of(file);
    move_to(p.x, p.y);
    press();
    EXPECT_TRUE(on_screen(file_menu));
    EXPECT_EQ(open_menu_bar(), bar);
    EXPECT_EQ(last_closed_menu_bar(), nullptr);
    EXPECT_TRUE(drawn_selected(file));
    release();
    EXPECT_TRUE(on_screen(file_menu));
}

TEST_F(Menus, AfterAPressElsewhereClosedThemTheNextPressOnTheBarOpens) {
    click(file);
    move_to(180, 140);
    press();  // on the client: closes
    release();
    ASSERT_FALSE(on_screen(file_menu));
    Point p = centre_of(window_item);
    move_to(p.x, p.y);
    press();
    EXPECT_TRUE(on_screen(window_menu));
    EXPECT_TRUE(drawn_selected(window_item));
    release();
    EXPECT_TRUE(on_screen(window_menu));
}

TEST_F(Menus, ChoosingLeavesTheNextPressFreeToOpen) {
    click(file);
    click(new_game);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].item, new_game);
    Point p = centre_of(file);
    move_to(p.x, p.y);
    press();
    EXPECT_TRUE(on_screen(file_menu));
    release();
    click(retry_game);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].item, retry_game);
}

TEST_F(Menus, PressInAnotherFramedWindowClosesTheMenus) {
    Window* other = keep_window(create_framed_window("Other", flat_client(100, 60)));
    place_child(other, root_window(), 300, 200);
    click(window_item);
    Point p = centre_of(record);
    move_to(p.x, p.y);
    ASSERT_TRUE(on_screen(record_menu));
    p = centre_of(other);
    move_to(p.x, p.y);
    press();
    EXPECT_FALSE(on_screen(window_menu));
    EXPECT_FALSE(on_screen(record_menu));
    EXPECT_EQ(last_closed_menu_bar(), bar);
    release();
    EXPECT_TRUE(screen_is_full_repaint());
    detach_window(other);
}

// Pull-downs close deepest first: each leaves the root after its own selected
// item has closed the pull-down below it.
std::vector<Window*> detached_from_root;
void detach_recorder(void*, uint16_t code, void* param) {
    if (code == MSG_CHILD_DETACHED) detached_from_root.push_back(static_cast<Window*>(param));
}

TEST_F(Menus, ClosingCascadesDeepestFirstAndTheBarStays) {
    click(window_item);
    Point p = centre_of(help);
    move_to(p.x, p.y);
    int16_t priority = add_handler(root_window(), 0, detach_recorder);
    detached_from_root.clear();
    send_message(bar->handlers, MSG_MENU_CLOSE, nullptr);
    remove_handler(root_window(), priority);
    EXPECT_EQ(detached_from_root, (std::vector<Window*>{help_menu, window_menu}));
    EXPECT_EQ(window_parent(bar), frame);
    EXPECT_EQ(menu(bar)->selected, nullptr);
    EXPECT_EQ(menu(window_menu)->selected, nullptr);
    EXPECT_TRUE(screen_is_full_repaint());
}

}  // namespace

}  // namespace brimsett
