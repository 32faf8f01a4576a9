// The host backends' clock, heap and standard output: the host's own. Each
// backend ends the program its own way.
#include <brimsett/platform/host/host_services.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <brimsett/platform/machine.h>
#include <brimsett/platform/port/machine_services.h>

namespace brimsett {

uint32_t host_calendar_seconds() {
    return static_cast<uint32_t>(std::time(nullptr));
}

namespace {

void* allocate(std::size_t size) {
    return size == 0 ? nullptr : std::malloc(size);
}

void release(void* block) {
    std::free(block);
}

}  // namespace

const HeapServices& host_heap() {
    static const HeapServices heap = {allocate, release};
    return heap;
}

void host_write_standard_output(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace brimsett
