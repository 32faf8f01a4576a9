// The desktop backend's clock, heap, standard output and exit: the host's own.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/dos.h"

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

void exit_program(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}
