// The main loop on the test double, without the game: where it delivers
// messages while a capture is set, when it stops, when it idles, and what the
// keyboard does. Every test brings up only the display, the pointer records
// and the message queue.
#include <brimsett/win/main_loop.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include <brimsett/gfx/bitmap.h>
#include <brimsett/gfx/display.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/gfx/pointer_safe.h>
#include <brimsett/gfx/primitives.h>
#include <brimsett/platform/dos.h>
#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/win/message.h>
#include <brimsett/win/paint.h>
#include <brimsett/win/window.h>

#include "support/test_main.h"
#include "support/whole_program.h"

namespace tarvolin {
using namespace brimsett;

namespace {

using Delivery = std::pair<Window*, uint16_t>;  // the window whose chain got it, the code

// The list is made on the first call and never destroyed, so it does not depend on the order in
// which statics are set up or torn down. The recording windows of a test all write to this one
// list, which therefore keeps the order of delivery between them.
std::vector<Delivery>& deliveries() {
    static auto* list = new std::vector<Delivery>;
    return *list;
}

// The comma expression registers the reset while statics are initialised and then yields true; the
// constant exists only to make that happen. Without the reset, deliveries of one test would count
// in the next.
const bool deliveries_cleared = (reset_before_each_test([] { deliveries().clear(); }), true);

// Reads data as the window itself. No data is given to add_handler, so the tests rely on the chain
// passing its window here.
void recording_handler(void* data, uint16_t code, void*) {
    deliveries().emplace_back(static_cast<Window*>(data), code);
}

// The window is left unattached: a posted message needs only its handler chain. Tests that steer
// the pointer onto a window attach it to the root themselves, which adds paints to the list.
Window* recording_window(int16_t x) {
    Window* window = create_window(x, 0, 10, 10);
    add_handler(window, 0, recording_handler);
    return window;
}

// Has to run before a test creates windows, posts messages or moves the pointer, and each test
// calls it first.
void start_loop(Bitmap* pointer_image = nullptr) {
    open_display(pointer_image);
    enable_pointing_device();
    init_pointer_records();
    init_message_queue();
}

// The pointer events waiting, oldest first.
std::vector<PointerEvent> pointer_events() {
    // Reading takes the events out, so a caller may also ignore the result and use the call just
    // to empty the records before the step it wants to observe.
    std::vector<PointerEvent> events;
    PointerEvent event;
    while (read_pointer_event(&event) != 0) events.push_back(event);
    return events;
}

// ---- Delivery ------------------------------------------------------------------

struct Routing {
    uint16_t code;
    bool to_capture;  // delivered to the capture window's chain while one is set
};

class CaptureRouting : public testing::TestWithParam<Routing> {};

// The message is always posted to the target's chain, so a delivery to the capture window can only
// come from the loop redirecting it by its code.
TEST_P(CaptureRouting, OnlyThePointerRangeGoesToTheCaptureWindow) {
    start_loop();
    Window* capture = recording_window(0);
    Window* target = recording_window(20);
    set_capture(capture);

    ASSERT_EQ(post_message(target->handlers, GetParam().code, nullptr, nullptr), 1);
    main_loop_turn();

    Window* expected = GetParam().to_capture ? capture : target;
    // Comparing the whole list also checks that there was exactly one delivery; a message that
    // reached both windows would fail here.
    EXPECT_EQ(deliveries(), (std::vector<Delivery>{{expected, GetParam().code}}));
}

// The counterpart with the same codes: even those a capture would redirect stay with the chain
// they were posted to. The to_capture flag is not used here.
TEST_P(CaptureRouting, WithoutACaptureEveryMessageGoesToItsOwnChain) {
    start_loop();
    Window* target = recording_window(20);

    ASSERT_EQ(post_message(target->handlers, GetParam().code, nullptr, nullptr), 1);
    main_loop_turn();

    EXPECT_EQ(deliveries(), (std::vector<Delivery>{{target, GetParam().code}}));
}

// The flag says whether a capture redirects the code. The plain numbers 201, 205 and 206 probe
// both sides of the rule beside the named messages.
INSTANTIATE_TEST_SUITE_P(Codes, CaptureRouting,
                         testing::Values(Routing{MSG_PAINT, false}, Routing{MSG_ACTIVATE, false},
                                         Routing{201, false}, Routing{MSG_BUTTON_DOWN, true},
                                         Routing{MSG_BUTTON_UP, true},
                                         Routing{MSG_MOUSE_MOVE, true}, Routing{205, true},
                                         Routing{206, true}, Routing{MSG_COMMAND, false}));

// Here the loop makes the message itself from a pointer move. The point (105, 5) lies in
// under_pointer, which covers x 100 to 109, and well outside capture, which covers 0 to 9, so only
// the capture can explain the delivery.
TEST(MainLoop, PointerMessagesFromTheMouseFollowTheCapture) {
    start_loop();
    Window* capture = recording_window(0);
    Window* under_pointer = recording_window(100);
    attach_window(capture, root_window());
    attach_window(under_pointer, root_window());
    set_capture(capture);
    deliveries().clear();  // the paints of the attachments

    move_pointer(105, 5, 0, 0);  // over under_pointer
    main_loop_turn();

    EXPECT_EQ(deliveries(), (std::vector<Delivery>{{capture, MSG_MOUSE_MOVE}}));
}

// ---- The end of the loop ------------------------------------------------------------

TEST(MainLoop, EndsInTheTurnThatHandledQuitLeavingTheRestUntouched) {
    start_loop();
    Window* quitting = create_window(0, 0, 10, 10);
    add_handler(quitting, 0, quit_on_command);
    Window* later = recording_window(20);
    // The quit command is queued first, so the second command and the F1 key are both still
    // waiting when the loop has to stop.
    post_message(quitting->handlers, MSG_COMMAND, nullptr, nullptr);
    post_message(later->handlers, MSG_COMMAND, nullptr, nullptr);
    fake_press_extended_key(SCAN_F1);

    run_main_loop();

    // Three signs that the turn was cut short: the second command was not delivered, the key is
    // still unread, and no screen shot was written in answer to it.
    EXPECT_TRUE(deliveries().empty());
    EXPECT_NE(console_key_waiting(), 0) << "the key waiting at the end was read";
    EXPECT_FALSE(std::filesystem::exists(SCREEN_SHOT_FILE));
}

// The harmless command is queued first, so the first turn returns 1. The second handles the quit
// command and must return 0 itself, not leave that to a third turn.
TEST(MainLoop, ATurnReturnsZeroOnlyOnceTheQuitFlagIsSet) {
    start_loop();
    Window* quitting = create_window(0, 0, 10, 10);
    add_handler(quitting, 0, quit_on_command);
    Window* other = recording_window(20);
    post_message(other->handlers, MSG_COMMAND, nullptr, nullptr);
    post_message(quitting->handlers, MSG_COMMAND, nullptr, nullptr);

    EXPECT_EQ(main_loop_turn(), 1);
    EXPECT_EQ(main_loop_turn(), 0);
}

// With one message and at most one key a turn, the first turn takes a command and the 'a', the
// second takes the other command, and the third finds nothing and idles. Hence two deliveries and
// one wait.
TEST(MainLoop, RunUntilIdleHandlesWhatWaitsThenIdlesOnce) {
    start_loop();
    Window* target = recording_window(20);
    post_message(target->handlers, MSG_COMMAND, nullptr, nullptr);
    post_message(target->handlers, MSG_COMMAND, nullptr, nullptr);
    fake_type_bytes({'a'});

    EXPECT_EQ(run_until_idle(), 1);

    EXPECT_EQ(deliveries().size(), 2u);
    EXPECT_EQ(console_key_waiting(), 0);
    EXPECT_EQ(fake_idle_waits(), 1u);
}

// The result tells a caller why the run stopped: 1 when the loop went idle, 0 when it ended, in
// which case messages may still be queued, as the second command is here.
TEST(MainLoop, RunUntilIdleReturnsZeroWhenTheLoopEnds) {
    start_loop();
    Window* quitting = create_window(0, 0, 10, 10);
    add_handler(quitting, 0, quit_on_command);
    Window* later = recording_window(20);
    post_message(quitting->handlers, MSG_COMMAND, nullptr, nullptr);
    post_message(later->handlers, MSG_COMMAND, nullptr, nullptr);

    EXPECT_EQ(run_until_idle(), 0);
    EXPECT_TRUE(deliveries().empty());
}

// ---- Idling ------------------------------------------------------------------------

TEST(MainLoop, IdlesOnlyInATurnWithNoMessageAndNoKey) {
    // The count of idle waits adds up over the test, so the expected values are running totals: 1,
    // 1, 1, then 2.
    start_loop();
    Window* target = recording_window(20);

    main_loop_turn();
    EXPECT_EQ(fake_idle_waits(), 1u) << "nothing to do";

    post_message(target->handlers, MSG_COMMAND, nullptr, nullptr);
    main_loop_turn();
    EXPECT_EQ(fake_idle_waits(), 1u) << "a message was taken";

    // The loop drops this key without an answer, yet reading it is enough to keep the turn from
    // idling.
    fake_type_bytes({'a'});
    main_loop_turn();
    EXPECT_EQ(fake_idle_waits(), 1u) << "a key was waiting";

    main_loop_turn();
    EXPECT_EQ(fake_idle_waits(), 2u);
}

TEST(MainLoop, StaysResponsiveToThePointerWhileIdle) {
    start_loop();
    Window* target = recording_window(0);
    attach_window(target, root_window());
    deliveries().clear();
    for (int turn = 0; turn < 3; ++turn) main_loop_turn();

    // One wait for each of the three empty turns shows that the loop was really idling before the
    // press arrives.
    ASSERT_EQ(fake_idle_waits(), 3u);

    // The root's activation comes first; it has no handler to record it.
    move_pointer(5, 5, 1, 0);
    // One message is delivered a turn, so the press needs three: the root's activation, the
    // target's activation, and the button message.
    for (int turn = 0; turn < 3; ++turn) main_loop_turn();

    EXPECT_EQ(deliveries(),
              (std::vector<Delivery>{{target, MSG_ACTIVATE}, {target, MSG_BUTTON_DOWN}}));
}

// ---- Keyboard ------------------------------------------------------------------------

TEST(Keyboard, OneKeyATurnAfterTheMessage) {
    // Two messages and two keys are waiting, and each turn takes one of both. After the first turn
    // one delivery is recorded and 'b' still waits; after the second nothing is left.
    start_loop();
    Window* target = recording_window(20);
    post_message(target->handlers, MSG_COMMAND, nullptr, nullptr);
    post_message(target->handlers, MSG_COMMAND, nullptr, nullptr);
    fake_type_bytes({'a', 'b'});

    main_loop_turn();

    EXPECT_EQ(deliveries().size(), 1u);
    EXPECT_NE(console_key_waiting(), 0) << "both keys were read in one turn";
    main_loop_turn();
    EXPECT_EQ(deliveries().size(), 2u);
    EXPECT_EQ(console_key_waiting(), 0);
}

// An ordinary key whose byte equals an extended key's scan code does nothing,
// and the key after it is read as a key of its own.
TEST(Keyboard, OrdinaryKeysAreDroppedAndTheNextKeyIsReadFresh) {
    start_loop();
    fake_type_bytes({SCAN_F1, 'a'});
    main_loop_turn();
    main_loop_turn();
    EXPECT_FALSE(std::filesystem::exists(SCREEN_SHOT_FILE));

    // The same code sent as an extended key does write the file, which shows that the missing file
    // above was due to the kind of key and not to a loop that never writes one.
    fake_press_extended_key(SCAN_F1);
    main_loop_turn();
    EXPECT_TRUE(std::filesystem::exists(SCREEN_SHOT_FILE));
}

TEST(Keyboard, AnUnknownExtendedKeyDoesNothing) {
    start_loop();
    // The position is away from the edges, so a key wrongly taken for an arrow would have room to
    // move. The turn and the ignored read below clear the events of this move.
    move_pointer(50, 50, 0, 0);
    main_loop_turn();
    pointer_events();

    fake_press_extended_key(0x3C);  // F2
    fake_press_extended_key(0x47);  // Home
    main_loop_turn();
    main_loop_turn();

    EXPECT_TRUE(pointer_events().empty());
    EXPECT_FALSE(std::filesystem::exists(SCREEN_SHOT_FILE));
    // The unknown keys must still be read and discarded; left waiting, they would hold up every
    // key behind them.
    EXPECT_EQ(console_key_waiting(), 0);
}

// ---- Keys to the focus, and the default answer -------------------------------------

// Takes every key but F1, keeping a copy of what it got.
std::vector<KeyEvent>& keys_taken() {
    static auto* list = new std::vector<KeyEvent>;
    return *list;
}
const bool keys_cleared = (reset_before_each_test([] { keys_taken().clear(); }), true);
// Setting taken in the event it was handed is how a handler claims a key. Returning without
// setting it leaves the key to the loop's default answer.
void takes_all_but_f1(void*, uint16_t code, void* param) {
    if (code != MSG_KEY) return;
    auto* key = static_cast<KeyEvent*>(param);
    // An extended key has character 0, so both fields are needed to tell F1 from an ordinary key.
    if (key->character == 0 && key->scan_code == SCAN_F1) return;
    key->taken = 1;
    keys_taken().push_back(*key);
}

// A press through the loop gives the focus; the window then takes the keys it
// acts on, arrows included, and the loop answers only F1, which it left.
TEST(Keyboard, TheFocusWindowTakesItsKeysAndTheLoopAnswersTheRest) {
    start_loop();
    Window* field = create_window(100, 100, 40, 20);
    field->accepts_focus = 1;
    add_handler(field, 0, takes_all_but_f1);
    attach_window(field, root_window());
    move_pointer(110, 110, 1, 0);
    // move_pointer takes distances, not a place: this releases the button where the pointer is, at
    // (110, 110), inside the field that covers x 100 to 139 and y 100 to 119.
    move_pointer(0, 0, 0, 0);
    run_until_idle();
    ASSERT_EQ(get_focus(), field);
    update_pointer();
    // Fixes the starting point for the check below: had the loop answered the left arrow, the
    // pointer would end at 109.
    ASSERT_EQ(pointer_drawn_x(), 110);

    fake_type_bytes({'a'});
    fake_press_extended_key(SCAN_LEFT);
    fake_press_extended_key(SCAN_F1);
    run_until_idle();

    // Only 'a' and the left arrow are recorded. F1 was left untaken, and the screen shot file
    // checked at the end shows that the loop answered it.
    ASSERT_EQ(keys_taken().size(), 2u);
    EXPECT_EQ(keys_taken()[0].character, 'a');
    EXPECT_EQ(keys_taken()[1].scan_code, SCAN_LEFT);
    // The loop turns the pointer's moves into messages as it goes, so the
    // pointer's place tells whether the arrow moved it.
    update_pointer();
    EXPECT_EQ(pointer_drawn_x(), 110) << "a key the window took still moved the pointer";
    EXPECT_EQ(pointer_drawn_y(), 110);
    EXPECT_TRUE(std::filesystem::exists(SCREEN_SHOT_FILE));
}

// A program's own answer replaces the standard one: F1 reaches it and
// writes nothing; with no answer at all the keys are dropped.
TEST(Keyboard, AProgramsDefaultAnswerReplacesTheStandardOne) {
    start_loop();
    int answered = 0;
    set_default_key_handler(
        [](void* data, uint16_t code, void* param) {
            // The handler is a plain function without captures, so the counter reaches it through
            // the data pointer registered with it.
            auto* key = static_cast<KeyEvent*>(param);
            if (code == MSG_KEY && key->scan_code == SCAN_F1) ++*static_cast<int*>(data);
        },
        &answered);
    fake_press_extended_key(SCAN_F1);
    run_until_idle();
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(std::filesystem::exists(SCREEN_SHOT_FILE));

    // A null handler does not bring the standard answer back: F1 writes no file and the count
    // stays at 1, but both keys are still read from the console.
    set_default_key_handler(nullptr, nullptr);
    fake_press_extended_key(SCAN_F1);
    fake_press_extended_key(SCAN_DOWN);
    run_until_idle();
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(std::filesystem::exists(SCREEN_SHOT_FILE));
    EXPECT_EQ(console_key_waiting(), 0);
}

// A key's answer may end the program as a command does.
TEST(Keyboard, AKeyThatQuitsEndsTheLoopInItsTurn) {
    start_loop();
    set_default_key_handler([](void*, uint16_t, void*) { quit_event_loop(); }, nullptr);
    Window* later = recording_window(20);
    fake_type_bytes({'q'});
    post_message(later->handlers, MSG_COMMAND, nullptr, nullptr);
    post_message(later->handlers, MSG_COMMAND, nullptr, nullptr);
    run_main_loop();
    // A turn handles its message before its key, so the first command is delivered, then 'q' sets
    // the quit flag and the second command stays in the queue.
    EXPECT_EQ(deliveries().size(), 1u);
}

struct ArrowCase {
    const char* name;
    int16_t from_x, from_y;
    uint8_t scan_code;
    int16_t to_x, to_y;
};

// GoogleTest finds this function by the parameter's type and prints the case's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ArrowCase& arrow, std::ostream* out) {
    *out << arrow.name;
}

class ArrowKey : public testing::TestWithParam<ArrowCase> {};

TEST_P(ArrowKey, MovesThePointerOnePixelWithTheButtonsUp) {
    const ArrowCase& arrow = GetParam();
    start_loop();
    // The buttons held when the key comes are reported up all the same.
    move_pointer(arrow.from_x, arrow.from_y, 1, 1);
    main_loop_turn();
    // Clears the event of the setup move, so that the single event expected below can only come
    // from the arrow key.
    pointer_events();

    fake_press_extended_key(arrow.scan_code);
    main_loop_turn();

    std::vector<PointerEvent> events = pointer_events();
    // The key is answered late in the turn, so its event is still waiting to be read. An arrow
    // pressed against an edge also makes one event, with the position unchanged.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].x, arrow.to_x);
    EXPECT_EQ(events[0].y, arrow.to_y);
    EXPECT_EQ(events[0].buttons, 0);
}

// The last four cases hold the pointer to the 640 × 480 screen, whose last column is 639 and last
// row 479.
INSTANTIATE_TEST_SUITE_P(
    Arrows, ArrowKey,
    testing::Values(ArrowCase{"up", 100, 100, SCAN_UP, 100, 99},
                    ArrowCase{"left", 100, 100, SCAN_LEFT, 99, 100},
                    ArrowCase{"right", 100, 100, SCAN_RIGHT, 101, 100},
                    ArrowCase{"down", 100, 100, SCAN_DOWN, 100, 101},
                    ArrowCase{"up_at_top", 100, 0, SCAN_UP, 100, 0},
                    ArrowCase{"left_at_left", 0, 100, SCAN_LEFT, 0, 100},
                    ArrowCase{"right_at_right", 639, 100, SCAN_RIGHT, 639, 100},
                    ArrowCase{"down_at_bottom", 100, 479, SCAN_DOWN, 100, 479}));

// ---- F1 --------------------------------------------------------------------------------

constexpr uint8_t GROUND = 30;
// Differs from GROUND, so a single pixel tells whether the pointer or the background is seen
// there.
constexpr uint8_t POINTER_INK = 200;

// A 3 × 3 pointer whose centre is transparent.
Bitmap* ring_pointer() {
    Bitmap* image = create_bitmap(3, 3);
    for (int i = 0; i < 9; ++i) image->pixels[i] = POINTER_INK;
    // Pixels are stored row by row, so index 4 is row 1, column 1 (1 * 3 + 1).
    image->pixels[4] = TRANSPARENT_INDEX;
    return image;
}

// Compares with what the display shows, so a pointer drawn there must be in the file too.
// Differences are counted, since a check on each of the 307,200 pixels could flood the output.
void expect_screen_shot_of_the_screen() {
    std::vector<uint8_t> shot = read_screen_shot();
    // Must stop the helper on a short file, because the loops below index the whole picture.
    ASSERT_EQ(shot.size(), 640u * 480u);
    int differences = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (shot[y * 640 + x] != fake_screen_pixel(x, y)) differences++;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(Keyboard, F1WritesTheWholeScreenWithThePointerAndOverwritesTheLastFile) {
    start_loop(ring_pointer());
    fill_rect(screen_bitmap(), 0, 0, 640, 480, GROUND);
    move_pointer(200, 100, 0, 0);
    fake_press_extended_key(SCAN_F1);
    main_loop_turn();

    expect_screen_shot_of_the_screen();
    EXPECT_EQ(fake_screen_pixel(200, 100), POINTER_INK);
    // The transparent centre of the ring, one pixel right and down from its corner at (200, 100),
    // lets the ground show through.
    EXPECT_EQ(fake_screen_pixel(201, 101), GROUND);
    auto first_size = std::filesystem::file_size(SCREEN_SHOT_FILE);

    // Another distance: 200 - 150 = 50 and 100 + 300 = 400 give the new place.
    move_pointer(-150, 300, 0, 0);
    fake_press_extended_key(SCAN_F1);
    main_loop_turn();

    expect_screen_shot_of_the_screen();
    EXPECT_EQ(fake_screen_pixel(50, 400), POINTER_INK);
    // The pointer's old place must show the ground again, so neither the move nor the screen shot
    // left a trace.
    EXPECT_EQ(fake_screen_pixel(200, 100), GROUND);
    // An equal size shows that the second shot replaced the first and was not appended to it.
    EXPECT_EQ(std::filesystem::file_size(SCREEN_SHOT_FILE), first_size);
}

TEST(Keyboard, F1WhenTheFileCantBeCreatedWritesNothingAndTheLoopGoesOn) {
    start_loop();
    // A directory of the same name makes creating the file fail.
    std::filesystem::create_directory(SCREEN_SHOT_FILE);
    Window* target = recording_window(20);
    post_message(target->handlers, MSG_COMMAND, nullptr, nullptr);
    fake_press_extended_key(SCAN_F1);

    EXPECT_EQ(main_loop_turn(), 1);
    // The first turn has already taken both the command and the key; a second one returning 1
    // shows that the failed write did not end the loop.
    EXPECT_EQ(main_loop_turn(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(SCREEN_SHOT_FILE));
    EXPECT_EQ(fake_standard_output(), "");
}

}  // namespace

}  // namespace tarvolin
