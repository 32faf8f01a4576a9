// Painting, the repaint after window changes, and their notifications, on the
// screen of the fake machine. Every window of a test paints itself in a
// colour of its own and records what it was asked to paint, so a test can see
// which window painted where, in which order, and whether any pixel was
// painted twice.
#include <brimsett/win/paint.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display.h>
#include <brimsett/gfx/display_writes.h>
#include <brimsett/gfx/pointer_safe.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/port/video_card.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/rect_list.h>
#include <brimsett/win/window.h>

#include "support/full_repaint.h"
#include "support/test_seed.h"

namespace brimsett {

namespace {

struct Box {
    int x, y, width, height;
};

// One message a test window received.
struct Received {
    Window* window;
    uint16_t code;
    void* param;
    std::vector<Box> region;  // MSG_PAINT: the context's region, screen coordinates
    int origin_x, origin_y;   // MSG_PAINT: the context's origin
};

// Test state, reset by each fixture. Windows outside it (left by an earlier
// test of the same process) neither paint nor record.
std::map<Window*, uint8_t> colours;
std::vector<Received> received;
std::vector<int> paint_counts(SCREEN_WIDTH* SCREEN_HEIGHT);
// Windows live until the program ends; those a test leaves outside the tree
// stay reachable from here.
std::vector<Window*>* all_windows = new std::vector<Window*>;
std::vector<Box> boxes_of(const Rect* list) {
    std::vector<Box> boxes;
    for (const Rect* r = list; r != nullptr; r = r->next) {
        boxes.push_back({r->x, r->y, r->width, r->height});
    }
    return boxes;
}

// Paints the whole window in its colour through the context, after noting
// what it was given and counting the pixels of its region.
void flat_painter(void* data, uint16_t code, void* param) {
    auto* window = static_cast<Window*>(data);
    auto colour = colours.find(window);
    if (colour == colours.end()) return;
    Received message{window, code, param, {}, 0, 0};
    if (code == MSG_PAINT) {
        auto* context = static_cast<DrawContext*>(param);
        message.region = boxes_of(context->rects);
        message.origin_x = context->x;
        message.origin_y = context->y;
        int* counts = paint_counts.data();
        for (const Box& b : message.region) {
            int left = std::max(b.x, 0), right = std::min<int>(b.x + b.width, SCREEN_WIDTH);
            int top = std::max(b.y, 0), bottom = std::min<int>(b.y + b.height, SCREEN_HEIGHT);
            for (int y = top; y < bottom; y++) {
                for (int* count = counts + y * SCREEN_WIDTH + left;
                     count < counts + y * SCREEN_WIDTH + right; count++)
                    ++*count;
            }
        }
        // The top row and left column a shade apart, so that a window left
        // at a wrong offset shows on the screen. The three pieces do not
        // overlap: every pixel of the region is stored exactly once.
        auto edge = static_cast<uint16_t>(colour->second + 1);
        auto inner_width = static_cast<int16_t>(window->width - 1);
        auto inner_height = static_cast<int16_t>(window->height - 1);
        dc_fill_rect(context, 0, 0, window->width, 1, edge);
        dc_fill_rect(context, 0, 1, 1, inner_height, edge);
        dc_fill_rect(context, 1, 1, inner_width, inner_height, colour->second);
    }
    received.push_back(message);
}

Window* test_window(int x, int y, int width, int height) {
    Window* window = create_window(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                   static_cast<int16_t>(width), static_cast<int16_t>(height));
    all_windows->push_back(window);
    colours[window] = static_cast<uint8_t>(10 + colours.size() * 7 % 200);  // 10 to 209
    add_handler(window, 0, flat_painter);
    return window;
}

void forget_messages() {
    received.clear();
    std::memset(paint_counts.data(), 0, paint_counts.size() * sizeof(int));
}

std::vector<int> area_of(const std::vector<Box>& boxes) {
    std::vector<int> area(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    for (const Box& b : boxes) {
        for (int y = b.y; y < b.y + b.height; y++) {
            for (int x = b.x; x < b.x + b.width; x++) {
                if (x >= 0 && x < SCREEN_WIDTH && y >= 0 && y < SCREEN_HEIGHT) {
                    area[y * SCREEN_WIDTH + x]++;
                }
            }
        }
    }
    return area;
}

// The two lists of boxes cover the same pixels.
::testing::AssertionResult same_area(const std::vector<Box>& actual,
                                     const std::vector<Box>& expected) {
    std::vector<int> a = area_of(actual), e = area_of(expected);
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; i++) {
        if ((a[i] != 0) != (e[i] != 0)) {
            return ::testing::AssertionFailure()
                   << "pixel (" << i % SCREEN_WIDTH << ", " << i / SCREEN_WIDTH << ") is "
                   << (a[i] != 0 ? "" : "not ") << "in the region";
        }
    }
    return ::testing::AssertionSuccess();
}

// The paint messages received since the last forget_messages, by window.
std::vector<const Received*> paints_of(Window* window) {
    std::vector<const Received*> paints;
    for (const Received& r : received) {
        if (r.window == window && r.code == MSG_PAINT) paints.push_back(&r);
    }
    return paints;
}

// Everything window painted since the last forget_messages.
std::vector<Box> painted_by(Window* window) {
    std::vector<Box> all;
    for (const Received* r : paints_of(window))
        all.insert(all.end(), r->region.begin(), r->region.end());
    return all;
}

bool painted_nothing_but(const std::vector<Window*>& allowed) {
    for (const Received& r : received) {
        bool is_allowed = false;
        for (Window* w : allowed) is_allowed |= r.window == w;
        if (!is_allowed && r.code == MSG_PAINT && !r.region.empty()) return false;
    }
    return true;
}

int most_paints_of_a_pixel() {
    int most = 0;
    for (const int* count = paint_counts.data(); count < paint_counts.data() + paint_counts.size();
         count++)
        most = std::max(most, *count);
    return most;
}

// The screen equals what a full repaint of the root paints on a cleared
// screen, and that repaint painted every pixel exactly once.
::testing::AssertionResult screen_is_full_repaint_painted_once(const std::string& label) {
    forget_messages();
    ::testing::AssertionResult same = screen_is_full_repaint(label);
    const int* counts = paint_counts.data();
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; i++) {
        if (counts[i] != 1) {
            return ::testing::AssertionFailure()
                   << "the full repaint painted (" << i % SCREEN_WIDTH << ", " << i / SCREEN_WIDTH
                   << ") " << counts[i] << " times";
        }
    }
    forget_messages();
    return same;
}

class Painting : public testing::Test {
   protected:
    void SetUp() override {
        open_display(nullptr);
        colours.clear();
        colours[root_window()] = 1;
        if (root_window()->handlers == nullptr) add_handler(root_window(), 0, flat_painter);
        desktop = test_window(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        attach_window(desktop, root_window());
        forget_messages();
    }

    Window* desktop = nullptr;
};

// ---- paint_tree, paint_siblings, invalidate_window ---------------------------

TEST_F(Painting, TreeIsPaintedChildrenFirstFrontToBackWithRegionsCut) {
    Window* window = test_window(100, 100, 100, 100);
    Window* front = test_window(0, 0, 30, 30);
    Window* back = test_window(20, 20, 30, 30);  // overlaps front's corner
    Window* hidden = test_window(60, 60, 30, 30);
    Window* outside = test_window(200, 0, 10, 10);  // beyond the window's right edge
    link_front(outside, window);
    link_front(hidden, window);
    link_front(back, window);
    link_front(front, window);
    set_visible(hidden, 0);
    link_front(window, root_window());

    DrawContext* context =
        create_draw_context(screen_bitmap(), create_rect(0, 0, 640, 480), 100, 100);
    EXPECT_EQ(paint_tree(window, context, MSG_PAINT), context);
    EXPECT_EQ(context->x, 100);
    EXPECT_EQ(context->y, 100);
    EXPECT_TRUE(same_area(
        boxes_of(context->rects),
        {{0, 0, 640, 100}, {0, 100, 100, 100}, {200, 100, 440, 100}, {0, 200, 640, 280}}));
    end_draw(context);

    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].window, front);
    EXPECT_TRUE(same_area(received[0].region, {{100, 100, 30, 30}}));
    EXPECT_EQ(received[0].origin_x, 100);
    EXPECT_EQ(received[1].window, back);
    EXPECT_TRUE(same_area(received[1].region, {{130, 120, 20, 30}, {120, 130, 10, 20}}));
    EXPECT_EQ(received[1].origin_x, 120);
    EXPECT_EQ(received[1].origin_y, 120);
    EXPECT_EQ(received[2].window, outside) << "a visible child outside the region is still asked";
    EXPECT_TRUE(received[2].region.empty());
    EXPECT_EQ(received[3].window, window) << "the hidden child is never asked";
    EXPECT_TRUE(same_area(
        received[3].region,
        {{150, 100, 50, 100}, {130, 100, 20, 20}, {100, 130, 20, 70}, {120, 150, 30, 50}}));
    EXPECT_EQ(most_paints_of_a_pixel(), 1);
}

