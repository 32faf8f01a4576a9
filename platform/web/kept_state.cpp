// The browser keeps the program's state in the page's storage, through its
// script kept_state.js, so that a reload or a tab the browser discarded and
// loads again finds it.
#include <emscripten.h>

#include <brimsett/platform/kept_state.h>
#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/machine_services.h>
#include <brimsett/platform/web/page.h>

EM_JS(void, page_keep_state, (const uint8_t* bytes, size_t size),
      { BrimsettKeptState.keep(HEAPU8.subarray(bytes, bytes + size)); });

// The size of what is kept, copied to buffer; 0 when nothing is kept or it
// holds more than capacity bytes.
EM_JS(size_t, page_kept_state, (uint8_t* buffer, size_t capacity), {
    const kept = BrimsettKeptState.read();
    if (kept === null || kept.length > capacity) return 0;
    HEAPU8.set(kept, buffer);
    return kept.length;
});

namespace brimsett {

namespace {

void keep(const uint8_t* bytes, std::size_t size) {
    page_keep_state(bytes, size > KEPT_STATE_LIMIT ? 0 : size);
}

std::size_t read(uint8_t* buffer, std::size_t capacity) {
    return page_kept_state(buffer, capacity);
}

}  // namespace

KeptStateServices page_kept_state_services() {
    return {keep, read};
}

}  // namespace brimsett
