/*
 * Checks the window tree on small hand-built cases: linking and unlinking, conversion between
 * window and screen coordinates, and which window a point hits. Each test makes its own windows,
 * links them and compares the resulting order, position or hit with literal values. The helper
 * that lists children also verifies the back links, so the order checks cover both directions of
 * the list. The root window is shared state and nothing here unlinks what a test hangs under it,
 * so a point expected to reach the root must not lie under a window left there earlier in the same
 * process.
 */
#include <brimsett/win/window.h>

#include <gtest/gtest.h>

#include <vector>

namespace brimsett {

namespace {

// Windows live until the program ends; holding them here keeps the leak
// checker from taking the ones a test dropped for lost.
Window* new_window(int16_t x, int16_t y, int16_t width, int16_t height) {
    // The vector is itself allocated and never deleted, so no destructor runs at exit and the
    // static pointer still reaches every window.
    static auto* held = new std::vector<Window*>;
    held->push_back(create_window(x, y, width, height));
    return held->back();
}

// The children of parent, front to back, checking the back links on the way.
std::vector<Window*> children(Window* parent) {
    std::vector<Window*> result;
    // The first child's prev holds the parent, not null, so the walk starts with the parent as the
    // expected back link.
    Window* in_front = parent;
    for (Window* child = parent->first_child; child != nullptr; child = child->next) {
        // A wrong back link is reported with the child's index, and the walk goes on to return the
        // full forward order.
        EXPECT_EQ(child->prev, in_front) << "child " << result.size();
        result.push_back(child);
        in_front = child;
    }
    return result;
}

// ---- Records and the tree ---------------------------------------------------------

TEST(Window, CreatedVisibleAcceptingThePointerAndUnattached) {
    Window* window = new_window(3, -4, 50, 60);
    int16_t x, y, width, height;
    get_window_rect(window, &x, &y, &width, &height);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, -4);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 60);
    EXPECT_EQ(get_visible(window), 1);
    EXPECT_EQ(get_accepts_pointer(window), 1);
    EXPECT_EQ(window->prev, nullptr);
    EXPECT_EQ(window->first_child, nullptr);
    EXPECT_EQ(window->next, nullptr);
    EXPECT_EQ(window->handlers, nullptr);
    EXPECT_EQ(window->data, nullptr);
    EXPECT_EQ(window_parent(window), nullptr);
}

TEST(Window, TheRootCoversTheScreenAndIsMadeOnce) {
    Window* root = root_window();
    EXPECT_EQ(root_window(), root);
    EXPECT_EQ(root->x, 0);
    EXPECT_EQ(root->y, 0);
    EXPECT_EQ(root->width, 640);
    EXPECT_EQ(root->height, 480);
    EXPECT_EQ(window_parent(root), nullptr);
}

TEST(Window, ParentOfTheThirdChildIsFoundOverItsSiblings) {
    Window* parent = new_window(0, 0, 100, 100);
    Window* back = new_window(0, 0, 10, 10);
    Window* middle = new_window(0, 0, 10, 10);
    Window* front = new_window(0, 0, 10, 10);
    // Each link goes in ahead of the earlier ones, so the window linked first ends up last.
    link_front(back, parent);
    link_front(middle, parent);
    link_front(front, parent);
    EXPECT_EQ(children(parent), (std::vector<Window*>{front, middle, back}));
    EXPECT_EQ(window_parent(back), parent);
    EXPECT_EQ(first_child(parent), front);
    EXPECT_EQ(next_sibling(front), middle);
    EXPECT_EQ(previous_sibling(back), middle);
    // The front child's prev field points to the parent, yet the parent must not be returned as a
    // sibling.
    EXPECT_EQ(previous_sibling(front), nullptr);
}

TEST(Window, LinkFrontOfAChildAlreadyThereRaisesItWithItsChildren) {
    Window* parent = new_window(0, 0, 100, 100);
    Window* a = new_window(0, 0, 10, 10);
    Window* b = new_window(0, 0, 10, 10);
    Window* c = new_window(0, 0, 10, 10);
    Window* grandchild = new_window(1, 1, 2, 2);
    link_front(c, parent);
    link_front(b, parent);
    link_front(a, parent);
    link_front(grandchild, b);
    // Linking b again takes it out of its old place first: a, b, c becomes b, a, c, with no second
    // entry for b. The grandchild hangs on b and moves with it.
    link_front(b, parent);
    EXPECT_EQ(children(parent), (std::vector<Window*>{b, a, c}));
    EXPECT_EQ(children(b), (std::vector<Window*>{grandchild}));
    link_front(c, parent);
    EXPECT_EQ(children(parent), (std::vector<Window*>{c, b, a}));
}