TEST_F(Painting, HiddenTreeNeitherPaintsNorCuts) {
    Window* window = test_window(10, 10, 10, 10);
    link_front(window, root_window());
    set_visible(window, 0);
    DrawContext* context = create_draw_context(screen_bitmap(), create_rect(0, 0, 50, 50), 10, 10);
    paint_tree(window, context, MSG_PAINT);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(same_area(boxes_of(context->rects), {{0, 0, 50, 50}}));
    end_draw(context);
}

TEST_F(Painting, SiblingsBehindArePaintedInOrderAndTheOriginEndsAtTheParent) {
    Window* parent = test_window(50, 40, 200, 200);
    Window* a = test_window(0, 0, 50, 50);
    Window* b = test_window(10, 10, 50, 50);
    Window* c = test_window(20, 20, 50, 50);
    link_front(c, parent);
    link_front(b, parent);
    link_front(a, parent);
    link_front(parent, root_window());
    DrawContext* context =
        create_draw_context(screen_bitmap(), create_rect(0, 0, 640, 480), 60, 50);
    EXPECT_EQ(paint_siblings(b, context, MSG_PAINT), context);
    EXPECT_EQ(context->x, 50);
    EXPECT_EQ(context->y, 40);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].window, b);
    EXPECT_EQ(received[1].window, c);
    EXPECT_EQ(received[1].origin_x, 70);
    EXPECT_TRUE(same_area(received[1].region, {{110, 60, 10, 50}, {70, 100, 40, 10}}));
    end_draw(context);
}

