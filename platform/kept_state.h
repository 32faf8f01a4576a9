// Program API.
// A few bytes the host keeps for the program from one run to the next, for
// a program that can be ended at any moment without being asked: a browser
// reloads a page, or discards a tab in the background and loads it again
// when the person comes back. The program keeps what it would otherwise lose
// (a game in progress) and finds it again at its next start. The desktop,
// whose program ends only when asked to, keeps nothing; the test double
// keeps it in memory.
//
// What comes back comes from outside the program: the person, another
// program of the same site or an older version of it may have put anything
// there, so the program checks it before use.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brimsett {

// The most bytes kept.
constexpr std::size_t KEPT_STATE_LIMIT = 1024;

// Keeps size bytes, at most KEPT_STATE_LIMIT, in place of whatever was kept
// before; the host has them once this returns. A size of 0, or more than
// the limit, keeps nothing. Where the host can't keep them (its storage
// refused or full) nothing is kept, and nothing is said.
void keep_state(const uint8_t* bytes, std::size_t size);

// Copies what is kept into buffer, which holds capacity bytes, and returns
// its size; 0 when nothing is kept, or more than capacity.
std::size_t kept_state(uint8_t* buffer, std::size_t capacity);

}  // namespace brimsett
