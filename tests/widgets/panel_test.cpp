#include <brimsett/widgets/panel.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/widgets/border_set.h>
#include <brimsett/widgets/font.h>
#include <brimsett/widgets/framed_window.h>
#include <brimsett/widgets/label_record.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/paint.h>

#include "support/toolkit_fixture.h"

namespace brimsett {

namespace {

// Fixture colours; each look's edges and corners have one colour, its centre
// another.
constexpr uint8_t SIMPLE_EDGE = 20;  // the framed windows
constexpr uint8_t SIMPLE_CENTRE = 21;
constexpr uint8_t BOX_EDGE = 30;     // the boxes, drawn with the "uline" set
constexpr uint8_t BOX_CENTRE = 150;  // patterned: 150 to 165
constexpr uint8_t INK = 100;
constexpr uint8_t RECEIVER = 110;  // a plain window that paints itself flat
constexpr int GLYPH_WIDTH = 4;
constexpr int GLYPH_HEIGHT = 8;

const char* const BOX_SET = "brimsett.dat\\border\\uline\\";

void write_toolkit_files() {
    write_border_set("simple", {2, 2, 2, 2, SIMPLE_EDGE, SIMPLE_CENTRE, 22, 23});
    write_border_set("title", {1, 1, 1, 1, 50, 51, 52, 53});
    write_border_set("uline", {3, 3, 3, 3, BOX_EDGE, BOX_CENTRE, 32, 170, true});
    write_border_set("push", {2, 2, 2, 2, 40, 41, 42, 43});
    write_flat_bmp("brimsett.dat/desktop.bmp", 4, 4, 60);
    write_flat_bmp("brimsett.dat/resize.bmp", 6, 6, 70);
    write_test_font(GLYPH_WIDTH, GLYPH_HEIGHT);
}

// A plain window that paints itself flat, answers background requests with
// the same colour, and records the pointer messages that reach it.
struct Received {
    uint16_t code;
    int16_t x, y;
};
std::vector<Received> received;

void receiver_handler(void* data, uint16_t code, void* param) {
    auto* window = static_cast<Window*>(data);
    if (code == MSG_PAINT || code == MSG_PAINT_BACKGROUND) {
        dc_fill_rect(static_cast<DrawContext*>(param), 0, 0, window->width, window->height,
                     RECEIVER);
    } else if (code == MSG_BUTTON_DOWN || code == MSG_BUTTON_UP || code == MSG_MOUSE_MOVE) {
        auto* event = static_cast<MouseEvent*>(param);
        received.push_back({code, event->x, event->y});
    }
}

// The notifications a window's chain has heard.
std::vector<uint16_t> notices;
void notice_recorder(void*, uint16_t code, void*) {
    if (code == MSG_CHILD_ATTACHED || code == MSG_CHILD_RAISED || code == MSG_CHILD_DETACHED)
        notices.push_back(code);
}

class Widgets : public ToolkitTest {
   protected:
    void SetUp() override {
        start_window_system(write_toolkit_files);
        received.clear();
        notices.clear();
    }

    // A framed window at screen (x, y) around a panel of the given size.
    Window* framed_panel(int16_t x, int16_t y, int16_t width, int16_t height) {
        Window* panel = create_panel(width, height);
        on_root(create_framed_window("w", panel), x, y);
        return panel;
    }
    Window* receiver(int16_t x, int16_t y, int16_t width, int16_t height) {
        Window* window = create_window(0, 0, width, height);
        add_handler(window, 0, receiver_handler);
        return on_root(window, x, y);
    }
    Window* label(const char* text) { return create_label(text, system_font(), INK); }

