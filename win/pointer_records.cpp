// The pointer records: each pointer event tied to the window that was under
// the pointer when it was collected; and the capture.
#include <brimsett/base/fifo.h>
#include <brimsett/base/memory.h>
#include <brimsett/gfx/pointer.h>
#include <brimsett/win/start_state.h>
#include <brimsett/win/window.h>

namespace brimsett {

static_assert(sizeof(MouseEvent) * 1000 < 32768, "the record queue's ring must stay below 32 KB");

static FifoQueue* records = nullptr;  // MouseEvent items, made by init_pointer_records
static Window* capture = nullptr;

void init_pointer_records() {
    records = create_fifo(sizeof(MouseEvent), 1000);
}

// Ties the record at its screen position to the window under the pointer
// there now. The pointer never leaves the screen the root covers, so the
// target is never null.
static void tie_to_window_under(MouseEvent* record) {
    record->window = pointer_target(record->screen_x, record->screen_y);
    record->x = record->screen_x;
    record->y = record->screen_y;
    screen_to_window(record->window, &record->x, &record->y);
}

// Until the record queue exists, pointer events stay waiting where they are,
// so windows can be built and changed before start-up has finished.
void collect_pointer_events() {
    if (records == nullptr) return;
    PointerEvent event;
    while (read_pointer_event(&event) != 0) {
        MouseEvent record{};
        record.screen_x = event.x;
        record.screen_y = event.y;
        tie_to_window_under(&record);
        record.buttons = event.buttons;
        fifo_put(&record, records);
    }
}

// Each waiting record goes once round the ring, from its front to its back,
// so the order is kept; the main flow is the queue's only producer and
// consumer, and the count of records can't change meanwhile.
void retie_pointer_records(Window* window) {
    if (records == nullptr) return;
    collect_pointer_events();
    for (int16_t n = fifo_count(records); n > 0; n--) {
        MouseEvent record;
        fifo_get(&record, records);
        if (record.window == window) tie_to_window_under(&record);
        fifo_put(&record, records);
    }
}

int16_t next_pointer_record(MouseEvent* record) {
    if (records == nullptr) return 0;
    collect_pointer_events();
    return fifo_get(record, records);
}

void set_capture(Window* window) {
    capture = window;
}
Window* get_capture() {
    return capture;
}

void reset_pointer_records_state() {
    records = nullptr;
    capture = nullptr;
}

}  // namespace brimsett
