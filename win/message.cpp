// The message queue and the translation of pointer records into messages.
#include <brimsett/win/message.h>

#include <cstring>

#include <brimsett/base/fifo.h>
#include <brimsett/base/memory.h>
#include <brimsett/platform/desktop.h>
#include <brimsett/platform/dos.h>
#include <brimsett/win/draw_context.h>
#include <brimsett/win/start_state.h>

namespace brimsett {

static_assert(sizeof(Message) * 1000 < 32768, "the message queue's ring must stay below 32 KB");

static FifoQueue* messages = nullptr;  // Message items, made by init_message_queue
// The message get_message handed out last, whose parameter is released
// when the next one is taken. All zero at start.
static Message current = {};
// Left-button state of the last press or release posted.
static uint16_t last_buttons = 0;

void init_message_queue() {
    messages = create_fifo(sizeof(Message), 1000);
}

// Before the queue exists nothing can wait in it: a post is refused, there
// is no message to take, and pointer records stay where they are.
int16_t post_message(HandlerNode* chain, uint16_t code, void* param, MessageHandler release) {
    if (messages == nullptr) return 0;
    Message message = {chain, code, param, release};
    return fifo_put(&message, messages);
}

void post_after_input(HandlerNode* chain, uint16_t code, void* param, MessageHandler release) {
    translate_pointer_events();
    // The caller learns nothing of a refusal, so the parameter must not be
    // left to it.
    if (post_message(chain, code, param, release) == 0 && release != nullptr) {
        release(nullptr, code, param);
    }
}

void post_activate(Window* window) {
    if (window == nullptr) return;
    post_activate(window_parent(window));
    post_message(window->handlers, MSG_ACTIVATE, nullptr, nullptr);
}

// Posts one pointer message made from record, its MouseEvent a copy owned by
// the message; a refused message gives its copy back at once.
static void post_pointer_message(const MouseEvent& record, uint16_t code) {
    auto* event = static_cast<MouseEvent*>(xalloc(sizeof(MouseEvent)));
    *event = record;
    if (post_message(record.window->handlers, code, event, free_param) == 0) heap_release(event);
}

// 1. Take the next record as A: the one held over from the last run, or a new
//    one; stop when there is none. Only the left button is kept. It is the
//    run's first record.
// 2. Take records while their left-button state equals A's; each becomes A.
//    The first that differs is held over for the next run.
// 3. When the run's state equals that of the last press or release, post A
//    as a move. Otherwise post, from the run's first record, the
//    activations, root first, and a press, or a release; then, if the
//    pointer moved on, A as a move.
//
// The press or release comes from where the button changed, not from the
// run's last record: the records pile up while the main flow is busy, and a
// drag begun then would otherwise be pressed where the pointer had got to,
// on another window or another cell.
void translate_pointer_events() {
    MouseEvent a{};
    MouseEvent b{};
    int16_t have_next = 0;
    if (messages == nullptr) return;
    for (;;) {
        if (have_next != 0) {
            a = b;
        } else if (next_pointer_record(&a) == 0) {
            return;
        }
        a.buttons &= 1;
        const MouseEvent change = a;
        for (;;) {
            have_next = next_pointer_record(&b);
            if (have_next == 0) break;
            b.buttons &= 1;
            if (b.buttons != a.buttons) break;
            a = b;
        }
        if (a.buttons == last_buttons) {
            post_pointer_message(a, MSG_MOUSE_MOVE);
            continue;
        }
        if (change.buttons != 0) {
            post_activate(change.window);
            post_pointer_message(change, MSG_BUTTON_DOWN);
        } else {
            post_pointer_message(change, MSG_BUTTON_UP);
        }
        last_buttons = change.buttons;
        if (a.screen_x != change.screen_x || a.screen_y != change.screen_y ||
            a.window != change.window)
            post_pointer_message(a, MSG_MOUSE_MOVE);
    }
}

static bool in_chain_of(const Window* window, const HandlerNode* node) {
    for (const HandlerNode* n = window->handlers; n != nullptr; n = n->next) {
        if (n == node) return true;
    }
    return false;
}

// The queue is the main flow's alone, so its items can be changed in place
// between the two offsets.
void retarget_messages_of(Window* window) {
    if (messages == nullptr) return;
    int16_t end = messages->write_offset.load();
    for (int16_t at = messages->read_offset.load(); at != end;) {
        Message message;
        std::memcpy(&message, messages->buffer + at, sizeof message);
        auto* event = static_cast<MouseEvent*>(message.param);
        bool pointer = message.code == MSG_BUTTON_DOWN || message.code == MSG_BUTTON_UP ||
                       message.code == MSG_MOUSE_MOVE;
        if (pointer && event != nullptr && event->window == window) {
            event->window = pointer_target(event->screen_x, event->screen_y);
            event->x = event->screen_x;
            event->y = event->screen_y;
            screen_to_window(event->window, &event->x, &event->y);
            message.chain = event->window->handlers;
        } else if (message.chain != nullptr && in_chain_of(window, message.chain)) {
            message.chain = nullptr;
        }
        std::memcpy(messages->buffer + at, &message, sizeof message);
        at = static_cast<int16_t>(at + messages->item_size);
        if (at >= messages->buffer_size) at = static_cast<int16_t>(at - messages->buffer_size);
    }
}

int16_t get_message(HandlerNode** chain, uint16_t* code, void** param) {
    translate_pointer_events();
    Message next;
    if (messages == nullptr || fifo_get(&next, messages) == 0) return 0;
    if (current.release != nullptr) current.release(nullptr, current.code, current.param);
    *chain = next.chain;
    *code = next.code;
    *param = next.param;
    current = next;
    return 1;
}

int16_t get_pointer_message(HandlerNode** chain, uint16_t* code, void** param) {
    for (;;) {
        if (get_message(chain, code, param) == 0) {
            // Nothing waits: let the machine bring input in.
            idle_wait();
            continue;
        }
        if (*code >= MSG_POINTER_FIRST && *code <= MSG_POINTER_LAST) return 1;
        send_message(*chain, *code, *param);
    }
}

void free_param(void* /*data*/, uint16_t /*code*/, void* param) {
    heap_release(param);
}

void end_draw_param(void* /*data*/, uint16_t /*code*/, void* param) {
    end_draw(static_cast<DrawContext*>(param));
}

void reset_message_state() {
    messages = nullptr;
    current = Message{};
    last_buttons = 0;
}

}  // namespace brimsett