TEST_F(Painting, InvalidateRepaintsTheVisiblePartOfTheSubtree) {
    Window* window = test_window(100, 100, 100, 50);
    Window* child = test_window(10, 10, 20, 20);
    link_front(child, window);
    link_front(window, root_window());
    Window* cover = test_window(0, 0, 150, 480);  // covers the window's left half
    link_front(cover, root_window());

    invalidate_window(window);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].window, child);
    EXPECT_TRUE(received[0].region.empty()) << "the child lies under the cover";
    EXPECT_EQ(received[1].window, window);
    EXPECT_TRUE(same_area(received[1].region, {{150, 100, 50, 50}}));
    EXPECT_EQ(fake_screen_pixel(150, 101), colours[window]);
    EXPECT_EQ(fake_screen_pixel(149, 100), colours[desktop]) << "the cover was never painted";

    forget_messages();
    show_window(cover, 0);
    forget_messages();
    invalidate_window(window);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_TRUE(same_area(received[0].region, {{110, 110, 20, 20}}));
    EXPECT_TRUE(same_area(
        received[1].region,
        {{100, 100, 100, 10}, {100, 110, 10, 20}, {130, 110, 70, 20}, {100, 130, 100, 20}}));

    forget_messages();
    set_visible(window, 0);
    invalidate_window(window);
    EXPECT_TRUE(received.empty());
}

// ---- Window changes ----------------------------------------------------------

TEST_F(Painting, AttachingPaintsTheNewSubtreeOnlyThenNotifies) {
    Window* window = test_window(100, 100, 80, 60);
    Window* child = test_window(5, 5, 10, 10);
    link_front(child, window);
    attach_window(window, root_window());

    EXPECT_TRUE(paints_of(desktop).empty()) << "nothing of the desktop is uncovered";
    EXPECT_TRUE(same_area(painted_by(child), {{105, 105, 10, 10}}));
    EXPECT_TRUE(
        same_area(painted_by(window),
                  {{100, 100, 80, 5}, {100, 105, 5, 10}, {115, 105, 65, 10}, {100, 115, 80, 45}}));
    EXPECT_EQ(most_paints_of_a_pixel(), 1);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().window, root_window());
    EXPECT_EQ(received.back().code, MSG_CHILD_ATTACHED);
    EXPECT_EQ(received.back().param, window);
    EXPECT_TRUE(screen_is_full_repaint_painted_once("attach"));
}

TEST_F(Painting, DetachingRepaintsFromBehindThenNotifies) {
    Window* other = test_window(300, 300, 50, 50);
    attach_window(other, root_window());
    Window* window = test_window(100, 100, 80, 60);
    attach_window(window, root_window());
    forget_messages();

    detach_window(window);
    ASSERT_GE(received.size(), 5u);
    EXPECT_EQ(received[0].window, other) << "the sibling just behind comes first";
    EXPECT_TRUE(received[0].region.empty());
    EXPECT_EQ(received[1].window, desktop);
    EXPECT_TRUE(same_area(received[1].region, {{100, 100, 80, 60}}));
    // Then the old parent's subtree, whose windows find nothing left to paint.
    EXPECT_EQ(received[2].window, other);
    EXPECT_EQ(received[3].window, desktop);
    EXPECT_EQ(received[4].window, root_window());
    for (size_t i = 2; i < 5; i++) EXPECT_TRUE(received[i].region.empty()) << i;
    ASSERT_EQ(received.size(), 6u);
    EXPECT_EQ(received[5].window, root_window());
    EXPECT_EQ(received[5].code, MSG_CHILD_DETACHED);
    EXPECT_EQ(received[5].param, window);
    EXPECT_TRUE(screen_is_full_repaint_painted_once("detach"));

    forget_messages();
    detach_window(window);
    EXPECT_TRUE(received.empty()) << "a window without a parent is left alone";
}

