// The heap's live bytes, for suites that check what an operation releases.
#pragma once

#include <malloc.h>

#include <cstddef>

// ASan's count when the test runs under it, glibc's otherwise.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

inline std::size_t live_heap_bytes() {
    if (__sanitizer_get_current_allocated_bytes != nullptr) {
        return __sanitizer_get_current_allocated_bytes();
    }
    return mallinfo2().uordblks;
}
