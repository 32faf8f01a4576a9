// The keyboard focus: where a press puts it, how Tab walks it, what a
// window that can't be seen does to it, and the keys that reach it.
#include <brimsett/win/keyboard.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <brimsett/win/window.h>

namespace brimsett {

namespace {

// What the windows' handlers heard, in order: "<name> gained", "<name> key c".
std::vector<std::string>& heard() {
    static auto* list = new std::vector<std::string>;
    return *list;
}

// A window's name is its handler's data, as a program's own data would be.
void listener(void* data, uint16_t code, void* param) {
    std::string name = static_cast<const char*>(data);
    if (code == MSG_FOCUS_GAINED) heard().push_back(name + " gained");
    if (code == MSG_FOCUS_LOST) heard().push_back(name + " lost");
    if (code == MSG_KEY) {
        auto* key = static_cast<KeyEvent*>(param);
        heard().push_back(name + " key " + std::string(1, static_cast<char>(key->character)));
        if (key->character == 't') key->taken = 1;  // takes t, leaves the rest
    }
}

Window* window_in(Window* parent, const char* name, int16_t x, int16_t y, uint16_t focusable) {
    Window* window = create_window(x, y, 20, 10);
    window->accepts_focus = focusable;
    add_handler(window, 0, listener, const_cast<char*>(name));
    link_front(window, parent);
    return window;
}

// Two top-level windows on the root. The front one holds a row of three
// fields and a box of two more, placed so that the tree's order is not the
// reading order; the one behind holds a field of its own.
class Focus : public testing::Test {
   protected:
    Window* front = nullptr;
    Window* behind = nullptr;
    Window *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *e = nullptr;
    Window* plain = nullptr;
    Window* other = nullptr;

    void SetUp() override {
        behind = window_in(root_window(), "behind", 300, 300, 0);
        other = window_in(behind, "other", 0, 0, 1);
        front = window_in(root_window(), "front", 100, 100, 0);
        front->width = front->height = 200;
        c = window_in(front, "c", 60, 10, 1);
        a = window_in(front, "a", 0, 10, 1);
        b = window_in(front, "b", 30, 10, 1);
        Window* box = window_in(front, "box", 0, 50, 0);
        box->width = box->height = 100;
        e = window_in(box, "e", 0, 30, 1);
        d = window_in(box, "d", 40, 0, 1);
        plain = window_in(front, "plain", 0, 150, 0);
        heard().clear();
    }

    static KeyEvent key(uint8_t character, uint8_t scan_code = 0) {
        KeyEvent event{character, scan_code, 0};
        deliver_key(&event);
        return event;
    }
};

TEST_F(Focus, APressGivesItToTheWindowOrItsNearestAncestorThatAcceptsIt) {
    focus_on_press(b);
    EXPECT_EQ(get_focus(), b);
    Window* inside = window_in(b, "inside", 1, 1, 0);
    focus_on_press(inside);
    EXPECT_EQ(get_focus(), b);
    focus_on_press(plain);
    EXPECT_EQ(get_focus(), nullptr);
    EXPECT_EQ(heard(), (std::vector<std::string>{"b gained", "b lost"}));
}

TEST_F(Focus, TabWalksTheTopLevelWindowInReadingOrderAndGoesRound) {
    set_focus(a);
    std::vector<Window*> met;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(key('\t').taken, 1);
        met.push_back(get_focus());
    }
    EXPECT_EQ(met, (std::vector<Window*>{b, c, d, e, a, b}));
    for (Window* expected : {a, e, d}) {
        EXPECT_EQ(key(0, SCAN_SHIFT_TAB).taken, 1);
        EXPECT_EQ(get_focus(), expected);
    }
}

TEST_F(Focus, TabSkipsHiddenWindowsAndWithNoFocusStartsInTheFrontWindow) {
    d->visible = 0;
    EXPECT_EQ(key('\t').taken, 1);
    EXPECT_EQ(get_focus(), a);
    EXPECT_EQ(key(0, SCAN_SHIFT_TAB).taken, 1);
    EXPECT_EQ(get_focus(), e);
    EXPECT_EQ(key(0, SCAN_SHIFT_TAB).taken, 1);
    EXPECT_EQ(get_focus(), c);
}

TEST_F(Focus, TabWithNothingToTakeTheFocusIsLeftForTheDefault) {
    unlink_window(front);
    unlink_window(behind);
    EXPECT_EQ(key('\t').taken, 0);
    EXPECT_EQ(get_focus(), nullptr);
}

TEST_F(Focus, KeysGoToTheFocusWindowWhichTakesWhatItActsOn) {
    EXPECT_EQ(key('t').taken, 0) << "with no focus no window takes a key";
    set_focus(c);
    EXPECT_EQ(key('t').taken, 1);
    EXPECT_EQ(key('x').taken, 0);
    EXPECT_EQ(heard(), (std::vector<std::string>{"c gained", "c key t", "c key x"}));
}

// A window that takes Tab keeps the focus where it is.
TEST_F(Focus, AWindowThatTakesTabKeepsTheFocus) {
    set_focus(other);
    remove_all_handlers(other);
    add_handler(other, 0, [](void*, uint16_t code, void* param) {
        if (code == MSG_KEY) static_cast<KeyEvent*>(param)->taken = 1;
    });
    EXPECT_EQ(key('\t').taken, 1);
    EXPECT_EQ(get_focus(), other);
}

TEST_F(Focus, AWindowThatCanNoLongerBeSeenLosesItAtTheNextKey) {
    set_focus(d);
    d->visible = 0;  // hidden: so are its descendants
    EXPECT_EQ(key('t').taken, 0);
    EXPECT_EQ(get_focus(), nullptr);
    set_focus(e);
    unlink_window(window_parent(e));  // out of the tree
    EXPECT_EQ(key('t').taken, 0);
    EXPECT_EQ(get_focus(), nullptr);
    EXPECT_EQ(heard(), (std::vector<std::string>{"d gained", "d lost", "e gained", "e lost"}));
}

TEST_F(Focus, AForgottenWindowHearsNothingMore) {
    set_focus(a);
    forget_focus_of(a);
    EXPECT_EQ(get_focus(), nullptr);
    EXPECT_EQ(key('t').taken, 0);
    EXPECT_EQ(heard(), std::vector<std::string>{"a gained"});
}

}  // namespace

}  // namespace brimsett
