// Seeds of the random tests. Each random test plays fixed seeds, so that its
// runs repeat; TARVOLIN_SEED=<seed> in the environment makes every random
// test play that seed instead, to repeat a failure or explore another
// sequence. A failure names its seed and how to play it again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brimsett {

// The seed in TARVOLIN_SEED when it is set, default_seed otherwise.
uint32_t played_seed(uint32_t default_seed);
// The seeds first to first + count − 1, or only the one in TARVOLIN_SEED
// when it is set.
std::vector<uint32_t> played_seeds(uint32_t first, uint32_t count);
// "seed 17 (TARVOLIN_SEED=17 plays it again)", for a failure's trace.
std::string seed_note(uint32_t seed);

}  // namespace brimsett
