// The machine services every host backend answers alike, for their machine
// tables: the host's clock, heap and standard output.
#pragma once

#include <cstdint>

namespace brimsett {

struct HeapServices;

uint32_t host_calendar_seconds();
const HeapServices& host_heap();
void host_write_standard_output(const char* text);

}  // namespace brimsett
