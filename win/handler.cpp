// Handler chains and the delivery of messages through them.
#include <brimsett/platform/dos.h>
#include <brimsett/win/memory.h>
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

}  // namespace brimsett
