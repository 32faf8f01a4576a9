// The pointer records: each pointer event tied to the window that was under
// the pointer when it was collected; and the capture.
#include "gfx/pointer.h"
#include "win/memory.h"
#include "win/window.h"

static_assert(sizeof(MouseEvent) * 1000 < 32768, "the record queue's ring must stay below 32 KB");

static FifoQueue* records = nullptr;  // MouseEvent items, made by init_pointer_records
static Window* capture = nullptr;

void init_pointer_records() {
    records = create_fifo(sizeof(MouseEvent), 1000);
}

// Until the record queue exists, pointer events stay waiting where they are,
// so windows can be built and changed before start-up has finished.
void collect_pointer_events() {
    if (records == nullptr) return;
    PointerEvent event;
    while (read_pointer_event(&event) != 0) {
        // The pointer never leaves the screen the root covers, so the
        // target is never null.
        MouseEvent record{};
        record.window = pointer_target(event.x, event.y);
        record.screen_x = event.x;
        record.screen_y = event.y;
        record.x = event.x;
        record.y = event.y;
        screen_to_window(record.window, &record.x, &record.y);
        record.buttons = event.buttons;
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
