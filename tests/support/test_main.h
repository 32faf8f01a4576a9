// The main of every suite on the test double: each test starts in a fresh
// temporary directory of its own, on a machine and a toolkit put back to
// their start state, as it would in a process of its own. ctest runs every
// case as its own process; a suite's binary run whole, or with
// --gtest_repeat, runs them all in one, and must pass just the same.
#pragma once

namespace brimsett {

// Adds a reset run before every test, after the machine's and the
// toolkit's: a program's own modules register theirs here.
void reset_before_each_test(void (*reset)());

// The tests started in this process so far. The test double's heap is
// emptied before every test, so a helper that keeps a block from it for
// later calls keeps it only while this count stays the same.
unsigned long tests_started();

}  // namespace brimsett
