/*
 * Exercises the message queue from both ends: pointer records and posted messages go in, and the
 * tests check the order, target chain and parameter of what comes out. Pointer records wait until
 * they are translated, when moves merge while changes of the left button keep their own positions.
 * Most tests take messages without delivering them, which lets them compare chains directly. A
 * taken parameter belongs to the queue until another message is taken, so the helpers copy events
 * at once and the lifetime tests watch release callbacks or the fake heap's byte count.
 */
#include <brimsett/win/message.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/rect_list.h>
#include <brimsett/win/window.h>

#include "support/test_main.h"
#include "win/pointer_input.h"

namespace brimsett {

namespace {

// Gives a window a chain without any effect. Windows with no handlers would all have a null chain,
// and the tests could not tell from a message which window it was meant for.
void ignore(void*, uint16_t, void*) {}

// A message as taken, with a copy of its MouseEvent: the event itself is
// released when the next message is taken.
struct Taken {
    HandlerNode* chain;
    uint16_t code;
    bool has_event;
    MouseEvent event;
};

// Empties the queue and stops when get_message returns 0. Nothing is delivered, so no handler runs
// and the windows stay as the test left them.
std::vector<Taken> take_messages() {
    std::vector<Taken> taken;
    HandlerNode* chain;
    uint16_t code;
    void* param;
    while (get_message(&chain, &code, &param) != 0) {
        Taken t{chain, code, false, {}};
        // Only codes in this range have a MouseEvent behind param. Other messages may carry null
        // or another type, so their param must not be read as an event.
        if (code >= MSG_POINTER_FIRST && code <= MSG_POINTER_LAST) {
            t.has_event = true;
            t.event = *static_cast<MouseEvent*>(param);
        }
        taken.push_back(t);
    }
    return taken;
}

std::vector<uint16_t> codes(const std::vector<Taken>& taken) {
    std::vector<uint16_t> result;
    for (const Taken& t : taken) result.push_back(t.code);
    return result;
}

// The root with a window W (100, 100, 100, 100) holding a child C
// (10, 10, 30, 30), and a window E (400, 300, 50, 50) elsewhere; each with a
// chain of its own.
struct MessageQueue : testing::Test {
    Window* root = nullptr;
    // Creates the windows unlinked; SetUp puts them into the tree. C's position is relative to W,
    // so on the screen C covers the square from (110, 110) up to, but not including, (140, 140).
    Window* w = new_window(100, 100, 100, 100);
    Window* c = new_window(10, 10, 30, 30);
    Window* e = new_window(400, 300, 50, 50);
    void SetUp() override {
        start_pointer_input();
        root = root_window();
        link_front(w, root);
        link_front(c, w);
        link_front(e, root);
        for (Window* window : {root, w, c, e}) add_handler(window, 0, ignore);
        init_message_queue();
    }
};

TEST_F(MessageQueue, SixRecordsBecomeAMoveTheActivationsAPressAMoveAndARelease) {
    pointer_to(300, 10);
    pointer_to(410, 310);  // over E
    pointer_to(420, 320);
    pointer_to(115, 118, 1);  // over C
    pointer_to(50, 50, 1);
    pointer_to(60, 70, 0);
    std::vector<Taken> taken = take_messages();
    ASSERT_EQ(codes(taken),
              (std::vector<uint16_t>{MSG_MOUSE_MOVE, MSG_ACTIVATE, MSG_ACTIVATE, MSG_ACTIVATE,
                                     MSG_BUTTON_DOWN, MSG_MOUSE_MOVE, MSG_BUTTON_UP}));

    // The move is the third record: the latest position and its window.
    EXPECT_EQ(taken[0].chain, e->handlers);
    // The three moves with the button up merge even though the first was over the root and the
    // others over E. With E at (400, 300), the screen position (420, 320) becomes (20, 20) inside
    // it.
    EXPECT_EQ(taken[0].event.window, e);
    EXPECT_EQ(taken[0].event.screen_x, 420);
    EXPECT_EQ(taken[0].event.x, 20);
    EXPECT_EQ(taken[0].event.y, 20);
    EXPECT_EQ(taken[0].event.buttons, 0);
    // Activations from the root down to the pressed window.
    EXPECT_EQ(taken[1].chain, root->handlers);
    // A press inside C activates its ancestors as well, so three activations come before the
    // single press.
    EXPECT_EQ(taken[2].chain, w->handlers);
    EXPECT_EQ(taken[3].chain, c->handlers);
    // The press where the button went down, the fourth record; the pointer
    // held down moving on, the fifth; the release at the sixth.
    EXPECT_EQ(taken[4].chain, c->handlers);
    EXPECT_EQ(taken[4].event.window, c);
    EXPECT_EQ(taken[4].event.screen_x, 115);
    EXPECT_EQ(taken[4].event.screen_y, 118);
    // C starts at 100 + 10 = 110 on both axes, so the screen position (115, 118) becomes (5, 8)
    // inside it.
    EXPECT_EQ(taken[4].event.x, 5);
    EXPECT_EQ(taken[4].event.y, 8);
    EXPECT_EQ(taken[4].event.buttons, 1);
    // The button went down over C, but the pointer has since left it, and the move and the release
    // go to the window now under the pointer, here the root.
    EXPECT_EQ(taken[5].chain, root->handlers);
    EXPECT_EQ(taken[5].event.screen_x, 50);
    EXPECT_EQ(taken[5].event.buttons, 1);
    EXPECT_EQ(taken[6].chain, root->handlers);
    EXPECT_EQ(taken[6].event.screen_x, 60);
    EXPECT_EQ(taken[6].event.buttons, 0);
}

// Records waiting together, all over the bare root, and the messages made
// from them.
struct Translation {
    const char* name;
    std::vector<uint16_t> buttons;  // one record each, at distinct positions
    std::vector<uint16_t> expected;
    std::vector<int> records;  // the record whose position each pointer message carries
};

// GoogleTest finds this function by its name and argument and uses it to print a failing case,
// which then shows its name and not a dump of its contents.
void PrintTo(const Translation& t, std::ostream* out) {
    *out << t.name;
}

// MessageQueue already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class PointerTranslation : public MessageQueue, public testing::WithParamInterface<Translation> {};

TEST_P(PointerTranslation, PostsEachButtonChangeWhereItHappened) {
    const Translation& t = GetParam();
    for (std::size_t i = 0; i < t.buttons.size(); i++) {
        // The position encodes the record's index: record 2 is at x = 270. At y = 20 all of them
        // are above W and E, so every message concerns the root and a press causes a single
        // activation.
        pointer_to(static_cast<int16_t>(250 + 10 * i), 20, t.buttons[i]);
    }
    std::vector<Taken> taken = take_messages();
    EXPECT_EQ(codes(taken), t.expected);
    std::vector<int> records;
    for (const Taken& m : taken) {
        // Activations carry no event and so have no position to map back to a record.
        if (!m.has_event) continue;
        // Turns the position back into the index: (270 - 250) / 10 = 2. A merged move thereby
        // shows which of its records it was made from.
        records.push_back((m.event.screen_x - 250) / 10);
        EXPECT_EQ(m.event.buttons & ~1, 0) << "only the left button is told";
    }
    EXPECT_EQ(records, t.records);
}

// In each case buttons holds the raw state, with 1 for the left and 2 for the right button. For
// {1, 0, 0, 0} record 0 is the press and record 1 the release, while records 2 and 3 merge into
// one move with the position of record 3, hence {0, 1, 3}.
const Translation translations[] = {
    {"FirstMessageWithTheButtonUpIsAMove", {0}, {MSG_MOUSE_MOVE}, {0}},
    {"MovesMergeIntoTheLatest", {0, 0, 0}, {MSG_MOUSE_MOVE}, {2}},
    {"TheRightButtonAloneIsAMove", {0, 2, 2, 0}, {MSG_MOUSE_MOVE}, {3}},
    {"BothButtonsAreAPress", {3}, {MSG_ACTIVATE, MSG_BUTTON_DOWN}, {0}},
    {"MovesWhileHeldFollowThePressAsOne",
     {1, 1, 1},
     {MSG_ACTIVATE, MSG_BUTTON_DOWN, MSG_MOUSE_MOVE},
     {0, 2}},
    {"MovesAfterTheReleaseFollowItAsOne",
     {1, 0, 0, 0},
     {MSG_ACTIVATE, MSG_BUTTON_DOWN, MSG_BUTTON_UP, MSG_MOUSE_MOVE},
     {0, 1, 3}},
    {"QuickClicksAreNeverMergedAway",
     {1, 0, 1, 0},
     {MSG_ACTIVATE, MSG_BUTTON_DOWN, MSG_BUTTON_UP, MSG_ACTIVATE, MSG_BUTTON_DOWN, MSG_BUTTON_UP},
     {0, 1, 2, 3}},
    {"RightButtonChangesDuringAPressMerge",
     {1, 3, 1},
     {MSG_ACTIVATE, MSG_BUTTON_DOWN, MSG_MOUSE_MOVE},
     {0, 2}},
};

// The name becomes part of the test's name, so it must be unique among the cases and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PointerTranslation, testing::ValuesIn(translations),
                         [](const testing::TestParamInfo<Translation>& info) {
                             return std::string(info.param.name);
                         });

// The two records are taken in separate rounds, so the state of the button has to be remembered
// from one translation to the next. Otherwise the second record would look like another press.
TEST_F(MessageQueue, MovingWithTheButtonHeldAfterThePressIsAMove) {
    pointer_to(250, 20, 1);
    EXPECT_EQ(codes(take_messages()), (std::vector<uint16_t>{MSG_ACTIVATE, MSG_BUTTON_DOWN}));
    pointer_to(260, 20, 1);
    std::vector<Taken> taken = take_messages();
    ASSERT_EQ(codes(taken), (std::vector<uint16_t>{MSG_MOUSE_MOVE}));
    EXPECT_EQ(taken[0].event.buttons, 1);
}

TEST_F(MessageQueue, DuringACaptureAMoveStillNamesTheWindowUnderThePointer) {
    set_capture(w);
    pointer_to(120, 120, 1);
    std::vector<Taken> taken = take_messages();
    // Takes the press and its activations out first, so that the second round holds nothing but
    // the move.
    ASSERT_EQ(codes(taken).back(), MSG_BUTTON_DOWN);
    pointer_to(410, 305, 1);
    taken = take_messages();
    ASSERT_EQ(codes(taken), (std::vector<uint16_t>{MSG_MOUSE_MOVE}));
    EXPECT_EQ(taken[0].chain, e->handlers);
    EXPECT_EQ(taken[0].event.window, e);
    // The position is relative to E and not to the capturing window: 410 - 400 = 10 and 305 - 300
    // = 5.
    EXPECT_EQ(taken[0].event.x, 10);
    EXPECT_EQ(taken[0].event.y, 5);
}

TEST_F(MessageQueue, PostAfterInputComesAfterWaitingInputAndPostMessageBefore) {
    pointer_to(250, 20);
    // The pointer record is already waiting at this point, yet the command comes out ahead of it.
    // Code that needs its message to follow earlier input must use post_after_input.
    EXPECT_EQ(post_message(c->handlers, MSG_COMMAND, nullptr, nullptr), 1);
    post_after_input(e->handlers, MSG_COMMAND, nullptr, nullptr);
    std::vector<Taken> taken = take_messages();
    ASSERT_EQ(codes(taken), (std::vector<uint16_t>{MSG_COMMAND, MSG_MOUSE_MOVE, MSG_COMMAND}));
    EXPECT_EQ(taken[0].chain, c->handlers);
    EXPECT_EQ(taken[2].chain, e->handlers);
}

TEST_F(MessageQueue, AMessageIsDeliveredToTheChainItWasPostedTo) {
    // The message keeps the chain's head and not the window, so taking C out of the tree does not
    // redirect what was posted before.
    HandlerNode* chain_when_posted = c->handlers;
    post_message(chain_when_posted, MSG_COMMAND, nullptr, nullptr);
    unlink_window(c);
    std::vector<Taken> taken = take_messages();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].chain, chain_when_posted);
}