TEST(Window, LinkBehindPlacesTheWindowJustBehindTheSibling) {
    Window* parent = new_window(0, 0, 100, 100);
    Window* a = new_window(0, 0, 10, 10);
    Window* b = new_window(0, 0, 10, 10);
    Window* moved = new_window(0, 0, 10, 10);
    link_front(b, parent);
    link_front(a, parent);
    link_behind(moved, a);
    EXPECT_EQ(children(parent), (std::vector<Window*>{a, moved, b}));
    // Here the window is already in the list, just ahead of its new neighbour, so a, moved, b must
    // become a, b, moved.
    link_behind(moved, b);
    EXPECT_EQ(children(parent), (std::vector<Window*>{a, b, moved}));
    EXPECT_EQ(window_parent(moved), parent);
}

TEST(Window, UnlinkMendsTheListWhereverTheWindowWas) {
    Window* parent = new_window(0, 0, 100, 100);
    Window* a = new_window(0, 0, 10, 10);
    Window* b = new_window(0, 0, 10, 10);
    Window* c = new_window(0, 0, 10, 10);
    Window* d = new_window(0, 0, 10, 10);
    // Linked in reverse, so that the list reads a, b, c, d from the front.
    for (Window* w : {d, c, b, a}) link_front(w, parent);
    unlink_window(b);  // in the middle
    EXPECT_EQ(children(parent), (std::vector<Window*>{a, c, d}));
    unlink_window(a);  // the first child
    EXPECT_EQ(children(parent), (std::vector<Window*>{c, d}));
    unlink_window(d);  // the last
    EXPECT_EQ(children(parent), (std::vector<Window*>{c}));
    for (Window* w : {a, b, d}) {
        EXPECT_EQ(w->prev, nullptr);
        EXPECT_EQ(w->next, nullptr);
        EXPECT_EQ(window_parent(w), nullptr);
    }
    unlink_window(a);  // not attached: nothing happens
    EXPECT_EQ(children(parent), (std::vector<Window*>{c}));
}

TEST(Window, ALinkIntoTheWindowsOwnSubtreeIsRefused) {
    Window* parent = new_window(0, 0, 100, 100);
    Window* window = new_window(0, 0, 50, 50);
    Window* child = new_window(0, 0, 10, 10);
    Window* grandchild = new_window(0, 0, 5, 5);
    link_front(window, parent);
    link_front(child, window);
    link_front(grandchild, child);

    // Any of these four links would make the window its own ancestor or its own neighbour, a loop
    // cut off from the parent. Putting it behind its child counts too, because the child's parent
    // is the window itself. The tree must come out unchanged.
    link_front(window, grandchild);
    link_front(window, window);
    link_behind(window, child);
    link_behind(window, window);

    EXPECT_EQ(window_parent(window), parent);
    EXPECT_EQ(children(parent), (std::vector<Window*>{window}));
    EXPECT_EQ(children(window), (std::vector<Window*>{child}));
    EXPECT_EQ(children(child), (std::vector<Window*>{grandchild}));
}

// ---- Coordinates ------------------------------------------------------------------

TEST(Window, WindowToScreenAddsTheAncestorsPositions) {
    Window* outer = new_window(10, 10, 100, 100);
    Window* inner = new_window(5, 7, 20, 20);
    link_front(outer, root_window());
    link_front(inner, outer);
    int16_t x = 0, y = 0;
    // The point is converted in place: 10 + 5 gives 15 and 10 + 7 gives 17. The result 1 says the
    // window belongs to the root's tree.
    EXPECT_EQ(window_to_screen(inner, &x, &y), 1);
    EXPECT_EQ(x, 15);
    EXPECT_EQ(y, 17);
    // Starts from the 15, 17 left by the call above, so the way back must end at 0, 0.
    EXPECT_EQ(screen_to_window(inner, &x, &y), 1);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    x = 3;
    y = 4;
    EXPECT_EQ(window_to_screen(root_window(), &x, &y), 1);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
}

