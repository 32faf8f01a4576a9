/*
 * Exercises a window's chain of handlers: which priority a new node gets, the order in which a
 * delivery visits the nodes, and what happens when a handler changes the chain it is running in.
 * The handlers append a letter and the message code to one shared record, so each test reads the
 * course of a delivery as a list of strings. Handlers that alter the chain find their window
 * through the global subject and remove nodes by fixed priorities, so a test must set subject
 * first and add its handlers in the order those numbers assume.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <brimsett/win/window.h>

#include "support/test_main.h"

namespace brimsett {

namespace {

// Windows live until the program ends; holding them here keeps the leak
// checker from taking the ones a test dropped for lost.
Window* new_window() {
    // The vector is allocated and never deleted, so its pointers stay reachable at exit. A plain
    // static vector would be destroyed then and could leave the windows looking leaked.
    static auto* held = new std::vector<Window*>;
    held->push_back(create_window(0, 0, 10, 10));
    return held->back();
}

// What the handlers saw, in order: "<name> <code>".
std::vector<std::string> calls;
// The fixtures do not reset this pointer, so a test that checks data_matched sets it first. In the
// other tests a mismatch goes unread.
Window* expected_data = nullptr;
bool data_matched = true;

// A handler's signature has no room for a name, and its data is the window under test. The letter
// is therefore a template argument, which makes each recorder a function of its own.
template <char NAME>
void recorder(void* data, uint16_t code, void* /*param*/) {
    // The flag only ever goes from true to false within a test, so one wrong call among several is
    // still seen at the end.
    if (data != expected_data) data_matched = false;
    calls.push_back(std::string(1, NAME) + " " + std::to_string(code));
}

// The record of calls belongs to one test.
class Handlers : public testing::Test {
   protected:
    void SetUp() override {
        calls.clear();
        data_matched = true;
    }
};

// Follows the next pointers from the head, so the result shows the chain's real order as well as
// its contents. An empty chain gives an empty vector.
std::vector<int> priorities(Window* window) {
    std::vector<int> result;
    for (HandlerNode* node = window->handlers; node != nullptr; node = node->next) {
        result.push_back(node->priority);
    }
    return result;
}

