#include <brimsett/gfx/pointer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display.h>
#include <brimsett/gfx/pointer_safe.h>
#include <brimsett/platform/fake/fake_machine.h>

#include "gfx/pointer_screen.h"

namespace brimsett {

namespace {

VideoCardSettings plain_card() {
    return VideoCardSettings{};
}

struct Card {
    const char* name;
    VideoCardSettings settings;
};

void PrintTo(const Card& card, std::ostream* out) {
    *out << card.name;
}

const Card cards[] = {{"plain", plain_card()}, {"banked", banked_card()}};

// A background that differs from column to column and row to row, drawn
// through the pointer-safe fill so the save-under knows it.
uint8_t stripes(int x, int y) {
    return static_cast<uint8_t>((x / 7 + 3 * (y / 5)) % 90);
}

void draw_stripes() {
    for (int16_t y = 0; y < 480; y++) {
        for (int16_t x = 0; x < 640; x += 7) {
            fill_rect(screen_bitmap(), x, y, 7, 1, stripes(x, y));
        }
    }
}

std::vector<PointerEvent> read_all_events() {
    std::vector<PointerEvent> events;
    PointerEvent event;
    while (read_pointer_event(&event)) events.push_back(event);
    return events;
}

// ---- The device ------------------------------------------------------------------

TEST(PointingDevice, IsSwitchedOnAndOffInOrder) {
    fake_set_video(plain_card());
    open_display(nullptr);
    fake_clear_bios_log();
    enable_pointing_device();
    EXPECT_TRUE(fake_pointing_device_enabled());
    disable_pointing_device();
    EXPECT_FALSE(fake_pointing_device_enabled());
    EXPECT_EQ(fake_bios_log(), (std::vector<std::string>{"C201", "C205 03", "C207", "C202 05",
                                                         "C200 01", "C200 00"}));
}

TEST(PointingDevice, PacketsMoveByTheirDataBytesWithYUpward) {
    struct Case {
        uint8_t status, x_data, y_data;
        int16_t dx, dy;
        uint16_t buttons;
    };
    const Case cases[] = {
        {0x09, 0xF6, 0x05, -10, -5, 1},   // left button, 10 left, 5 up
        {0x0A, 0x00, 0x00, 0, 0, 2},      // right button, no movement: still an event
        {0x0B, 0x01, 0xFF, 1, 1, 3},      // both buttons
        {0x0C, 0x00, 0x00, 0, 0, 0},      // the middle button is not reported
        {0x38, 0x05, 0x05, 5, -5, 0},     // sign bits are not read: the data byte is the move
        {0xC8, 0x7F, 0x80, 127, 128, 0},  // overflow bits are not read either
    };
    open_with_pointer();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << std::hex << int{c.status});
        place_pointer(320, 240);
        fake_send_packet(c.status, c.x_data, c.y_data);
        PointerEvent event;
        ASSERT_EQ(read_pointer_event(&event), 1);
        EXPECT_EQ(event.x, 320 + c.dx);
        EXPECT_EQ(event.y, 240 + c.dy);
        EXPECT_EQ(event.buttons, c.buttons);
        EXPECT_EQ(read_pointer_event(&event), 0);
    }
}

TEST(PointingDevice, MovesStopAtTheScreenEdgesAndAreStillReported) {
    struct Case {
        int16_t from_x, from_y, dx, dy, to_x, to_y;
    };
    const Case cases[] = {
        {3, 5, -10, -10, 0, 0},
        {635, 475, 10, 10, 639, 479},
        {0, 0, -1, 0, 0, 0},
        {639, 100, 1, 0, 639, 100},
        {100, 479, 0, 1, 100, 479},
        {320, 240, -128, 128, 192, 368},
        {10, 10, -32768, 32767, 0, 479},
    };
    open_with_pointer();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "from " << c.from_x << ", " << c.from_y << " by " << c.dx << ", " << c.dy);
        place_pointer(c.from_x, c.from_y);
        move_pointer(c.dx, c.dy, 1, 0);
        std::vector<PointerEvent> events = read_all_events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].x, c.to_x);
        EXPECT_EQ(events[0].y, c.to_y);
        EXPECT_EQ(events[0].buttons, 1);
    }
}

