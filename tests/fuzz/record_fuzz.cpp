// Fuzzes the reading of "record.txt" with whatever bytes the file might
// hold. Every entry of the list is set whatever the bytes are: reading them
// again into a list that held other values must give the same list.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include <brimsett/platform/fake/fake_machine.h>
#include <brimsett/platform/machine.h>

#include "game/record.h"

using namespace brimsett;
using namespace tarvolin;

// The readers run on the test double's machine.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    install_machine(fake_machine());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (file == nullptr) return 0;
    int16_t list[RECORD_PLACES];
    for (int16_t& entry : list) entry = 12345;
    read_record_file(file, list);
    std::rewind(file);
    int16_t again[RECORD_PLACES];
    for (int16_t& entry : again) entry = -12345;
    read_record_file(file, again);
    std::fclose(file);
    for (int16_t i = 0; i < RECORD_PLACES; ++i)
        if (list[i] != again[i]) __builtin_trap();
    return 0;
}
