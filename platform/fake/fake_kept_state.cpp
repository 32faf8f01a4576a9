// The test double keeps the program's state in memory, as a page keeps it
// over a reload, so that a test can start the program again on it.
#include <string>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/fake/fake_services.h>
#include <brimsett/platform/kept_state.h>

namespace brimsett {

namespace {

std::string& kept() {
    static auto* bytes = new std::string;
    return *bytes;
}

}  // namespace

void fake_keep_state(const uint8_t* bytes, std::size_t size) {
    if (size == 0 || size > KEPT_STATE_LIMIT) {
        kept().clear();
        return;
    }
    kept().assign(reinterpret_cast<const char*>(bytes), size);
}

std::size_t fake_read_kept_state(uint8_t* buffer, std::size_t capacity) {
    if (kept().size() > capacity) return 0;
    kept().copy(reinterpret_cast<char*>(buffer), kept().size());
    return kept().size();
}

const std::string& fake_kept_state() {
    return kept();
}

void fake_set_kept_state(const std::string& bytes) {
    kept() = bytes;
}

void reset_fake_kept_state() {
    kept().clear();
}

}  // namespace brimsett