TEST_F(Painting, RaisingDrawsOnlyTheFormerlyCoveredPart) {
    Window* window = test_window(100, 100, 100, 100);
    attach_window(window, root_window());
    Window* cover = test_window(150, 50, 200, 200);  // covers the right half
    attach_window(cover, root_window());
    forget_messages();

    attach_window(window, root_window());
    EXPECT_TRUE(same_area(painted_by(window), {{150, 100, 50, 100}}));
    EXPECT_TRUE(painted_nothing_but({window}));
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().window, root_window());
    EXPECT_EQ(received.back().code, MSG_CHILD_RAISED);
    EXPECT_EQ(received.back().param, nullptr);
    EXPECT_TRUE(screen_is_full_repaint_painted_once("raise"));
}

TEST_F(Painting, MovingToAnotherParentNotifiesBothAfterTheRepaint) {
    Window* old_parent = test_window(0, 0, 300, 300);
    Window* new_parent = test_window(320, 0, 300, 300);
    attach_window(old_parent, root_window());
    attach_window(new_parent, root_window());
    Window* window = test_window(10, 10, 50, 50);
    attach_window(window, old_parent);
    forget_messages();

    attach_window(window, new_parent);
    std::vector<uint16_t> codes;
    size_t last_paint = 0;
    for (size_t i = 0; i < received.size(); i++) {
        if (received[i].code == MSG_PAINT) last_paint = i;
        if (received[i].code != MSG_PAINT) codes.push_back(received[i].code);
    }
    ASSERT_EQ(codes, (std::vector<uint16_t>{MSG_CHILD_DETACHED, MSG_CHILD_ATTACHED}));
    const Received& detached = received[received.size() - 2];
    const Received& attached = received[received.size() - 1];
    EXPECT_GT(received.size() - 2, last_paint);
    EXPECT_EQ(detached.window, old_parent);
    EXPECT_EQ(detached.param, window);
    EXPECT_EQ(attached.window, new_parent);
    EXPECT_EQ(attached.param, window);
    EXPECT_TRUE(same_area(painted_by(window), {{330, 10, 50, 50}}));
    EXPECT_TRUE(same_area(painted_by(old_parent), {{10, 10, 50, 50}}));
    EXPECT_TRUE(screen_is_full_repaint_painted_once("reparent"));
}

TEST_F(Painting, MovingPaintsTheNewRegionAndTheUncoveredStrip) {
    Window* window = test_window(100, 100, 80, 60);
    attach_window(window, root_window());
    forget_messages();

    move_window(window, 110, 100, 80, 60);
    EXPECT_TRUE(same_area(painted_by(window), {{110, 100, 80, 60}}));
    EXPECT_TRUE(same_area(painted_by(desktop), {{100, 100, 10, 60}}));
    EXPECT_TRUE(painted_nothing_but({window, desktop}));
    for (const Received& r : received) EXPECT_NE(r.code, MSG_CHILD_ATTACHED);
    EXPECT_EQ(most_paints_of_a_pixel(), 1);
    EXPECT_TRUE(screen_is_full_repaint_painted_once("move"));

    // Straight down: the same x, yet not in place.
    forget_messages();
    move_window(window, 110, 110, 80, 60);
    EXPECT_TRUE(same_area(painted_by(window), {{110, 110, 80, 60}}));
    EXPECT_TRUE(same_area(painted_by(desktop), {{110, 100, 80, 10}}));
    EXPECT_TRUE(painted_nothing_but({window, desktop}));
    EXPECT_EQ(most_paints_of_a_pixel(), 1);
    EXPECT_TRUE(screen_is_full_repaint_painted_once("move down"));
}

TEST_F(Painting, ResizingInPlacePaintsOnlyWhatIsNew) {
    Window* window = test_window(100, 100, 80, 60);
    attach_window(window, root_window());
    forget_messages();

    move_window(window, 100, 100, 100, 60);
    EXPECT_TRUE(same_area(painted_by(window), {{180, 100, 20, 60}}));
    EXPECT_TRUE(painted_nothing_but({window}));
    EXPECT_TRUE(screen_is_full_repaint_painted_once("grow"));

    move_window(window, 100, 100, 70, 50);
    EXPECT_TRUE(painted_by(window).empty());
    EXPECT_TRUE(same_area(painted_by(desktop), {{170, 100, 30, 60}, {100, 150, 70, 10}}));
    EXPECT_TRUE(screen_is_full_repaint_painted_once("shrink"));
}

TEST_F(Painting, HidingRepaintsFromBehindAndShowingPaintsTheWindowWhole) {
    Window* window = test_window(100, 100, 80, 60);
    attach_window(window, root_window());
    forget_messages();

    show_window(window, 0);
    EXPECT_TRUE(paints_of(window).empty());
    EXPECT_TRUE(same_area(painted_by(desktop), {{100, 100, 80, 60}}));
    EXPECT_TRUE(screen_is_full_repaint_painted_once("hide"));

    show_window(window, 1);
    EXPECT_TRUE(same_area(painted_by(window), {{100, 100, 80, 60}}));
    EXPECT_TRUE(painted_nothing_but({window}));
    EXPECT_TRUE(screen_is_full_repaint_painted_once("show"));
}

