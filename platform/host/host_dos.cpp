// The host backends' clock, heap and standard output: the host's own. Each
// backend ends the program its own way.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <brimsett/platform/dos.h>

namespace brimsett {

uint32_t calendar_seconds() {
    return static_cast<uint32_t>(std::time(nullptr));
}

void* heap_allocate(std::size_t size) {
    return size == 0 ? nullptr : std::malloc(size);
}

void heap_release(void* block) {
    std::free(block);
}

void write_standard_output(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

}  // namespace brimsett