// ---- The parameter's lifetime ---------------------------------------------------------

struct Release {
    void* data;
    uint16_t code;
    void* param;
};
std::vector<Release> releases;
const bool releases_cleared = (reset_before_each_test([] { releases.clear(); }), true);

// Has a handler's signature because the queue calls it like one, with null as data. It stores the
// addresses without reading through them, so it may be given a test's local variable.
void record_release(void* data, uint16_t code, void* param) {
    releases.push_back({data, code, param});
}

TEST_F(MessageQueue, AParameterLastsUntilTheNextMessageIsTaken) {
    int first = 1, second = 2;
    post_message(c->handlers, MSG_COMMAND, &first, record_release);
    HandlerNode* chain;
    uint16_t code;
    void* param;
    ASSERT_EQ(get_message(&chain, &code, &param), 1);
    EXPECT_EQ(param, &first);
    EXPECT_TRUE(releases.empty());
    // A call that finds nothing must not release the parameter taken before, since its user may
    // still be working with it.
    EXPECT_EQ(get_message(&chain, &code, &param), 0);  // nothing waits: kept
    EXPECT_TRUE(releases.empty());

    post_message(e->handlers, MSG_MENU_CLOSE, &second, record_release);
    ASSERT_EQ(get_message(&chain, &code, &param), 1);
    // Taking the second message releases the first one's parameter, with the code and param it was
    // posted with. The second parameter is now the one being held.
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].data, nullptr);
    EXPECT_EQ(releases[0].code, MSG_COMMAND);
    EXPECT_EQ(releases[0].param, &first);
}