TEST_F(Painting, AttachingBehindASiblingPaintsWhatIsStillVisible) {
    Window* front = test_window(100, 100, 50, 50);
    attach_window(front, root_window());
    Window* window = test_window(120, 120, 50, 50);
    forget_messages();

    attach_behind(window, front);
    EXPECT_EQ(window->prev, front);
    EXPECT_TRUE(same_area(painted_by(window), {{150, 120, 20, 50}, {120, 150, 30, 20}}));
    EXPECT_TRUE(painted_nothing_but({window}));
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().window, root_window());
    EXPECT_EQ(received.back().code, MSG_CHILD_ATTACHED);
    EXPECT_TRUE(screen_is_full_repaint_painted_once("behind"));

    // Sent behind a window that is itself behind: a lowering, told as a raise.
    Window* back = test_window(0, 0, 10, 10);
    attach_behind(back, window);
    forget_messages();
    attach_behind(front, window);
    EXPECT_EQ(window->next, front);
    EXPECT_TRUE(same_area(painted_by(window), {{120, 120, 30, 30}}));
    EXPECT_EQ(received.back().code, MSG_CHILD_RAISED);
    EXPECT_TRUE(screen_is_full_repaint_painted_once("lower"));
}

// A link into the window's own subtree is refused by the tree; the change then
// has nothing to paint and nothing to tell.
TEST_F(Painting, RefusedAttachPaintsAndTellsNothing) {
    Window* window = test_window(100, 100, 80, 60);
    Window* child = test_window(10, 10, 20, 20);
    attach_window(window, root_window());
    attach_window(child, window);
    forget_messages();

    attach_window(window, child);
    attach_window(window, window);
    attach_behind(window, child);
    attach_behind(window, window);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(window_parent(window), root_window());
    EXPECT_EQ(window_parent(child), window);
}

// Behind the root, or a window outside the tree, there is no place among
// siblings to go to.
TEST_F(Painting, AttachingBehindAWindowWithoutParentDoesNothing) {
    Window* window = test_window(100, 100, 80, 60);
    attach_window(window, root_window());
    Window* loose = test_window(0, 0, 10, 10);
    forget_messages();

    attach_behind(window, loose);
    attach_behind(window, root_window());
    attach_behind(loose, root_window());
    EXPECT_EQ(loose->next, nullptr);
    EXPECT_EQ(root_window()->next, nullptr);
    EXPECT_EQ(loose->prev, nullptr);
    EXPECT_EQ(window_parent(window), root_window());
    EXPECT_TRUE(received.empty());
}

TEST_F(Painting, DestroyingDetachesAndLeavesNoLinksToTheRecord) {
    Window* window = test_window(100, 100, 80, 60);
    Window* first = test_window(0, 0, 10, 10);
    Window* second = test_window(20, 0, 10, 10);
    attach_window(window, root_window());
    attach_window(second, window);
    attach_window(first, window);
    set_capture(window);
    forget_messages();

    colours.erase(window);  // its handler must not be called once it is gone
    destroy_window(window);
    EXPECT_TRUE(same_area(painted_by(desktop), {{100, 100, 80, 60}}));
    EXPECT_EQ(received.back().code, MSG_CHILD_DETACHED);
    EXPECT_EQ(get_capture(), nullptr);
    for (Window* child : {first, second}) {
        EXPECT_EQ(child->prev, nullptr);
        EXPECT_EQ(child->next, nullptr);
        EXPECT_EQ(window_parent(child), nullptr);
    }
    EXPECT_TRUE(screen_is_full_repaint_painted_once("destroy"));
    // The children can be used again.
    attach_window(first, root_window());
    EXPECT_TRUE(same_area(painted_by(first), {{0, 0, 10, 10}}));

    // Behind a window outside the tree, the record still has links to undo.
    Window* loose = test_window(0, 0, 10, 10);
    Window* behind = test_window(0, 0, 10, 10);
    link_behind(behind, loose);
    destroy_window(behind);
    EXPECT_EQ(loose->next, nullptr);

    destroy_window(root_window());
    EXPECT_EQ(root_window()->first_child, first);
}

// ---- Changes asked for while painting ----------------------------------------

Window* shown_while_painting = nullptr;

void showing_painter(void*, uint16_t code, void*) {
    if (code != MSG_PAINT || shown_while_painting == nullptr) return;
    Window* window = shown_while_painting;
    shown_while_painting = nullptr;
    show_window(window, 1);
}