TEST(Window, CoordinatesOfAWindowOutsideTheRootAreLeftAlone) {
    Window* top = new_window(10, 10, 100, 100);
    Window* inner = new_window(5, 7, 20, 20);
    link_front(inner, top);
    // Makes sure a root exists, so the zeros below come from windows outside its tree.
    root_window();
    for (Window* w : {top, inner}) {
        int16_t x = 0, y = 0;
        EXPECT_EQ(window_to_screen(w, &x, &y), 0);
        EXPECT_EQ(screen_to_window(w, &x, &y), 0);
        // The inner window has a parent with a position of its own, but no partial sum such as 15,
        // 17 may be left in the point.
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
}

// ---- Hit test ---------------------------------------------------------------------

// Children A (front) and B (behind) of the root overlapping in (50..60, 50..60).
struct Overlap : testing::Test {
    Window* a = new_window(40, 40, 20, 20);
    Window* b = new_window(50, 50, 20, 20);
    void SetUp() override {
        // Linked first, b ends up behind a. With inclusive edges a covers 40 to 60 and b covers 50
        // to 70 on both axes.
        link_front(b, root_window());
        link_front(a, root_window());
    }
};

TEST_F(Overlap, TheFrontWindowIsHitFirst) {
    EXPECT_EQ(pointer_target(55, 55), a);
}

TEST_F(Overlap, AHiddenOrPointerTransparentFrontWindowLetsThePointerThrough) {
    set_visible(a, 0);
    EXPECT_EQ(pointer_target(55, 55), b);
    // Shown again before the pointer flag is cleared, so that each cause is tested alone.
    set_visible(a, 1);
    set_accepts_pointer(a, 0);
    EXPECT_EQ(pointer_target(55, 55), b);
    EXPECT_EQ(window_at_point(55, 55), a);  // which ignores the pointer flag
    // The front window still refuses the pointer, so with b hidden as well the point falls through
    // to the root.
    set_visible(b, 0);
    EXPECT_EQ(pointer_target(55, 55), root_window());
    set_visible(b, 1);
    set_accepts_pointer(b, 0);
    EXPECT_EQ(pointer_target(55, 55), root_window());
}

TEST_F(Overlap, TheSubtreeOfAHiddenOrTransparentWindowIsNotHit) {
    Window* child = new_window(0, 0, 20, 20);
    link_front(child, a);
    EXPECT_EQ(pointer_target(55, 55), child);
    set_accepts_pointer(a, 0);  // the child still accepts, but is behind a transparent parent
    EXPECT_EQ(pointer_target(55, 55), b);
    set_accepts_pointer(a, 1);
    set_visible(a, 0);
    // The point 45, 45 lies in a and its child but outside b, which starts at 50, so only the root
    // is left. Ignoring the pointer flag doesn't make hidden windows count.
    EXPECT_EQ(pointer_target(45, 45), root_window());
    EXPECT_EQ(window_at_point(45, 45), root_window());
}

TEST(HitTest, EdgesAreInclusiveOnAllFourSides) {
    Window* window = new_window(0, 0, 20, 20);
    Window* offset = new_window(100, 100, 10, 10);
    link_front(window, root_window());
    link_front(offset, root_window());
    struct Case {
        int16_t x, y;
        Window* expected;
    };
    // A window at 0 with width 20 takes points 0 to 20, and the one at 100 with width 10 takes 100
    // to 110. One further out on any side belongs to the root.
    for (const Case& c :
         {Case{20, 20, window}, Case{21, 20, root_window()}, Case{20, 21, root_window()},
          Case{0, 0, window}, Case{100, 100, offset}, Case{110, 110, offset},
          Case{99, 105, root_window()}, Case{105, 111, root_window()}}) {
        EXPECT_EQ(pointer_target(c.x, c.y), c.expected) << "(" << c.x << ", " << c.y << ")";
    }
    EXPECT_EQ(pointer_target(640, 480), root_window());
    // Beyond the root's own edge there is no fallback: the answer is null.
    EXPECT_EQ(window_at(root_window(), 641, 0, 1), nullptr);
}

TEST(HitTest, AChildIsFoundOnlyThroughItsParent) {
    Window* parent = new_window(100, 100, 50, 50);
    Window* inside = new_window(10, 10, 10, 10);
    Window* outside = new_window(60, 0, 30, 30);  // lies right of the parent
    link_front(parent, root_window());
    link_front(inside, parent);
    link_front(outside, parent);
    EXPECT_EQ(pointer_target(115, 115), inside);
    // The outside child spans 160 to 190 across and 100 to 130 down on the screen, so it contains
    // this point. Its parent ends at 150, and a miss there ends the search below it.
    EXPECT_EQ(pointer_target(170, 110), root_window());
    EXPECT_EQ(pointer_target(130, 130), parent);
}

TEST(HitTest, WindowAtTakesThePointInTheParentsCoordinates) {
    Window* parent = new_window(0, 0, 100, 100);
    Window* child = new_window(10, 10, 10, 10);
    link_front(child, parent);
    EXPECT_EQ(window_at(parent, 15, 15, 1), child);
    // The child covers 10 to 20 in its parent's coordinates, so 15, 15 hits. The point 5, 5 would
    // be inside if it were counted from the child's own corner, but here it misses.
    EXPECT_EQ(window_at(child, 15, 15, 1), child);
    EXPECT_EQ(window_at(child, 5, 5, 1), nullptr);
}

}  // namespace

}  // namespace brimsett