TEST_F(Handlers, SamePriorityRunsInTheOrderAddedWithTheWindowAsData) {
    Window* window = new_window();
    expected_data = window;
    // All three ask for priority 0. The return value is the priority really given, so the second
    // and third learn that they were moved to 1 and 2.
    EXPECT_EQ(add_handler(window, 0, recorder<'a'>), 0);
    EXPECT_EQ(add_handler(window, 0, recorder<'b'>), 1);
    EXPECT_EQ(add_handler(window, 0, recorder<'c'>), 2);
    send_message(window->handlers, MSG_COMMAND, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 207", "b 207", "c 207"}));
    EXPECT_TRUE(data_matched);
}

// One addition to a prepared chain. The priorities in chain must be distinct, because the test
// expects each of them to be granted exactly as asked.
struct PriorityCase {
    std::vector<int> chain;
    int added;
    int given;
    std::vector<int> after;
};

class AddHandlerPriority : public testing::TestWithParam<PriorityCase> {
   protected:
    void SetUp() override { calls.clear(); }
};

TEST_P(AddHandlerPriority, BumpsPastTakenPrioritiesAndKeepsTheChainAscending) {
    const PriorityCase& c = GetParam();
    Window* window = new_window();
    // A prepared node that was bumped would make the case test something else, so the test stops
    // here instead of going on.
    for (int p : c.chain) ASSERT_EQ(add_handler(window, static_cast<int16_t>(p), recorder<'x'>), p);
    // With {100, 105} and 100 asked for, 100 is taken and 101 is free, so 101 is given and the
    // node lands between the two. The search stops at the first gap and does not go to the chain's
    // end.
    EXPECT_EQ(add_handler(window, static_cast<int16_t>(c.added), recorder<'n'>), c.given);
    EXPECT_EQ(priorities(window), c.after);

    // The new node sits where its priority says.
    expected_data = window;
    send_message(window->handlers, 1, nullptr);
    std::vector<std::string> order;
    // Priorities in a chain are unique, so exactly one entry equals c.given and becomes "n 1". For
    // {0, 1, 2, 5} with 2 given, the expected record is x, x, n, x.
    for (int p : c.after) order.push_back(p == c.given ? "n 1" : "x 1");
    EXPECT_EQ(calls, order);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddHandlerPriority,
    testing::Values(PriorityCase{{}, -3, -3, {-3}}, PriorityCase{{0, 1}, 5, 5, {0, 1, 5}},
                    PriorityCase{{0, 1, 5}, 0, 2, {0, 1, 2, 5}},
                    PriorityCase{{100, 101, 102}, 100, 103, {100, 101, 102, 103}},
                    PriorityCase{{100, 105}, 100, 101, {100, 101, 105}},
                    PriorityCase{{5, 9}, 2, 2, {2, 5, 9}}, PriorityCase{{1, 3}, 2, 2, {1, 2, 3}}));

// Priority 3 lies between existing nodes and matches none, so removing it must change nothing. The
// last call removes from a chain that is already empty, which must be harmless too.
TEST_F(Handlers, RemoveTakesOnlyTheExactPriority) {
    Window* window = new_window();
    add_handler(window, 0, recorder<'a'>);
    add_handler(window, 0, recorder<'b'>);
    add_handler(window, 5, recorder<'c'>);
    remove_handler(window, 3);
    EXPECT_EQ(priorities(window), (std::vector<int>{0, 1, 5}));
    remove_handler(window, 1);
    EXPECT_EQ(priorities(window), (std::vector<int>{0, 5}));
    remove_handler(window, 0);
    remove_handler(window, 5);
    EXPECT_EQ(window->handlers, nullptr);
    remove_handler(window, 0);
}

TEST_F(Handlers, SendingToAnEmptyChainDoesNothing) {
    send_message(nullptr, MSG_PAINT, nullptr);
    EXPECT_TRUE(calls.empty());
}

// ---- Changes of the chain during a delivery -----------------------------------------

Window* subject = nullptr;
int seen_param = 0;

void adds_a_follower(void* data, uint16_t code, void* param) {
    recorder<'a'>(data, code, param);
    // Priority 0 is held by this handler's own node, so the follower gets 1 and lands behind it,
    // where the running delivery has yet to come.
    if (code == 1) add_handler(subject, 0, recorder<'f'>);
}

TEST_F(Handlers, ANodeAddedBehindTheCurrentOneIsCalledInTheSameDelivery) {
    subject = new_window();
    expected_data = subject;
    add_handler(subject, 0, adds_a_follower);
    send_message(subject->handlers, 1, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 1", "f 1"}));
}

// The comma expression registers the reset during static initialization and yields true just to
// give the constant a value. The fixture's SetUp leaves seen_param alone.
const bool param_cleared = (reset_before_each_test([] { seen_param = 0; }), true);

void reads_param(void*, uint16_t, void* param) {
    // Adds instead of assigning, so that two calls with 21 give 42 and a handler that was left out
    // shows in the sum.
    seen_param += *static_cast<int*>(param);
}

TEST_F(Handlers, EveryHandlerGetsTheParameter) {
    Window* window = new_window();
    add_handler(window, 0, reads_param);
    add_handler(window, 0, reads_param);
    int value = 21;
    send_message(window->handlers, 1, &value);
    EXPECT_EQ(seen_param, 42);
}

// A handler may remove its own node: the delivery goes on with the node that
// followed it, and the node is released once its call is over.
void removes_itself(void* data, uint16_t code, void* param) {
    recorder<'r'>(data, code, param);
    // The number is the node's own priority. It holds only when the handler is added second with
    // priority 0, behind a node that already has 0.
    remove_handler(subject, 1);
}

// Expects to sit at priority 1 with its follower at 2. Both are gone before the call returns, so
// the delivery has to find the node at 3 next.
void removes_itself_and_the_next(void* data, uint16_t code, void* param) {
    recorder<'r'>(data, code, param);
    remove_handler(subject, 1);
    remove_handler(subject, 2);
}

void sends_again(void* data, uint16_t code, void* param) {
    recorder<'s'>(data, code, param);
    // The nested delivery starts at the head of the chain and so calls this handler again. The
    // test for code 1 keeps that second call from sending once more without end.
    if (code == 1) send_message(subject->handlers, 2, param);
}

void removes_the_sender(void* data, uint16_t code, void* param) {
    recorder<'r'>(data, code, param);
    // Acts in the nested delivery alone. At that moment the node at priority 0 still has its outer
    // call of sends_again on the stack.
    if (code == 2) remove_handler(subject, 0);
}

TEST_F(Handlers, AHandlerRemovingItselfLetsTheDeliveryGoOn) {
    subject = new_window();
    expected_data = subject;
    add_handler(subject, 0, recorder<'a'>);
    add_handler(subject, 0, removes_itself);
    add_handler(subject, 0, recorder<'c'>);
    send_message(subject->handlers, 1, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 1", "r 1", "c 1"}));
    EXPECT_EQ(priorities(subject), (std::vector<int>{0, 2}));
}

TEST_F(Handlers, RemovingItselfAndItsFollowerSkipsTheFollower) {
    subject = new_window();
    expected_data = subject;
    add_handler(subject, 0, recorder<'a'>);
    add_handler(subject, 0, removes_itself_and_the_next);
    add_handler(subject, 0, recorder<'b'>);
    add_handler(subject, 0, recorder<'c'>);
    send_message(subject->handlers, 1, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 1", "r 1", "c 1"}));
    EXPECT_EQ(priorities(subject), (std::vector<int>{0, 3}));
}

TEST_F(Handlers, ANodeRemovedByANestedDeliveryOutlivesTheOuterCall) {
    subject = new_window();
    expected_data = subject;
    add_handler(subject, 0, sends_again);
    add_handler(subject, 0, removes_the_sender);
    send_message(subject->handlers, 1, nullptr);
    // The outer call records "s 1" and sends code 2, which runs both handlers and removes the
    // first node. The outer delivery then has to go on from that removed node to reach "r 1", so
    // the node must not be released before its outer call ends.
    EXPECT_EQ(calls, (std::vector<std::string>{"s 1", "s 2", "r 2", "r 1"}));
    EXPECT_EQ(priorities(subject), (std::vector<int>{1}));
}

// ---- A handler's own data ---------------------------------------------------

void counts_into(void* data, uint16_t code, void*) {
    // Here data is a plain int and not a window, so the handler must be added with the address of
    // a counter that outlives the deliveries.
    if (code == MSG_COMMAND) ++*static_cast<int*>(data);
}

// Two windows share one handler, each with a count of its own; the window's
// own handlers keep the window as their data.
TEST_F(Handlers, AHandlerAddedWithDataGetsThatDataInPlaceOfTheWindow) {
    Window* first = new_window();
    Window* second = new_window();
    int first_count = 0, second_count = 0;
    // The one recorder in this test sits on the first window. The counting handlers do not look at
    // expected_data.
    expected_data = first;
    add_handler(first, 0, recorder<'w'>);
    EXPECT_EQ(add_handler(first, 0, counts_into, &first_count), 1);
    add_handler(second, 0, counts_into, &second_count);
    send_message(first->handlers, MSG_COMMAND, nullptr);
    send_message(first->handlers, MSG_COMMAND, nullptr);
    send_message(second->handlers, MSG_COMMAND, nullptr);
    EXPECT_EQ(first_count, 2);
    EXPECT_EQ(second_count, 1);
    EXPECT_TRUE(data_matched);
}

// ---- Removing the whole chain -------------------------------------------------

void removes_all(void* data, uint16_t code, void* param) {
    recorder<'r'>(data, code, param);
    remove_all_handlers(subject);
}

void sends_and_then_removes_all(void* data, uint16_t code, void* param) {
    recorder<'s'>(data, code, param);
    // In the outer call code stays 1, so the removal below is not reached there. It happens in the
    // nested call, while two calls of this same node are active.
    if (code == 1) send_message(subject->handlers, 2, param);
    if (code == 2) remove_all_handlers(subject);
}

// The nodes behind the running one are released at once and never called;
// the running one goes when its call returns (the address sanitizer sees any
// read of a released node).
TEST_F(Handlers, RemovingAllFromInsideTheChainStopsTheDelivery) {
    subject = new_window();
    expected_data = subject;
    add_handler(subject, 0, recorder<'a'>);
    add_handler(subject, 0, removes_all);
    add_handler(subject, 0, recorder<'c'>);
    send_message(subject->handlers, 1, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 1", "r 1"}));
    EXPECT_EQ(subject->handlers, nullptr);
}

TEST_F(Handlers, RemovingAllFromANestedDeliveryStopsTheOuterOneToo) {
    subject = new_window();
    expected_data = subject;
    add_handler(subject, 0, sends_and_then_removes_all);
    add_handler(subject, 0, recorder<'b'>);
    send_message(subject->handlers, 1, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"s 1", "s 2"}));
    EXPECT_EQ(subject->handlers, nullptr);
    // Stopping the earlier deliveries must leave no mark on the window: a node added afterwards is
    // reached by a new delivery as usual.
    add_handler(subject, 0, recorder<'n'>);
    send_message(subject->handlers, 3, nullptr);
    EXPECT_EQ(calls.back(), "n 3");
}

}  // namespace

}  // namespace brimsett