// Shown at once, the window in front would be painted over by the desktop:
// the walk in progress passed it while it was hidden and did not cut it out.
TEST_F(Painting, ChangesAskedForWhilePaintingRunAfterThePainting) {
    Window* window = test_window(100, 100, 80, 60);
    add_handler(window, 1, showing_painter);
    Window* hidden = test_window(60, 60, 60, 60);  // in front, over the window and the desktop
    attach_window(window, root_window());
    attach_window(hidden, root_window());
    show_window(hidden, 0);
    shown_while_painting = hidden;
    forget_messages();

    invalidate_window(root_window());
    EXPECT_EQ(hidden->visible, 1);
    std::vector<Window*> order;
    for (const Received& r : received) order.push_back(r.window);
    // The whole walk first: the window, the desktop, the root; then the show.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], window);
    EXPECT_EQ(order[1], desktop);
    EXPECT_EQ(order[2], root_window());
    EXPECT_EQ(order[3], hidden);
    EXPECT_TRUE(same_area(received[3].region, {{60, 60, 60, 60}}));
    EXPECT_TRUE(screen_is_full_repaint_painted_once("deferred"));
}

Window* destroyed_while_painting = nullptr;

void destroying_painter(void* data, uint16_t code, void* param) {
    flat_painter(data, code, param);
    if (code == MSG_PAINT && destroyed_while_painting != nullptr) {
        Window* doomed = destroyed_while_painting;
        destroyed_while_painting = nullptr;
        colours.erase(doomed);
        destroy_window(doomed);
    }
}

// The walk holds the window it is painting; releasing it then would pull the
// record from under the walk.
TEST_F(Painting, WindowDestroyedWhilePaintingGoesAfterThePainting) {
    Window* window = test_window(100, 100, 80, 60);
    Window* child = test_window(10, 10, 20, 20);
    add_handler(child, 1, destroying_painter);
    attach_window(window, root_window());
    attach_window(child, window);
    destroyed_while_painting = window;
    forget_messages();

    invalidate_window(root_window());
    EXPECT_EQ(window_parent(child), nullptr);
    EXPECT_TRUE(screen_is_full_repaint_painted_once("destroyed"));
}

// ---- The repaint oracle --------------------------------------------------------

// After every change of a long random sequence, the screen equals a full
// repaint; the area painted, as the painting regions give it, is exactly what
// the change exposes (below); no pixel was painted twice by one change,
// counted both from the painting regions and from the stores into display
// memory; and the pixels stored are exactly the pixels painted. The pointer
// has no picture here (the fixture opens the display without one), so every
// store into display memory is the windows' own painting.
//
// The windows stay mostly attached and visible, so that most changes paint:
// a detached window is mostly attached again when next chosen, a hidden one
// mostly shown. The changes: moves along x only, along y only, resizes in
// place and free moves; raises, attaching to another parent or behind a
// sibling, invalidating; now and then hiding or detaching.
//
// Played over a few windows, where most changes meet most windows, and over
// many, where a region is cut by a hundred windows and more, most of them
// beside it, and most changes reach windows that lose nothing.
struct OracleRun {
    uint32_t seed;
    int windows;  // in the pool
};

void PrintTo(const OracleRun& run, std::ostream* out) {
    *out << run.windows << " windows, seed " << run.seed;
}

class RepaintOracle : public Painting, public testing::WithParamInterface<OracleRun> {};

constexpr int CHANGES_PER_SEED = 250;

// Stores into display memory since the change began, by display address;
// they stop counting at 255.
std::vector<uint8_t> display_stores;

void count_display_stores(uint32_t address, uint32_t length) {
    uint8_t* stores = display_stores.data();
    const uint32_t size = static_cast<uint32_t>(display_stores.size());
    for (uint32_t a = address; a < address + length && a < size; a++) {
        if (stores[a] < 255) stores[a]++;
    }
}

// Where a window can be seen: begin_draw's region and origin, screen
// coordinates; shown is false for a window that can't be shown.
struct Visible {
    bool shown = false;
    int x = 0, y = 0;
    std::vector<Box> region;
};

Visible visible_part(Window* window) {
    Visible visible;
    DrawContext* context = begin_draw(window);
    if (context == nullptr) return visible;
    visible.shown = true;
    visible.x = context->x;
    visible.y = context->y;
    visible.region = boxes_of(context->rects);
    end_draw(context);
    return visible;
}

