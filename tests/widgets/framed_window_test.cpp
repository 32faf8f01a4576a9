#include <brimsett/widgets/framed_window.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window_record.h>
#include <brimsett/widgets/panel.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/paint.h>

#include "support/toolkit_fixture.h"

namespace brimsett {

namespace {

// The "simple" frame is 4 pixels thick on every side; the title frame's four
// sides all differ (uneven_sides: 2 at the top, 4 right, 3 at the bottom, 5
// left). Glyphs are 8 × 16, so a title bar is 21 high and its text starts at
// (5, 2). Columns start at (6, 6).
constexpr uint8_t SIMPLE_EDGE = 20;
constexpr uint8_t SIMPLE_CENTRE = 21;
constexpr uint8_t TITLE_EDGE = 50;
constexpr uint8_t TITLE_CENTRE = 51;
constexpr uint8_t DESKTOP = 60;
constexpr uint8_t GRIP = 70;
constexpr uint8_t CLIENT = 80;
constexpr uint8_t PARENT = 90;
constexpr uint8_t BLACK = 215;
constexpr int GLYPH_WIDTH = 8;
constexpr int16_t GRIP_SIZE = 8;

void write_toolkit_files() {
    write_border_set("simple", {4, 4, 4, 4, SIMPLE_EDGE, SIMPLE_CENTRE, 22, 23});
    write_border_set("title", uneven_sides(TITLE_EDGE, TITLE_CENTRE, 52, 53));
    write_border_set("uline", {2, 2, 2, 2, 30, 31, 32, 33});
    write_border_set("push", {2, 2, 2, 2, 40, 41, 42, 43});
    write_flat_bmp("brimsett.dat/desktop.bmp", 4, 4, DESKTOP);
    write_flat_bmp("brimsett.dat/resize.bmp", GRIP_SIZE, GRIP_SIZE, GRIP);
    write_test_font(GLYPH_WIDTH, 16);
}

void flat_handler(void* data, uint16_t code, void* param) {
    auto* window = static_cast<Window*>(data);
    if (code == MSG_PAINT || code == MSG_PAINT_BACKGROUND) {
        uint8_t colour = window->data != nullptr ? PARENT : CLIENT;
        dc_fill_rect(static_cast<DrawContext*>(param), 0, 0, window->width, window->height, colour);
    }
}

// A window that paints itself in one colour: CLIENT, or PARENT for the
// plain parents some tests put framed windows into.
Window* flat_window(int16_t width, int16_t height, bool parent = false) {
    Window* window = create_window(0, 0, width, height);
    static int marker;
    window->data = parent ? &marker : nullptr;
    add_handler(window, 0, flat_handler);
    return window;
}

struct Point {
    int16_t x, y;
};

Point screen_of(Window* window, int16_t x = 0, int16_t y = 0) {
    window_to_screen(window, &x, &y);
    return {x, y};
}

Window* title_bar_of(Window* framed_window) {
    return static_cast<FramedWindowData*>(framed_window->data)->title_bar;
}

class FramedWindows : public ToolkitTest {
   protected:
    void SetUp() override { start_window_system(write_toolkit_files); }

