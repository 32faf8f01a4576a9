// The game as the DOS loop runs it: linked with the desktop backend's idle
// wait replaced by nothing (ld's --wrap), so that a turn with nothing to do
// goes straight on to the next. Events are still gathered and frames still
// presented when the loop asks whether a key is waiting. The benchmarks set
// its processor time beside the real game's. The name is that of
// void brimsett::idle_wait() as the compiler spells it for the linker.
extern "C" void __wrap__ZN8brimsett9idle_waitEv() {}