// The pixels of the boxes, as a mask over the screen.
void mark_area(const std::vector<Box>& boxes, std::vector<uint8_t>* mask) {
    mask->assign(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    for (const Box& b : boxes) {
        int left = std::max(b.x, 0), right = std::min<int>(b.x + b.width, SCREEN_WIDTH);
        int top = std::max(b.y, 0), bottom = std::min<int>(b.y + b.height, SCREEN_HEIGHT);
        for (int y = top; y < bottom && left < right; y++)
            std::memset(mask->data() + y * SCREEN_WIDTH + left, 1, std::size_t(right - left));
    }
}

// What a change of the window exposes, from its visible part before and
// after: what it no longer covers, and of what it covers now either all of
// it or, when it stayed at the same screen position, only what was not
// visible before. An invalidation exposes the whole visible part.
bool exposed_at(bool in_old, bool in_new, bool in_place, bool invalidation) {
    if (invalidation) return in_new;
    if (in_old && !in_new) return true;
    return in_new && !(in_place && in_old);
}

// What the change just made painted and stored: exactly what it exposed,
// each pixel of the screen at most once, stored exactly as often as painted,
// and nothing stored in display memory the screen does not show.
::testing::AssertionResult painted_what_was_exposed(const Visible& before, const Visible& after,
                                                    bool invalidation) {
    const int* counts = paint_counts.data();
    const uint8_t* stores = display_stores.data();
    const std::size_t line = video_card_bytes_per_scan_line();
    static const std::vector<int> unpainted_row(SCREEN_WIDTH, 0);
    static const std::vector<uint8_t> unstored(std::max<std::size_t>(line, SCREEN_WIDTH), 0);
    static std::vector<uint8_t> old_area, new_area;
    mark_area(before.region, &old_area);
    mark_area(after.region, &new_area);
    const bool in_place = before.shown && after.shown && before.x == after.x && before.y == after.y;
    for (int y = 0; y < SCREEN_HEIGHT; y++) {
        // Most rows are left alone by a change: memcmp passes them.
        const std::size_t row = std::size_t(y) * SCREEN_WIDTH;
        if (std::memcmp(counts + row, unpainted_row.data(), SCREEN_WIDTH * sizeof(int)) == 0 &&
            std::memcmp(stores + y * line, unstored.data(), SCREEN_WIDTH) == 0 &&
            std::memcmp(old_area.data() + row, unstored.data(), SCREEN_WIDTH) == 0 &&
            std::memcmp(new_area.data() + row, unstored.data(), SCREEN_WIDTH) == 0)
            continue;
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            int painted = counts[row + x];
            int stored = stores[y * line + std::size_t(x)];
            bool exposed =
                exposed_at(old_area[row + x] != 0, new_area[row + x] != 0, in_place, invalidation);
            if (painted == 0 && stored == 0 && !exposed) continue;
            auto at = [&] {
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") ";
            };
            if (painted > 1) return at() << "was in " << painted << " painting regions";
            if (stored > 1) return at() << "was stored " << stored << " times";
            if (painted != stored)
                return at() << "was painted " << painted << " and stored " << stored << " times";
            if (painted == 0)
                return at() << "was exposed" << (in_place ? " in place" : "") << " but not painted";
            if (!exposed)
                return at() << "was painted but not exposed" << (in_place ? " in place" : "");
        }
    }
    // Display memory the screen does not show: past each row's pixels, and
    // past the last row.
    auto off_screen_store = [&](std::size_t from, std::size_t to) {
        for (std::size_t a = from; a < to; a += unstored.size()) {
            std::size_t length = std::min(to - a, unstored.size());
            if (std::memcmp(stores + a, unstored.data(), length) != 0) {
                while (stores[a] == 0) a++;
                return ::testing::AssertionFailure()
                       << "display address " << a << ", off the screen, was stored";
            }
        }
        return ::testing::AssertionSuccess();
    };
    for (std::size_t y = 0; y < SCREEN_HEIGHT; y++) {
        ::testing::AssertionResult past_row =
            off_screen_store(y * line + SCREEN_WIDTH, (y + 1) * line);
        if (!past_row) return past_row;
    }
    return off_screen_store(SCREEN_HEIGHT * line, display_stores.size());
}

enum class Change {
    attach,
    attach_behind,
    detach,
    move_across,  // x changes, y and the size stay
    move_down,    // y changes, x and the size stay
    resize,       // in place: x and y stay
    move_free,
    show_or_hide,
    raise,
    invalidate,
};

// How often each change is played on a window that is attached and visible.
const std::pair<Change, int> changes_of_a_shown_window[] = {
    {Change::attach, 5},       {Change::attach_behind, 5}, {Change::detach, 2},
    {Change::move_across, 12}, {Change::move_down, 12},    {Change::resize, 12},
    {Change::move_free, 10},   {Change::show_or_hide, 2},  {Change::raise, 12},
    {Change::invalidate, 5},
};

