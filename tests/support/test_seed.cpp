/*
 * Picks the seeds a random test plays, asking the environment afresh on each call, and words the
 * note that lets a failure be replayed.
 */
#include "support/test_seed.h"

#include <cstdlib>

namespace brimsett {

namespace {

const char* given_seed() {
    return std::getenv("TARVOLIN_SEED");
}

}  // namespace

uint32_t played_seed(uint32_t default_seed) {
    // Base 0 takes 0x11 or 021 as well as 17; text with no leading number gives seed 0.
    if (const char* given = given_seed())
        return static_cast<uint32_t>(std::strtoul(given, nullptr, 0));
    return default_seed;
}

std::vector<uint32_t> played_seeds(uint32_t first, uint32_t count) {
    if (given_seed() != nullptr) return {played_seed(first)};
    std::vector<uint32_t> seeds;
    for (uint32_t seed = first; seed < first + count; seed++) seeds.push_back(seed);
    return seeds;
}

std::string seed_note(uint32_t seed) {
    std::string text = std::to_string(seed);
    return "seed " + text + " (TARVOLIN_SEED=" + text + " plays it again)";
}

}  // namespace brimsett
