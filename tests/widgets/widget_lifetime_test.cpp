// Every widget of the toolkit gives back all it took when its window tree
// is destroyed: its records, its copies of texts, the handler nodes of each
// of its windows and the windows themselves, whatever state it is in.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/widgets/border_set.h>
#include <brimsett/widgets/check_box.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/menu.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/widgets/push_button.h>
#include <brimsett/widgets/text_field.h>
#include <brimsett/win/keyboard.h>
#include <brimsett/win/main_loop.h>
#include <brimsett/win/message.h>
#include <brimsett/win/paint.h>

#include "support/test_main.h"
#include "support/toolkit_fixture.h"

namespace brimsett {

namespace {

void write_toolkit_files() {
    write_border_set("simple", {2, 2, 2, 2, 20, 21, 22, 23});
    write_border_set("title", {1, 1, 1, 1, 50, 51, 52, 53});
    write_border_set("uline", {2, 2, 2, 2, 30, 31, 32, 33});
    write_border_set("push", {2, 2, 2, 2, 40, 41, 42, 43});
    write_flat_bmp("brimsett.dat/desktop.bmp", 4, 4, 60);
    write_flat_bmp("brimsett.dat/resize.bmp", 6, 6, 70);
    write_test_font(8, 16);
}

Window* text(const char* line) {
    return create_label(line, system_font(), 215);
}

// Clicks screen (x, y) of the window's own coordinates and delivers.
void click(Window* window, int16_t x, int16_t y) {
    ASSERT_EQ(window_to_screen(window, &x, &y), 1);
    move_to(x, y);
    press();
    release();
}

struct LifetimeCase {
    const char* name;
    // Makes the widget, puts it on the root and may use it; returns the
    // window whose tree is the widget.
    std::function<Window*()> make;
};

class WidgetLifetime : public testing::TestWithParam<LifetimeCase> {
   protected:
    void SetUp() override { start_window_system(write_toolkit_files); }
};

Window* on_screen(Window* window) {
    place_child(window, root_window(), 50, 40);
    deliver_messages();
    return window;
}

TEST_P(WidgetLifetime, DestroyingItsTreeGivesBackEveryByte) {
    // The first round reads the border sets and the font, which stay. Each
    // round ends with the pointer back at (0, 0), so that the message taken
    // last holds the same event after both.
    auto round = [] {
        destroy_window_tree(GetParam().make());
        deliver_messages();
        move_to(0, 0);
    };
    round();
    std::size_t before = fake_heap_bytes();
    round();
    EXPECT_EQ(fake_heap_bytes(), before);
    EXPECT_EQ(get_focus(), nullptr);
    EXPECT_EQ(first_child(first_child(root_window())), nullptr)
        << "something was left on the desktop";
    EXPECT_TRUE(screen_is_full_repaint());
}

int commands = 0;
void count_commands(void*, uint16_t code, void*) {
    if (code == MSG_COMMAND) ++commands;
}

// The click's command waits in the queue when the button goes: it reaches
// nobody, and nothing reads the released chain (the address sanitizer
// would see it).
TEST_F(WidgetLifetime, ACommandStillWaitingForADestroyedButtonGoesNowhere) {
    Window* button = on_screen(create_push_button(text("Press")));
    add_handler(button, 0, count_commands);
    int16_t x = 5, y = 5;
    window_to_screen(button, &x, &y);
    move_to(x, y);
    press();
    fake_send_packet(0x08, 0, 0);  // the release on the spot, not yet delivered
    HandlerNode* chain;
    uint16_t code;
    void* param;
    while (get_message(&chain, &code, &param) != 0) {
        dispatch_message(chain, code, param);
        if (code == MSG_BUTTON_UP) break;  // the command is posted behind it
    }
    destroy_window_tree(button);
    deliver_messages();
    EXPECT_EQ(commands, 0);
}

// The same picture through a test, the caller's, as images want; made anew
// for each test, since the heap that holds it is emptied before the next.
Bitmap* picture() {
    static Bitmap* kept = nullptr;
    static unsigned long made_in_test = ~0UL;  // no test yet
    if (made_in_test != tests_started()) {
        kept = create_bitmap(10, 10);
        made_in_test = tests_started();
    }
    return kept;
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, WidgetLifetime,
    testing::Values(
        LifetimeCase{"Label", [] { return on_screen(text("a label")); }},
        LifetimeCase{"RelabelledLabel",
                     [] {
                         Window* label = on_screen(text("short"));
                         set_label_text(label, "a longer text");
                         return label;
                     }},
        LifetimeCase{"PanelOfImageAndBox",
                     [] {
                         Window* panel = create_panel(80, 60);
                         place_child(create_image(picture()), panel, 2, 2);
                         place_child(
                             create_box(load_border_set("brimsett.dat\\border\\simple\\"), 20, 20),
                             panel, 30, 2);
                         return on_screen(panel);
                     }},
        LifetimeCase{"HeldPushButton",
                     [] {
                         Window* button = on_screen(create_push_button(text("Press")));
                         int16_t x = 5, y = 5;
                         window_to_screen(button, &x, &y);
                         move_to(x, y);
                         press();
                         return button;
                     }},
        LifetimeCase{"TypedTextFieldWithTheFocus",
                     [] {
                         Window* field = on_screen(create_text_field(60, "text"));
                         click(field, 3, 3);
                         KeyEvent key{'x', 0, 0};
                         deliver_key(&key);
                         return field;
                     }},
        LifetimeCase{"ToggledCheckBoxWithTheFocus",
                     [] {
                         Window* box = on_screen(create_check_box("Check", 0));
                         click(box, 3, 3);
                         return box;
                     }},
        LifetimeCase{"FramedWindowWithAnOpenMenu",
                     [] {
                         Window* framed = create_framed_window("Title", create_panel(120, 40));
                         Window* bar = create_menu_bar(framed);
                         Window* file = add_menu_item(text("File"), bar);
                         Window* pull_down = add_menu(file);
                         add_menu_item(text("Open"), pull_down);
                         Window* more = add_menu(add_menu_item(text("More"), pull_down));
                         add_menu_item(text("Deep"), more);
                         add_resize_grip(framed);
                         set_window_title(framed, "Another title");
                         on_screen(framed);
                         click(file, 2, 2);  // the pull-down stands on the root now
                         return framed;
                     }}),
    [](const testing::TestParamInfo<LifetimeCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace brimsett
