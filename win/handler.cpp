// Handler chains and the delivery of messages through them.
#include <brimsett/base/memory.h>
#include <brimsett/platform/dos.h>
#include <brimsett/win/chain_kind.h>
#include <brimsett/win/start_state.h>
#include <brimsett/win/window.h>

namespace brimsett {

// One send_message in progress. Deliveries nest (a handler may send further
// messages), so they form a stack, innermost first. remove_handler looks here
// so that a handler may remove its own node, or a node another delivery is
// calling, without that delivery reading a released node: such a node is
// unlinked at once but released only when no delivery is calling it any more.
struct Delivery {
    HandlerNode* calling;  // the node whose handler runs now
    bool calling_removed;  // its node was unlinked during the call
    Delivery* outer;
};

static Delivery* deliveries = nullptr;

// ---- Handlers that only draw -------------------------------------------------

// The handlers declared with declare_drawing_handler. A program has a few
// kinds of widget; a declaration past the table's end is dropped, and its
// handler is then taken, safely, to act on every paint.
namespace {
struct DrawingHandler {
    MessageHandler handler;
    uint16_t asks_parent;
};
constexpr int MOST_DRAWING_HANDLERS = 64;
DrawingHandler drawing_handlers[MOST_DRAWING_HANDLERS];
int drawing_handler_count = 0;
}  // namespace

void declare_drawing_handler(MessageHandler handler, uint16_t asks_parent) {
    for (int i = 0; i < drawing_handler_count; i++) {
        if (drawing_handlers[i].handler == handler) return;
    }
    if (drawing_handler_count == MOST_DRAWING_HANDLERS) return;
    drawing_handlers[drawing_handler_count++] = {handler, asks_parent};
}

// The kind of a chain: one handler never declared may act on anything.
static uint16_t kind_of_chain(const HandlerNode* chain) {
    uint16_t kind = CHAIN_DRAWS_ONLY;
    for (const HandlerNode* node = chain; node != nullptr; node = node->next) {
        int i = 0;
        while (i < drawing_handler_count && drawing_handlers[i].handler != node->handler) i++;
        if (i == drawing_handler_count) return CHAIN_MAY_ACT;
        if (drawing_handlers[i].asks_parent != 0) kind = CHAIN_ASKS_PARENT;
    }
    return kind;
}

// ---- Chains ------------------------------------------------------------------

int16_t add_handler(Window* window, int16_t priority, MessageHandler handler) {
    return add_handler(window, priority, handler, window);
}

int16_t add_handler(Window* window, int16_t priority, MessageHandler handler, void* data) {
    HandlerNode** link = &window->handlers;
    while (*link != nullptr && (*link)->priority <= priority) {
        // A taken priority goes to the new node's predecessor; the bumped
        // value is compared with the nodes that follow.
        if ((*link)->priority == priority) priority = static_cast<int16_t>(priority + 1);
        link = &(*link)->next;
    }
    auto* node = static_cast<HandlerNode*>(xalloc(sizeof(HandlerNode)));
    node->handler = handler;
    node->data = data;
    node->priority = priority;
    node->next = *link;
    *link = node;
    note_chain_changed(window, kind_of_chain(window->handlers));
    return priority;
}

// Whether any delivery, from this one outwards, is calling node.
static bool being_called(const Delivery* delivery, const HandlerNode* node) {
    for (; delivery != nullptr; delivery = delivery->outer) {
        if (delivery->calling == node) return true;
    }
    return false;
}

void remove_handler(Window* window, int16_t priority) {
    for (HandlerNode** link = &window->handlers; *link != nullptr && (*link)->priority <= priority;
         link = &(*link)->next) {
        HandlerNode* node = *link;
        if (node->priority != priority) continue;
        *link = node->next;
        bool called = false;
        for (Delivery* delivery = deliveries; delivery != nullptr; delivery = delivery->outer) {
            if (delivery->calling == node) {
                delivery->calling_removed = true;
                called = true;
            }
            // A node removed earlier during its call goes on to what follows
            // it; keep that from being this node.
            if (delivery->calling_removed && delivery->calling->next == node) {
                delivery->calling->next = node->next;
            }
        }
        if (!called) heap_release(node);
        note_chain_changed(window, kind_of_chain(window->handlers));
        return;
    }
}

void remove_all_handlers(Window* window) {
    HandlerNode* node = window->handlers;
    window->handlers = nullptr;
    while (node != nullptr) {
        HandlerNode* following = node->next;
        bool called = false;
        for (Delivery* delivery = deliveries; delivery != nullptr; delivery = delivery->outer) {
            if (delivery->calling == nullptr) continue;
            if (delivery->calling == node) {
                delivery->calling_removed = true;
                called = true;
            }
            // A delivery going on from the node before this one, or from a
            // node removed during its call, stops here: nothing of the chain
            // is called any more.
            if (delivery->calling->next == node) delivery->calling->next = nullptr;
        }
        if (!called) heap_release(node);
        node = following;
    }
    note_chain_changed(window, kind_of_chain(nullptr));
}

// Each node's next is read after its handler returns, so a node added behind
// the one being called is called in the same delivery.
void send_message(HandlerNode* chain, uint16_t code, void* param) {
    Delivery delivery{nullptr, false, deliveries};
    deliveries = &delivery;
    HandlerNode* node = chain;
    while (node != nullptr) {
        delivery.calling = node;
        delivery.calling_removed = false;
        node->handler(node->data, code, param);
        HandlerNode* next = node->next;
        delivery.calling = nullptr;
        if (delivery.calling_removed && !being_called(delivery.outer, node)) heap_release(node);
        node = next;
    }
    deliveries = delivery.outer;
}

void reset_handler_state() {
    deliveries = nullptr;
}

}  // namespace brimsett