    Window* framed(const char* title, int16_t client_width, int16_t client_height, int16_t x,
                   int16_t y) {
        return on_root(create_framed_window(title, flat_window(client_width, client_height)), x, y);
    }
    // Presses the title bar at (20, 10) of its own.
    void press_title(Window* framed_window) {
        Point p = screen_of(title_bar_of(framed_window), 20, 10);
        move_to(p.x, p.y);
        press();
    }
};

// ---- Layout and painting ------------------------------------------------------

TEST_F(FramedWindows, ColumnStandsInsideTheFrame) {
    Window* client = flat_window(160, 180);
    Window* window = keep_window(create_framed_window("Game", client));
    Window* title_bar = title_bar_of(window);
    EXPECT_EQ(window_parent(title_bar), window);
    EXPECT_EQ(title_bar->x, 6);
    EXPECT_EQ(title_bar->y, 6);
    EXPECT_EQ(title_bar->width, 160);
    EXPECT_EQ(title_bar->height, UNEVEN_TOP + 16 + UNEVEN_BOTTOM);
    EXPECT_EQ(window_parent(client), window);
    EXPECT_EQ(client->x, 6);
    EXPECT_EQ(client->y, 27);
    EXPECT_EQ(window->width, 172);
    EXPECT_EQ(window->height, 213);
    EXPECT_EQ(window_parent(window), nullptr);

    // The grip goes under the client's right end and the window grows by it.
    Window* grip = add_resize_grip(window);
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(window_parent(grip), window);
    EXPECT_EQ(grip->x, 6 + 160 - GRIP_SIZE);
    EXPECT_EQ(grip->y, 27 + 180);
    EXPECT_EQ(grip->width, GRIP_SIZE);
    EXPECT_EQ(window->width, 172);
    EXPECT_EQ(window->height, 213 + GRIP_SIZE);
}

TEST_F(FramedWindows, PaintsFrameTitleClientAndGrip) {
    Window* window = framed("Tv", 60, 40, 100, 80);
    add_resize_grip(window);
    deliver_messages();
    Window* title_bar = title_bar_of(window);
    Window* client = static_cast<FramedWindowData*>(window->data)->client;
    EXPECT_EQ(pixel_of(window, 0, 0), SIMPLE_EDGE);
    EXPECT_EQ(pixel_of(window, window->width - 1, window->height - 1), SIMPLE_EDGE);
    EXPECT_EQ(pixel_of(window, 5, 5), SIMPLE_CENTRE);  // the gap round the column
    EXPECT_EQ(pixel_of(title_bar, 0, 0), TITLE_EDGE);
    // The text at the title frame's left and top thickness.
    EXPECT_EQ(text_shown(title_bar, UNEVEN_LEFT, UNEVEN_TOP, 2, GLYPH_WIDTH, BLACK), "Tv");
    EXPECT_EQ(pixel_of(title_bar, UNEVEN_LEFT - 1, UNEVEN_TOP), TITLE_EDGE);
    EXPECT_EQ(pixel_of(title_bar, UNEVEN_LEFT + 2 * GLYPH_WIDTH, UNEVEN_TOP), TITLE_CENTRE);
    EXPECT_EQ(pixel_of(client, 0, 0), CLIENT);
    EXPECT_EQ(pixel_of(client, 59, 39), CLIENT);
    EXPECT_EQ(pixel_of(window, 6 + 60 - 1, 6 + 21 + 40), GRIP);
    EXPECT_EQ(pixel_of(window, 6, 6 + 21 + 40), SIMPLE_CENTRE);  // left of the grip
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(FramedWindows, NewTitleIsShownWhereTheOldOneWas) {
    Window* window = framed("Longer", 60, 40, 100, 80);
    deliver_messages();
    Window* title_bar = title_bar_of(window);
    int16_t width = window->width, height = window->height;

    set_window_title(window, "Tv");
    deliver_messages();

    EXPECT_STREQ(static_cast<const char*>(title_bar->data), "Tv");
    EXPECT_EQ(text_shown(title_bar, UNEVEN_LEFT, UNEVEN_TOP, 2, GLYPH_WIDTH, BLACK), "Tv");
    EXPECT_EQ(pixel_of(title_bar, UNEVEN_LEFT + 2 * GLYPH_WIDTH, UNEVEN_TOP), TITLE_CENTRE)
        << "the old text is gone";
    EXPECT_EQ(window->width, width);
    EXPECT_EQ(window->height, height);
    EXPECT_TRUE(screen_is_full_repaint());
}

// A title of no glyphs is only the title frame high: the client moves up.
TEST_F(FramedWindows, ATitleOfAnotherHeightLaysTheWindowOutAgain) {
    Window* window = framed("Tv", 60, 40, 100, 80);
    deliver_messages();
    Window* client = static_cast<FramedWindowData*>(window->data)->client;

    set_window_title(window, "");
    deliver_messages();

    EXPECT_EQ(title_bar_of(window)->height, UNEVEN_TOP + UNEVEN_BOTTOM);
    EXPECT_EQ(client->y, 6 + UNEVEN_TOP + UNEVEN_BOTTOM);
    EXPECT_EQ(window->height, 6 + UNEVEN_TOP + UNEVEN_BOTTOM + 40 + 6);
    EXPECT_TRUE(screen_is_full_repaint());
}

// ---- Outline ---------------------------------------------------------------------

TEST_F(FramedWindows, OutlineIsTwoPixelsWideAndGoesAwayWhenDrawnAgain) {
    struct Case {
        int16_t x, y, width, height;
    };
    // The second is too low for side bands; the third so low that its top and
    // bottom bands meet.
    for (Case c : {Case{30, 40, 20, 12}, Case{30, 40, 20, 4}, Case{30, 40, 20, 3}}) {
        SCOPED_TRACE(c.height);
        fill_rect_raw(screen_bitmap(), 20, 30, 40, 30, 7);
        xor_outline(c.x, c.y, c.width, c.height);
        for (int y = 30; y < 60; y++) {
            for (int x = 20; x < 60; x++) {
                int inside_x = x - c.x, inside_y = y - c.y;
                bool in_rect =
                    inside_x >= 0 && inside_x < c.width && inside_y >= 0 && inside_y < c.height;
                int times = 0;
                if (in_rect && inside_y < 2) times++;
                if (in_rect && inside_y >= c.height - 2) times++;
                if (in_rect && inside_y >= 2 && inside_y < c.height - 2 &&
                    (inside_x < 2 || inside_x >= c.width - 2))
                    times++;
                ASSERT_EQ(fake_screen_pixel(x, y), times % 2 == 1 ? (7 ^ 255) : 7)
                    << x << ", " << y;
            }
        }
        xor_outline(c.x, c.y, c.width, c.height);
        for (int y = 30; y < 60; y++) {
            for (int x = 20; x < 60; x++) ASSERT_EQ(fake_screen_pixel(x, y), 7) << x << ", " << y;
        }
    }
    invalidate_window(root_window());
}

// ---- Title drag --------------------------------------------------------------------

// The window behind rises on the press, the outline follows the pointer and
// nothing else moves until the release, which moves the window by the
// pointer's travel.
TEST_F(FramedWindows, TitleDragRaisesThenMovesByThePointersTravel) {
    Window* back = framed("b", 80, 50, 100, 100);
    Window* front = framed("f", 80, 50, 150, 130);
    ASSERT_EQ(first_child(root_window()), front);
    std::vector<uint8_t> before = grab_screen();
    auto shown_before = [&](Point p) { return before[p.y * 640 + p.x]; };

    press_title(back);
    EXPECT_EQ(first_child(root_window()), back);
    EXPECT_EQ(get_capture(), title_bar_of(back));
    Point corner = screen_of(back);
    EXPECT_EQ(fake_screen_pixel(corner.x, corner.y), shown_before(corner) ^ 255);
    EXPECT_EQ(fake_screen_pixel(corner.x + 2, corner.y + 2), shown_before({102, 102}));
    // Inside the first outline, so not touched by it.
    Point moved = {static_cast<int16_t>(corner.x + 30), static_cast<int16_t>(corner.y + 20)};
    uint8_t under_moved = fake_screen_pixel(moved.x, moved.y);

    move_to(static_cast<int16_t>(pointer_screen_x() + 30),
            static_cast<int16_t>(pointer_screen_y() + 20));
    EXPECT_EQ(back->x, 100);
    EXPECT_EQ(back->y, 100);
    EXPECT_EQ(fake_screen_pixel(corner.x, corner.y), shown_before(corner));
    EXPECT_EQ(fake_screen_pixel(moved.x, moved.y), under_moved ^ 255);

    release();
    EXPECT_EQ(back->x, 130);
    EXPECT_EQ(back->y, 120);
    EXPECT_EQ(get_capture(), nullptr);
    EXPECT_TRUE(screen_is_full_repaint());
}

// A press and the moves after it that arrive while the program is busy are
// read together: the drag still starts where the button went down, on the
// title bar, not where the pointer had got to (the desktop).
TEST_F(FramedWindows, TitleDragReadAfterABusySpellStartsOnTheTitle) {
    Window* window = framed("w", 80, 50, 100, 100);
    {
        WhileBusy busy;
        press_title(window);
        move_to(static_cast<int16_t>(pointer_screen_x() + 100),
                static_cast<int16_t>(pointer_screen_y() + 150));
    }
    EXPECT_EQ(get_capture(), title_bar_of(window));
    release();
    EXPECT_EQ(window->x, 200);
    EXPECT_EQ(window->y, 250);
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(FramedWindows, TitleClickWithoutMovingChangesNothing) {
    Window* window = framed("w", 80, 50, 100, 100);
    std::vector<uint8_t> before = grab_screen();
    press_title(window);
    release();
    EXPECT_EQ(window->x, 100);
    EXPECT_EQ(window->y, 100);
    EXPECT_EQ(grab_screen(), before);
}

// The grabbed point stays inside the parent, both edges included; the window
// itself may end partly outside.
TEST_F(FramedWindows, TitleDragKeepsTheGrabbedPointInsideTheParent) {
    struct Case {
        int16_t to_x, to_y;      // where the pointer goes, on the screen
        int16_t held_x, held_y;  // where the grabbed point ends, on the screen
    };
    // The parent covers screen (100, 100) to (400, 300).
    const Case cases[] = {
        {50, 150, 100, 150},   // past the left edge
        {250, 350, 250, 300},  // past the bottom: its edge is included
        {450, 60, 400, 100},   // past the right and the top
        {200, 200, 200, 200},  // inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to_x << ", " << c.to_y);
        Window* parent = on_root(flat_window(300, 200, true), 100, 100);
        Window* window = keep_window(create_framed_window("w", flat_window(60, 30)));
        place_child(window, parent, 40, 50);
        deliver_messages();
        press_title(window);
        Point grabbed = {pointer_screen_x(), pointer_screen_y()};
        int16_t grab_x = static_cast<int16_t>(grabbed.x - 140);
        int16_t grab_y = static_cast<int16_t>(grabbed.y - 150);
        move_to(c.to_x, c.to_y);
        release();
        EXPECT_EQ(window->x, c.held_x - grab_x - 100);
        EXPECT_EQ(window->y, c.held_y - grab_y - 100);
        EXPECT_TRUE(screen_is_full_repaint());
        detach_window(parent);
        deliver_messages();
    }
}

// A framed window taken off the screen while its title is held has no parent
// to move in: the release ends the drag and leaves the window where it was.
TEST_F(FramedWindows, TitleDragOfAWindowTakenOffTheScreenEndsAtTheRelease) {
    Window* window = framed("w", 80, 50, 100, 100);
    press_title(window);
    detach_window(window);
    deliver_messages();
    move_to(static_cast<int16_t>(pointer_screen_x() + 30),
            static_cast<int16_t>(pointer_screen_y() + 20));
    release();
    EXPECT_EQ(get_capture(), nullptr);
    EXPECT_EQ(window_parent(window), nullptr);
    EXPECT_EQ(window->x, 100);
    EXPECT_EQ(window->y, 100);

    // Back on the screen, its title bar follows the pointer only once pressed.
    place_child(window, root_window(), 100, 100);
    deliver_messages();
    std::vector<uint8_t> before = grab_screen();
    Point p = screen_of(title_bar_of(window), 20, 10);
    move_to(p.x, p.y);
    move_to(static_cast<int16_t>(p.x + 30), static_cast<int16_t>(p.y + 20));
    EXPECT_EQ(grab_screen(), before);
    move_to(p.x, p.y);
    press();
    move_to(static_cast<int16_t>(p.x + 10), static_cast<int16_t>(p.y + 10));
    release();
    EXPECT_EQ(window->x, 110);
    EXPECT_EQ(window->y, 110);
    EXPECT_TRUE(screen_is_full_repaint());
}

// ---- Activation ----------------------------------------------------------------------

bool client_saw_its_window_in_front = false;
void front_checker(void* data, uint16_t code, void*) {
    if (code != MSG_BUTTON_DOWN) return;
    Window* framed_window = window_parent(static_cast<Window*>(data));
    client_saw_its_window_in_front = first_child(root_window()) == framed_window;
}

TEST_F(FramedWindows, PressOnTheClientRaisesTheWindowBeforeTheClientSeesIt) {
    Window* client = flat_window(80, 50);
    add_handler(client, 0, front_checker);
    Window* back = on_root(create_framed_window("b", client), 100, 100);
    framed("f", 80, 50, 150, 130);
    Point p = screen_of(client, 10, 10);
    move_to(p.x, p.y);
    press();
    release();
    EXPECT_TRUE(client_saw_its_window_in_front);
    EXPECT_EQ(first_child(root_window()), back);
    EXPECT_TRUE(screen_is_full_repaint());
}

// ---- Resize drag ---------------------------------------------------------------------

TEST_F(FramedWindows, GripDragResizesTheClientByThePointersTravel) {
    Window* window = framed("w", 100, 60, 100, 100);
    Window* grip = add_resize_grip(window);
    ASSERT_NE(grip, nullptr);
    deliver_messages();
    Window* client = static_cast<FramedWindowData*>(window->data)->client;
    int16_t width = window->width;
    int16_t height = window->height;
    std::vector<uint8_t> before = grab_screen();

    Point p = screen_of(grip, 4, 4);
    move_to(p.x, p.y);
    press();
    EXPECT_EQ(get_capture(), grip);
    move_to(static_cast<int16_t>(p.x + 30), static_cast<int16_t>(p.y + 20));
    // The outline's far corner, of the size the release will give.
    EXPECT_EQ(fake_screen_pixel(100 + width + 29, 100 + height + 19),
              before[(100 + height + 19) * 640 + 100 + width + 29] ^ 255);
    EXPECT_EQ(client->width, 100);

    release();
    EXPECT_EQ(get_capture(), nullptr);
    EXPECT_EQ(client->width, 130);
    EXPECT_EQ(client->height, 80);
    EXPECT_EQ(window->width, width + 30);
    EXPECT_EQ(window->height, height + 20);
    EXPECT_EQ(grip->x, 6 + 130 - GRIP_SIZE);
    EXPECT_EQ(title_bar_of(window)->width, 130);
    EXPECT_TRUE(screen_is_full_repaint());
}

// However far the pointer goes up and left, the client keeps at least the
// grip's size.
TEST_F(FramedWindows, GripDragKeepsTheClientAtLeastAsLargeAsTheGrip) {
    Window* window = framed("w", 100, 60, 200, 200);
    Window* grip = add_resize_grip(window);
    deliver_messages();
    Window* client = static_cast<FramedWindowData*>(window->data)->client;
    Point p = screen_of(grip, 4, 4);
    move_to(p.x, p.y);
    press();
    move_to(10, 10);
    release();
    EXPECT_EQ(client->width, GRIP_SIZE);
    EXPECT_EQ(client->height, GRIP_SIZE);
    EXPECT_EQ(grip->x, 6);
    EXPECT_EQ(window->x, 200);
    EXPECT_EQ(window->width, 6 + GRIP_SIZE + 6);
    EXPECT_EQ(window->height, 6 + 21 + GRIP_SIZE + GRIP_SIZE + 6);
    EXPECT_TRUE(screen_is_full_repaint());
}

}  // namespace

}  // namespace brimsett