    void click_at(int16_t x, int16_t y) {
        move_to(x, y);
        press();
        release();
    }
};

// ---- Labels ------------------------------------------------------------------

TEST_F(Widgets, LabelIsAsLargeAsItsTextAndKeepsItsOwnCopy) {
    char text[] = "ab1";
    Window* shown = label(text);
    std::strcpy(text, "zzz");
    EXPECT_EQ(shown->width, 3 * GLYPH_WIDTH);
    EXPECT_EQ(shown->height, GLYPH_HEIGHT);

    Window* panel = framed_panel(40, 40, 50, 20);
    place_child(shown, panel, 6, 5);
    EXPECT_EQ(text_shown(shown, 0, 0, 3, GLYPH_WIDTH, INK), "ab1");
}

TEST_F(Widgets, LabelOfEmptyTextIsEmptyAndPaintsNothing) {
    Window* empty = label("");
    EXPECT_EQ(empty->width, 0);
    EXPECT_EQ(empty->height, 0);
    Window* panel = framed_panel(40, 40, 50, 20);
    place_child(empty, panel, 6, 5);
    EXPECT_EQ(pixel_of(panel, 6, 5), SIMPLE_CENTRE);
    EXPECT_TRUE(screen_is_full_repaint());
}

// The label's background climbs through the panel to the framed window,
// which tiles its centre under the text before the glyphs are drawn.
TEST_F(Widgets, FramedWindowPaintsTheBackgroundUnderALabelInAPanel) {
    Window* panel = framed_panel(40, 40, 50, 20);
    Window* shown = label("7");
    place_child(shown, panel, 6, 5);
    EXPECT_EQ(text_shown(shown, 0, 0, 1, GLYPH_WIDTH, INK), "7");
    for (int16_t y = 0; y < GLYPH_HEIGHT; y++) {
        EXPECT_EQ(pixel_of(shown, 2, y), SIMPLE_CENTRE) << "row " << y;
        EXPECT_EQ(pixel_of(shown, 3, y), SIMPLE_CENTRE) << "row " << y;
    }
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(Widgets, ChangedLabelTextRepaintsAtItsNewSize) {
    Window* panel = framed_panel(40, 40, 50, 20);
    Window* score = label("0");
    place_child(score, panel, 6, 5);

    set_label_text(score, "100");
    EXPECT_EQ(score->width, 3 * GLYPH_WIDTH);
    EXPECT_EQ(score->x, 6);
    EXPECT_EQ(text_shown(score, 0, 0, 3, GLYPH_WIDTH, INK), "100");
    EXPECT_TRUE(screen_is_full_repaint());

    // Narrower again: the two glyphs' place is the framed window's centre.
    set_label_text(score, "7");
    EXPECT_EQ(score->width, GLYPH_WIDTH);
    EXPECT_EQ(text_shown(score, 0, 0, 1, GLYPH_WIDTH, INK), "7");
    for (int16_t x = GLYPH_WIDTH; x < 3 * GLYPH_WIDTH; x++)
        EXPECT_EQ(pixel_of(score, x, 0), SIMPLE_CENTRE) << "column " << x;
    EXPECT_TRUE(screen_is_full_repaint());

    // The label's own text given back to it: the old copy is read before it
    // goes.
    set_label_text(score, static_cast<LabelData*>(score->data)->text);
    EXPECT_STREQ(static_cast<LabelData*>(score->data)->text, "7");
    EXPECT_EQ(text_shown(score, 0, 0, 1, GLYPH_WIDTH, INK), "7");
}

// ---- Images and boxes ------------------------------------------------------------

// A box answers its children's background requests with its centre, tiled
// from the child's own corner (not the box's), so the transparent pixels of
// an image inside it show the centre's pattern from the image's corner.
TEST_F(Widgets, ImageInABoxShowsTheBoxCentreThroughItsTransparentPixels) {
    Bitmap* picture = create_bitmap(5, 3);
    for (int i = 0; i < 15; i++)
        picture->pixels[i] = i % 2 == 0 ? static_cast<uint8_t>(120 + i) : TRANSPARENT_INDEX;
    Window* box = on_root(create_box(load_border_set(BOX_SET), 20, 16), 100, 100);
    Window* image = create_image(picture);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    place_child(image, box, 5, 6);

    for (int16_t r = 0; r < 3; r++) {
        for (int16_t c = 0; c < 5; c++) {
            int i = r * 5 + c;
            EXPECT_EQ(pixel_of(image, c, r),
                      i % 2 == 0 ? 120 + i : patterned_centre_pixel(BOX_CENTRE, c, r))
                << c << ", " << r;
        }
    }
    EXPECT_EQ(pixel_of(box, 0, 0), BOX_EDGE);
    EXPECT_EQ(pixel_of(box, 19, 15), BOX_EDGE);
    EXPECT_EQ(pixel_of(box, 3, 3), BOX_CENTRE);  // its own centre from inside its frame
    EXPECT_EQ(pixel_of(box, 5, 4), patterned_centre_pixel(BOX_CENTRE, 2, 1));
    EXPECT_TRUE(screen_is_full_repaint());
}

// ---- Pointer messages -------------------------------------------------------------

// A receiver at screen (20, 30). Labels and panels hand the event on
// relative to their parent; images and boxes hand it on as it came, relative
// to themselves.
TEST_F(Widgets, PointerMessagesReachTheParent) {
    struct Case {
        const char* what;
        Window* (*make)();
        bool in_panel;               // inside a panel at (0, 10) of the receiver
        int16_t origin_x, origin_y;  // screen point the received x and y count from
    };
    // Static for the capture-free makers below; set anew by each run.
    static Bitmap* picture;
    static BorderLook* look;
    picture = create_bitmap(8, 8);
    look = load_border_set(BOX_SET);
    const Case cases[] = {
        {"label in a panel", [] { return create_label("ab", system_font(), INK); }, true, 20, 30},
        {"panel", [] { return create_panel(10, 10); }, false, 20, 30},
        {"image", [] { return create_image(picture); }, false, 24, 36},
        {"box", [] { return create_box(look, 10, 10); }, false, 24, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        Window* target = receiver(20, 30, 60, 40);
        Window* parent = target;
        if (c.in_panel) {
            parent = create_panel(40, 20);
            place_child(parent, target, 0, 10);
        }
        Window* child = c.make();
        place_child(child, parent, 4, 6);
        deliver_messages();

        int16_t x = 1, y = 1;
        window_to_screen(child, &x, &y);
        move_to(x, y);
        press();
        move_to(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 2));
        release();
        ASSERT_EQ(received.size(), 4u);
        const uint16_t codes[] = {MSG_MOUSE_MOVE, MSG_BUTTON_DOWN, MSG_MOUSE_MOVE, MSG_BUTTON_UP};
        const int16_t dx[] = {0, 0, 1, 1};
        const int16_t dy[] = {0, 0, 2, 2};
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(received[i].code, codes[i]) << "message " << i;
            EXPECT_EQ(received[i].x, x + dx[i] - c.origin_x) << "message " << i;
            EXPECT_EQ(received[i].y, y + dy[i] - c.origin_y) << "message " << i;
        }
        detach_window(target);
        deliver_messages();
    }
}

// ---- Placing -------------------------------------------------------------------------

TEST_F(Widgets, PlaceChildInTheSameParentMovesAndRaises) {
    Window* parent = receiver(200, 100, 80, 60);
    add_handler(parent, 0, notice_recorder);
    Window* child = keep_window(create_panel(20, 10));
    Window* other = keep_window(create_panel(20, 10));
    place_child(child, parent, 5, 5);
    place_child(other, parent, 10, 8);
    ASSERT_EQ(first_child(parent), other);
    notices.clear();

    place_child(child, parent, 30, 40);
    EXPECT_EQ(window_parent(child), parent);
    EXPECT_EQ(first_child(parent), child);
    EXPECT_EQ(child->x, 30);
    EXPECT_EQ(child->y, 40);
    EXPECT_EQ(child->width, 20);
    EXPECT_EQ(child->height, 10);
    EXPECT_EQ(notices, std::vector<uint16_t>{MSG_CHILD_RAISED});
    EXPECT_TRUE(screen_is_full_repaint());
}

TEST_F(Widgets, PlaceChildTakesTheWindowFromItsOldParent) {
    Window* old_parent = receiver(200, 100, 80, 60);
    Window* new_parent = receiver(300, 200, 80, 60);
    Window* child = create_window(0, 0, 12, 7);
    add_handler(child, 0, [](void* data, uint16_t code, void* param) {
        auto* window = static_cast<Window*>(data);
        if (code == MSG_PAINT)
            dc_fill_rect(static_cast<DrawContext*>(param), 0, 0, window->width, window->height,
                         130);
    });
    place_child(child, old_parent, 5, 5);
    add_handler(old_parent, 0, notice_recorder);
    add_handler(new_parent, 0, notice_recorder);

    place_child(child, new_parent, 20, 30);
    EXPECT_EQ(window_parent(child), new_parent);
    EXPECT_EQ(first_child(old_parent), nullptr);
    EXPECT_EQ(child->x, 20);
    EXPECT_EQ(child->width, 12);
    EXPECT_EQ(notices, (std::vector<uint16_t>{MSG_CHILD_DETACHED, MSG_CHILD_ATTACHED}));
    EXPECT_EQ(pixel_of(new_parent, 20, 30), 130);
    EXPECT_EQ(pixel_of(old_parent, 5, 5), RECEIVER);
    EXPECT_TRUE(screen_is_full_repaint());
}

}  // namespace

}  // namespace brimsett