TEST_F(MessageQueue, APointerMessagesEventStaysIntactUntilTheNextMessage) {
    pointer_to(115, 118);
    HandlerNode* chain;
    uint16_t code;
    void* param;
    ASSERT_EQ(get_message(&chain, &code, &param), 1);
    // Kept in a variable of its own, because the next call is handed param again and the event is
    // checked after it.
    auto* event = static_cast<MouseEvent*>(param);
    EXPECT_EQ(get_message(&chain, &code, &param), 0);
    EXPECT_EQ(event->window, c);
    EXPECT_EQ(event->screen_x, 115);

    std::size_t before = fake_heap_bytes();
    post_message(e->handlers, MSG_COMMAND, nullptr, nullptr);
    ASSERT_EQ(get_message(&chain, &code, &param), 1);
    // Taking the command releases the held event and nothing else, so the heap must shrink by
    // exactly one MouseEvent.
    EXPECT_EQ(fake_heap_bytes(), before - sizeof(MouseEvent));
}

TEST_F(MessageQueue, EndDrawParamReleasesTheContext) {
    // Measured before the context exists, so the final comparison fails if any part of it is left
    // behind.
    std::size_t before = fake_heap_bytes();
    DrawContext* context = create_draw_context(screen_bitmap(), create_rect(0, 0, 10, 10), 0, 0);
    post_message(c->handlers, MSG_PAINT, context, end_draw_param);
    // A second message is needed to push the context out. The last call in take_messages finds
    // nothing and would leave the parameter of the final message unreleased.
    post_message(c->handlers, MSG_COMMAND, nullptr, nullptr);
    take_messages();
    EXPECT_EQ(fake_heap_bytes(), before);
}

