// The test double's clock, heap, standard output and exit.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/fake/fake_services.h>

namespace brimsett {

namespace {

// A fixed time, so that whatever the system derives from the clock is the
// same on every run unless the test sets it.
uint32_t clock_seconds = 0;
unsigned long allocation_requests = 0;
unsigned long first_refused_request = 0;  // 0: none refused
bool mirror_to_stderr = false;

// The size of every block the system holds, by address: what it has been
// given and not yet released, counted the same in every build, whatever the
// host's allocator keeps aside.
std::unordered_map<void*, std::size_t>& held_blocks() {
    static auto* blocks = new std::unordered_map<void*, std::size_t>;
    return *blocks;
}
std::size_t held_bytes = 0;

std::string& standard_output() {
    static std::string* text = new std::string;
    return *text;
}

}  // namespace

// ---- Clock -------------------------------------------------------------------

uint32_t fake_calendar_seconds() {
    return clock_seconds;
}

void fake_set_clock(uint32_t seconds) {
    clock_seconds = seconds;
}

// ---- Heap ----------------------------------------------------------------------

void* fake_heap_allocate(std::size_t size) {
    ++allocation_requests;
    if (first_refused_request != 0 && allocation_requests >= first_refused_request) return nullptr;
    if (size == 0) return nullptr;
    void* block = std::malloc(size);
    if (block == nullptr) return nullptr;
    held_blocks()[block] = size;
    held_bytes += size;
    return block;
}

void fake_heap_release(void* block) {
    auto held = held_blocks().find(block);
    if (held != held_blocks().end()) {
        held_bytes -= held->second;
        held_blocks().erase(held);
    }
    std::free(block);
}

std::size_t fake_heap_bytes() {
    return held_bytes;
}

void fake_fail_allocations_from(unsigned long n) {
    first_refused_request = n == 0 ? 0 : allocation_requests + n;
}

unsigned long fake_allocation_count() {
    return allocation_requests;
}

// ---- Output and exit ---------------------------------------------------------------

void fake_write_standard_output(const char* text) {
    standard_output() += text;
    std::fputs(text, stdout);
    std::fflush(stdout);
    if (mirror_to_stderr) {
        std::fputs(text, stderr);
        std::fflush(stderr);
    }
}

const std::string& fake_standard_output() {
    return standard_output();
}

void fake_mirror_output_to_stderr(bool on) {
    mirror_to_stderr = on;
}

void fake_exit_program(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

void reset_fake_dos() {
    clock_seconds = 0;
    allocation_requests = 0;
    first_refused_request = 0;
    mirror_to_stderr = false;
    for (const auto& held : held_blocks()) std::free(held.first);
    held_blocks().clear();
    held_bytes = 0;
    standard_output().clear();
}

}  // namespace brimsett