// ---- Drawing the pointer ---------------------------------------------------------

TEST(Pointer, ReadingWithNothingWaitingDrawsNothing) {
    open_with_pointer();
    PointerEvent event;
    EXPECT_EQ(read_pointer_event(&event), 0);
    EXPECT_EQ(screen_differences([](int, int) { return 0; }, false), "");
}

// The save-under starts as what the screen holds under the pointer's first
// place; left as the heap gave it, the first restore would put that on screen.
TEST(Pointer, FirstRestoreGivesBackTheClearedScreen) {
    fake_set_video(plain_card());
    Bitmap* image = make_pointer_image();
    // Leave a used block of the save-under's size for the heap to hand out again.
    Bitmap* litter = create_bitmap(POINTER_SIZE, POINTER_SIZE);
    fill_rect_raw(litter, 0, 0, POINTER_SIZE, POINTER_SIZE, 0x55);
    free_bitmap(litter);
    open_display(image);
    enable_pointing_device();

    fake_send_packet(0x08, 40, 0xE2);  // to (40, 30)
    ASSERT_EQ(read_all_events().size(), 1u);
    EXPECT_EQ(pointer_drawn_x(), 40);
    EXPECT_EQ(screen_differences([](int, int) { return 0; }), "");
}

class PointerOnCard : public testing::TestWithParam<Card> {
   protected:
    void SetUp() override { open_with_pointer(GetParam().settings); }
};

TEST_P(PointerOnCard, ThreePacketsGiveThreeEventsAndOneDrawingAtTheLast) {
    draw_stripes();
    place_pointer(100, 100);
    fake_send_packet(0x08, 5, 0);
    fake_send_packet(0x09, 5, 0);
    fake_send_packet(0x08, 0, 5);
    // Nothing is drawn until the main flow asks.
    EXPECT_EQ(pointer_drawn_x(), 100);
    EXPECT_EQ(screen_differences(stripes), "");

    PointerEvent first;
    ASSERT_EQ(read_pointer_event(&first), 1);
    // All three samples were taken before the pointer was drawn again.
    EXPECT_EQ(pointer_drawn_x(), 110);
    EXPECT_EQ(pointer_drawn_y(), 95);
    EXPECT_EQ(screen_differences(stripes), "");

    std::vector<PointerEvent> rest = read_all_events();
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_EQ(first.x, 105);
    EXPECT_EQ(first.y, 100);
    EXPECT_EQ(first.buttons, 0);
    EXPECT_EQ(rest[0].x, 110);
    EXPECT_EQ(rest[0].buttons, 1);
    EXPECT_EQ(rest[1].x, 110);
    EXPECT_EQ(rest[1].y, 95);
}

TEST_P(PointerOnCard, AtTheBottomRightCornerShowsCutOffAndLeavesTheScreenIntact) {
    draw_stripes();
    place_pointer(630, 470);
    EXPECT_EQ(screen_differences(stripes), "");
    // Of the 16 × 16 image only the 10 × 10 top-left part is on screen.
    EXPECT_EQ(fake_screen_pixel(639, 479), pointer_image_pixel(9, 9));
    EXPECT_EQ(fake_screen_pixel(0, 471), stripes(0, 471));

    place_pointer(100, 100);
    EXPECT_EQ(screen_differences(stripes), "");
    EXPECT_EQ(fake_screen_pixel(639, 479), stripes(639, 479));
}

