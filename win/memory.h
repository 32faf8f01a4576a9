// Program API.
// The allocator of the whole system.
#pragma once

#include <cstdint>

namespace brimsett {

// ---- Allocation ---------------------------------------------------------------

// A new block of size bytes, not cleared. Never returns null: when the heap
// refuses, the pointing device is switched off, the display put back as it
// was at start-up, "no memory.\n" written on standard output, and the
// program ends with status 0.
void* xalloc(uint16_t size);

// Ends the program as exhausted memory does, in this order: the pointing
// device off, the display put back, then "no memory.\n" on the text screen
// and exit status 0. For requests no block could ever serve.
[[noreturn]] void out_of_memory();

}  // namespace brimsett
