// Counting the stores into display memory, for the suites and benchmarks
// that measure what a repaint costs; the toolkit's own.
#pragma once

#include <cstdint>

namespace brimsett {

// Called with the display memory address and the length of every stretch of
// pixels stored into display memory, for measuring what a repaint costs.
// Null, the default, counts nothing.
using DisplayWriteHook = void (*)(uint32_t address, uint32_t length);
void set_display_write_hook(DisplayWriteHook hook);
// Whether a hook is set, for drawing code that reports its own stores.
bool display_writes_counted();
// Reports length pixels stored from display offset on (relative to the
// current window) to the hook, if one is set. put_next_pixel reports its own
// stores; code that stores through a PixelRun reports them with this.
void note_display_stores(int32_t offset, int32_t length);

}  // namespace brimsett
