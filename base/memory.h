// Program API.
// The allocator of the whole system. It lies below the graphics, which keep
// their queues and pictures in its blocks: what running out of memory puts
// back on the screen is theirs to say, through the ending they register.
#pragma once

#include <cstdint>

namespace brimsett {

// ---- Allocation ---------------------------------------------------------------

// A new block of size bytes, not cleared. Never returns null: when the heap
// refuses, the program ends as out_of_memory ends it.
void* xalloc(uint16_t size);

// Ends the program as exhausted memory does: the registered ending first
// (the graphics switch the pointing device off, then put the display back
// as it was at start-up), then "no memory.\n" on the text screen and exit
// status 0. For requests no block could ever serve.
[[noreturn]] void out_of_memory();

// What out_of_memory does before its message: whatever must be put back for
// the message to be seen. Null, until a layer above sets it, does nothing.
using OutOfMemoryEnding = void (*)();
void set_out_of_memory_ending(OutOfMemoryEnding ending);

}  // namespace brimsett
