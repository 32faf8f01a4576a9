// Linked into the game's suites: before each of their tests the game's own
// modules go back to their start state too.
#include "game/start_state.h"
#include "support/test_main.h"

namespace {

const bool registered = (brimsett::reset_before_each_test(tarvolin::reset_game), true);

}  // namespace