// ---- A full queue -----------------------------------------------------------------

TEST_F(MessageQueue, AFullQueueRefusesAndOnlyPostAfterInputGivesTheParameterBack) {
    // The queue holds 999 messages, so each of these must be accepted and the next one refused.
    for (int i = 0; i < 999; i++) {
        ASSERT_EQ(post_message(c->handlers, MSG_COMMAND, nullptr, nullptr), 1);
    }
    int param = 0;
    EXPECT_EQ(post_message(c->handlers, MSG_COMMAND, &param, record_release), 0);
    // After a refusal by post_message the parameter still belongs to the caller, who has to
    // release it. post_after_input instead calls the release function itself, so its caller must
    // not release the parameter again.
    EXPECT_TRUE(releases.empty());
    post_after_input(c->handlers, MSG_COMMAND, &param, record_release);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].param, &param);

    // Pointer messages that find no room take their events with them.
    std::size_t before = fake_heap_bytes();
    pointer_to(250, 20, 1);
    pointer_to(250, 30, 0);
    // Translates while the queue is still full, which uses up both records. Left waiting, they
    // could turn into messages as soon as take_messages made room, and the count would exceed 999.
    translate_pointer_events();
    EXPECT_EQ(fake_heap_bytes(), before);
    EXPECT_EQ(take_messages().size(), 999u);
}