TEST_P(RepaintOracle, ScreenEqualsAFullRepaintAfterEveryChange) {
    const uint32_t seed = GetParam().seed;
    SCOPED_TRACE(seed_note(seed));
    std::mt19937 random(seed);
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };

    std::vector<Window*> pool;
    for (int i = 0; i < GetParam().windows; i++) {
        pool.push_back(
            test_window(between(-40, 560), between(-40, 400), between(10, 200), between(10, 160)));
    }
    // Parents a window may be given: the root, the desktop and the pool.
    std::vector<Window*> parents = {root_window(), desktop};
    parents.insert(parents.end(), pool.begin(), pool.end());
    // Most windows go to the top, on the root or the desktop, where they are
    // seen; the others into another window.
    auto a_parent = [&] {
        return between(0, 9) < 6 ? parents[between(0, 1)] : parents[between(0, parents.size() - 1)];
    };
    for (Window* w : pool) attach_window(w, a_parent());
    // A position in the window's parent where part of it shows, now and then
    // one wholly outside.
    auto x_in_parent = [&](Window* w) {
        Window* parent = window_parent(w) != nullptr ? window_parent(w) : root_window();
        return between(0, 19) == 0 ? between(-300, 900)
                                   : between(-20, std::max(0, parent->width - 10));
    };
    auto y_in_parent = [&](Window* w) {
        Window* parent = window_parent(w) != nullptr ? window_parent(w) : root_window();
        return between(0, 19) == 0 ? between(-300, 700)
                                   : between(-20, std::max(0, parent->height - 10));
    };
    auto name_of = [&](Window* w) {
        for (size_t i = 0; i < parents.size(); i++) {
            if (parents[i] == w)
                return i == 0   ? std::string("root")
                       : i == 1 ? std::string("desktop")
                                : "window " + std::to_string(i - 2);
        }
        return std::string("?");
    };
    int weights = 0;
    for (const auto& [change, weight] : changes_of_a_shown_window) weights += weight;
    auto change_for = [&](Window* w) {
        // A window out of the tree or hidden is mostly brought back.
        if (window_parent(w) == nullptr && between(0, 9) < 9) return Change::attach;
        if (w->visible == 0 && between(0, 9) < 9) return Change::show_or_hide;
        int pick = between(0, weights - 1);
        for (const auto& [change, weight] : changes_of_a_shown_window) {
            if (pick < weight) return change;
            pick -= weight;
        }
        return Change::invalidate;
    };
    display_stores.assign(video_card_memory_size(), 0);

    for (int step = 0; step < CHANGES_PER_SEED; step++) {
        Window* w = pool[between(0, pool.size() - 1)];
        const Change change = change_for(w);
        if (change == Change::invalidate && between(0, 4) == 0) w = root_window();
        std::string what;
        Visible before = visible_part(w);
        forget_messages();
        std::memset(display_stores.data(), 0, display_stores.size());
        set_display_write_hook(count_display_stores);
        auto move = [&](const char* kind, int x, int y, int width, int height) {
            what = std::string(kind) + " " + name_of(w) + " to " + std::to_string(x) + ", " +
                   std::to_string(y) + ", " + std::to_string(width) + " x " +
                   std::to_string(height);
            move_window(w, static_cast<int16_t>(x), static_cast<int16_t>(y),
                        static_cast<int16_t>(width), static_cast<int16_t>(height));
        };
        switch (change) {
            case Change::attach: {
                Window* parent = a_parent();
                what = "attach " + name_of(w) + " to " + name_of(parent);
                attach_window(w, parent);
                break;
            }
            case Change::attach_behind: {
                Window* sibling = pool[between(0, pool.size() - 1)];
                what = "attach " + name_of(w) + " behind " + name_of(sibling);
                attach_behind(w, sibling);
                break;
            }
            case Change::detach:
                what = "detach " + name_of(w);
                detach_window(w);
                break;
            case Change::move_across:
                move("move across", x_in_parent(w), w->y, w->width, w->height);
                break;
            case Change::move_down:
                move("move down or up", w->x, y_in_parent(w), w->width, w->height);
                break;
            case Change::resize:
                move("resize", w->x, w->y, between(0, 9) == 0 ? 0 : between(1, 220),
                     between(1, 180));
                break;
            case Change::move_free:
                move("move", x_in_parent(w), y_in_parent(w),
                     between(0, 9) == 0 ? 0 : between(1, 220), between(1, 180));
                break;
            case Change::show_or_hide:
                what = (w->visible ? "hide " : "show ") + name_of(w);
                show_window(w, w->visible ? 0 : 1);
                break;
            case Change::raise:
                what = "raise " + name_of(w);
                if (window_parent(w) != nullptr) attach_window(w, window_parent(w));
                break;
            case Change::invalidate:
                what = "invalidate " + name_of(w);
                invalidate_window(w);
                break;
        }
        set_display_write_hook(nullptr);
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        ASSERT_TRUE(
            painted_what_was_exposed(before, visible_part(w), change == Change::invalidate));
        ASSERT_TRUE(screen_is_full_repaint_painted_once("seed" + std::to_string(seed) + "-step" +
                                                        std::to_string(step)));
    }
}

std::vector<OracleRun> oracle_runs() {
    std::vector<OracleRun> runs;
    for (uint32_t seed : played_seeds(1, 40)) runs.push_back({seed, 9});
    for (uint32_t seed : played_seeds(1001, 4)) runs.push_back({seed, 150});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RepaintOracle, testing::ValuesIn(oracle_runs()));

}  // namespace

}  // namespace brimsett