TEST_P(PointerOnCard, FillingOverHalfThePointerKeepsItWholeOnTop) {
    draw_stripes();
    place_pointer(200, 150);
    fill_rect(screen_bitmap(), 208, 140, 40, 40, 77);
    auto filled = [](int x, int y) -> uint8_t {
        return x >= 208 && x < 248 && y >= 140 && y < 180 ? 77 : stripes(x, y);
    };
    EXPECT_EQ(screen_differences(filled), "");
    EXPECT_EQ(fake_screen_pixel(210, 165), pointer_image_pixel(10, 15));

    place_pointer(400, 300);
    EXPECT_EQ(screen_differences(filled), "");
    EXPECT_EQ(fake_screen_pixel(210, 165), 77);
}

INSTANTIATE_TEST_SUITE_P(Cards, PointerOnCard, testing::ValuesIn(cards),
                         [](const testing::TestParamInfo<Card>& info) {
                             return std::string(info.param.name);
                         });

// The outline of a drag XORs with 255, which turns index 39 into
// TRANSPARENT_INDEX. Under the pointer that value must come back like any
// other when the pointer leaves, not leave the pointer's pixels behind.
TEST(Pointer, TransparentIndexOnScreenUnderThePointerComesBack) {
    open_with_pointer();
    fill_rect(screen_bitmap(), 0, 0, 640, 480, 39);
    place_pointer(300, 200);
    xor_rect(screen_bitmap(), 290, 190, 40, 40, 255);
    auto outlined = [](int x, int y) -> uint8_t {
        return x >= 290 && x < 330 && y >= 190 && y < 230 ? TRANSPARENT_INDEX : 39;
    };
    EXPECT_EQ(screen_differences(outlined), "");

    place_pointer(500, 400);
    EXPECT_EQ(screen_differences(outlined), "");
    xor_rect(screen_bitmap(), 290, 190, 40, 40, 255);
    EXPECT_EQ(screen_differences([](int, int) { return 39; }), "");
}

// Without an image (or with one of no pixels) nothing of the pointer is
// drawn, and its events still come.
TEST(Pointer, WithoutAnImageIsUnseenAndStillReports) {
    Bitmap empty{0, 0, BITMAP_MEMORY, nullptr};
    for (Bitmap* image : {static_cast<Bitmap*>(nullptr), &empty}) {
        EXPECT_EXIT(
            {
                fake_set_video(plain_card());
                open_display(image);
                enable_pointing_device();
                draw_stripes();
                fake_send_packet(0x09, 20, 0xF0);
                std::vector<PointerEvent> events = read_all_events();
                bool right = events.size() == 1 && events[0].x == 20 && events[0].y == 16 &&
                             events[0].buttons == 1 && pointer_save_under() == nullptr &&
                             screen_differences(stripes, false).empty();
                std::exit(right ? 0 : 2);
            },
            testing::ExitedWithCode(0), "");
    }
}

// ---- Two producers ---------------------------------------------------------------

// The device handler (here on a thread of its own, the harshest case) and the
// arrow keys of the main flow move the pointer at the same time. Every move
// must be applied once and queued once: the samples form a path of single
// steps that ends where all the moves add up to.
TEST(Pointer, DeviceAndArrowKeysMovingAtOnceLoseNoMove) {
    open_with_pointer();
    constexpr int MOVES = 150;
    for (int round = 0; round < 40; round++) {
        SCOPED_TRACE(round);
        place_pointer(100, 100);
        std::atomic<bool> started{false};
        std::thread device([&started] {
            started = true;
            for (int i = 0; i < MOVES; i++) pointing_device_callback(0x08, 1, 0, 0);
        });
        while (!started) {
        }
        for (int i = 0; i < MOVES; i++) move_pointer(1, 1, 0, 0);
        device.join();

        std::vector<PointerEvent> events = read_all_events();
        ASSERT_EQ(events.size(), 2u * MOVES);
        int x = 100, y = 100;
        for (const PointerEvent& event : events) {
            ASSERT_EQ(event.x, x + 1);
            ASSERT_TRUE(event.y == y || event.y == y + 1);
            x = event.x;
            y = event.y;
        }
        EXPECT_EQ(x, 100 + 2 * MOVES);
        EXPECT_EQ(y, 100 + MOVES);
    }
}

}  // namespace

}  // namespace brimsett