// ---- Waiting for a pointer message ------------------------------------------------

std::vector<uint16_t> delivered;
const bool deliveries_cleared = (reset_before_each_test([] { delivered.clear(); }), true);
void record_delivery(void*, uint16_t code, void*) {
    delivered.push_back(code);
}

TEST_F(MessageQueue, GetPointerMessageDeliversOtherMessagesOnTheWay) {
    // Goes in behind the ignoring handler at priority 0, so the chain's head is unchanged and a
    // message posted to it reaches both.
    add_handler(e, 0, record_delivery);
    post_message(e->handlers, MSG_COMMAND, nullptr, nullptr);
    pointer_to(250, 20, 1);
    HandlerNode* chain;
    uint16_t code;
    void* param;
    ASSERT_EQ(get_pointer_message(&chain, &code, &param), 1);
    EXPECT_EQ(code, MSG_BUTTON_DOWN);
    EXPECT_EQ(static_cast<MouseEvent*>(param)->screen_x, 250);
    // The root's activation also comes before the press, but the root's chain has just the
    // ignoring handler, so it leaves no entry here.
    EXPECT_EQ(delivered, (std::vector<uint16_t>{MSG_COMMAND}));
}

// Once W is out of the tree, what still waits for it must not lead to its
// record or its nodes: a command posted to any node of its chain goes to no
// chain, the input over it goes to the root now under that spot, and the
// messages for others stay as they were.
TEST_F(MessageQueue, RetargetingForAGoneWindowLeavesNothingLeadingToIt) {
    // Gives W a second node, so that a message can be posted to a node other than the head.
    // Comparing with the head alone would not find that message.
    add_handler(w, 0, ignore);
    post_message(w->handlers->next, MSG_COMMAND, nullptr, nullptr);
    post_message(e->handlers, MSG_COMMAND, nullptr, nullptr);
    pointer_to(150, 160);  // over W, beside C
    // Turns the record into a queued move that already names W. Without this step the move would
    // be made after W had left the tree, and there would be nothing to retarget.
    translate_pointer_events();
    // W has to leave the tree before the retargeting, so that the search for the window under the
    // pointer finds the root and not W again.
    unlink_window(w);
    retarget_messages_of(w);
    std::vector<Taken> taken = take_messages();
    ASSERT_EQ(codes(taken), (std::vector<uint16_t>{MSG_COMMAND, MSG_COMMAND, MSG_MOUSE_MOVE}));
    EXPECT_EQ(taken[0].chain, nullptr);
    EXPECT_EQ(taken[1].chain, e->handlers);
    EXPECT_EQ(taken[2].chain, root->handlers);
    EXPECT_EQ(taken[2].event.window, root);
    // The position is worked out anew for the root: inside W it was (50, 60), and for the root it
    // equals the screen position.
    EXPECT_EQ(taken[2].event.x, 150);
    EXPECT_EQ(taken[2].event.y, 160);
}

}  // namespace

}  // namespace brimsett
