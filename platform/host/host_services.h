// The machine services every host backend answers alike, for their machine
// tables: the host's clock, heap and standard output, and the pointing
// device the system installs its handler in.
#pragma once

#include <cstdint>

namespace brimsett {

struct HeapServices;
struct PointingDeviceServices;

uint32_t host_calendar_seconds();
const HeapServices& host_heap();
void host_write_standard_output(const char* text);
const PointingDeviceServices& host_pointing_device();

}  // namespace brimsett
