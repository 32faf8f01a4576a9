#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

#include "win/pointer_input.h"

namespace brimsett {

namespace {

// A window (100, 100, 50, 50) of the root with a child (10, 10, 10, 10).
struct PointerRecords : testing::Test {
    Window* window = new_window(100, 100, 50, 50);
    Window* child = new_window(10, 10, 10, 10);
    void SetUp() override {
        start_pointer_input();
        link_front(window, root_window());
        link_front(child, window);
    }
};

TEST_F(PointerRecords, NameTheWindowUnderThePointerInItsOwnCoordinates) {
    pointer_to(115, 116, 1);
    pointer_to(200, 300, 2);
    pointer_to(149, 150, 3);
    std::vector<MouseEvent> records = take_records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].window, child);
    EXPECT_EQ(records[0].screen_x, 115);
    EXPECT_EQ(records[0].screen_y, 116);
    EXPECT_EQ(records[0].x, 5);
    EXPECT_EQ(records[0].y, 6);
    EXPECT_EQ(records[0].buttons, 1);
    EXPECT_EQ(records[1].window, root_window());
    EXPECT_EQ(records[1].x, 200);
    EXPECT_EQ(records[1].y, 300);
    EXPECT_EQ(records[1].buttons, 2);
    EXPECT_EQ(records[2].window, window);  // edges are inclusive
    EXPECT_EQ(records[2].x, 49);
    EXPECT_EQ(records[2].y, 50);
    EXPECT_EQ(records[2].buttons, 3);
    MouseEvent none{};
    EXPECT_EQ(next_pointer_record(&none), 0);
}

TEST_F(PointerRecords, PacketsFromTheDeviceArriveAsRecords) {
    fake_send_packet(0x09, 120, 0);   // right 120, left button down
    fake_send_packet(0x29, 0, 0x8A);  // down 118
    std::vector<MouseEvent> records = take_records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].window, child);
    EXPECT_EQ(records[1].screen_x, 120);
    EXPECT_EQ(records[1].screen_y, 118);
    EXPECT_EQ(records[1].x, 10);
    EXPECT_EQ(records[1].y, 8);
    EXPECT_EQ(records[1].buttons, 1);
}

// Each raw change collects the events that came before it, so they name the
// window that was under the pointer then; an event after the change names
// the window under the pointer after it.
struct Change {
    const char* name;
    std::function<void(Window* window, Window* other)> make;
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class ChangeOfTheTree : public PointerRecords, public testing::WithParamInterface<Change> {};

TEST_P(ChangeOfTheTree, EventsBeforeItNameTheWindowUnderThePointerBeforeIt) {
    // A large window behind the window, which each change brings out on top.
    Window* other = new_window(0, 0, 300, 300);
    link_behind(other, window);
    pointer_to(130, 130);
    GetParam().make(window, other);
    pointer_to(131, 131);
    std::vector<MouseEvent> records = take_records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].window, window);
    EXPECT_EQ(records[0].x, 30);
    EXPECT_EQ(records[1].window, other);
    EXPECT_EQ(records[1].x, 131);
}

const Change changes[] = {
    {"set_window_rect", [](Window* w, Window*) { set_window_rect(w, 400, 400, 10, 10); }},
    {"set_visible", [](Window* w, Window*) { set_visible(w, 0); }},
    {"set_accepts_pointer", [](Window* w, Window*) { set_accepts_pointer(w, 0); }},
    {"unlink_window", [](Window* w, Window*) { unlink_window(w); }},
    {"link_front", [](Window*, Window* other) { link_front(other, root_window()); }},
    {"link_behind", [](Window* w, Window* other) { link_behind(w, other); }},
};

INSTANTIATE_TEST_SUITE_P(Changes, ChangeOfTheTree, testing::ValuesIn(changes),
                         [](const testing::TestParamInfo<Change>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PointerRecords, TheCaptureDoesNotChangeWhichWindowARecordNames) {
    Window* elsewhere = new_window(300, 300, 40, 40);
    link_front(elsewhere, root_window());
    set_capture(window);
    EXPECT_EQ(get_capture(), window);
    pointer_to(310, 320, 1);
    std::vector<MouseEvent> records = take_records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].window, elsewhere);
    EXPECT_EQ(records[0].x, 10);
    EXPECT_EQ(records[0].y, 20);
    set_capture(nullptr);
    EXPECT_EQ(get_capture(), nullptr);
}

TEST_F(PointerRecords, AFullQueueKeepsTheOldestAndDropsTheRest) {
    // Two batches, each small enough for the pointer's own queues.
    for (int16_t x = 1; x <= 600; x++) pointer_to(x, 5);
    collect_pointer_events();
    for (int16_t x = 599; x >= 0; x--) pointer_to(x, 5);
    collect_pointer_events();
    std::vector<MouseEvent> records = take_records();
    ASSERT_EQ(records.size(), 999u);
    EXPECT_EQ(records[0].screen_x, 1);
    EXPECT_EQ(records[599].screen_x, 600);
    EXPECT_EQ(records[998].screen_x, 201);
}

// Records taken over a window that is then destroyed, some before the
// destruction and some by its own unlink, are tied to whatever lies at their
// position once the window is gone: the record must never lead to the
// released window. The records wait across the end of the ring.
TEST_F(PointerRecords, RecordsOverADestroyedWindowNameWhatLiesThereAfterIt) {
    for (int16_t n = 1; n <= 998; n++) {
        pointer_to(static_cast<int16_t>(n % 500), 5);
        if (n % 500 == 0) collect_pointer_events();
    }
    ASSERT_EQ(take_records().size(), 998u);
    Window* doomed = new_window(300, 300, 40, 40);
    Window* beneath = new_window(290, 290, 100, 100);
    link_front(beneath, root_window());
    link_front(doomed, root_window());
    pointer_to(310, 320, 1);
    collect_pointer_events();
    pointer_to(305, 315, 1);  // collected by the unlink of the destruction
    pointer_to(115, 116);     // over the child, which stays
    destroy_window(doomed);
    std::vector<MouseEvent> records = take_records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].window, beneath);
    EXPECT_EQ(records[0].x, 20);
    EXPECT_EQ(records[0].y, 30);
    EXPECT_EQ(records[0].buttons, 1);
    EXPECT_EQ(records[1].window, beneath);
    EXPECT_EQ(records[1].screen_x, 305);
    EXPECT_EQ(records[1].x, 15);
    EXPECT_EQ(records[2].window, child);
    EXPECT_EQ(records[2].x, 5);
}

// Windows may be built before the record queue exists; the pointer events
// of that time wait, and are tied to windows when they are collected.
TEST(PointerRecordsAtStartUp, EventsWaitUntilTheRecordQueueExists) {
    open_display(nullptr);
    enable_pointing_device();
    Window* window = new_window(0, 0, 100, 100);
    link_front(window, root_window());
    pointer_to(20, 30, 1);
    set_visible(window, 0);
    MouseEvent record{};
    EXPECT_EQ(next_pointer_record(&record), 0);
    init_pointer_records();
    std::vector<MouseEvent> records = take_records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].window, root_window());
    EXPECT_EQ(records[0].screen_x, 20);
    EXPECT_EQ(records[0].buttons, 1);
}

}  // namespace

}  // namespace brimsett
